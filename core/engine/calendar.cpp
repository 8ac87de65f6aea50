/*
 * Turns solar-term data, from a JSON document or from the built-in row table, into a sorted
 * CalendarIndex, and uses that index to work out a birth's calendar context. Both builders parse
 * every instant with parseIsoInstant and pass the points to indexOf, which sorts them, rejects two
 * points on one instant and copies out the 立春 entries. calendarIndex builds the embedded table
 * once and shares the result. computeKoyomi finds the governing term, by minute through binary
 * search or by JST day through a scan, and the governing 立春. From these it derives the three
 * pillars, the day count from the term and at most one warning. The school registry, birth-date
 * validation and the date and time text helpers sit beside these.
 */
#include "engine/calendar.hpp"
#include "engine/solar_term_rows.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/error.hpp"
#include "engine/insen.hpp"

namespace hoshido::embedded {
extern const std::span<const hoshido::engine::SolarTermRow> solarTermRows;
}

namespace hoshido::engine {

namespace {

// Reads exactly `width` digits at text[pos]; advances pos.
std::optional<int> readDigits(std::string_view text, std::size_t& pos, std::size_t width) {
  // The bounds check comes first so the loop never reads past the text; pos only moves on success,
  // so a failed read leaves it where it was. Example: "2026" with width 4 gives 2026.
  if (pos + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += width;
  return value;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

[[noreturn]] void formatError() { throw EngineError("暦データの形式が不正です"); }

}  // namespace

// The shape is fixed: YYYY-MM-DDTHH:MM, then optional :SS with an optional fraction, then a
// required "Z" or ±HH:MM. Anything left over fails.
std::optional<std::int64_t> parseIsoInstant(std::string_view text) {
  std::size_t pos = 0;
  const auto year = readDigits(text, pos, 4);
  if (!year || !expect(text, pos, '-')) return std::nullopt;
  const auto month = readDigits(text, pos, 2);
  if (!month || !expect(text, pos, '-')) return std::nullopt;
  const auto day = readDigits(text, pos, 2);
  if (!day || !expect(text, pos, 'T')) return std::nullopt;
  const auto hour = readDigits(text, pos, 2);
  if (!hour || !expect(text, pos, ':')) return std::nullopt;
  const auto minute = readDigits(text, pos, 2);
  if (!minute) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  // jstInstant reads the fields as JST, and adding kJstOffsetMs makes them read as UTC; the zone
  // suffix below then shifts the value to the real instant.
  std::int64_t ms = jstInstant(*year, *month, *day, *hour, *minute) + kJstOffsetMs;  // as if UTC
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    const auto second = readDigits(text, pos, 2);
    if (!second || *second > 59) return std::nullopt;
    ms += *second * 1000;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      const std::size_t start = pos;
      // The first fraction digit is worth 100 ms. ".5" adds 500 and ".123" adds 123. From the
      // fourth digit on, scale is 0, so those digits are accepted but add nothing.
      int scale = 100;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        ms += (text[pos] - '0') * scale;  // digits past milliseconds add 0
        scale /= 10;
        ++pos;
      }
      // A "." with no digits after it is rejected.
      if (pos == start) return std::nullopt;
    }
  }
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
  } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '+' ? 1 : -1;
    ++pos;
    const auto offsetHour = readDigits(text, pos, 2);
    if (!offsetHour || !expect(text, pos, ':')) return std::nullopt;
    const auto offsetMinute = readDigits(text, pos, 2);
    if (!offsetMinute || *offsetHour > 23 || *offsetMinute > 59) return std::nullopt;
    // The offset is subtracted. Example: "2026-02-04T05:02+09:00" gives 05:02 UTC minus 540
    // minutes, which is 20:02 UTC on the 3rd.
    ms -= sign * (static_cast<std::int64_t>(*offsetHour) * 60 + *offsetMinute) * 60'000;
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  return ms;
}

namespace {

// Sorts the points, refuses two on one instant and picks out the 立春 entries.
CalendarIndex indexOf(std::vector<SolarTermPoint> points) {
  // Sorting comes before the check so that the input may arrive in any order. After the sort, any
  // two equal atMs values sit next to each other, and `<=` turns them into an error.
  CalendarIndex index;
  index.points = std::move(points);
  std::stable_sort(index.points.begin(), index.points.end(),
                   [](const SolarTermPoint& a, const SolarTermPoint& b) { return a.atMs < b.atMs; });
  for (std::size_t i = 1; i < index.points.size(); ++i) {
    if (index.points[i].atMs <= index.points[i - 1].atMs) {
      throw EngineError("暦データの整合性エラー: 節入りが時系列順でない");
    }
  }
  // copy_if keeps the sorted order, so risshunPoints is ascending as well and can be searched in
  // the same ways.
  std::copy_if(index.points.begin(), index.points.end(), std::back_inserter(index.risshunPoints),
               [](const SolarTermPoint& p) { return p.sekki == "立春"; });
  return index;
}

std::int64_t instantOf(std::string_view atText) {
  const std::optional<std::int64_t> atMs = parseIsoInstant(atText);
  if (!atMs) throw EngineError("暦データの日時が不正です: " + std::string(atText));
  return *atMs;
}

}  // namespace

CalendarIndex buildCalendarIndex(std::string_view calendarJson) {
  // With exceptions turned off, bad JSON comes back as a discarded value. That value is not an
  // object, so it ends up in formatError instead of throwing a parser exception.
  const nlohmann::json data = nlohmann::json::parse(calendarJson, nullptr, /*allow_exceptions=*/false);
  if (!data.is_object() || !data.contains("years") || !data["years"].is_array()) formatError();
  std::vector<SolarTermPoint> points;
  // Twelve per year is only a capacity guess. A record may hold any number of entries.
  points.reserve(data["years"].size() * 12);
  for (const auto& yearRecord : data["years"]) {
    if (!yearRecord.is_object() || !yearRecord.contains("year") || !yearRecord["year"].is_number_integer() ||
        !yearRecord.contains("setsuiri") || !yearRecord["setsuiri"].is_array()) {
      formatError();
    }
    const int calendarYear = yearRecord["year"].get<int>();
    for (const auto& entry : yearRecord["setsuiri"]) {
      if (!entry.is_object() || !entry.contains("at") || !entry.contains("sekki") || !entry["sekki"].is_string() ||
          !entry.contains("monthShi") || !entry["monthShi"].is_number_integer()) {
        formatError();
      }
      const nlohmann::json& at = entry["at"];
      // A non-string "at" is reported through its JSON dump, because there is no text to quote.
      if (!at.is_string()) throw EngineError("暦データの日時が不正です: " + at.dump());
      const std::int64_t atMs = instantOf(at.get<std::string>());
      const int monthShi = entry["monthShi"].get<int>();
      if (monthShi < 0 || monthShi > 11) formatError();
      // calendarYear is the year of the record, not of the instant. computeKoyomi takes setsunen
      // from this field of the 立春 entry.
      points.push_back({atMs, monthShi, entry["sekki"].get<std::string>(), calendarYear});
    }
  }
  return indexOf(std::move(points));
}

// Checks the same things as the JSON path on already typed rows: the monthShi range, and an
// instant that parses.
CalendarIndex buildCalendarIndex(std::span<const SolarTermRow> rows) {
  std::vector<SolarTermPoint> points;
  points.reserve(rows.size());
  for (const SolarTermRow& row : rows) {
    if (row.monthShi < 0 || row.monthShi > 11) formatError();
    points.push_back({instantOf(row.at), row.monthShi, row.sekki, row.calendarYear});
  }
  return indexOf(std::move(points));
}

const CalendarIndex& calendarIndex() {
  // call_once leaves the flag unset when the build throws, so a failed build
  // is tried again on the next call.
  static std::once_flag once;
  static CalendarIndex index;
  // Callers that arrive while the build is running wait for it. After the first success, every
  // call returns the same object.
  std::call_once(once, [] { index = buildCalendarIndex(embedded::solarTermRows); });
  return index;
}

// Requires points to be ascending by atMs. The signed bounds let high start at -1 for an empty
// vector, which gives nullopt. Example: atMs [10, 20, 30] and t = 25: mid 1 qualifies, then mid 2
// does not, so the answer is 1.
std::optional<std::size_t> findLastAtOrBefore(const std::vector<SolarTermPoint>& points, std::int64_t t) {
  std::optional<std::size_t> answer;
  std::ptrdiff_t low = 0;
  std::ptrdiff_t high = static_cast<std::ptrdiff_t>(points.size()) - 1;
  while (low <= high) {
    const std::ptrdiff_t mid = low + (high - low) / 2;
    if (points[static_cast<std::size_t>(mid)].atMs <= t) {
      answer = static_cast<std::size_t>(mid);
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return answer;
}

namespace {

// The last point whose JST day starts at or before the given day start: a
// birth on a term's day belongs to that term whatever its time.
std::optional<std::size_t> findLastOnOrBeforeDay(const std::vector<SolarTermPoint>& points, std::int64_t dayStart) {
  // The scan has no early exit, and the last match is kept. Because the points ascend, that match
  // is the latest term whose JST day has begun by dayStart.
  std::optional<std::size_t> answer;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (jstDayStart(points[i].atMs) <= dayStart) answer = i;
  }
  return answer;
}

std::string plainDate(const CivilDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// A birth this far past the final table entry counts as outside the data.
constexpr std::int64_t kRangeAfterLastTermMs = 35 * kMsPerDay;  // 3,024,000,000 ms

}  // namespace

CivilMoment jstMoment(std::int64_t t) {
  // floorDiv keeps instants before the epoch on the right day.
  const std::int64_t minuteOfDay = floorDiv(t - jstDayStart(t), 60'000);  // 0–1439
  return {jstCivilDate(t), {static_cast<int>(minuteOfDay / 60), static_cast<int>(minuteOfDay % 60)}};
}

std::string isoDate(const CivilDate& date) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string clockText(const ClockTime& time) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
  return text;
}

// lower_bound finds the first point at or after dayStart, and the check keeps it only when it also
// falls before the next day starts.
const SolarTermPoint* firstPointOnDay(const std::vector<SolarTermPoint>& points, std::int64_t dayStart) {
  const auto it = std::lower_bound(points.begin(), points.end(), dayStart,
                                   [](const SolarTermPoint& p, std::int64_t t) { return p.atMs < t; });
  return it != points.end() && jstDayStart(it->atMs) == dayStart ? &*it : nullptr;
}

// Both presets count by minute and fall back to 12:00. They differ only in the rounding of the
// start age and in how the term's own day is counted.
const std::vector<SchoolPreset>& schoolRegistry() {
  static const std::vector<SchoolPreset> registry = {
      {"takao-standard", "高尾学館式（標準）", YearBoundary::risshun, SetsuiriPrecision::minute, &kStandardZokanTable,
       {12, 0}, RitsuunRounding::round, ZokanDayCount::sameDayZero},
      {"shugakuin", "朱学院式", YearBoundary::risshun, SetsuiriPrecision::minute, &kStandardZokanTable, {12, 0},
       RitsuunRounding::ceil, ZokanDayCount::sameDayOne},
  };
  return registry;
}

const SchoolPreset& lookupSchool(std::string_view id) {
  for (const SchoolPreset& school : schoolRegistry()) {
    if (school.id == id) return school;
  }
  throw EngineError("未知の流派です: " + std::string(id));
}

ChartInput defaultChartInput() { return ChartInput{{1990, 6, 15}, ClockTime{12, 0}, "female", ""}; }

// The year is not range-checked. Example: 2023-02-30 gives "2023年2月は28日までです".
std::optional<std::string> validateBirthDate(const ChartInput& input) {
  const CivilDate& d = input.date;
  if (d.month < 1 || d.month > 12) return "月は1〜12で入力してください";
  const int lastDay = daysInMonth(d.year, d.month);
  if (d.day < 1 || d.day > lastDay) {
    return std::to_string(d.year) + "年" + std::to_string(d.month) + "月は" + std::to_string(lastDay) + "日までです";
  }
  return std::nullopt;
}

std::int64_t birthInstant(const ChartInput& input, const SchoolPreset& school) {
  const ClockTime clock = input.time.value_or(school.unknownTimeFallback);
  return jstInstant(input.date.year, input.date.month, input.date.day, clock.hour, clock.minute);
}

int daysFromTerm(std::int64_t birthMs, std::int64_t termAtMs, ZokanDayCount zokanDayCount) {
  // Only JST day starts are compared, so the clock time makes no difference. Example: term on 2/4,
  // birth on 2/6 gives elapsed 2; sameDayZero returns 2 and sameDayOne returns 3. A birth on the
  // term's day gives 1 under both rules.
  const std::int64_t elapsedDays = floorDiv(jstDayStart(birthMs) - jstDayStart(termAtMs), kMsPerDay);
  return static_cast<int>(std::max<std::int64_t>(1, elapsedDays + (zokanDayCount == ZokanDayCount::sameDayOne ? 1 : 0)));
}

KoyomiResult computeKoyomi(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index) {
  const ClockTime clock = input.time.value_or(school.unknownTimeFallback);
  const CivilDate& date = input.date;
  const std::int64_t birth = birthInstant(input, school);
  const std::int64_t birthDay = jstDayStart(birth);
  const bool byDay = school.setsuiriPrecision == SetsuiriPrecision::day;

  // The school's precision decides the search. The same rule is applied to all points and to the
  // 立春 points, so the month and the year always change by the same rule.
  const auto governingAt = [&](const std::vector<SolarTermPoint>& points) {
    return byDay ? findLastOnOrBeforeDay(points, birthDay) : findLastAtOrBefore(points, birth);
  };
  const std::optional<std::size_t> governing = governingAt(index.points);
  // The range fails when the birth comes before the first point, or when it is 35 or more days
  // after the last point.
  if (!governing || index.points.empty() || birth >= index.points.back().atMs + kRangeAfterLastTermMs) {
    throw EngineError("暦データの範囲外です: " + plainDate(date));
  }
  const std::optional<std::size_t> risshun = governingAt(index.risshunPoints);
  if (!risshun) throw EngineError("暦データの範囲外です（立春データなし）: " + std::to_string(date.year) + "年");

  const SolarTermPoint& term = index.points[*governing];
  KoyomiResult result;
  Koyomi& k = result.koyomi;
  // Example: a birth on 2026-01-20 is governed by the 立春 of the 2025 record, so setsunen is 2025
  // and the year pillar is 2025's.
  k.setsunen = index.risshunPoints[*risshun].calendarYear;
  k.daysFromSetsuiri = daysFromTerm(birth, term.atMs, school.zokanDayCount);
  k.yearKanshi = kanshiOf(yearKanshiIndex(k.setsunen));
  // The month pillar depends on the year stem as well as on the governing term's branch, so it has
  // to be computed after yearKanshi.
  k.monthKanshi = kanshiOf(monthKanshiIndex(k.yearKanshi.kan, term.monthShi));
  // The day pillar comes from the civil date alone. Neither the time nor the term affects it.
  k.dayKanshi = kanshiOf(dayKanshiIndex(date.year, date.month, date.day));
  k.governingSekki = {term.sekki, term.atMs};

  // The warning applies only when a fallback time was used with minute precision. In that case a
  // term falling on the birth day could put the real birth on either side.
  if (!input.time && !byDay) {
    if (const SolarTermPoint* onDay = firstPointOnDay(index.points, birthDay)) {
      result.warnings.push_back("節入り日（" + onDay->sekki + "）の生まれですが出生時刻が未指定のため、" +
                                std::to_string(clock.hour) + "時" + std::to_string(clock.minute) +
                                "分と仮定しました。時刻によって月柱・蔵干が変わる可能性があります。");
    }
  }
  return result;
}

}  // namespace hoshido::engine
