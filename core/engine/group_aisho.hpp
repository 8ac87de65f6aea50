#pragma once
// A family or team at once: the compatibility (aisho.hpp) of every ordered
// pair of 3 to 12 people, reduced to what a matrix cell shows, and per person
// the partners of the largest and the smallest overlap.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/aisho.hpp"

namespace hoshido::engine {

inline constexpr int kGroupMinPeople = 3;
inline constexpr int kGroupMaxPeople = 12;

struct GroupCell {
  double overlapRatio = 0;
  std::string_view relationshipType;  // "focused", "balanced", "spread" or "none"
  std::string_view nikkanType;        // "kangou", "hiwa", "shoushou" or "soukoku"
  std::string_view nikkanLabel;       // "干合", "比和", "相生" or "相剋"
  std::optional<AishoMatch> strongest;  // the heaviest branch interaction, as fortune rows weigh them
  int matchCount = 0;
};

struct GroupExtremes {
  int largest = -1;   // the partner of the largest overlap (the first of equals)
  int smallest = -1;  // the partner of the smallest overlap (the first of equals)
};

struct GroupAisho {
  // cells[i][j]: person i as the person appraised, j as the partner; none on the diagonal.
  std::vector<std::vector<std::optional<GroupCell>>> cells;
  std::vector<GroupExtremes> extremes;
};

// The heaviest match by the fortune rows' interaction weights (ties keep
// the earlier match; kinds of weight 0 are never picked).
std::optional<AishoMatch> strongestMatch(const std::vector<AishoMatch>& matches);

// Throws EngineError "3〜12人を選んでください" for another number of people.
GroupAisho computeGroupAisho(const std::vector<PillarValues<Kanshi>>& people);

}  // namespace hoshido::engine
