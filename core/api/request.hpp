#pragma once
// Reading the requests of the core's calls. A request is a JSON object; its
// members are read with one set of rules wherever they appear:
// - an integer is a JSON integer or a whole float (2026 and 2026.0) within
//   ±999,999,999; anything else (text, fractions, larger numbers) is no integer;
// - a text member that is absent or not a text reads as its fallback;
// - the school is the default one when absent.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"
#include "texts/tables.hpp"
#include "texts/terms.hpp"

namespace hoshido::api {

using Json = nlohmann::ordered_json;

// The member of an object, or null when absent (or when `object` is no object).
const Json& member(const Json& object, std::string_view name);

std::optional<int> integerOf(const Json& value);
std::optional<int> integerMember(const Json& object, std::string_view name);
std::string textMember(const Json& object, std::string_view name, std::string_view fallback = {});

// A value as a message shows it: a text as written, anything else as JSON.
std::string shown(const Json& value);

// The message of a gender other than "male" or "female", followed by the value given.
inline constexpr std::string_view kGenderMessage = "--gender は male か female です: ";

// Reads {"date": {"year", "month", "day"}, "time"?: {"hour", "minute"},
// "gender", "name"?}. A date field that is missing or no integer throws
// EngineError "生年月日が未入力です"; a present time that is not two
// integers in range throws "出生時刻が不正です"; a gender other than "male"
// or "female" (or none) throws kGenderMessage with the value.
engine::ChartInput chartInputOf(const Json& input);

// The request's "schoolId", the default school when absent; throws
// "未知の流派です: <id>".
const engine::SchoolPreset& schoolOf(const Json& request);

// The chart of request.input, checked in the chart bundle's order after the
// school: the date fields, the date's range, then the calendar range.
engine::Meishiki meishikiOf(const Json& request, const engine::SchoolPreset& school);

// A person of a compatibility request: {"input": ChartInput} (its chart under
// the school) or {"pillars": {"year", "month", "day"}: kanshi index}.
engine::PillarValues<engine::Kanshi> pillarsOf(const Json& person, const engine::SchoolPreset& school);

// The chart bundle of {"input", "schoolId", "textOverrides"?, "tone"?, "today"?},
// its annual rows from today's year − 1; the order of checks: the school, the
// date fields, then the rest.
engine::ChartBundleResult chartBundleOf(const Json& request, const engine::InterpretationComposer& composer);

// {year}, {year, month} or {year, month, day} of an existing date; nullopt otherwise.
std::optional<engine::FortuneAt> periodOf(const Json& from);

// {passage id: [paragraphs]}; anything else reads as no overrides, and
// entries that are not lists of texts are skipped.
texts::TextOverrides textOverridesOf(const Json& value);
// {term key: name} in stored order; non-text values are skipped.
texts::LabelOverrides labelOverridesOf(const Json& value);
// [{"from", "to"}]; malformed items are skipped.
texts::TermPairs termPairsOf(const Json& value);

}  // namespace hoshido::api
