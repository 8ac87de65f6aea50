/*
 * Drives three JSON entry points through callJson: the chart bundle, the diagnosis modules and the
 * compatibility call. Each test first installs kBundle through the TextsTest fixture, so the texts
 * in each answer come from that bundle or from the request's own overrides. A refusal comes back
 * as the one-member object {"error": message}, and it is compared as exact text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::api;
using texts_test::TextsTest;
using Json = nlohmann::ordered_json;

namespace {

std::string chartBundleJson(std::string_view request) { return callJson("chartBundle", request); }
std::string diagnosisModulesJson(std::string_view request) { return callJson("diagnosisModules", request); }
std::string compatibilityJson(std::string_view request) { return callJson("compatibility", request); }

}  // namespace

namespace {

// This is a minimal text tree. It has a type text only for "balanced", two kangou paragraphs, 害
// and 破 interaction texts, one module with a variant and a fallback, and a romance-mode text for
// 半会. The tests below also rely on what it lacks: there is no normal-mode 半会 text.
constexpr const char* kBundle = R"({
  "interpretation": {
    "CENTER_STAR_TEXTS": {"龍高星": "C"},
    "AISHO_TYPE_TEXTS": {"balanced": "調和の文"},
    "NIKKAN_RELATION_TEXTS": {"kangou": ["干合1", "干合2"]},
    "AISHO_IHOUHO_TEXTS": {"害": ["害の文"], "破": ["破の文"]}},
  "fortune": {"modules": {
    "basicPersonality": {"variants": {"龍高星": {"label": "龍高星の陽占", "paragraphs": ["p"]}},
                         "fallback": {"label": "fb", "paragraphs": []}}}},
  "aisho": {"IHOUHO_MODE_TEXTS": {"romance": {"半会": ["恋の半会"]}}}})";

// This is a fixed female chart, born 1990-06-15 at noon. It is used as the chart input and as
// person 1.
const char* kInput = R"({"date": {"year": 1990, "month": 6, "day": 15}, "time": {"hour": 12, "minute": 0}, "gender": "female"})";

}  // namespace

TEST_F(TextsTest, ChartBundleJsonCarriesTheInterpretation) {
  install(kBundle);
  const Json r = Json::parse(chartBundleJson(std::string(R"({"schoolId": "takao-standard", "tone": "gentle",
      "today": {"year": 2026, "month": 6, "day": 1}, "textOverrides": {"center:龍高星": ["私の龍高星"]}, "input": )") +
                                             kInput + "}"));
  ASSERT_TRUE(r.contains("bundle")) << r.dump();
  const Json& sections = r["bundle"]["meishiki"]["interpretation"]["sections"];
  EXPECT_EQ(sections[0]["paragraphs"][0], "中心星「龍高星」—— 私の龍高星");
  // With today set in 2026, the expected twelve yearly rows begin with 2025.
  EXPECT_EQ(r["bundle"]["nenun"].size(), 12u);
  EXPECT_EQ(r["bundle"]["nenun"][0]["at"]["year"], 2025);

  // An unknown school is refused with the school's id in the message.
  EXPECT_EQ(chartBundleJson(std::string(R"({"schoolId": "x", "input": )") + kInput + "}"),
            R"({"error":"未知の流派です: x"})");
  // 29 February 2023 is refused with a message giving that month's length.
  EXPECT_EQ(chartBundleJson(R"({"schoolId": "takao-standard", "input": {"date": {"year": 2023, "month": 2, "day": 29}, "gender": "male"}})"),
            R"({"error":"2023年2月は28日までです"})");
}

TEST_F(TextsTest, DiagnosisModulesJsonForAChartAndForThePreview) {
  install(kBundle);
  // The labelOverrides entry for "yosen" turns the variant label "龍高星の陽占" into the heading
  // "龍高星の表の星" and also changes the basis text. The customTexts entry for innerEssence makes the
  // second module custom.
  const Json r = Json::parse(diagnosisModulesJson(std::string(R"({"schoolId": "takao-standard",
      "today": {"year": 2026, "month": 6}, "labelOverrides": {"yosen": "表の星"},
      "customTexts": {"innerEssence": ["共有の文"]}, "input": )") + kInput + "}"));
  ASSERT_TRUE(r.contains("modules")) << r.dump();
  const Json& modules = r["modules"];
  ASSERT_EQ(modules.size(), 8u);
  EXPECT_EQ(modules[0]["id"], "basicPersonality");
  EXPECT_EQ(modules[0]["displayTitle"], "基本性格");
  EXPECT_EQ(modules[0]["heading"], "龍高星の表の星");
  EXPECT_EQ(modules[0]["basis"], "表の星（人体星図）中心星");
  EXPECT_EQ(modules[1]["heading"], "② 裏の本質");
  EXPECT_EQ(modules[1]["isCustom"], true);
  EXPECT_EQ(modules[6]["heading"], "人生を導く重要人物（第一：壬＝調舒星 / 第二：己）");

  // A request with only ids and no chart input drops the unknown id "nope", and basicPersonality
  // falls back to its fallback label "fb".
  const Json preview = Json::parse(diagnosisModulesJson(R"({"ids": ["basicPersonality", "nope"]})"));
  ASSERT_EQ(preview["modules"].size(), 1u);
  EXPECT_EQ(preview["modules"][0]["heading"], "fb");

  // Without a today date the modules are refused.
  EXPECT_EQ(diagnosisModulesJson(std::string(R"({"schoolId": "takao-standard", "input": )") + kInput + "}"),
            R"({"error":"今日の日付がありません"})");
}

TEST_F(TextsTest, CompatibilityJsonWithTextsPerMode) {
  install(kBundle);
  // This builds one compatibility request per mode. Person 2 is fixed, and the override "ihouho:害"
  // applies in every mode.
  auto request = [](const char* mode) {
    return std::string(R"({"schoolId": "takao-standard", "mode": ")") + mode + R"(", "person1": {"input": )" + kInput +
           R"(}, "person2": {"input": {"date": {"year": 1992, "month": 3, "day": 21}, "time": {"hour": 12, "minute": 0}, "gender": "male"}},
               "textOverrides": {"ihouho:害": ["私の害"]}})";
  };
  const Json normal = Json::parse(compatibilityJson(request("normal")));
  ASSERT_TRUE(normal.contains("texts")) << normal.dump();
  EXPECT_EQ(normal["aisho"]["uchuban"]["relationshipType"], "balanced");
  EXPECT_EQ(normal["aisho"]["nikkanRelation"]["description"], Json::parse(R"(["干合1", "干合2"])"));
  EXPECT_EQ(normal["texts"]["relationshipType"], "調和の文");
  EXPECT_EQ(normal["texts"]["dayStem"], Json::parse(R"(["干合1", "干合2"])"));
  // Matches 害, 半会, 破, 破, 害: one text per name, in match order.
  EXPECT_EQ(normal["texts"]["interactions"],
            Json::parse(R"([{"name": "害", "paragraphs": ["私の害"]}, {"name": "半会", "paragraphs": []},
                            {"name": "破", "paragraphs": ["破の文"]}])"));
  const Json romance = Json::parse(compatibilityJson(request("romance")));
  // In romance mode the 半会 entry, still second, takes the romance text from IHOUHO_MODE_TEXTS.
  EXPECT_EQ(romance["texts"]["interactions"][1]["paragraphs"], Json::parse(R"(["恋の半会"])"));

  // Charts can also be given directly as kanshi indices. Two equal sets give the "focused" type.
  const Json byPillars = Json::parse(compatibilityJson(
      R"({"person1": {"pillars": {"year": 0, "month": 42, "day": 38}}, "person2": {"pillars": {"year": 0, "month": 42, "day": 38}}})"));
  EXPECT_EQ(byPillars["aisho"]["uchuban"]["relationshipType"], "focused");
  // People with neither an input nor pillars are refused.
  EXPECT_TRUE(Json::parse(compatibilityJson(R"({"person1": {}, "person2": {}})")).contains("error"));
}
