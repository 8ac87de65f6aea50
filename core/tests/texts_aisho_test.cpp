/*
 * Checks the compatibility text lookups against a small inline bundle. Normal texts live under
 * interpretation, and per-mode texts live under aisho, keyed by mode and then by type. Each lookup
 * prefers the mode's entry and falls back after that. The day-stem and interaction lookups take an
 * already resolved passage as their fallback, so dictionary overrides reach them only through that
 * argument.
 */
#include <gtest/gtest.h>

#include "texts/aisho_texts.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::texts;
using texts_test::TextsTest;

namespace {

constexpr const char* kBundle = R"({
  "interpretation": {
    "AISHO_TYPE_TEXTS": {"balanced": "normal-balanced", "focused": "normal-focused"},
    "NIKKAN_RELATION_TEXTS": {"kangou": ["kangou-1", "kangou-2"]},
    "AISHO_IHOUHO_TEXTS": {"刑": ["kei"], "半会": ["hankai"]}},
  "fortune": {},
  "aisho": {
    "UCHUBAN_MODE_TEXTS": {"romance": {"balanced": "", "spread": "romance-spread"}},
    "NIKKAN_MODE_TEXTS": {"romance": {"kangou": ["romance-kangou"]}},
    "IHOUHO_MODE_TEXTS": {"friendship": {"半会": ["friend-hankai"]}, "romance": {"刑": ["romance-kei"]}}}})";

}  // namespace

// A present mode key wins even when its text is empty. Without one the normal text is used, and an
// unknown type gives an empty result.
TEST_F(TextsTest, RelationshipTypeTextPrefersAnyModeEntry) {
  install(kBundle);
  struct Case { const char* type; RelationMode mode; const char* expected; };
  const Case cases[] = {
      {"balanced", RelationMode::normal, "normal-balanced"},
      {"balanced", RelationMode::romance, ""},  // an empty mode entry still wins
      {"spread", RelationMode::romance, "romance-spread"},
      {"spread", RelationMode::normal, ""},     // no normal text: empty block
      {"focused", RelationMode::friendship, "normal-focused"},
      {"none", RelationMode::friendship, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(relationshipTypeText(c.type, c.mode), c.expected) << c.type;
}

TEST_F(TextsTest, DayStemAndInteractionTextsFallBackToTheDictionaryResolvedPassage) {
  install(kBundle);
  // Dictionary keys are passage ids: the category, a colon, then the name.
  const TextOverrides dictionary = {{"nikkan:kangou", {"my-kangou"}}, {"ihouho:刑", {"my-kei"}}};
  const Paragraphs kangou = nikkanDescription("kangou", dictionary);
  EXPECT_EQ(kangou, Paragraphs{"my-kangou"});
  EXPECT_EQ(nikkanDescription("kangou", {}), (Paragraphs{"kangou-1", "kangou-2"}));
  EXPECT_EQ(dayStemText("kangou", RelationMode::normal, kangou), Paragraphs{"my-kangou"});
  // Romance has its own kangou entry, which replaces the passed passage. Friendship has none, so
  // it gets the passed passage.
  EXPECT_EQ(dayStemText("kangou", RelationMode::romance, kangou), Paragraphs{"romance-kangou"});
  EXPECT_EQ(dayStemText("kangou", RelationMode::friendship, kangou), Paragraphs{"my-kangou"});

  EXPECT_EQ(interactionText("刑", RelationMode::friendship, ihouhoDescription("刑", dictionary)), Paragraphs{"my-kei"});
  EXPECT_EQ(interactionText("刑", RelationMode::friendship, ihouhoDescription("刑", {})), Paragraphs{"kei"});
  // Friendship has only 半会, so 刑 falls back to the passed passage, while romance has its own 刑
  // entry.
  EXPECT_EQ(interactionText("刑", RelationMode::romance, ihouhoDescription("刑", {})), Paragraphs{"romance-kei"});
  EXPECT_EQ(interactionText("半会", RelationMode::normal, ihouhoDescription("半会", {})), Paragraphs{"hankai"});
}

TEST_F(TextsTest, CompatibilityTextsIgnoreTheWritingTone) {
  // Both tones overlay nikkan:hiwa, yet nikkanDescription takes no tone and returns the standard
  // text.
  install(R"({"interpretation": {"NIKKAN_RELATION_TEXTS": {"hiwa": ["std"]},
      "TONE_OVERLAYS": {"assertive": {"nikkan:hiwa": ["toned"]}, "gentle": {"nikkan:hiwa": ["toned"]}}},
    "fortune": {}, "aisho": {}})");
  EXPECT_EQ(nikkanDescription("hiwa", {}), Paragraphs{"std"});
}
