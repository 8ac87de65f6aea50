#pragma once
// The chart record (命式) of one person and the chart bundle the appraisal
// screens compute together. The record's appraisal text comes from a composer
// handed in by the caller, so the engine holds no text tables.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/fortune.hpp"
#include "engine/insen.hpp"
#include "engine/readings.hpp"
#include "engine/stars.hpp"
#include "engine/uchuban.hpp"

namespace hoshido::engine {

// The user's rewritten passages: passage id → paragraphs.
using TextOverrides = std::map<std::string, std::vector<std::string>, std::less<>>;

struct InterpretationSection {
  std::string id;
  std::string title;
  std::vector<std::string> paragraphs;
};

struct Interpretation {
  std::vector<InterpretationSection> sections;
};

// What the interpretation composer reads; references into the record being built.
struct InterpretationRequest {
  const Insen& insen;
  const Yosen& yosen;
  const Suuriho& suuriho;
  const Shugoshin& shugoshin;
  const KakukyokuList& kakukyoku;
  const TextOverrides& textOverrides;
  const Tenchusatsu& tenchusatsu;
  std::string_view tone;  // "" when the caller gave none
};

using InterpretationComposer = std::function<Interpretation(const InterpretationRequest&)>;

struct MeishikiOptions {
  const TextOverrides* textOverrides = nullptr;
  std::string tone;                 // "standard", "assertive", "gentle", or "" for none
  InterpretationComposer composer;  // none: `interpretation` has no sections
};

struct Meishiki {
  ChartInput input;
  std::string schoolId;
  Koyomi koyomi;
  Insen insen;
  Yosen yosen;
  Tenchusatsu tenchusatsu;
  Suuriho suuriho;
  Shugoshin shugoshin;
  KakukyokuList kakukyoku;
  Interpretation interpretation;
  std::vector<std::string> warnings;
};

// Throws the range errors of computeKoyomi unchanged.
Meishiki computeMeishiki(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index,
                         const MeishikiOptions& options = {});

// What the appraisal screens compute together for the current person.
struct ChartBundle {
  Meishiki meishiki;
  Daiun daiun;
  std::vector<FortuneRow> nenun;  // twelve annual rows from the start year
  Board uchuban;
};

// Exactly one of bundle and error is set; error is the user's message.
struct ChartBundleResult {
  std::optional<ChartBundle> bundle;
  std::string error;
};

// nenunStartYear is the first annual row's year: the civil year when the
// program started, minus 1 (the core reads no clock). Without one the bundle
// carries no annual rows.
ChartBundleResult buildChartBundle(const ChartInput& input, std::string_view schoolId,
                                   const TextOverrides& textOverrides = {}, std::string_view tone = {},
                                   const InterpretationComposer& composer = {},
                                   std::optional<int> nenunStartYear = std::nullopt);

// Checks the built-in constant tables (hidden stems, guardians) once; throws
// EngineError with the first problem found. Later calls repeat the verdict
// without checking again.
void verifyEngineTables();

}  // namespace hoshido::engine
