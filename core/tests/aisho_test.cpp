/*
 * Tests the compatibility engine on fixed pairs of pillars: the ordered list of branch matches,
 * three-branch unions seen from either person, the day-stem relation's type, label and detail, and
 * the whole result with a text lookup callback. The describe helper turns each match into one
 * string, "name combination", with 配偶者宮 added for spouse-palace matches. A whole match list can
 * then be compared as one string vector, and a failure prints every entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/aisho.hpp"
#include "kanshi_literal.hpp"

using namespace hoshido::engine;
using hoshido::engine::testing::K;
using hoshido::engine::testing::pillars;

namespace {

std::vector<std::string> describe(const std::vector<AishoMatch>& matches) {
  std::vector<std::string> out;
  for (const AishoMatch& m : matches) {
    // name() is wrapped in std::string so that the chain of + builds a string; the 配偶者宮 suffix
    // appears only when isHoushoukyu is set.
    out.push_back(std::string(m.name()) + " " + m.combination() + (m.isHoushoukyu ? " 配偶者宮" : ""));
  }
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

// Each case compares the full list, so a change in the order of matches fails just as a missing
// match does. In the second case the charts are identical, yet 半会 is listed both as 月支-日支 and as
// 日支-月支, so each ordered pair of pillars is checked on its own.
TEST(Aisho, BranchMatchesInTheirOrder) {
  struct Case { const char* p1[3]; const char* p2[3]; Lines expected; };
  const Case cases[] = {
      {{"庚午", "壬午", "辛亥"}, {"壬申", "癸卯", "丙申"},
       {"害 日支-日支 配偶者宮", "半会 日支-月支", "破 年支-月支", "破 月支-月支", "害 日支-年支"}},
      {{"甲子", "丙午", "壬寅"}, {"甲子", "丙午", "壬寅"},
       {"半会 月支-日支", "半会 日支-月支", "対冲 年支-月支", "対冲 月支-年支", "刑 月支-月支"}},
      {{"甲申", "丁卯", "丙子"}, {"丁卯", "甲辰", "辛未"},
       {"害 日支-日支 配偶者宮", "半会 月支-日支", "半会 日支-月支", "三合会局 年支・日支-月支", "害 月支-月支",
        "刑 日支-年支"}},
      // Equal stems on opposite branches: 対冲, never 納音.
      {{"甲子", "甲子", "甲子"}, {"甲午", "丙寅", "甲辰"},
       {"大半会 日支-日支 配偶者宮", "大半会 年支-日支", "大半会 月支-日支", "対冲 年支-年支", "対冲 月支-年支",
        "対冲 日支-年支"}},
  };
  for (const Case& c : cases) {
    // The text streamed after the assertion names both charts, so a failure shows which case
    // broke.
    EXPECT_EQ(describe(aishoMatches(pillars(c.p1[0], c.p1[1], c.p1[2]), pillars(c.p2[0], c.p2[1], c.p2[2]))),
              c.expected)
        << c.p1[0] << c.p1[1] << c.p1[2] << " / " << c.p2[0] << c.p2[1] << c.p2[2];
  }
}

TEST(Aisho, ThreeBranchUnionsInBothDirections) {
  // Person 1 holds 申 and 子 (year, day), person 2 辰 (day): a spouse-palace union.
  const auto forward = aishoMatches(pillars("甲申", "丁卯", "丙子"), pillars("丁卯", "丁卯", "甲辰"));
  // Person 1's two pillars are joined with ・ before the dash. In the mirror below they move after
  // the dash, so the combination always reads person 1's side first.
  EXPECT_EQ(describe(forward), (Lines{"半会 日支-日支 配偶者宮", "三合会局 年支・日支-日支 配偶者宮", "害 月支-日支",
                                     "刑 日支-年支", "刑 日支-月支"}));
  // The mirror: person 2 holds the pair, person 1 the third branch.
  const auto backward = aishoMatches(pillars("丁卯", "丁卯", "甲辰"), pillars("甲申", "丁卯", "丙子"));
  EXPECT_EQ(describe(backward), (Lines{"半会 日支-日支 配偶者宮", "三合会局 日支-年支・日支 配偶者宮", "刑 年支-日支",
                                      "刑 月支-日支", "害 日支-月支"}));
  // Only three different branches count; a pair holding the same branch twice is skipped.
  for (const AishoMatch& m : aishoMatches(pillars("甲申", "壬申", "丁卯"), pillars("丁卯", "丁卯", "甲子"))) {
    // This loop checks every returned match, so it also passes when there are no matches at all.
    EXPECT_NE(m.kind, InteractionKind::sangouKaikyoku) << m.combination();
  }
}

// Each 相生 and 相剋 pair is tested in both orders. The part of the detail before ／ follows the order
// of the arguments, while the part after it names the generating or controlling stem whichever
// comes first.
TEST(Aisho, DayStemRelation) {
  struct Case { const char* a; const char* b; const char* type; const char* label; const char* detail; };
  const Case cases[] = {
      {"辛", "丙", "kangou", "干合", "辛（金）× 丙（火）／一つに溶け合う組み合わせ"},
      {"甲", "己", "kangou", "干合", "甲（木）× 己（土）／一つに溶け合う組み合わせ"},
      {"甲", "丙", "shoushou", "相生", "甲（木）× 丙（火）／甲が丙を生じる"},
      {"丙", "甲", "shoushou", "相生", "丙（火）× 甲（木）／甲が丙を生じる"},
      {"甲", "庚", "soukoku", "相剋", "甲（木）× 庚（金）／庚が甲を剋す"},
      {"庚", "甲", "soukoku", "相剋", "庚（金）× 甲（木）／庚が甲を剋す"},
      {"甲", "甲", "hiwa", "比和", "甲（木）× 甲（木）／同じ五行の対等な組み合わせ"},
      {"甲", "乙", "hiwa", "比和", "甲（木）× 乙（木）／同じ五行の対等な組み合わせ"},
  };
  for (const Case& c : cases) {
    const NikkanRelation r = nikkanRelation(stemIndex(c.a), stemIndex(c.b));
    EXPECT_EQ(r.type, c.type) << c.a << c.b;
    EXPECT_EQ(r.label, c.label);
    EXPECT_EQ(r.detail, c.detail);
    // No overrides or callback are passed here, so description stays empty.
    EXPECT_TRUE(r.description.empty());
  }
}

TEST(Aisho, WholeResult) {
  std::string askedType;
  const TextOverrides overrides = {{"nikkan:kangou", {"書き換え"}}};
  const Aisho a = computeAisho(pillars("庚午", "壬午", "辛亥"), pillars("壬申", "癸卯", "丙申"), overrides,
                               [&](std::string_view type, const TextOverrides& o) {
                                 askedType = type;
                                 return o.at("nikkan:" + std::string(type));
                               });
  EXPECT_EQ(a.uchuban.relationshipType, "balanced");
  EXPECT_NEAR(a.uchuban.overlapRatio, 0.26327, 5e-6);
  EXPECT_EQ(askedType, "kangou");
  EXPECT_EQ(a.nikkanRelation.description, (std::vector<std::string>{"書き換え"}));
  // These are the same charts as the first case in BranchMatchesInTheirOrder, which lists five
  // matches.
  EXPECT_EQ(a.ihouhoMatches.size(), 5u);

  // For identical charts the triangles coincide, so overlapRatio is exactly 1 and all three of
  // person 2's pillars are sharing points.
  const Aisho same = computeAisho(pillars("甲子", "丙午", "壬寅"), pillars("甲子", "丙午", "壬寅"));
  EXPECT_EQ(same.uchuban.overlapRatio, 1);
  EXPECT_EQ(same.uchuban.relationshipType, "focused");
  EXPECT_EQ(same.uchuban.sharingPoints.size(), 3u);
}
