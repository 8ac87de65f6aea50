// The core's fixed tables and the text core's calls, as JSON text.
#include <nlohmann/json.hpp>

#include "api/answer.hpp"
#include "api/calls.hpp"
#include "api/request.hpp"
#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "texts/catalogue.hpp"
#include "texts/install.hpp"
#include "texts/terms.hpp"

namespace hoshido::engine {

// Each writer sits in the namespace of the type it writes and emits the fields as one object in
// the order given.
template <JsonWriter W>
void write(W& w, const SchoolPreset& s) {
  w.beginObject();
  member(w, "id", s.id);
  member(w, "label", s.label);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const AgeDisplayMode& m) {
  w.beginObject();
  member(w, "id", m.id);
  member(w, "label", m.label);
  member(w, "description", m.description);
  w.endObject();
}

}  // namespace hoshido::engine

namespace hoshido::texts {

template <engine::JsonWriter W>
void write(W& w, const ToneInfo& t) {
  w.beginObject();
  engine::member(w, "id", t.id);
  engine::member(w, "label", t.label);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const CategoryInfo& c) {
  w.beginObject();
  engine::member(w, "id", c.id);
  engine::member(w, "prefix", c.prefix);
  engine::member(w, "displayName", c.displayName);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const PlaceInfo& p) {
  w.beginObject();
  engine::member(w, "id", p.id);
  engine::member(w, "name", p.name);
  engine::member(w, "domain", p.domain);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TermGroupInfo& g) {
  w.beginObject();
  engine::member(w, "id", g.id);
  engine::member(w, "label", g.label);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TermDefinition& d) {
  w.beginObject();
  engine::member(w, "key", d.key);
  engine::member(w, "defaultLabel", d.defaultLabel);
  engine::member(w, "hint", d.hint);
  engine::member(w, "group", d.group);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const ModuleDefinition& m) {
  w.beginObject();
  engine::member(w, "id", m.id);
  engine::member(w, "title", m.title);
  // The module's display title is derived from its title and written alongside it.
  engine::member(w, "displayTitle", moduleDisplayTitle(m.title));
  engine::member(w, "description", m.description);
  engine::member(w, "basis", m.basis);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const CatalogueEntry& e) {
  w.beginObject();
  engine::member(w, "id", e.id);
  engine::member(w, "category", e.category);
  engine::member(w, "label", e.label);
  engine::member(w, "defaultParagraphs", e.defaultParagraphs);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TermPair& p) {
  w.beginObject();
  engine::member(w, "from", p.from);
  engine::member(w, "to", p.to);
  w.endObject();
}

}  // namespace hoshido::texts

namespace hoshido::api {
namespace {

// Glyph, element and yin-yang of a stem or branch.
struct CycleSign {
  // Each field holds the glyph text returned by the engine's glyph functions.
  std::string_view glyph;
  std::string_view element;
  std::string_view yinYang;
};

template <engine::JsonWriter W>
void write(W& w, const CycleSign& s) {
  w.beginObject();
  member(w, "glyph", s.glyph);
  member(w, "element", s.element);
  member(w, "yinYang", s.yinYang);
  w.endObject();
}

// With exceptions off, unreadable text yields a discarded value that is neither object nor array,
// so member and the list readers treat it as empty input.
Json parseOrNull(std::string_view text) { return Json::parse(text, nullptr, false); }

// Keeps the list's order; the views point into the items, so the list must outlive the result.
template <class List>
std::vector<std::string_view> idsOf(const List& list) {
  std::vector<std::string_view> ids;
  for (const auto& item : list) ids.push_back(item.id);
  return ids;
}

}  // namespace

// The index goes through kanshiOf and is written with its labels.
std::string kanshiJson(int index) { return textOf(LabelledKanshi{engine::kanshiOf(index)}); }

std::string schoolsJson() { return textOf(engine::schoolRegistry()); }

// Ten stems (0 to 9) and twelve branches (0 to 11), each with its glyph, element glyph and
// yin-yang glyph, in index order.
std::string cycleTablesJson() {
  std::vector<CycleSign> stems, branches;
  for (int kan = 0; kan < 10; ++kan) {
    stems.push_back({engine::stemGlyph(kan), engine::elementGlyph(engine::stemElement(kan)),
                     engine::yinYangGlyph(engine::isYangStem(kan))});
  }
  for (int shi = 0; shi < 12; ++shi) {
    branches.push_back({engine::branchGlyph(shi), engine::elementGlyph(engine::branchElement(shi)),
                        engine::yinYangGlyph(engine::isYangBranch(shi))});
  }
  engine::JsonTextWriter w;
  w.beginObject();
  member(w, "stems", stems);
  member(w, "branches", branches);
  w.endObject();
  return w.take();
}

std::string ageDisplayModesJson() { return textOf(engine::kAgeDisplayModes); }

// One object of the fixed facts a page needs first: calendar year range, default school, input and
// age display mode, and the fortune module, relation mode and tone ids.
std::string coreTablesJson() {
  engine::JsonTextWriter w;
  w.beginObject();
  w.key("calendarRange");
  w.beginObject();
  member(w, "firstYear", engine::kCalendarFirstYear);
  member(w, "lastYear", engine::kCalendarLastYear);
  w.endObject();
  member(w, "defaultSchoolId", engine::kDefaultSchoolId);
  member(w, "defaultInput", engine::defaultChartInput());
  member(w, "defaultAgeDisplayMode", engine::kDefaultAgeDisplayMode);
  member(w, "fortuneModuleIds", texts::fortuneModuleIds());
  member(w, "relationModes", texts::kRelationModes);
  member(w, "tones", idsOf(texts::kTones));
  w.endObject();
  return w.take();
}

std::string installTextBundleJson(std::string_view bundleText) {
  // Failure gives the error text of errorText; success gives {"ok": true}.
  const texts::InstallResult result = texts::installTextBundle(bundleText);
  if (!result.ok) return errorText(result.error);
  engine::JsonTextWriter w;
  w.beginObject();
  member(w, "ok", true);
  w.endObject();
  return w.take();
}

std::string textCatalogueJson() { return textOf(texts::textCatalogue()); }

// The whole text vocabulary in one object, with full records where coreTablesJson sends only ids.
std::string textVocabularyJson() {
  engine::JsonTextWriter w;
  w.beginObject();
  member(w, "tones", texts::kTones);
  member(w, "categories", texts::kCatalogueCategories);
  member(w, "bodyPositions", texts::kBodyPositions);
  member(w, "lifePeriods", texts::kLifePeriods);
  member(w, "termGroups", texts::kTermGroups);
  member(w, "termDefinitions", texts::kTermDefinitions);
  member(w, "fortuneModules", texts::kFortuneModules);
  member(w, "relationModes", texts::kRelationModes);
  w.endObject();
  return w.take();
}

std::string resolvePassageJson(std::string_view requestJson) {
  const Json request = parseOrNull(requestJson);
  const Json& id = member(request, "id");
  // Checked first, so a missing or non-text id answers the error before overrides or tone are
  // read.
  if (!id.is_string()) return errorText("パッセージIDがありません");
  // An absent or unknown tone is handed to toneOrStandard as the empty fallback of textMember.
  return textOf(texts::resolvePassage(id.get<std::string>(), textOverridesOf(member(request, "overrides")),
                                      texts::toneOrStandard(textMember(request, "tone"))));
}

std::string termPairsJson(std::string_view labelOverridesJson) {
  // Unreadable text means no label overrides.
  return textOf(texts::termPairs(labelOverridesOf(parseOrNull(labelOverridesJson))));
}

std::string applyTermsJson(std::string_view text, std::string_view pairsJson) {
  // The result is the changed text itself, not a JSON string; unreadable pairs mean no
  // replacements.
  return texts::applyTerms(text, termPairsOf(parseOrNull(pairsJson)));
}

std::string applyTermsToListJson(std::string_view listJson, std::string_view pairsJson) {
  const Json list = parseOrNull(listJson);
  const texts::TermPairs pairs = termPairsOf(parseOrNull(pairsJson));
  Json out = Json::array();
  if (list.is_array()) {
    // Order is kept and non-text items are copied unchanged, so ["a", 1] gives the changed "a"
    // followed by 1; a list that is not an array gives [].
    for (const Json& item : list) out.push_back(item.is_string() ? Json(texts::applyTerms(item.get<std::string>(), pairs)) : item);
  }
  return out.dump();
}

}  // namespace hoshido::api
