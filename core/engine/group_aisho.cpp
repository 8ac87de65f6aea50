/*
 * Builds the compatibility matrix of a group: each ordered pair of different people goes through
 * computeAisho and is reduced to a GroupCell, while each row keeps the partners of its largest and
 * smallest overlap ratio.
 */
#include "engine/group_aisho.hpp"

#include "engine/error.hpp"
#include "engine/fortune.hpp"

namespace hoshido::engine {

std::optional<AishoMatch> strongestMatch(const std::vector<AishoMatch>& matches) {
  std::optional<AishoMatch> best;
  // Starting at 0 with a strict comparison means weight-0 kinds never get picked and the earlier
  // of equal weights stays.
  int bestWeight = 0;
  for (const AishoMatch& m : matches) {
    const int weight = interactionWeight(m.kind);
    if (weight > bestWeight) {
      best = m;
      bestWeight = weight;
    }
  }
  return best;
}

GroupAisho computeGroupAisho(const std::vector<PillarValues<Kanshi>>& people) {
  const int n = static_cast<int>(people.size());
  if (n < kGroupMinPeople || n > kGroupMaxPeople) throw EngineError("3〜12人を選んでください");
  GroupAisho group;
  group.cells.assign(people.size(), std::vector<std::optional<GroupCell>>(people.size()));
  group.extremes.resize(people.size());
  for (int i = 0; i < n; ++i) {
    GroupExtremes& ext = group.extremes[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const Aisho aisho = computeAisho(people[static_cast<std::size_t>(i)], people[static_cast<std::size_t>(j)]);
      GroupCell cell{aisho.uchuban.overlapRatio,
                     aisho.uchuban.relationshipType,
                     aisho.nikkanRelation.type,
                     aisho.nikkanRelation.label,
                     strongestMatch(aisho.ihouhoMatches),
                     static_cast<int>(aisho.ihouhoMatches.size())};
      const auto ratioOf = [&](int k) {
        return group.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]->overlapRatio;
      };
      // ratioOf reads cells already stored in row i, and this cell is stored only after both
      // tests, so the extremes always point at filled cells; with strict comparisons, ratios 0.4
      // at j=1 and 0.4 at j=2 leave largest at 1.
      if (ext.largest < 0 || cell.overlapRatio > ratioOf(ext.largest)) ext.largest = j;
      if (ext.smallest < 0 || cell.overlapRatio < ratioOf(ext.smallest)) ext.smallest = j;
      group.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cell;
    }
  }
  return group;
}

}  // namespace hoshido::engine
