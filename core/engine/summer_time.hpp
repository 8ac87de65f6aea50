#pragma once
// Japan's summer time (1948–1951): clocks ran one hour ahead of standard time.
// A birth time given in clock time inside one of those periods is one hour
// later than the standard time the charts reckon in. The periods come from
// the system's time-zone database at build time (cmake/JapanSummerTime.cmake).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/calendar.hpp"
#include "engine/json_writer.hpp"
#include "engine/records_json.hpp"

namespace hoshido::engine {

// UTC calendar fields of an instant, as the time-zone database prints them.
struct UtcFields {
  int year, month, day, hour, minute, second;
};

// One period as generated: the instants the clocks went forward and back,
// and the offsets from UTC in seconds outside and inside it.
struct SummerTimeRow {
  UtcFields start;
  UtcFields end;
  int standardOffset;
  int daylightOffset;
};

struct SummerTimePeriod {
  std::int64_t startMs = 0;  // the clocks went forward
  std::int64_t endMs = 0;    // the clocks went back
  std::int64_t standardOffsetMs = 0;
  std::int64_t daylightOffsetMs = 0;
};

// Every period of the time-zone database, in time order.
std::span<const SummerTimePeriod> japanSummerTimePeriods();

struct SummerTimeNote {
  CivilMoment from;      // the period in clock time as the clocks showed it: its first minute
  CivilMoment until;     // the clock time the period ended at (the clocks went back from it)
  CivilMoment standard;  // the given clock time as standard time
  bool ambiguous = false;  // the clocks showed the given time twice: in the period and after it
};

// The note for a birth date and time given in clock time inside a period;
// none without a time, outside every period, or in the hour the clocks skipped.
std::optional<SummerTimeNote> summerTimeAt(const ChartInput& input);

// {"from": "YYYY-MM-DD HH:MM", "until": …, "standard": {"date", "time"}, "ambiguous"}
template <JsonWriter W>
void write(W& w, const SummerTimeNote& n) {
  const auto text = [](const CivilMoment& m) { return isoDate(m.date) + " " + clockText(m.time); };
  w.beginObject();
  member(w, "from", text(n.from));
  member(w, "until", text(n.until));
  member(w, "standard", n.standard);
  member(w, "ambiguous", n.ambiguous);
  w.endObject();
}

}  // namespace hoshido::engine
