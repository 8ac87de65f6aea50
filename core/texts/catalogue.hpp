#pragma once
// The text catalogue: every interpretation passage with its stable id,
// category, label and default paragraphs; the resolution of a passage through
// the user's rewrite, the writing tone and the default; the {kan} placeholder.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "texts/tables.hpp"

namespace hoshido::texts {

struct CategoryInfo {
  std::string_view id;
  std::string_view prefix;  // passage ids of the category begin with it
  std::string_view displayName;
};

// In catalogue order.
inline constexpr std::array<CategoryInfo, 9> kCatalogueCategories = {{
    {"center", "center:", "中心星の解説（本質・性格）"},
    {"jusei", "jusei:", "十二大従星の解説（精神的傾向）"},
    {"gogyo", "gogyo:", "五行の解説（才能・適職）"},
    {"kakukyoku", "kakukyoku:", "格法・局法の才能解説"},
    {"nikkan", "nikkan:", "相性: 日干関係（3段落）"},
    {"ihouho", "ihouho:", "相性: 地支位相法（3段落）"},
    {"tenchusatsu", "tenchusatsu:", "宿命の天中殺（6グループ・3段落）"},
    {"yosen", "yosen:", "人体星図の部位別解説（頭・腹・左手・右手）"},
    {"juseiPeriod", "jusei-period:", "十二大従星の時期別解説（初年・中年・晩年）"},
}};

struct RelationInfo {
  std::string_view id;
  std::string_view label;
};

// Day-stem relations between two people, with their names.
inline constexpr std::array<RelationInfo, 4> kNikkanRelations = {{
    {"kangou", "干合"}, {"hiwa", "比和"}, {"shoushou", "相生"}, {"soukoku", "相剋"}}};

// Passage id builders, one per category.
namespace passageId {
std::string center(std::string_view star);
std::string jusei(std::string_view star);
std::string gogyo(std::string_view element);
std::string kakukyoku(std::string_view patternId);
std::string nikkan(std::string_view relation);
std::string ihouho(std::string_view name);
std::string tenchusatsu(std::string_view group);
std::string yosen(std::string_view position, std::string_view star);
std::string juseiPeriod(std::string_view period, std::string_view star);
}  // namespace passageId

// Rebuilds the catalogue list and its index from the installed tables.
void rebuildCatalogue();
const std::vector<CatalogueEntry>& textCatalogue();
// The entry with this id, or nullptr.
const CatalogueEntry* catalogueEntry(std::string_view id);

// The paragraphs to show for a passage: the user's rewrite when it has a
// non-blank paragraph, else the tone variant when the tone is not standard
// and has a non-empty list, else the catalogue default (empty when unknown).
Paragraphs resolvePassage(std::string_view id, const TextOverrides& overrides = {}, Tone tone = Tone::standard);

// Replaces every "{kan}" by the value.
std::string fillKan(std::string_view text, std::string_view value);

}  // namespace hoshido::texts
