/*
 * Each typed call reads its request members through the request helpers and rejects bad values
 * with EngineError messages in the user's language. It then hands the values to engine functions
 * and wraps what comes back in an answer record. kCalls pairs each page name with answerOf of its
 * typed call, and a compile-time check rejects empty entries and repeated names. findCall scans
 * that table. callJson runs an entry under guarded, so unparsable requests and thrown errors come
 * back as {"error"} text, and an unknown name gets its own error.
 */
#include "api/calls.hpp"

#include <algorithm>
#include <array>

#include "api/answer.hpp"
#include "api/explain.hpp"
#include "api/followup.hpp"
#include "api/group.hpp"
#include "api/request.hpp"
#include "api/tags.hpp"
#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/error.hpp"
#include "texts/aisho_texts.hpp"
#include "texts/interpretation.hpp"
#include "texts/terms.hpp"

namespace hoshido::api {
namespace {

// Upper bound for fortuneRows' count: 1000 is accepted, 1001 is rejected.
constexpr int kMaxRows = 1000;

// Templating on the function itself gives every table entry a plain function pointer of
// Call::answer's signature; the typed record is written through textOf.
template <auto Typed>
std::string answerOf(const Json& request) {
  return textOf(Typed(request));
}

}  // namespace

ChartAnswer chartBundle(const Json& request) {
  // chartBundleOf reports failure as an error text rather than throwing, so it is rethrown here
  // for guarded to turn into {"error"}.
  engine::ChartBundleResult result = chartBundleOf(request, texts::interpretationComposer());
  if (!result.bundle) throw EngineError(result.error);
  return {std::move(*result.bundle)};
}

ModulesAnswer diagnosisModules(const Json& request) {
  // Tone, age mode and term pairs are read whether or not a chart is built, so the settings
  // preview uses them too.
  const texts::Tone tone = texts::toneOrStandard(textMember(request, "tone"));
  const std::string ageMode = textMember(request, "ageDisplayMode", engine::kDefaultAgeDisplayMode);
  const texts::TermPairs pairs = texts::termPairs(labelOverridesOf(member(request, "labelOverrides")));

  texts::ModuleTemplates templates;
  // Each module id's custom lines become its template, passed to every resolveModuleOutput call
  // below.
  for (const auto& [id, lines] : textOverridesOf(member(request, "customTexts"))) templates[id] = lines;

  std::optional<engine::ChartBundle> bundle;
  std::optional<texts::ModuleContext> context;
  // A chart is built only when an input is given; only then is today's year and month required
  // (its day is not read), and no composer is passed.
  if (!member(request, "input").is_null()) {
    const Json& today = member(request, "today");
    const auto year = integerMember(today, "year"), month = integerMember(today, "month");
    if (!year || !month) throw EngineError("今日の日付がありません");
    engine::ChartBundleResult result = chartBundleOf(request, {});
    if (!result.bundle) throw EngineError(result.error);
    bundle = std::move(result.bundle);
    // The context points into *bundle, which lives in this scope, so the pointers stay valid
    // through the loop below.
    context = texts::ModuleContext{&bundle->meishiki, &bundle->daiun, &bundle->nenun, ageMode, *year, *month};
  }

  std::vector<std::string> ids;
  // A present "ids" array keeps only its string entries, in order and with repeats; anything else
  // selects every module in table order.
  if (const Json& wanted = member(request, "ids"); wanted.is_array()) {
    for (const Json& id : wanted) {
      if (id.is_string()) ids.push_back(id.get<std::string>());
    }
  } else {
    for (const texts::ModuleDefinition& d : texts::kFortuneModules) ids.emplace_back(d.id);
  }

  ModulesAnswer answer;
  for (const std::string& id : ids) {
    const texts::ModuleDefinition* definition = texts::fortuneModule(id);
    // Ids no module has are skipped without an error.
    if (definition == nullptr) continue;
    answer.modules.push_back({definition, texts::applyTerms(definition->description, pairs),
                              texts::applyTerms(definition->basis, pairs),
                              texts::resolveModuleOutput(id, context ? &*context : nullptr, templates, tone, pairs)});
  }
  return answer;
}

CompatibilityAnswer compatibility(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const texts::TextOverrides overrides = textOverridesOf(member(request, "textOverrides"));
  const texts::RelationMode mode = texts::relationModeFromId(textMember(request, "mode"));
  const auto pillars1 = pillarsOf(member(request, "person1"), school);
  const auto pillars2 = pillarsOf(member(request, "person2"), school);

  // The compatibility result comes first; the three text fields are filled below from it.
  CompatibilityAnswer answer{engine::computeAisho(pillars1, pillars2, overrides, texts::nikkanDescriber()), {}, {}, {}};
  const engine::Aisho& aisho = answer.aisho;
  // One text per distinct name, placed at its first match: matches A, B, A give texts for A then
  // B.
  for (const engine::AishoMatch& match : aisho.ihouhoMatches) {
    const std::string_view name = match.name();
    const auto seen = [&](const InteractionText& t) { return t.name == name; };
    if (std::any_of(answer.interactions.begin(), answer.interactions.end(), seen)) continue;
    answer.interactions.push_back({name, texts::interactionText(name, mode, texts::ihouhoDescription(name, overrides))});
  }
  answer.relationshipType = texts::relationshipTypeText(aisho.uchuban.relationshipType, mode);
  answer.dayStem = texts::dayStemText(aisho.nikkanRelation.type, mode, aisho.nikkanRelation.description);
  return answer;
}

CalendarAnswer monthCalendar(const Json& request) {
  const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
  const Json& yearValue = member(request, "year");
  const Json& monthValue = member(request, "month");
  // A member that is not an integer is echoed raw in the message: year 2024 with month "x" gives
  // "2024-" followed by the shown "x".
  const auto year = integerOf(yearValue), month = integerOf(monthValue);
  if (!year || !month) {
    throw EngineError("不正な年月です: " + (year ? std::to_string(*year) : shown(yearValue)) + "-" +
                      (month ? std::to_string(*month) : shown(monthValue)));
  }
  return {engine::computeMonthCalendar(*year, *month, meishiki)};
}

FortuneRowsAnswer fortuneRows(const Json& request) {
  const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
  const Json& from = member(request, "from");
  // The precision of `from` picks the table: with a day the rows are daily, with only a month
  // monthly, otherwise annual; a day without a month starts from month 1.
  const std::optional<engine::FortuneAt> at = periodOf(from);
  if (!at) throw EngineError("存在しない年月日です: " + shown(from));
  const std::optional<int> count = integerMember(request, "count");
  // Count is checked only after `from` has parsed.
  if (!count || *count < 1 || *count > kMaxRows) {
    throw EngineError("件数は 1〜" + std::to_string(kMaxRows) + " です: " + shown(member(request, "count")));
  }
  const std::vector<engine::FortuneRow> rows =
      at->day     ? engine::computeNichiun(meishiki, {at->year, at->month.value_or(1), *at->day}, *count)
      : at->month ? engine::computeGetsuun(meishiki, at->year, *at->month, *count)
                  : engine::computeNenun(meishiki, at->year, *count);
  FortuneRowsAnswer answer;
  answer.rows.reserve(rows.size());
  // Each row is paired with its strongest interaction, which may be absent.
  for (const engine::FortuneRow& row : rows) answer.rows.push_back({row, engine::strongestInteraction(row.isohou)});
  return answer;
}

HundredYearAnswer hundredYearRows(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const engine::Meishiki meishiki = meishikiOf(request, school);
  // The luck periods are computed first because the rows are derived from answer.daiun; they stay
  // in the answer but are not written.
  HundredYearAnswer answer{engine::computeDaiun(meishiki, school, engine::calendarIndex()), {}};
  answer.rows = engine::hundredYearRows(meishiki, answer.daiun);
  return answer;
}

FamilyAnswer family(const Json& request) {
  const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
  return {engine::computeFamilyTree(meishiki.insen, meishiki.input.gender), engine::computeSoukokuHiwa(meishiki.insen)};
}

PieAnswer pieSlices(const Json& request) {
  const Json& items = member(request, "items");
  if (!items.is_array()) throw EngineError("円グラフの項目がありません");
  std::vector<engine::PieItem> pie;
  for (const Json& item : items) {
    const Json& key = member(item, "key");
    const Json& value = member(item, "value");
    // One bad item fails the whole call, and the message shows that item's JSON.
    if (!key.is_string() || !value.is_number()) throw EngineError("円グラフの項目が不正です: " + item.dump());
    pie.push_back({key.get<std::string>(), value.get<double>()});
  }
  engine::PieOptions options;
  // Options that are absent or not numbers leave the PieOptions defaults in place.
  if (const Json& start = member(request, "startAngleDeg"); start.is_number()) options.startAngleDeg = start.get<double>();
  if (const Json& radius = member(request, "labelRadius"); radius.is_number()) options.labelRadius = radius.get<double>();
  return {engine::pieSlices(pie, options)};
}

DayAnswer dayPillar(const Json& request) {
  const Json& date = member(request, "date");
  const auto year = integerMember(date, "year"), month = integerMember(date, "month"), day = integerMember(date, "day");
  // The date is checked here before its pillar is computed; a day past daysInMonth of its month is
  // refused. The message shows the numbers when all three parsed, otherwise the raw date JSON.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > engine::daysInMonth(*year, *month)) {
    const bool numbers = year && month && day;
    throw EngineError("存在しない日付です: " + (numbers ? std::to_string(*year) + "-" + std::to_string(*month) + "-" +
                                                          std::to_string(*day)
                                                    : shown(date)));
  }
  return {{engine::kanshiOf(engine::dayKanshiIndex(*year, *month, *day))}};
}

engine::SchoolComparison schoolComparison(const Json& request) {
  // The default school only serves to read the input, since compareSchools runs the schools
  // itself; a request's schoolId is never read.
  const engine::Meishiki meishiki = meishikiOf(request, engine::lookupSchool(engine::kDefaultSchoolId));
  return engine::compareSchools(meishiki.input, engine::calendarIndex());
}

TermCandidatesAnswer termCandidates(const Json& request) {
  const engine::SchoolPreset& school = schoolOf(request);
  const engine::Meishiki meishiki = meishikiOf(request, school);
  return {engine::termCandidates(meishiki.input, school, engine::calendarIndex())};
}

SummerTimeAnswer summerTime(const Json& request) {
  const engine::Meishiki meishiki = meishikiOf(request, schoolOf(request));
  return {engine::summerTimeAt(meishiki.input)};
}

namespace {

// The order here is the order calls() gives. A shorter list than kCallCount leaves empty entries,
// which everyCallNamedOnce rejects.
constexpr std::array<Call, kCallCount> kCalls = {{
    {"chartBundle", answerOf<chartBundle>},         {"diagnosisModules", answerOf<diagnosisModules>},
    {"compatibility", answerOf<compatibility>},     {"monthCalendar", answerOf<monthCalendar>},
    {"fortuneRows", answerOf<fortuneRows>},         {"hundredYearRows", answerOf<hundredYearRows>},
    {"family", answerOf<family>},                   {"pieSlices", answerOf<pieSlices>},
    {"dayPillar", answerOf<dayPillar>},             {"schoolComparison", answerOf<schoolComparison>},
    {"termCandidates", answerOf<termCandidates>},   {"summerTime", answerOf<summerTime>},
    {"schoolTags", answerOf<schoolTags>},         {"explainFigure", answerOf<explainFigure>},
    {"followup", answerOf<followup>},               {"groupCompatibility", answerOf<groupCompatibility>},
}};

// Every entry filled in (a short list leaves empty ones), each name once.
constexpr bool everyCallNamedOnce() {
  // Each name is compared with every earlier one, so a repeat anywhere fails the static_assert
  // below.
  for (std::size_t i = 0; i < kCalls.size(); ++i) {
    if (kCalls[i].name.empty() || kCalls[i].answer == nullptr) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kCalls[i].name == kCalls[j].name) return false;
    }
  }
  return true;
}
static_assert(everyCallNamedOnce(), "every call of the table has its own name");

}  // namespace

std::span<const Call, kCallCount> calls() { return kCalls; }

// Linear scan; names are unique by the static_assert, so the first match is the only one.
const Call* findCall(std::string_view name) {
  for (const Call& call : calls()) {
    if (call.name == name) return &call;
  }
  return nullptr;
}

// guarded parses the text and catches what the typed call throws, so this never throws.
std::string callJson(const Call& call, std::string_view requestJson) { return guarded(requestJson, call.answer); }

std::string callJson(std::string_view name, std::string_view requestJson) {
  const Call* call = findCall(name);
  // An unknown name is answered before the request text is parsed.
  return call ? callJson(*call, requestJson) : errorText("不明な呼び出しです: " + std::string(name));
}

}  // namespace hoshido::api
