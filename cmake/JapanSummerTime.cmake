# japan_summer_time(<out.hpp>): writes, at configure time, a C++ header with
# Japan's daylight-saving periods as the system's time-zone database records
# them (zdump from the Debian package tzdata), so the periods are never typed
# by hand:
#   inline constexpr SummerTimeRow kJapanSummerTimeRows[] = {{start, end, std, dst}, …};
# start and end are the UTC fields {year, month, day, hour, minute, second} of
# the instants the clocks changed; std and dst the offsets in seconds.
function(japan_summer_time OUT)
  find_program(HOSHIDO_ZDUMP zdump NO_CMAKE_FIND_ROOT_PATH)
  if(NOT HOSHIDO_ZDUMP)
    message(FATAL_ERROR "zdump not found: install the Debian packages libc-bin and tzdata "
                        "(Japan's summer-time periods are read from the time-zone database)")
  endif()
  execute_process(
    COMMAND ${HOSHIDO_ZDUMP} -v -c 1947,1953 Asia/Tokyo
    OUTPUT_VARIABLE dump
    RESULT_VARIABLE status)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  string(REPLACE "\n" ";" lines "${dump}")
  set(rows "")
  set(count 0)
  set(previousDst 0)
  set(previousOffset "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^Asia/Tokyo +[A-Z][a-z][a-z] ([A-Z][a-z][a-z]) +([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([0-9]+) UT = .* isdst=([01]) gmtoff=(-?[0-9]+)$")
      continue()
    endif()
    list(FIND months ${CMAKE_MATCH_1} month)
    math(EXPR month "${month} + 1")
    set(dst ${CMAKE_MATCH_7})
    set(offset ${CMAKE_MATCH_8})
    # Leading zeros would make C++ octal literals.
    set(fields "")
    foreach(value ${CMAKE_MATCH_6} ${month} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5})
      string(REGEX REPLACE "^0+([0-9])" "\\1" value "${value}")
      list(APPEND fields ${value})
    endforeach()
    list(JOIN fields ", " fields)
    set(fields "{${fields}}")
    if(dst AND NOT previousDst)
      set(start "${fields}")
      set(standardOffset ${previousOffset})
      set(daylightOffset ${offset})
    elseif(previousDst AND NOT dst)
      string(APPEND rows "    {${start}, ${fields}, ${standardOffset}, ${daylightOffset}},\n")
      math(EXPR count "${count} + 1")
    endif()
    set(previousDst ${dst})
    set(previousOffset ${offset})
  endforeach()
  if(NOT status EQUAL 0 OR count EQUAL 0)
    message(FATAL_ERROR "No daylight-saving periods for Asia/Tokyo in the time-zone database "
                        "(zdump: ${status}): install the Debian package tzdata")
  endif()
  file(WRITE ${OUT}.new "// Generated at configure time by `zdump -v -c 1947,1953 Asia/Tokyo`; do not edit.
#pragma once
#include \"engine/summer_time.hpp\"

namespace hoshido::embedded {
inline constexpr engine::SummerTimeRow kJapanSummerTimeRows[] = {
${rows}};
}  // namespace hoshido::embedded
")
  configure_file(${OUT}.new ${OUT} COPYONLY)
  file(REMOVE ${OUT}.new)
  message(STATUS "Japan's summer time: ${count} periods from the time-zone database")
endfunction()
