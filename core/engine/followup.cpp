/*
 * Gathers dated reminders for each client over a window of months: changes of luck period, clashes
 * brought by a visiting luck or annual pillar, entry into and exit from annual void years, void
 * months, birthdays, a due date after the last consultation and the next appointment.
 * clientFollowupEvents computes one client's chart and luck periods, then passes each source
 * through a Collector, which filters by the window and stamps the client index. followupEvents
 * runs this for each client, sets aside any client whose computation throws, and sorts the merged
 * list by date, kind and client.
 */
#include "engine/followup.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <tuple>

#include "engine/error.hpp"
#include "engine/fortune.hpp"
#include "engine/isouhou.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {
namespace {

// Civil months counted from year 0, so a window is a plain range.
constexpr int monthNumber(int year, int month) { return year * 12 + month - 1; }

constexpr std::array<std::string_view, 3> kPillarLabels = {"年柱", "月柱", "日柱"};

// The annual fortune (and with it the annual void period) turns at 立春, in February.
constexpr int kYearTurnMonth = 2;

// Zero-pads to two digits, so 7 gives "07".
std::string pad2(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The same day n months later, or the month's last day when it is shorter.
CivilDate addMonths(const CivilDate& date, int n) {
  // Working on month numbers means a year boundary needs no special case: year 10, month 12 plus 2
  // gives 131 + 2 = 133, which floorDiv and floorMod turn back into year 11, month 2. The day is
  // then clamped to that month's length.
  const int a = monthNumber(date.year, date.month) + n;
  const int year = static_cast<int>(floorDiv(a, 12)), month = floorMod(a, 12) + 1;
  return {year, month, std::min(date.day, daysInMonth(year, month))};
}

// Only these two interaction kinds raise clash events; every other interaction in a row is
// ignored.
bool isClash(InteractionKind kind) { return kind == InteractionKind::tenkokuChichu || kind == InteractionKind::taichu; }

struct Collector {
  std::size_t client;
  int first;  // month numbers of the window, inclusive
  int last;
  std::vector<FollowupEvent> events;

  bool inWindow(int year, int month) const {
    const int m = monthNumber(year, month);
    return m >= first && m <= last;
  }
  // Returns the new event so the caller can set kanshi or age. The reference is valid only until
  // the next add, because emplace_back may move the vector's storage.
  FollowupEvent& add(FollowupKind kind, FollowupDate date, std::string text) {
    FollowupEvent& e = events.emplace_back();
    e.client = client;
    e.kind = kind;
    e.date = date;
    e.text = std::move(text);
    return e;
  }
  // One event per 天剋地冲 or 対冲 of a visiting pillar ("年運" or "大運").
  void addClashes(std::string_view source, const FortuneRow& row, FollowupDate date) {
    for (const Interaction& i : row.isohou) {
      // Interactions with no pillar are skipped; otherwise only the first listed pillar is named
      // in the text.
      if (!isClash(i.kind) || i.pillars.empty()) continue;
      const std::string_view pillar = kPillarLabels[static_cast<std::size_t>(i.pillars[0])];
      add(FollowupKind::clash, date,
          std::string(source) + " " + kanshiLabel(row.kanshi) + " × " + std::string(pillar) + " " +
              std::string(i.name()))
          .kanshi = row.kanshi;
    }
  }
};

}  // namespace

// A day of 0 marks a month-only date, printed as year and month with no day part.
std::string FollowupDate::text() const {
  std::string s = std::to_string(year) + "-" + pad2(month);
  if (day > 0) s += "-" + pad2(day);
  return s;
}

std::vector<FollowupEvent> clientFollowupEvents(const FollowupClient& client, std::size_t clientIndex,
                                                const FollowupWindow& window, const SchoolPreset& school,
                                                const CalendarIndex& index) {
  // A birth date that fails validation throws here, and followupEvents turns that into a skipped
  // entry for this client.
  if (auto message = validateBirthDate(client.input)) throw EngineError(*message);
  const Meishiki meishiki = computeMeishiki(client.input, school, index);
  const Daiun daiun = computeDaiun(meishiki, school, index);
  const CivilDate& birth = client.input.date;

  // The window covers window.months months, both ends inclusive: a start at month 11 with 4 months
  // covers months 11 and 12 and months 1 and 2 of the next year.
  Collector c{clientIndex, monthNumber(window.year, window.month),
              monthNumber(window.year, window.month) + window.months - 1, {}};
  const int firstYear = static_cast<int>(floorDiv(c.first, 12));
  const int lastYear = static_cast<int>(floorDiv(c.last, 12));

  // Luck periods, dated to the birth month of the year whose age opens them
  // (the year the hundred-year table starts the period in).
  for (const FortuneRow& period : daiun.periods) {
    // A period's start falls in the birth month of year setsunen plus its start age, with day 0,
    // and is kept only if that month lies inside the window.
    const int year = meishiki.koyomi.setsunen + *period.startAge;
    if (!c.inWindow(year, birth.month)) continue;
    const FollowupDate date{year, birth.month, 0};
    std::string text = "大運が " + kanshiLabel(period.kanshi) + " に替わる（" + std::to_string(*period.startAge) + "歳〜）";
    if (period.isTenchusatsu) text += "・大運天中殺";
    FollowupEvent& e = c.add(FollowupKind::daiun, date, std::move(text));
    e.kanshi = period.kanshi;
    e.age = *period.startAge;
    // Called only after e is filled in, since adding clash events may invalidate e.
    c.addClashes("大運", period, date);
  }

  // Annual rows from the year before the window to the year after, so that a
  // void period's first and last year are known at the window's edges.
  const std::vector<FortuneRow> years = computeNenun(meishiki, firstYear - 1, lastYear - firstYear + 3);
  // The rows start one year early and number lastYear − firstYear + 3, so rows 1 to size−2 are the
  // window's years, each with a neighbour on both sides. Entry into or exit from a void year is
  // detected by comparing each row with the row before it.
  for (std::size_t i = 1; i + 1 < years.size(); ++i) {
    const FortuneRow& row = years[i];
    const int year = row.at->year;
    // Annual events are dated to February, the turn month, so a year counts only when its February
    // lies inside the window; the example window from month 11 to month 2 keeps just the second
    // year.
    if (!c.inWindow(year, kYearTurnMonth)) continue;
    const FollowupDate date{year, kYearTurnMonth, 0};
    const bool before = years[i - 1].isTenchusatsu;
    if (row.isTenchusatsu && !before) {
      c.add(FollowupKind::tenchusatsuYear, date,
            "年運天中殺に入る（" + std::to_string(year) + "年 " + kanshiLabel(row.kanshi) + "）")
          .kanshi = row.kanshi;
    } else if (!row.isTenchusatsu && before) {
      c.add(FollowupKind::tenchusatsuYear, date,
            "年運天中殺が明ける（" + std::to_string(year) + "年 " + kanshiLabel(row.kanshi) + "）")
          .kanshi = row.kanshi;
    }
    c.addClashes("年運", row, date);
  }

  // Month rows cover exactly the window's months, and only void months yield events.
  for (const FortuneRow& row : computeGetsuun(meishiki, window.year, window.month, window.months)) {
    if (!row.isTenchusatsu) continue;
    c.add(FollowupKind::tenchusatsuMonth, {row.at->year, *row.at->month, 0},
          "月運天中殺（" + kanshiLabel(row.kanshi) + "）")
        .kanshi = row.kanshi;
  }

  for (int year = firstYear; year <= lastYear; ++year) {
    const int age = year - birth.year;
    // Ages of 0 and below are skipped, so the birth year itself gives no birthday.
    if (age <= 0 || !c.inWindow(year, birth.month)) continue;
    // 29 February falls on the 28th in common years.
    const FollowupDate date{year, birth.month, std::min(birth.day, daysInMonth(year, birth.month))};
    c.add(FollowupKind::birthday, date, "誕生日（" + std::to_string(age) + "歳）").age = age;
  }

  if (!client.consultations.empty()) {
    // Only the latest consultation matters; it is found by comparing year, month and day.
    const CivilDate last = *std::max_element(
        client.consultations.begin(), client.consultations.end(),
        [](const CivilDate& a, const CivilDate& b) { return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day); });
    const CivilDate due = addMonths(last, window.quietMonths);
    // The due date has no lower bound, so one that falls before the window is still listed;
    // overdue is set only when it falls strictly before today.
    if (monthNumber(due.year, due.month) <= c.last) {
      FollowupEvent& e = c.add(FollowupKind::noConsultation, {due.year, due.month, due.day},
                               "最終鑑定 " + isoDate(last) + " から" + std::to_string(window.quietMonths) + "か月");
      e.overdue = std::tie(due.year, due.month, due.day) <
                  std::tie(window.today.year, window.today.month, window.today.day);
    }
  }

  if (const auto& next = client.nextAppointment; next && c.inWindow(next->year, next->month)) {
    c.add(FollowupKind::appointment, {next->year, next->month, next->day}, "次回予約");
  }
  return std::move(c.events);
}

bool followupBefore(const FollowupEvent& a, const FollowupEvent& b) {
  // Ties on the date fall back to the declared order of the event kind, then to the client index.
  // Month-only events, with day 0, sort before the dated events of the same month.
  return std::tie(a.date.year, a.date.month, a.date.day, a.kind, a.client) <
         std::tie(b.date.year, b.date.month, b.date.day, b.kind, b.client);
}

FollowupResult followupEvents(const std::vector<FollowupClient>& clients, const FollowupWindow& window,
                              const SchoolPreset& school, const CalendarIndex& index) {
  FollowupResult result;
  for (std::size_t i = 0; i < clients.size(); ++i) {
    // Any std::exception from one client, validation failures included, is recorded in skipped
    // with the client's index and message, and the remaining clients still run.
    try {
      std::vector<FollowupEvent> events = clientFollowupEvents(clients[i], i, window, school, index);
      result.events.insert(result.events.end(), std::make_move_iterator(events.begin()),
                           std::make_move_iterator(events.end()));
    } catch (const std::exception& e) {
      result.skipped.push_back({i, e.what()});
    }
  }
  // stable_sort keeps the collection order for events that compare equal on every key.
  std::stable_sort(result.events.begin(), result.events.end(), followupBefore);
  return result;
}

}  // namespace hoshido::engine
