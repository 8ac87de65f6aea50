/*
 * Builds a step-by-step account of how one figure of a chart is derived, as a list of ExplainStep
 * entries, each with a title, its inputs, the rule applied and the result. explainOn matches the
 * figure id and walks the reasoning in order: birth instant, governing solar term, pillars, hidden
 * stems, stars, luck periods. Each step is built from a Chart, which bundles the school, the
 * calendar index, the computed Meishiki, the birth instant and the governing term. explainFigure
 * takes the last step's result as the figure's value. It then re-explains the same id on every
 * other registered school and records per-school notes only when some value differs. figureIds
 * lists the ids explainOn accepts for a given luck table.
 */
#include "engine/explain.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "engine/error.hpp"
#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {
namespace {

// Turns the millisecond gap between birth and term into whole minutes; integer division drops
// leftover seconds.
constexpr std::int64_t kMsPerMinute = 60'000;

// ---- Wording ---------------------------------------------------------------------

std::string str(std::string_view s) { return std::string(s); }

// Stems at an even index are yang, and two adjacent stems share an element. So kan 0 gives 甲（陽の木）
// and kan 3 gives 丁（陰の火）.
std::string stemText(int kan) {
  return str(stemGlyph(kan)) + "（" + str(yinYangGlyph(isYangStem(kan))) + "の" + str(elementGlyph(stemElement(kan))) + "）";
}

// Date and clock time of the moment that jstMoment gives, separated by one space.
std::string momentText(std::int64_t ms) {
  const CivilMoment m = jstMoment(ms);
  return isoDate(m.date) + " " + clockText(m.time);
}

std::string termText(const SolarTermPoint& p) { return p.sekki + " " + momentText(p.atMs); }

// The separator is added only once the accumulated text is non-empty, so an empty list gives an
// empty string and leading empty items add no separator.
std::string listText(const std::vector<std::string>& items, std::string_view separator = "・") {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : str(separator)) + item;
  return text;
}

// Glyphs are concatenated with no separator; an empty list gives an empty string.
std::string stemsText(const StemList& stems) {
  std::string text;
  for (int kan : stems) text += stemGlyph(kan);
  return text;
}

// The relation of element b seen from the day stem's element a.
std::string relationText(int a, int b) {
  // elementRelation is (b − a) mod 5 in generating order, so each case names who generates or
  // controls whom. For example, a = 0 (木) and b = 2 (土) give iControl, so the text is 木が土を剋す.
  const std::string ea = str(elementGlyph(a)), eb = str(elementGlyph(b));
  switch (elementRelation(a, b)) {
    case ElementRelation::same: return ea + "と" + eb + "は同じ五行（比和）";
    case ElementRelation::iGenerate: return ea + "が" + eb + "を生じる";
    case ElementRelation::iControl: return ea + "が" + eb + "を剋す";
    case ElementRelation::controlsMe: return eb + "が" + ea + "を剋す";
    case ElementRelation::generatesMe: return eb + "が" + ea + "を生じる";
  }
  // Not reached for values from elementRelation, which are always in [0, 4]; it keeps every path
  // returning.
  return {};
}

// A value outside the three enumerators gives an empty string.
std::string_view roundingText(RitsuunRounding rounding) {
  switch (rounding) {
    case RitsuunRounding::round: return "四捨五入（0.5は切り上げ）";
    case RitsuunRounding::ceil: return "切り上げ";
    case RitsuunRounding::floor: return "切り捨て";
  }
  return "";
}

// Any value other than sameDayOne takes the second wording.
std::string_view dayCountText(ZokanDayCount zokanDayCount) {
  return zokanDayCount == ZokanDayCount::sameDayOne ? "節入り当日を1日目と数える" : "節入り当日を0日目と数える（0日目は1日目とする）";
}

// Any value other than day takes the minute wording.
std::string_view precisionText(SetsuiriPrecision precision) {
  return precision == SetsuiriPrecision::day ? "節入りを日単位で比べる" : "節入りを分単位で比べる";
}

// What each interaction rule means, by InteractionKind.
constexpr std::array<std::string_view, 13> kInteractionRules = {
    "干支がまったく同じ",
    "干が同じで支が対冲",
    "干の番号が5違い（甲己・乙庚・丙辛・丁壬・戊癸）",
    "支合の組（子丑・寅亥・卯戌・辰酉・巳申・午未）",
    "三合の中心の支と端の支",
    "半会で干も同じ",
    "三合の三支がそろう",
    "方位の三支がそろう",
    "支が対冲で干が剋し合う",
    "支が6つ離れる（対冲）",
    "刑の組（子卯・寅巳・巳申・申寅・丑戌・戌未・未丑・辰辰・午午・酉酉・亥亥）",
    "害の組（子未・丑午・寅巳・卯辰・申亥・酉戌）",
    "破の組（子酉・丑辰・寅亥・卯午・巳申・未戌）",
};

// Indexed both by a ChartPillar cast to size_t and by position in kPillarIds, so the three must
// keep the same order.
constexpr std::array<std::string_view, 3> kPillarLabels = {"年柱", "月柱", "日柱"};

// ---- The chart a figure is explained on ------------------------------------------

struct Chart {
  // school and index are references; whatever they refer to must outlive the Chart.
  const SchoolPreset& school;
  const CalendarIndex& index;
  // Owned by the chart and moved in from computeMeishiki.
  Meishiki m;
  // The birth instant as birthInstant computes it for this school; the steps render it through
  // momentText.
  std::int64_t birthMs;
  // Refers into index.points: the point that pointAt finds at the Meishiki's governing term
  // instant.
  const SolarTermPoint& governing;
};

// findLastAtOrBefore picks the last point at or before atMs. When there is none this throws
// EngineError. For a non-requested school, explainFigure's loop catches that and skips the school.
const SolarTermPoint& pointAt(const std::vector<SolarTermPoint>& points, std::int64_t atMs) {
  const std::optional<std::size_t> i = findLastAtOrBefore(points, atMs);
  if (!i) throw EngineError("暦データの範囲外です");
  return points[*i];
}

using Steps = std::vector<ExplainStep>;

// Shared opening step of the year, month, hidden-stem and main-star paths. It shows the date
// given, then either the time given or the school's fallback time, and the resulting instant.
void birthStep(const Chart& c, Steps& steps) {
  const ChartInput& in = c.m.input;
  std::vector<std::string> inputs = {"生年月日 " + isoDate(in.date)};
  inputs.push_back(in.time ? "出生時刻 " + clockText(*in.time) : "出生時刻 未指定");
  // The rule text depends only on whether a birth time was supplied.
  const std::string rule = in.time ? "日本標準時（JST）として扱う"
                                   : "出生時刻が未指定のため流派の既定時刻 " + clockText(c.school.unknownTimeFallback) + " を用いる";
  steps.push_back({"出生日時", inputs, rule, momentText(c.birthMs) + " JST"});
}

// Names the term whose month holds the birth and the branch of that month, with the school's
// precision setting as the rule.
void governingStep(const Chart& c, Steps& steps) {
  steps.push_back({"適用される節入り",
                   {"出生 " + momentText(c.birthMs)},
                   "出生以前で最後の節入り（" + str(precisionText(c.school.setsuiriPrecision)) + "）",
                   termText(c.governing) + "（" + str(branchGlyph(c.governing.monthShi)) + "月の始まり）"});
}

// A birth without a time on a solar term's day: the school's fallback time
// decides the side of the term, and the chart warns of it.
void termDayStep(const Chart& c, Steps& steps) {
  // Runs only when no time was given and the Meishiki carries at least one warning. The first
  // warning becomes this step's rule text.
  if (c.m.input.time || c.m.warnings.empty()) return;
  // Looks for a term point on the birth's JST day, whose start is found by jstDayStart; with none,
  // no step is added.
  const SolarTermPoint* onDay = firstPointOnDay(c.index.points, jstDayStart(c.birthMs));
  if (onDay == nullptr) return;
  const std::string term = onDay->sekki + " " + clockText(jstMoment(onDay->atMs).time);
  // The fallback instant counts as after the term when it equals or exceeds the term's instant.
  steps.push_back({"節入り日の生まれ",
                   {"出生時刻 未指定", "節入り " + term},
                   c.m.warnings.front(),
                   "既定時刻 " + clockText(c.school.unknownTimeFallback) + " は" + term + (c.birthMs >= onDay->atMs ? " の後" : " の前")});
}

void yearSteps(const Chart& c, Steps& steps) {
  const int setsunen = c.m.koyomi.setsunen;
  const SolarTermPoint* risshun = nullptr;
  // Keeps the last 立春 point whose calendarYear equals the setsunen. If none matches, the result
  // omits the 立春 time.
  for (const SolarTermPoint& p : c.index.risshunPoints) {
    if (p.calendarYear == setsunen) risshun = &p;
  }
  steps.push_back({"年の区切り（立春）",
                   {"出生 " + momentText(c.birthMs)},
                   "出生以前で最後の立春の年を節年とする（1月1日から立春までの生まれは前年）",
                   "節年 " + std::to_string(setsunen) + (risshun ? "（立春 " + momentText(risshun->atMs) + "）" : "")});
  // yearKanshiIndex is (year − 4) mod 60. For example, setsunen 2024 gives 2020 mod 60 = 40, which
  // is 甲辰; 1984 gives 0, which is 甲子.
  const int index = yearKanshiIndex(setsunen);
  steps.push_back({"年柱",
                   {"節年 " + std::to_string(setsunen)},
                   "（節年 − 4）を60で割った余り = " + std::to_string(index) + "（1984年の甲子を0として数える）",
                   kanshiLabel(kanshiOf(index))});
}

void monthSteps(const Chart& c, Steps& steps) {
  // The month pillar is derived from the year stem, so this path runs after yearSteps.
  const int yearKan = c.m.insen.pillars.year.kan;
  const int monthShi = c.governing.monthShi;
  // The pillar of the 寅 month (shi 2) for this year stem, used as the starting point of the count.
  // For yearKan 0 (甲), stem = (2 + 0) % 10 = 2, and index 2 is 丙寅.
  const Kanshi tiger = kanshiOf(monthKanshiIndex(yearKan, 2));
  // Months counted from 寅 as 0, so 丑 (shi 1) gives floorMod(-1, 12) = 11 and is shown as the 12th
  // month.
  const int offset = floorMod(monthShi - 2, 12);
  steps.push_back({"月柱",
                   {"年干 " + str(stemGlyph(yearKan)), "月支 " + str(branchGlyph(monthShi)) + "（" + c.governing.sekki + "で始まる月）"},
                   "年干から寅月の干支を決める（甲・己→丙寅、乙・庚→戊寅、丙・辛→庚寅、丁・壬→壬寅、戊・癸→甲寅）: " +
                       str(stemGlyph(yearKan)) + "年の寅月は" + kanshiLabel(tiger) + "。" + str(branchGlyph(monthShi)) +
                       "月は寅月から数えて" + std::to_string(offset + 1) + "番目の月",
                   kanshiLabel(kanshiOf(monthKanshiIndex(yearKan, monthShi)))});
}

// Uses only the civil date; the birth time never enters.
void dayPillarStep(const Chart& c, Steps& steps) {
  const CivilDate& d = c.m.input.date;
  const std::int64_t jdn = julianDayNumber(d.year, d.month, d.day);
  // For example, 2000-01-01 has JDN 2451545, and (2451545 + 49) mod 60 = 54, which is 戊午.
  const int index = dayKanshiIndex(d.year, d.month, d.day);
  steps.push_back({"日柱",
                   {"生年月日 " + isoDate(d), "ユリウス通日 " + std::to_string(jdn)},
                   "（ユリウス通日 + 49）を60で割った余り = " + std::to_string(index) + "（出生時刻は日柱を動かさない）",
                   kanshiLabel(kanshiOf(index))});
}

// The day pillar needs only the date, so it returns early. The year and month paths start from the
// birth instant and the possible term-day warning. The governing term is added only for the month
// pillar, then the year comes, and the month pillar comes last because it is built on the year
// stem.
void pillarSteps(const Chart& c, ChartPillar pillar, Steps& steps) {
  if (pillar == ChartPillar::day) {
    dayPillarStep(c, steps);
    return;
  }
  birthStep(c, steps);
  termDayStep(c, steps);
  if (pillar == ChartPillar::month) governingStep(c, steps);
  yearSteps(c, steps);
  if (pillar == ChartPillar::month) monthSteps(c, steps);
}

int dayCountStep(const Chart& c, Steps& steps) {
  // The count from the governing term to birth under the school's day-count rule; it is returned
  // so that the hidden stem can be selected from it.
  const int days = daysFromTerm(c.birthMs, c.governing.atMs, c.school.zokanDayCount);
  steps.push_back({"節入りからの日数",
                   {"節入り " + isoDate(jstCivilDate(c.governing.atMs)), "出生日 " + isoDate(jstCivilDate(c.birthMs))},
                   str(dayCountText(c.school.zokanDayCount)),
                   std::to_string(days) + "日目"});
  return days;
}

// Each segment becomes "N日目まで" plus its stem, and the segments are joined with 、.
std::string zokanTableText(const ZokanEntry& entry) {
  std::vector<std::string> parts;
  for (const ZokanSegment& s : entry.segments) parts.push_back(std::to_string(s.untilDay) + "日目まで" + str(stemGlyph(s.kan)));
  return listText(parts, "、");
}

const Kanshi& pillarKanshi(const Chart& c, ChartPillar p) { return pillarOf(c.m.insen.pillars, p); }

// The selected hidden stem of a pillar's branch, with the steps from the birth to it.
int zokanSteps(const Chart& c, ChartPillar pillar, Steps& steps) {
  // Same lead-in as the pillar paths, but the governing term is always shown because the day count
  // is taken from it.
  birthStep(c, steps);
  termDayStep(c, steps);
  governingStep(c, steps);
  const int days = dayCountStep(c, steps);
  const int shi = pillarKanshi(c, pillar).shi;
  // The school's table is reached through a pointer and indexed by branch [0, 11]; zokanTable must
  // be set.
  const ZokanEntry& entry = (*c.school.zokanTable)[shi];
  // selectZokan picks the segment stem for this day count; the same days value is shown in the
  // step's inputs.
  const int kan = selectZokan(entry, days);
  steps.push_back({str(pillarBranchLabel(pillar)) + "の蔵干",
                   {str(pillarBranchLabel(pillar)) + " " + str(branchGlyph(shi)), std::to_string(days) + "日目"},
                   "蔵干表（" + str(c.school.label) + "）" + str(branchGlyph(shi)) + ": " + zokanTableText(entry),
                   str(stemGlyph(kan))});
  return kan;
}

// Appends the day pillar steps, then the day stem with its yin/yang and element.
void dayStemStep(const Chart& c, Steps& steps) {
  const Kanshi& day = c.m.insen.pillars.day;
  dayPillarStep(c, steps);
  steps.push_back({"日干", {"日柱 " + kanshiLabel(day)}, "日柱の干", stemText(day.kan)});
}

// kShuseiNames is laid out in pairs per relation row: 2·row is the same-polarity star and 2·row +
// 1 the opposite. For example, day 甲 (yang 木) against 丙 (yang 火) is iGenerate, row 1, so the pair
// shown is [2] and [3]. The result itself comes from shuseiOf.
std::string mainStarStep(int dayKan, int kan, std::string_view sourceLabel, Steps& steps) {
  const int a = stemElement(dayKan), b = stemElement(kan);
  const bool same = isYangStem(dayKan) == isYangStem(kan);
  const int row = static_cast<int>(elementRelation(a, b));
  const std::string pair = str(kShuseiNames[static_cast<std::size_t>(2 * row)]) + "（陰陽が同じ）・" +
                           str(kShuseiNames[static_cast<std::size_t>(2 * row + 1)]) + "（陰陽が異なる）";
  const std::string star = str(shuseiOf(dayKan, kan));
  steps.push_back({"十大主星",
                   {"日干 " + stemText(dayKan), str(sourceLabel) + " " + stemText(kan)},
                   "五行の関係: " + relationText(a, b) + "（" + pair + "）。陰陽が" + (same ? "同じ" : "異なる"),
                   star});
  return star;
}

std::string subordinateStarStep(int dayKan, int shi, std::string_view sourceLabel, Steps& steps) {
  // The branch where the count starts for this day stem; position is shown 1-based in the rule
  // text.
  const int start = kJuseiStartBranch[static_cast<std::size_t>(dayKan)];
  const int position = juseiIndex(dayKan, shi);
  const std::string star = str(juseiOf(dayKan, shi));
  steps.push_back({"十二大従星",
                   {"日干 " + str(stemGlyph(dayKan)), str(sourceLabel) + " " + str(branchGlyph(shi))},
                   str(stemGlyph(dayKan)) + "の天貴星は" + str(branchGlyph(start)) + "。" +
                       (isYangStem(dayKan) ? "陽干は順回り" : "陰干は逆回り") + "に数えて" + str(branchGlyph(shi)) +
                       "は" + std::to_string(position + 1) + "番目（天貴・天恍・天南・天禄・天将・天堂・天胡・天極・天庫・天馳・天報・天印）",
                   star});
  return star;
}

// ---- Figures ------------------------------------------------------------------------

enum class SchoolRule { precision, dayCount, rounding };

// One main-star position of the chart, paired with the label of the stem it is read from.
struct MainStarPlace {
  std::string_view id;
  std::string_view title;
  std::string_view source;  // the stem the star is read from
};

// Order here sets the order of the star ids in figureIds; each id matches a figure "star-<id>".
constexpr std::array<MainStarPlace, 5> kMainStarPlaces = {{
    {"north", "頭の星", "年干"},
    {"center", "胸の星（中心星）", "月支蔵干"},
    {"south", "腹の星", "月干"},
    {"east", "左手の星", "日支蔵干"},
    {"west", "右手の星", "年支蔵干"},
}};

// One subordinate-star position and the pillar whose branch it is read from.
struct SubordinatePlace {
  std::string_view id;
  std::string_view title;
  ChartPillar pillar;
};

// early reads the year branch, middle the day branch and late the month branch.
constexpr std::array<SubordinatePlace, 3> kSubordinatePlaces = {{
    {"early", "初年期の星", ChartPillar::year},
    {"middle", "中年期の星", ChartPillar::day},
    {"late", "晩年期の星", ChartPillar::month},
}};

// north and south read the heavenly stems of the year and month pillars. center, east and west
// read the selected hidden stem of the month, day and year branch, with the full hidden-stem
// derivation.
void mainStarFigure(const Chart& c, std::string_view place, FigureExplanation& e) {
  const int dayKan = c.m.insen.pillars.day.kan;
  int kan = 0;
  if (place == "north" || place == "south") {
    pillarSteps(c, place == "north" ? ChartPillar::year : ChartPillar::month, e.steps);
    kan = place == "north" ? c.m.insen.pillars.year.kan : c.m.insen.pillars.month.kan;
  } else {
    const ChartPillar p = place == "center" ? ChartPillar::month : place == "east" ? ChartPillar::day : ChartPillar::year;
    kan = zokanSteps(c, p, e.steps);
  }
  dayStemStep(c, e.steps);
  // Only called with ids from this table, all distinct, so exactly one star step is appended.
  for (const MainStarPlace& m : kMainStarPlaces) {
    if (m.id == place) mainStarStep(dayKan, kan, m.source, e.steps);
  }
}

void subordinateStarFigure(const Chart& c, const SubordinatePlace& place, FigureExplanation& e) {
  // The branch's pillar steps come first, then the day stem, then the count from the day stem's
  // start branch.
  pillarSteps(c, place.pillar, e.steps);
  dayStemStep(c, e.steps);
  subordinateStarStep(c.m.insen.pillars.day.kan, pillarKanshi(c, place.pillar).shi, pillarBranchLabel(place.pillar), e.steps);
}

void tenchusatsuFigure(const Chart& c, FigureExplanation& e) {
  const Insen& in = c.m.insen;
  dayPillarStep(c, e.steps);
  // The sexagenary index of the day pillar.
  const int index = in.pillars.day.index;
  const Tenchusatsu t = computeTenchusatsu(index, in.pillars.year.shi, in.pillars.month.shi);
  // index / 10 selects the 旬 that starts at 甲 with index decade·10. For example, day index 27 (辛卯)
  // lies in the 旬 from 20 (甲申).
  const int decade = index / 10;
  e.steps.push_back({"天中殺の支",
                     {"日柱 " + kanshiLabel(in.pillars.day) + "（干支番号 " + std::to_string(index) + "）"},
                     "日柱は" + kanshiLabel(kanshiOf(decade * 10)) + "から始まる旬にあり、この旬の十干に配されない二支",
                     str(t.group)});
  std::vector<std::string> flags;
  if (t.hasBirthYear) flags.emplace_back("生年中殺");
  if (t.hasBirthMonth) flags.emplace_back("生月中殺");
  // The flags come from computeTenchusatsu; with neither flag set, the result is the group alone.
  e.steps.push_back({"宿命天中殺",
                     {"年支 " + str(branchGlyph(in.pillars.year.shi)), "月支 " + str(branchGlyph(in.pillars.month.shi)),
                      "天中殺の支 " + str(t.group)},
                     "年支が天中殺の支なら生年中殺、月支なら生月中殺",
                     str(t.group) + "天中殺" + (flags.empty() ? "" : "（" + listText(flags) + "）")});
}

void suurihoFigure(const Chart& c, FigureExplanation& e) {
  const Insen& in = c.m.insen;
  const std::array<int, 3> branches = {in.pillars.year.shi, in.pillars.month.shi, in.pillars.day.shi};
  constexpr std::array<std::string_view, 6> kSourceLabels = {"年干", "月干", "日干", "年支蔵干", "月支蔵干", "日支蔵干"};
  const std::array<int, 6> stems = {in.pillars.year.kan, in.pillars.month.kan, in.pillars.day.kan,
                                    in.zokan.year, in.zokan.month, in.zokan.day};
  // Six sources, the three heavenly stems and the three selected hidden stems, each scored against
  // all three branches. kSourceLabels and stems share an index.
  for (std::size_t i = 0; i < stems.size(); ++i) {
    std::vector<std::string> inputs;
    int subtotal = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      const int points = juseiEnergyAt(stems[i], branches[j]);
      subtotal += points;
      inputs.push_back("対 " + str(kChartPillarBranchLabels[j]) + " " + str(branchGlyph(branches[j])) + ": " +
                       str(juseiOf(stems[i], branches[j])) + " " + std::to_string(points) + "点");
    }
    e.steps.push_back({str(kSourceLabels[i]) + " " + str(stemGlyph(stems[i])),
                       inputs,
                       "その干から見た三支の十二大従星の点数（天将12・天禄11・天南10・天貴9・天堂8・天恍7・天印6・天庫5・天胡4・天報3・天極2・天馳1）を足す",
                       std::to_string(subtotal) + "点（" + str(elementGlyph(stemElement(stems[i]))) + "）"});
  }
  // The element sums, the dominant element and the total are read from the Meishiki's Suuriho, not
  // added up from the subtotals above.
  const Suuriho& s = c.m.suuriho;
  std::vector<std::string> sums;
  // byGogyo is indexed by element in generating order, 木 through 水.
  for (int el = 0; el < 5; ++el) sums.push_back(str(elementGlyph(el)) + std::to_string(s.byGogyo[static_cast<std::size_t>(el)]));
  e.steps.push_back({"五行別の合計",
                     {"六干の小計"},
                     "同じ五行の干の小計を足す。最多の五行（同点は木・火・土・金・水の順で先のもの）",
                     listText(sums, "・") + "（最多 " + str(elementGlyph(s.dominant)) + "）"});
  e.steps.push_back({"総エネルギー量",
                     {listText(sums, "・")},
                     "五行の合計を足す",
                     std::to_string(s.total) + "点（最多 " + str(elementGlyph(s.dominant)) + "性）"});
}

void shugoshinFigure(const Chart& c, FigureExplanation& e) {
  const Insen& in = c.m.insen;
  const int dayKan = in.pillars.day.kan, monthShi = in.pillars.month.shi;
  // The standard table is used here whatever the school; the cell is indexed [day stem][month
  // branch].
  const ShugoshinCell cell = standardShugoshinTable()[static_cast<std::size_t>(dayKan)][static_cast<std::size_t>(monthShi)];
  e.steps.push_back({"調候守護神",
                     {"日干 " + str(stemGlyph(dayKan)), "月支 " + str(branchGlyph(monthShi))},
                     "調候守護神表の" + str(stemGlyph(dayKan)) + "日干・" + str(branchGlyph(monthShi)) + "月の欄",
                     "第一 " + str(stemGlyph(cell.primary)) + "・第二 " + str(stemGlyph(cell.secondary))});
  StemList imigami;
  // One harming stem per guardian, so two guardians that share a harming stem give a single 忌神.
  for (int guardian : {cell.primary, cell.secondary}) {
    if (!imigami.contains(harmingStem(guardian))) imigami.push_back(harmingStem(guardian));
  }
  e.steps.push_back({"忌神",
                     {"第一 " + stemText(cell.primary), "第二 " + stemText(cell.secondary)},
                     "守護神の五行を剋す五行で陰陽が同じ干（重複は一つ）",
                     stemsText(imigami)});
  // The final guardians and 忌神 come from the Meishiki's Shugoshin, not from the cell read above.
  const Shugoshin& s = c.m.shugoshin;
  const auto presence = [](const StemPresence& p) {
    // The stem counts as 透干 if it is among the heavenly stems; otherwise it counts as 内蔵 if it is
    // among the hidden stems; otherwise it is absent.
    return str(stemGlyph(p.target)) + " " + (p.tenkan ? "天干にあり（透干）" : p.zokan ? "蔵干にあり（内蔵）" : "命式になし");
  };
  std::vector<std::string> found = {presence(s.detail.primary), presence(s.detail.secondary)};
  for (const StemPresence& p : s.detail.imigami) found.push_back(presence(p));
  e.steps.push_back({"命式での有無",
                     {"天干 " + str(stemGlyph(in.pillars.year.kan)) + str(stemGlyph(in.pillars.month.kan)) +
                          str(stemGlyph(in.pillars.day.kan)),
                      "二十八元 " + stemsText(in.nijuhachigen.year) + "・" + stemsText(in.nijuhachigen.month) + "・" +
                          stemsText(in.nijuhachigen.day)},
                     "三柱の天干と、三支に内蔵されるすべての干（選ばれた蔵干に限らない）を見る",
                     listText(found, "、")});
  e.steps.push_back({"守護神",
                     {},
                     "第一・第二守護神と忌神",
                     "第一 " + str(stemGlyph(s.primary)) + "・第二 " + str(stemGlyph(s.secondary)) + "・忌神 " + stemsText(s.imigami)});
}

// A star prefixed by its position label, with starElement's element in brackets.
std::string starWithElement(std::string_view place, std::string_view star) {
  return str(place) + " " + str(star) + "（" + str(starElement(star)) + "）";
}

void kakukyokuFigure(const Chart& c, const KakukyokuRule& rule, FigureExplanation& e) {
  const Yosen::Stars& st = c.m.yosen.stars;
  const int dayElement = stemElement(c.m.insen.pillars.day.kan);
  const Suuriho& s = c.m.suuriho;
  bool matched = false;
  // jusei and juzai share this path and differ only in the element tested.
  if (rule.id == "jusei-kaku" || rule.id == "juzai-kaku") {
    const bool jusei = rule.id == "jusei-kaku";
    // The element that generates the day element is (a + 4) % 5, so 木 (0) gives 水 (4). The element
    // the day element controls is (a + 2) % 5, so 木 gives 土 (2).
    const int element = jusei ? elementGenerating(dayElement) : elementControlledBy(dayElement);
    e.steps.push_back({jusei ? "印の五行" : "財の五行",
                       {"日干 " + stemText(c.m.insen.pillars.day.kan)},
                       jusei ? "日干の五行を生じる五行" : "日干の五行が剋す五行",
                       str(elementGlyph(element))});
    // holdsHalf decides the match; the step shows the element's points against the total.
    matched = holdsHalf(s, element);
    e.steps.push_back({"数理法での割合",
                       {str(elementGlyph(element)) + " " + std::to_string(s.byGogyo[static_cast<std::size_t>(element)]) + "点",
                        "総エネルギー量 " + std::to_string(s.total) + "点"},
                       "その五行が総エネルギー量の半分以上（ちょうど半分を含む）なら成立",
                       matched ? "半分以上" : "半分未満"});
  } else if (rule.id == "houjun-kyoku") {
    // The two lines share the center star; matching either one is enough.
    const bool vertical = flowsIntoWood(st.north, st.center, st.south);
    const bool horizontal = flowsIntoWood(st.east, st.center, st.west);
    const std::string flow = "三星の五行が相生で流れ、端の星が木性（貫索星・石門星）に納まる（どちらの端から読んでもよい）";
    e.steps.push_back({"縦線（頭・胸・腹）",
                       {starWithElement("頭", st.north), starWithElement("胸", st.center), starWithElement("腹", st.south)},
                       flow, vertical ? "該当" : "該当なし"});
    e.steps.push_back({"横線（左手・胸・右手）",
                       {starWithElement("左手", st.east), starWithElement("胸", st.center), starWithElement("右手", st.west)},
                       flow, horizontal ? "該当" : "該当なし"});
    matched = vertical || horizontal;
  } else {
    // Any other rule id reaches here and is treated as 木・金 unless it is suigyaku-kyoku.
    const bool water = rule.id == "suigyaku-kyoku";
    // Element indices in generating order: 4 水 and 1 火, or 0 木 and 3 金.
    const int a = water ? 4 : 0, b = water ? 1 : 3;  // 水・火 or 木・金
    const std::string pairRule = water ? "水性の星（龍高・玉堂）と火性の星（鳳閣・調舒）が隣り合う"
                                       : "木性の星（貫索・石門）と金性の星（車騎・牽牛）が隣り合う";
    // Only the head–chest and chest–belly pairs are tested; the hand stars are not.
    const bool upper = starsPairElements(st.north, st.center, a, b);
    const bool lower = starsPairElements(st.center, st.south, a, b);
    e.steps.push_back({"頭・胸", {starWithElement("頭", st.north), starWithElement("胸", st.center)}, pairRule,
                       upper ? "該当" : "該当なし"});
    e.steps.push_back({"胸・腹", {starWithElement("胸", st.center), starWithElement("腹", st.south)}, pairRule,
                       lower ? "該当" : "該当なし"});
    matched = upper || lower;
  }
  e.steps.push_back({str(rule.name), {}, "上の条件のいずれかを満たせば成立", matched ? "成立" : "不成立"});
}

// Direction depends on the year stem, so the year steps come first. Returns whether the luck
// periods run forward.
bool directionSteps(const Chart& c, Steps& steps) {
  const int yearKan = c.m.insen.pillars.year.kan;
  yearSteps(c, steps);
  const bool forward = daiunRunsForward(yearKan, c.m.input.gender);
  steps.push_back({"大運の順逆",
                   {"年干 " + stemText(yearKan), str(c.m.input.gender == "male" ? "男性" : "女性")},
                   "陽干の男性・陰干の女性は順行、陰干の男性・陽干の女性は逆行",
                   forward ? "順行" : "逆行"});
  return forward;
}

// "3.0587…": x truncated to four decimals, marked when not exact.
std::string quotientText(std::int64_t minutes) {
  constexpr std::int64_t kMinutesPerThreeDays = 3 * 1440;
  const std::int64_t scaled = minutes * 10000;
  // The quotient in ten-thousandths, truncated. For example, 13213 minutes gives 132130000 / 4320
  // = 30585, shown as 3.0585 with … because 4320 does not divide evenly.
  const std::int64_t whole = scaled / kMinutesPerThreeDays;
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%04lld", static_cast<long long>(whole / 10000), static_cast<long long>(whole % 10000));
  return str(text) + (scaled % kMinutesPerThreeDays == 0 ? "" : "…");
}

std::string durationText(std::int64_t minutes) {
  // For example, 13213 minutes gives 9日4時間13分.
  return std::to_string(minutes / 1440) + "日" + std::to_string(minutes % 1440 / 60) + "時間" + std::to_string(minutes % 60) + "分";
}

int ritsuunSteps(const Chart& c, Steps& steps) {
  directionSteps(c, steps);
  // ritsuunReference supplies the birth instant and the index of the term used; forward luck looks
  // after birth and backward luck looks before it.
  const RitsuunReference ref = ritsuunReference(c.m, c.school, c.index);
  const SolarTermPoint& term = c.index.points[ref.termIndex];
  steps.push_back({"基準の節入り",
                   {"出生 " + momentText(ref.birthMs), ref.forward ? "順行" : "逆行"},
                   "順行は出生後の最初の節入り、逆行は出生以前で最後の節入り（常に分単位）",
                   termText(term)});
  // The absolute gap truncated to whole minutes, whichever side of birth the term lies on.
  const std::int64_t minutes = (ref.birthMs > term.atMs ? ref.birthMs - term.atMs : term.atMs - ref.birthMs) / kMsPerMinute;
  steps.push_back({"節入りまでの日数",
                   {"出生 " + momentText(ref.birthMs), "節入り " + momentText(term.atMs)},
                   "出生と節入りの時刻の差",
                   durationText(minutes) + "（" + std::to_string(minutes) + "分）"});
  // The age is rounded from ritsuunDays; the displayed quotient is built separately from whole
  // minutes.
  const double x = ritsuunDays(ref.birthMs, term.atMs);
  steps.push_back({"日数 ÷ 3", {durationText(minutes)}, "3日を1年と数える（" + std::to_string(minutes) + "分 ÷ 4320分）",
                   quotientText(minutes)});
  const int age = roundRitsuun(x, c.school.ritsuunRounding);
  steps.push_back({"立運",
                   {quotientText(minutes)},
                   str(c.school.label) + "の丸め: " + str(roundingText(c.school.ritsuunRounding)) + "。1歳未満は1歳",
                   std::to_string(age) + "歳"});
  return age;
}

void interactionSteps(const Kanshi& guest, const Insen& insen, Steps& steps) {
  // One step per interaction the guest kanshi forms with the chart, listing each pillar it
  // touches.
  const InteractionList list = guestInteractions(insen, guest);
  for (const Interaction& i : list) {
    std::vector<std::string> inputs = {"巡る干支 " + kanshiLabel(guest)};
    for (ChartPillar p : i.pillars) {
      inputs.push_back(str(kPillarLabels[static_cast<std::size_t>(p)]) + " " + kanshiLabel(pillarOf(insen.pillars, p)));
    }
    const std::string detail = i.detail().empty() ? "" : "（" + str(i.detail()) + "）";
    // kInteractionRules is indexed by InteractionKind, so its order must follow the enumerators.
    steps.push_back({"位相法", inputs, str(kInteractionRules[static_cast<std::size_t>(i.kind)]), str(i.name()) + detail});
  }
  // With no interaction, a single なし step is added and no strongest step follows.
  if (list.empty()) {
    steps.push_back({"位相法", {"巡る干支 " + kanshiLabel(guest)}, "命式の三柱との合法・散法", "なし"});
    return;
  }
  const std::optional<StrongestInteraction> strongest = strongestInteraction(list);
  steps.push_back({"最も強い作用",
                   {},
                   "重み 天剋地冲6・対冲5・刑4・害3・破3・大半会2・三合会局2・支合1・半会1・律音1・納音1 の最大（同じ重みは先のもの、干合・方三位は選ばない）",
                   strongest ? str(strongest->name()) + "（" + str(strongest->against()) + "）" : "なし"});
}

// The steps a fortune row shares: its stars, its void and its interactions.
void rowSteps(const Chart& c, const FortuneRow& row, std::string_view title, Steps& steps) {
  // Only rows without a date (luck periods) show a starting age; a missing startAge prints as 0.
  const std::string age = row.at ? std::string{} : "（" + std::to_string(row.startAge.value_or(0)) + "歳〜）";
  const int dayKan = c.m.insen.pillars.day.kan;
  const std::string shusei = mainStarStep(dayKan, row.kanshi.kan, "巡る干", steps);
  const std::string jusei = subordinateStarStep(dayKan, row.kanshi.shi, "巡る支", steps);
  steps.push_back({"天中殺",
                   {"巡る支 " + str(branchGlyph(row.kanshi.shi)), "天中殺の支 " + str(c.m.tenchusatsu.group)},
                   "巡る支が天中殺の支なら天中殺",
                   row.isTenchusatsu ? "天中殺" : "該当なし"});
  interactionSteps(row.kanshi, c.m.insen, steps);
  // This summary is pushed last, so its result becomes the figure's value.
  steps.push_back({str(title), {}, "干支・十大主星・十二大従星",
                   kanshiLabel(row.kanshi) + age + "・" + shusei + "・" + jusei + (row.isTenchusatsu ? "・天中殺" : "")});
}

void daiunPeriodFigure(const Chart& c, int n, FigureExplanation& e) {
  const bool forward = daiunRunsForward(c.m.insen.pillars.year.kan, c.m.input.gender);
  // Recomputed here; explainOn has already checked that period n exists in it.
  const Daiun daiun = computeDaiun(c.m, c.school, c.index);
  const FortuneRow& period = daiun.periods.at(static_cast<std::size_t>(n - 1));
  const Kanshi& month = c.m.insen.pillars.month;
  e.steps.push_back({"開始年齢",
                     {"立運 " + std::to_string(daiun.ritsuun) + "歳", "第" + std::to_string(n) + "旬"},
                     "立運 + 10 ×（旬 − 1）",
                     std::to_string(period.startAge.value_or(0)) + "歳"});
  // The guest pillar shown is stepped from the month pillar, with kanshiOf wrapping it mod 60. For
  // example, 丙寅 (index 2) going backward with n = 3 gives -1, which is 59, 癸亥.
  const int index = month.index + (forward ? n : -n);
  e.steps.push_back({"大運の干支",
                     {"月柱 " + kanshiLabel(month) + "（干支番号 " + std::to_string(month.index) + "）", forward ? "順行" : "逆行"},
                     str(forward ? "順行は月柱から一つずつ進む" : "逆行は月柱から一つずつ戻る") + ": " +
                         std::to_string(month.index) + (forward ? " + " : " − ") + std::to_string(n) + "（60で循環）",
                     kanshiLabel(kanshiOf(index))});
  rowSteps(c, period, e.title, e.steps);
}

void nenunFigure(const Chart& c, int year, FigureExplanation& e) {
  // Computes a one-row table starting at this year and uses its only row.
  const FortuneRow row = computeNenun(c.m, year, 1).front();
  e.steps.push_back({"年の干支",
                     {std::to_string(year) + "年"},
                     "（年 − 4）を60で割った余り = " + std::to_string(yearKanshiIndex(year)) + "（立春から翌年の立春まで）",
                     kanshiLabel(row.kanshi)});
  rowSteps(c, row, e.title, e.steps);
}

// The figure's id without its prefix, when it has that prefix.
std::optional<std::string_view> suffixOf(std::string_view id, std::string_view prefix) {
  // substr clamps an id shorter than the prefix, which then compares unequal. For example,
  // "daiun-3" with prefix "daiun-" gives "3".
  if (id.substr(0, prefix.size()) != prefix) return std::nullopt;
  return id.substr(prefix.size());
}

std::optional<int> numberOf(std::string_view text) {
  int n = 0;
  // At most four characters, so the largest accepted value is 9999.
  if (text.empty() || text.size() > 4) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must parse. A leading minus parses as a negative number, which callers reject
  // as less than 1, and leading zeros are accepted.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// The message carries the id as given.
[[noreturn]] void unknownFigure(std::string_view id) { throw EngineError("不明な項目です: " + str(id)); }

// Must keep the order of kPillarLabels and of ChartPillar's values, since explainOn casts
// positions into ChartPillar.
constexpr std::array<std::string_view, 3> kPillarIds = {"year", "month", "day"};

// Explains the figure on one school's chart; the school rule the figure
// depends on is returned for the comparison of schools.
SchoolRule explainOn(const Chart& c, std::string_view id, FigureExplanation& e) {
  // The returned SchoolRule names the school setting that explainFigure cites when the schools'
  // values differ.
  for (std::size_t i = 0; i < kPillarIds.size(); ++i) {
    const auto pillar = static_cast<ChartPillar>(i);
    if (id == "pillar-" + str(kPillarIds[i])) {
      e.title = str(kPillarLabels[i]);
      pillarSteps(c, pillar, e.steps);
      return SchoolRule::precision;
    }
    if (id == "zokan-" + str(kPillarIds[i])) {
      e.title = str(pillarBranchLabel(pillar)) + "の蔵干";
      zokanSteps(c, pillar, e.steps);
      return SchoolRule::dayCount;
    }
  }
  for (const MainStarPlace& place : kMainStarPlaces) {
    if (id == "star-" + str(place.id)) {
      e.title = str(place.title);
      mainStarFigure(c, place.id, e);
      return SchoolRule::dayCount;
    }
  }
  for (const SubordinatePlace& place : kSubordinatePlaces) {
    if (id == "jusei-" + str(place.id)) {
      e.title = str(place.title);
      subordinateStarFigure(c, place, e);
      return SchoolRule::precision;
    }
  }
  if (id == "tenchusatsu") {
    e.title = "天中殺";
    tenchusatsuFigure(c, e);
    return SchoolRule::precision;
  }
  if (id == "suuriho") {
    e.title = "数理法";
    suurihoFigure(c, e);
    return SchoolRule::dayCount;
  }
  if (id == "shugoshin") {
    e.title = "守護神";
    shugoshinFigure(c, e);
    return SchoolRule::precision;
  }
  // Any id with this prefix ends here: a known rule is explained and an unknown one throws.
  if (const auto rule = suffixOf(id, "kakukyoku-")) {
    for (const KakukyokuRule& r : kKakukyokuRules) {
      if (r.id == *rule) {
        e.title = str(r.name);
        kakukyokuFigure(c, r, e);
        return SchoolRule::dayCount;
      }
    }
    unknownFigure(id);
  }
  // The two fixed daiun ids are checked before the "daiun-" prefix, so they are never parsed as a
  // period number.
  if (id == "daiun-direction") {
    e.title = "大運の順逆";
    directionSteps(c, e.steps);
    return SchoolRule::precision;
  }
  if (id == "daiun-ritsuun") {
    e.title = "立運";
    ritsuunSteps(c, e.steps);
    return SchoolRule::rounding;
  }
  if (const auto n = suffixOf(id, "daiun-")) {
    const std::optional<int> period = numberOf(*n);
    // The period must exist in this chart's table. Another school's chart may have fewer periods
    // and throw, which explainFigure skips.
    if (!period || *period < 1 || static_cast<std::size_t>(*period) > computeDaiun(c.m, c.school, c.index).periods.size()) {
      unknownFigure(id);
    }
    e.title = "大運 第" + std::to_string(*period) + "旬";
    daiunPeriodFigure(c, *period, e);
    return SchoolRule::rounding;
  }
  if (const auto y = suffixOf(id, "nenun-")) {
    const std::optional<int> year = numberOf(*y);
    // Any positive year of up to four digits is accepted.
    if (!year || *year < 1) unknownFigure(id);
    e.title = "年運 " + std::to_string(*year) + "年";
    nenunFigure(c, *year, e);
    return SchoolRule::precision;
  }
  // unknownFigure never returns, so the function needs no final return.
  unknownFigure(id);
}

Chart chartOf(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index) {
  // Throws EngineError through pointAt when the governing term instant falls outside the index.
  Meishiki m = computeMeishiki(input, school, index);
  const std::int64_t birth = birthInstant(input, school);
  const SolarTermPoint& governing = pointAt(index.points, m.koyomi.governingSekki.atMs);
  return Chart{school, index, std::move(m), birth, governing};
}

// Describes how this chart's school sets the rule a figure depends on. dayCount also shows that
// chart's own count of days from the term.
std::string ruleText(SchoolRule rule, const Chart& c) {
  switch (rule) {
    case SchoolRule::precision: return str(precisionText(c.school.setsuiriPrecision));
    case SchoolRule::dayCount:
      return str(dayCountText(c.school.zokanDayCount)) + "、" + std::to_string(c.m.koyomi.daysFromSetsuiri) + "日目";
    case SchoolRule::rounding: return "立運の丸め: " + str(roundingText(c.school.ritsuunRounding));
  }
  return {};
}

}  // namespace

FigureExplanation explainFigure(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index,
                                std::string_view figure) {
  FigureExplanation e;
  e.figure = str(figure);
  const Chart chart = chartOf(input, school, index);
  const SchoolRule rule = explainOn(chart, figure, e);
  // The value is the last step's result, or empty when no step was produced.
  e.value = e.steps.empty() ? std::string{} : e.steps.back().result;

  // The other schools' values of the same figure; a note for each that differs.
  std::vector<SchoolRuleNote> others;
  // Every other registered school gets the figure on its own chart; the comparison by value is
  // exact string equality.
  for (const SchoolPreset& other : schoolRegistry()) {
    if (other.id == school.id) continue;
    try {
      const Chart otherChart = chartOf(input, other, index);
      FigureExplanation o;
      explainOn(otherChart, figure, o);
      const std::string value = o.steps.empty() ? std::string{} : o.steps.back().result;
      // The note uses the rule kind found for the requested school, worded from the other school's
      // chart.
      if (value != e.value) others.push_back({other.id, other.label, ruleText(rule, otherChart), value});
    } catch (const EngineError&) {
      // A figure the other school's chart lacks (a later luck period) is no difference of rule.
    }
  }
  // Notes appear only when some school differs; the requested school's note then leads the list.
  if (!others.empty()) {
    e.schools.push_back({school.id, school.label, ruleText(rule, chart), e.value});
    e.schools.insert(e.schools.end(), others.begin(), others.end());
  }
  return e;
}

std::vector<std::string> figureIds(const Daiun& daiun, const std::vector<FortuneRow>& nenun) {
  // Built from the same tables and prefixes that explainOn matches, in the same order. Luck
  // periods run 1 to periods.size(), and yearly ids come only from rows that carry a date.
  std::vector<std::string> ids;
  for (std::string_view p : kPillarIds) ids.push_back("pillar-" + str(p));
  for (std::string_view p : kPillarIds) ids.push_back("zokan-" + str(p));
  for (const MainStarPlace& place : kMainStarPlaces) ids.push_back("star-" + str(place.id));
  for (const SubordinatePlace& place : kSubordinatePlaces) ids.push_back("jusei-" + str(place.id));
  ids.insert(ids.end(), {"tenchusatsu", "suuriho", "shugoshin"});
  for (const KakukyokuRule& r : kKakukyokuRules) ids.push_back("kakukyoku-" + str(r.id));
  ids.insert(ids.end(), {"daiun-direction", "daiun-ritsuun"});
  for (std::size_t n = 1; n <= daiun.periods.size(); ++n) ids.push_back("daiun-" + std::to_string(n));
  for (const FortuneRow& row : nenun) {
    if (row.at) ids.push_back("nenun-" + std::to_string(row.at->year));
  }
  return ids;
}

}  // namespace hoshido::engine
