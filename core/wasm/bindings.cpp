// The page's entry points into the core. Each takes and returns plain values
// or JSON text; typed errors become {"error": message} at this boundary (the
// text core's JSON entry points already answer that way).
#include <emscripten/bind.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/fortune.hpp"
#include "texts/chart_json.hpp"
#include "texts/texts_json.hpp"
#include "texts/views_json.hpp"

namespace {

namespace engine = hoshido::engine;
namespace texts = hoshido::texts;
using Json = nlohmann::ordered_json;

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

// The fixed cycle tables, so the page never keeps copies of its own:
// {"stems": [{"glyph", "element", "yinYang"}], "branches": [{"glyph", "element", "yinYang"}]}.
std::string cycleTables() {
  Json stems = Json::array(), branches = Json::array();
  for (int kan = 0; kan < 10; ++kan) {
    stems.push_back({{"glyph", engine::stemGlyph(kan)},
                     {"element", engine::elementGlyph(engine::stemElement(kan))},
                     {"yinYang", engine::yinYangGlyph(engine::isYangStem(kan))}});
  }
  for (int shi = 0; shi < 12; ++shi) {
    branches.push_back({{"glyph", engine::branchGlyph(shi)},
                        {"element", engine::elementGlyph(engine::branchElement(shi))},
                        {"yinYang", engine::yinYangGlyph(engine::isYangBranch(shi))}});
  }
  return Json{{"stems", stems}, {"branches", branches}}.dump();
}

// JSON text in, JSON text out: embind passes std::string; the entry points take views.
template <std::string (*Entry)(std::string_view)>
std::string viaString(const std::string& request) {
  return Entry(request);
}

int ageOf(int year, int birthYear, int setsunen, const std::string& mode) {
  return engine::ageOf(year, birthYear, setsunen, mode);
}

std::string applyTerms(const std::string& text, const std::string& pairs) { return texts::applyTermsJson(text, pairs); }
std::string applyTermsToList(const std::string& list, const std::string& pairs) {
  return texts::applyTermsToListJson(list, pairs);
}

}  // namespace

EMSCRIPTEN_BINDINGS(hoshido_core) {
  emscripten::function("kanshi", &kanshiJson);
  emscripten::function("dayKanshiIndex", &dayKanshiIndex);
  emscripten::function("coreVersion", &coreVersion);
  emscripten::function("schools", &schools);
  emscripten::function("cycleTables", &cycleTables);
  emscripten::function("installTextBundle", &viaString<texts::installTextBundleJson>);
  emscripten::function("textCatalogue", &texts::textCatalogueJson);
  emscripten::function("textVocabulary", &texts::textVocabularyJson);
  emscripten::function("resolvePassage", &viaString<texts::resolvePassageJson>);
  emscripten::function("termPairs", &viaString<texts::termPairsJson>);
  emscripten::function("applyTerms", &applyTerms);
  emscripten::function("applyTermsToList", &applyTermsToList);
  emscripten::function("chartBundle", &viaString<texts::chartBundleJson>);
  emscripten::function("diagnosisModules", &viaString<texts::diagnosisModulesJson>);
  emscripten::function("compatibility", &viaString<texts::compatibilityJson>);
  emscripten::function("monthCalendar", &viaString<texts::monthCalendarJson>);
  emscripten::function("fortuneRows", &viaString<texts::fortuneRowsJson>);
  emscripten::function("hundredYearRows", &viaString<texts::hundredYearRowsJson>);
  emscripten::function("family", &viaString<texts::familyJson>);
  emscripten::function("pieSlices", &viaString<texts::pieSlicesJson>);
  emscripten::function("ageDisplayModes", &texts::ageDisplayModesJson);
  emscripten::function("ageOf", &ageOf);
}
