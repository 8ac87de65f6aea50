/*
 * Compares two charts. computeAisho gathers the overlap of their boards, the day-stem relation and
 * the branch interactions between their pillars. aishoMatches checks each pillar of one chart
 * against each of the other, then three-branch unions of two pillars of one person with one of the
 * other, and sorts the spouse-palace matches first.
 */
#include "engine/aisho.hpp"

#include <algorithm>

namespace hoshido::engine {

NikkanRelation nikkanRelation(int kanA, int kanB) {
  const std::string a(stemGlyph(kanA)), b(stemGlyph(kanB));
  NikkanRelation r;
  std::string phrase;
  if (stemsCombine(kanA, kanB)) {  // tested first: 甲 with 己 is 干合 although 木 controls 土
    r.type = "kangou";
    phrase = "一つに溶け合う組み合わせ";
  } else {
    switch (elementRelation(stemElement(kanA), stemElement(kanB))) {
      case ElementRelation::same:
        r.type = "hiwa";
        phrase = "同じ五行の対等な組み合わせ";
        break;
      // Generation in either direction is one type, shoushou; only the phrase records which stem
      // generates which.
      case ElementRelation::iGenerate:
        r.type = "shoushou";
        phrase = a + "が" + b + "を生じる";
        break;
      case ElementRelation::generatesMe:
        r.type = "shoushou";
        phrase = b + "が" + a + "を生じる";
        break;
      case ElementRelation::iControl:
        r.type = "soukoku";
        phrase = a + "が" + b + "を剋す";
        break;
      case ElementRelation::controlsMe:
        r.type = "soukoku";
        phrase = b + "が" + a + "を剋す";
        break;
    }
  }
  // The label is derived from the type alone; soukoku is the only type left for the last branch.
  r.label = r.type == "kangou" ? "干合" : r.type == "hiwa" ? "比和" : r.type == "shoushou" ? "相生" : "相剋";
  r.detail = a + "（" + std::string(elementGlyph(stemElement(kanA))) + "）× " + b + "（" +
             std::string(elementGlyph(stemElement(kanB))) + "）／" + phrase;
  return r;
}

// Each side's pillars are joined with "・" and the two sides with "-". Year and month against day
// give "<year>・<month>-<day>" in the branch labels.
std::string AishoMatch::combination() const {
  const auto side = [](const PillarPair& pillars) {
    std::string text;
    for (std::size_t i = 0; i < pillars.size(); ++i) {
      if (i > 0) text += "・";
      text += pillarBranchLabel(pillars[i]);
    }
    return text;
  };
  return side(side1) + "-" + side(side2);
}

namespace {

constexpr std::array<ChartPillar, 3> kPillars = {ChartPillar::year, ChartPillar::month, ChartPillar::day};
constexpr std::array<std::array<ChartPillar, 2>, 3> kPillarPairs = {{
    {ChartPillar::year, ChartPillar::month},
    {ChartPillar::month, ChartPillar::day},
    {ChartPillar::year, ChartPillar::day},
}};

PillarPair sideOf(std::initializer_list<ChartPillar> pillars) { return PillarPair(pillars); }

}  // namespace

std::vector<AishoMatch> aishoMatches(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2) {
  std::vector<AishoMatch> found;
  for (const ChartPillar e : kPillars) {
    for (const ChartPillar f : kPillars) {
      // There are nine pillar pairings in all, and only day against day counts as the spouse
      // palace.
      const bool spouse = e == ChartPillar::day && f == ChartPillar::day;
      for (const BranchMatch& m : branchMatches(pillarOf(pillars1, e), pillarOf(pillars2, f))) {
        found.push_back({m.kind, sideOf({e}), sideOf({f}), spouse});
      }
    }
  }
  // Three-branch unions across the two people (三合 only; 方三位 is not tested).
  for (const auto& [p, q] : kPillarPairs) {
    const bool pairHasDay = p == ChartPillar::day || q == ChartPillar::day;
    for (const ChartPillar u : kPillars) {
      const bool spouse = pairHasDay && u == ChartPillar::day;
      // A non-negative result from threeBranchGroup is taken as a union found.
      if (threeBranchGroup(ThreeBranchKind::sangou, pillarOf(pillars1, p).shi, pillarOf(pillars1, q).shi,
                           pillarOf(pillars2, u).shi) >= 0) {
        found.push_back({InteractionKind::sangouKaikyoku, sideOf({p, q}), sideOf({u}), spouse});
      }
      // This is the mirror case: one pillar of the first person with two of the second.
      if (threeBranchGroup(ThreeBranchKind::sangou, pillarOf(pillars1, u).shi, pillarOf(pillars2, p).shi,
                           pillarOf(pillars2, q).shi) >= 0) {
        found.push_back({InteractionKind::sangouKaikyoku, sideOf({u}), sideOf({p, q}), spouse});
      }
    }
  }
  // stable_sort keeps the order of discovery within each group. Spouse-palace matches come first;
  // among equals, kinds for which isSanpou is false come before those for which it is true.
  std::stable_sort(found.begin(), found.end(), [](const AishoMatch& a, const AishoMatch& b) {
    if (a.isHoushoukyu != b.isHoushoukyu) return a.isHoushoukyu;
    return !isSanpou(a.kind) && isSanpou(b.kind);
  });
  return found;
}

Aisho computeAisho(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2,
                   const TextOverrides& textOverrides, const NikkanDescriber& describe) {
  Aisho result;
  result.uchuban = overlapBoards(pillars1, pillars2);
  result.nikkanRelation = nikkanRelation(pillars1.day.kan, pillars2.day.kan);
  // The description is filled in only when a describer is given.
  if (describe) result.nikkanRelation.description = describe(result.nikkanRelation.type, textOverrides);
  result.ihouhoMatches = aishoMatches(pillars1, pillars2);
  return result;
}

}  // namespace hoshido::engine
