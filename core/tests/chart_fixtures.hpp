#pragma once
// Small helpers shared by the engine tests: charts from plain date fields.
#include <optional>
#include <string>

#include "engine/calendar.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine::testing {

inline ChartInput birth(int y, int m, int d, std::optional<ClockTime> time = std::nullopt,
                        std::string gender = "female") {
  return ChartInput{{y, m, d}, time, std::move(gender), ""};
}

inline Meishiki chartOf(const ChartInput& input, std::string_view school = kDefaultSchoolId) {
  return computeMeishiki(input, lookupSchool(school), calendarIndex());
}

inline std::string pillarsText(const Koyomi& k) {
  return kanshiLabel(k.yearKanshi) + " " + kanshiLabel(k.monthKanshi) + " " + kanshiLabel(k.dayKanshi);
}

// An insen from three pillar indices and the selected hidden stems, with the
// standard table's hidden-stem lists.
inline Insen insenOf(int year, int month, int day, int zokanYear, int zokanMonth, int zokanDay) {
  Insen insen;
  insen.pillars = {kanshiOf(year), kanshiOf(month), kanshiOf(day)};
  insen.zokan = {zokanYear, zokanMonth, zokanDay};
  insen.nijuhachigen = {kStandardZokanTable[insen.pillars.year.shi].nijuhachigen,
                        kStandardZokanTable[insen.pillars.month.shi].nijuhachigen,
                        kStandardZokanTable[insen.pillars.day.shi].nijuhachigen};
  return insen;
}

}  // namespace hoshido::engine::testing
