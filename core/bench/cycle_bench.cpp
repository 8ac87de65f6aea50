/*
 * Times the day-pillar index for every day from 1900 through 1999 by walking Julian day numbers
 * and converting each back to a civil date before indexing it.
 */
#include <benchmark/benchmark.h>

#include "engine/cycle.hpp"

using namespace hoshido::engine;

static void BM_DayPillarsOfACentury(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    for (std::int64_t jdn = julianDayNumber(1900, 1, 1); jdn < julianDayNumber(2000, 1, 1); ++jdn) {
      const CivilDate d = civilDateOfJdn(jdn);
      sum += dayKanshiIndex(d.year, d.month, d.day);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DayPillarsOfACentury);
