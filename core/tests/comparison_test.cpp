#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart_fixtures.hpp"
#include "engine/comparison.hpp"
#include "engine/error.hpp"
#include "engine/json_text_writer.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

namespace {

std::string momentText(const std::optional<CivilMoment>& m) {
  return m ? isoDate(m->date) + " " + clockText(m->time) : "none";
}

std::string jsonOf(const SchoolComparison& c) {
  JsonTextWriter w;
  put(w, c);
  return w.take();
}

}  // namespace

// The schools differ in two rules: the term's own day counts 0 (takao-standard)
// or 1 (shugakuin) for the hidden stems, and the luck start age rounds to
// nearest or up.
TEST(SchoolComparison, NamesWhatChangesBetweenTheSchools) {
  struct Case {
    ChartInput input;
    const char* why;
    const char* summary;
  };
  const Case cases[] = {
      {birth(1990, 6, 15, ClockTime{12, 0}), "9.18 days to 芒種 / 3 = 3.06: rounds to 3, up to 4; day 9/10 selects 己 either way",
       "流派による違い: 立運（3歳→4歳）"},
      {birth(1990, 6, 25, ClockTime{12, 0}), "day 19/20 after 芒種: the 午 branches of year and month select 己, then 丁",
       "流派による違い: 年支の蔵干（己→丁）、月支の蔵干（己→丁）、胸の星（龍高星→車騎星）、右手の星（龍高星→車騎星）、"
       "格・局（推逆局→推拓局）、立運（6歳→7歳）"},
      {birth(1990, 8, 18, ClockTime{12, 0}), "day 10/11 after 立秋: the 申 month selects 戊, then 壬",
       "流派による違い: 月支の蔵干（戊→壬）、胸の星（司禄星→玉堂星）、格・局（なし→芳順局）、立運（3歳→4歳）"},
      {birth(1990, 1, 3, ClockTime{12, 0}),
       "day 27/28 after 大雪 crosses no threshold; 小寒 is 2.48 days ahead, x = 0.83 gives 1 both ways",
       "この命式はどちらの流派でも同じです"},
  };
  for (const Case& c : cases) {
    const SchoolComparison comparison = compareSchools(c.input, calendarIndex());
    ASSERT_EQ(comparison.schools.size(), 2u);
    EXPECT_EQ(comparison.schools[0].schoolId, "takao-standard");
    EXPECT_EQ(comparison.schools[1].schoolId, "shugakuin");
    EXPECT_EQ(comparison.summary, c.summary) << c.why;
    EXPECT_EQ(comparison.summary.find("流派による違い: ") == 0, !comparison.differences.empty()) << c.why;
  }
}

// A third school (the standard one rounding the start age down) is compared
// with the first like the second, each named in the summary.
TEST(SchoolComparison, EveryLaterSchoolAgainstTheFirst) {
  const std::vector<SchoolPreset>& registry = schoolRegistry();
  SchoolPreset roundingDown = registry[0];
  roundingDown.id = "rounding-down";
  roundingDown.label = "切り捨て式";
  roundingDown.ritsuunRounding = RitsuunRounding::floor;
  const std::vector<SchoolPreset> three = {registry[0], registry[1], roundingDown};

  // 9.18 days to 芒種 / 3 = 3.06: 3 rounded, 4 up, 3 down.
  const SchoolComparison c = compareSchools(birth(1990, 6, 15, ClockTime{12, 0}), calendarIndex(), three);
  ASSERT_EQ(c.schools.size(), 3u);
  EXPECT_EQ(c.schools[2].schoolId, "rounding-down");
  EXPECT_EQ(c.summary, "流派による違い: 朱学院式: 立運（3歳→4歳）");
  ASSERT_EQ(c.differences.size(), 1u);

  // 1990-01-03: x = 0.83, 1 by every rule.
  EXPECT_EQ(compareSchools(birth(1990, 1, 3, ClockTime{12, 0}), calendarIndex(), three).summary,
            "この命式はどの流派でも同じです");
  const SchoolComparison alone = compareSchools(birth(1990, 6, 15, ClockTime{12, 0}), calendarIndex(),
                                                std::span(registry.data(), 1));
  EXPECT_TRUE(alone.differences.empty());
}

TEST(SchoolComparison, DigestAndDifferencesAsThePageReadsThem) {
  const SchoolComparison c = compareSchools(birth(1990, 8, 18, ClockTime{12, 0}), calendarIndex());
  const std::string json = jsonOf(c);
  EXPECT_NE(json.find(R"("schoolId":"takao-standard","schoolLabel":"高尾学館式（標準）","pillars":{"year":{"index":6,"kan":6,"shi":6,"label":"庚午"})"),
            std::string::npos) << json;
  EXPECT_NE(json.find(R"("hiddenStems":{"year":"己","month":"戊","day":"乙"})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("luck":{"direction":"逆行","startAge":3})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("differences":[{"key":"month.hiddenStem","label":"月支の蔵干","from":"戊","to":"壬"},{"key":"stars.center")"),
            std::string::npos) << json;
}

TEST(TermCandidates, BothChartsAroundTheInstant) {
  struct Case {
    ChartInput input;
    const char* term;     // "name YYYY-MM-DD HH:MM", or "" for none
    const char* reason;
    std::optional<std::int64_t> minutes;
    const char* before;   // adopt
    const char* after;
    const char* months;   // month pillars before → after
  };
  const Case cases[] = {
      // 立春 1984-02-05 00:19 on the birth day, no time: both charts, one minute apart.
      {birth(1984, 2, 5), "立春 1984-02-05 00:19", "unknownTime", std::nullopt, "1984-02-05 00:18", "1984-02-05 00:19",
       "乙丑→丙寅"},
      // A given time 30 minutes after 芒種 07:46: the after side is the chart as given.
      {birth(1990, 6, 6, ClockTime{8, 16}), "芒種 1990-06-06 07:46", "nearTerm", 30, "1990-06-06 07:45",
       "1990-06-06 08:16", "辛巳→壬午"},
      {birth(1990, 6, 6, ClockTime{5, 46}), "芒種 1990-06-06 07:46", "nearTerm", -120, "1990-06-06 05:46",
       "1990-06-06 07:46", "辛巳→壬午"},
      // The nearer term is the next one, not the governing one.
      {birth(1990, 6, 6, ClockTime{7, 45}), "芒種 1990-06-06 07:46", "nearTerm", -1, "1990-06-06 07:45",
       "1990-06-06 07:46", "辛巳→壬午"},
      // A term at the day's first minute: no time of the birth date lies before it.
      {birth(1964, 9, 8), "白露 1964-09-08 00:00", "unknownTime", std::nullopt, "none", "1964-09-08 00:00", "壬申→癸酉"},
      // A term at the day's last minute: the birth at 23:59 is already after it.
      {birth(2021, 2, 3), "立春 2021-02-03 23:59", "unknownTime", std::nullopt, "2021-02-03 23:58", "2021-02-03 23:59",
       "己丑→庚寅"},
      // The term was the evening before: 31 minutes after it, no time of the birth date lies before it.
      {birth(2021, 2, 4, ClockTime{0, 30}), "立春 2021-02-03 23:59", "nearTerm", 31, "none", "2021-02-04 00:30",
       "己丑→庚寅"},
      // Far enough from every term, or no term on an untimed birth day.
      {birth(1990, 6, 6, ClockTime{9, 47}), "", "", std::nullopt, "", "", ""},
      {birth(1990, 6, 6, ClockTime{5, 45}), "", "", std::nullopt, "", "", ""},
      {birth(1990, 6, 15), "", "", std::nullopt, "", "", ""},
  };
  for (const Case& c : cases) {
    const std::string label = isoDate(c.input.date) + (c.input.time ? " " + clockText(*c.input.time) : "");
    const std::optional<TermCandidates> t = termCandidates(c.input, lookupSchool(kDefaultSchoolId), calendarIndex());
    if (*c.term == '\0') {
      EXPECT_FALSE(t) << label;
      continue;
    }
    ASSERT_TRUE(t) << label;
    const CivilMoment at = jstMoment(t->termAtMs);
    EXPECT_EQ(std::string(t->termName) + " " + isoDate(at.date) + " " + clockText(at.time), c.term) << label;
    EXPECT_EQ(t->reason == TermCandidates::Reason::nearTerm ? "nearTerm" : "unknownTime", std::string(c.reason)) << label;
    EXPECT_EQ(t->minutesFromTerm, c.minutes) << label;
    EXPECT_EQ(momentText(t->before.adopt), c.before) << label;
    EXPECT_EQ(momentText(t->after.adopt), c.after) << label;
    EXPECT_EQ(kanshiLabel(t->before.digest.pillars.month) + "→" + kanshiLabel(t->after.digest.pillars.month), c.months)
        << label;
    ASSERT_FALSE(t->differences.empty()) << label;
    EXPECT_EQ(t->summary, "節入り前後の違い: " + differenceList(t->differences)) << label;
  }
}

TEST(TermCandidates, EachSideIsTheChartOfItsAdoptedTime) {
  const ChartInput input = birth(1984, 2, 5, std::nullopt, "male");
  const std::optional<TermCandidates> t = termCandidates(input, lookupSchool("shugakuin"), calendarIndex());
  ASSERT_TRUE(t);
  for (const TermCandidate* side : {&t->before, &t->after}) {
    ChartInput adopted = input;
    adopted.date = side->adopt->date;
    adopted.time = side->adopt->time;
    const Meishiki m = chartOf(adopted, "shugakuin");
    EXPECT_EQ(side->digest.schoolId, "shugakuin");
    EXPECT_EQ(side->digest.pillars.year.index, m.insen.pillars.year.index);
    EXPECT_EQ(side->digest.pillars.month.index, m.insen.pillars.month.index);
    EXPECT_EQ(side->digest.hiddenStems.month, m.insen.zokan.month);
    EXPECT_TRUE(m.warnings.empty());
  }
  // 癸亥 is yin, 甲子 yang: the male's luck periods turn round at the term.
  EXPECT_EQ(t->summary,
            "節入り前後の違い: 年柱（癸亥→甲子）、月柱（乙丑→丙寅）、年支の蔵干（壬→癸）、月支の蔵干（己→戊）、"
            "日支の蔵干（丙→戊）、頭の星（禄存星→牽牛星）、胸の星（貫索星→石門星）、腹の星（車騎星→玉堂星）、"
            "左手の星（玉堂星→石門星）、右手の星（司禄星→禄存星）、初年期の星（天報星→天馳星）、"
            "晩年期の星（天庫星→天極星）、大運の順逆（逆行→順行）");
}

// An instant with seconds (the table's are whole minutes): its own minute lies before it.
TEST(TermCandidates, AnInstantWithSecondsPutsItsMinuteBefore) {
  const CalendarIndex index = buildCalendarIndex(R"({"years": [{"year": 2000, "setsuiri": [
      {"sekki": "小寒", "at": "2000-01-06T07:01+09:00", "monthShi": 1},
      {"sekki": "立春", "at": "2000-02-04T21:40+09:00", "monthShi": 2},
      {"sekki": "立夏", "at": "2000-05-05T08:50+09:00", "monthShi": 5},
      {"sekki": "芒種", "at": "2000-06-05T07:46:30+09:00", "monthShi": 6},
      {"sekki": "小暑", "at": "2000-07-07T01:00+09:00", "monthShi": 7}]}]})");
  const SchoolPreset& school = lookupSchool(kDefaultSchoolId);
  const std::optional<TermCandidates> untimed = termCandidates(birth(2000, 6, 5), school, index);
  ASSERT_TRUE(untimed);
  EXPECT_EQ(momentText(untimed->before.adopt), "2000-06-05 07:46");
  EXPECT_EQ(momentText(untimed->after.adopt), "2000-06-05 07:47");
  const std::optional<TermCandidates> timed = termCandidates(birth(2000, 6, 5, ClockTime{7, 46}), school, index);
  ASSERT_TRUE(timed);
  EXPECT_EQ(timed->minutesFromTerm, -1);
  EXPECT_EQ(momentText(timed->before.adopt), "2000-06-05 07:46");
  EXPECT_EQ(kanshiLabel(timed->before.digest.pillars.month) + kanshiLabel(timed->after.digest.pillars.month), "辛巳壬午");
}

TEST(TermCandidates, RangeErrorsOfTheChart) {
  EXPECT_THROW(termCandidates(birth(1896, 1, 5), lookupSchool(kDefaultSchoolId), calendarIndex()), hoshido::EngineError);
  EXPECT_THROW(compareSchools(birth(1896, 1, 5, ClockTime{12, 0}), calendarIndex()), hoshido::EngineError);
}
