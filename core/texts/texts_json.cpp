/*
 * JSON entry points over the text core, taking and returning strings. Input is parsed with
 * nlohmann's non-throwing parse, so malformed text becomes a discarded value that the helpers
 * treat as empty. The *FromJson helpers skip entries of the wrong type instead of failing.
 * Installation and passage requests report problems as {"error": message}, while the term
 * functions return empty or unchanged results.
 */
#include "texts/texts_json.hpp"

#include <exception>

#include "texts/catalogue.hpp"
#include "texts/install.hpp"
#include "texts/json_entry.hpp"
#include "texts/modules.hpp"

namespace hoshido::texts {
namespace {

using Json = nlohmann::ordered_json;

Json parseOrNull(std::string_view text) { return Json::parse(text, nullptr, false); }

}  // namespace

// A list is kept only if every element is a string, so ["a", 1] drops that passage entirely. Ids
// go into a std::map, so the result is in key order, not request order.
TextOverrides textOverridesFromJson(const Json& value) {
  TextOverrides overrides;
  if (!value.is_object()) return overrides;
  for (const auto& [id, list] : value.items()) {
    if (!list.is_array()) continue;
    Paragraphs paragraphs;
    bool texts = true;
    for (const Json& p : list) {
      if (!p.is_string()) texts = false;
      else paragraphs.push_back(p.get<std::string>());
    }
    if (texts) overrides[id] = std::move(paragraphs);
  }
  return overrides;
}

// Keeps the object's stored order, which termPairs uses to break ties between equal-length labels;
// non-string names are skipped.
LabelOverrides labelOverridesFromJson(const Json& value) {
  LabelOverrides overrides;
  if (!value.is_object()) return overrides;
  for (const auto& [key, name] : value.items()) {
    if (name.is_string()) overrides.emplace_back(key, name.get<std::string>());
  }
  return overrides;
}

// Accepts only objects with string "from" and "to", keeping the given order without re-sorting.
TermPairs termPairsFromJson(const Json& value) {
  TermPairs pairs;
  if (!value.is_array()) return pairs;
  for (const Json& item : value) {
    if (!item.is_object() || !item.contains("from") || !item.contains("to")) continue;
    if (!item["from"].is_string() || !item["to"].is_string()) continue;
    pairs.push_back({item["from"].get<std::string>(), item["to"].get<std::string>()});
  }
  return pairs;
}

Json toJson(const TermPairs& pairs) {
  Json list = Json::array();
  for (const TermPair& p : pairs) list.push_back({{"from", p.from}, {"to", p.to}});
  return list;
}

// success is {"ok": true}; any reported failure becomes {"error": ...}.
std::string installTextBundleJson(std::string_view bundleText) {
  const InstallResult result = installTextBundle(bundleText);
  return result.ok ? Json{{"ok", true}}.dump() : errorJson(result.error);
}

std::string textCatalogueJson() {
  Json list = Json::array();
  for (const CatalogueEntry& e : textCatalogue()) {
    list.push_back({{"id", e.id}, {"category", e.category}, {"label", e.label}, {"defaultParagraphs", e.defaultParagraphs}});
  }
  return list.dump();
}

std::string textVocabularyJson() {
  Json tones = Json::array(), categories = Json::array(), positions = Json::array(), periods = Json::array(),
       groups = Json::array(), terms = Json::array(), modules = Json::array();
  for (const ToneInfo& t : kTones) tones.push_back({{"id", t.id}, {"label", t.label}});
  for (const CategoryInfo& c : kCatalogueCategories) {
    categories.push_back({{"id", c.id}, {"prefix", c.prefix}, {"displayName", c.displayName}});
  }
  for (const PlaceInfo& p : kBodyPositions) positions.push_back({{"id", p.id}, {"name", p.name}, {"domain", p.domain}});
  for (const PlaceInfo& p : kLifePeriods) periods.push_back({{"id", p.id}, {"name", p.name}, {"domain", p.domain}});
  for (const TermGroupInfo& g : kTermGroups) groups.push_back({{"id", g.id}, {"label", g.label}});
  for (const TermDefinition& d : kTermDefinitions) {
    terms.push_back({{"key", d.key}, {"defaultLabel", d.defaultLabel}, {"hint", d.hint}, {"group", d.group}});
  }
  for (const ModuleDefinition& m : kFortuneModules) {
    modules.push_back({{"id", m.id},
                       {"title", m.title},
                       {"displayTitle", moduleDisplayTitle(m.title)},
                       {"description", m.description},
                       {"basis", m.basis}});
  }
  return Json{{"tones", tones},
              {"categories", categories},
              {"bodyPositions", positions},
              {"lifePeriods", periods},
              {"termGroups", groups},
              {"termDefinitions", terms},
              {"fortuneModules", modules},
              {"relationModes", kRelationModes}}
      .dump();
}

// "id" must be a string. "overrides" and "tone" are optional, and a missing or non-string tone
// resolves as standard, as an unknown one does.
std::string resolvePassageJson(std::string_view requestJson) {
  const Json request = parseOrNull(requestJson);
  if (!request.is_object() || !request.contains("id") || !request["id"].is_string()) {
    return errorJson("パッセージIDがありません");
  }
  const TextOverrides overrides = textOverridesFromJson(request.value("overrides", Json()));
  const Json tone = request.value("tone", Json());
  return Json(resolvePassage(request["id"].get<std::string>(), overrides,
                             toneOrStandard(tone.is_string() ? tone.get<std::string>() : std::string())))
      .dump();
}

// Malformed override text yields no pairs, serialized as [].
std::string termPairsJson(std::string_view labelOverridesJson) {
  return toJson(termPairs(labelOverridesFromJson(parseOrNull(labelOverridesJson)))).dump();
}

// Returns plain text, not JSON; with unparsable pairs the text comes back unchanged.
std::string applyTermsJson(std::string_view text, std::string_view pairsJson) {
  return applyTerms(text, termPairsFromJson(parseOrNull(pairsJson)));
}

// Non-string items pass through unchanged in their place; a list that is not an array yields [].
std::string applyTermsToListJson(std::string_view listJson, std::string_view pairsJson) {
  const Json list = parseOrNull(listJson);
  const TermPairs pairs = termPairsFromJson(parseOrNull(pairsJson));
  Json out = Json::array();
  if (list.is_array()) {
    for (const Json& item : list) out.push_back(item.is_string() ? Json(applyTerms(item.get<std::string>(), pairs)) : item);
  }
  return out.dump();
}

}  // namespace hoshido::texts
