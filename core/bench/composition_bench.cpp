// What the interpretation composer adds to a chart bundle, with the real text
// bundle installed: the bundle with and without composition, the composition
// alone, and the page's JSON entry point. The bundle text is read from the
// file named by HOSHIDO_TEXT_BUNDLE (a merged plain bundle), or merged from
// content/ with the project's merge script when node is available; without
// either the cases are skipped.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "api/calls.hpp"
#include "texts/install.hpp"
#include "texts/interpretation.hpp"

using namespace hoshido;
using engine::ChartInput;
using engine::ClockTime;

namespace {

const std::array<ChartInput, 4> kBirths = {
    ChartInput{{1990, 6, 15}, ClockTime{12, 0}, "female", ""},
    ChartInput{{1984, 2, 5}, std::nullopt, "male", ""},
    ChartInput{{1923, 9, 1}, ClockTime{11, 58}, "male", "山田"},
    ChartInput{{2051, 5, 5}, ClockTime{3, 30}, "female", ""},
};
constexpr int kStartYear = 2025;  // the annual rows of a page started in 2026

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The real bundle's text, or empty when none can be found.
std::string realBundleText() {
  if (const char* path = std::getenv("HOSHIDO_TEXT_BUNDLE"); path != nullptr && *path != '\0') return readFile(path);
  const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  const std::filesystem::path merge = source / "tools/content/merge.mjs";
  if (!std::filesystem::exists(merge)) return {};
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "hoshido-bench-texts.json";
  const std::string command = "node \"" + merge.string() + "\" \"" + (source / "content").string() + "\" \"" +
                              out.string() + "\" 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return readFile(out);
}

// Installs the real bundle once; false (and the benchmark skipped) when there is none.
bool realBundleInstalled(benchmark::State& state) {
  static const std::optional<std::string> problem = []() -> std::optional<std::string> {
    const std::string text = realBundleText();
    if (text.empty()) return "no text bundle: set HOSHIDO_TEXT_BUNDLE or make node available";
    const texts::InstallResult r = texts::installTextBundle(text);
    if (!r.ok) return "text bundle not installed: " + r.error;
    return std::nullopt;
  }();
  if (problem) state.SkipWithError(problem->c_str());
  return !problem;
}

void BM_BundleWithoutComposition(benchmark::State& state) {
  if (!realBundleInstalled(state)) return;
  engine::calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    engine::ChartBundleResult r =
        engine::buildChartBundle(kBirths[i++ % kBirths.size()], "takao-standard", {}, "standard", {}, kStartYear);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BundleWithoutComposition);

void BM_BundleWithComposition(benchmark::State& state) {
  if (!realBundleInstalled(state)) return;
  engine::calendarIndex();
  const engine::InterpretationComposer composer = texts::interpretationComposer();
  std::size_t i = 0;
  for (auto _ : state) {
    engine::ChartBundleResult r =
        engine::buildChartBundle(kBirths[i++ % kBirths.size()], "takao-standard", {}, "standard", composer, kStartYear);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_BundleWithComposition);

// The difference of the two above, measured directly: the composer on ready charts.
void BM_CompositionAlone(benchmark::State& state) {
  if (!realBundleInstalled(state)) return;
  std::vector<engine::Meishiki> charts;
  for (const ChartInput& birth : kBirths) {
    charts.push_back(engine::computeMeishiki(birth, engine::lookupSchool("takao-standard"), engine::calendarIndex()));
  }
  const engine::TextOverrides overrides;
  std::size_t i = 0;
  for (auto _ : state) {
    const engine::Meishiki& m = charts[i++ % charts.size()];
    engine::Interpretation text = texts::composeInterpretation(engine::InterpretationRequest{
        m.insen, m.yosen, m.suuriho, m.shugoshin, m.kakukyoku, overrides, m.tenchusatsu, "standard"});
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_CompositionAlone);

// What the page asks for on every keystroke, JSON text in and out, without and with texts.
void BM_BundleJsonWithoutComposition(benchmark::State& state) {
  if (!realBundleInstalled(state)) return;
  engine::calendarIndex();
  std::size_t i = 0;
  for (auto _ : state) {
    engine::ChartBundleResult r =
        engine::buildChartBundle(kBirths[i++ % kBirths.size()], "takao-standard", {}, "standard", {}, kStartYear);
    std::string text = nlohmann::ordered_json{{"bundle", engine::toJson(*r.bundle)}}.dump();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_BundleJsonWithoutComposition);

void BM_ChartBundleJson(benchmark::State& state) {
  if (!realBundleInstalled(state)) return;
  std::array<std::string, kBirths.size()> requests;
  for (std::size_t b = 0; b < kBirths.size(); ++b) {
    requests[b] = nlohmann::ordered_json{{"input", engine::toJson(kBirths[b])},
                                         {"schoolId", "takao-standard"},
                                         {"textOverrides", nlohmann::ordered_json::object()},
                                         {"tone", "standard"},
                                         {"today", {{"year", kStartYear + 1}, {"month", 6}, {"day", 15}}}}
                      .dump();
  }
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = api::callJson("chartBundle", requests[i++ % requests.size()]);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ChartBundleJson);

}  // namespace
