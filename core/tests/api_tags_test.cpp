// The register's tag call: the day stem and patterns under every school, as
// the chart bundle gives them, and empty tags where the bundle has an error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "engine/cycle.hpp"

using namespace hoshido::api;
using Json = nlohmann::ordered_json;

namespace {

Json tagsOf(const Json& inputs) { return Json::parse(callJson("schoolTags", Json{{"inputs", inputs}}.dump())); }

// The tags the chart bundle of one input gives under one school, or the empty ones.
Json bundleTags(const Json& input, std::string_view schoolId) {
  const Json r = Json::parse(callJson("chartBundle", Json{{"input", input}, {"schoolId", schoolId}}.dump()));
  if (!r.contains("bundle")) return {{"nikkan", ""}, {"kakuryoku", Json::array()}};
  const Json& m = r["bundle"]["meishiki"];
  Json names = Json::array();
  for (const Json& k : m["kakukyoku"]) names.push_back(k["name"]);
  return {{"nikkan", hoshido::engine::stemGlyph(m["insen"]["pillars"]["day"]["kan"].get<int>())}, {"kakuryoku", names}};
}

Json input(int y, int m, int d) { return {{"date", {{"year", y}, {"month", m}, {"day", d}}}, {"gender", "male"}}; }

}  // namespace

TEST(SchoolTags, AgreeWithTheChartBundleUnderEverySchool) {
  std::mt19937 random(20261216);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Json inputs = Json::array({input(1897, 1, 1), input(2068, 12, 31), input(1896, 12, 31), input(2069, 1, 1),
                             input(2023, 2, 29), input(0, 0, 0)});
  for (int n = 0; n < 400; ++n) {
    Json i = input(in(1897, 2068), in(1, 12), in(1, 31));
    if (in(0, 2) > 0) i["time"] = {{"hour", in(0, 23)}, {"minute", in(0, 59)}};
    if (in(0, 1) == 0) i["gender"] = "female";
    inputs.push_back(i);
  }
  const Json answer = tagsOf(inputs);
  ASSERT_EQ(answer["tags"].size(), inputs.size()) << answer.dump().substr(0, 200);
  int patterns = 0, empty = 0;
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    const Json& tags = answer["tags"][n];
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags.begin().key(), "takao-standard");  // registry order
    for (const auto& [schoolId, schoolTags] : tags.items()) {
      EXPECT_EQ(schoolTags, bundleTags(inputs[n], schoolId)) << inputs[n].dump() << " " << schoolId;
      patterns += schoolTags["kakuryoku"].empty() ? 0 : 1;
      empty += schoolTags["nikkan"] == "" ? 1 : 0;
    }
  }
  EXPECT_GT(patterns, 0);  // the sample has charts with patterns …
  EXPECT_GE(empty, 6);     // … and the out-of-range and non-existent dates
}

TEST(SchoolTags, UnreadableInputsGetEmptyTagsAndAMissingListAnError) {
  const Json answer = tagsOf(Json::array({Json{{"date", "1990-06-15"}}, 42, input(1990, 6, 15)}));
  const Json none = {{"nikkan", ""}, {"kakuryoku", Json::array()}};
  EXPECT_EQ(answer["tags"][0], Json({{"takao-standard", none}, {"shugakuin", none}}));
  EXPECT_EQ(answer["tags"][1], answer["tags"][0]);
  EXPECT_NE(answer["tags"][2]["takao-standard"]["nikkan"], "");
  EXPECT_EQ(tagsOf(Json::array()).dump(), R"({"tags":[]})");
  EXPECT_EQ(callJson("schoolTags", R"({"inputs": {}})"), R"({"error":"入力の一覧がありません"})");
  EXPECT_EQ(callJson("schoolTags", "[]"), R"({"error":"要求の形式が不正です"})");
}
