/*
 * Parses the text bundle and merges its interpretation, fortune and aisho parts into the shared
 * tables returned by textTables(). Each part installer checks shapes as it reads, and throws
 * EngineError with a dotted path such as interpretation.CENTER_STAR_TEXTS.key that names the bad
 * member. installTextBundle turns parse failures and those throws into an InstallResult message.
 * Merges go key by key through OrderedMap::set, so anything absent from the bundle keeps its
 * previous value. The catalogue is rebuilt right after the interpretation part, before the fortune
 * and aisho parts are read.
 */
#include "texts/install.hpp"

#include <exception>
#include <utility>

#include "engine/error.hpp"
#include "texts/catalogue.hpp"
#include "texts/modules.hpp"
#include "texts/tables.hpp"

namespace hoshido::texts {
namespace {

// Being [[noreturn]] lets requireObject, text and paragraphs carry on past the check without an
// else branch.
[[noreturn]] void malformed(const std::string& path) { throw EngineError(path + " の形式が不正です"); }

// A member of an object, or nullptr when absent or null.
const Json* member(const Json& object, std::string_view name) {
  const auto it = object.find(std::string(name));
  // An explicit null counts the same as absent, so "KEY": null leaves the matching table
  // untouched.
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

const Json& requireObject(const Json& value, const std::string& path) {
  if (!value.is_object()) malformed(path);
  return value;
}

std::string text(const Json& value, const std::string& path) {
  if (!value.is_string()) malformed(path);
  return value.get<std::string>();
}

// A non-string item reports the list's path, not the item's index.
Paragraphs paragraphs(const Json& value, const std::string& path) {
  if (!value.is_array()) malformed(path);
  Paragraphs list;
  list.reserve(value.size());
  for (const Json& item : value) list.push_back(text(item, path));
  return list;
}

// Values are set one at a time, so a bad value throws after the earlier keys of the same object
// have already been merged.
void mergeTexts(OrderedMap<std::string>& table, const Json& source, const std::string& path) {
  for (const auto& [key, value] : requireObject(source, path).items()) table.set(key, text(value, path + "." + key));
}

void mergeLists(OrderedMap<Paragraphs>& table, const Json& source, const std::string& path) {
  for (const auto& [key, value] : requireObject(source, path).items()) {
    table.set(key, paragraphs(value, path + "." + key));
  }
}

// Both members are optional; an absent label or paragraph list keeps its default-constructed
// value.
ModuleText moduleText(const Json& value, const std::string& path) {
  requireObject(value, path);
  ModuleText out;
  if (const Json* label = member(value, "label")) out.label = text(*label, path + ".label");
  if (const Json* list = member(value, "paragraphs")) out.paragraphs = paragraphs(*list, path + ".paragraphs");
  return out;
}

// Merges the members named after the places (positions, periods, modes) of a
// per-place table; other members are ignored.
template <class Places, class Table, class Merge>
void mergePerPlace(const Places& places, std::array<Table, std::tuple_size_v<Places>>& tables, const Json& source,
                   const std::string& path, Merge merge) {
  // The array type ties the table count to the place count. Members with other names are ignored:
  // for the modes, a source with only "romance" merges into tables[0] alone.
  requireObject(source, path);
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (const Json* entries = member(source, places[i])) merge(tables[i], *entries, path + "." + std::string(places[i]));
  }
}

// Turns the place list into the id strings that mergePerPlace looks up as member names.
template <std::size_t N>
std::array<std::string_view, N> idsOf(const std::array<PlaceInfo, N>& places) {
  std::array<std::string_view, N> ids{};
  for (std::size_t i = 0; i < N; ++i) ids[i] = places[i].id;
  return ids;
}

// The index order romance, friendship matches the per-mode tables in AishoModeTables; no other
// mode has a table here.
inline constexpr std::array<std::string_view, 2> kModes = {"romance", "friendship"};

std::string parserCause(const char* what) {
  // nlohmann prefixes its messages with an id such as "[json.exception.parse_error.101] ".
  std::string_view message(what);
  if (message.starts_with("[json.exception.")) {
    if (const std::size_t end = message.find("] "); end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

InstallResult loadFailure(std::string_view cause) {
  std::string message(kBundleLoadErrorHead);
  message.append(cause).append(kBundleLoadErrorTail);
  return {false, std::move(message)};
}

// A part that is absent or null counts as missing and throws with its name.
const Json& requiredPart(const Json& bundle, std::string_view name) {
  const Json* part = member(bundle, name);
  if (part == nullptr) throw EngineError(std::string(name) + " がありません");
  return *part;
}

}  // namespace

void installInterpretationTexts(const Json& part) {
  InterpretationTables& t = textTables().interpretation;
  const std::string root = "interpretation";
  requireObject(part, root);
  // The name-to-table pairs drive the loops below, so a new table needs only a new pair here.
  const std::pair<std::string_view, OrderedMap<std::string>*> textTablesByName[] = {
      {"CENTER_STAR_TEXTS", &t.centerStar},           {"JUSEI_SPIRIT_TEXTS", &t.juseiSpirit},
      {"DOMINANT_GOGYO_TEXTS", &t.dominantGogyo},     {"KAKUKYOKU_TALENT_TEXTS", &t.kakukyokuTalent},
      {"AISHO_TYPE_TEXTS", &t.aishoType}};
  const std::pair<std::string_view, OrderedMap<Paragraphs>*> listTablesByName[] = {
      {"NIKKAN_RELATION_TEXTS", &t.nikkanRelation},
      {"AISHO_IHOUHO_TEXTS", &t.aishoIhouho},
      {"TENCHUSATSU_GROUP_TEXTS", &t.tenchusatsuGroup}};
  for (const auto& [name, table] : textTablesByName) {
    if (const Json* source = member(part, name)) mergeTexts(*table, *source, root + "." + std::string(name));
  }
  for (const auto& [name, table] : listTablesByName) {
    if (const Json* source = member(part, name)) mergeLists(*table, *source, root + "." + std::string(name));
  }
  // Unlike the other members, a non-string or empty value here is ignored rather than rejected,
  // and the current text stays.
  if (const Json* noPattern = member(part, "NO_KAKUKYOKU_TEXT");
      noPattern != nullptr && noPattern->is_string() && !noPattern->get_ref<const std::string&>().empty()) {
    t.noKakukyoku = noPattern->get<std::string>();
  }
  if (const Json* guardian = member(part, "SHUGOSHIN_TEXTS")) {
    const std::string path = root + ".SHUGOSHIN_TEXTS";
    requireObject(*guardian, path);
    // Each of the five guardian slots is optional; a present slot must be a string.
    const std::pair<std::string_view, std::string*> slots[] = {{"tenkan", &t.shugoshin.tenkan},
                                                               {"zokan", &t.shugoshin.zokan},
                                                               {"none", &t.shugoshin.none},
                                                               {"secondaryPresent", &t.shugoshin.secondaryPresent},
                                                               {"imigamiPresent", &t.shugoshin.imigamiPresent}};
    for (const auto& [name, slot] : slots) {
      if (const Json* value = member(*guardian, name)) *slot = text(*value, path + "." + std::string(name));
    }
  }
  if (const Json* overlays = member(part, "TONE_OVERLAYS")) {
    mergePerPlace(kOverlayTones, t.toneOverlays, *overlays, root + ".TONE_OVERLAYS", mergeLists);
  }
  if (const Json* positions = member(part, "YOSEN_POSITION_TEXTS")) {
    mergePerPlace(idsOf(kBodyPositions), t.yosenPosition, *positions, root + ".YOSEN_POSITION_TEXTS", mergeTexts);
  }
  if (const Json* periods = member(part, "JUSEI_PERIOD_TEXTS")) {
    mergePerPlace(idsOf(kLifePeriods), t.juseiPeriod, *periods, root + ".JUSEI_PERIOD_TEXTS", mergeTexts);
  }
}

void installFortuneTexts(const Json& part) {
  FortuneTables& t = textTables().fortune;
  requireObject(part, "fortune");
  // Fallbacks are looked up by module id. Ids that are not in kFortuneModules are ignored.
  if (const Json* fallbacks = member(part, "fallbacks")) {
    requireObject(*fallbacks, "fortune.fallbacks");
    for (std::size_t i = 0; i < kFortuneModules.size(); ++i) {
      if (const Json* entry = member(*fallbacks, kFortuneModules[i].id)) {
        t.modules[i].fallback = moduleText(*entry, "fortune.fallbacks." + std::string(kFortuneModules[i].id));
      }
    }
  }
  // A module entry here replaces any fallback set from "fallbacks" above, because this section is
  // read later.
  if (const Json* modules = member(part, "modules")) {
    requireObject(*modules, "fortune.modules");
    for (std::size_t i = 0; i < kFortuneModules.size(); ++i) {
      const Json* entry = member(*modules, kFortuneModules[i].id);
      if (entry == nullptr) continue;
      const std::string path = "fortune.modules." + std::string(kFortuneModules[i].id);
      requireObject(*entry, path);
      const Json* fallback = member(*entry, "fallback");
      if (fallback == nullptr) throw EngineError(path + " に fallback がありません");
      // The fallback is parsed before the variants, so a missing or bad fallback throws before any
      // variant of that module changes. It is assigned only after the variants, so a bad variant
      // leaves the old fallback in place even though earlier variants have already been set.
      ModuleText fallbackText = moduleText(*fallback, path + ".fallback");
      if (const Json* variants = member(*entry, "variants")) {
        for (const auto& [key, value] : requireObject(*variants, path + ".variants").items()) {
          t.modules[i].variants.set(key, moduleText(value, path + ".variants." + key));
        }
      }
      t.modules[i].fallback = std::move(fallbackText);
    }
  }
  if (const Json* overlays = member(part, "toneOverlays")) {
    mergePerPlace(kOverlayTones, t.toneOverlays, *overlays, "fortune.toneOverlays", mergeLists);
  }
}

void installAishoModeTexts(const Json& part) {
  AishoModeTables& t = textTables().aisho;
  requireObject(part, "aisho");
  if (const Json* uchuban = member(part, "UCHUBAN_MODE_TEXTS")) {
    mergePerPlace(kModes, t.uchuban, *uchuban, "aisho.UCHUBAN_MODE_TEXTS", mergeTexts);
  }
  if (const Json* nikkan = member(part, "NIKKAN_MODE_TEXTS")) {
    mergePerPlace(kModes, t.nikkan, *nikkan, "aisho.NIKKAN_MODE_TEXTS", mergeLists);
  }
  if (const Json* ihouho = member(part, "IHOUHO_MODE_TEXTS")) {
    mergePerPlace(kModes, t.ihouho, *ihouho, "aisho.IHOUHO_MODE_TEXTS", mergeLists);
  }
}

// Parse errors and install errors both come back as kBundleLoadErrorHead + cause +
// kBundleLoadErrorTail, while a bundle with the wrong outer shape gets kBundleFormatError.
InstallResult installTextBundle(std::string_view bundleText) {
  Json bundle;
  try {
    bundle = Json::parse(bundleText);
  } catch (const Json::exception& e) {
    return loadFailure(parserCause(e.what()));
  }
  // The object check runs first, so member() is never asked to search a non-object.
  if (!bundle.is_object() || member(bundle, "interpretation") == nullptr) {
    return {false, std::string(kBundleFormatError)};
  }
  try {
    installInterpretationTexts(bundle["interpretation"]);
    // Runs as soon as the interpretation tables change. A throw from the fortune or aisho part
    // then leaves a rebuilt catalogue with the installed flag unchanged.
    rebuildCatalogue();
    installFortuneTexts(requiredPart(bundle, "fortune"));
    installAishoModeTexts(requiredPart(bundle, "aisho"));
  } catch (const std::exception& e) {
    return loadFailure(e.what());
  }
  // Reached only when all three parts merged without a throw.
  textTables().installed = true;
  return {true, {}};
}

bool textsInstalled() { return textTables().installed; }

}  // namespace hoshido::texts
