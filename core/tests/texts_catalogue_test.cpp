/*
 * Checks the passage catalogue built from the installed tables. It covers which categories the
 * catalogue holds and in what order, each entry's label and default paragraphs, and the id
 * builders. It also covers the order in which resolvePassage picks a text and the {kan}
 * placeholder fill. Installs add up, so the first test installs two bundles and sees their union,
 * while TextsTest resets the tables around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/catalogue.hpp"
#include "texts/tables.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::texts;
using texts_test::TextsTest;

namespace {

// Ten main stars, twelve subordinate stars, five elements, five patterns,
// four relations and nine interaction names: 45 entries in six categories.
constexpr const char* kSixCategories = R"({"interpretation": {
  "CENTER_STAR_TEXTS": {"貫索星": "c0", "石門星": "c1", "鳳閣星": "c2", "調舒星": "c3", "禄存星": "c4",
                        "司禄星": "c5", "車騎星": "c6", "牽牛星": "c7", "龍高星": "c8", "玉堂星": "c9"},
  "JUSEI_SPIRIT_TEXTS": {"天報星": "j", "天印星": "j", "天貴星": "j", "天恍星": "j", "天南星": "j", "天禄星": "j",
                         "天将星": "j", "天堂星": "j", "天胡星": "j", "天極星": "j", "天庫星": "j", "天馳星": "j"},
  "DOMINANT_GOGYO_TEXTS": {"水": "g4", "木": "g0", "火": "g1", "土": "g2", "金": "g3"},
  "KAKUKYOKU_TALENT_TEXTS": {
    "jusei-kaku": "あなたには「従生格」が成立し、「学び」が…",
    "juzai-kaku": "括弧のない本文",
    "houjun-kyoku": "閉じない「芳順局",
    "suigyaku-kyoku": "「」空の括弧と「推逆局」",
    "suitaku-kyoku": "前置き「推拓局」"},
  "NIKKAN_RELATION_TEXTS": {"kangou": ["k1", "k2", "k3"], "hiwa": ["h"], "shoushou": ["s"], "soukoku": []},
  "AISHO_IHOUHO_TEXTS": {"半会": ["x"], "大半会": ["x"], "支合": ["x"], "三合会局": ["x"], "天剋地冲": ["x"],
                         "対冲": ["x"], "刑": ["x"], "害": ["x"], "破": ["x"]}},
  "fortune": {}, "aisho": {}})";

}  // namespace

TEST_F(TextsTest, CatalogueLabelsCategoriesAndOrder) {
  // The second install adds the remaining categories without removing the six from the first,
  // giving 45 + 1 + 2 + 2 entries.
  install(kSixCategories);
  install(R"({"interpretation": {
      "TENCHUSATSU_GROUP_TEXTS": {"戌亥": ["t1", "t2"]},
      "JUSEI_PERIOD_TEXTS": {"late": {"天馳星": "l"}, "early": {"天将星": "e"}},
      "YOSEN_POSITION_TEXTS": {"west": {"玉堂星": "w"}, "north": {"貫索星": "n"}}},
    "fortune": {}, "aisho": {}})");
  const auto& catalogue = textCatalogue();
  ASSERT_EQ(catalogue.size(), 45u + 1 + 2 + 2);
  int inFirstSix = 0;
  for (const CatalogueEntry& e : catalogue) {
    // Counts entries whose category is one of the first six ids in kCatalogueCategories; 45 shows
    // the second bundle added nothing to them.
    for (std::size_t c = 0; c < 6; ++c) inFirstSix += e.category == kCatalogueCategories[c].id ? 1 : 0;
  }
  EXPECT_EQ(inFirstSix, 45);

  struct Case { const char* id; const char* category; const char* label; std::vector<std::string> paragraphs; };
  // A pattern label takes the first 「…」 in the text when it is closed and non-empty, and otherwise
  // the pattern id. No bracket, an unclosed bracket and an empty first pair all give the id. An
  // empty first pair ends the search rather than moving on to the later 「推逆局」.
  const Case cases[] = {
      {"center:貫索星", "center", "中心星「貫索星」", {"c0"}},
      {"jusei:天将星", "jusei", "従星「天将星」", {"j"}},
      {"gogyo:水", "gogyo", "水性の才能", {"g4"}},
      {"kakukyoku:jusei-kaku", "kakukyoku", "格局「従生格」", {"あなたには「従生格」が成立し、「学び」が…"}},
      {"kakukyoku:juzai-kaku", "kakukyoku", "格局「juzai-kaku」", {"括弧のない本文"}},
      {"kakukyoku:houjun-kyoku", "kakukyoku", "格局「houjun-kyoku」", {"閉じない「芳順局"}},
      {"kakukyoku:suigyaku-kyoku", "kakukyoku", "格局「suigyaku-kyoku」", {"「」空の括弧と「推逆局」"}},
      {"kakukyoku:suitaku-kyoku", "kakukyoku", "格局「推拓局」", {"前置き「推拓局」"}},
      {"nikkan:kangou", "nikkan", "日干関係「干合」", {"k1", "k2", "k3"}},
      {"nikkan:soukoku", "nikkan", "日干関係「相剋」", {}},
      {"ihouho:三合会局", "ihouho", "位相法「三合会局」", {"x"}},
      {"tenchusatsu:戌亥", "tenchusatsu", "天中殺「戌亥」", {"t1", "t2"}},
      {"yosen:north:貫索星", "yosen", "頭（北）の貫索星", {"n"}},
      {"yosen:west:玉堂星", "yosen", "右手（西）の玉堂星", {"w"}},
      {"jusei-period:early:天将星", "juseiPeriod", "初年期の天将星", {"e"}},
      {"jusei-period:late:天馳星", "juseiPeriod", "晩年期の天馳星", {"l"}},
  };
  // An entry is kept even when its list is empty, as soukoku shows with no paragraphs.
  for (const Case& c : cases) {
    const CatalogueEntry* e = catalogueEntry(c.id);
    ASSERT_NE(e, nullptr) << c.id;
    EXPECT_EQ(e->category, c.category) << c.id;
    EXPECT_EQ(e->label, c.label) << c.id;
    EXPECT_EQ(e->defaultParagraphs, c.paragraphs) << c.id;
  }
  // Stored key order inside a category, positions and periods in their fixed order.
  EXPECT_EQ(catalogue[22].id, "gogyo:水");
  EXPECT_EQ(catalogue[23].id, "gogyo:木");
  std::vector<std::string> tail;
  // Positions put north before west, and periods put early before late, although the bundle lists
  // them the other way round.
  for (std::size_t i = 45; i < catalogue.size(); ++i) tail.push_back(catalogue[i].id);
  EXPECT_EQ(tail, (std::vector<std::string>{"tenchusatsu:戌亥", "yosen:north:貫索星", "yosen:west:玉堂星",
                                            "jusei-period:early:天将星", "jusei-period:late:天馳星"}));
  EXPECT_EQ(catalogueEntry("center:太陽星"), nullptr);
}

// Each builder joins a category prefix and the name with a colon. yosen and juseiPeriod add a
// position or period segment, and the period prefix is jusei-period, not the category id
// juseiPeriod.
TEST(TextsPassageId, BuildersMatchTheStoredIds) {
  EXPECT_EQ(passageId::center("龍高星"), "center:龍高星");
  EXPECT_EQ(passageId::jusei("天恍星"), "jusei:天恍星");
  EXPECT_EQ(passageId::gogyo("土"), "gogyo:土");
  EXPECT_EQ(passageId::kakukyoku("suigyaku-kyoku"), "kakukyoku:suigyaku-kyoku");
  EXPECT_EQ(passageId::nikkan("kangou"), "nikkan:kangou");
  EXPECT_EQ(passageId::ihouho("天剋地冲"), "ihouho:天剋地冲");
  EXPECT_EQ(passageId::tenchusatsu("寅卯"), "tenchusatsu:寅卯");
  EXPECT_EQ(passageId::yosen("east", "司禄星"), "yosen:east:司禄星");
  EXPECT_EQ(passageId::juseiPeriod("middle", "天恍星"), "jusei-period:middle:天恍星");
}

// An override with at least one non-blank paragraph is returned as is. Failing that, a non-empty
// tone list is returned as is, and failing that, the default. ASCII spaces and U+3000 both count
// as blank. An override is matched by id, so one for a different id does nothing, and an unknown
// id gives an empty list.
TEST_F(TextsTest, ResolutionTakesOverrideThenToneThenDefault) {
  install(R"({"interpretation": {
      "CENTER_STAR_TEXTS": {"貫索星": "default", "石門星": "default2"},
      "TONE_OVERLAYS": {"assertive": {"center:貫索星": ["assertive"], "center:石門星": []},
                        "gentle": {"center:貫索星": ["", "gentle"]}}},
    "fortune": {}, "aisho": {}})");
  using P = Paragraphs;
  struct Case { const char* id; TextOverrides overrides; Tone tone; P expected; const char* why; };
  const Case cases[] = {
      {"center:貫索星", {}, Tone::standard, {"default"}, "standard has no table"},
      {"center:貫索星", {}, Tone::assertive, {"assertive"}, "tone variant"},
      {"center:貫索星", {}, Tone::gentle, {"", "gentle"}, "no blank test on the tone variant"},
      {"center:石門星", {}, Tone::assertive, {"default2"}, "empty tone list falls back"},
      {"center:石門星", {}, Tone::gentle, {"default2"}, "no tone entry"},
      {"center:貫索星", {{"center:貫索星", {"  ", "\u3000"}}}, Tone::assertive, {"assertive"},
       "an override of blank paragraphs is ignored"},
      {"center:貫索星", {{"center:貫索星", {}}}, Tone::standard, {"default"}, "an empty override is ignored"},
      {"center:貫索星", {{"center:貫索星", {"", "本文"}}}, Tone::gentle, {"", "本文"},
       "an override is returned unchanged, blank paragraphs included"},
      {"center:太陽星", {{"center:貫索星", {"x"}}}, Tone::assertive, {}, "unknown id"},
      {"center:太陽星", {}, Tone::standard, {}, "unknown id without overrides"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolvePassage(c.id, c.overrides, c.tone), c.expected) << c.why;
}

// Only the exact text {kan} is replaced, every time it appears. The replacement is inserted
// unchanged, and spaced or upper-case variants stay as written.
TEST(TextsFillKan, ReplacesEveryPlaceholder) {
  EXPECT_EQ(fillKan("{kan}と{kan}", "甲"), "甲と甲");
  EXPECT_EQ(fillKan("守護神は{kan}、{kan}{kan}。", "戊・乙"), "守護神は戊・乙、戊・乙戊・乙。");
  EXPECT_EQ(fillKan("{ kan } {KAN} kan", "甲"), "{ kan } {KAN} kan");
}
