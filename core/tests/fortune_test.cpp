/*
 * Exercises the luck-period, annual, monthly, daily and hundred-year fortune rows, the month
 * calendar grid, age modes and the strongest-interaction ranking, all on charts built by chartOf
 * from birth fixtures. computeDaiun takes a chart, a school found by id and the calendar index.
 * Its result also feeds hundredYearRows, whose period boundaries must agree with the ritsuun.
 * Error paths are read through errorOf, which turns an EngineError into its message text. The
 * bundle test checks that buildChartBundle carries these results, and that a luck-period failure
 * becomes its error string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_fixtures.hpp"
#include "engine/error.hpp"
#include "engine/fortune.hpp"

using namespace hoshido::engine;
using hoshido::engine::testing::birth;
using hoshido::engine::testing::chartOf;

namespace {

std::vector<std::string> labels(const std::vector<FortuneRow>& rows) {
  std::vector<std::string> out;
  for (const FortuneRow& r : rows) out.push_back(kanshiLabel(r.kanshi));
  return out;
}

// Only pillars[0] is shown, so a record that names two pillars appears under its first pillar
// alone.
std::vector<std::string> kinds(const InteractionList& list) {
  std::vector<std::string> out;
  for (const Interaction& i : list) out.push_back(std::string(i.name()) + "@" + std::string(pillarName(i.pillars[0])));
  return out;
}

// Returns the EngineError message, or an empty string when f returns normally. Any other exception
// type escapes and fails the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const hoshido::EngineError& e) {
    return e.what();
  }
  return "";
}

const ClockTime kNoon{12, 0};

}  // namespace

// With the same date, the two genders run in opposite directions in both years. For the 1990
// cases, shugakuin's ritsuun is one more than takao-standard's.
TEST(Daiun, PeriodsFlagsAndKake) {
  struct Case {
    int y, m, d;
    std::string gender, school;
    std::string direction;
    int ritsuun;
    std::string first, last;
    std::vector<int> voids;
    std::string kake;
  };
  // An empty first or last label leaves that end unchecked (see the guards below).
  const Case cases[] = {
      {1990, 6, 15, "female", "takao-standard", "backward", 3, "辛巳", "壬申", {2, 3}, "kakeagari"},
      {1990, 6, 15, "female", "shugakuin", "backward", 4, "辛巳", "壬申", {2, 3}, "kakeagari"},
      {1990, 6, 15, "male", "takao-standard", "forward", 7, "癸未", "壬辰", {7, 8}, "none"},
      {1990, 6, 15, "male", "shugakuin", "forward", 8, "癸未", "壬辰", {7, 8}, "none"},
      {1960, 1, 19, "male", "takao-standard", "backward", 4, "", "", {9}, "kakesagari"},
      {1960, 1, 19, "female", "takao-standard", "forward", 6, "戊寅", "", {0, 1}, "kakeagari"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) + " " + c.gender + " " + c.school);
    const Meishiki m = chartOf(birth(c.y, c.m, c.d, kNoon, c.gender), c.school);
    const Daiun d = computeDaiun(m, lookupSchool(c.school), calendarIndex());
    EXPECT_EQ(d.direction, c.direction);
    EXPECT_EQ(d.ritsuun, c.ritsuun);
    EXPECT_EQ(d.preRitsuun, m.insen.pillars.month);
    // ASSERT stops the test before front() and back() could be called on an empty list.
    ASSERT_EQ(d.periods.size(), 10u);
    for (std::size_t i = 0; i < d.periods.size(); ++i) {
      // Periods start ten years apart from the ritsuun. For example, ritsuun 3 gives 3, 13, …, 93.
      EXPECT_EQ(d.periods[i].startAge, c.ritsuun + 10 * static_cast<int>(i));
      // Luck periods carry ages only, never a calendar date.
      EXPECT_FALSE(d.periods[i].at.has_value());
    }
    if (!c.first.empty()) {
      EXPECT_EQ(kanshiLabel(d.periods.front().kanshi), c.first);
    }
    if (!c.last.empty()) {
      EXPECT_EQ(kanshiLabel(d.periods.back().kanshi), c.last);
    }
    EXPECT_EQ(d.tenchusatsuPeriodIndices, c.voids);
    EXPECT_EQ(d.kake.type, c.kake);
  }

  // The month pillar is 壬午, and preRitsuun equals it. Running backward, the first period is its
  // predecessor 辛巳, and each later period steps one further back.
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  const Daiun d = computeDaiun(m, lookupSchool("takao-standard"), calendarIndex());
  EXPECT_EQ(labels(d.periods), (std::vector<std::string>{"辛巳", "庚辰", "己卯", "戊寅", "丁丑", "丙子", "乙亥",
                                                         "甲戌", "癸酉", "壬申"}));
  EXPECT_EQ(d.periods[0].shusei, "貫索星");
  EXPECT_EQ(d.periods[0].jusei, "天極星");
  const KakeFlags& f = d.kake.flags;
  EXPECT_TRUE(f.natchinWithDay);
  EXPECT_FALSE(f.firstPeriodTenchusatsu || f.nichizaTenchusatsu || f.taihankaiWithDay || f.ritchinWithDay);

  const Daiun female1960 = computeDaiun(chartOf(birth(1960, 1, 19, kNoon, "female")), lookupSchool("takao-standard"),
                                        calendarIndex());
  EXPECT_TRUE(female1960.kake.flags.firstPeriodTenchusatsu);
  const Daiun male1960 = computeDaiun(chartOf(birth(1960, 1, 19, kNoon, "male")), lookupSchool("takao-standard"),
                                      calendarIndex());
  EXPECT_TRUE(male1960.kake.flags.natchinWithDay);
}

TEST(Daiun, StartAgeRoundingAndTheAgeHundred) {
  // Exactly 30 days after 芒種 1990-06-06 07:46, backward: x = 10, periods 10 … 100.
  const Meishiki m = chartOf(birth(1990, 7, 6, ClockTime{7, 46}, "female"));
  const Daiun d = computeDaiun(m, lookupSchool("takao-standard"), calendarIndex());
  EXPECT_EQ(d.ritsuun, 10);
  ASSERT_EQ(d.periods.size(), 10u);
  EXPECT_EQ(d.periods.back().startAge, 100);

  using enum RitsuunRounding;
  struct Case { double x; RitsuunRounding rounding; int expected; };
  // Every mode clamps to at least 1: 0.2 rounds to 1, 0.0 ceils to 1 and 0.9 floors to 1.
  for (const Case& c : {Case{3.06, round, 3}, Case{3.5, round, 4}, Case{3.49, round, 3}, Case{3.06, ceil, 4},
                        Case{3.0, ceil, 3}, Case{3.99, floor, 3}, Case{0.2, round, 1}, Case{0.0, ceil, 1},
                        Case{0.9, floor, 1}}) {
    EXPECT_EQ(roundRitsuun(c.x, c.rounding), c.expected) << c.x << " " << static_cast<int>(c.rounding);
  }
  // From 06-06 07:46 to 06-15 12:00 is 9 days 4 h 14 min, about 9.176 days. Dividing by 3 gives
  // about 3.06, which rounds to takao-standard's 3 and ceils to shugakuin's 4 in the table above.
  EXPECT_NEAR(ritsuunDays(jstInstant(1990, 6, 15, 12, 0), jstInstant(1990, 6, 6, 7, 46)), 9.17638888 / 3, 1e-6);
}

TEST(Daiun, ReferenceTermOutsideTheTable) {
  // 2070-01-10 is still covered by 大雪 2069, but no later term exists to run forward to.
  const Meishiki m = chartOf(birth(2070, 1, 10, kNoon, "female"));
  EXPECT_EQ(errorOf([&] { computeDaiun(m, lookupSchool("takao-standard"), calendarIndex()); }),
            "立運計算: 暦データの範囲外です");
  const Meishiki male = chartOf(birth(2070, 1, 10, kNoon, "male"));
  // The male chart runs backward, needs only the earlier term, and succeeds.
  EXPECT_EQ(computeDaiun(male, lookupSchool("takao-standard"), calendarIndex()).direction, "backward");
}

TEST(Fortune, AnnualRows) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  const std::vector<FortuneRow> rows = computeNenun(m, 2025, 12);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(kanshiLabel(rows[0].kanshi), "乙巳");
  // 2025 − 1990 = 35. Annual rows carry a year but no month.
  EXPECT_EQ(rows[0].startAge, 35);
  EXPECT_EQ(rows[0].at->year, 2025);
  EXPECT_FALSE(rows[0].at->month.has_value());
  EXPECT_EQ(kinds(rows[0].isohou), (std::vector<std::string>{"干合@year", "天剋地冲@day"}));
  // 天剋地冲 outranks the 干合 that comes before it in the list.
  const auto strongest = strongestInteraction(rows[0].isohou);
  ASSERT_TRUE(strongest);
  EXPECT_EQ(strongest->name(), "天剋地冲");
  EXPECT_EQ(strongest->category(), "sanpou");
  EXPECT_EQ(strongest->against(), "日支");
  std::vector<int> voidYears;
  for (const FortuneRow& r : rows) {
    if (r.isTenchusatsu) voidYears.push_back(r.at->year);
  }
  // 2034 is 甲寅 and 2035 is 乙卯, both in this chart's 寅卯 void group.
  EXPECT_EQ(voidYears, (std::vector<int>{2034, 2035}));
}

TEST(Fortune, MonthlyRowsFollowCivilMonths) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  const std::vector<FortuneRow> year = computeGetsuun(m, 2026, 1, 12);
  EXPECT_EQ(labels(year), (std::vector<std::string>{"己丑", "庚寅", "辛卯", "壬辰", "癸巳", "甲午", "乙未", "丙申",
                                                    "丁酉", "戊戌", "己亥", "庚子"}));
  // Four rows from November 2026 cross into 2027. Monthly rows have no age.
  const std::vector<FortuneRow> across = computeGetsuun(m, 2026, 11, 4);
  EXPECT_EQ(labels(across), (std::vector<std::string>{"己亥", "庚子", "辛丑", "壬寅"}));
  EXPECT_EQ(across[2].at->year, 2027);
  EXPECT_EQ(across[2].at->month, 1);
  EXPECT_FALSE(across[2].startAge.has_value());
}

TEST(Fortune, DailyRowsRollOverTheYear) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  const std::vector<FortuneRow> days = computeNichiun(m, {2026, 12, 29}, 7);
  EXPECT_EQ(labels(days), (std::vector<std::string>{"丁丑", "戊寅", "己卯", "庚辰", "辛巳", "壬午", "癸未"}));
  EXPECT_EQ(days.back().at->year, 2027);
  EXPECT_EQ(days.back().at->month, 1);
  EXPECT_EQ(days.back().at->day, 4);
  // 2024 is a leap year, so 2-29 comes before 3-1.
  const std::vector<FortuneRow> leap = computeNichiun(m, {2024, 2, 28}, 3);
  EXPECT_EQ(leap[1].at->day, 29);
  EXPECT_EQ(leap[2].at->month, 3);
}

TEST(MonthCalendar, GridAndMatches) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));  // 庚午 / 壬午 / 辛亥, void 寅卯
  const MonthCalendar dec = computeMonthCalendar(2026, 12, m);
  // The grid holds whole weeks. December 2026 begins on a Tuesday, so the Monday before it, 11-30,
  // opens the first row.
  ASSERT_EQ(dec.days.size(), 35u);
  EXPECT_EQ(dec.days.front().date, (CivilDate{2026, 11, 30}));
  EXPECT_EQ(dec.days.back().date, (CivilDate{2027, 1, 3}));
  EXPECT_FALSE(dec.days.front().isCurrentMonth);
  EXPECT_TRUE(dec.days[1].isCurrentMonth);
  EXPECT_FALSE(dec.isMonthTenchusatsu);

  const auto matches = [](const CalendarDay& day) {
    std::vector<std::string> out;
    for (const CalendarMatch& c : day.ihouhoMatches) {
      out.push_back(std::string(c.match.name()) + "/" + std::string(pillarBranchLabel(c.against)) +
                    (c.isHoushoukyu() ? "/配偶者宮" : ""));
    }
    return out;
  };
  // Index 1 is 12-01, so index 14 is 12-14.
  const CalendarDay& dec14 = dec.days[14];
  EXPECT_EQ(dec14.date, (CivilDate{2026, 12, 14}));
  EXPECT_EQ(kanshiLabel(dec14.kanshi), "壬戌");
  EXPECT_EQ(matches(dec14), (std::vector<std::string>{"半会/年支", "大半会/月支"}));
  // 丙寅: the day pillar's 支合 and 破 come first, then the 半会 with year and month.
  const CalendarDay& dec18 = dec.days[18];
  EXPECT_EQ(kanshiLabel(dec18.kanshi), "丙寅");
  // 寅 lies in the void group, so this 丙寅 day is marked.
  EXPECT_TRUE(dec18.isTenchusatsu);
  EXPECT_EQ(matches(dec18), (std::vector<std::string>{"支合/日支/配偶者宮", "破/日支/配偶者宮", "半会/年支", "半会/月支"}));
  // The stars come from the day stem 辛 (7) and the calendar day's stem 丙 (2).
  EXPECT_EQ(dec18.juudaiStar, shuseiOf(7, 2));
  EXPECT_EQ(dec18.juunidaiStar, juseiOf(7, 2));

  const MonthCalendar feb = computeMonthCalendar(2026, 2, m);
  ASSERT_EQ(feb.days.size(), 35u);
  EXPECT_EQ(feb.days.front().date, (CivilDate{2026, 1, 26}));
  EXPECT_EQ(feb.days.back().date, (CivilDate{2026, 3, 1}));
  EXPECT_TRUE(feb.isMonthTenchusatsu);
  // The month flag follows each cell's own month, not the requested one.
  EXPECT_FALSE(feb.days.front().isMonthTenchusatsu);  // a January day: 丑 month
  EXPECT_TRUE(feb.days[6].isMonthTenchusatsu);        // 2026-02-01
  EXPECT_TRUE(feb.days.back().isMonthTenchusatsu);    // 2026-03-01: 卯 month

  EXPECT_EQ(computeMonthCalendar(2021, 2, m).days.size(), 28u);  // starts on a Monday
  EXPECT_EQ(computeMonthCalendar(2026, 8, m).days.size(), 42u);  // 31 days from a Saturday
  const MonthCalendar aug = computeMonthCalendar(2026, 8, m);
  // Each cell's weekday equals its column, so every row runs from weekday 0 through 6.
  for (std::size_t i = 0; i < aug.days.size(); ++i) {
    const CivilDate& d = aug.days[i].date;
    EXPECT_EQ(static_cast<std::size_t>(weekdayOfJdn(julianDayNumber(d.year, d.month, d.day))), i % 7);
  }
}

TEST(MonthCalendar, RangeErrors) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  struct Case { int year, month; const char* message; };
  // The month is validated before the year range, so 2069-13 reports the month. The supported
  // years are 1897–2068.
  for (const Case& c : {Case{2069, 1, "暦データの範囲外です: 2069年（対応: 1897–2068）"},
                        Case{1896, 12, "暦データの範囲外です: 1896年（対応: 1897–2068）"},
                        Case{2026, 13, "不正な年月です: 2026-13"}, Case{2026, 0, "不正な年月です: 2026-0"},
                        Case{2069, 13, "不正な年月です: 2069-13"}}) {
    EXPECT_EQ(errorOf([&] { computeMonthCalendar(c.year, c.month, m); }), c.message);
  }
  // Only the requested month is range-checked. Padding days may fall in 1896 or 2069.
  EXPECT_EQ(computeMonthCalendar(1897, 1, m).days.front().date, (CivilDate{1896, 12, 28}));
  EXPECT_EQ(computeMonthCalendar(2068, 12, m).days.back().date, (CivilDate{2069, 1, 6}));
}

TEST(Fortune, AgeModes) {
  const Meishiki m = chartOf(birth(1990, 1, 20, kNoon, "female"));
  // A birth on 1-20 falls before the year's setsuiri, so the setsu year is 1989.
  ASSERT_EQ(m.koyomi.setsunen, 1989);
  // The results fit 2026 − 1990 for man-nenrei, 2026 − 1989 for setsuiri and 2026 − 1990 + 1 for
  // kazoedoshi. An unknown mode gives the man-nenrei value.
  EXPECT_EQ(ageOf(2026, 1990, m.koyomi.setsunen, "man-nenrei"), 36);
  EXPECT_EQ(ageOf(2026, 1990, m.koyomi.setsunen, "setsuiri"), 37);
  EXPECT_EQ(ageOf(2026, 1990, m.koyomi.setsunen, "kazoedoshi"), 37);
  EXPECT_EQ(ageOf(2026, 1990, m.koyomi.setsunen, "unknown"), 36);
}

TEST(Fortune, StrongestInteraction) {
  const auto with = [](std::initializer_list<std::pair<InteractionKind, ChartPillar>> items) {
    InteractionList list;
    for (const auto& [kind, pillar] : items) {
      // Each record names a single pillar, which becomes the reported 'against' branch.
      list.push_back(Interaction{kind, -1, PillarPair{pillar}});
    }
    return list;
  };
  using IK = InteractionKind;
  using CP = ChartPillar;
  struct Case { InteractionList list; std::string expected; };
  // 干合 and 方三位 alone rank as nothing. Among the rest, 大半会 beats 支合, 天剋地冲 beats 対冲 and 納音 beats 干合.
  const Case cases[] = {
      {with({{IK::kangou, CP::year}, {IK::housanni, CP::month}}), ""},
      {with({}), ""},
      {with({{IK::gai, CP::year}, {IK::ha, CP::day}}), "害/年支/sanpou"},         // tie keeps the first
      {with({{IK::shigou, CP::month}, {IK::daihankai, CP::day}}), "大半会/日支/gohou"},
      {with({{IK::taichu, CP::year}, {IK::tenkokuChichu, CP::month}}), "天剋地冲/月支/sanpou"},
      {with({{IK::kangou, CP::year}, {IK::natchin, CP::month}}), "納音/月支/gohou"},
  };
  for (const Case& c : cases) {
    const auto s = strongestInteraction(c.list);
    EXPECT_EQ(s ? std::string(s->name()) + "/" + std::string(s->against()) + "/" + std::string(s->category()) : "",
              c.expected);
  }
  // A three-branch record names two pillars: the first decides.
  const Kanshi guest = kanshiOf(0);  // 甲子 against 癸酉 / 甲申 / 丙辰
  // In the Isouhou tests this guest's list opens with a 三合会局 across month and day. 破 against the
  // year still wins here.
  const auto s = strongestInteraction(guestInteractions(PillarValues<Kanshi>{kanshiOf(9), kanshiOf(20), kanshiOf(52)}, guest));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name(), "破");
  EXPECT_EQ(s->against(), "年支");
}

TEST(Fortune, HundredYearRows) {
  const Meishiki m = chartOf(birth(1990, 6, 15, kNoon, "female"));
  const Daiun d = computeDaiun(m, lookupSchool("takao-standard"), calendarIndex());  // ritsuun 3
  // Ages 0 through 100 give 101 rows.
  const std::vector<HundredYearRow> rows = hundredYearRows(m, d);
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows[0].row.at->year, 1990);
  struct Case { int age, period; bool opens; };
  // With ritsuun 3, ages 0–2 lie before any period (index −1), and only age 0 opens a row. Ages 3,
  // 13 and 93 open periods 0, 1 and 9, and age 100 stays in period 9.
  for (const Case& c : {Case{0, -1, true}, Case{1, -1, false}, Case{2, -1, false}, Case{3, 0, true}, Case{4, 0, false},
                        Case{13, 1, true}, Case{92, 8, false}, Case{93, 9, true}, Case{100, 9, false}}) {
    EXPECT_EQ(rows[static_cast<std::size_t>(c.age)].row.startAge, c.age);
    EXPECT_EQ(rows[static_cast<std::size_t>(c.age)].periodIndex, c.period) << c.age;
    EXPECT_EQ(rows[static_cast<std::size_t>(c.age)].opensPeriod, c.opens) << c.age;
  }
}

TEST(ChartBundleFortunes, BundleCarriesLuckPeriodsAnnualRowsAndBoard) {
  // The empty braces stand for the overrides, the tone and the composer, and 2025 is the start
  // year for annual rows.
  const ChartBundleResult r = buildChartBundle(birth(1990, 6, 15, kNoon, "female"), "takao-standard", {}, {}, {}, 2025);
  ASSERT_TRUE(r.bundle) << r.error;
  EXPECT_EQ(r.bundle->daiun.ritsuun, 3);
  ASSERT_EQ(r.bundle->nenun.size(), 12u);
  EXPECT_EQ(r.bundle->nenun.front().at->year, 2025);
  // Twelve annual rows from 2025 end at 2036.
  EXPECT_EQ(r.bundle->nenun.back().at->year, 2036);
  EXPECT_EQ(r.bundle->uchuban.angles.day, 192);

  // Without a start year the bundle has no annual rows; everything else stands.
  EXPECT_TRUE(buildChartBundle(birth(1990, 6, 15, kNoon, "female"), "takao-standard").bundle->nenun.empty());

  // A luck-period failure is the bundle's error.
  EXPECT_EQ(buildChartBundle(birth(2070, 1, 10, kNoon, "female"), "takao-standard", {}, {}, {}, 2025).error,
            "立運計算: 暦データの範囲外です");
}
