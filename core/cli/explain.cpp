// explain: how one figure of a chart was derived, step by step.
#include "api/answer.hpp"
#include "api/explain.hpp"
#include "api/request.hpp"
#include "cli/command.hpp"
#include "cli/text.hpp"

namespace hoshido::cli {
namespace {

// Starts from the shared chart request and adds the required figure id. --terms is parsed without
// exceptions, so malformed JSON and any non-object value, such as an array or a string, end in the
// same UsageError. An accepted object goes in unchanged as labelOverrides.
Json explainRequest(const Args& args) {
  Json request = chartRequest(args);
  request["figure"] = required(args, "figure");
  if (const auto terms = optionalArg(args, "terms")) {
    Json overrides = Json::parse(*terms, nullptr, false);
    if (!overrides.is_object()) throw UsageError{"--terms は {\"用語キー\": \"名前\"} の形の JSON です: " + *terms};
    request["labelOverrides"] = overrides;
  }
  return request;
}

// With --json the engine's explanation is returned as it is. Otherwise the text is a header with
// title and value, the birth line with the school label, then numbered steps, each with its inputs
// (only when there are some), its rule and its result.
std::string explainAnswer(const Json& request, bool json) {
  const engine::FigureExplanation e = api::explainFigure(request);
  if (json) return api::textOf(e) + "\n";
  const engine::ChartInput input = api::chartInputOf(api::member(request, "input"));
  std::string text = "算出の根拠: " + e.title + " = " + e.value + "\n";
  text += "命式: " + birthText(input) + "（" + std::string(api::schoolOf(request).label) + "）\n";
  int n = 0;
  for (const engine::ExplainStep& step : e.steps) {
    text += std::to_string(++n) + ". " + step.label + "\n";
    if (!step.inputs.empty()) {
      std::string inputs;
      // Puts " / " only between items: {"A", "B"} gives "A / B".
      for (const std::string& input : step.inputs) inputs += (inputs.empty() ? "" : " / ") + input;
      text += "   入力: " + inputs + "\n";
    }
    text += "   規則: " + step.rule + "\n";
    text += "   結果: " + step.result + "\n";
  }
  if (!e.schools.empty()) {
    text += "流派による違い:\n";
    for (const engine::SchoolRuleNote& note : e.schools) {
      text += "  " + std::string(note.schoolLabel) + ": " + note.rule + " → " + note.value + "\n";
    }
  }
  return text;
}

}  // namespace

const Command kExplainCommand = {
    "explain",
    {{"figure", true}, {"date", true}, {"time", true}, {"gender", true}, {"name", true}, {"school", true},
     {"terms", true}, {"json", false}},
    "explain --figure ID --date YYYY-MM-DD [--time HH:MM] --gender male|female [--name TEXT] [--school ID] "
    "[--terms '{\"KEY\": \"NAME\"}'] [--json]   (ID: pillar-year … nenun-2025; see docs/architecture.md)",
    explainRequest,
    explainAnswer};

}  // namespace hoshido::cli
