#pragma once
// The installed text tables of the program: interpretation passages, tone
// variants, overall-diagnosis module texts and compatibility mode texts, with
// the catalogue built from them. They start empty, are filled by installing a
// text bundle (install.hpp) and are read by every composer.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hoshido::texts {

using Paragraphs = std::vector<std::string>;

// The user's rewritten passages (the user dictionary): passage id → paragraphs.
using TextOverrides = std::map<std::string, Paragraphs, std::less<>>;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A map that remembers the order in which keys were first set: setting an
// existing key replaces its value in place, a new key goes to the end. The
// catalogue walks the tables in this order, which is the bundle's own order.
template <class V>
class OrderedMap {
 public:
  using Item = std::pair<std::string, V>;

  void set(std::string_view key, V value) {
    if (const auto it = index_.find(key); it != index_.end()) {
      items_[it->second].second = std::move(value);
      return;
    }
    index_.emplace(std::string(key), items_.size());
    items_.emplace_back(std::string(key), std::move(value));
  }
  const V* find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<Item> items_;
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index_;
};

// ---- Writing tones ------------------------------------------------------------

enum class Tone { standard, assertive, gentle };

struct ToneInfo {
  Tone tone;
  std::string_view id;
  std::string_view label;
};

inline constexpr std::array<ToneInfo, 3> kTones = {{
    {Tone::standard, "standard", "標準（バランス）"},
    {Tone::assertive, "assertive", "断定調（プロ鑑定師）"},
    {Tone::gentle, "gentle", "寄り添い（カウンセリング）"},
}};

constexpr std::string_view toneId(Tone tone) { return kTones[static_cast<std::size_t>(tone)].id; }
// The tone of an id, or nullopt for anything but the three ids.
std::optional<Tone> toneFromId(std::string_view id);
// The tone of an id; "" and unknown ids read as standard.
inline Tone toneOrStandard(std::string_view id) { return toneFromId(id).value_or(Tone::standard); }

// Index of a non-standard tone into the two overlay tables (assertive, gentle).
constexpr std::size_t overlayIndex(Tone tone) { return tone == Tone::assertive ? 0 : 1; }
inline constexpr std::array<std::string_view, 2> kOverlayTones = {"assertive", "gentle"};

// ---- Body positions and life periods -------------------------------------------

struct PlaceInfo {
  std::string_view id;
  std::string_view name;
  std::string_view domain;
};

inline constexpr std::array<PlaceInfo, 4> kBodyPositions = {{
    {"north", "頭（北）", "目上・両親との関わり方"},
    {"south", "腹（南）", "目下・子供・部下との関わり方"},
    {"east", "左手（東）", "社会・仕事での顔"},
    {"west", "右手（西）", "家庭・パートナーへの顔"},
}};

inline constexpr std::array<PlaceInfo, 3> kLifePeriods = {{
    {"early", "初年期", "幼少〜青年期の過ごし方"},
    {"middle", "中年期", "働き盛り・家庭を築く時期"},
    {"late", "晩年期", "人生の締めくくり方"},
}};

// ---- Overall-diagnosis module ids and compatibility modes ---------------------

// The modules themselves, with their ids, are kFortuneModules (texts/modules.hpp).
inline constexpr std::size_t kFortuneModuleCount = 8;

enum class RelationMode { normal, romance, friendship };
inline constexpr std::array<std::string_view, 3> kRelationModes = {"normal", "romance", "friendship"};
// "romance" and "friendship"; anything else (a layout naming no mode) is normal.
RelationMode relationModeFromId(std::string_view id);

// ---- The tables ------------------------------------------------------------------

struct ShugoshinTexts {
  std::string tenkan;
  std::string zokan;
  std::string none;
  std::string secondaryPresent;
  std::string imigamiPresent;
};

struct InterpretationTables {
  OrderedMap<std::string> centerStar;       // CENTER_STAR_TEXTS
  OrderedMap<std::string> juseiSpirit;      // JUSEI_SPIRIT_TEXTS
  OrderedMap<std::string> dominantGogyo;    // DOMINANT_GOGYO_TEXTS
  OrderedMap<std::string> kakukyokuTalent;  // KAKUKYOKU_TALENT_TEXTS
  std::string noKakukyoku;                  // NO_KAKUKYOKU_TEXT
  OrderedMap<std::string> aishoType;        // AISHO_TYPE_TEXTS
  OrderedMap<Paragraphs> nikkanRelation;    // NIKKAN_RELATION_TEXTS
  OrderedMap<Paragraphs> aishoIhouho;       // AISHO_IHOUHO_TEXTS
  ShugoshinTexts shugoshin;                 // SHUGOSHIN_TEXTS
  OrderedMap<Paragraphs> tenchusatsuGroup;  // TENCHUSATSU_GROUP_TEXTS
  std::array<OrderedMap<Paragraphs>, 2> toneOverlays;   // TONE_OVERLAYS: assertive, gentle
  std::array<OrderedMap<std::string>, 4> yosenPosition;  // YOSEN_POSITION_TEXTS, by kBodyPositions
  std::array<OrderedMap<std::string>, 3> juseiPeriod;    // JUSEI_PERIOD_TEXTS, by kLifePeriods
};

struct ModuleText {
  std::string label;
  Paragraphs paragraphs;
  friend bool operator==(const ModuleText&, const ModuleText&) = default;
};

struct ModuleTexts {
  OrderedMap<ModuleText> variants;  // select key → text
  ModuleText fallback;
};

struct FortuneTables {
  std::array<ModuleTexts, kFortuneModuleCount> modules;  // by kFortuneModules
  std::array<OrderedMap<Paragraphs>, 2> toneOverlays;  // "moduleId:selectKey" → paragraphs
};

// Per mode (romance, friendship).
struct AishoModeTables {
  std::array<OrderedMap<std::string>, 2> uchuban;  // overlap type → text
  std::array<OrderedMap<Paragraphs>, 2> nikkan;   // day-stem relation → paragraphs
  std::array<OrderedMap<Paragraphs>, 2> ihouho;   // interaction name → paragraphs
};

struct CatalogueEntry {
  std::string id;
  std::string_view category;
  std::string label;
  Paragraphs defaultParagraphs;
};

struct TextTables {
  InterpretationTables interpretation;
  FortuneTables fortune;
  AishoModeTables aisho;
  std::vector<CatalogueEntry> catalogue;
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> catalogueIndex;
  bool installed = false;  // set once a whole bundle installed without failure
};

// The program's one set of installed tables.
TextTables& textTables();
// Empties every table (a fresh page load); used by tests.
void resetTextTables();

}  // namespace hoshido::texts
