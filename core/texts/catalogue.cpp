/*
 * Builds passage ids, gathers every interpretation text into one flat catalogue with an id index,
 * and resolves a passage for display. Ids are a category prefix plus a key, or a prefix, place and
 * star joined by colons, so the same functions name an entry when it is stored and when it is
 * looked up. rebuildCatalogue must run before lookups find anything, since only it fills the list
 * and the index. resolvePassage prefers a user override, then a tone overlay, then the catalogue
 * default.
 */
#include "texts/catalogue.hpp"

#include "texts/text_util.hpp"

namespace hoshido::texts {

namespace passageId {
namespace {
// Joins prefix and key with nothing between, since each prefix already ends in a colon:
// nikkan("x") gives "nikkan:x".
std::string withPrefix(std::string_view prefix, std::string_view key) {
  std::string id(prefix);
  id.append(key);
  return id;
}
// withPlace("yosen:", "p", "s") gives "yosen:p:s".
std::string withPlace(std::string_view prefix, std::string_view place, std::string_view star) {
  std::string id(prefix);
  id.append(place).append(":").append(star);
  return id;
}
}  // namespace

std::string center(std::string_view star) { return withPrefix("center:", star); }
std::string jusei(std::string_view star) { return withPrefix("jusei:", star); }
std::string gogyo(std::string_view element) { return withPrefix("gogyo:", element); }
std::string kakukyoku(std::string_view patternId) { return withPrefix("kakukyoku:", patternId); }
std::string nikkan(std::string_view relation) { return withPrefix("nikkan:", relation); }
std::string ihouho(std::string_view name) { return withPrefix("ihouho:", name); }
std::string tenchusatsu(std::string_view group) { return withPrefix("tenchusatsu:", group); }
std::string yosen(std::string_view position, std::string_view star) { return withPlace("yosen:", position, star); }
std::string juseiPeriod(std::string_view period, std::string_view star) {
  return withPlace("jusei-period:", period, star);
}
}  // namespace passageId

namespace {

constexpr std::string_view kOpenQuote = "「";
constexpr std::string_view kCloseQuote = "」";

// The head, then the name in Japanese corner brackets; used as the entry label.
std::string quoted(std::string_view head, std::string_view name) {
  std::string label(head);
  label.append(kOpenQuote).append(name).append(kCloseQuote);
  return label;
}

// The pattern name a talent passage announces: the text between its first 「
// and the next 」. Without such a pair (or with nothing between) the id.
std::string_view patternNameOf(std::string_view passage, std::string_view patternId) {
  // Offsets are in bytes, so start skips the whole encoded length of the opening quote mark.
  const std::size_t open = passage.find(kOpenQuote);
  if (open == std::string_view::npos) return patternId;
  const std::size_t start = open + kOpenQuote.size();
  const std::size_t close = passage.find(kCloseQuote, start);
  // An unclosed quote or empty quotes fall back to the id; otherwise the returned view points into
  // the passage text.
  if (close == std::string_view::npos || close == start) return patternId;
  return passage.substr(start, close - start);
}

// Display label of a day-stem relation id; an unknown id is shown as itself.
std::string_view nikkanLabel(std::string_view relation) {
  for (const RelationInfo& r : kNikkanRelations) {
    if (r.id == relation) return r.label;
  }
  return relation;
}

}  // namespace

void rebuildCatalogue() {
  TextTables& t = textTables();
  const InterpretationTables& it = t.interpretation;
  std::vector<CatalogueEntry> list;
  // Each entry keeps its category as a string view, and every call below passes a string literal
  // for it.
  auto add = [&](std::string id, std::string_view category, std::string label, Paragraphs paragraphs) {
    list.push_back({std::move(id), category, std::move(label), std::move(paragraphs)});
  };
  for (const auto& [star, text] : it.centerStar) add(passageId::center(star), "center", quoted("中心星", star), {text});
  for (const auto& [star, text] : it.juseiSpirit) add(passageId::jusei(star), "jusei", quoted("従星", star), {text});
  for (const auto& [element, text] : it.dominantGogyo) {
    add(passageId::gogyo(element), "gogyo", element + "性の才能", {text});
  }
  for (const auto& [id, text] : it.kakukyokuTalent) {
    add(passageId::kakukyoku(id), "kakukyoku", quoted("格局", patternNameOf(text, id)), {text});
  }
  for (const auto& [relation, paragraphs] : it.nikkanRelation) {
    add(passageId::nikkan(relation), "nikkan", quoted("日干関係", nikkanLabel(relation)), paragraphs);
  }
  for (const auto& [name, paragraphs] : it.aishoIhouho) {
    add(passageId::ihouho(name), "ihouho", quoted("位相法", name), paragraphs);
  }
  for (const auto& [group, paragraphs] : it.tenchusatsuGroup) {
    add(passageId::tenchusatsu(group), "tenchusatsu", quoted("天中殺", group), paragraphs);
  }
  // Body positions and life periods keep their star tables by position, so p picks both the table
  // and the id and name used in the entry.
  for (std::size_t p = 0; p < kBodyPositions.size(); ++p) {
    for (const auto& [star, text] : it.yosenPosition[p]) {
      add(passageId::yosen(kBodyPositions[p].id, star), "yosen", std::string(kBodyPositions[p].name) + "の" + star, {text});
    }
  }
  for (std::size_t p = 0; p < kLifePeriods.size(); ++p) {
    for (const auto& [star, text] : it.juseiPeriod[p]) {
      add(passageId::juseiPeriod(kLifePeriods[p].id, star), "juseiPeriod",
          std::string(kLifePeriods[p].name) + "の" + star, {text});
    }
  }
  // The list is replaced whole, so pointers from catalogueEntry taken before a rebuild no longer
  // point into it.
  t.catalogue = std::move(list);
  // The index is cleared and refilled from the new list, so removed ids disappear; with duplicate
  // ids the later entry's position wins.
  t.catalogueIndex.clear();
  for (std::size_t i = 0; i < t.catalogue.size(); ++i) t.catalogueIndex[t.catalogue[i].id] = i;
}

const std::vector<CatalogueEntry>& textCatalogue() { return textTables().catalogue; }

const CatalogueEntry* catalogueEntry(std::string_view id) {
  const TextTables& t = textTables();
  const auto it = t.catalogueIndex.find(id);
  return it == t.catalogueIndex.end() ? nullptr : &t.catalogue[it->second];
}

Paragraphs resolvePassage(std::string_view id, const TextOverrides& overrides, Tone tone) {
  // An override is used only when at least one of its paragraphs is not blank. An empty or
  // all-blank override falls through as if it were absent.
  if (const auto it = overrides.find(id); it != overrides.end()) {
    for (const std::string& paragraph : it->second) {
      if (!isBlank(paragraph)) return it->second;
    }
  }
  // Tone overlays apply only to non-standard tones, and only when they are non-empty.
  if (tone != Tone::standard) {
    const Paragraphs* variant = textTables().interpretation.toneOverlays[overlayIndex(tone)].find(id);
    if (variant != nullptr && !variant->empty()) return *variant;
  }
  const CatalogueEntry* entry = catalogueEntry(id);
  // An id unknown to the catalogue resolves to no paragraphs.
  return entry == nullptr ? Paragraphs{} : entry->defaultParagraphs;
}

// Every {kan} placeholder in the text is replaced by the given value.
std::string fillKan(std::string_view text, std::string_view value) { return replaceAll(text, "{kan}", value); }

}  // namespace hoshido::texts
