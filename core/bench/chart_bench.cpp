#include <benchmark/benchmark.h>

#include <array>

#include "engine/calendar.hpp"
#include "engine/family.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"

using namespace hoshido::engine;

namespace hoshido::embedded {
extern const std::string_view solarTermsJson;
}

namespace {

// A handful of births spread over the range, cycled so no single path is favoured.
const std::array<ChartInput, 4> kBirths = {
    ChartInput{{1990, 6, 15}, ClockTime{12, 0}, "female", ""},
    ChartInput{{1984, 2, 5}, std::nullopt, "male", ""},
    ChartInput{{1923, 9, 1}, ClockTime{11, 58}, "male", "山田"},
    ChartInput{{2051, 5, 5}, ClockTime{3, 30}, "female", ""},
};

void BM_ComputeMeishiki(benchmark::State& state) {
  const CalendarIndex& index = calendarIndex();
  const SchoolPreset& school = lookupSchool("takao-standard");
  std::size_t i = 0;
  for (auto _ : state) {
    Meishiki m = computeMeishiki(kBirths[i++ % kBirths.size()], school, index);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_ComputeMeishiki);

// The bundle as far as it exists: school lookup, validation, chart record.
void BM_BuildChartBundle(benchmark::State& state) {
  calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    ChartBundleResult r = buildChartBundle(kBirths[i++ % kBirths.size()], "shugakuin");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BuildChartBundle);

// What the page receives: the bundle written out as JSON text.
void BM_BuildChartBundleAsJsonText(benchmark::State& state) {
  calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    ChartBundleResult r = buildChartBundle(kBirths[i++ % kBirths.size()], "takao-standard");
    std::string text = toJson(*r.bundle).dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BuildChartBundleAsJsonText);

void BM_FamilyTreeAndGraph(benchmark::State& state) {
  const Insen insen = computeMeishiki(kBirths[0], lookupSchool("takao-standard"), calendarIndex()).insen;
  for (auto _ : state) {
    FamilyTree tree = computeFamilyTree(insen, "male");
    ElementGraph graph = computeSoukokuHiwa(insen);
    benchmark::DoNotOptimize(tree);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_FamilyTreeAndGraph);

// Once per process: parsing the built-in table into the index.
void BM_BuildCalendarIndex(benchmark::State& state) {
  for (auto _ : state) {
    CalendarIndex index = buildCalendarIndex(hoshido::embedded::solarTermsJson);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK(BM_BuildCalendarIndex)->Unit(benchmark::kMillisecond);

}  // namespace
