/*
 * Explains one figure of the chart under the request's school. It then rewrites the title, the
 * value, each step's texts and each school note with the user's term names.
 */
#include "api/explain.hpp"

#include "api/request.hpp"
#include "engine/calendar.hpp"
#include "texts/terms.hpp"

namespace hoshido::api {

engine::FigureExplanation explainFigure(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const engine::Meishiki meishiki = meishikiOf(request, school);
  engine::FigureExplanation e =
      engine::explainFigure(meishiki.input, school, engine::calendarIndex(), textMember(request, "figure"));

  const texts::TermPairs pairs = texts::termPairs(labelOverridesOf(member(request, "labelOverrides")));
  // Without overrides the explanation is returned as computed, skipping every rewrite.
  if (pairs.empty()) return e;
  const auto named = [&](std::string& text) { text = texts::applyTerms(text, pairs); };
  named(e.title);
  named(e.value);
  for (engine::ExplainStep& step : e.steps) {
    named(step.label);
    for (std::string& input : step.inputs) named(input);
    named(step.rule);
    named(step.result);
  }
  for (engine::SchoolRuleNote& note : e.schools) {
    named(note.rule);
    named(note.value);
  }
  return e;
}

}  // namespace hoshido::api
