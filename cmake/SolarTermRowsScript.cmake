# Writes the solar-term table (INPUT, the generated solar_terms.json) as a
# C++ array of rows, so the program reads the table without parsing JSON at
# start-up. The file is the generator's own output, one term per line:
#   {"year": 1896, "setsuiri": [
#     {"sekki": "小寒", "at": "1896-01-06T03:56+09:00", "monthShi": 1},
# Any other line inside "years" stops the build. Brackets and semicolons
# would bend CMake's lists, so they become < > and , before the split.
file(READ ${INPUT} text)
string(REPLACE ";" "," text "${text}")
string(REPLACE "[" "<" text "${text}")
string(REPLACE "]" ">" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(rows "")
set(count 0)
set(year "")
set(inYears FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^  \"years\": <$")
    set(inYears TRUE)
  elseif(NOT inYears)
    continue()
  elseif(line MATCHES "^    {\"year\": (-?[0-9]+), \"setsuiri\": <$")
    set(year ${CMAKE_MATCH_1})
  elseif(line MATCHES "^      {\"sekki\": \"([^\"]+)\", \"at\": \"([^\"]+)\", \"monthShi\": ([0-9]+)},?$")
    if(year STREQUAL "")
      message(FATAL_ERROR "${INPUT}: a term outside a year: ${line}")
    endif()
    string(APPEND rows "    {${year}, \"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\", ${CMAKE_MATCH_3}},\n")
    math(EXPR count "${count} + 1")
  elseif(line MATCHES "^    >},?$")
    set(year "")
  elseif(line MATCHES "^  >")
    set(inYears FALSE)
  else()
    message(FATAL_ERROR "${INPUT}: unexpected line in the table: ${line}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${INPUT}: no solar terms found")
endif()
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include <span>

#include \"engine/solar_term_rows.hpp\"

namespace hoshido::embedded {
namespace {
constexpr engine::SolarTermRow kRows[] = {
${rows}};
}  // namespace
extern const std::span<const engine::SolarTermRow> solarTermRows;
const std::span<const engine::SolarTermRow> solarTermRows(kRows);
}  // namespace hoshido::embedded
")
