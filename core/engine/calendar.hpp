#pragma once
// Solar-term calendar: the built-in table of 節入り instants indexed for
// lookup, the school presets, birth-date validation and the calendar context
// (koyomi) of a birth: its three pillars, governing term and solar-term year.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cycle.hpp"

namespace hoshido::engine {

struct ZokanTable;  // hidden-stem table, defined with the chart record

// One solar-term entry of the built-in table.
struct SolarTermPoint {
  std::int64_t atMs = 0;
  int monthShi = 0;      // branch of the month the term opens
  std::string sekki;     // term name, e.g. "立春"
  int calendarYear = 0;  // civil year of the table record holding the entry
};

struct CalendarIndex {
  std::vector<SolarTermPoint> points;         // every entry, ascending by atMs
  std::vector<SolarTermPoint> risshunPoints;  // the 立春 entries, same order
};

// Parses the calendar JSON ({"meta", "years": [{"year", "setsuiri": [...]}]}).
// Throws EngineError "暦データの日時が不正です: <at>" for an unparsable
// instant and "暦データの整合性エラー: 節入りが時系列順でない" when two
// entries share an instant.
CalendarIndex buildCalendarIndex(std::string_view calendarJson);

// The index of the built-in table, built on first use and kept. A failed
// build is not remembered: the next call tries again.
const CalendarIndex& calendarIndex();

// Index of the last point with atMs <= t, or nullopt.
std::optional<std::size_t> findLastAtOrBefore(const std::vector<SolarTermPoint>& points, std::int64_t t);

// The first point whose instant lies on the JST day starting at dayStart, or nullptr.
const SolarTermPoint* firstPointOnDay(const std::vector<SolarTermPoint>& points, std::int64_t dayStart);

// "2026-02-04T05:02+09:00" (any offset, "Z", optional seconds and fraction)
// to milliseconds since the epoch; nullopt when not a valid date-time.
std::optional<std::int64_t> parseIsoInstant(std::string_view text);

struct ClockTime {
  int hour = 12;   // 0–23
  int minute = 0;  // 0–59
  friend constexpr bool operator==(const ClockTime&, const ClockTime&) = default;
};

// A civil moment to the minute, as the input form takes it.
struct CivilMoment {
  CivilDate date;
  ClockTime time;
};

// The JST civil moment of an instant, seconds dropped.
CivilMoment jstMoment(std::int64_t t);
// "YYYY-MM-DD" and "HH:MM".
std::string isoDate(const CivilDate& date);
std::string clockText(const ClockTime& time);

// The rules a school may choose. Each is an enumeration, so a preset naming a
// rule that does not exist does not compile.
enum class YearBoundary { risshun };  // the only rule
// Which solar term governs a birth: the last instant at or before the birth
// (minute), or the last term on or before the birth's calendar day (day).
enum class SetsuiriPrecision { minute, day };
// The start age of the luck periods from the day distance / 3: halves up, up, or down.
enum class RitsuunRounding { round, ceil, floor };
// The day count from the solar term for the hidden stem: the term's own day
// counts as 0 (then at least 1) or as 1.
enum class ZokanDayCount { sameDayZero, sameDayOne };

struct SchoolPreset {
  std::string_view id;
  std::string_view label;
  YearBoundary yearBoundary = YearBoundary::risshun;
  SetsuiriPrecision setsuiriPrecision = SetsuiriPrecision::minute;
  const ZokanTable* zokanTable = nullptr;
  ClockTime unknownTimeFallback;
  RitsuunRounding ritsuunRounding = RitsuunRounding::round;
  ZokanDayCount zokanDayCount = ZokanDayCount::sameDayZero;
};

inline constexpr std::string_view kDefaultSchoolId = "takao-standard";

// The registry in display order: takao-standard, shugakuin.
const std::vector<SchoolPreset>& schoolRegistry();
// Throws EngineError "未知の流派です: <id>".
const SchoolPreset& lookupSchool(std::string_view id);

struct ChartInput {
  CivilDate date;
  std::optional<ClockTime> time;  // absent when the birth time is unknown
  std::string gender = "female";  // "male" or "female"
  std::string name;
};

// The program's starting input: 1990-06-15 12:00, female, no name.
ChartInput defaultChartInput();

// Month and day range checks; the message for the user, or nullopt when valid.
// (Non-integer fields cannot reach a ChartInput; readers of untyped input
// report them as "生年月日が未入力です", see chartInputFromJson.)
std::optional<std::string> validateBirthDate(const ChartInput& input);

struct GoverningSekki {
  std::string name;
  std::int64_t atMs = 0;
};

struct Koyomi {
  Kanshi yearKanshi;
  Kanshi monthKanshi;
  Kanshi dayKanshi;
  int daysFromSetsuiri = 1;
  GoverningSekki governingSekki;
  int setsunen = 0;  // civil year of the last 立春 at or before birth
};

struct KoyomiResult {
  Koyomi koyomi;
  std::vector<std::string> warnings;  // at most one
};

// The instant a chart is reckoned from: the birth time, or the school's
// fallback time when none is given.
std::int64_t birthInstant(const ChartInput& input, const SchoolPreset& school);

// Days since the governing term by JST calendar days, per the school's
// zokanDayCount (sameDayOne counts the term's own day as 1); at least 1.
int daysFromTerm(std::int64_t birthMs, std::int64_t termAtMs, ZokanDayCount zokanDayCount);

// Throws EngineError "暦データの範囲外です: y-m-d" or
// "暦データの範囲外です（立春データなし）: <year>年".
KoyomiResult computeKoyomi(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index);

}  // namespace hoshido::engine
