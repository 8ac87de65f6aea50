#pragma once
// The solar-term table as compiled into the program: rows as the table file
// writes them (cmake/SolarTermRowsScript.cmake generates them from
// engine/data/solar_terms.json), so no JSON is parsed at start-up.
#include <span>

#include "engine/calendar.hpp"

namespace hoshido::engine {

// One row of the table: the term, its instant as ISO text with offset, and
// the branch of the month it opens.
struct SolarTermRow {
  int calendarYear;
  const char* sekki;
  const char* at;
  int monthShi;
};

// buildCalendarIndex for rows already read, with the same checks of the
// instants and their order.
CalendarIndex buildCalendarIndex(std::span<const SolarTermRow> rows);

}  // namespace hoshido::engine
