/*
 * Runs the CLI's schools and chart commands and checks both their readable text and their --json
 * answers. The readable cases look for fragments anywhere in standard output, so neither the whole
 * text nor the order of the fragments is checked. The JSON cases check single members: the school
 * summary, the term candidates, the null answer when there are none, and error answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_run.hpp"

TEST(CliCompare, ReadableText) {
  struct Case {
    const char* args;
    std::vector<std::string> lines;
  };
  // Each case is a command line and the substrings its output must contain. Several cases cover a
  // date with a term instant: no time given, a time after the term, a term at 00:00, and a date
  // without a term.
  const Case cases[] = {
      {"schools --date 1990-06-25 --time 12:00 --gender female",
       {"流派の比較: 1990年6月25日 12:00 女性\n■ 高尾学館式（標準）\n  干支 庚午 壬午 辛酉  蔵干 己 己 辛\n",
        "■ 朱学院式\n  干支 庚午 壬午 辛酉  蔵干 丁 丁 辛\n",
        "\n流派による違い: 年支の蔵干（己→丁）、月支の蔵干（己→丁）、"}},
      {"schools --date 1990-01-03 --time 12:00 --gender female", {"\nこの命式はどちらの流派でも同じです\n"}},
      // A term day without a time: the chart and both candidates.
      {"chart --date 1984-02-05 --gender male",
       {"注意: 節入り日（立春）の生まれですが", "節入り候補: 立春 1984-02-05 00:19（出生時刻が未指定）\n",
        "■ 節入り前に生まれた場合（時刻 1984-02-05 00:18）\n  干支 癸亥 乙丑 己巳", "  大運: 逆行、立運 10歳\n",
        "■ 節入り後に生まれた場合（時刻 1984-02-05 00:19）\n  干支 甲子 丙寅 己巳",
        "節入り前後の違い: 年柱（癸亥→甲子）、月柱（乙丑→丙寅）、"}},
      {"chart --date 1990-06-06 --time 08:16 --gender female --candidates",
       {"節入り候補: 芒種 1990-06-06 07:46（出生時刻は節入りの30分後）\n"}},
      {"chart --date 1964-09-08 --gender female --candidates", {"この日の時刻はすべて節入り後です。命式はひとつです\n"}},
      {"chart --date 1990-06-15 --gender female --candidates", {"節入りの前後を比べる必要はありません\n"}},
      {"chart --date 1949-07-01 --time 00:30 --gender female",
       {"注意: 夏時刻（1949-04-03 01:00〜1949-09-11 01:00）の期間の時刻です。当時の時計は標準時より1時間進んでいたため、"
        "標準時では 1949-06-30 23:30 です。\n"}},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << c.args << "\n" << r.out;
  }
  // With a time given on a date without a term, no candidate block is printed even though
  // --candidates was not asked for.
  EXPECT_EQ(cli("chart --date 1990-06-15 --time 12:00 --gender female").out.find("節入り候補"), std::string::npos);
}

TEST(CliCompare, JsonAnswers) {
  // The status is expected to be 0 even for error answers, because under --json an error comes
  // back as {"error": ...} on standard output.
  const auto json = [](const std::string& args) {
    const CliRun r = cli(args + " --json");
    EXPECT_EQ(r.status, 0) << args;
    return nlohmann::json::parse(r.out);
  };
  const auto schools = json("schools --date 1990-06-15 --time 12:00 --gender female");
  EXPECT_EQ(schools["schools"].size(), 2u);
  EXPECT_EQ(schools["summary"], "流派による違い: 立運（3歳→4歳）");

  // The chart answer stays the page's own; the candidates come with --candidates.
  const auto chart = json("chart --date 1984-02-05 --gender male");
  // Without --candidates the answer has "bundle" as its only member.
  EXPECT_EQ(chart.size(), 1u);
  EXPECT_TRUE(chart.contains("bundle"));
  const auto candidates = json("chart --date 1984-02-05 --gender male --candidates")["candidates"];
  EXPECT_EQ(candidates["reason"], "unknownTime");
  EXPECT_EQ(candidates["term"]["label"], "立春 00:19");
  EXPECT_EQ(candidates["before"]["adopt"]["time"], "00:18");
  EXPECT_EQ(candidates["after"]["digest"]["pillars"]["month"]["label"], "丙寅");
  // On a date with no term there is nothing to compare, so "candidates" is null instead of
  // missing.
  EXPECT_EQ(json("chart --date 1990-06-15 --gender male --candidates"), nlohmann::json::parse(R"({"candidates":null})"));

  // Bad input is answered as the chart is.
  EXPECT_EQ(json("schools --date 2023-02-29 --gender male"), nlohmann::json({{"error", "2023年2月は28日までです"}}));
  EXPECT_EQ(json("chart --date 2023-02-29 --gender male --candidates"), nlohmann::json({{"error", "2023年2月は28日までです"}}));
}
