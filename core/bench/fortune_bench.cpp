/*
 * Benchmarks the fortune engine: luck periods, hundred-year rows, month calendars, compatibility
 * and whole chart bundles, the last also rendered as JSON text. Four fixed births feed every case.
 * Their charts are computed once, on first use, so the timed loops measure only the call under
 * test. Each loop steps a counter through the four people, so successive iterations work on
 * different charts.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "engine/aisho.hpp"
#include "engine/calendar.hpp"
#include "engine/fortune.hpp"
#include "engine/fortune_json.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"

using namespace hoshido::engine;

namespace {

// Births spread over the range and both directions of the luck periods.
const std::array<ChartInput, 4> kPeople = {
    ChartInput{{1990, 6, 15}, ClockTime{12, 0}, "female", ""},
    ChartInput{{1960, 1, 19}, ClockTime{12, 0}, "male", ""},
    ChartInput{{1923, 9, 1}, ClockTime{11, 58}, "male", ""},
    ChartInput{{2051, 5, 5}, std::nullopt, "female", ""},
};

const std::array<Meishiki, 4>& charts() {
  // The lambda runs only on the first call to charts(), because it initializes a function-local
  // static, so building the four charts stays out of every timed loop.
  static const std::array<Meishiki, 4> all = [] {
    const SchoolPreset& school = lookupSchool("takao-standard");
    return std::array<Meishiki, 4>{computeMeishiki(kPeople[0], school, calendarIndex()),
                                   computeMeishiki(kPeople[1], school, calendarIndex()),
                                   computeMeishiki(kPeople[2], school, calendarIndex()),
                                   computeMeishiki(kPeople[3], school, calendarIndex())};
  }();
  return all;
}

void BM_ComputeDaiun(benchmark::State& state) {
  const SchoolPreset& school = lookupSchool("takao-standard");
  const CalendarIndex& index = calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    // i++ % 4 rotates through the four charts; the school and index are looked up before the loop,
    // so their lookup is not timed.
    Daiun d = computeDaiun(charts()[i++ % 4], school, index);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_ComputeDaiun);

// The hundred-year table's rows: 101 annual rows from the solar-term year.
void BM_HundredYearRows(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const Meishiki& m = charts()[i++ % 4];
    std::vector<FortuneRow> rows = computeNenun(m, m.koyomi.setsunen, 101);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_HundredYearRows);

void BM_ComputeMonthCalendar(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // The month and the chart both come from the same counter: i = 5 gives June 2026 with the
    // second chart.
    MonthCalendar cal = computeMonthCalendar(2026, static_cast<int>(i % 12) + 1, charts()[i % 4]);
    ++i;
    benchmark::DoNotOptimize(cal);
  }
}
BENCHMARK(BM_ComputeMonthCalendar);

void BM_ComputeAisho(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    // Pairs each chart with the next one, wrapping around: i = 3 compares chart 3 with chart 0.
    Aisho a = computeAisho(charts()[i % 4].insen.pillars, charts()[(i + 1) % 4].insen.pillars);
    ++i;
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_ComputeAisho);

// The whole bundle of one keystroke: chart, luck periods, twelve annual rows, board.
void BM_BuildChartBundleFull(benchmark::State& state) {
  // Called once before the loop, so any first-use cost of the calendar index falls outside the
  // timed iterations.
  calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    ChartBundleResult r = buildChartBundle(kPeople[i++ % 4], "takao-standard", {}, {}, {}, 2025);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BuildChartBundleFull);

// The same bundle as the JSON text the page parses.
void BM_BuildChartBundleFullAsJsonText(benchmark::State& state) {
  calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    ChartBundleResult r = buildChartBundle(kPeople[i++ % 4], "takao-standard", {}, {}, {}, 2025);
    // The timing covers building the JSON tree as well as serializing it.
    std::string text = toJson(*r.bundle).dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildChartBundleFullAsJsonText);

}  // namespace
