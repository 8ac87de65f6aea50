/*
 * Answers three JSON requests: a chart bundle, the overall-diagnosis modules, and a compatibility
 * result with its texts. Each entry point runs its body inside guarded, passing the request text
 * and a lambda over the parsed request. The small readers textMember, intMember and member return
 * a default when a member is absent or has another type, so a missing field becomes a default
 * instead of an error. bundleFor is shared by the bundle and module entry points and works out the
 * first annual year from today's date. pillarsOf gives the compatibility entry point either
 * explicit kanshi indexes or pillars computed from a birth input.
 */
#include "texts/chart_json.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "texts/json_entry.hpp"

#include "engine/aisho.hpp"
#include "engine/calendar.hpp"
#include "engine/error.hpp"
#include "engine/fortune_json.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "texts/aisho_texts.hpp"
#include "texts/interpretation.hpp"
#include "texts/modules.hpp"
#include "texts/texts_json.hpp"

namespace hoshido::texts {
namespace {

using Json = nlohmann::ordered_json;

// A member that is present but not a string also yields the fallback, so a number sent where text
// is expected quietly becomes the default.
std::string textMember(const Json& object, const char* name, std::string fallback = {}) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The object check lets callers chain member() results: intMember(member(request, "today"),
// "year") gives nullopt when today is missing. Only integer-typed numbers count, so 2024.0 also
// gives nullopt.
std::optional<int> intMember(const Json& object, const char* name) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// Returns a copy, or a null Json when the member is absent, so lookups can be chained on missing
// members without checks.
Json member(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it == object.end() ? Json() : *it;
}

engine::ChartBundleResult bundleFor(const Json& request, const engine::InterpretationComposer& composer,
                                    const TextOverrides& overrides, std::string_view tone) {
  const std::optional<int> todayYear = intMember(member(request, "today"), "year");
  // With today's year 2025, the annual rows start at 2024. Without a today year, startYear stays
  // empty and is passed on as nullopt.
  const std::optional<int> startYear = todayYear ? std::optional<int>(*todayYear - 1) : std::nullopt;
  return engine::buildChartBundleFromJson(member(request, "input"), textMember(request, "schoolId"), overrides, tone,
                                          composer, startYear);
}

// An object under "pillars" takes precedence over "input". All three of year, month and day must
// be integers; if any is missing, EngineError is thrown. Otherwise the birth date is validated
// before the chart is computed with the given school, and the pillars are read from the chart's
// insen side.
engine::PillarValues<engine::Kanshi> pillarsOf(const Json& person, const engine::SchoolPreset& school) {
  const Json pillars = member(person, "pillars");
  if (pillars.is_object()) {
    const auto y = intMember(pillars, "year"), m = intMember(pillars, "month"), d = intMember(pillars, "day");
    if (!y || !m || !d) throw EngineError("命式の柱が不正です");
    return {engine::kanshiOf(*y), engine::kanshiOf(*m), engine::kanshiOf(*d)};
  }
  const engine::ChartInput input = engine::chartInputFromJson(member(person, "input"));
  if (const auto message = engine::validateBirthDate(input)) throw EngineError(*message);
  engine::verifyEngineTables();
  return engine::computeMeishiki(input, school, engine::calendarIndex()).insen.pillars;
}

}  // namespace

std::string chartBundleJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const TextOverrides overrides = textOverridesFromJson(member(request, "textOverrides"));
    const engine::ChartBundleResult result =
        bundleFor(request, interpretationComposer(), overrides, textMember(request, "tone"));
    // A failed build returns the builder's own error message in the error shape.
    if (!result.bundle) return errorJson(result.error);
    // Written straight to text: the page recomputes this on every keystroke,
    // and building the tree first costs most of the call.
    engine::JsonTextWriter w;
    w.beginObject();
    w.key("bundle");
    engine::write(w, *result.bundle);
    w.endObject();
    return w.take();
  });
}

std::string diagnosisModulesJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const Tone tone = toneOrStandard(textMember(request, "tone"));
    const Json today = member(request, "today");
    const std::string ageMode = textMember(request, "ageDisplayMode", std::string(engine::kDefaultAgeDisplayMode));
    const TermPairs pairs = termPairs(labelOverridesFromJson(member(request, "labelOverrides")));

    ModuleTemplates templates;
    // Custom texts use the same parser as text overrides and are copied id by id into the module
    // templates.
    for (const auto& [id, lines] : textOverridesFromJson(member(request, "customTexts"))) templates[id] = lines;

    std::optional<engine::ChartBundle> bundle;
    std::optional<ModuleContext> context;
    // A chart is built only when "input" is present and not null. In that case today's year and
    // month are both required, and a missing month alone already gives the error.
    if (!member(request, "input").is_null()) {
      const auto year = intMember(today, "year"), month = intMember(today, "month");
      if (!year || !month) return errorJson("今日の日付がありません");
      // Passes an empty composer, empty overrides and an empty tone; the context built below reads
      // only the chart's meishiki, daiun and nenun.
      engine::ChartBundleResult result = bundleFor(request, {}, {}, {});
      if (!result.bundle) return errorJson(result.error);
      bundle = std::move(result.bundle);
      // The context holds pointers into bundle, so bundle must stay alive while context is used;
      // both live until the lambda returns.
      context = ModuleContext{&bundle->meishiki, &bundle->daiun, &bundle->nenun, ageMode, *year, *month};
    }

    std::vector<std::string> ids;
    // Non-string entries are skipped, while the order and any duplicates are kept. Without an
    // "ids" array, every id in kFortuneModuleIds is used in its order.
    if (const Json wanted = member(request, "ids"); wanted.is_array()) {
      for (const Json& id : wanted) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
      }
    } else {
      for (std::string_view id : kFortuneModuleIds) ids.emplace_back(id);
    }

    Json modules = Json::array();
    for (const std::string& id : ids) {
      const ModuleDefinition* definition = fortuneModule(id);
      // An unknown id is skipped silently rather than reported.
      if (definition == nullptr) continue;
      // Without an input, the resolver receives a null context.
      const ModuleOutput out = resolveModuleOutput(id, context ? &*context : nullptr, templates, tone, pairs);
      modules.push_back({{"id", definition->id},
                         {"title", definition->title},
                         {"displayTitle", moduleDisplayTitle(definition->title)},
                         {"description", applyTerms(definition->description, pairs)},
                         {"basis", applyTerms(definition->basis, pairs)},
                         {"heading", out.heading},
                         {"paragraphs", out.paragraphs},
                         {"isCustom", out.isCustom}});
    }
    return Json{{"modules", modules}}.dump();
  });
}

std::string compatibilityJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    // An absent or non-string schoolId falls back to kDefaultSchoolId.
    const engine::SchoolPreset& school = engine::lookupSchool(textMember(request, "schoolId", std::string(engine::kDefaultSchoolId)));
    const TextOverrides overrides = textOverridesFromJson(member(request, "textOverrides"));
    const RelationMode mode = relationModeFromId(textMember(request, "mode"));
    const auto pillars1 = pillarsOf(member(request, "person1"), school);
    const auto pillars2 = pillarsOf(member(request, "person2"), school);
    const engine::Aisho aisho = engine::computeAisho(pillars1, pillars2, overrides, nikkanDescriber());

    Json interactions = Json::array();
    // Keeps the first match for each name in match order, so a name matched twice gets one entry
    // with one text.
    std::vector<std::string_view> seen;
    for (const engine::AishoMatch& match : aisho.ihouhoMatches) {
      const std::string_view name = match.name();
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      interactions.push_back(
          {{"name", name}, {"paragraphs", interactionText(name, mode, ihouhoDescription(name, overrides))}});
    }
    const Json texts = {
        {"relationshipType", relationshipTypeText(aisho.uchuban.relationshipType, mode)},
        {"dayStem", dayStemText(aisho.nikkanRelation.type, mode, aisho.nikkanRelation.description)},
        {"interactions", interactions}};
    return Json{{"aisho", engine::toJson(aisho)}, {"texts", texts}}.dump();
  });
}

}  // namespace hoshido::texts
