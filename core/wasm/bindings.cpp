// The page's entry points into the core: the calls of api/ under the names
// the page uses, JSON text in and out; plain numbers where the page asks for
// numbers.
#include <emscripten/bind.h>

#include <string>

#include "api/calls.hpp"
#include "engine/cycle.hpp"
#include "engine/fortune.hpp"

namespace {

namespace api = hoshido::api;
namespace engine = hoshido::engine;

// A call of the table by name; embind passes std::string.
template <const char* Name>
std::string call(const std::string& request) {
  // Looked up once per instantiation, on the first call, and cached in a function-local static.
  // Name must be a name findCall knows, because the result is dereferenced.
  static const api::Call* const found = api::findCall(Name);
  return api::callJson(*found, request);
}

// Adapts an entry taking string_view to the std::string signature that embind binds. The view
// lives only for the call.
template <std::string (*Entry)(std::string_view)>
std::string viaString(const std::string& request) {
  return Entry(request);
}

// Thin wrappers so the page gets plain numbers and strings rather than JSON text.
int dayKanshiIndex(int year, int month, int day) { return engine::dayKanshiIndex(year, month, day); }
std::string coreVersion() { return HOSHIDO_VERSION; }
int ageOf(int year, int birthYear, int setsunen, const std::string& mode) {
  return engine::ageOf(year, birthYear, setsunen, mode);
}
// Gives embind std::string parameters for api functions that take two views.
std::string applyTerms(const std::string& text, const std::string& pairs) { return api::applyTermsJson(text, pairs); }
std::string applyTermsToList(const std::string& list, const std::string& pairs) {
  return api::applyTermsToListJson(list, pairs);
}

// Named char arrays, because a string literal cannot be a template argument. Each text is both the
// page's function name and the name looked up in the call table.
constexpr char kChartBundle[] = "chartBundle";
constexpr char kDiagnosisModules[] = "diagnosisModules";
constexpr char kCompatibility[] = "compatibility";
constexpr char kMonthCalendar[] = "monthCalendar";
constexpr char kFortuneRows[] = "fortuneRows";
constexpr char kHundredYearRows[] = "hundredYearRows";
constexpr char kFamily[] = "family";
constexpr char kPieSlices[] = "pieSlices";
constexpr char kSchoolComparison[] = "schoolComparison";
constexpr char kTermCandidates[] = "termCandidates";
constexpr char kSummerTime[] = "summerTime";
constexpr char kSchoolTags[] = "schoolTags";
constexpr char kFollowup[] = "followup";
constexpr char kGroupCompatibility[] = "groupCompatibility";

}  // namespace

// The first argument is the name the page calls. Request-based views go through the call table via
// call<>. Fixed data and plain-number helpers bind their functions directly.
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
  emscripten::function("chartBundle", &call<kChartBundle>);
  emscripten::function("diagnosisModules", &call<kDiagnosisModules>);
  emscripten::function("compatibility", &call<kCompatibility>);
  emscripten::function("monthCalendar", &call<kMonthCalendar>);
  emscripten::function("fortuneRows", &call<kFortuneRows>);
  emscripten::function("hundredYearRows", &call<kHundredYearRows>);
  emscripten::function("family", &call<kFamily>);
  emscripten::function("pieSlices", &call<kPieSlices>);
  emscripten::function("schoolComparison", &call<kSchoolComparison>);
  emscripten::function("termCandidates", &call<kTermCandidates>);
  emscripten::function("summerTime", &call<kSummerTime>);
  emscripten::function("schoolTags", &call<kSchoolTags>);
  emscripten::function("followup", &call<kFollowup>);
  emscripten::function("groupCompatibility", &call<kGroupCompatibility>);
  emscripten::function("ageDisplayModes", &api::ageDisplayModesJson);
  emscripten::function("ageOf", &ageOf);
}
