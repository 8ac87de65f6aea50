#pragma once
// How each figure of a chart was derived: the steps from the birth data to
// the figure, each with its inputs, the rule or table used and its result,
// in the appraiser's words. Every step calls the engine's own functions, so
// the last step's result is the figure the chart shows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/json_writer.hpp"
#include "engine/records_json.hpp"

namespace hoshido::engine {

struct Meishiki;
struct Daiun;
struct FortuneRow;

struct ExplainStep {
  std::string label;
  std::vector<std::string> inputs;
  std::string rule;
  std::string result;
};

// One school's rule and its value, where the schools give different values.
struct SchoolRuleNote {
  std::string_view schoolId;
  std::string_view schoolLabel;
  std::string rule;
  std::string value;
};

struct FigureExplanation {
  std::string figure;
  std::string title;
  std::string value;  // the last step's result
  std::vector<ExplainStep> steps;
  // Empty when every school gives this chart the same value; otherwise the
  // current school first, then the others in registry order.
  std::vector<SchoolRuleNote> schools;
};

// Figure ids: pillar-{year,month,day}, zokan-{year,month,day},
// star-{north,center,south,east,west}, jusei-{early,middle,late},
// tenchusatsu, suuriho, shugoshin, kakukyoku-<rule id>, daiun-direction,
// daiun-ritsuun, daiun-<n> (the n-th luck period, from 1), nenun-<year>.
// Throws EngineError "不明な項目です: <id>" for any other id and the chart's
// own range errors.
FigureExplanation explainFigure(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index,
                                std::string_view figure);

// Every figure id a chart bundle shows: the fixed ones, its luck periods and
// the given annual rows.
std::vector<std::string> figureIds(const Daiun& daiun, const std::vector<FortuneRow>& nenun);

// ---- Writing ------------------------------------------------------------------------

template <JsonWriter W>
void write(W& w, const ExplainStep& s) {
  w.beginObject();
  member(w, "label", s.label);
  member(w, "inputs", s.inputs);
  member(w, "rule", s.rule);
  member(w, "result", s.result);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const SchoolRuleNote& n) {
  w.beginObject();
  member(w, "schoolId", n.schoolId);
  member(w, "schoolLabel", n.schoolLabel);
  member(w, "rule", n.rule);
  member(w, "value", n.value);
  w.endObject();
}

// {"figure", "title", "value", "steps": [{"label", "inputs", "rule", "result"}],
//  "schools": [{"schoolId", "schoolLabel", "rule", "value"}]}
template <JsonWriter W>
void write(W& w, const FigureExplanation& e) {
  w.beginObject();
  member(w, "figure", e.figure);
  member(w, "title", e.title);
  member(w, "value", e.value);
  member(w, "steps", e.steps);
  member(w, "schools", e.schools);
  w.endObject();
}

}  // namespace hoshido::engine
