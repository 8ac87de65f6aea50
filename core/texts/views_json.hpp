#pragma once
// JSON entry points for the page's fortune, calendar and diagram views: the
// month calendar, fortune rows with their headline interaction, the
// hundred-year rows, the family tree with the element graph, pie slices and
// the age display modes. None throws; a failure comes back as
// {"error": message}. The year, month and day are always parameters.
//
// A chart request is {"input": ChartInput, "schoolId"?} (the default school
// when absent); the chart is checked in the chart bundle's order: the school,
// the date fields, the date's range, then the calendar range.
#include <string>
#include <string_view>

namespace hoshido::texts {

// chart request + {"year", "month"} → {"calendar": MonthCalendar}.
std::string monthCalendarJson(std::string_view requestJson);

// chart request + {"from": {"year"} | {"year", "month"} | {"year", "month", "day"}, "count": 1–1000}
// → {"rows": [FortuneRow + "strongest": {"name", "category", "against", "phenomenon"} | null]}:
// annual, monthly or daily rows by the precision of `from`.
std::string fortuneRowsJson(std::string_view requestJson);

// chart request → {"rows": [{"row", "periodIndex", "opensPeriod"}]}: ages 0–100.
std::string hundredYearRowsJson(std::string_view requestJson);

// chart request → {"family": FamilyTree, "graph": ElementGraph}; the gender is the input's.
std::string familyJson(std::string_view requestJson);

// {"items": [{"key", "value"}], "startAngleDeg"?, "labelRadius"?} → {"slices": [PieSlice]}.
std::string pieSlicesJson(std::string_view requestJson);

// [{"id", "label", "description"}], the default mode first.
std::string ageDisplayModesJson();

}  // namespace hoshido::texts
