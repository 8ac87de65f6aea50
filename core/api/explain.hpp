#pragma once
// The derivation of one figure of a chart, as the page's side panel and
// `hoshido-cli explain` show it.
#include <nlohmann/json.hpp>

#include "engine/explain.hpp"

namespace hoshido::api {

// chart request + {"figure": id, "labelOverrides"?: {term key: name}} → the
// steps from the birth data to the figure, every text in the user's term
// names. Throws EngineError "不明な項目です: <id>" for an unknown figure.
engine::FigureExplanation explainFigure(const nlohmann::ordered_json& request);

}  // namespace hoshido::api
