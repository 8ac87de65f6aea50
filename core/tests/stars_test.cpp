/*
 * Checks star derivation. The main star comes from the day stem and another stem, and the
 * subordinate star from the day stem and a branch index. Each main star has an element and each
 * subordinate star an energy. The full star chart of the reference birth is checked as well. All
 * cases pass integer stem and branch indices directly.
 */
#include <gtest/gtest.h>

#include "chart_fixtures.hpp"
#include "engine/stars.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

TEST(Stars, MainStarFromTheDayStem) {
  // Any stem paired with itself gives 貫索星, and 甲 with 乙 gives 石門星 in either order.
  for (int kan = 0; kan < 10; ++kan) EXPECT_EQ(shuseiOf(kan, kan), "貫索星");
  EXPECT_EQ(shuseiOf(0, 1), "石門星");
  EXPECT_EQ(shuseiOf(1, 0), "石門星");
  const char* fromKinoe[] = {"貫索星", "石門星", "鳳閣星", "調舒星", "禄存星", "司禄星", "車騎星", "牽牛星", "龍高星", "玉堂星"};
  for (int kan = 0; kan < 10; ++kan) EXPECT_EQ(shuseiOf(0, kan), fromKinoe[kan]) << kan;
  // Yin day stem 辛: 庚 same element different yin-yang, 壬 it generates (different), 癸 (same).
  EXPECT_EQ(shuseiOf(7, 6), "石門星");
  EXPECT_EQ(shuseiOf(7, 8), "調舒星");
  EXPECT_EQ(shuseiOf(7, 9), "鳳閣星");
  EXPECT_EQ(shuseiOf(7, 2), "牽牛星");
  EXPECT_EQ(shuseiOf(7, 4), "玉堂星");
}

TEST(Stars, SubordinateStarFromTheDayStem) {
  struct Case { int dayKan; int shi; const char* star; };
  const Case cases[] = {
      {0, 11, "天貴星"}, {0, 0, "天恍星"}, {0, 2, "天禄星"}, {0, 3, "天将星"}, {0, 6, "天極星"}, {0, 10, "天印星"},
      {1, 6, "天貴星"},  {1, 5, "天恍星"}, {1, 3, "天禄星"}, {1, 2, "天将星"}, {1, 11, "天極星"}, {1, 7, "天印星"},
      {4, 2, "天貴星"},  {5, 9, "天貴星"}, {7, 0, "天貴星"}, {7, 11, "天恍星"}, {9, 3, "天貴星"}, {8, 9, "天恍星"},
  };
  // shi is a branch index from 0 to 11. The same star lands on different branches for different
  // day stems: 天貴星 is at 11 for 甲 but at 6 for 乙.
  for (const Case& c : cases) EXPECT_EQ(juseiOf(c.dayKan, c.shi), c.star) << c.dayKan << " " << c.shi;
}

TEST(Stars, ElementsAndEnergies) {
  const char* elements[] = {"木", "木", "火", "火", "土", "土", "金", "金", "水", "水"};
  // The main stars come in pairs in kShuseiNames order, two each of 木, 火, 土, 金, 水. A subordinate
  // star has no element and gives an empty string.
  for (std::size_t i = 0; i < kShuseiNames.size(); ++i) EXPECT_EQ(starElement(kShuseiNames[i]), elements[i]);
  EXPECT_EQ(starElement("天貴星"), "");
  int total = 0;
  // The sum 78 equals 1 + 2 + … + 12. 天将星 holds 12 and 天馳星 holds 1, and a name outside the list,
  // such as a main star, gives 0.
  for (std::string_view star : kJuseiNames) total += juseiEnergy(star);
  EXPECT_EQ(total, 78);
  EXPECT_EQ(juseiEnergy("天将星"), 12);
  EXPECT_EQ(juseiEnergy("天馳星"), 1);
  EXPECT_EQ(juseiEnergy("貫索星"), 0);
}

TEST(Stars, StarChartOfTheReferenceBirth) {
  const Yosen y = chartOf(birth(1990, 6, 15, ClockTime{12, 0})).yosen;
  EXPECT_EQ(y.stars.north, "石門星");
  EXPECT_EQ(y.stars.center, "龍高星");
  EXPECT_EQ(y.stars.south, "調舒星");
  EXPECT_EQ(y.stars.east, "司禄星");
  EXPECT_EQ(y.stars.west, "龍高星");
  EXPECT_EQ(y.jusei.early, "天胡星");
  EXPECT_EQ(y.jusei.middle, "天恍星");
  EXPECT_EQ(y.jusei.late, "天胡星");
}
