// The page's entry points into the core: every call of api/'s table under
// its name, the tables and texts, JSON text in and out; plain numbers where
// the page asks for numbers.
#include <emscripten/bind.h>

#include <cstddef>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/calls.hpp"
#include "engine/cycle.hpp"
#include "engine/fortune.hpp"

namespace {

namespace api = hoshido::api;
namespace engine = hoshido::engine;

// The call at a place of the table; embind passes std::string.
template <std::size_t Index>
std::string call(const std::string& request) {
  return api::callJson(api::calls()[Index], request);
}

// Binds every call of the table under its name.
template <std::size_t... Index>
void bindCalls(std::index_sequence<Index...>) {
  (emscripten::function(api::calls()[Index].name.data(), &call<Index>), ...);
}

// The names of the table, for the page's check that its typed map has them all.
std::string callNames() {
  nlohmann::json names = nlohmann::json::array();
  for (const api::Call& c : api::calls()) names.push_back(c.name);
  return names.dump();
}

template <std::string (*Entry)(std::string_view)>
std::string viaString(const std::string& request) {
  return Entry(request);
}

int dayKanshiIndex(int year, int month, int day) { return engine::dayKanshiIndex(year, month, day); }
std::string coreVersion() { return HOSHIDO_VERSION; }
int ageOf(int year, int birthYear, int setsunen, const std::string& mode) {
  return engine::ageOf(year, birthYear, setsunen, mode);
}
std::string applyTerms(const std::string& text, const std::string& pairs) { return api::applyTermsJson(text, pairs); }
std::string applyTermsToList(const std::string& list, const std::string& pairs) {
  return api::applyTermsToListJson(list, pairs);
}

}  // namespace

EMSCRIPTEN_BINDINGS(hoshido_core) {
  emscripten::function("kanshi", &api::kanshiJson);
  emscripten::function("dayKanshiIndex", &dayKanshiIndex);
  emscripten::function("coreVersion", &coreVersion);
  emscripten::function("schools", &api::schoolsJson);
  emscripten::function("cycleTables", &api::cycleTablesJson);
  emscripten::function("coreTables", &api::coreTablesJson);
  emscripten::function("installTextBundle", &viaString<api::installTextBundleJson>);
  emscripten::function("textCatalogue", &api::textCatalogueJson);
  emscripten::function("textVocabulary", &api::textVocabularyJson);
  emscripten::function("resolvePassage", &viaString<api::resolvePassageJson>);
  emscripten::function("termPairs", &viaString<api::termPairsJson>);
  emscripten::function("applyTerms", &applyTerms);
  emscripten::function("applyTermsToList", &applyTermsToList);
  bindCalls(std::make_index_sequence<api::kCallCount>{});
  emscripten::function("callNames", &callNames);
  emscripten::function("ageDisplayModes", &api::ageDisplayModesJson);
  emscripten::function("ageOf", &ageOf);
}
