// Reading requests: one rule for integers in every call, and the order of
// checks of untyped chart input.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "api/request.hpp"

using namespace hoshido;
using Json = nlohmann::ordered_json;

// The table covers whole numbers written with and without a fraction, values on each side of the
// accepted size (999999999 is read, 1000000000 and larger are not, in either sign), a fractional
// value, and non-number JSON kinds; every rejected case gives nullopt rather than a rounded or
// clamped value.
TEST(ApiRequest, OneRuleForIntegers) {
  struct Case {
    const char* json;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {"2026", 2026},        {"2026.0", 2026},      {"-3", -3},          {"-3.0", -3},
      {"999999999", 999999999}, {"1000000000", std::nullopt}, {"1e10", std::nullopt},
      {"18446744073709551615", std::nullopt},       {"-99999999999", std::nullopt},
      {"2026.5", std::nullopt}, {"\"2026\"", std::nullopt}, {"null", std::nullopt},
      {"true", std::nullopt},   {"[2026]", std::nullopt},
  };
  // Streaming the raw JSON text names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(api::integerOf(Json::parse(c.json)), c.expected) << c.json;
}

// The same integer rule holds in the date of a chart, in today's year and in
// the fortune period.
TEST(ApiRequest, WholeFloatsReadAsIntegersInEveryCall) {
  const std::string input = R"("input": {"date": {"year": 1990.0, "month": 6, "day": 15.0}, "gender": "female"})";
  // Here today's year is 2026.0, a whole float; the first nenun row is expected at year 2025, so
  // the value was read as an integer and not rejected.
  const Json chart = Json::parse(api::callJson("chartBundle", "{" + input + R"(, "today": {"year": 2026.0}})"));
  ASSERT_TRUE(chart.contains("bundle")) << chart.dump();
  EXPECT_EQ(chart["bundle"]["nenun"][0]["at"]["year"], 2025);
  const Json rows =
      Json::parse(api::callJson("fortuneRows", "{" + input + R"(, "from": {"year": 2026.0, "month": 2.0}, "count": 3.0})"));
  ASSERT_TRUE(rows.contains("rows")) << rows.dump();
  EXPECT_EQ(rows["rows"].size(), 3u);
  // A year of 1e12 fails the integer rule, so the date counts as not entered; no range message is
  // given.
  EXPECT_EQ(Json::parse(api::callJson("chartBundle", R"({"input": {"date": {"year": 1e12, "month": 6, "day": 15}}})")),
            Json({{"error", "生年月日が未入力です"}}));
  // The count 1e12 passes JSON parsing but not the 1–1000 range, and the message repeats it in
  // float form, 1000000000000.0.
  EXPECT_EQ(Json::parse(api::callJson("fortuneRows", "{" + input + R"(, "from": {"year": 2026}, "count": 1e12})")),
            Json({{"error", "件数は 1〜1000 です: 1000000000000.0"}}));
}

TEST(ApiRequest, UntypedInputKeepsTheOrderOfChecks) {
  // The request always carries a schoolId, takao-standard by default, so each case reaches the
  // input checks unless the school itself is the case.
  const auto error = [](const char* input, const char* school = "\"takao-standard\"") {
    const Json request = Json::parse(std::string(R"({"input": )") + input + R"(, "schoolId": )" + school + "}");
    return api::chartBundleOf(request, {}).error;
  };
  EXPECT_EQ(error(R"({"date": {"year": 1990, "month": 6}})"), "生年月日が未入力です");
  EXPECT_EQ(error(R"({"date": {"year": 1990.5, "month": 6, "day": 15}})"), "生年月日が未入力です");
  // A string year counts as not entered even with month 13, so the date-entry check runs before
  // the month check.
  EXPECT_EQ(error(R"({"date": {"year": "1990", "month": 13, "day": 15}})"), "生年月日が未入力です");
  EXPECT_EQ(error(R"({"date": {"year": 1990, "month": 13, "day": 15}, "gender": "male"})"), "月は1〜12で入力してください");
  EXPECT_EQ(error(R"({})", "\"x\""), "未知の流派です: x");
  EXPECT_EQ(error(R"({"date": {"year": 1990, "month": 6, "day": 15}, "time": {"hour": 25, "minute": 0}})"),
            "出生時刻が不正です");
  // The birth time 00:18 falls one minute before that day's 立春, so the month pillar is still 乙丑;
  // the time comes back with hour 0 kept, and the name is carried through unchanged.
  const engine::ChartBundleResult ok = api::chartBundleOf(
      Json::parse(R"({"input": {"date": {"year": 1984, "month": 2, "day": 5}, "time": {"hour": 0, "minute": 18},
                                "gender": "male", "name": "山田"}, "schoolId": "takao-standard"})"),
      {});
  ASSERT_TRUE(ok.bundle);
  EXPECT_EQ(engine::kanshiLabel(ok.bundle->meishiki.koyomi.monthKanshi), "乙丑");
  EXPECT_EQ(engine::toJson(ok.bundle->meishiki.input)["time"], Json::parse(R"({"hour": 0, "minute": 18})"));
  EXPECT_EQ(ok.bundle->meishiki.input.name, "山田");
}

// Only "male" and "female" are genders, in every call that reads a chart
// input; the message is the one-shot CLI's.
TEST(ApiRequest, GenderIsMaleOrFemaleInEveryCall) {
  struct Case {
    // With nullptr the gender member is left out of the input entirely.
    const char* gender;  // JSON, or nullptr for none
    const char* error;
  };
  // A JSON null and a missing gender both leave the text after the colon empty, a number is echoed
  // as written, and the check is case-sensitive, so "Male" is rejected.
  const Case cases[] = {
      {R"("x")", "--gender は male か female です: x"}, {R"("")", "--gender は male か female です: "},
      {"5", "--gender は male か female です: 5"},      {"null", "--gender は male か female です: "},
      {nullptr, "--gender は male か female です: "},   {R"("Male")", "--gender は male か female です: Male"},
  };
  for (const Case& c : cases) {
    const std::string input = std::string(R"({"date": {"year": 1990, "month": 6, "day": 15})") +
                              (c.gender ? std::string(R"(, "gender": )") + c.gender : "") + "}";
    const Json expected = {{"error", c.error}};
    // All four calls receive the same request with from and count added, and each must return the
    // identical gender error.
    for (const char* call : {"chartBundle", "family", "fortuneRows", "termCandidates"}) {
      EXPECT_EQ(Json::parse(api::callJson(call, R"({"input": )" + input + R"(, "from": {"year": 2026}, "count": 1})")),
                expected)
          << call << " " << input;
    }
    // The compatibility call reads its chart input under person1.input, while person2 is given
    // directly as pillars.
    EXPECT_EQ(Json::parse(api::callJson("compatibility", R"({"person1": {"input": )" + input +
                                                             R"(}, "person2": {"pillars": {"year": 0, "month": 1, "day": 2}}})")),
              expected)
        << input;
  }
}
