// The derivation of a figure ends in the figure the chart bundle shows, on
// thousands of random charts under both schools; and the steps show the
// rules that make the schools differ.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "chart_fixtures.hpp"
#include "engine/error.hpp"
#include "engine/explain.hpp"
#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {
namespace {

using testing::birth;

// Copies a string_view into a std::string so it can be joined with operator+.
std::string str(std::string_view s) { return std::string(s); }

std::string rowText(const FortuneRow& row) {
  // Rows without an at date are major-luck periods and get the start-age suffix. Yearly rows,
  // which have one, do not.
  const std::string age = row.at ? "" : "（" + std::to_string(row.startAge.value_or(0)) + "歳〜）";
  return kanshiLabel(row.kanshi) + age + "・" + str(row.shusei) + "・" + str(row.jusei) + (row.isTenchusatsu ? "・天中殺" : "");
}

// Each figure as the chart bundle holds it, written as the explanation writes its result.
std::string bundleValue(const ChartBundle& b, const std::string& id) {
  const Meishiki& m = b.meishiki;
  const auto& p = m.insen.pillars;
  const auto& s = m.yosen.stars;
  const auto& j = m.yosen.jusei;
  // The map is static and built once, so its lambdas take the bundle as a parameter instead of
  // capturing the first call's references, which would dangle.
  static const std::map<std::string, std::function<std::string(const ChartBundle&)>> fixed = {
      {"pillar-year", [](const ChartBundle& b) { return kanshiLabel(b.meishiki.insen.pillars.year); }},
      {"pillar-month", [](const ChartBundle& b) { return kanshiLabel(b.meishiki.insen.pillars.month); }},
      {"pillar-day", [](const ChartBundle& b) { return kanshiLabel(b.meishiki.insen.pillars.day); }},
      {"zokan-year", [](const ChartBundle& b) { return str(stemGlyph(b.meishiki.insen.zokan.year)); }},
      {"zokan-month", [](const ChartBundle& b) { return str(stemGlyph(b.meishiki.insen.zokan.month)); }},
      {"zokan-day", [](const ChartBundle& b) { return str(stemGlyph(b.meishiki.insen.zokan.day)); }},
  };
  if (const auto f = fixed.find(id); f != fixed.end()) return f->second(b);
  // This map is rebuilt on each call because it holds views into this call's bundle.
  const std::map<std::string, std::string_view> stars = {
      {"star-north", s.north}, {"star-center", s.center}, {"star-south", s.south}, {"star-east", s.east},
      {"star-west", s.west},   {"jusei-early", j.early},  {"jusei-middle", j.middle}, {"jusei-late", j.late}};
  if (const auto f = stars.find(id); f != stars.end()) return str(f->second);
  if (id == "tenchusatsu") {
    const Tenchusatsu& t = m.tenchusatsu;
    std::string flags = t.hasBirthYear ? "生年中殺" : "";
    // Both flags are joined with ・ and put in parentheses only when at least one is set.
    if (t.hasBirthMonth) flags += (flags.empty() ? "" : "・") + str("生月中殺");
    return str(t.group) + "天中殺" + (flags.empty() ? "" : "（" + flags + "）");
  }
  if (id == "suuriho") {
    return std::to_string(m.suuriho.total) + "点（最多 " + str(elementGlyph(m.suuriho.dominant)) + "性）";
  }
  if (id == "shugoshin") {
    std::string imigami;
    for (int kan : m.shugoshin.imigami) imigami += stemGlyph(kan);
    return "第一 " + str(stemGlyph(m.shugoshin.primary)) + "・第二 " + str(stemGlyph(m.shugoshin.secondary)) +
           "・忌神 " + imigami;
  }
  if (id.starts_with("kakukyoku-")) {
    for (const KakukyokuRule& r : m.kakukyoku) {
      // A kakukyoku id holds only when the bundle lists a rule with that id; otherwise it is 不成立.
      if ("kakukyoku-" + str(r.id) == id) return "成立";
    }
    return "不成立";
  }
  if (id == "daiun-direction") return b.daiun.direction == "forward" ? "順行" : "逆行";
  if (id == "daiun-ritsuun") return std::to_string(b.daiun.ritsuun) + "歳";
  // "daiun-" is 6 characters long, and the number is 1-based: daiun-1 reads periods[0]. at()
  // throws when the number is outside the list.
  if (id.starts_with("daiun-")) return rowText(b.daiun.periods.at(std::stoul(id.substr(6)) - 1));
  if (id.starts_with("nenun-")) {
    for (const FortuneRow& row : b.nenun) {
      // Yearly rows are matched by the year of their at date.
      if ("nenun-" + std::to_string(row.at->year) == id) return rowText(row);
    }
  }
  // An id that matches none of the cases fails the test and compares against an empty string.
  ADD_FAILURE() << "no bundle value for " << id;
  (void)p;
  return {};
}

TEST(Explain, EveryChainEndsInTheBundlesValueOnRandomCharts) {
  // The fixed seed makes the same 2000 charts each run.
  std::mt19937 rng(20261218);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const CalendarIndex& index = calendarIndex();
  int charts = 0, differing = 0;
  while (charts < 2000) {
    // Half the births fall within a day of a solar term, where schools and minutes matter.
    ChartInput input;
    if (charts % 2 == 0) {
      // The chosen term stays 20 points away from each end of the table before being shifted by up
      // to a day.
      const SolarTermPoint& term = index.points[static_cast<std::size_t>(pick(20, int(index.points.size()) - 20))];
      // pick(-1440, 1440) minutes is up to ±1 day, at 60,000 ms per minute.
      const CivilMoment at = jstMoment(term.atMs + std::int64_t{pick(-1440, 1440)} * 60'000);
      input = birth(at.date.year, at.date.month, at.date.day, at.time);
    } else {
      const int y = pick(1897, 2068), mo = pick(1, 12);
      input = birth(y, mo, pick(1, daysInMonth(y, mo)), ClockTime{pick(0, 23), pick(0, 59)});
    }
    // About one birth in four loses its time, which exercises the untimed fallback.
    if (pick(0, 3) == 0) input.time.reset();
    input.gender = pick(0, 1) ? "male" : "female";
    const SchoolPreset& school = schoolRegistry()[static_cast<std::size_t>(pick(0, 1))];
    const ChartBundleResult result = buildChartBundle(input, school.id, {}, {}, {}, pick(1900, 2060));
    ASSERT_TRUE(result.bundle) << result.error;
    ++charts;
    // For every figure id the bundle offers, the explanation must end in its own value and must
    // agree with the bundle's figure.
    for (const std::string& id : figureIds(result.bundle->daiun, result.bundle->nenun)) {
      const FigureExplanation e = explainFigure(input, school, index, id);
      ASSERT_FALSE(e.steps.empty()) << id;
      ASSERT_EQ(e.value, e.steps.back().result) << id;
      ASSERT_EQ(e.value, bundleValue(*result.bundle, id)) << isoDate(input.date) << " " << id;
      // A non-empty school list means the schools disagree. The chart's own school comes first
      // with the same value, and the last school differs.
      if (!e.schools.empty()) {
        ++differing;
        EXPECT_EQ(e.schools.front().schoolId, school.id) << id;
        EXPECT_EQ(e.schools.front().value, e.value) << id;
        EXPECT_NE(e.schools.back().value, e.value) << id;
      }
    }
  }
  EXPECT_GT(differing, 0);  // the sample holds charts the schools read differently
}

// Finds a step by label; the last one when several share it.
const ExplainStep* stepOf(const FigureExplanation& e, std::string_view label) {
  // The pointer is overwritten on each match, so the last step with that label wins; it stays null
  // when none matches.
  const ExplainStep* found = nullptr;
  for (const ExplainStep& s : e.steps) {
    if (s.label == label) found = &s;
  }
  return found;
}

FigureExplanation explain(const ChartInput& input, std::string_view school, std::string_view figure) {
  return explainFigure(input, lookupSchool(school), calendarIndex(), figure);
}

// From 芒種 06-06 07:46 to 06-13 19:46 is 7.5 days, and 7.5 / 3 = 2.5: takao rounds a half up to 3,
// shugakuin rounds up to 3. One minute less gives 2.4997…, so takao gets 2 and shugakuin 3.
// Exactly 6 days gives 2.0000, which is 2 for both, and one minute more gives 2 or 3.
TEST(Explain, StartAgeRoundsAtTheBoundaryBySchool) {
  // 1990 is a 庚 (yang) year: a woman's periods run backward to 芒種 1990-06-06 07:46.
  struct Case {
    CivilDate date;
    ClockTime time;
    std::string quotient;
    int takao;
    int shugakuin;
  };
  const Case cases[] = {
      {{1990, 6, 13}, {19, 46}, "2.5000", 3, 3},   // exactly a half: rounds up
      {{1990, 6, 13}, {19, 45}, "2.4997…", 2, 3},  // a minute short of it
      {{1990, 6, 12}, {7, 46}, "2.0000", 2, 2},    // exactly six days
      {{1990, 6, 12}, {7, 47}, "2.0002…", 2, 3},   // a minute past
  };
  for (const Case& c : cases) {
    const ChartInput input = birth(c.date.year, c.date.month, c.date.day, c.time);
    const FigureExplanation takao = explain(input, "takao-standard", "daiun-ritsuun");
    const FigureExplanation shugakuin = explain(input, "shugakuin", "daiun-ritsuun");
    SCOPED_TRACE(isoDate(c.date) + " " + clockText(c.time));
    ASSERT_NE(stepOf(takao, "日数 ÷ 3"), nullptr);
    EXPECT_EQ(stepOf(takao, "日数 ÷ 3")->result, c.quotient);
    EXPECT_EQ(stepOf(takao, "基準の節入り")->result, "芒種 1990-06-06 07:46");
    EXPECT_EQ(takao.value, std::to_string(c.takao) + "歳");
    EXPECT_EQ(shugakuin.value, std::to_string(c.shugakuin) + "歳");
    // Per-school values are listed only when the two schools' ages differ.
    EXPECT_EQ(takao.schools.empty(), c.takao == c.shugakuin);
  }
}

TEST(Explain, TermDayCountAndHiddenStemNameTheSchoolsRule) {
  // Ten calendar days after 立秋 1990-08-08: day 10 selects 戊 from 申, day 11 壬.
  const FigureExplanation e = explain(birth(1990, 8, 18, ClockTime{12, 0}), "takao-standard", "zokan-month");
  // substr(0, 6) takes the first two kanji, because each is 3 bytes in UTF-8.
  EXPECT_EQ(stepOf(e, "適用される節入り")->result.substr(0, 6), "立秋");
  EXPECT_EQ(stepOf(e, "節入りからの日数")->result, "10日目");
  EXPECT_EQ(e.value, "戊");
  ASSERT_EQ(e.schools.size(), 2u);
  // takao counts the term's own day as day 0 (read as day 1) and reaches day 10, which gives 戊.
  // shugakuin counts it as day 1 and reaches day 11, which gives 壬.
  EXPECT_EQ(e.schools[0].rule, "節入り当日を0日目と数える（0日目は1日目とする）、10日目");
  EXPECT_EQ(e.schools[1].schoolId, "shugakuin");
  EXPECT_EQ(e.schools[1].rule, "節入り当日を1日目と数える、11日目");
  EXPECT_EQ(e.schools[1].value, "壬");
}

TEST(Explain, BirthAtTheTermsMinuteBelongsToTheNewTerm) {
  // 立春 1984-02-05 00:19: a minute earlier is still 小寒 and the year before.
  const struct {
    ClockTime time;
    std::string term;
    std::string setsunen;
    std::string month;
  } cases[] = {
      {{0, 18}, "小寒 1984-01-06 12:41（丑月の始まり）", "節年 1983（立春 1983-02-04 18:40）", "乙丑"},
      {{0, 19}, "立春 1984-02-05 00:19（寅月の始まり）", "節年 1984（立春 1984-02-05 00:19）", "丙寅"},
  };
  for (const auto& c : cases) {
    // A birth in the term's own minute (00:19) already takes the new month and the new term year.
    // At 00:18 it is still 小寒 and term year 1983.
    const FigureExplanation e = explain(birth(1984, 2, 5, c.time), "takao-standard", "pillar-month");
    EXPECT_EQ(stepOf(e, "適用される節入り")->result, c.term);
    EXPECT_EQ(stepOf(e, "年の区切り（立春）")->result, c.setsunen);
    EXPECT_EQ(e.value, c.month);
  }
}

TEST(Explain, TermDayWithoutTimeSaysWhichSideTheFallbackFallsOn) {
  const struct {
    CivilDate date;
    std::string side;
    std::string month;
  } cases[] = {
      {{1984, 2, 5}, "既定時刻 12:00 は立春 00:19 の後", "丙寅"},
      {{1897, 2, 3}, "既定時刻 12:00 は立春 21:29 の前", "辛丑"},
  };
  for (const auto& c : cases) {
    // An untimed birth on a term day uses 12:00. The 1984 term at 00:19 lies before noon, giving
    // 丙寅; the 1897 term at 21:29 lies after it, so the month stays 辛丑.
    const FigureExplanation e = explain(birth(c.date.year, c.date.month, c.date.day), "takao-standard", "pillar-month");
    ASSERT_NE(stepOf(e, "節入り日の生まれ"), nullptr) << isoDate(c.date);
    EXPECT_EQ(stepOf(e, "節入り日の生まれ")->result, c.side);
    EXPECT_EQ(e.value, c.month);
  }
  // With a time the side is given, so no such step.
  EXPECT_EQ(stepOf(explain(birth(1984, 2, 5, ClockTime{12, 0}), "takao-standard", "pillar-month"), "節入り日の生まれ"), nullptr);
}

TEST(Explain, UnknownFiguresAreRefusedByName) {
  const ChartInput input = birth(1990, 6, 15, ClockTime{12, 0});
  // An empty id, an unknown star, period numbers 0 and 11, a non-numeric year, an unknown
  // kakukyoku id and a bare prefix are each refused.
  for (const char* id : {"", "star-top", "daiun-0", "daiun-11", "nenun-x", "kakukyoku-none", "pillar-"}) {
    try {
      explain(input, "takao-standard", id);
      // Reaching this line means no error was thrown, and that alone fails the case.
      ADD_FAILURE() << id;
    } catch (const EngineError& e) {
      EXPECT_EQ(str(e.what()), "不明な項目です: " + str(id));
    }
  }
}

}  // namespace
}  // namespace hoshido::engine
