#pragma once
// The core's calls, as the page (through WebAssembly), hoshido-cli and its
// batch mode make them: a JSON request in, an answer record out. Each call
// has a typed form, which throws EngineError with the user's message, and a
// JSON form (calls(), *Json), which never throws: it answers with the
// record's JSON text or {"error": message}.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/aisho.hpp"
#include "engine/comparison.hpp"
#include "engine/family.hpp"
#include "engine/fortune.hpp"
#include "engine/fortune_json.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "engine/summer_time.hpp"
#include "engine/uchuban.hpp"
#include "texts/modules.hpp"
#include "texts/tables.hpp"

namespace hoshido::api {

using Json = nlohmann::ordered_json;
using engine::member;
using engine::put;

// ---- Answer records -------------------------------------------------------------

// {"bundle": chart bundle}
struct ChartAnswer {
  engine::ChartBundle bundle;
};

// One overall-diagnosis module as the screens show it before a client's rewrite.
struct ModuleView {
  const texts::ModuleDefinition* definition = nullptr;
  std::string description;  // with the user's term names
  std::string basis;
  texts::ModuleOutput output;
};

// {"modules": [{"id", "title", "displayTitle", "description", "basis", "heading", "paragraphs", "isCustom"}]}
struct ModulesAnswer {
  std::vector<ModuleView> modules;
};

struct InteractionText {
  std::string_view name;
  texts::Paragraphs paragraphs;
};

// {"aisho": compatibility result, "texts": {"relationshipType", "dayStem", "interactions": [{"name", "paragraphs"}]}}
struct CompatibilityAnswer {
  engine::Aisho aisho;
  std::string relationshipType;
  texts::Paragraphs dayStem;
  std::vector<InteractionText> interactions;  // one per distinct name, in match order
};

// {"calendar": month calendar}
struct CalendarAnswer {
  engine::MonthCalendar calendar;
};

// A fortune row with its headline: the row's members, then
// "strongest": {"name", "category", "against", "phenomenon"} or null.
struct FortuneRowView {
  engine::FortuneRow row;
  std::optional<engine::StrongestInteraction> strongest;
};

// {"rows": [FortuneRowView]}
struct FortuneRowsAnswer {
  std::vector<FortuneRowView> rows;
};

// {"rows": [{"row", "periodIndex", "opensPeriod"}]}; the luck periods the
// rows point into are kept for readers, not written.
struct HundredYearAnswer {
  engine::Daiun daiun;
  std::vector<engine::HundredYearRow> rows;
};

// {"family": family tree, "graph": element graph}
struct FamilyAnswer {
  engine::FamilyTree family;
  engine::ElementGraph graph;
};

// {"slices": [PieSlice]}
struct PieAnswer {
  std::vector<engine::PieSlice> slices;
};

// {"index", "kan", "shi", "label"}
struct LabelledKanshi {
  engine::Kanshi kanshi;
};

// {"day": LabelledKanshi}
struct DayAnswer {
  LabelledKanshi day;
};

// {"candidates": term candidates or null}
struct TermCandidatesAnswer {
  std::optional<engine::TermCandidates> candidates;
};

// {"summerTime": summer-time note or null}
struct SummerTimeAnswer {
  std::optional<engine::SummerTimeNote> summerTime;
};

// ---- Typed calls --------------------------------------------------------------------

// {"input": ChartInput, "schoolId", "textOverrides"?, "tone"?, "today"?: {"year", "month", "day"}}
// → the chart bundle with the interpretation composed from the installed
// texts; the annual rows start at today's year − 1 (none without today).
ChartAnswer chartBundle(const Json& request);

// {"input"?: ChartInput, "schoolId", "tone"?, "ageDisplayMode"?, "today": {"year", "month"},
//  "customTexts"?: {module id: [lines]}, "labelOverrides"?: {key: name}, "ids"?: [module ids]}
// → the given modules or all eight in order. Without an input every module
// shows its fallback (the settings preview).
ModulesAnswer diagnosisModules(const Json& request);

// {"person1": {"input": ChartInput} or {"pillars": {"year", "month", "day"}: kanshi index},
//  "person2": the same, "schoolId"?, "textOverrides"?, "mode"?: "normal" | "romance" | "friendship"}
CompatibilityAnswer compatibility(const Json& request);

// A chart request is {"input": ChartInput, "schoolId"?}, checked in the chart
// bundle's order: the school, the date fields, the date's range, then the
// calendar range.

// chart request + {"year", "month"}
CalendarAnswer monthCalendar(const Json& request);
// chart request + {"from": {"year"} | {"year", "month"} | {"year", "month", "day"}, "count": 1–1000}:
// annual, monthly or daily rows by the precision of `from`.
FortuneRowsAnswer fortuneRows(const Json& request);
// chart request → ages 0–100.
HundredYearAnswer hundredYearRows(const Json& request);
// chart request → the family tree of the input's gender and the element graph.
FamilyAnswer family(const Json& request);
// {"items": [{"key", "value"}], "startAngleDeg"?, "labelRadius"?}
PieAnswer pieSlices(const Json& request);
// {"date": {"year", "month", "day"}} → the day pillar of an existing date.
DayAnswer dayPillar(const Json& request);
// chart request → the chart under every school, what differs and a one-line
// summary; the request's school is not read.
engine::SchoolComparison schoolComparison(const Json& request);
// chart request → the charts born before and after a solar-term instant the
// birth may fall on either side of, or none.
TermCandidatesAnswer termCandidates(const Json& request);
// chart request → the note for a birth time inside Japan's summer time, or none.
SummerTimeAnswer summerTime(const Json& request);

// ---- JSON calls -------------------------------------------------------------------------

// A call by its name: the answer's JSON text; throws EngineError.
struct Call {
  std::string_view name;
  std::string (*answer)(const Json& request);
};

// Every call taking a request object, by the page's names: chartBundle,
// diagnosisModules, compatibility, monthCalendar, fortuneRows,
// hundredYearRows, family, pieSlices, dayPillar, schoolComparison,
// termCandidates, summerTime, schoolTags (api/tags.hpp), explainFigure (api/explain.hpp), followup
// (api/followup.hpp), groupCompatibility (api/group.hpp). The one list of
// them: the WebAssembly module binds each under its name, and the page's
// typed map of calls is checked against it.
inline constexpr std::size_t kCallCount = 16;
std::span<const Call, kCallCount> calls();
const Call* findCall(std::string_view name);

// A call on request text; never throws.
std::string callJson(const Call& call, std::string_view requestJson);
// The same by the call's name; {"error"} for a name no call has.
std::string callJson(std::string_view name, std::string_view requestJson);

// ---- Tables and texts -----------------------------------------------------------------

// {"index", "kan", "shi", "label"}
std::string kanshiJson(int index);
// [{"id", "label"}] in registry order.
std::string schoolsJson();
// {"stems": [{"glyph", "element", "yinYang"}], "branches": [the same]}
std::string cycleTablesJson();
// [{"id", "label", "description"}], the default mode first.
std::string ageDisplayModesJson();
// What the page must not declare again:
// {"calendarRange": {"firstYear", "lastYear"}, "defaultSchoolId", "defaultInput": ChartInput,
//  "defaultAgeDisplayMode", "fortuneModuleIds": [ids], "relationModes": [ids], "tones": [ids]}
std::string coreTablesJson();

// {"ok": true} or {"error": the page's message}.
std::string installTextBundleJson(std::string_view bundleText);
// [{"id", "category", "label", "defaultParagraphs"}] in catalogue order.
std::string textCatalogueJson();
// {"tones": [{"id", "label"}], "categories": [{"id", "prefix", "displayName"}],
//  "bodyPositions": [{"id", "name", "domain"}], "lifePeriods": [{"id", "name", "domain"}],
//  "termGroups": [{"id", "label"}], "termDefinitions": [{"key", "defaultLabel", "hint", "group"}],
//  "fortuneModules": [{"id", "title", "displayTitle", "description", "basis"}],
//  "relationModes": ["normal", "romance", "friendship"]}
std::string textVocabularyJson();
// {"id", "overrides"?, "tone"?} → [paragraphs] or {"error"}.
std::string resolvePassageJson(std::string_view requestJson);
// {term key: name} (the settings' labelOverrides, in stored order) → [{"from", "to"}].
std::string termPairsJson(std::string_view labelOverridesJson);
// Text with the pairs ([{"from", "to"}]) applied; the text unchanged when the pairs do not parse.
std::string applyTermsJson(std::string_view text, std::string_view pairsJson);
// [texts] → [texts] with the pairs applied.
std::string applyTermsToListJson(std::string_view listJson, std::string_view pairsJson);

// ---- Writing the answers ------------------------------------------------------------------

template <engine::JsonWriter W>
void write(W& w, const ChartAnswer& a) {
  w.beginObject();
  member(w, "bundle", a.bundle);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const ModuleView& m) {
  w.beginObject();
  member(w, "id", m.definition->id);
  member(w, "title", m.definition->title);
  member(w, "displayTitle", texts::moduleDisplayTitle(m.definition->title));
  member(w, "description", m.description);
  member(w, "basis", m.basis);
  member(w, "heading", m.output.heading);
  member(w, "paragraphs", m.output.paragraphs);
  member(w, "isCustom", m.output.isCustom);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const ModulesAnswer& a) {
  w.beginObject();
  member(w, "modules", a.modules);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const InteractionText& t) {
  w.beginObject();
  member(w, "name", t.name);
  member(w, "paragraphs", t.paragraphs);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const CompatibilityAnswer& a) {
  w.beginObject();
  member(w, "aisho", a.aisho);
  w.key("texts");
  w.beginObject();
  member(w, "relationshipType", a.relationshipType);
  member(w, "dayStem", a.dayStem);
  member(w, "interactions", a.interactions);
  w.endObject();
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const CalendarAnswer& a) {
  w.beginObject();
  member(w, "calendar", a.calendar);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const FortuneRowView& r) {
  w.beginObject();
  engine::writeMembers(w, r.row);
  w.key("strongest");
  if (r.strongest) {
    w.beginObject();
    engine::writeMembers(w, *r.strongest);
    member(w, "phenomenon", texts::phenomenonText(r.strongest->name(), r.strongest->against()));
    w.endObject();
  } else {
    w.null();
  }
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const FortuneRowsAnswer& a) {
  w.beginObject();
  member(w, "rows", a.rows);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const HundredYearAnswer& a) {
  w.beginObject();
  member(w, "rows", a.rows);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const FamilyAnswer& a) {
  w.beginObject();
  member(w, "family", a.family);
  member(w, "graph", a.graph);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const PieAnswer& a) {
  w.beginObject();
  member(w, "slices", a.slices);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const LabelledKanshi& k) {
  engine::writeLabelledKanshi(w, k.kanshi);
}

template <engine::JsonWriter W>
void write(W& w, const DayAnswer& a) {
  w.beginObject();
  member(w, "day", a.day);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TermCandidatesAnswer& a) {
  w.beginObject();
  engine::nullableMember(w, "candidates", a.candidates);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const SummerTimeAnswer& a) {
  w.beginObject();
  engine::nullableMember(w, "summerTime", a.summerTime);
  w.endObject();
}

}  // namespace hoshido::api
