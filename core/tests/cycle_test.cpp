/*
 * Checks the cycle arithmetic of engine/cycle.hpp. It covers how any integer maps to one of 60
 * pairs, whose kan is the index mod 10 and whose shi is the index mod 12; Julian day numbers and
 * weekdays; the day, year and month pillars; the branch of each civil month; relations between the
 * five elements; and the JST instant helpers. Every call is a pure function, so the cases need no
 * setup or order.
 */
#include <gtest/gtest.h>

#include "engine/cycle.hpp"

using namespace hoshido::engine;

TEST(Cycle, KanshiOfNormalisesAnyInteger) {
  struct Case { std::int64_t n; int index, kan, shi; const char* label; };
  // Negative inputs wrap around: -1 and -121 (= -3·60 + 59) both give 59, which splits as kan 9
  // and shi 11. 61 gives 1.
  for (const Case& c : {Case{-1, 59, 9, 11, "癸亥"}, Case{61, 1, 1, 1, "乙丑"},
                        Case{0, 0, 0, 0, "甲子"}, Case{-121, 59, 9, 11, "癸亥"}}) {
    const Kanshi k = kanshiOf(c.n);
    EXPECT_EQ(k, (Kanshi{c.index, c.kan, c.shi})) << c.n;
    EXPECT_EQ(kanshiLabel(k), c.label);
  }
}

TEST(Cycle, DaysGiveJdnWeekdayAndPillar) {
  struct Case { int y, m, d; std::int64_t jdn; int weekday; int pillar; };
  // A field of -1 means "don't check". 2000-01-01 (a Saturday) gives weekday 5 and 1900-01-01 (a
  // Monday) gives 0, so the numbering starts at Monday.
  for (const Case& c : {Case{2000, 1, 1, 2451545, 5, 54}, Case{1900, 1, 1, 2415021, 0, 10},
                        Case{2068, 12, 31, 2476747, -1, 56}, Case{1897, 1, 1, 2413926, -1, 55},
                        Case{1990, 6, 15, -1, -1, 47}}) {
    const std::int64_t jdn = julianDayNumber(c.y, c.m, c.d);
    if (c.jdn >= 0) EXPECT_EQ(jdn, c.jdn);
    if (c.weekday >= 0) EXPECT_EQ(weekdayOfJdn(jdn), c.weekday);
    EXPECT_EQ(dayKanshiIndex(c.y, c.m, c.d), c.pillar) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Cycle, JdnRoundTripsEveryDayOfTheCalendarRange) {
  // This walks about 64,000 days. ASSERT stops at the first day that fails to round-trip or lies
  // outside its month.
  for (std::int64_t jdn = julianDayNumber(1896, 1, 1); jdn <= julianDayNumber(2070, 12, 31); ++jdn) {
    const CivilDate d = civilDateOfJdn(jdn);
    ASSERT_EQ(julianDayNumber(d.year, d.month, d.day), jdn);
    ASSERT_GE(d.day, 1);
    ASSERT_LE(d.day, daysInMonth(d.year, d.month));
  }
}

TEST(Cycle, YearAndMonthPillars) {
  for (auto [year, index] : {std::pair{1897, 33}, {1984, 0}, {1990, 6}, {2000, 16}, {2024, 40}, {2068, 24}}) {
    EXPECT_EQ(yearKanshiIndex(year), index) << year;
  }
  // The arguments are the year stem and the month branch. Year stems 0 and 5 share a month
  // sequence, which the loop below checks for each of the 12 branches.
  EXPECT_EQ(monthKanshiIndex(0, 1), 13);  // 甲 year, 丑 month: 丁丑
  EXPECT_EQ(monthKanshiIndex(4, 0), 0);   // 戊 year, 子 month: 甲子
  EXPECT_EQ(monthKanshiIndex(9, 0), 0);   // 癸 year, 子 month: 甲子
  EXPECT_EQ(monthKanshiIndex(6, 6), 18);  // 庚 year, 午 month: 壬午
  const char* tigerYear[] = {"丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉", "甲戌", "乙亥", "丙子", "丁丑"};
  for (int i = 0; i < 12; ++i) {
    // (i + 2) % 12 runs the branches from 寅 (2) round to 丑 (i = 11 gives 1), matching tigerYear.
    EXPECT_EQ(kanshiLabel(kanshiOf(monthKanshiIndex(0, (i + 2) % 12))), tigerYear[i]);
    EXPECT_EQ(monthKanshiIndex(5, (i + 2) % 12), monthKanshiIndex(0, (i + 2) % 12));
  }
  for (int kan = 0; kan < 10; ++kan)
    for (int shi = 0; shi < 12; ++shi) EXPECT_NE(monthKanshiIndex(kan, shi), -1);
}

TEST(Cycle, CivilMonthsElementsAndInstants) {
  // December maps to branch 0 and January to 1.
  EXPECT_EQ(civilMonthShi(12), 0);
  EXPECT_EQ(civilMonthShi(1), 1);
  EXPECT_EQ(elementRelation(0, 0), ElementRelation::same);
  EXPECT_EQ(elementRelation(0, 1), ElementRelation::iGenerate);
  EXPECT_EQ(elementRelation(0, 2), ElementRelation::iControl);
  EXPECT_EQ(elementRelation(0, 3), ElementRelation::controlsMe);
  EXPECT_EQ(elementRelation(4, 0), ElementRelation::iGenerate);  // 水 generates 木
  EXPECT_EQ(elementGenerating(0), 4);
  EXPECT_EQ(elementControlledBy(3), 0);  // 金 controls 木
  EXPECT_EQ(elementControlling(0), 3);
  // jstDayStart cuts an instant back to 00:00 JST of the same day, even at 23:59.
  EXPECT_EQ(jstDayStart(jstInstant(1984, 2, 5, 0, 19)), jstInstant(1984, 2, 5, 0, 0));
  EXPECT_EQ(jstDayStart(jstInstant(1960, 3, 1, 23, 59)), jstInstant(1960, 3, 1, 0, 0));
  // 09:00 JST on 1970-01-01 is instant 0, so instants count from the Unix epoch.
  EXPECT_EQ(jstInstant(1970, 1, 1, 9, 0), 0);
  EXPECT_EQ(jstCivilDate(jstInstant(1899, 12, 31, 23, 59)), (CivilDate{1899, 12, 31}));
  EXPECT_EQ(daysInMonth(1900, 2), 28);
  EXPECT_EQ(daysInMonth(2000, 2), 29);
}
