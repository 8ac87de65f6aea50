/*
 * Builds the JSON answers for the fortune, calendar and diagram views. Each entry point except
 * ageDisplayModesJson hands a lambda to guarded, which receives the parsed request; the lambda
 * builds the chart with schoolOf and meishikiOf, checks its own fields with member and integerOf,
 * calls the engine and dumps one ordered object. A rejected field is thrown as an EngineError
 * whose Japanese message quotes the offending value through shown. ageDisplayModesJson reads no
 * request, so it needs no guard.
 */
#include "texts/views_json.hpp"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "texts/json_entry.hpp"

#include "engine/calendar.hpp"
#include "engine/error.hpp"
#include "engine/family.hpp"
#include "engine/fortune.hpp"
#include "engine/fortune_json.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"
#include "engine/uchuban.hpp"
#include "texts/modules.hpp"

namespace hoshido::texts {
namespace {

using Json = nlohmann::ordered_json;

// Upper bound on "count" in fortuneRowsJson; the error message quotes the same constant, so the
// check and the text cannot drift apart.
constexpr int kMaxRows = 1000;

// Returns a reference to one static null value when the key is absent, so callers can test
// is_string() or is_number() directly without contains(). It also works on non-objects, whose
// find() yields end().
const Json& member(const Json& object, const char* name) {
  static const Json none;
  const auto it = object.find(name);
  return it == object.end() ? none : *it;
}

// An integer, also when written as a whole float (2026.0).
std::optional<int> integerOf(const Json& value) {
  // Example: 2026 and 2026.0 give 2026, while 2026.5, NaN and 1e10 give nullopt. The bound below
  // 1e9 keeps the cast inside int range.
  if (value.is_number_integer()) return value.get<int>();
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e9) return static_cast<int>(v);
  }
  return std::nullopt;
}

// A value as the user's message shows it: a text as written, anything else as JSON.
std::string shown(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// An absent or non-text schoolId falls back to kDefaultSchoolId.
const engine::SchoolPreset& schoolOf(const Json& request) {
  const Json& id = member(request, "schoolId");
  return engine::lookupSchool(id.is_string() ? id.get<std::string_view>() : engine::kDefaultSchoolId);
}

// The chart of a request, with the chart bundle's order of checks.
engine::Meishiki meishikiOf(const Json& request, const engine::SchoolPreset& school) {
  const engine::ChartInput input = engine::chartInputFromJson(member(request, "input"));
  // The date is checked before the tables and the calendar, so a bad birth date is the error
  // reported even when a later step would also fail.
  if (auto message = engine::validateBirthDate(input)) throw EngineError(*message);
  engine::verifyEngineTables();
  return engine::computeMeishiki(input, school, engine::calendarIndex());
}

// {year}, {year, month} or {year, month, day} of an existing date; nullopt otherwise.
std::optional<engine::FortuneAt> periodOf(const Json& from) {
  // A present but non-integer "month" or "day" (null included) rejects the whole period. It is not
  // ignored.
  if (!from.is_object()) return std::nullopt;
  engine::FortuneAt at;
  const std::optional<int> year = integerOf(member(from, "year"));
  if (!year || *year < 1 || *year > 9999) return std::nullopt;
  at.year = *year;
  if (from.contains("month")) {
    at.month = integerOf(from["month"]);
    if (!at.month || *at.month < 1 || *at.month > 12) return std::nullopt;
  }
  if (from.contains("day")) {
    at.day = integerOf(from["day"]);
    // A day needs a month: {"year": 2026, "day": 5} is rejected because at.month is empty. The day
    // is capped by daysInMonth for that year and month.
    if (!at.month || !at.day || *at.day < 1 || *at.day > engine::daysInMonth(at.year, *at.month)) return std::nullopt;
  }
  return at;
}

// Gives JSON null when strongestInteraction finds nothing, so every row carries a "strongest" key.
// Otherwise the engine's JSON gains the "phenomenon" text for the interaction's name and its
// counterpart.
Json headline(const engine::InteractionList& isohou) {
  const std::optional<engine::StrongestInteraction> strongest = engine::strongestInteraction(isohou);
  if (!strongest) return nullptr;
  Json j = engine::toJson(*strongest);
  j["phenomenon"] = phenomenonText(strongest->name(), strongest->against());
  return j;
}

}  // namespace

// The chart is built first, so a chart error wins over a bad year or month. Only the month's range
// is checked here. Example: year 2026 with month 13 throws "不正な年月です: 2026-13", and a year of "x"
// shows as x.
std::string monthCalendarJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
    const Json& yearValue = member(request, "year");
    const Json& monthValue = member(request, "month");
    const auto year = integerOf(yearValue), month = integerOf(monthValue);
    if (!year || !month || *month < 1 || *month > 12) {
      throw EngineError("不正な年月です: " + (year ? std::to_string(*year) : shown(yearValue)) + "-" +
                        (month ? std::to_string(*month) : shown(monthValue)));
    }
    const engine::MonthCalendar calendar = engine::computeMonthCalendar(*year, *month, meishiki);
    return Json{{"calendar", engine::toJson(calendar)}}.dump();
  });
}

std::string fortuneRowsJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
    const Json& from = member(request, "from");
    const std::optional<engine::FortuneAt> at = periodOf(from);
    // "from" is checked before "count", so a request with both wrong reports the period.
    if (!at) throw EngineError("存在しない年月日です: " + shown(from));
    const std::optional<int> count = integerOf(member(request, "count"));
    if (!count || *count < 1 || *count > kMaxRows) {
      throw EngineError("件数は 1〜" + std::to_string(kMaxRows) + " です: " + shown(member(request, "count")));
    }

    // Precision picks the series: a day gives daily rows from that date, a month gives monthly
    // rows, and a year alone gives annual rows. periodOf only lets a day through with a month
    // beside it.
    const std::vector<engine::FortuneRow> rows =
        at->day     ? engine::computeNichiun(meishiki, {at->year, at->month.value_or(1), *at->day}, *count)
        : at->month ? engine::computeGetsuun(meishiki, at->year, *at->month, *count)
                    : engine::computeNenun(meishiki, at->year, *count);
    Json list = Json::array();
    for (const engine::FortuneRow& row : rows) {
      Json j = engine::toJson(row);
      // Each row gets its headline interaction, or null.
      j["strongest"] = headline(row.isohou);
      list.push_back(std::move(j));
    }
    return Json{{"rows", std::move(list)}}.dump();
  });
}

std::string hundredYearRowsJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    // The school is looked up once and used for both the chart and the daiun, so the two agree.
    const engine::SchoolPreset& school = schoolOf(request);
    const engine::Meishiki meishiki = meishikiOf(request, school);
    const engine::Daiun daiun = engine::computeDaiun(meishiki, school, engine::calendarIndex());
    Json list = Json::array();
    for (const engine::HundredYearRow& row : engine::hundredYearRows(meishiki, daiun)) list.push_back(engine::toJson(row));
    return Json{{"rows", std::move(list)}}.dump();
  });
}

std::string familyJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
    // The family tree takes its gender from the chart's own input, not from a separate request
    // field; the element graph uses only insen.
    return Json{{"family", engine::toJson(engine::computeFamilyTree(meishiki.insen, meishiki.input.gender))},
                {"graph", engine::toJson(engine::computeSoukokuHiwa(meishiki.insen))}}
        .dump();
  });
}

std::string pieSlicesJson(std::string_view requestJson) {
  return guarded(requestJson, [](const Json& request) {
    const Json& items = member(request, "items");
    if (!items.is_array()) throw EngineError("円グラフの項目がありません");
    std::vector<engine::PieItem> pie;
    for (const Json& item : items) {
      // One bad item rejects the whole request and quotes that item. Integer and float values both
      // pass and are read as double.
      if (!item.is_object() || !member(item, "key").is_string() || !member(item, "value").is_number()) {
        throw EngineError("円グラフの項目が不正です: " + item.dump());
      }
      pie.push_back({item["key"].get<std::string>(), item["value"].get<double>()});
    }
    engine::PieOptions options;
    // Options that are absent or non-numeric keep PieOptions' defaults.
    if (const Json& start = member(request, "startAngleDeg"); start.is_number()) options.startAngleDeg = start.get<double>();
    if (const Json& radius = member(request, "labelRadius"); radius.is_number()) options.labelRadius = radius.get<double>();
    Json slices = Json::array();
    for (const engine::PieSlice& slice : engine::pieSlices(pie, options)) slices.push_back(engine::toJson(slice));
    return Json{{"slices", std::move(slices)}}.dump();
  });
}

// Lists the modes in kAgeDisplayModes' order.
std::string ageDisplayModesJson() {
  Json list = Json::array();
  for (const engine::AgeDisplayMode& mode : engine::kAgeDisplayModes) {
    list.push_back({{"id", mode.id}, {"label", mode.label}, {"description", mode.description}});
  }
  return list.dump();
}

}  // namespace hoshido::texts
