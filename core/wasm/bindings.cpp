// The page's entry points into the core. Each takes and returns plain values
// or JSON text; typed errors become {"error": message} here and nowhere else.
#include <emscripten/bind.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/cycle.hpp"
#include "engine/error.hpp"

namespace {

namespace engine = hoshido::engine;

std::string kanshiJson(int n) {
  const engine::Kanshi k = engine::kanshiOf(n);
  return nlohmann::ordered_json{{"index", k.index}, {"kan", k.kan}, {"shi", k.shi}, {"label", engine::kanshiLabel(k)}}.dump();
}

int dayKanshiIndex(int year, int month, int day) { return engine::dayKanshiIndex(year, month, day); }

std::string coreVersion() { return HOSHIDO_VERSION; }

}  // namespace

EMSCRIPTEN_BINDINGS(hoshido_core) {
  emscripten::function("kanshi", &kanshiJson);
  emscripten::function("dayKanshiIndex", &dayKanshiIndex);
  emscripten::function("coreVersion", &coreVersion);
}
