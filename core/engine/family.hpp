#pragma once
// The family tree of twelve relatives (十二親干法), each given a stem by
// chaining generation and control from the day stem, and the element-relation
// graph (相剋比和図) over the six characters of the three pillars.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"

namespace hoshido::engine {

// Chart places compared with a relative's stem, in test order.
inline constexpr std::array<std::string_view, 6> kFamilyPlaces = {
    "year-kan", "month-kan", "day-kan", "year-zokan", "month-zokan", "day-zokan"};

struct FamilyEntry {
  std::string_view id;
  std::string_view label;
  int kan = 0;
  std::string_view shusei;      // main star of the stem seen from the day stem
  std::string_view derivation;  // the rule, in words
  SmallList<std::string_view, 6> presence;  // places holding the same stem
  int generation = 0;           // 0 grandparents … 4 grandchildren
};

struct FamilyTree {
  std::string gender;  // as given; anything but "male" reads as female
  int dayKan = 0;
  std::vector<FamilyEntry> entries;  // sofu, sobo, chichi, haha, kyodai, shimai, honnin, haigusha, musuko, musume, magoMusuko, magoMusume
  int presentCount = 0;              // entries other than honnin with at least one place
};

FamilyTree computeFamilyTree(const Insen& insen, std::string_view gender);

enum class PairKind { hiwa, sousei, soukoku };
enum class PairFrom { none, a, b };

struct ElementPair {
  PairKind kind = PairKind::hiwa;
  PairFrom from = PairFrom::none;  // which side generates or controls
};

// By element index.
constexpr ElementPair elementPairKind(int a, int b) {
  if (a == b) return {PairKind::hiwa, PairFrom::none};
  switch (elementRelation(a, b)) {
    case ElementRelation::iGenerate: return {PairKind::sousei, PairFrom::a};
    case ElementRelation::generatesMe: return {PairKind::sousei, PairFrom::b};
    case ElementRelation::iControl: return {PairKind::soukoku, PairFrom::a};
    default: return {PairKind::soukoku, PairFrom::b};
  }
}
// By element glyph ("木" …); unknown glyphs count as 比和.
ElementPair elementPairKind(std::string_view a, std::string_view b);

std::string_view pairKindName(PairKind kind);  // "hiwa", "sousei", "soukoku"
std::string_view pairFromName(PairFrom from);  // "none", "a", "b"

struct GraphNode {
  std::string_view id;      // "day-kan", "day-shi", "month-kan", …
  std::string_view pillar;  // "day", "month", "year"
  std::string_view layer;   // "kan" or "shi"
  int glyphIndex = 0;       // stem or branch index
  int element = 0;
  bool yang = true;
  double x = 0;
  double y = 0;
};

struct GraphEdge {
  std::string_view from;
  std::string_view to;
  PairKind kind = PairKind::hiwa;
  std::string_view route;  // "vertical", "diagonal", "adjacent", "skip"
};

struct ElementGraph {
  std::array<GraphNode, 6> nodes{};   // day stem, day branch, month stem, month branch, year stem, year branch
  std::array<GraphEdge, 15> edges{};  // every pair, first node before second
  struct Counts {
    int hiwa = 0;
    int sousei = 0;
    int soukoku = 0;
  } counts;  // edges other than the diagonal ones
};

ElementGraph computeSoukokuHiwa(const Insen& insen);

}  // namespace hoshido::engine
