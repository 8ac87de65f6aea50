#pragma once
// Interaction rules (位相法) between two pillars: the combinations 合法
// (干合, 支合, 半会, 大半会, 三合会局, 方三位, 律音, 納音) and the clashes 散法
// (天剋地冲, 対冲, 刑, 害, 破). A visiting kanshi is tested against the three
// pillars of a chart; the month calendar and compatibility use the
// branch-only variant.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"

namespace hoshido::engine {

enum class InteractionKind : std::uint8_t {
  ritsuon,         // 律音: the same pillar
  natchin,         // 納音: same stem, opposite branch
  kangou,          // 干合
  shigou,          // 支合
  hankai,          // 半会
  daihankai,       // 大半会: 半会 with equal stems
  sangouKaikyoku,  // 三合会局
  housanni,        // 方三位
  tenkokuChichu,   // 天剋地冲: opposite branches, clashing stems
  taichu,          // 対冲
  kei,             // 刑
  gai,             // 害
  ha,              // 破
};

inline constexpr std::array<std::string_view, 13> kInteractionNames = {
    "律音", "納音", "干合", "支合", "半会", "大半会", "三合会局", "方三位", "天剋地冲", "対冲", "刑", "害", "破"};

constexpr std::string_view interactionName(InteractionKind kind) {
  return kInteractionNames[static_cast<std::size_t>(kind)];
}
// The kind named by a Japanese rule name, or nullopt.
std::optional<InteractionKind> interactionKindOf(std::string_view name);

// Clashes (散法) are "sanpou", every other kind "gohou".
constexpr bool isSanpou(InteractionKind kind) {
  return kind == InteractionKind::tenkokuChichu || kind == InteractionKind::taichu || kind == InteractionKind::kei ||
         kind == InteractionKind::gai || kind == InteractionKind::ha;
}
constexpr std::string_view interactionCategory(InteractionKind kind) { return isSanpou(kind) ? "sanpou" : "gohou"; }

// ---- Branch tables ----------------------------------------------------------

namespace detail {
constexpr int branchOfGlyph(std::string_view glyph) {
  for (std::size_t i = 0; i < kBranchGlyphs.size(); ++i) {
    if (kBranchGlyphs[i] == glyph) return static_cast<int>(i);
  }
  return -1;
}
// "子丑" → {0, 1}; every branch glyph is three bytes of UTF-8.
constexpr std::array<int, 2> branchPair(std::string_view pair) {
  return {branchOfGlyph(pair.substr(0, 3)), branchOfGlyph(pair.substr(3, 3))};
}
}  // namespace detail

// Unordered pairs; a branch written twice pairs with itself.
inline constexpr std::array<std::string_view, 6> kShigouPairs = {"子丑", "寅亥", "卯戌", "辰酉", "巳申", "午未"};
inline constexpr std::array<std::string_view, 6> kTaichuPairs = {"子午", "丑未", "寅申", "卯酉", "辰戌", "巳亥"};
inline constexpr std::array<std::string_view, 11> kKeiPairs = {"子卯", "寅巳", "巳申", "申寅", "丑戌", "戌未",
                                                                "未丑", "辰辰", "午午", "酉酉", "亥亥"};
inline constexpr std::array<std::string_view, 6> kGaiPairs = {"子未", "丑午", "寅巳", "卯辰", "申亥", "酉戌"};
inline constexpr std::array<std::string_view, 6> kHaPairs = {"子酉", "丑辰", "寅亥", "卯午", "巳申", "未戌"};

enum class ThreeBranchKind : std::uint8_t { sangou, housanni };  // 三合会局, 方三位

struct ThreeBranchGroup {
  ThreeBranchKind kind;
  std::string_view name;
  std::array<int, 3> branches;  // first, centre, last
};

namespace detail {
constexpr ThreeBranchGroup group(ThreeBranchKind kind, std::string_view name) {
  // The name begins with the three branch glyphs.
  return {kind, name,
          {branchOfGlyph(name.substr(0, 3)), branchOfGlyph(name.substr(3, 3)), branchOfGlyph(name.substr(6, 3))}};
}
}  // namespace detail

// In test order: the four 三合 groups, then the four 方三位.
inline constexpr std::array<ThreeBranchGroup, 8> kThreeBranchGroups = {
    detail::group(ThreeBranchKind::sangou, "申子辰の水局"),   detail::group(ThreeBranchKind::sangou, "寅午戌の火局"),
    detail::group(ThreeBranchKind::sangou, "巳酉丑の金局"),   detail::group(ThreeBranchKind::sangou, "亥卯未の木局"),
    detail::group(ThreeBranchKind::housanni, "寅卯辰の東方"), detail::group(ThreeBranchKind::housanni, "巳午未の南方"),
    detail::group(ThreeBranchKind::housanni, "申酉戌の西方"), detail::group(ThreeBranchKind::housanni, "亥子丑の北方"),
};
inline constexpr int kSangouGroupCount = 4;

// Bit set of the pair rules per ordered branch pair, derived from the tables.
enum BranchPairRule : std::uint8_t { kShigou = 1, kTaichu = 2, kKei = 4, kGai = 8, kHa = 16 };

namespace detail {
template <std::size_t N>
constexpr void markPairs(std::array<std::array<std::uint8_t, 12>, 12>& table, const std::array<std::string_view, N>& pairs,
                         std::uint8_t bit) {
  for (std::string_view p : pairs) {
    const auto [a, b] = branchPair(p);
    table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] |= bit;
    table[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] |= bit;
  }
}
constexpr std::array<std::array<std::uint8_t, 12>, 12> makeBranchPairRules() {
  std::array<std::array<std::uint8_t, 12>, 12> table{};
  markPairs(table, kShigouPairs, kShigou);
  markPairs(table, kTaichuPairs, kTaichu);
  markPairs(table, kKeiPairs, kKei);
  markPairs(table, kGaiPairs, kGai);
  markPairs(table, kHaPairs, kHa);
  return table;
}
}  // namespace detail

inline constexpr std::array<std::array<std::uint8_t, 12>, 12> kBranchPairRules = detail::makeBranchPairRules();

constexpr bool branchPairHas(int shiA, int shiB, BranchPairRule rule) {
  return (kBranchPairRules[static_cast<std::size_t>(shiA)][static_cast<std::size_t>(shiB)] & rule) != 0;
}

// 天剋: the stems' elements stand in control, either way.
constexpr bool stemsClash(int kanA, int kanB) { return elementsClash(stemElement(kanA), stemElement(kanB)); }
// 干合: stem indices five apart (甲己, 乙庚, 丙辛, 丁壬, 戊癸).
constexpr bool stemsCombine(int kanA, int kanB) { return kanA - kanB == 5 || kanB - kanA == 5; }

namespace detail {
// 半会: two different branches, one the centre of a 三合 group and the other one of its ends.
constexpr int scanHalfCombination(int shiA, int shiB) {
  if (shiA == shiB) return -1;
  for (int g = 0; g < kSangouGroupCount; ++g) {
    const auto& b = kThreeBranchGroups[static_cast<std::size_t>(g)].branches;
    const bool aCentre = shiA == b[1], bCentre = shiB == b[1];
    const bool aEnd = shiA == b[0] || shiA == b[2], bEnd = shiB == b[0] || shiB == b[2];
    if ((aCentre && bEnd) || (bCentre && aEnd)) return g;
  }
  return -1;
}
constexpr std::array<std::array<std::int8_t, 12>, 12> makeHalfCombinationTable() {
  std::array<std::array<std::int8_t, 12>, 12> table{};
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 12; ++b) {
      table[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = static_cast<std::int8_t>(scanHalfCombination(a, b));
    }
  }
  return table;
}
// Each group's branches as a 12-bit set.
constexpr std::array<std::uint16_t, 8> makeGroupMasks() {
  std::array<std::uint16_t, 8> masks{};
  for (std::size_t g = 0; g < kThreeBranchGroups.size(); ++g) {
    for (int b : kThreeBranchGroups[g].branches) masks[g] = static_cast<std::uint16_t>(masks[g] | (1u << b));
  }
  return masks;
}
}  // namespace detail

inline constexpr std::array<std::array<std::int8_t, 12>, 12> kHalfCombinationGroup = detail::makeHalfCombinationTable();
inline constexpr std::array<std::uint16_t, 8> kThreeBranchGroupMasks = detail::makeGroupMasks();

// Index into kThreeBranchGroups of the 三合 group two different branches
// half-form (one of them its centre, the other one of its ends), or -1.
constexpr int halfCombinationGroup(int shiA, int shiB) {
  return kHalfCombinationGroup[static_cast<std::size_t>(shiA)][static_cast<std::size_t>(shiB)];
}
std::optional<std::string_view> halfCombination(int shiA, int shiB);

// Index of the group of the given kind made of exactly the three different
// branches a, b, c (in any order), or -1.
constexpr int threeBranchGroup(ThreeBranchKind kind, int a, int b, int c) {
  if (a == b || b == c || a == c) return -1;
  const unsigned mask = (1u << a) | (1u << b) | (1u << c);
  const int first = kind == ThreeBranchKind::sangou ? 0 : kSangouGroupCount;
  for (int g = first; g < first + kSangouGroupCount; ++g) {
    if (kThreeBranchGroupMasks[static_cast<std::size_t>(g)] == mask) return g;
  }
  return -1;
}

// The tables stand as tradition declares them; these are the arithmetic
// facts they must agree with.
namespace detail {
constexpr bool tablesAreConsistent() {
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 12; ++b) {
      if (branchPairHas(a, b, kShigou) != ((a + b) % 12 == 1)) return false;
      if (branchPairHas(a, b, kTaichu) != ((a - b + 12) % 12 == 6)) return false;
    }
  }
  for (const ThreeBranchGroup& g : kThreeBranchGroups) {
    for (int b : g.branches) {
      if (b < 0) return false;
    }
  }
  for (int g = 0; g < 8; ++g) {
    const ThreeBranchKind expected = g < kSangouGroupCount ? ThreeBranchKind::sangou : ThreeBranchKind::housanni;
    if (kThreeBranchGroups[static_cast<std::size_t>(g)].kind != expected) return false;
  }
  return halfCombinationGroup(8, 4) == -1 && halfCombinationGroup(0, 4) == 0;
}
}  // namespace detail
static_assert(detail::tablesAreConsistent());

// ---- Records ----------------------------------------------------------------

enum class ChartPillar : std::uint8_t { year, month, day };
inline constexpr std::array<std::string_view, 3> kChartPillarNames = {"year", "month", "day"};
// The branch labels a pillar is met at: 年支, 月支, 日支.
inline constexpr std::array<std::string_view, 3> kChartPillarBranchLabels = {"年支", "月支", "日支"};

constexpr std::string_view pillarName(ChartPillar p) { return kChartPillarNames[static_cast<std::size_t>(p)]; }
constexpr std::string_view pillarBranchLabel(ChartPillar p) {
  return kChartPillarBranchLabels[static_cast<std::size_t>(p)];
}
constexpr const Kanshi& pillarOf(const PillarValues<Kanshi>& pillars, ChartPillar p) {
  return p == ChartPillar::year ? pillars.year : (p == ChartPillar::month ? pillars.month : pillars.day);
}

// Up to two chart pillars, kept in four bytes so fortune rows stay small.
class PillarPair {
 public:
  constexpr PillarPair() = default;
  constexpr PillarPair(std::initializer_list<ChartPillar> pillars) {
    for (ChartPillar p : pillars) push_back(p);
  }
  constexpr void push_back(ChartPillar p) {
    if (size_ < 2) items_[size_++] = p;
  }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr ChartPillar operator[](std::size_t i) const { return items_[i]; }
  constexpr const ChartPillar* begin() const { return items_.data(); }
  constexpr const ChartPillar* end() const { return items_.data() + size_; }
  constexpr bool contains(ChartPillar p) const {
    for (std::uint8_t i = 0; i < size_; ++i) {
      if (items_[i] == p) return true;
    }
    return false;
  }

 private:
  std::array<ChartPillar, 2> items_{};
  std::uint8_t size_ = 0;
};

// One interaction. In a visitor analysis `pillars` lists the chart pillars
// met (the record's list reads "guest" and then these); from
// pairInteractions it is empty.
struct Interaction {
  InteractionKind kind = InteractionKind::ritsuon;
  std::int8_t group = -1;  // kThreeBranchGroups index for 半会, 大半会, 三合会局, 方三位
  PillarPair pillars;

  std::string_view name() const { return interactionName(kind); }
  // The group's name, or "" where the record carries no detail.
  std::string_view detail() const {
    return group < 0 ? std::string_view{} : kThreeBranchGroups[static_cast<std::size_t>(group)].name;
  }
};

// At most four rules per pair (巳申 with stems five apart: 干合, 支合, 刑, 破),
// so three pillars give at most twelve, plus three three-branch unions.
using InteractionList = SmallList<Interaction, 16>;

// Branch-only match: its type is the kind's category.
struct BranchMatch {
  InteractionKind kind = InteractionKind::hankai;
  std::string_view type() const { return interactionCategory(kind); }
  std::string_view name() const { return interactionName(kind); }
};
// 半会/大半会, 支合, 天剋地冲/対冲, 刑, 害, 破: at most five per pair.
using BranchMatchList = SmallList<BranchMatch, 6>;

// ---- Operations -------------------------------------------------------------

// The rules two pillars form, in the fixed order 律音, 納音, 干合, 支合,
// 大半会/半会, 天剋地冲/対冲, 刑, 害, 破.
InteractionList pairInteractions(const Kanshi& a, const Kanshi& b);

// A visiting kanshi against a chart's three pillars: first the three-branch
// unions with each pillar pair, then the pair rules with year, month, day.
InteractionList guestInteractions(const PillarValues<Kanshi>& pillars, const Kanshi& guest);
inline InteractionList guestInteractions(const Insen& insen, const Kanshi& guest) {
  return guestInteractions(insen.pillars, guest);
}

// Branch-only rules of two pillars (no 律音, 納音, 干合 or three-branch unions;
// 対冲 is reported even for equal stems).
BranchMatchList branchMatches(const Kanshi& a, const Kanshi& b);

}  // namespace hoshido::engine
