#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chart_fixtures.hpp"
#include "engine/summer_time.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

namespace {

std::string text(const CivilMoment& m) { return isoDate(m.date) + " " + clockText(m.time); }

std::optional<SummerTimeNote> noteAt(int y, int mo, int d, int h, int mi) {
  return summerTimeAt(birth(y, mo, d, ClockTime{h, mi}));
}

}  // namespace

// Japan kept summer time 1948–1951: clocks went forward from 00:00 to 01:00
// on the first day and back from 01:00 to 00:00 on the last, so the first
// day's 00:00–00:59 never happened and the last day's came twice.
TEST(SummerTime, TheFourPeriodsFromTheTimeZoneDatabase) {
  struct Period {
    int year;
    int startMonth, startDay;  // clocks showed 01:00 after 23:59 of the day before
    int endMonth, endDay;      // clocks went back from 01:00 to 00:00
  };
  const Period periods[] = {{1948, 5, 2, 9, 12}, {1949, 4, 3, 9, 11}, {1950, 5, 7, 9, 10}, {1951, 5, 6, 9, 9}};
  ASSERT_EQ(japanSummerTimePeriods().size(), std::size(periods));
  for (const Period& p : periods) {
    const std::string from = isoDate({p.year, p.startMonth, p.startDay}) + " 01:00";
    const std::string until = isoDate({p.year, p.endMonth, p.endDay}) + " 01:00";
    const std::optional<SummerTimeNote> first = noteAt(p.year, p.startMonth, p.startDay, 1, 0);
    ASSERT_TRUE(first) << from;
    EXPECT_EQ(text(first->from), from);
    EXPECT_EQ(text(first->until), until);
    EXPECT_EQ(text(first->standard), isoDate({p.year, p.startMonth, p.startDay}) + " 00:00");
    EXPECT_FALSE(first->ambiguous) << from;

    const std::optional<SummerTimeNote> last = noteAt(p.year, p.endMonth, p.endDay, 0, 59);
    ASSERT_TRUE(last) << until;
    EXPECT_EQ(text(last->from), from);
    EXPECT_EQ(text(last->standard), isoDate({p.year, p.endMonth, p.endDay - 1}) + " 23:59");
    EXPECT_TRUE(last->ambiguous) << until;

    // Outside: the day before's last minute, the skipped hour, and the end's first minute.
    EXPECT_FALSE(noteAt(p.year, p.startMonth, p.startDay - 1, 23, 59)) << from;
    EXPECT_FALSE(noteAt(p.year, p.startMonth, p.startDay, 0, 59)) << from;
    EXPECT_FALSE(noteAt(p.year, p.endMonth, p.endDay, 1, 0)) << until;
  }
}

TEST(SummerTime, StandardTimeAndTheRepeatedHour) {
  struct Case {
    ChartInput input;
    const char* standard;  // "" for no note
    bool ambiguous;
  };
  const Case cases[] = {
      {birth(1949, 7, 1, ClockTime{0, 30}), "1949-06-30 23:30", false},  // back over midnight
      {birth(1950, 8, 15, ClockTime{12, 0}), "1950-08-15 11:00", false},
      {birth(1948, 9, 11, ClockTime{23, 59}), "1948-09-11 22:59", false},  // the last hour before the clocks went back
      {birth(1948, 9, 12, ClockTime{0, 0}), "1948-09-11 23:00", true},     // shown twice: in summer time and after
      {birth(1950, 8, 15), "", false},                                     // no time, no note
      {birth(1952, 8, 15, ClockTime{12, 0}), "", false},
      {birth(1947, 8, 15, ClockTime{12, 0}), "", false},
  };
  for (const Case& c : cases) {
    const std::string label = isoDate(c.input.date) + (c.input.time ? " " + clockText(*c.input.time) : "");
    const std::optional<SummerTimeNote> note = summerTimeAt(c.input);
    if (*c.standard == '\0') {
      EXPECT_FALSE(note) << label;
      continue;
    }
    ASSERT_TRUE(note) << label;
    EXPECT_EQ(text(note->standard), c.standard) << label;
    EXPECT_EQ(note->ambiguous, c.ambiguous) << label;
  }
}
