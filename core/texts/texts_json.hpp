#pragma once
// The text core's JSON interface for the page (through WebAssembly) and
// hoshido-cli: plain functions from JSON text to JSON text. None throws; a
// failure comes back as {"error": message}.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "texts/tables.hpp"
#include "texts/terms.hpp"

namespace hoshido::texts {

// ---- Readers shared by the entry points ----------------------------------------

// {passage id: [paragraphs]}; anything else reads as no overrides, and
// entries that are not lists of texts are skipped.
TextOverrides textOverridesFromJson(const nlohmann::ordered_json& value);
// {term key: name} in stored order; non-text values are skipped.
LabelOverrides labelOverridesFromJson(const nlohmann::ordered_json& value);
// [{"from", "to"}]; malformed items are skipped.
TermPairs termPairsFromJson(const nlohmann::ordered_json& value);
nlohmann::ordered_json toJson(const TermPairs& pairs);

// ---- Entry points ----------------------------------------------------------------

// {"ok": true} or {"error": the page's message}.
std::string installTextBundleJson(std::string_view bundleText);

// [{"id", "category", "label", "defaultParagraphs"}] in catalogue order.
std::string textCatalogueJson();

// The fixed vocabulary of the text core:
// {"tones": [{"id", "label"}], "categories": [{"id", "prefix", "displayName"}],
//  "bodyPositions": [{"id", "name", "domain"}], "lifePeriods": [{"id", "name", "domain"}],
//  "termGroups": [{"id", "label"}], "termDefinitions": [{"key", "defaultLabel", "hint", "group"}],
//  "fortuneModules": [{"id", "title", "displayTitle", "description", "basis"}],
//  "relationModes": ["normal", "romance", "friendship"]}
std::string textVocabularyJson();

// {"id", "overrides"?, "tone"?} → [paragraphs].
std::string resolvePassageJson(std::string_view requestJson);

// {term key: name} (the settings' labelOverrides, in stored order) → [{"from", "to"}].
std::string termPairsJson(std::string_view labelOverridesJson);
// Text with the pairs ([{"from", "to"}]) applied; the text unchanged when the pairs do not parse.
std::string applyTermsJson(std::string_view text, std::string_view pairsJson);
// [texts] → [texts] with the pairs applied.
std::string applyTermsToListJson(std::string_view listJson, std::string_view pairsJson);

}  // namespace hoshido::texts
