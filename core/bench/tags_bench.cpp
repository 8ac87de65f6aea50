#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"

namespace {

// One slice of the register's tag upgrade: 25 inputs spread over the range, as JSON text in and out.
std::string sliceRequest() {
  nlohmann::ordered_json inputs = nlohmann::ordered_json::array();
  for (int i = 0; i < 25; ++i) {
    inputs.push_back({{"date", {{"year", 1930 + (i * 7) % 80}, {"month", 1 + i % 12}, {"day", 1 + (i * 7) % 28}}},
                      {"time", {{"hour", i % 24}, {"minute", (i * 13) % 60}}},
                      {"gender", i % 2 ? "male" : "female"}});
  }
  return nlohmann::ordered_json{{"inputs", inputs}}.dump();
}

void BM_SchoolTagsOfASlice(benchmark::State& state) {
  const std::string request = sliceRequest();
  for (auto _ : state) {
    std::string answer = hoshido::api::callJson("schoolTags", request);
    benchmark::DoNotOptimize(answer);
  }
  state.SetItemsProcessed(state.iterations() * 25);
}
BENCHMARK(BM_SchoolTagsOfASlice);

}  // namespace
