#pragma once
// Compatibility (相性) of two people from their pillars: the overlap of their
// cosmic-board triangles, the relation of their day stems, and the
// interactions between their branches. Person 1 is the person appraised,
// person 2 the partner.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/isouhou.hpp"
#include "engine/meishiki.hpp"
#include "engine/uchuban.hpp"

namespace hoshido::engine {

struct NikkanRelation {
  std::string_view type;   // "kangou", "hiwa", "shoushou" or "soukoku"
  std::string_view label;  // "干合", "比和", "相生" or "相剋"
  std::vector<std::string> description;  // paragraphs of the passage "nikkan:" + type
  std::string detail;      // e.g. "辛（金）× 丙（火）／一つに溶け合う組み合わせ"
};

// Type, label and detail of day stems A (person 1) and B (person 2); no description.
NikkanRelation nikkanRelation(int kanA, int kanB);

struct AishoMatch {
  InteractionKind kind = InteractionKind::hankai;
  PillarPair side1;  // person 1's pillars involved
  PillarPair side2;  // person 2's pillars involved
  bool isHoushoukyu = false;        // both people's day branches: the spouse palace 配偶者宮

  std::string_view type() const { return interactionCategory(kind); }
  std::string_view name() const { return interactionName(kind); }
  // Person 1's branch labels, "-", person 2's; two of one side joined by "・".
  std::string combination() const;
};

struct Aisho {
  BoardOverlap uchuban;
  NikkanRelation nikkanRelation;
  std::vector<AishoMatch> ihouhoMatches;  // spouse palace first, then gohou before sanpou
};

// The paragraphs for a day-stem relation type with the user's overrides and
// the standard tone; handed in by the text core.
using NikkanDescriber = std::function<std::vector<std::string>(std::string_view type, const TextOverrides& overrides)>;

// Without a describer the relation's description is empty.
Aisho computeAisho(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2,
                   const TextOverrides& textOverrides = {}, const NikkanDescriber& describe = {});

// The branch matches alone, in their final order.
std::vector<AishoMatch> aishoMatches(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2);

}  // namespace hoshido::engine
