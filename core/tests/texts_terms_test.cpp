/*
 * Checks the term vocabulary and its renaming. kTermDefinitions holds 39 unique keys in display
 * order, with main stars and subordinate stars in fixed blocks. termPairs turns label overrides
 * into (default label, new name) pairs, longest default first. applyTerms replaces them one after
 * another. The text_util helpers trim Unicode white space and count code points rather than bytes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "texts/terms.hpp"
#include "texts/text_util.hpp"

using namespace hoshido::texts;

TEST(TextsTerms, VocabularyHoldsEveryTermOnceInDisplayOrder) {
  std::set<std::string_view> keys;
  for (const TermDefinition& d : kTermDefinitions) EXPECT_TRUE(keys.insert(d.key).second) << d.key;
  EXPECT_EQ(keys.size(), 39u);
  EXPECT_EQ(defaultTermLabels().size(), 39u);
  EXPECT_EQ(defaultTermLabels().at("nikkan"), "日干");
  const char* mainStars[] = {"貫索星", "石門星", "鳳閣星", "調舒星", "禄存星", "司禄星", "車騎星", "牽牛星", "龍高星", "玉堂星"};
  const char* subStars[] = {"天報星", "天印星", "天貴星", "天恍星", "天南星", "天禄星",
                            "天将星", "天堂星", "天胡星", "天極星", "天庫星", "天馳星"};
  for (std::size_t i = 0; i < 10; ++i) {
    // Main stars take indices 17 to 26 and subordinate stars 27 to 38, so index 33 is 天将星.
    EXPECT_EQ(kTermDefinitions[17 + i].key, "star:" + std::string(mainStars[i]));
    EXPECT_EQ(kTermDefinitions[17 + i].group, "shusei");
  }
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(kTermDefinitions[27 + i].key, "star:" + std::string(subStars[i]));
    EXPECT_EQ(kTermDefinitions[27 + i].group, "jusei");
  }
  EXPECT_EQ(kTermDefinitions[33].hint, "例: 帝旺");
}

// Overrides equal to the default, blank after trimming, or with an unknown key give no pair. A
// star key also adds its name without 星, so 天将星 adds 天将.
TEST(TextsTerms, PairsFromOverrides) {
  struct Case { LabelOverrides overrides; TermPairs expected; const char* why; };
  const Case cases[] = {
      {{{"star:天将星", "帝旺"}}, {{"天将星", "帝旺"}, {"天将", "帝旺"}}, "a star adds its name without 星"},
      {{{"centerStar", "主星"}, {"nikkan", "日主"}}, {{"中心星", "主星"}, {"日干", "日主"}},
       "equal lengths keep stored order (3 before 2)"},
      {{{"nikkan", "日主"}, {"centerStar", "主星"}}, {{"中心星", "主星"}, {"日干", "日主"}}, "longest first"},
      {{{"nikkan", "日主"}, {"zokan", "蔵"}}, {{"日干", "日主"}, {"蔵干", "蔵"}}, "two equal lengths, stored order"},
      {{{"zokan", "蔵"}, {"nikkan", "日主"}}, {{"蔵干", "蔵"}, {"日干", "日主"}}, "two equal lengths, stored order"},
      {{{"nikkan", "日干"}, {"insen", " \u3000 "}, {"unknown", "x"}}, {}, "equal to default, blank, unknown key"},
      {{{"nikkan", "\u3000日主 "}}, {{"日干", "日主"}}, "the name is trimmed"},
      {{{"kakukyoku", "格局"}, {"star:貫索星", "自我星"}},
       {{"格法・局法", "格局"}, {"貫索星", "自我星"}, {"貫索", "自我星"}}, "mixed"},
  };
  for (const Case& c : cases) EXPECT_EQ(termPairs(c.overrides), c.expected) << c.why;

  // The 星 rule needs a "star:" key, a label ending in 星 and three characters.
  const DefaultLabels defaults = {{"star:北星", "北星"}, {"star:天将", "天将"}, {"hoshi", "中心星"}};
  // 北星 has only two characters and 天将 does not end in 星, so neither adds a short form; hoshi is
  // not a star key. 中心星 comes first as the longest.
  EXPECT_EQ(termPairs({{"star:北星", "x"}, {"star:天将", "y"}, {"hoshi", "z"}}, defaults),
            (TermPairs{{"中心星", "z"}, {"北星", "x"}, {"天将", "y"}}));
  EXPECT_TRUE(termPairs({{"nikkan", "日主"}}, {{"nikkan", ""}}).empty()) << "empty default label";
}

TEST(TextsTerms, ApplyReplacesInPairOrder) {
  const TermPairs star = termPairs({{"star:天将星", "帝旺"}});
  EXPECT_EQ(applyTerms("天将星は天将の気。", star), "帝旺は帝旺の気。");
  EXPECT_EQ(applyTerms("本文", {}), "本文");
  // Each pair works on the previous result.
  EXPECT_EQ(applyTerms("AB", {{"A", "B"}, {"BB", "C"}}), "C");
  EXPECT_EQ(applyTermsToList({"中心星と日干", "", "日干"}, termPairs({{"centerStar", "主星"}, {"nikkan", "日主"}})),
            (std::vector<std::string>{"主星と日主", "", "日主"}));
}

// Trim removes ASCII white space and the full-width, no-break and em spaces, but not inner spaces.
// isBlank also counts the line separator and the byte-order mark. charCount gives 3 for 天将星, which
// takes 9 bytes in UTF-8.
TEST(TextsUtil, TrimFollowsThePagesWhiteSpace) {
  EXPECT_EQ(trim(" \t\n\u3000本文\u00a0\u2003\r"), "本文");
  EXPECT_EQ(trim("\u3000"), "");
  EXPECT_EQ(trim("a b"), "a b");
  EXPECT_TRUE(isBlank("\u2028\ufeff "));
  EXPECT_FALSE(isBlank("\u3001"));  // 、 is punctuation, not space
  EXPECT_EQ(charCount("天将星"), 3u);
  EXPECT_EQ(dropLastChar("天将星"), "天将");
}
