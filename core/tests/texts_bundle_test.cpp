// Installs the real text bundle merged from content/ by the project's merge
// script, as the build seals it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/meishiki.hpp"
#include "texts/catalogue.hpp"
#include "texts/interpretation.hpp"
#include "texts/modules.hpp"
#include "texts/install.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::texts;

// A named fixture over TextsTest, so these tests also get the text tables reset around each run.
class TextsRealBundle : public texts_test::TextsTest {};

TEST_F(TextsRealBundle, InstallsWith127CatalogueEntriesInCatalogueOrder) {
  const std::string bundle = texts_test::mergedBundle();
  // mergedBundle returns an empty string when the merge command fails, and the test is then
  // skipped rather than failed.
  if (bundle.empty()) GTEST_SKIP() << "node could not merge content/";
  install(bundle);
  const auto& catalogue = textCatalogue();
  // 127 is the sum of the category counts below: 10 + 12 + 5 + 5 + 4 + 9 + 6 + 40 + 36.
  ASSERT_EQ(catalogue.size(), 127u);

  // Categories follow one another in the fixed order with the expected counts.
  const std::vector<std::pair<std::string, int>> expected = {
      {"center", 10}, {"jusei", 12}, {"gogyo", 5}, {"kakukyoku", 5}, {"nikkan", 4},
      {"ihouho", 9},  {"tenchusatsu", 6}, {"yosen", 40}, {"juseiPeriod", 36}};
  // Counts runs of the same category, so a category split into two stretches would show up twice
  // and fail the comparison.
  std::vector<std::pair<std::string, int>> runs;
  for (const CatalogueEntry& e : catalogue) {
    if (runs.empty() || runs.back().first != e.category) runs.emplace_back(std::string(e.category), 0);
    ++runs.back().second;
  }
  EXPECT_EQ(runs, expected);

  // Within a category, the bundle's key order; positions and periods in their fixed order.
  EXPECT_EQ(catalogue.front().id, "center:貫索星");
  // Each index is the running total of the earlier categories. jusei starts at 10, gogyo at 22 and
  // yosen at 51. Its west block starts at 81, after north, south and east blocks of ten each, and
  // periods begin at 91.
  EXPECT_EQ(catalogue[10].id, "jusei:天報星");
  EXPECT_EQ(catalogue[22].id, "gogyo:木");
  EXPECT_EQ(catalogue[27].id, "kakukyoku:jusei-kaku");
  EXPECT_EQ(catalogue[32].id, "nikkan:kangou");
  EXPECT_EQ(catalogue[36].id, "ihouho:半会");
  EXPECT_EQ(catalogue[45].id, "tenchusatsu:子丑");
  EXPECT_EQ(catalogue[51].id, "yosen:north:貫索星");
  EXPECT_EQ(catalogue[61].id, "yosen:south:貫索星");
  EXPECT_EQ(catalogue[81].id, "yosen:west:貫索星");
  EXPECT_EQ(catalogue[91].id, "jusei-period:early:天報星");
  EXPECT_EQ(catalogue.back().id, "jusei-period:late:天馳星");
  for (const CatalogueEntry& e : catalogue) {
    EXPECT_FALSE(e.defaultParagraphs.empty()) << e.id;
    // catalogueEntry returns a pointer into this same catalogue, so lookup by id and iteration see
    // the same object.
    EXPECT_EQ(catalogueEntry(e.id), &e);
  }
  // Every pattern passage names its pattern in 「…」.
  EXPECT_EQ(catalogueEntry("kakukyoku:jusei-kaku")->label, "格局「従生格」");
  EXPECT_EQ(catalogueEntry("kakukyoku:suitaku-kyoku")->label, "格局「推拓局」");
  // Every passage of a chart has its two tone variants; the compatibility
  // passages are only ever shown in the standard tone and have none.
  for (const CatalogueEntry& e : catalogue) {
    // nikkan and ihouho entries have no tone overlays, so both tones resolve to the default. Every
    // other entry must differ from its default in both tones.
    const bool standardOnly = e.category == "nikkan" || e.category == "ihouho";
    for (Tone tone : {Tone::assertive, Tone::gentle}) {
      if (standardOnly) {
        EXPECT_EQ(resolvePassage(e.id, {}, tone), e.defaultParagraphs) << e.id;
      } else {
        EXPECT_NE(resolvePassage(e.id, {}, tone), e.defaultParagraphs) << e.id;
      }
    }
  }
}

TEST_F(TextsRealBundle, ComposesEverySectionAndModuleOfTheDefaultChart) {
  const std::string bundle = texts_test::mergedBundle();
  if (bundle.empty()) GTEST_SKIP() << "node could not merge content/";
  install(bundle);
  namespace engine = hoshido::engine;
  const engine::ChartBundleResult result = engine::buildChartBundle(
      engine::defaultChartInput(), engine::kDefaultSchoolId, {}, "assertive", interpretationComposer(), 2025);
  ASSERT_TRUE(result.bundle) << result.error;
  std::vector<std::string> ids;
  // Every section of the default chart must have only non-empty paragraphs, and the sections come
  // in a fixed order.
  for (const auto& s : result.bundle->meishiki.interpretation.sections) {
    ids.push_back(s.id);
    for (const std::string& p : s.paragraphs) EXPECT_FALSE(p.empty()) << s.id;
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"honshitsu", "yosen", "jusei-period", "tekishoku", "shugoshin", "tenchusatsu"}));

  const ModuleContext context{&result.bundle->meishiki, &result.bundle->daiun, &result.bundle->nenun,
                              engine::kDefaultAgeDisplayMode, 2026, 6};
  for (const ModuleDefinition& definition : kFortuneModules) {
    // Installed module texts are stored at the index fortuneModuleIndex gives for the module id.
    const ModuleTexts& installed = textTables().fortune.modules[static_cast<std::size_t>(fortuneModuleIndex(definition.id))];
    EXPECT_FALSE(installed.fallback.paragraphs.empty()) << definition.id;
    for (Tone tone : {Tone::standard, Tone::assertive, Tone::gentle}) {
      const ModuleText text = composeModule(definition, context, tone);
      // In all three tones, each module composed for the default chart must differ from its
      // installed fallback, so this chart never shows a fallback.
      EXPECT_NE(text, installed.fallback) << definition.id << " " << toneId(tone);
      EXPECT_FALSE(text.paragraphs.empty()) << definition.id;
    }
  }
}
