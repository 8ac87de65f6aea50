/*
 * Applies the branch and stem tables to pillars. A shared helper lays down the pair rules in a
 * fixed order. pairInteractions uses it with no pillar tags. guestInteractions first tests
 * three-branch unions of the guest with each pillar pair, then runs the helper against each
 * pillar. branchMatches is a separate pass that looks at branches only.
 */
#include "engine/isouhou.hpp"

namespace hoshido::engine {

// The cast relies on each name's position in kInteractionNames being its enum value.
std::optional<InteractionKind> interactionKindOf(std::string_view name) {
  for (std::size_t i = 0; i < kInteractionNames.size(); ++i) {
    if (kInteractionNames[i] == name) return static_cast<InteractionKind>(i);
  }
  return std::nullopt;
}

std::optional<std::string_view> halfCombination(int shiA, int shiB) {
  const int g = halfCombinationGroup(shiA, shiB);
  if (g < 0) return std::nullopt;
  return kThreeBranchGroups[static_cast<std::size_t>(g)].name;
}

namespace {

// Appends the pair rules of a and b to `out`, each tagged with `pillars`.
template <class List>
void appendPairRules(List& out, const Kanshi& a, const Kanshi& b, PillarPair pillars) {
  // A group of -1 means the record has no detail; only 半会 and 大半会 pass a group here.
  const auto add = [&](InteractionKind kind, int group = -1) {
    out.push_back(Interaction{kind, static_cast<std::int8_t>(group), pillars});
  };
  const bool sameStem = a.kan == b.kan;
  const bool opposite = branchPairHas(a.shi, b.shi, kTaichu);
  // The order of these tests fixes the order of the list; 律音 needs the whole kanshi index to be
  // equal, not just stem and branch separately.
  if (a.index == b.index) add(InteractionKind::ritsuon);
  if (sameStem && opposite) add(InteractionKind::natchin);
  if (stemsCombine(a.kan, b.kan)) add(InteractionKind::kangou);
  if (branchPairHas(a.shi, b.shi, kShigou)) add(InteractionKind::shigou);
  // Equal stems turn 半会 into 大半会; the group index becomes the record's detail.
  if (const int g = halfCombinationGroup(a.shi, b.shi); g >= 0) {
    add(sameStem ? InteractionKind::daihankai : InteractionKind::hankai, g);
  }
  if (opposite) {
    if (stemsClash(a.kan, b.kan)) add(InteractionKind::tenkokuChichu);
    else if (!sameStem) add(InteractionKind::taichu);  // equal stems were 納音
  }
  if (branchPairHas(a.shi, b.shi, kKei)) add(InteractionKind::kei);
  if (branchPairHas(a.shi, b.shi, kGai)) add(InteractionKind::gai);
  if (branchPairHas(a.shi, b.shi, kHa)) add(InteractionKind::ha);
}

}  // namespace

InteractionList pairInteractions(const Kanshi& a, const Kanshi& b) {
  InteractionList out;
  appendPairRules(out, a, b, {});
  return out;
}

InteractionList guestInteractions(const PillarValues<Kanshi>& pillars, const Kanshi& guest) {
  InteractionList out;
  constexpr std::array<std::array<ChartPillar, 2>, 3> kPillarPairs = {{
      {ChartPillar::year, ChartPillar::month},
      {ChartPillar::month, ChartPillar::day},
      {ChartPillar::year, ChartPillar::day},
  }};
  for (const auto& [first, second] : kPillarPairs) {
    const int a = guest.shi, b = pillarOf(pillars, first).shi, c = pillarOf(pillars, second).shi;
    // A union needs three different branches, so a repeat anywhere skips the pair. For example,
    // guest 子 (0), year 申 (8) and month 辰 (4) match group 0 and give 三合会局 tagged {year, month}.
    if (a == b || b == c || a == c) continue;
    const PillarPair met{first, second};
    // Three different branches equal at most one group of each kind.
    if (const int g = threeBranchGroup(ThreeBranchKind::sangou, a, b, c); g >= 0) {
      out.push_back(Interaction{InteractionKind::sangouKaikyoku, static_cast<std::int8_t>(g), met});
    }
    if (const int g = threeBranchGroup(ThreeBranchKind::housanni, a, b, c); g >= 0) {
      out.push_back(Interaction{InteractionKind::housanni, static_cast<std::int8_t>(g), met});
    }
  }
  // Each pillar's pair rules are tagged with that pillar alone and follow all the unions.
  for (const ChartPillar p : {ChartPillar::year, ChartPillar::month, ChartPillar::day}) {
    appendPairRules(out, guest, pillarOf(pillars, p), PillarPair{p});
  }
  return out;
}

BranchMatchList branchMatches(const Kanshi& a, const Kanshi& b) {
  BranchMatchList out;
  if (halfCombinationGroup(a.shi, b.shi) >= 0) {
    // Unlike appendPairRules, this has no 律音, 納音 or 干合, and it reports 対冲 even for equal stems;
    // stemsClash alone chooses 天剋地冲.
    out.push_back({a.kan == b.kan ? InteractionKind::daihankai : InteractionKind::hankai});
  }
  if (branchPairHas(a.shi, b.shi, kShigou)) out.push_back({InteractionKind::shigou});
  if (branchPairHas(a.shi, b.shi, kTaichu)) {
    out.push_back({stemsClash(a.kan, b.kan) ? InteractionKind::tenkokuChichu : InteractionKind::taichu});
  }
  if (branchPairHas(a.shi, b.shi, kKei)) out.push_back({InteractionKind::kei});
  if (branchPairHas(a.shi, b.shi, kGai)) out.push_back({InteractionKind::gai});
  if (branchPairHas(a.shi, b.shi, kHa)) out.push_back({InteractionKind::ha});
  return out;
}

}  // namespace hoshido::engine
