/*
 * Checks the engine's chart readings. These are the tenchusatsu group and birth flags from a day
 * index, the suuriho tally of a chart's six stems by element, the shugoshin stems read from a
 * day-stem by branch table with their harming stems, and the kakukyoku patterns matched from tally
 * and star chart. Most cases build a full chart with chartOf(birth(...)) and read one field.
 * Others call computeShugoshin or matchKakukyoku directly with a hand-made table, tally or star
 * chart, so each rule can be tested on its own.
 */
#include <gtest/gtest.h>

#include "chart_fixtures.hpp"
#include "engine/readings.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

namespace {

// Turns a stem glyph into the engine's integer stem index, so cases can be written as glyphs
// instead of numbers.
int stem(const char* glyph) { return stemOfGlyph(glyph); }

// Keeps the ids in the list's order, so comparing against a vector also checks the order the
// patterns are reported in, not only which ones matched.
std::vector<std::string_view> patternIds(const KakukyokuList& list) {
  std::vector<std::string_view> ids;
  for (const KakukyokuRule& r : list) ids.push_back(r.id);
  return ids;
}

}  // namespace

// The group depends only on the decade of the day index: first branch = 10 − 2 × (dayIndex / 10).
// So 0–9 give 10 (戌亥), 25 gives 6 (午未), 47 gives 2 (寅卯) and 50–59 give 0 (子丑), and the pair is
// that branch and the next.
TEST(Tenchusatsu, GroupsByDecadeAndBirthFlags) {
  struct Case { int dayIndex; const char* group; int first; };
  const Case cases[] = {{0, "戌亥", 10}, {9, "戌亥", 10}, {10, "申酉", 8}, {25, "午未", 6},
                        {30, "辰巳", 4}, {47, "寅卯", 2}, {50, "子丑", 0}, {59, "子丑", 0}};
  for (const Case& c : cases) {
    // The two 6s fill the birth-year and birth-month branch arguments; this loop checks only the
    // group and its branches, not the flags.
    const Tenchusatsu t = computeTenchusatsu(c.dayIndex, 6, 6);
    EXPECT_EQ(t.group, c.group) << c.dayIndex;
    EXPECT_EQ(t.branches, (std::array<int, 2>{c.first, c.first + 1}));
  }
  // Day 0 falls in 戌亥 (10, 11), so a year branch of 11 and a month branch of 10 both land in the
  // pair and set both flags. Day 47 (寅卯, 2 and 3) with 6 and 6 sets neither, while a year branch
  // of 2 sets hasBirthYear.
  const Tenchusatsu flags = computeTenchusatsu(0, 11, 10);
  EXPECT_TRUE(flags.hasBirthYear);
  EXPECT_TRUE(flags.hasBirthMonth);
  const Tenchusatsu none = computeTenchusatsu(47, 6, 6);
  EXPECT_FALSE(none.hasBirthYear);
  EXPECT_FALSE(none.hasBirthMonth);
  EXPECT_TRUE(computeTenchusatsu(47, 2, 6).hasBirthYear);
}

// Each row's three points add to its subtotal, and each subtotal is credited to that stem's
// element. 己 twice gives 25 + 25 = 50 for 土, 庚 18 + 辛 15 = 33 for 金, 壬 17 for 水 and 甲 13 for 木,
// with nothing for 火. The subtotals add to the total 113, and 土 has the most, so dominant is its
// index 2.
TEST(Suuriho, TallyOfTheReferenceChart) {
  const Suuriho s = chartOf(birth(1990, 6, 15, ClockTime{12, 0})).suuriho;
  struct Row { const char* source; const char* kan; std::array<int, 3> points; int subtotal; };
  const Row rows[] = {{"yearKan", "庚", {7, 7, 4}, 18},    {"monthKan", "壬", {3, 3, 11}, 17},
                      {"dayKan", "辛", {4, 4, 7}, 15},     {"yearZokan", "己", {11, 11, 3}, 25},
                      {"monthZokan", "己", {11, 11, 3}, 25}, {"dayZokan", "甲", {2, 2, 9}, 13}};
  // breakdown has a fixed order: the year, month and day heavenly stems, then the year, month and
  // day hidden stems.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.breakdown[i].source, rows[i].source);
    EXPECT_EQ(s.breakdown[i].kan, stem(rows[i].kan));
    EXPECT_EQ(s.breakdown[i].points, rows[i].points) << rows[i].source;
    EXPECT_EQ(s.breakdown[i].subtotal, rows[i].subtotal);
  }
  EXPECT_EQ(s.byGogyo, (std::array<int, 5>{13, 0, 50, 33, 17}));
  EXPECT_EQ(s.total, 113);
  EXPECT_EQ(s.dominant, 2);  // 土
}

// 火 and 土 tie at 26 here, and dominant takes the lower element index, 1.
TEST(Suuriho, TieGoesToTheEarlierElement) {
  // 1960-01-09: 木 20, 火 26, 土 26, 金 0, 水 24.
  const Suuriho s = chartOf(birth(1960, 1, 9, ClockTime{12, 0})).suuriho;
  EXPECT_EQ(s.byGogyo[1], s.byGogyo[2]);
  EXPECT_EQ(s.dominant, 1);  // 火
}

// imigami lists the harming stem of primary first (壬 → 戊), then that of secondary (己 → 乙),
// matching harmingStem below. tenkan is set only for one of the three heavenly stems: 壬 is the
// month stem, but 己 is not a heavenly stem. zokan looks at every hidden stem of a branch, not only
// the one chosen for the tally.
TEST(Shugoshin, ReferenceChartPresenceAndHarmingStems) {
  const Shugoshin s = chartOf(birth(1990, 6, 15, ClockTime{12, 0})).shugoshin;
  EXPECT_EQ(s.primary, stem("壬"));
  EXPECT_EQ(s.secondary, stem("己"));
  ASSERT_EQ(s.imigami.size(), 2u);
  EXPECT_EQ(s.imigami[0], stem("戊"));
  EXPECT_EQ(s.imigami[1], stem("乙"));
  EXPECT_TRUE(s.presence.primaryInMeishiki);
  EXPECT_TRUE(s.presence.secondaryInMeishiki);
  EXPECT_TRUE(s.detail.primary.tenkan);
  EXPECT_TRUE(s.detail.primary.zokan);  // 壬 hidden in 亥 though 甲 is the selected stem
  EXPECT_FALSE(s.detail.secondary.tenkan);
  EXPECT_TRUE(s.detail.secondary.zokan);
  ASSERT_EQ(s.detail.imigami.size(), 2u);
  for (const StemPresence& p : s.detail.imigami) {
    EXPECT_FALSE(p.tenkan);
    EXPECT_FALSE(p.zokan);
  }
  EXPECT_EQ(s.detail.imigami[0].target, stem("戊"));
}

// harmingStem maps each stem to the one six places on, wrapping at ten: 甲 0 → 庚 6, and 壬 8 → (8 +
// 6) mod 10 = 4, which is 戊.
TEST(Shugoshin, HarmingStemsAndTheTable) {
  const char* harming[] = {"庚", "辛", "壬", "癸", "甲", "乙", "丙", "丁", "戊", "己"};
  for (int kan = 0; kan < 10; ++kan) EXPECT_EQ(harmingStem(kan), stem(harming[kan])) << kan;
  const ShugoshinTable& table = standardShugoshinTable();
  EXPECT_EQ(shugoshinTableError(table), std::nullopt);
  // Spot cells: 甲×子 丁庚, 乙×戌 癸辛, 壬×亥 戊丙, 癸×申 丁甲.
  EXPECT_EQ(table[0][0].primary, stem("丁"));
  EXPECT_EQ(table[0][0].secondary, stem("庚"));
  EXPECT_EQ(table[1][10].secondary, stem("辛"));
  EXPECT_EQ(table[8][11].primary, stem("戊"));
  EXPECT_EQ(table[9][8].primary, stem("丁"));
  EXPECT_EQ(table[9][8].secondary, stem("甲"));

  // The table must have 10 day-stem rows of 12 branch columns. A missing row is reported as a
  // wrong row count, and a short row is named by its index (3 here).
  ShugoshinTable shortTable(table.begin(), table.end() - 1);
  EXPECT_EQ(shugoshinTableError(shortTable), "調候守護神テーブルの整合性エラー: 日干の行数が10でない");
  ShugoshinTable narrow = table;
  narrow[3].pop_back();
  EXPECT_EQ(shugoshinTableError(narrow), "調候守護神テーブルの整合性エラー: 日干3 の列数が12でない");

  // A cell with the same stem twice lists its harming stem once.
  ShugoshinTable doubled = table;
  // Cell [7][6] is the one the reference chart reads, since its day stem is 辛 (7), so setting both
  // stems to 壬 changes its result. The duplicate harming stem 戊 then appears once in both imigami
  // and detail.imigami.
  doubled[7][6] = {stem("壬"), stem("壬")};
  // computeShugoshin takes the chart's insen and a table as separate inputs, so a changed table
  // can be tried without rebuilding the chart.
  const Shugoshin s = computeShugoshin(chartOf(birth(1990, 6, 15, ClockTime{12, 0})).insen, doubled);
  ASSERT_EQ(s.imigami.size(), 1u);
  EXPECT_EQ(s.imigami[0], stem("戊"));
  EXPECT_EQ(s.detail.imigami.size(), 1u);
}

// The expected id vectors also fix the reporting order: where two patterns match, as for
// 1950-05-23, houjun-kyoku comes before suigyaku-kyoku.
TEST(Kakukyoku, PatternsOfReferenceCharts) {
  struct Case { ChartInput input; std::vector<std::string_view> ids; };
  const Case cases[] = {
      {birth(1990, 6, 15, ClockTime{12, 0}), {"suigyaku-kyoku"}},
      // East 石門星 (木), centre 龍高星 (水), west 車騎星 (金): 金→水→木 read from the west end.
      {birth(1950, 5, 23, ClockTime{12, 0}), {"houjun-kyoku", "suigyaku-kyoku"}},
      {birth(1950, 2, 4, ClockTime{12, 0}), {"jusei-kaku"}},
      {birth(1950, 1, 4, ClockTime{12, 0}), {"juzai-kaku"}},
      // 1984-02-05: north 牽牛星 (金) next to centre 石門星 (木).
      {birth(1984, 2, 5), {"suitaku-kyoku"}},
  };
  for (const Case& c : cases) {
    const Meishiki m = chartOf(c.input);
    EXPECT_EQ(patternIds(m.kakukyoku), c.ids) << pillarsText(m.koyomi);
  }
  // 土 holds 63 of 122 points, more than half (61), and the single result is 従生格 with type "kaku".
  const Meishiki m = chartOf(birth(1950, 2, 4, ClockTime{12, 0}));
  EXPECT_EQ(m.suuriho.byGogyo[2], 63);
  EXPECT_EQ(m.suuriho.total, 122);
  ASSERT_EQ(m.kakukyoku.size(), 1u);
  EXPECT_EQ(m.kakukyoku[0].name, "従生格");
  EXPECT_EQ(m.kakukyoku[0].type, "kaku");
}

// For day 辛, 土 counts toward jusei-kaku and 木 toward juzai-kaku. Exactly half the total (50 of
// 100) already matches, and 51 木 gives juzai-kaku. 49 and 49 give nothing, and an all-zero tally
// with total 0 matches nothing, even though 0 is half of 0.
TEST(Kakukyoku, ExactlyHalfMatchesAndAnEmptyTallyDoesNot) {
  const Meishiki m = chartOf(birth(1990, 6, 15, ClockTime{12, 0}));  // day 辛 (金): 印 is 土, 財 is 木
  Suuriho s{};
  s.total = 100;
  s.byGogyo = {0, 0, 50, 50, 0};
  // Five 貫索星 are all one element, so they form no generation chain and no neighbour pair; only the
  // tally decides the result.
  Yosen quiet;
  quiet.stars = {"貫索星", "貫索星", "貫索星", "貫索星", "貫索星"};
  EXPECT_EQ(patternIds(matchKakukyoku({m.insen, quiet, s})), std::vector<std::string_view>{"jusei-kaku"});
  s.byGogyo = {51, 0, 49, 0, 0};
  EXPECT_EQ(patternIds(matchKakukyoku({m.insen, quiet, s})), std::vector<std::string_view>{"juzai-kaku"});
  s.byGogyo = {49, 0, 49, 2, 0};
  EXPECT_TRUE(matchKakukyoku({m.insen, quiet, s}).empty());
  EXPECT_TRUE(matchKakukyoku({m.insen, quiet, Suuriho{}}).empty());
}

// Stars are given in the order north, centre, south, east, west, as the first case shows: 車騎星 (金)
// north, 玉堂星 (水) centre, 貫索星 (木) south.
TEST(Kakukyoku, LineRules) {
  const Meishiki m = chartOf(birth(1990, 6, 15, ClockTime{12, 0}));
  Suuriho none{};
  // An empty Suuriho has total 0, which matches no tally pattern, so only the line rules can fire
  // here.
  const auto ids = [&](Yosen::Stars stars) {
    Yosen y;
    y.stars = stars;
    return patternIds(matchKakukyoku({m.insen, y, none}));
  };
  using V = std::vector<std::string_view>;
  // Vertical 金 水 木 from the north, and from the south.
  EXPECT_EQ(ids({"車騎星", "玉堂星", "貫索星", "禄存星", "禄存星"}), V{"houjun-kyoku"});
  // These three elements read 木 水 金 from the north, which is 金 水 木 from the south, so the chain is
  // accepted in either direction.
  EXPECT_EQ(ids({"石門星", "龍高星", "牽牛星", "禄存星", "禄存星"}), V{"houjun-kyoku"});
  // Generation that does not end on 木 (水 木 火) is no pattern.
  EXPECT_EQ(ids({"龍高星", "貫索星", "鳳閣星", "禄存星", "禄存星"}), V{});
  // 火 and 水 neighbours: centre–south; 木 and 金 on north–centre; the horizontal line does not count.
  EXPECT_EQ(ids({"禄存星", "玉堂星", "調舒星", "禄存星", "禄存星"}), V{"suigyaku-kyoku"});
  // 火 in the north and 水 in the south are not neighbours, since the centre lies between them.
  EXPECT_EQ(ids({"鳳閣星", "禄存星", "龍高星", "禄存星", "禄存星"}), V{});
  EXPECT_EQ(ids({"牽牛星", "石門星", "禄存星", "禄存星", "禄存星"}), V{"suitaku-kyoku"});
  // 木 at the centre with 金 to the east lies on the horizontal line, which the rule ignores.
  EXPECT_EQ(ids({"禄存星", "石門星", "禄存星", "車騎星", "禄存星"}), V{});
}
