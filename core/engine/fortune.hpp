#pragma once
// Luck periods (大運) and fortunes: the ten-year periods from the start age
// 立運, annual, monthly and daily fortune rows (a visiting kanshi read against
// the chart), the month calendar, the hundred-year table, the age shown next
// to a year, and the headline interaction of a row.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/isouhou.hpp"

namespace hoshido::engine {

struct Meishiki;  // the chart record (meishiki.hpp), read by every function below

// ---- Fortune rows -------------------------------------------------------------

// The civil period a row stands for: a year, a month or a day.
struct FortuneAt {
  int year = 0;
  std::optional<int> month;
  std::optional<int> day;
};

struct FortuneRow {
  Kanshi kanshi;
  std::optional<FortuneAt> at;    // absent on luck periods
  std::optional<int> startAge;    // luck periods and annual rows only
  std::string_view shusei;        // main star of the row's stem from the day stem
  std::string_view jusei;         // subordinate star of the row's branch from the day stem
  InteractionList isohou;         // the row's kanshi against the chart's pillars
  bool isTenchusatsu = false;     // the row's branch is one of the chart's void branches
};

FortuneRow fortuneRow(const Meishiki& meishiki, int kanshiIndex, std::optional<FortuneAt> at,
                      std::optional<int> startAge);

// Annual rows for count years from startYear; startAge = year − setsunen.
std::vector<FortuneRow> computeNenun(const Meishiki& meishiki, int startYear, int count);
// Monthly rows for count consecutive civil months. January takes the 丑
// month of the previous year's stem, February the 寅 month of this year's.
std::vector<FortuneRow> computeGetsuun(const Meishiki& meishiki, int startYear, int startMonth, int count);
// Daily rows for count consecutive civil days from date.
std::vector<FortuneRow> computeNichiun(const Meishiki& meishiki, const CivilDate& date, int count);

// ---- Luck periods -------------------------------------------------------------

struct KakeFlags {
  bool firstPeriodTenchusatsu = false;  // 初旬天中殺
  bool nichizaTenchusatsu = false;      // 日座天中殺: day pillar 甲戌 or 乙亥
  bool taihankaiWithDay = false;        // 初旬⇔日柱 大半会
  bool ritchinWithDay = false;          // 初旬⇔日柱 律音
  bool natchinWithDay = false;          // 初旬⇔日柱 納音
  bool any() const {
    return firstPeriodTenchusatsu || nichizaTenchusatsu || taihankaiWithDay || ritchinWithDay || natchinWithDay;
  }
};

struct Daiun {
  std::string_view direction;  // "forward" (順行) or "backward" (逆行)
  int ritsuun = 1;             // age at which the first period starts, ≥ 1
  Kanshi preRitsuun;           // the month pillar, in force before the first period
  std::vector<FortuneRow> periods;  // start ages ritsuun, ritsuun + 10, … up to 100
  std::vector<int> tenchusatsuPeriodIndices;
  struct Kake {
    std::string_view type = "none";  // "kakeagari", "kakesagari" or "none"
    KakeFlags flags;
  } kake;
};

// "forward" for a yang year stem and a man or a yin year stem and a woman.
bool daiunRunsForward(int yearKan, std::string_view gender);

// The solar term the start age is measured to: forward the first term after
// the birth, backward the governing one; always to the minute.
struct RitsuunReference {
  std::int64_t birthMs = 0;
  std::size_t termIndex = 0;  // into the calendar index's points
  bool forward = true;
};
// Throws EngineError "立運計算: 暦データの範囲外です" when no such term exists.
RitsuunReference ritsuunReference(const Meishiki& meishiki, const SchoolPreset& school, const CalendarIndex& index);

// Throws EngineError "立運計算: 暦データの範囲外です" when no reference term exists.
Daiun computeDaiun(const Meishiki& meishiki, const SchoolPreset& school, const CalendarIndex& index);

// The start age before rounding: days to the reference term divided by three.
double ritsuunDays(std::int64_t birthMs, std::int64_t referenceMs);
// "round" to nearest with halves up, "ceil" up, anything else down; at least 1.
int roundRitsuun(double x, RitsuunRounding rounding);

// ---- Hundred-year table ---------------------------------------------------------

struct HundredYearRow {
  FortuneRow row;          // annual row; startAge is the age m of the row
  int periodIndex = -1;    // the active luck period, or -1 for the time before the first (初旬前)
  bool opensPeriod = false;  // m is 0 or the active period's start age
};

// The active period of age m: the last period whose start age is at most m.
int activePeriodIndex(const Daiun& daiun, int age);
// Rows for setsunen … setsunen + 100 (ages 0–100) with their luck periods.
std::vector<HundredYearRow> hundredYearRows(const Meishiki& meishiki, const Daiun& daiun);

// ---- Month calendar -------------------------------------------------------------

struct CalendarMatch {
  BranchMatch match;
  ChartPillar against;  // the chart pillar met: 年支, 月支 or 日支
  bool isHoushoukyu() const { return against == ChartPillar::day; }  // the spouse palace 配偶者宮
};

struct CalendarDay {
  CivilDate date;
  Kanshi kanshi;
  bool isCurrentMonth = false;
  bool isTenchusatsu = false;       // the day's branch is void
  bool isMonthTenchusatsu = false;  // the branch of the day's own civil month is void
  std::string_view juudaiStar;
  std::string_view juunidaiStar;
  SmallList<CalendarMatch, 15> ihouhoMatches;  // spouse palace first, then gohou before sanpou
};

struct MonthCalendar {
  int year = 0;
  int month = 1;
  bool isMonthTenchusatsu = false;
  std::vector<CalendarDay> days;  // Monday-first weeks: 28, 35 or 42 days
};

inline constexpr int kCalendarFirstYear = 1897;
inline constexpr int kCalendarLastYear = 2068;

// Throws EngineError "不正な年月です: Y-M" for a month outside 1–12 and
// "暦データの範囲外です: Y年（対応: 1897–2068）" for a year outside the table.
MonthCalendar computeMonthCalendar(int year, int month, const Meishiki& meishiki);

// ---- Ages -----------------------------------------------------------------------

struct AgeDisplayMode {
  std::string_view id;
  std::string_view label;
  std::string_view description;
};

inline constexpr std::array<AgeDisplayMode, 3> kAgeDisplayModes = {{
    {"man-nenrei", "満年齢", "その年に迎える満年齢（指定年 − 戸籍の生まれ年）。一般のお客様に最も分かりやすい表示"},
    {"setsuiri", "節入り基準", "算命学上の年齢（指定年 − 節入り基準の生まれ年）。従来の表示で、専門家向け"},
    {"kazoedoshi", "数え年", "生まれた年を1歳とする伝統的な数え方（指定年 − 戸籍の生まれ年 ＋ 1）"},
}};
inline constexpr std::string_view kDefaultAgeDisplayMode = "man-nenrei";

// The age shown for year Y; an unknown mode counts as "man-nenrei".
constexpr int ageOf(int year, int birthYear, int setsunen, std::string_view mode) {
  if (mode == "setsuiri") return year - setsunen;
  if (mode == "kazoedoshi") return year - birthYear + 1;
  return year - birthYear;
}

// ---- Headline interaction ---------------------------------------------------------

// 天剋地冲 6, 対冲 5, 刑 4, 害 3, 破 3, 大半会 2, 三合会局 2, 支合 1, 半会 1,
// 律音 1, 納音 1; 干合 and 方三位 weigh 0 and are never picked.
constexpr int interactionWeight(InteractionKind kind) {
  switch (kind) {
    case InteractionKind::tenkokuChichu: return 6;
    case InteractionKind::taichu: return 5;
    case InteractionKind::kei: return 4;
    case InteractionKind::gai:
    case InteractionKind::ha: return 3;
    case InteractionKind::daihankai:
    case InteractionKind::sangouKaikyoku: return 2;
    case InteractionKind::shigou:
    case InteractionKind::hankai:
    case InteractionKind::ritsuon:
    case InteractionKind::natchin: return 1;
    case InteractionKind::kangou:
    case InteractionKind::housanni: return 0;
  }
  return 0;
}

struct StrongestInteraction {
  InteractionKind kind;
  ChartPillar pillar;  // the first chart pillar the record names
  std::string_view name() const { return interactionName(kind); }
  std::string_view category() const { return interactionCategory(kind); }
  std::string_view against() const { return pillarBranchLabel(pillar); }  // "年支", "月支" or "日支"
};

// The first record of the highest weight above 0, or nullopt.
std::optional<StrongestInteraction> strongestInteraction(const InteractionList& isohou);

}  // namespace hoshido::engine
