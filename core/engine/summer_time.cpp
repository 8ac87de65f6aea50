/*
 * Converts the generated summer-time rows into millisecond periods at compile time and tests a
 * chart's clock-time birth moment against them. Readings and instants are both expressed as
 * milliseconds "as if UTC", so each period's bounds plus its daylight offset give the range of
 * clock readings that period covers.
 */
#include "engine/summer_time.hpp"

#include <array>

#include "japan_summer_time_rows.hpp"

namespace hoshido::engine {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;

constexpr std::int64_t utcInstant(const UtcFields& f) {
  return (julianDayNumber(f.year, f.month, f.day) - kEpochJdn) * kMsPerDay +
         ((static_cast<std::int64_t>(f.hour) * 60 + f.minute) * 60 + f.second) * kMsPerSecond;
}

// Clock readings as milliseconds "as if UTC", so that a reading and an
// instant plus its offset compare directly.
constexpr std::int64_t clockReading(const CivilMoment& m) {
  return jstInstant(m.date.year, m.date.month, m.date.day, m.time.hour, m.time.minute) + kJstOffsetMs;
}
CivilMoment momentOfReading(std::int64_t reading) { return jstMoment(reading - kJstOffsetMs); }

// Runs at compile time. Each row's UTC fields become epoch milliseconds, and its offsets are
// converted from seconds to milliseconds.
constexpr auto kPeriods = [] {
  std::array<SummerTimePeriod, std::size(embedded::kJapanSummerTimeRows)> periods{};
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const SummerTimeRow& row = embedded::kJapanSummerTimeRows[i];
    periods[i] = {utcInstant(row.start), utcInstant(row.end), row.standardOffset * kMsPerSecond,
                  row.daylightOffset * kMsPerSecond};
  }
  return periods;
}();

}  // namespace

std::span<const SummerTimePeriod> japanSummerTimePeriods() { return kPeriods; }

std::optional<SummerTimeNote> summerTimeAt(const ChartInput& input) {
  if (!input.time) return std::nullopt;
  const std::int64_t reading = clockReading({input.date, *input.time});
  for (const SummerTimePeriod& p : kPeriods) {
    // These are the period's limits as the clocks displayed them. A reading in the skipped hour
    // lies below from, because the clocks jumped from start plus standard offset to start plus
    // daylight offset, so such a reading matches no period.
    const std::int64_t from = p.startMs + p.daylightOffsetMs;
    const std::int64_t until = p.endMs + p.daylightOffsetMs;
    if (reading < from || reading >= until) continue;
    // This is how far the clocks ran ahead. With offsets of 9h and 10h, ahead is 1h, so a reading
    // of 10:30 becomes a standard time of 09:30.
    const std::int64_t ahead = p.daylightOffsetMs - p.standardOffsetMs;
    // After the clocks went back they showed the period's last hour again.
    return SummerTimeNote{momentOfReading(from), momentOfReading(until), momentOfReading(reading - ahead),
                          reading >= p.endMs + p.standardOffsetMs};
  }
  // The reading falls outside every period, or inside a skipped hour.
  return std::nullopt;
}

}  // namespace hoshido::engine
