/*
 * Gives each of twelve relatives a stem by moving the day stem's element round the cycle of
 * generation and control, keeping or flipping its yin-yang, then marks where that stem sits among
 * the chart's six stem places. Separately, it lays the six characters of the three pillars out as
 * graph nodes and joins every pair with an edge. Each edge is labelled with its element relation
 * and its route, and the relations are tallied over the non-diagonal edges.
 */
#include "engine/family.hpp"

#include "engine/stars.hpp"

namespace hoshido::engine {

namespace {

// The stem of element index k (any integer) with the given yin-yang.
constexpr int stemOf(int element, bool yang) { return floorMod(element, 5) * 2 + (yang ? 0 : 1); }

// "same" keeps the yin-yang of the stem in brackets, "different" flips it.
struct Step {
  int elementOffset;  // −1 generator, 0 same element, +1 generated, +2 controlled, +3 controller
  bool sameYinYang;
};
// Shifts the element and rebuilds the index through stemOf, which wraps the element into 0–4 and
// puts yang at 2e and yin at 2e+1; for example, from element 0 an offset of −1 taken as yin gives
// floorMod(−1, 5)*2+1 = 9.
constexpr int apply(int kan, Step step) {
  const bool yang = isYangStem(kan);
  return stemOf(stemElement(kan) + step.elementOffset, step.sameYinYang ? yang : !yang);
}

// Only the two steps that the ancestor chain reuses are named; the other relatives pass their
// steps inline.
constexpr Step kGenerator{-1, false};
constexpr Step kControllerDifferent{3, false};

}  // namespace

FamilyTree computeFamilyTree(const Insen& insen, std::string_view gender) {
  const int d = insen.pillars.day.kan;
  const bool male = gender == "male";
  // Ancestors chain from one another rather than from the day stem: the mother generates the day
  // stem, the father controls the mother, the grandmother generates the father and the grandfather
  // controls the grandmother, each time with the opposite yin-yang.
  const int haha = apply(d, kGenerator);
  const int chichi = apply(haha, kControllerDifferent);
  const int sobo = apply(chichi, kGenerator);
  const int sofu = apply(sobo, kControllerDifferent);
  const int shimai = apply(d, {0, false});
  // Spouse and children depend on gender: for a man, the spouse is the stem he controls and the
  // children are the stem that controls him; for a woman, the spouse controls her and the children
  // are the stem she generates. Son and daughter differ only in keeping or flipping yin-yang.
  const int haigusha = male ? apply(d, {2, false}) : apply(d, {3, false});
  const int musuko = male ? apply(d, {3, true}) : apply(d, {1, false});
  const int musume = male ? apply(d, {3, false}) : apply(d, {1, true});
  // Grandchildren repeat the rule: the son's children for a man, the daughter's for a woman.
  const int magoMusuko = male ? apply(musuko, {3, true}) : apply(musume, {1, false});
  const int magoMusume = male ? apply(musuko, {3, false}) : apply(musume, {1, true});
  const std::string_view grandchild = male ? "息子の子（規則の再帰適用）" : "娘の子（規則の再帰適用）";

  struct Row {
    std::string_view id, label;
    int kan;
    std::string_view derivation;
    int generation;
  };
  // Entries keep this order, grandparents first. 兄弟 reuses the day stem itself, so it always
  // matches the same places as 本人.
  const Row rows[] = {
      {"sofu", "祖父", sofu, "祖母を剋す干・陰陽違い（祖母の夫）", 0},
      {"sobo", "祖母", sobo, "父を生じる干・陰陽違い（父の母）", 0},
      {"chichi", "父", chichi, "母を剋す干・陰陽違い（母の夫）", 1},
      {"haha", "母", haha, "日干を生じる干・陰陽違い", 1},
      {"kyodai", "兄弟", d, "日干と同五行・同陰陽", 2},
      {"shimai", "姉妹", shimai, "日干と同五行・陰陽違い", 2},
      {"honnin", "本人", d, "日干", 2},
      {"haigusha", male ? "妻" : "夫", haigusha, male ? "日干が剋す干・陰陽違い" : "日干を剋す干・陰陽違い", 2},
      {"musuko", "息子", musuko, male ? "日干を剋す干・陰陽同じ" : "日干が生じる干・陰陽違い", 3},
      {"musume", "娘", musume, male ? "日干を剋す干・陰陽違い" : "日干が生じる干・陰陽同じ", 3},
      {"magoMusuko", "孫（男）", magoMusuko, grandchild, 4},
      {"magoMusume", "孫（女）", magoMusume, grandchild, 4},
  };

  const auto& p = insen.pillars;
  const std::array<int, 6> placeStems = {p.year.kan, p.month.kan, p.day.kan,
                                         insen.zokan.year, insen.zokan.month, insen.zokan.day};
  FamilyTree tree;
  tree.gender = std::string(gender);
  tree.dayKan = d;
  tree.entries.reserve(std::size(rows));
  for (const Row& row : rows) {
    FamilyEntry e{row.id, row.label, row.kan, shuseiOf(d, row.kan), row.derivation, {}, row.generation};
    // Places are tested in kFamilyPlaces order, so presence follows that order and lists a stem
    // once for each place that holds it.
    for (std::size_t i = 0; i < placeStems.size(); ++i) {
      if (placeStems[i] == row.kan) e.presence.push_back(kFamilyPlaces[i]);
    }
    // 本人 is left out of the count, but 兄弟 carries the day stem and so always matches day-kan,
    // which means it always counts.
    if (row.id != "honnin" && !e.presence.empty()) ++tree.presentCount;
    tree.entries.push_back(e);
  }
  return tree;
}

ElementPair elementPairKind(std::string_view a, std::string_view b) {
  const int ea = elementIndex(a);
  const int eb = elementIndex(b);
  // An unknown glyph on either side returns the default pair: 比和, with no source.
  if (ea < 0 || eb < 0) return {};
  return elementPairKind(ea, eb);
}

std::string_view pairKindName(PairKind kind) {
  switch (kind) {
    case PairKind::hiwa: return "hiwa";
    case PairKind::sousei: return "sousei";
    case PairKind::soukoku: return "soukoku";
  }
  // Reached only for a value outside the enumerators, which falls back to the first name.
  return "hiwa";
}

std::string_view pairFromName(PairFrom from) {
  switch (from) {
    case PairFrom::none: return "none";
    case PairFrom::a: return "a";
    case PairFrom::b: return "b";
  }
  return "none";
}

ElementGraph computeSoukokuHiwa(const Insen& insen) {
  struct Column {
    std::string_view pillar, kanId, shiId;
    const Kanshi& kanshi;
    double x;
  };
  const Column columns[] = {
      {"day", "day-kan", "day-shi", insen.pillars.day, 0.18},
      {"month", "month-kan", "month-shi", insen.pillars.month, 0.5},
      {"year", "year-kan", "year-shi", insen.pillars.year, 0.82},
  };
  ElementGraph graph;
  std::size_t n = 0;
  for (const Column& c : columns) {
    graph.nodes[n++] = {c.kanId, c.pillar, "kan", c.kanshi.kan, stemElement(c.kanshi.kan), isYangStem(c.kanshi.kan), c.x, 0.28};
    graph.nodes[n++] = {c.shiId, c.pillar, "shi", c.kanshi.shi, branchElement(c.kanshi.shi), isYangBranch(c.kanshi.shi), c.x, 0.72};
  }
  std::size_t e = 0;
  // Each unordered pair is visited once (j > i), which fills exactly the 15 edge slots.
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
    for (std::size_t j = i + 1; j < graph.nodes.size(); ++j) {
      const GraphNode& a = graph.nodes[i];
      const GraphNode& b = graph.nodes[j];
      const ElementPair pair = elementPairKind(a.element, b.element);
      std::string_view route;
      // The 15 pairs split into 3 vertical (same pillar), 6 diagonal (different pillar and layer),
      // 4 adjacent (same layer, with the month on one side) and 2 skip (day and year on the same
      // layer).
      if (a.pillar == b.pillar) route = "vertical";
      else if (a.layer != b.layer) route = "diagonal";
      else if (a.pillar == "month" || b.pillar == "month") route = "adjacent";
      else route = "skip";
      // Edges point from the side that generates or controls; for 比和, or when a is already the
      // source, the node order stands.
      const bool swap = pair.from == PairFrom::b;
      graph.edges[e++] = {swap ? b.id : a.id, swap ? a.id : b.id, pair.kind, route};
      // Diagonal edges are drawn but not counted, so the three counts always add up to 9.
      if (route != "diagonal") {
        if (pair.kind == PairKind::hiwa) ++graph.counts.hiwa;
        else if (pair.kind == PairKind::sousei) ++graph.counts.sousei;
        else ++graph.counts.soukoku;
      }
    }
  }
  return graph;
}

}  // namespace hoshido::engine
