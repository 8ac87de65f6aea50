/*
 * Builds one person's chart record from the birth input and a school preset, plus the bundle the
 * appraisal screens show together: the record, decade fortunes, optional annual rows and the
 * board. computeMeishiki runs the calendar first and then derives each reading from fields already
 * filled, so its steps must keep their order. buildChartBundle does not throw; it reports every
 * failure as a user message in the result. Before computing, it checks the built-in tables through
 * a verdict cached for the process.
 */
#include "engine/meishiki.hpp"

#include <exception>

#include "engine/error.hpp"

namespace hoshido::engine {

// Maps the fault found by zokanTableFault to a Japanese message naming the branch index, or giving
// the stem total against 28; no fault gives nullopt.
std::optional<std::string> zokanTableError(const ZokanTable& table) {
  const ZokanTableFault fault = zokanTableFault(table);
  const std::string branch = std::to_string(fault.branch);
  switch (fault.kind) {
    case ZokanTableFault::none:
      return std::nullopt;
    case ZokanTableFault::total:
      return "蔵干表の整合性エラー: 二十八元の合計が " + std::to_string(fault.totalStems) + "（期待値 28）";
    case ZokanTableFault::notAscending:
      return "蔵干表の整合性エラー: 支" + branch + " のしきい値が昇順でない";
    case ZokanTableFault::lastNotOpen:
      return "蔵干表の整合性エラー: 支" + branch + " の最終セグメントが開いていない";
    case ZokanTableFault::badEntry:
      return "蔵干表の整合性エラー: 支" + branch + " に干でない値がある";
  }
  return std::nullopt;
}

void verifyEngineTables() {
  // Initialised once, on the first call. The hidden-stem table is checked first and the guardian
  // table only when that passes, so the first problem found is the one kept.
  static const std::optional<std::string> problem = [] {
    if (auto error = zokanTableError(kStandardZokanTable)) return error;
    return shugoshinTableError(standardShugoshinTable());
  }();
  if (problem) throw EngineError(*problem);
}

Meishiki computeMeishiki(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index,
                         const MeishikiOptions& options) {
  Meishiki m;
  KoyomiResult koyomi = computeKoyomi(input, school, index);
  m.input = input;
  m.schoolId = std::string(school.id);
  m.koyomi = koyomi.koyomi;
  m.warnings = std::move(koyomi.warnings);

  const Koyomi& k = m.koyomi;
  // A school without its own hidden-stem table uses the standard one.
  const ZokanTable& zokan = school.zokanTable != nullptr ? *school.zokanTable : kStandardZokanTable;
  // All three branches use the day count of the birth's governing term.
  const int days = k.daysFromSetsuiri;
  m.insen.pillars = {k.yearKanshi, k.monthKanshi, k.dayKanshi};
  m.insen.zokan = {selectZokan(zokan[k.yearKanshi.shi], days), selectZokan(zokan[k.monthKanshi.shi], days),
                   selectZokan(zokan[k.dayKanshi.shi], days)};
  m.insen.nijuhachigen = {zokan[k.yearKanshi.shi].nijuhachigen, zokan[k.monthKanshi.shi].nijuhachigen,
                          zokan[k.dayKanshi.shi].nijuhachigen};

  // The later readings all read insen, so it is filled first; the pattern match also needs yosen
  // and suuriho from the lines before it.
  m.yosen = computeYosen(m.insen);
  m.tenchusatsu = computeTenchusatsu(k.dayKanshi.index, k.yearKanshi.shi, k.monthKanshi.shi);
  m.suuriho = computeSuuriho(m.insen);
  m.shugoshin = computeShugoshin(m.insen);
  m.kakukyoku = matchKakukyoku({m.insen, m.yosen, m.suuriho});
  if (options.composer) {
    // The request holds references, so an absent override map is bound to this static empty one
    // rather than to a temporary.
    static const TextOverrides kNoOverrides;
    m.interpretation = options.composer(InterpretationRequest{
        m.insen, m.yosen, m.suuriho, m.shugoshin, m.kakukyoku,
        options.textOverrides != nullptr ? *options.textOverrides : kNoOverrides, m.tenchusatsu, options.tone});
  }
  return m;
}

ChartBundleResult buildChartBundle(const ChartInput& input, std::string_view schoolId,
                                   const TextOverrides& textOverrides, std::string_view tone,
                                   const InterpretationComposer& composer, std::optional<int> nenunStartYear) {
  ChartBundleResult result;
  const SchoolPreset* school = nullptr;
  try {
    school = &lookupSchool(schoolId);
  } catch (const EngineError& e) {
    result.error = e.what();
    return result;
  }
  if (auto message = validateBirthDate(input)) {
    result.error = *message;
    return result;
  }
  try {
    verifyEngineTables();
    MeishikiOptions options{&textOverrides, std::string(tone), composer};
    const CalendarIndex& index = calendarIndex();
    // Daiun and the annual rows are computed from the finished record, so it is built first.
    ChartBundle bundle{computeMeishiki(input, *school, index, options), {}, {}, {}};
    bundle.daiun = computeDaiun(bundle.meishiki, *school, index);
    if (nenunStartYear) bundle.nenun = computeNenun(bundle.meishiki, *nenunStartYear, 12);
    bundle.uchuban = computeUchuban(bundle.meishiki.insen.pillars);
    result.bundle = std::move(bundle);
  } catch (const std::exception& e) {
    const std::string_view message = e.what();
    // An exception with an empty message still yields a non-empty error, so exactly one of bundle
    // and error stays set.
    result.error = message.empty() ? "計算中に不明なエラーが発生しました" : std::string(message);
  } catch (...) {
    result.error = "計算中に不明なエラーが発生しました";
  }
  return result;
}

}  // namespace hoshido::engine
