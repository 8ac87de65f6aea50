/*
 * Tests the JSON text entry points: installing a text bundle, then reading back the passage
 * catalogue and resolved passages; building term-replacement pairs from an override object and
 * applying them to text; and the fixed vocabulary lists. Only the install test runs inside the
 * TextsTest fixture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::api;
using texts_test::TextsTest;
using Json = nlohmann::ordered_json;

TEST_F(TextsTest, JsonEntryPointsInstallCatalogueAndResolve) {
  // An empty object has none of the bundle's sections, so the install is refused with the
  // reinstall message.
  EXPECT_EQ(installTextBundleJson("{}"), R"({"error":"鑑定文データの形式が不正です。再インストールをお試しください。"})");
  EXPECT_EQ(installTextBundleJson(R"({"interpretation": {"CENTER_STAR_TEXTS": {"貫索星": "本文"},
      "TONE_OVERLAYS": {"gentle": {"center:貫索星": ["やさしく"]}}}, "fortune": {}, "aisho": {}})"),
            R"({"ok":true})");
  EXPECT_EQ(textCatalogueJson(),
            R"([{"id":"center:貫索星","category":"center","label":"中心星「貫索星」","defaultParagraphs":["本文"]}])");
  // A passage resolves from the override for its id first, then from the tone's overlay, and
  // otherwise from the default paragraphs; the unknown tone "loud" falls back to the default.
  EXPECT_EQ(resolvePassageJson(R"({"id": "center:貫索星", "tone": "gentle"})"), R"(["やさしく"])");
  EXPECT_EQ(resolvePassageJson(R"({"id": "center:貫索星", "tone": "gentle", "overrides": {"center:貫索星": ["私の文"]}})"),
            R"(["私の文"])");
  EXPECT_EQ(resolvePassageJson(R"({"id": "center:貫索星", "tone": "loud"})"), R"(["本文"])");
  // An unparseable request is reported as a missing passage ID.
  EXPECT_EQ(resolvePassageJson("not json"), R"({"error":"パッセージIDがありません"})");
}

TEST(TextsJson, TermPairsKeepTheStoredOrderOfTheOverrideObject) {
  // Equal lengths keep the order of the page's object, which is not key order.
  EXPECT_EQ(termPairsJson(R"({"nikkan": "日主", "centerStar": "主星", "zokan": "蔵"})"),
            R"([{"from":"中心星","to":"主星"},{"from":"日干","to":"日主"},{"from":"蔵干","to":"蔵"}])");
  // Values that are not strings, or are only whitespace, produce no pair.
  EXPECT_EQ(termPairsJson(R"({"zokan": "蔵", "nikkan": 3, "insen": "  "})"), R"([{"from":"蔵干","to":"蔵"}])");
  EXPECT_EQ(termPairsJson("[]"), "[]");
  const std::string pairs = termPairsJson(R"({"star:天将星": "帝旺"})");
  // Both the full star name and the shorter 天将 are rewritten.
  EXPECT_EQ(applyTermsJson("天将星と天将", pairs), "帝旺と帝旺");
  EXPECT_EQ(applyTermsToListJson(R"(["天将星", "中心星"])", pairs), R"(["帝旺","中心星"])");
  // Unreadable pairs leave the text unchanged instead of giving an error.
  EXPECT_EQ(applyTermsJson("天将星", "broken"), "天将星");
}

TEST(TextsJson, VocabularyListsTheFixedData) {
  const Json v = Json::parse(textVocabularyJson());
  EXPECT_EQ(v["tones"].size(), 3u);
  EXPECT_EQ(v["tones"][1]["label"], "断定調（プロ鑑定師）");
  EXPECT_EQ(v["categories"].size(), 9u);
  EXPECT_EQ(v["categories"][8]["prefix"], "jusei-period:");
  EXPECT_EQ(v["termDefinitions"].size(), 39u);
  EXPECT_EQ(v["fortuneModules"].size(), 8u);
  EXPECT_EQ(v["fortuneModules"][0]["displayTitle"], "基本性格");
  EXPECT_EQ(v["bodyPositions"][2]["name"], "左手（東）");
  EXPECT_EQ(v["relationModes"], Json::parse(R"(["normal", "romance", "friendship"])"));
}
