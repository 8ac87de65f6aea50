/*
 * Runs the chart, fortune, calendar and aisho commands for one fixed person and checks chosen
 * members of the --json answers: luck periods, annual, monthly and daily rows, the calendar grid
 * and compatibility. Further tests pin which error wins when several inputs are bad, check the
 * readable text, and compare a random sample with a separate Python calculation, skipping that
 * when python3 is absent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "cli_run.hpp"

namespace {

// Expects status 0 in every case, errors included, because with --json the errors come back as
// answers.
nlohmann::json cliJson(const std::string& args) {
  const CliRun r = cli(args + " --json");
  EXPECT_EQ(r.status, 0) << args;
  return nlohmann::json::parse(r.out);
}

const std::string kPerson = "--date 1990-06-15 --time 12:00 --gender female";

}  // namespace

TEST(CliFortune, ChartBundleCarriesLuckPeriodsAnnualRowsAndBoard) {
  // --start-year pins the annual rows, so they do not depend on the current date.
  const auto b = cliJson("chart " + kPerson + " --start-year 2025")["bundle"];
  EXPECT_EQ(b["daiun"]["ritsuun"], 3);
  EXPECT_EQ(b["daiun"]["kake"]["type"], "kakeagari");
  EXPECT_FALSE(b["daiun"]["periods"][0].contains("at"));
  EXPECT_EQ(b["nenun"].size(), 12u);
  EXPECT_EQ(b["nenun"][0]["at"], nlohmann::json::parse(R"({"year":2025})"));
  // 35 equals 2025 − 1990 for this 1990 birth.
  EXPECT_EQ(b["nenun"][0]["startAge"], 35);
  EXPECT_EQ(b["nenun"][0]["isohou"][1], nlohmann::json::parse(R"({"kind":"天剋地冲","pillars":["guest","day"]})"));
  EXPECT_EQ(b["uchuban"]["angles"], nlohmann::json::parse(R"({"year":-54,"month":18,"day":192})"));
}

TEST(CliFortune, MonthlyAndDailyRowsHaveNoStartAge) {
  const auto months = cliJson("fortune " + kPerson + " --from 2026-11 --count 4")["rows"];
  ASSERT_EQ(months.size(), 4u);
  // From 2026-11 the four rows are November, December, January 2027 and February, so index 2 is
  // the first row after the year changes.
  EXPECT_EQ(months[2]["at"], nlohmann::json::parse(R"({"year":2027,"month":1})"));
  EXPECT_FALSE(months[2].contains("startAge"));
  const auto days = cliJson("fortune " + kPerson + " --from 2026-12-29 --count 7")["rows"];
  // Seven days from 2026-12-29 run 29, 30, 31, then Jan 1 to 4, so index 6 is 2027-01-04.
  EXPECT_EQ(days[6]["at"], nlohmann::json::parse(R"({"year":2027,"month":1,"day":4})"));
  EXPECT_FALSE(days[6].contains("startAge"));
  const auto hundred = cliJson("fortune " + kPerson + " --hundred")["rows"];
  // Row 0 belongs to no period, and row 3 opens one, matching the ritsuun of 3 checked above.
  ASSERT_EQ(hundred.size(), 101u);
  EXPECT_EQ(hundred[0]["periodIndex"], nullptr);
  EXPECT_EQ(hundred[3]["opensPeriod"], true);
}

TEST(CliFortune, CalendarAndCompatibility) {
  const auto cal = cliJson("calendar --year 2026 --month 12 " + kPerson)["calendar"];
  // 35 cells make five weeks. Index 14 being 2026-12-14 puts cell 0 on Monday, 2026-11-30,
  // matching the grid header that starts with 月.
  ASSERT_EQ(cal["days"].size(), 35u);
  const auto& dec14 = cal["days"][14];
  EXPECT_EQ(dec14["dateString"], "2026-12-14");
  EXPECT_EQ(dec14["kanjiKake"], "壬戌");
  EXPECT_EQ(dec14["ihouhoMatches"][1],
            nlohmann::json::parse(R"({"type":"gohou","name":"大半会","against":"月支","isHoushoukyu":false})"));

  const auto a = cliJson("aisho " + kPerson + " --partner-date 1992-03-21 --partner-time 12:00 --partner-gender male")["aisho"];
  EXPECT_EQ(a["uchuban"]["relationshipType"], "balanced");
  EXPECT_EQ(a["nikkanRelation"]["detail"], "辛（金）× 丙（火）／一つに溶け合う組み合わせ");
  EXPECT_EQ(a["nikkanRelation"]["description"], nlohmann::json::array());
  EXPECT_EQ(a["ihouhoMatches"][0],
            nlohmann::json::parse(R"({"combination":"日支-日支","type":"sanpou","name":"害","isHoushoukyu":true})"));
}

TEST(CliFortune, ErrorsInTheirOrder) {
  struct Case { std::string args; const char* error; };
  // Where several inputs are bad, the first check decides: the unknown school beats the impossible
  // date, the person's date beats the calendar's year and month, and the person's date beats the
  // partner's.
  const Case cases[] = {
      {"calendar --year 2069 --month 1 " + kPerson, "暦データの範囲外です: 2069年（対応: 1897–2068）"},
      {"calendar --year 2026 --month 13 " + kPerson, "不正な年月です: 2026-13"},
      {"calendar --year 2026 --month x " + kPerson, "不正な年月です: 2026-x"},
      {"calendar --year 2069 --month 13 --date 1896-01-05 --gender male", "暦データの範囲外です: 1896-1-5"},
      {"calendar --year 2069 --month 13 --date 2023-02-29 --gender male --school x", "未知の流派です: x"},
      {"aisho --date 2023-02-29 --gender male --partner-date 1896-01-05 --partner-gender female",
       "2023年2月は28日までです"},
      {"aisho --date 1896-01-05 --gender male --partner-date 2023-02-29 --partner-gender female",
       "暦データの範囲外です: 1896-1-5"},
      {"aisho " + kPerson + " --partner-date 2023-02-29 --partner-gender female", "2023年2月は28日までです"},
      {"chart --date 2070-01-10 --time 12:00 --gender female", "立運計算: 暦データの範囲外です"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cliJson(c.args), (nlohmann::json{{"error", c.error}})) << c.args;
  }
  // Readable output without --json: an engine error on standard error, status 1.
  EXPECT_EQ(cli("calendar --year 2026 --month 13 " + kPerson).status, 1);
}

TEST(CliFortune, ReadableOutput) {
  const CliRun chart = cli("chart " + kPerson + " --start-year 2025");
  EXPECT_NE(chart.out.find("大運（逆行、立運 3歳） カケ上がり（初旬⇔日柱 納音）"), std::string::npos) << chart.out;
  EXPECT_NE(chart.out.find("2025年 35歳  乙巳"), std::string::npos);
  const CliRun cal = cli("calendar --year 2026 --month 12 " + kPerson);
  EXPECT_NE(cal.out.find("  月       火       水       木       金       土       日\n"), std::string::npos) << cal.out;
  EXPECT_NE(cal.out.find("12/14 壬戌"), std::string::npos);
}

// A small sample against the separately written calculation in
// crosscheck/fortunes.py (run it by hand with --births 3000 for the full sweep).
TEST(CliFortune, RandomInputsAgreeWithTheIndependentCalculation) {
  // python3 is called by its fixed path. The fixed seed makes the 60 sampled births the same on
  // every run.
  if (std::system("/usr/bin/python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
  const CliRun r = runCommand(std::string("/usr/bin/python3 ") + HOSHIDO_SOURCE_DIR +
                       "/core/tests/crosscheck/fortunes.py --births 60 --seed 5 --cli " + HOSHIDO_CLI + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  // Both a clean exit and a report of zero differences are required.
  EXPECT_NE(r.out.find("differences 0"), std::string::npos) << r.out;
}
