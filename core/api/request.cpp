/*
 * Reads the members of a core request under the header's rules and turns them into engine inputs.
 * member returns a shared null for anything absent, so integerMember and textMember never throw
 * and read missing data as nullopt or a fallback. chartInputOf, schoolOf and pillarsOf throw
 * EngineError with the user-facing message, while chartBundleOf catches the first two and returns
 * the message in its result. The override and term readers skip entries that do not fit instead of
 * failing.
 */
#include "api/request.hpp"

#include <cmath>
#include <cstdint>

#include "engine/error.hpp"

namespace hoshido::api {
namespace {

// Fits inside int, so each static_cast in integerOf keeps the value.
constexpr std::int64_t kIntegerLimit = 999'999'999;

}  // namespace

const Json& member(const Json& object, std::string_view name) {
  // A static null, so absent members can be returned by reference without a temporary.
  static const Json none;
  if (!object.is_object()) return none;
  const auto it = object.find(name);
  return it == object.end() ? none : *it;
}

std::optional<int> integerOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const std::uint64_t v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(kIntegerLimit)) return static_cast<int>(v);
  } else if (value.is_number_integer()) {
    const std::int64_t v = value.get<std::int64_t>();
    if (v >= -kIntegerLimit && v <= kIntegerLimit) return static_cast<int>(v);
  } else if (value.is_number_float()) {
    const double v = value.get<double>();
    // Whole floats only: 2026.0 reads as 2026, while 2026.5, NaN and infinities give nullopt.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) <= static_cast<double>(kIntegerLimit)) {
      return static_cast<int>(v);
    }
  }
  return std::nullopt;
}

std::optional<int> integerMember(const Json& object, std::string_view name) { return integerOf(member(object, name)); }

std::string textMember(const Json& object, std::string_view name, std::string_view fallback) {
  const Json& value = member(object, name);
  return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

std::string shown(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

engine::ChartInput chartInputOf(const Json& input) {
  engine::ChartInput result;
  const Json& date = member(input, "date");
  const auto year = integerMember(date, "year");
  const auto month = integerMember(date, "month");
  const auto day = integerMember(date, "day");
  // A date field that is absent, text or fractional fails here, before any range check.
  if (!year || !month || !day) throw EngineError("生年月日が未入力です");
  result.date = {*year, *month, *day};
  if (const Json& time = member(input, "time"); !time.is_null()) {
    const auto hour = integerMember(time, "hour");
    const auto minute = integerMember(time, "minute");
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
      throw EngineError("出生時刻が不正です");
    }
    result.time = engine::ClockTime{*hour, *minute};
  }
  const Json& gender = member(input, "gender");
  // A JSON value equals "male" only if it is that text, so numbers and objects throw too; the
  // value is appended only when given, e.g. 1 gives the message followed by "1".
  if (gender != "male" && gender != "female") {
    throw EngineError(std::string(kGenderMessage) + (gender.is_null() ? "" : shown(gender)));
  }
  // Reached only when gender is one of the two texts.
  result.gender = gender.get<std::string>();
  result.name = textMember(input, "name");
  return result;
}

const engine::SchoolPreset& schoolOf(const Json& request) {
  const Json& id = member(request, "schoolId");
  if (id.is_null()) return engine::lookupSchool(engine::kDefaultSchoolId);
  // A non-text id is shown as JSON, so 3 is looked up as "3".
  return engine::lookupSchool(shown(id));
}

engine::Meishiki meishikiOf(const Json& request, const engine::SchoolPreset& school) {
  const engine::ChartInput input = chartInputOf(member(request, "input"));
  // The date's range is checked before the engine tables and the calendar index are touched.
  if (auto message = engine::validateBirthDate(input)) throw EngineError(*message);
  engine::verifyEngineTables();
  return engine::computeMeishiki(input, school, engine::calendarIndex());
}

engine::PillarValues<engine::Kanshi> pillarsOf(const Json& person, const engine::SchoolPreset& school) {
  const Json& pillars = member(person, "pillars");
  if (pillars.is_object()) {
    const auto y = integerMember(pillars, "year"), m = integerMember(pillars, "month"), d = integerMember(pillars, "day");
    if (!y || !m || !d) throw EngineError("命式の柱が不正です");
    return {engine::kanshiOf(*y), engine::kanshiOf(*m), engine::kanshiOf(*d)};
  }
  return meishikiOf(person, school).insen.pillars;
}

engine::ChartBundleResult chartBundleOf(const Json& request, const engine::InterpretationComposer& composer) {
  engine::ChartInput input;
  std::string_view schoolId;
  try {
    schoolId = schoolOf(request).id;
    input = chartInputOf(member(request, "input"));
  } catch (const EngineError& e) {
    // Errors of the school and the date fields go back in the result; errors raised by
    // buildChartBundle itself are not caught here.
    return {std::nullopt, e.what()};
  }
  const std::optional<int> todayYear = integerMember(member(request, "today"), "year");
  // today.year 2026 starts the annual rows at 2025; without it nullopt is passed on.
  const std::optional<int> startYear = todayYear ? std::optional<int>(*todayYear - 1) : std::nullopt;
  return engine::buildChartBundle(input, schoolId, textOverridesOf(member(request, "textOverrides")),
                                  textMember(request, "tone"), composer, startYear);
}

std::optional<engine::FortuneAt> periodOf(const Json& from) {
  if (!from.is_object()) return std::nullopt;
  engine::FortuneAt at;
  const std::optional<int> year = integerMember(from, "year");
  if (!year || *year < 1 || *year > 9999) return std::nullopt;
  at.year = *year;
  // A month that is present but null or out of range rejects the whole period instead of being
  // ignored.
  if (from.contains("month")) {
    at.month = integerMember(from, "month");
    if (!at.month || *at.month < 1 || *at.month > 12) return std::nullopt;
  }
  if (from.contains("day")) {
    at.day = integerMember(from, "day");
    // A day needs a month: {year: 2024, day: 5} gives nullopt, and so does a day past daysInMonth
    // for that year and month.
    if (!at.month || !at.day || *at.day < 1 || *at.day > engine::daysInMonth(at.year, *at.month)) return std::nullopt;
  }
  return at;
}

texts::TextOverrides textOverridesOf(const Json& value) {
  texts::TextOverrides overrides;
  if (!value.is_object()) return overrides;
  for (const auto& [id, list] : value.items()) {
    if (!list.is_array()) continue;
    texts::Paragraphs paragraphs;
    bool allTexts = true;
    for (const Json& p : list) {
      if (!p.is_string()) allTexts = false;
      else paragraphs.push_back(p.get<std::string>());
    }
    // One non-text item drops the whole entry, and an empty list is kept as an override with no
    // paragraphs.
    if (allTexts) overrides[id] = std::move(paragraphs);
  }
  return overrides;
}

texts::LabelOverrides labelOverridesOf(const Json& value) {
  texts::LabelOverrides overrides;
  if (!value.is_object()) return overrides;
  for (const auto& [key, name] : value.items()) {
    // Entries keep the object's stored order, since ordered_json iterates in insertion order.
    if (name.is_string()) overrides.emplace_back(key, name.get<std::string>());
  }
  return overrides;
}

texts::TermPairs termPairsOf(const Json& value) {
  texts::TermPairs pairs;
  if (!value.is_array()) return pairs;
  for (const Json& item : value) {
    const Json& from = member(item, "from");
    const Json& to = member(item, "to");
    if (from.is_string() && to.is_string()) pairs.push_back({from.get<std::string>(), to.get<std::string>()});
  }
  return pairs;
}

}  // namespace hoshido::api
