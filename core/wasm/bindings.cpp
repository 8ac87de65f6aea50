// The page's entry points into the core. Each takes and returns plain values
// or JSON text; typed errors become {"error": message} here and nowhere else.
#include <emscripten/bind.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "texts/install.hpp"
#include "texts/terms.hpp"

namespace {

namespace engine = hoshido::engine;
using Json = nlohmann::ordered_json;

std::string errorJson(const std::string& message) { return Json{{"error", message}}.dump(); }

std::string kanshiJson(int n) {
  const engine::Kanshi k = engine::kanshiOf(n);
  return Json{{"index", k.index}, {"kan", k.kan}, {"shi", k.shi}, {"label", engine::kanshiLabel(k)}}.dump();
}

int dayKanshiIndex(int year, int month, int day) { return engine::dayKanshiIndex(year, month, day); }

std::string coreVersion() { return HOSHIDO_VERSION; }

// [{"id", "label"}] in registry order.
std::string schools() {
  Json list = Json::array();
  for (const engine::SchoolPreset& s : engine::schoolRegistry()) list.push_back({{"id", s.id}, {"label", s.label}});
  return list.dump();
}

engine::TextOverrides overridesFromJson(const std::string& text) {
  engine::TextOverrides overrides;
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return overrides;
  for (const auto& [id, list] : parsed.items()) {
    if (!list.is_array()) continue;
    auto& paragraphs = overrides[id];
    for (const auto& p : list)
      if (p.is_string()) paragraphs.push_back(p.get<std::string>());
  }
  return overrides;
}

// {"bundle": …} or {"error": message}.
std::string buildChartBundle(const std::string& inputJson, const std::string& schoolId,
                             const std::string& overridesJson, const std::string& tone) {
  try {
    const nlohmann::json input = nlohmann::json::parse(inputJson);
    const engine::ChartBundleResult result =
        engine::buildChartBundleFromJson(input, schoolId, overridesFromJson(overridesJson), tone);
    if (!result.bundle) return errorJson(result.error);
    return Json{{"bundle", engine::toJson(*result.bundle)}}.dump();
  } catch (const hoshido::EngineError& e) {
    return errorJson(e.what());
  } catch (const nlohmann::json::exception& e) {
    return errorJson(e.what());
  }
}

// {"ok": true} or {"error": message}: the page's exact texts.
std::string installTextBundle(const std::string& bundleText) {
  const hoshido::texts::InstallResult result = hoshido::texts::installTextBundle(bundleText);
  return result.ok ? Json{{"ok", true}}.dump() : errorJson(result.error);
}

// [{"key", "defaultLabel", "hint", "group"}] in display order.
std::string termDefinitions() {
  Json list = Json::array();
  for (const auto& d : hoshido::texts::kTermDefinitions)
    list.push_back({{"key", d.key}, {"defaultLabel", d.defaultLabel}, {"hint", d.hint}, {"group", d.group}});
  return list.dump();
}

}  // namespace

EMSCRIPTEN_BINDINGS(hoshido_core) {
  emscripten::function("kanshi", &kanshiJson);
  emscripten::function("dayKanshiIndex", &dayKanshiIndex);
  emscripten::function("coreVersion", &coreVersion);
  emscripten::function("schools", &schools);
  emscripten::function("buildChartBundle", &buildChartBundle);
  emscripten::function("installTextBundle", &installTextBundle);
  emscripten::function("termDefinitions", &termDefinitions);
}
