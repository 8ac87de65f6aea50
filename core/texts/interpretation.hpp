#pragma once
// The chart interpretation composer: the appraisal sections of one chart,
// each paragraph a resolved passage or a fixed sentence filled with values
// of the chart. The engine calls it through the composer hook it is given.
#include <string_view>

#include "engine/meishiki.hpp"
#include "texts/tables.hpp"

namespace hoshido::texts {

struct InterpretationOptions {
  const engine::Tenchusatsu* tenchusatsu = nullptr;  // none: no void-branch section
  Tone tone = Tone::standard;
};

// Sections in the order honshitsu, yosen, jusei-period, tekishoku, shugoshin,
// tenchusatsu; yosen, jusei-period and tenchusatsu only when they have text.
engine::Interpretation composeInterpretation(const engine::Insen& insen, const engine::Yosen& yosen,
                                             const engine::Suuriho& suuriho, const engine::Shugoshin& shugoshin,
                                             const engine::KakukyokuList& kakukyoku, const TextOverrides& overrides,
                                             const InterpretationOptions& options);

// The same for the engine's request; an empty or unknown tone reads as standard.
engine::Interpretation composeInterpretation(const engine::InterpretationRequest& request);

// The composer to hand to computeMeishiki and buildChartBundle.
engine::InterpretationComposer interpretationComposer();

}  // namespace hoshido::texts
