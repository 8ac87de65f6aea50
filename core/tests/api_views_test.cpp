// The view entry points: request reading, the choice of rows by the precision
// of `from`, the headline interaction of each row, and the error texts.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"

using namespace hoshido::api;
using Json = nlohmann::ordered_json;

namespace {

// These wrappers give each named call the signature of a function taking a request, so call() and
// the error table can store them as function pointers.
std::string monthCalendarJson(std::string_view request) { return callJson("monthCalendar", request); }
std::string fortuneRowsJson(std::string_view request) { return callJson("fortuneRows", request); }
std::string hundredYearRowsJson(std::string_view request) { return callJson("hundredYearRows", request); }
std::string familyJson(std::string_view request) { return callJson("family", request); }
std::string pieSlicesJson(std::string_view request) { return callJson("pieSlices", request); }

}  // namespace

namespace {

// The shared chart members are written without braces so call() can splice further members after
// them.
const std::string kChart =
    R"("schoolId": "takao-standard", "input": {"date": {"year": 1990, "month": 6, "day": 15}, "time": {"hour": 12, "minute": 0}, "gender": "female"})";

Json call(std::string (*entry)(std::string_view), const std::string& members) {
  // When no members are given, no comma is added, so the request stays valid JSON.
  return Json::parse(entry("{" + kChart + (members.empty() ? "" : ", " + members) + "}"));
}

// Each row's kanshi is turned into glyphs by indexing the tables with kan (0–9) and shi (0–11),
// and the labels are joined by single spaces.
std::string labels(const Json& rows) {
  static const char* const kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  static const char* const kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
  std::string out;
  for (const Json& r : rows) {
    out += std::string(out.empty() ? "" : " ") + kStems[r["kanshi"]["kan"].get<int>()] + kBranches[r["kanshi"]["shi"].get<int>()];
  }
  return out;
}

}  // namespace

TEST(ViewsJson, FortuneRowsFollowThePrecisionOfFrom) {
  // A from with a year and month yields monthly rows: four rows from 2026-11 run into 2027, so row
  // 2 is 2027-01, and monthly rows carry no startAge.
  const Json months = call(fortuneRowsJson, R"("from": {"year": 2026, "month": 11}, "count": 4)");
  ASSERT_TRUE(months.contains("rows")) << months.dump();
  EXPECT_EQ(labels(months["rows"]), "己亥 庚子 辛丑 壬寅");
  EXPECT_EQ(months["rows"][2]["at"], Json::parse(R"({"year": 2027, "month": 1})"));
  EXPECT_FALSE(months["rows"][0].contains("startAge"));

  // A from with a day yields daily rows: seven rows from 12-29 end on 2027-01-04.
  const Json days = call(fortuneRowsJson, R"("from": {"year": 2026, "month": 12, "day": 29}, "count": 7)");
  EXPECT_EQ(labels(days["rows"]), "丁丑 戊寅 己卯 庚辰 辛巳 壬午 癸未");
  EXPECT_EQ(days["rows"][6]["at"], Json::parse(R"({"year": 2027, "month": 1, "day": 4})"));

  // 2025 乙巳 meets the year pillar by 干合 (weight 0) and the day pillar by 天剋地冲.
  const Json years = call(fortuneRowsJson, R"("from": {"year": 2025}, "count": 10)");
  // Yearly rows carry startAge; for this 1990 chart the 2025 row gives 35.
  EXPECT_EQ(years["rows"][0]["startAge"], 35);
  EXPECT_EQ(years["rows"][0]["strongest"],
            Json::parse(R"({"name": "天剋地冲", "category": "sanpou", "against": "日支",
              "phenomenon": "プライベートやパートナーシップの徹底的な破壊と再生。自己の価値観や最も身近な人間関係が激しく揺さぶられ、生まれ変わるような脱皮"})"));
  // Rows with no headline interaction must still appear, with strongest set to null.
  int withoutHeadline = 0;
  for (const Json& row : years["rows"]) withoutHeadline += row["strongest"].is_null() ? 1 : 0;
  EXPECT_GT(withoutHeadline, 0) << "a year with no weighted interaction has strongest: null";
}

TEST(ViewsJson, MonthCalendarAndHundredYearRowsAndFamily) {
  const Json calendar = call(monthCalendarJson, R"("year": 2026, "month": 12)");
  ASSERT_TRUE(calendar.contains("calendar")) << calendar.dump();
  // The December 2026 grid holds 35 days and starts on 2026-11-30, so it opens with days of the
  // previous month.
  EXPECT_EQ(calendar["calendar"]["days"].size(), 35u);
  EXPECT_EQ(calendar["calendar"]["days"][0]["dateString"], "2026-11-30");

  // The hundred-year view has 101 rows; row 0 has no periodIndex and still opensPeriod is true,
  // and row 3 is already in period 0.
  const Json hundred = call(hundredYearRowsJson, "");
  ASSERT_EQ(hundred["rows"].size(), 101u);
  EXPECT_EQ(hundred["rows"][0]["periodIndex"], nullptr);
  EXPECT_EQ(hundred["rows"][0]["opensPeriod"], true);
  EXPECT_EQ(hundred["rows"][3]["periodIndex"], 0);

  const Json family = call(familyJson, "");
  EXPECT_EQ(family["family"]["gender"], "female");
  EXPECT_EQ(family["family"]["presentCount"], 6);
  EXPECT_EQ(family["graph"]["counts"], Json::parse(R"({"hiwa": 2, "sousei": 3, "soukoku": 4})"));
}

TEST(ViewsJson, ErrorsComeBackAsMessages) {
  struct Case {
    std::string (*entry)(std::string_view);
    std::string request;
    std::string error;
  };
  // The date 2023-02-29 does not exist; monthCalendar reports it although its own year and month
  // are valid, so the chart input is checked there too.
  const std::string badDate = R"("input": {"date": {"year": 2023, "month": 2, "day": 29}, "gender": "male"})";
  // The cases show that the calendar range is 1897–2068, that a non-integer year is echoed as
  // given ("x-1"), that an impossible from date is echoed as compact JSON, and that a count of 0
  // is below the allowed 1–1000.
  const Case cases[] = {
      {monthCalendarJson, "{" + kChart + R"(, "year": 2026, "month": 13})", "不正な年月です: 2026-13"},
      {monthCalendarJson, "{" + kChart + R"(, "year": 2069, "month": 1})", "暦データの範囲外です: 2069年（対応: 1897–2068）"},
      {monthCalendarJson, "{" + kChart + R"(, "year": "x", "month": 1})", "不正な年月です: x-1"},
      {monthCalendarJson, "{" + badDate + R"(, "year": 2026, "month": 1})", "2023年2月は28日までです"},
      {fortuneRowsJson, "{" + kChart + R"(, "from": {"year": 2026, "month": 2, "day": 30}, "count": 1})",
       R"(存在しない年月日です: {"year":2026,"month":2,"day":30})"},
      {fortuneRowsJson, "{" + kChart + R"(, "from": {"year": 2026}, "count": 0})", "件数は 1〜1000 です: 0"},
      {hundredYearRowsJson, R"({"schoolId": "x", "input": {}})", "未知の流派です: x"},
      {familyJson, R"({"input": {"date": {"year": 1990}}})", "生年月日が未入力です"},
      {pieSlicesJson, R"({"items": [{"key": "木", "value": "1"}]})", R"(円グラフの項目が不正です: {"key":"木","value":"1"})"},
      {pieSlicesJson, "[]", "要求の形式が不正です"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Json::parse(c.entry(c.request)), Json({{"error", c.error}})) << c.request;
  }
  // Input that is not JSON still comes back as an error object rather than as a thrown exception.
  EXPECT_TRUE(Json::parse(familyJson("not json")).contains("error"));
}

TEST(ViewsJson, PieSlicesAndAgeModes) {
  // Six items give five slices. The first arc spans 40°, which is 1/9 of the circle, so the total
  // is 1+2+0+2+2+2 = 9 and item x counts; the path runs from the top (0,−1) to (sin 40°, −cos 40°)
  // = (0.64279, −0.76604).
  const Json pie = Json::parse(pieSlicesJson(
      R"({"items": [{"key": "木", "value": 1}, {"key": "火", "value": 2}, {"key": "土", "value": 0}, {"key": "金", "value": 2}, {"key": "水", "value": 2}, {"key": "x", "value": 2}]})"));
  ASSERT_EQ(pie["slices"].size(), 5u);
  EXPECT_EQ(pie["slices"][0]["pathD"], "M 0 0 L 0 -1 A 1 1 0 0 1 0.64279 -0.76604 Z");
  const Json options = Json::parse(pieSlicesJson(
      R"({"items": [{"key": "a", "value": 1}, {"key": "b", "value": 1}], "startAngleDeg": 0, "labelRadius": 0.5})"));
  // With two equal items and a start angle of 0, the second slice starts at 180°.
  EXPECT_EQ(options["slices"][1]["startAngleDeg"], 180.0);
  EXPECT_NEAR(options["slices"][0]["labelPos"]["y"].get<double>(), 0.5, 1e-12);

  // Three age display modes are listed, with man-nenrei first and 数え年 last.
  const Json modes = Json::parse(ageDisplayModesJson());
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0]["id"], "man-nenrei");
  EXPECT_EQ(modes[2]["label"], "数え年");
}
