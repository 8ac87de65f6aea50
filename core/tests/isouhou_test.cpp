#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/isouhou.hpp"
#include "kanshi_literal.hpp"

using namespace hoshido::engine;
using hoshido::engine::testing::K;
using hoshido::engine::testing::pillars;

namespace {

// "kind", "kind:detail", followed by "@" and the chart pillars met.
std::vector<std::string> describe(const InteractionList& list) {
  std::vector<std::string> out;
  for (const Interaction& i : list) {
    std::string s(i.name());
    if (!i.detail().empty()) s += ":" + std::string(i.detail());
    if (!i.pillars.empty()) {
      s += "@";
      for (std::size_t p = 0; p < i.pillars.size(); ++p) s += (p ? "," : "") + std::string(pillarName(i.pillars[p]));
    }
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> describe(const BranchMatchList& list) {
  std::vector<std::string> out;
  for (const BranchMatch& m : list) out.push_back(std::string(m.name()) + "/" + std::string(m.type()));
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(Isouhou, GuestAgainstChartPillars) {
  struct Case { const char* guest; const char* y; const char* m; const char* d; Names expected; };
  const Case cases[] = {
      {"甲子", "甲子", "甲午", "庚午", {"律音@year", "納音@month", "天剋地冲@day"}},
      {"甲子", "丙午", "己丑", "甲辰", {"対冲@year", "干合@month", "支合@month", "大半会:申子辰の水局@day"}},
      {"甲子", "壬辰", "丁卯", "乙未", {"半会:申子辰の水局@year", "刑@month", "害@day"}},
      {"甲子", "癸酉", "甲申", "丙辰",
       {"三合会局:申子辰の水局@month,day", "破@year", "大半会:申子辰の水局@month", "半会:申子辰の水局@day"}},
      // 申 and 辰 lack the centre: no 半会 with the year, but the union with year and month.
      {"甲申", "丙辰", "丙子", "丁丑", {"三合会局:申子辰の水局@year,month", "半会:申子辰の水局@month"}},
      // (year, day) holds 卯 twice and is skipped.
      {"丙寅", "乙卯", "丙辰", "丁卯", {"方三位:寅卯辰の東方@year,month", "方三位:寅卯辰の東方@month,day"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(guestInteractions(pillars(c.y, c.m, c.d), K(c.guest))), c.expected)
        << c.guest << " vs " << c.y << c.m << c.d;
  }
}

TEST(Isouhou, PairRulesAndTheirOrder) {
  struct Case { const char* a; const char* b; Names expected; };
  const Case cases[] = {
      {"甲辰", "甲辰", {"律音", "刑"}},
      {"甲子", "甲子", {"律音"}},
      {"戊申", "戊寅", {"納音", "刑"}},
      {"戊申", "甲寅", {"天剋地冲", "刑"}},
      {"丙子", "甲午", {"対冲"}},  // 木 generates 火: no clash
      // 巳申 is 支合, 刑 and 破 at once; with stems five apart also 干合.
      {"乙巳", "庚申", {"干合", "支合", "刑", "破"}},
      {"甲寅", "丁巳", {"刑", "害"}},
      {"丁丑", "癸未", {"天剋地冲", "刑"}},
      {"甲申", "丙辰", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(pairInteractions(K(c.a), K(c.b))), c.expected) << c.a << " " << c.b;
  }
}

TEST(Isouhou, BranchMatchesReportOppositionEvenForEqualStems) {
  struct Case { const char* a; const char* b; Names expected; };
  const Case cases[] = {
      {"甲子", "甲午", {"対冲/sanpou"}},
      {"甲子", "庚午", {"天剋地冲/sanpou"}},
      {"甲子", "甲辰", {"大半会/gohou"}},
      {"甲子", "壬辰", {"半会/gohou"}},
      {"乙巳", "庚申", {"支合/gohou", "刑/sanpou", "破/sanpou"}},
      {"甲辰", "甲辰", {"刑/sanpou"}},  // never 律音
      {"甲子", "己丑", {"支合/gohou"}},  // never 干合
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(branchMatches(K(c.a), K(c.b))), c.expected) << c.a << " " << c.b;
  }
}

TEST(Isouhou, HalfCombinationNeedsTheCentre) {
  EXPECT_EQ(halfCombination(8, 0), "申子辰の水局");
  EXPECT_EQ(halfCombination(0, 4), "申子辰の水局");
  EXPECT_EQ(halfCombination(8, 4), std::nullopt);  // two ends
  EXPECT_EQ(halfCombination(0, 0), std::nullopt);
  EXPECT_EQ(halfCombination(11, 3), "亥卯未の木局");
  EXPECT_EQ(halfCombination(6, 10), "寅午戌の火局");
  EXPECT_EQ(halfCombination(1, 9), "巳酉丑の金局");
  EXPECT_EQ(halfCombination(2, 3), std::nullopt);  // 方三位 neighbours are no 半会
}

// Symmetry of the unordered tables and the capacity of the inline lists.
TEST(Isouhou, EveryPairOfPillarsFitsAndIsSymmetric) {
  std::size_t most = 0;
  for (int i = 0; i < 60; ++i) {
    for (int j = 0; j < 60; ++j) {
      const InteractionList ab = pairInteractions(kanshiOf(i), kanshiOf(j));
      const InteractionList ba = pairInteractions(kanshiOf(j), kanshiOf(i));
      ASSERT_EQ(describe(ab), describe(ba)) << i << " " << j;
      ASSERT_FALSE(branchMatches(kanshiOf(i), kanshiOf(j)).overflowed());
      most = std::max(most, ab.size());
    }
  }
  EXPECT_LE(3 * most + 3, 16u);
}
