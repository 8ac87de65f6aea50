#pragma once
// JSON entry points that compute a chart together with its texts: the chart
// bundle with its interpretation, the overall-diagnosis modules, and a
// compatibility result with its texts. None throws; a failure comes back as
// {"error": message}. Today's date is always a parameter.
#include <string>
#include <string_view>

namespace hoshido::texts {

// {"input": ChartInput, "schoolId", "textOverrides"?, "tone"?, "today"?: {"year", "month", "day"}}
// → {"bundle": chart bundle} with the interpretation composed from the
// installed texts; the annual rows start at today's year − 1 (none without today).
std::string chartBundleJson(std::string_view requestJson);

// {"input"?: ChartInput, "schoolId", "tone"?, "ageDisplayMode"?, "today": {"year", "month"},
//  "customTexts"?: {module id: [lines]}, "labelOverrides"?: {key: name}, "ids"?: [module ids]}
// → {"modules": [{"id", "title", "displayTitle", "description", "basis", "heading",
//                 "paragraphs", "isCustom"}]} for the given ids or all eight in order.
// Without an input every module shows its fallback (the settings preview).
// Description and basis carry the user's term names.
std::string diagnosisModulesJson(std::string_view requestJson);

// {"person1": {"input": ChartInput} or {"pillars": {"year", "month", "day"}: kanshi index},
//  "person2": the same, "schoolId", "textOverrides"?, "mode"?: "normal" | "romance" | "friendship"}
// → {"aisho": compatibility result, "texts": {"relationshipType": text, "dayStem": [paragraphs],
//    "interactions": [{"name", "paragraphs"}] (one per distinct name, in match order)}}.
std::string compatibilityJson(std::string_view requestJson);

}  // namespace hoshido::texts
