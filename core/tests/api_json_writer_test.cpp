// The text writer must give byte for byte what nlohmann's dump() gives for the
// tree of the same record: the page reads the text, the CLI and the other
// entry points the tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "api/request.hpp"
#include "engine/calendar.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "texts/catalogue.hpp"
#include "texts/interpretation.hpp"
#include "texts_fixture.hpp"

using namespace hoshido;
using engine::JsonTextWriter;
using Json = nlohmann::ordered_json;

namespace {

// Strings that need care: quotes, backslashes, every short escape, other
// control characters, DEL, the JavaScript line separators, CJK and emoji.
const std::vector<std::string> kHostileStrings = {
    "",
    "plain",
    "\"quoted\"",
    "back\\slash\\",
    "\\\"",
    "\b\f\n\r\t",
    std::string("nul\0inside", 10),
    "\x01\x02\x1b\x1f",
    "del\x7f",
    "/slash/",
    "line\xe2\x80\xa8sep\xe2\x80\xa9para",
    "龍高星「貫索星」—— 陽占",
    "emoji \xf0\x9f\x98\x80 and \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb",
    "\xef\xbb\xbf" "bom",
    "max \xf4\x8f\xbf\xbf",
};

std::string textOf(const std::string& s) {
  JsonTextWriter w;
  w.string(s);
  return w.take();
}

std::string numberText(double d) {
  JsonTextWriter w;
  w.number(d);
  return w.take();
}

std::string bundleText(const engine::ChartBundle& bundle) {
  JsonTextWriter w;
  engine::write(w, bundle);
  return w.take();
}

}  // namespace

TEST(JsonTextWriter, EscapesStringsAsDumpDoes) {
  for (const std::string& s : kHostileStrings) {
    EXPECT_EQ(textOf(s), Json(s).dump()) << s;
    JsonTextWriter w;
    w.beginObject();
    w.key(s);
    w.string(s);
    w.endObject();
    EXPECT_EQ(w.take(), Json({{s, s}}).dump()) << s;
  }
}

// Literal keys are judged while compiling; one that needs an escape must
// still get it, and a literal must read the same as the runtime text.
TEST(JsonTextWriter, LiteralKeysReadAsTheirText) {
  static_assert(engine::JsonKey("pillars").plain());
  static_assert(!engine::JsonKey("say \"hi\"").plain());
  static_assert(!engine::JsonKey("木").plain());
  JsonTextWriter w;
  w.beginObject();
  w.key("pillars");
  w.integer(1);
  w.key("say \"hi\"");
  w.integer(2);
  w.key("木");
  w.integer(3);
  w.key("tab\there");
  w.integer(4);
  w.endObject();
  EXPECT_EQ(w.take(), Json({{"pillars", 1}, {"say \"hi\"", 2}, {"木", 3}, {"tab\there", 4}}).dump());
}

TEST(JsonTextWriter, RejectsInvalidUtf8AsDumpDoes) {
  const std::vector<std::string> invalid = {
      "\xff",              // never a UTF-8 byte
      "a\x80",             // stray continuation
      "\xc0\xaf",          // overlong '/'
      "\xe0\x80\xaf",      // overlong, three bytes
      "\xed\xa0\x80",      // surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
      "\xe3\x81",          // cut off at the end
      "\xe3\x81" "a",      // cut off inside
      "\xe3\xc1\x81",      // second byte no continuation
  };
  for (const std::string& s : invalid) {
    EXPECT_THROW(Json(s).dump(), Json::type_error) << testing::PrintToString(s);
    EXPECT_THROW(textOf(s), std::invalid_argument) << testing::PrintToString(s);
  }
}

TEST(JsonTextWriter, WritesNumbersAsDumpDoes) {
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -3.0,
                            0.1,
                            1.0 / 3.0,
                            0.8660254037844386,
                            -0.49999999999999994,
                            1e-7,
                            1.5e300,
                            1e21,
                            123456789012345680.0,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double d : doubles) EXPECT_EQ(numberText(d), Json(d).dump()) << d;

  const std::int64_t integers[] = {0, -1, 7, 9, 10, 99, 100, -10, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t i : integers) {
    JsonTextWriter w;
    w.integer(i);
    EXPECT_EQ(w.take(), Json(i).dump());
  }
  JsonTextWriter w;
  w.unsignedInteger(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(w.take(), Json(std::numeric_limits<std::uint64_t>::max()).dump());
}

class JsonTextRealBundle : public texts_test::TextsTest {};

// Random births over the calendar's whole range, both schools, with and
// without a time, every tone, names and rewritten passages full of hostile
// strings, so the composed interpretation carries them too.
TEST_F(JsonTextRealBundle, BundleTextEqualsTheDumpedTree) {
  const std::string bundle = texts_test::mergedBundle();
  if (bundle.empty()) GTEST_SKIP() << "node could not merge content/";
  install(bundle);
  const auto& catalogue = texts::textCatalogue();
  ASSERT_FALSE(catalogue.empty());

  std::mt19937 rng(20261215);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto hostile = [&] { return kHostileStrings[static_cast<std::size_t>(pick(0, int(kHostileStrings.size()) - 1))]; };
  const char* const schools[] = {"takao-standard", "shugakuin"};
  const char* const tones[] = {"standard", "assertive", "gentle", ""};
  const engine::InterpretationComposer composer = texts::interpretationComposer();

  int compared = 0;
  for (int n = 0; n < 3000; ++n) {
    engine::ChartInput input;
    input.date = {pick(1897, 2068), pick(1, 12), pick(1, 31)};
    if (pick(0, 1) == 1) input.time = engine::ClockTime{pick(0, 23), pick(0, 59)};
    input.gender = pick(0, 1) == 1 ? "male" : "female";
    if (pick(0, 3) == 0) input.name = hostile();
    engine::TextOverrides overrides;
    for (int k = pick(0, 6); k > 0; --k) {
      const auto& entry = catalogue[static_cast<std::size_t>(pick(0, int(catalogue.size()) - 1))];
      overrides[std::string(entry.id)] = {hostile(), hostile()};
    }
    const std::optional<int> startYear = pick(0, 3) == 0 ? std::nullopt : std::optional<int>(pick(1900, 2070));

    const engine::ChartBundleResult r =
        engine::buildChartBundle(input, schools[n % 2], overrides, tones[pick(0, 3)], composer, startYear);
    if (!r.bundle) continue;  // e.g. 30 February
    ASSERT_EQ(bundleText(*r.bundle), engine::toJson(*r.bundle).dump()) << engine::toJson(input).dump();
    ++compared;
  }
  EXPECT_GT(compared, 2500);
}

// The page's entry point wraps the same text in {"bundle": …}.
TEST_F(JsonTextRealBundle, ChartBundleJsonEqualsTheDumpedTree) {
  const std::string bundle = texts_test::mergedBundle();
  if (bundle.empty()) GTEST_SKIP() << "node could not merge content/";
  install(bundle);
  const Json input = {{"date", {{"year", 1984}, {"month", 2}, {"day", 4}}},
                      {"time", {{"hour", 23}, {"minute", 59}}},
                      {"gender", "male"},
                      {"name", "\"山田\"\n\\"}};
  const Json request = {{"input", input},
                        {"schoolId", "shugakuin"},
                        {"tone", "gentle"},
                        {"today", {{"year", 2026}, {"month", 12}, {"day", 15}}},
                        {"textOverrides", {{"center:龍高星", {"\t改\u2028行"}}}}};
  const engine::ChartBundleResult r = engine::buildChartBundle(
      api::chartInputOf(input), "shugakuin", {{"center:龍高星", {"\t改\u2028行"}}}, "gentle",
      texts::interpretationComposer(), 2025);
  ASSERT_TRUE(r.bundle) << r.error;
  EXPECT_EQ(api::callJson(*api::findCall("chartBundle"), request.dump()),
            Json({{"bundle", engine::toJson(*r.bundle)}}).dump());
}
