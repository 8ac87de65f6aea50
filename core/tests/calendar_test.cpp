/*
 * Tests the solar-term calendar: the built-in table of term instants and the index built from it,
 * building an index from JSON or from compiled rows, ISO instant parsing, the search for the last
 * term at or before an instant, the school presets, and birth-date checks. computeKoyomi takes a
 * chart input, a school and the index; it returns pillars, the governing term, the setsunen and
 * the days since that term, or throws EngineError with a message the tests compare exactly. The
 * last test regenerates sample years with a Node script and compares them with the committed JSON,
 * and is skipped when Node or its library is absent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <sstream>

#include <nlohmann/json.hpp>

#include "chart_fixtures.hpp"
#include "engine/calendar.hpp"
#include "engine/solar_term_rows.hpp"
#include "engine/error.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;
using hoshido::EngineError;

namespace {

// Returns the EngineError message, or "" when computeKoyomi succeeds; any other exception type
// propagates and fails the test.
std::string errorOf(const ChartInput& input, std::string_view school = kDefaultSchoolId) {
  try {
    computeKoyomi(input, lookupSchool(school), calendarIndex());
  } catch (const EngineError& e) {
    return e.what();
  }
  return "";
}

// Looks for a point by exact instant in a linear scan; nullptr means no term falls on that
// millisecond, so callers assert before dereferencing.
const SolarTermPoint* pointAt(const std::vector<SolarTermPoint>& points, std::int64_t atMs) {
  for (const auto& p : points) {
    if (p.atMs == atMs) return &p;
  }
  return nullptr;
}

}  // namespace

TEST(CalendarIndex, BuiltInTableHasEveryTermInOrder) {
  const CalendarIndex& index = calendarIndex();
  // 2088 is 174 years times 12 terms, and each year has one 立春, so there are 174 risshun points,
  // for 1896 through 2069.
  ASSERT_EQ(index.points.size(), 2088u);
  ASSERT_EQ(index.risshunPoints.size(), 174u);
  EXPECT_EQ(index.points.front().sekki, "小寒");
  EXPECT_EQ(index.points.front().atMs, jstInstant(1896, 1, 6, 3, 56));
  EXPECT_EQ(index.points.back().sekki, "大雪");
  EXPECT_EQ(index.points.back().atMs, jstInstant(2069, 12, 6, 22, 22));
  EXPECT_EQ(index.points.back().calendarYear, 2069);
  // The last term of a calendar year, 大雪, has branch 0, so branches wrap within the year.
  EXPECT_EQ(index.points.back().monthShi, 0);
  for (std::size_t i = 0; i < index.risshunPoints.size(); ++i) {
    EXPECT_EQ(index.risshunPoints[i].calendarYear, 1896 + static_cast<int>(i));
    EXPECT_EQ(index.risshunPoints[i].monthShi, 2);
  }
  // Terms within each year follow the fixed order 小寒, 立春, … with their branches.
  const char* order[] = {"小寒", "立春", "啓蟄", "清明", "立夏", "芒種", "小暑", "立秋", "白露", "寒露", "立冬", "大雪"};
  // Point i holds term order[i % 12] with branch (i % 12 + 1) % 12 in year 1896 + i / 12; for
  // example, i = 13 is 立春 with branch 2 in 1897, and i = 11 is 大雪 with branch 0.
  for (std::size_t i = 0; i < index.points.size(); ++i) {
    ASSERT_EQ(index.points[i].sekki, order[i % 12]) << i;
    ASSERT_EQ(index.points[i].monthShi, static_cast<int>((i % 12 + 1) % 12)) << i;
    ASSERT_EQ(index.points[i].calendarYear, 1896 + static_cast<int>(i / 12)) << i;
  }
}

// The table is compiled in as rows; read from its JSON file it gives the same index.
TEST(CalendarIndex, CompiledRowsEqualTheJsonFile) {
  // HOSHIDO_SOURCE_DIR is a build-time macro giving the source root, so the test reads the same
  // file the table is generated from.
  std::ifstream file(std::string(HOSHIDO_SOURCE_DIR) + "/core/engine/data/solar_terms.json");
  ASSERT_TRUE(file);
  const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const CalendarIndex fromJson = buildCalendarIndex(json);
  const CalendarIndex& compiled = calendarIndex();
  ASSERT_EQ(fromJson.points.size(), compiled.points.size());
  for (std::size_t i = 0; i < compiled.points.size(); ++i) {
    const SolarTermPoint& a = fromJson.points[i];
    const SolarTermPoint& b = compiled.points[i];
    ASSERT_TRUE(a.atMs == b.atMs && a.monthShi == b.monthShi && a.sekki == b.sekki && a.calendarYear == b.calendarYear)
        << i;
  }
  EXPECT_EQ(fromJson.risshunPoints.size(), compiled.risshunPoints.size());
  // A compiled row with an impossible date (February 30) is rejected just as it is in JSON.
  const SolarTermRow bad[] = {{2000, "立春", "2000-02-30T00:00+09:00", 2}};
  EXPECT_THROW(buildCalendarIndex(std::span<const SolarTermRow>(bad)), EngineError);
}

TEST(CalendarIndex, TellingRowsOfTheTable) {
  struct Row { const char* sekki; int y, m, d, h, min; };
  const Row rows[] = {
      {"小寒", 1896, 1, 6, 3, 56},  {"立春", 1896, 2, 4, 15, 43}, {"立春", 1897, 2, 3, 21, 29},
      {"小寒", 1984, 1, 6, 12, 41}, {"立春", 1984, 2, 5, 0, 19},  {"立春", 1990, 2, 4, 11, 14},
      {"芒種", 1990, 6, 6, 7, 46},  {"小暑", 1990, 7, 7, 18, 0},  {"立春", 2000, 2, 4, 21, 40},
      {"立春", 2026, 2, 4, 5, 2},   {"立春", 2068, 2, 4, 9, 29},  {"大雪", 2069, 12, 6, 22, 22},
  };
  for (const Row& r : rows) {
    const SolarTermPoint* p = pointAt(calendarIndex().points, jstInstant(r.y, r.m, r.d, r.h, r.min));
    ASSERT_NE(p, nullptr) << r.sekki << " " << r.y;
    EXPECT_EQ(p->sekki, r.sekki);
  }
}

TEST(CalendarIndex, BuildErrors) {
  const auto build = [](const std::string& json) -> std::string {
    try {
      buildCalendarIndex(json);
    } catch (const EngineError& e) {
      return e.what();
    }
    return "";
  };
  // The smallest accepted input: the meta member may be empty, and one year with two terms is
  // enough.
  const std::string good = R"({"meta":{},"years":[{"year":2000,"setsuiri":[
      {"sekki":"小寒","at":"2000-01-06T08:01+09:00","monthShi":1},
      {"sekki":"立春","at":"2000-02-04T21:40+09:00","monthShi":2}]}]})";
  EXPECT_EQ(build(good), "");
  EXPECT_EQ(build(R"({"years":[{"year":2000,"setsuiri":[{"sekki":"立春","at":"2000-02-30T21:40+09:00","monthShi":2}]}]})"),
            "暦データの日時が不正です: 2000-02-30T21:40+09:00");
  EXPECT_EQ(build(R"({"years":[{"year":2000,"setsuiri":[{"sekki":"立春","at":"yesterday","monthShi":2}]}]})"),
            "暦データの日時が不正です: yesterday");
  // The same instant written in two offsets.
  EXPECT_EQ(build(R"({"years":[{"year":2000,"setsuiri":[
      {"sekki":"小寒","at":"2000-01-06T08:01+09:00","monthShi":1},
      {"sekki":"立春","at":"2000-01-05T23:01Z","monthShi":2}]}]})"),
            "暦データの整合性エラー: 節入りが時系列順でない");
  // Entries out of order in the file are sorted, not rejected.
  const CalendarIndex swapped = buildCalendarIndex(R"({"years":[{"year":2000,"setsuiri":[
      {"sekki":"立春","at":"2000-02-04T21:40+09:00","monthShi":2},
      {"sekki":"小寒","at":"2000-01-06T08:01+09:00","monthShi":1}]}]})");
  // After sorting, 小寒 comes first and the single 立春 is still indexed.
  EXPECT_EQ(swapped.points.front().sekki, "小寒");
  EXPECT_EQ(swapped.risshunPoints.size(), 1u);
  EXPECT_EQ(build("not json"), "暦データの形式が不正です");
}

TEST(CalendarIndex, ParsesIsoInstants) {
  // The same instant is accepted as +09:00, as Z, with fractional seconds, and as −05:00; 30.25
  // extra seconds add 30250 ms. The value −1 for the last millisecond of 1969 shows that instants
  // are milliseconds from the Unix epoch, negative before 1970. A missing offset, a space
  // separator, month 13, hour 24, trailing text or an empty string give nullopt.
  const std::int64_t base = jstInstant(1896, 1, 6, 3, 56);
  struct Case { const char* text; std::optional<std::int64_t> ms; };
  const Case cases[] = {
      {"1896-01-06T03:56+09:00", base},
      {"1896-01-05T18:56Z", base},
      {"1896-01-05T18:56:00.000Z", base},
      {"1896-01-05T13:56-05:00", base},
      {"1896-01-06T03:56:30.25+09:00", base + 30'250},
      {"1969-12-31T23:59:59.999Z", -1},
      {"1896-01-06T03:56", std::nullopt},
      {"1896-01-06 03:56+09:00", std::nullopt},
      {"1896-13-06T03:56+09:00", std::nullopt},
      {"1896-01-06T24:00+09:00", std::nullopt},
      {"1896-01-06T03:56+09:00x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseIsoInstant(c.text), c.ms) << c.text;
}

TEST(CalendarIndex, FindLastAtOrBefore) {
  std::vector<SolarTermPoint> points;
  // An empty list or an instant before the first point gives nullopt; an exact match returns that
  // index, an instant between points returns the earlier one, and one past the end returns the
  // last index.
  EXPECT_EQ(findLastAtOrBefore(points, 0), std::nullopt);
  for (std::int64_t at : {10, 20, 30}) points.push_back({at, 0, "x", 2000});
  EXPECT_EQ(findLastAtOrBefore(points, 9), std::nullopt);
  EXPECT_EQ(findLastAtOrBefore(points, 10), 0u);
  EXPECT_EQ(findLastAtOrBefore(points, 29), 1u);
  EXPECT_EQ(findLastAtOrBefore(points, 30), 2u);
  EXPECT_EQ(findLastAtOrBefore(points, 1'000), 2u);
}

// The two presets differ only in ritsuun rounding and in how the zokan day count treats the term
// day; all other fields, and the zokan table pointer, are shared.
TEST(Schools, RegistryAndLookup) {
  const auto& registry = schoolRegistry();
  ASSERT_EQ(registry.size(), 2u);
  EXPECT_EQ(registry[0].id, "takao-standard");
  EXPECT_EQ(registry[0].label, "高尾学館式（標準）");
  EXPECT_EQ(registry[0].ritsuunRounding, RitsuunRounding::round);
  EXPECT_EQ(registry[0].zokanDayCount, ZokanDayCount::sameDayZero);
  EXPECT_EQ(registry[1].id, "shugakuin");
  EXPECT_EQ(registry[1].label, "朱学院式");
  EXPECT_EQ(registry[1].ritsuunRounding, RitsuunRounding::ceil);
  EXPECT_EQ(registry[1].zokanDayCount, ZokanDayCount::sameDayOne);
  for (const SchoolPreset& s : registry) {
    EXPECT_EQ(s.yearBoundary, YearBoundary::risshun);
    EXPECT_EQ(s.setsuiriPrecision, SetsuiriPrecision::minute);
    EXPECT_EQ(s.unknownTimeFallback, (ClockTime{12, 0}));
    EXPECT_EQ(s.zokanTable, &kStandardZokanTable);
  }
  // lookupSchool returns a reference into the registry, as the address comparison shows.
  EXPECT_EQ(&lookupSchool("shugakuin"), &registry[1]);
  try {
    lookupSchool("x");
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "未知の流派です: x");
  }
}

TEST(Schools, ValidateBirthDate) {
  struct Case { int y, m, d; const char* message; };
  // 1900 is not a leap year while 2000 is; day 0 gets the same message as a day past the month's
  // end; the month is checked before the day (13/40 gives the month message); and 3000 passes, so
  // this check does not look at the table's range.
  const Case cases[] = {
      {2023, 2, 29, "2023年2月は28日までです"}, {2024, 2, 30, "2024年2月は29日までです"},
      {1900, 2, 29, "1900年2月は28日までです"}, {2000, 2, 29, nullptr},
      {1990, 4, 31, "1990年4月は30日までです"}, {1990, 4, 0, "1990年4月は30日までです"},
      {1990, 0, 10, "月は1〜12で入力してください"}, {1990, 13, 40, "月は1〜12で入力してください"},
      {3000, 12, 31, nullptr},
  };
  for (const Case& c : cases) {
    const auto message = validateBirthDate(birth(c.y, c.m, c.d));
    if (c.message == nullptr) EXPECT_EQ(message, std::nullopt) << c.y << "-" << c.m << "-" << c.d;
    else EXPECT_EQ(message, c.message);
  }
}

TEST(Koyomi, PillarsAroundTermBoundaries) {
  struct Case {
    ChartInput input;
    const char* school;
    const char* pillars;
    const char* governing;
    int setsunen;
    int days;
  };
  // At 00:18 on 1984-02-05 the birth is one minute before 立春 (00:19), so it falls in 癸亥 under 小寒
  // on day 30; at 00:19 it is already 立春, day 1. Untimed births use the 12:00 fallback. The
  // schools agree on the term day itself (1) but shugakuin counts one more on other days (2 vs 1,
  // 30 vs 29, 10 vs 9). A 23:30 birth keeps the same day pillar as 12:00. 2070-01-10 22:21 is
  // still computed from the last 大雪 of 2069, 35 days on.
  const Case cases[] = {
      {birth(1984, 2, 5, ClockTime{0, 18}), "takao-standard", "癸亥 乙丑 己巳", "小寒", 1983, 30},
      {birth(1984, 2, 5, ClockTime{0, 19}), "takao-standard", "甲子 丙寅 己巳", "立春", 1984, 1},
      {birth(1984, 2, 5), "takao-standard", "甲子 丙寅 己巳", "立春", 1984, 1},
      {birth(1984, 2, 5), "shugakuin", "甲子 丙寅 己巳", "立春", 1984, 1},
      {birth(1984, 2, 6), "takao-standard", "甲子 丙寅 庚午", "立春", 1984, 1},
      {birth(1984, 2, 6), "shugakuin", "甲子 丙寅 庚午", "立春", 1984, 2},
      {birth(1984, 2, 4), "takao-standard", "癸亥 乙丑 戊辰", "小寒", 1983, 29},
      {birth(1984, 2, 4), "shugakuin", "癸亥 乙丑 戊辰", "小寒", 1983, 30},
      {birth(2000, 1, 1), "takao-standard", "己卯 丙子 戊午", "大雪", 1999, 25},
      {birth(1990, 6, 15, ClockTime{12, 0}), "takao-standard", "庚午 壬午 辛亥", "芒種", 1990, 9},
      {birth(1990, 6, 15, ClockTime{12, 0}), "shugakuin", "庚午 壬午 辛亥", "芒種", 1990, 10},
      {birth(1990, 6, 15, ClockTime{23, 30}), "takao-standard", "庚午 壬午 辛亥", "芒種", 1990, 9},
      {birth(1897, 2, 3), "takao-standard", "丙申 辛丑 壬辰", "小寒", 1896, 29},
      {birth(1896, 2, 4, ClockTime{15, 43}), "takao-standard", "丙申 庚寅 丁亥", "立春", 1896, 1},
      {birth(2070, 1, 10, ClockTime{22, 21}), "takao-standard", "己丑 丙子 乙亥", "大雪", 2069, 35},
  };
  for (const Case& c : cases) {
    const KoyomiResult r = computeKoyomi(c.input, lookupSchool(c.school), calendarIndex());
    const auto& d = c.input.date;
    SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " + c.school);
    EXPECT_EQ(pillarsText(r.koyomi), c.pillars);
    EXPECT_EQ(r.koyomi.governingSekki.name, c.governing);
    EXPECT_EQ(r.koyomi.setsunen, c.setsunen);
    EXPECT_EQ(r.koyomi.daysFromSetsuiri, c.days);
  }
  const Koyomi k = computeKoyomi(birth(1990, 6, 15, ClockTime{12, 0}), lookupSchool("takao-standard"), calendarIndex()).koyomi;
  // governingSekki carries the instant of the term itself, here 芒種 1990-06-06 07:46.
  EXPECT_EQ(k.governingSekki.atMs, jstInstant(1990, 6, 6, 7, 46));
}

TEST(Koyomi, WarningOnlyForAnUntimedBirthOnATermDay) {
  const std::string risshun =
      "節入り日（立春）の生まれですが出生時刻が未指定のため、12時0分と仮定しました。"
      "時刻によって月柱・蔵干が変わる可能性があります。";
  struct Case { ChartInput input; std::vector<std::string> warnings; };
  // A warning is given only when the time is untimed and the date is a term day; an explicit 12:00
  // or the next day gives none. On 1897-02-03 the assumed 12:00 is still under 小寒, yet the warning
  // names that day's 立春.
  const Case cases[] = {
      {birth(1984, 2, 5), {risshun}},
      {birth(1984, 2, 5, ClockTime{12, 0}), {}},
      {birth(1984, 2, 6), {}},
      // Assumed 12:00 falls before that day's 立春 at 21:29: governed by 小寒, the warning names 立春.
      {birth(1897, 2, 3), {risshun}},
      {birth(1990, 6, 6), {"節入り日（芒種）の生まれですが出生時刻が未指定のため、12時0分と仮定しました。"
                           "時刻によって月柱・蔵干が変わる可能性があります。"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(computeKoyomi(c.input, lookupSchool("takao-standard"), calendarIndex()).warnings, c.warnings)
        << c.input.date.year << "-" << c.input.date.month << "-" << c.input.date.day;
  }
}

TEST(Koyomi, RangeErrors) {
  struct Case { ChartInput input; const char* message; };
  // Before the table's first point the message gives the date; from 1896-01-06 03:56 until one
  // minute before the first 立春 the point exists but no 立春 does, so the year message is given.
  // 2070-01-10 22:22, one minute after a computable case, is out of range.
  const Case cases[] = {
      {birth(1896, 1, 5), "暦データの範囲外です: 1896-1-5"},
      {birth(1896, 1, 6, ClockTime{3, 55}), "暦データの範囲外です: 1896-1-6"},
      {birth(1896, 1, 6, ClockTime{3, 56}), "暦データの範囲外です（立春データなし）: 1896年"},
      {birth(1896, 2, 4, ClockTime{15, 42}), "暦データの範囲外です（立春データなし）: 1896年"},
      {birth(2070, 1, 10, ClockTime{22, 22}), "暦データの範囲外です: 2070-1-10"},
      {birth(1800, 7, 1), "暦データの範囲外です: 1800-7-1"},
      {birth(2100, 7, 1), "暦データの範囲外です: 2100-7-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.input), c.message);
}

TEST(Koyomi, DayPrecisionComparesCalendarDays) {
  // This copies the preset, since it is not bound as a reference, so changing its precision leaves
  // the registry untouched.
  SchoolPreset byDay = lookupSchool("takao-standard");
  byDay.setsuiriPrecision = SetsuiriPrecision::day;
  // 立春 1984-02-05 00:19: by day, a birth at 00:05 already belongs to it.
  const KoyomiResult early = computeKoyomi(birth(1984, 2, 5, ClockTime{0, 5}), byDay, calendarIndex());
  EXPECT_EQ(pillarsText(early.koyomi), "甲子 丙寅 己巳");
  EXPECT_EQ(early.koyomi.setsunen, 1984);
  EXPECT_EQ(early.koyomi.daysFromSetsuiri, 1);
  // 立春 1897-02-03 21:29: the untimed birth belongs to it and no warning is given.
  const KoyomiResult untimed = computeKoyomi(birth(1897, 2, 3), byDay, calendarIndex());
  EXPECT_EQ(pillarsText(untimed.koyomi), "丁酉 壬寅 壬辰");
  EXPECT_TRUE(untimed.warnings.empty());
  // The day before a term still belongs to the previous one.
  EXPECT_EQ(pillarsText(computeKoyomi(birth(1984, 2, 4, ClockTime{23, 59}), byDay, calendarIndex()).koyomi),
            "癸亥 乙丑 戊辰");
  try {
    // By day, midnight of 1896-01-06 already belongs to the first 小寒, so the error is the missing
    // 立春 rather than the out-of-range date.
    computeKoyomi(birth(1896, 1, 6, ClockTime{0, 0}), byDay, calendarIndex());
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "暦データの範囲外です（立春データなし）: 1896年");
  }
}

// The committed table is what the generator produces: regenerate a sample of
// years with it and compare record by record.
TEST(SolarTermTable, MatchesGeneratorOutputOnSample) {
  const std::string root = HOSHIDO_SOURCE_DIR;
  const std::string script = root + "/tools/solar-terms/generate.mjs";
  // std::system returns non-zero when node cannot run; the package file is tested to see whether
  // the library is installed.
  if (std::system("node --version > /dev/null 2>&1") != 0 ||
      !std::ifstream(root + "/node_modules/astronomy-engine/package.json")) {
    GTEST_SKIP() << "node or astronomy-engine not available";
  }
  const std::string years = "1896,1897,1923,1984,1990,2000,2026,2051,2068,2069";
  // popen and pclose are POSIX calls; the script's standard output is read whole, and a non-zero
  // exit status fails the test.
  FILE* pipe = popen(("node " + script + " --years " + years).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);
  const nlohmann::json generated = nlohmann::json::parse(output);

  std::ifstream file(root + "/core/engine/data/solar_terms.json");
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json committed = nlohmann::json::parse(text.str());
  ASSERT_EQ(committed["years"].size(), 174u);
  ASSERT_EQ(generated["years"].size(), 10u);
  for (const auto& record : generated["years"]) {
    const int year = record["year"].get<int>();
    // Committed years start at 1896, so year − 1896 indexes its record, and each generated record
    // must equal it exactly as JSON.
    EXPECT_EQ(committed["years"][static_cast<std::size_t>(year - 1896)], record) << year;
  }
}
