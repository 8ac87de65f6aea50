/*
 * Builds fortune data from a chart record: fortuneRow pairs one kanshi with the two stars read
 * from the natal day stem, its interactions with the chart's pillars and a void flag, and every
 * annual, monthly, daily and luck-period row goes through it. The luck periods start from an age
 * measured to a solar term taken from the calendar index, then step the month pillar by one per
 * ten years, forward or backward. The hundred-year table joins annual rows to those periods. The
 * month calendar lays out whole Monday-first weeks with each day's branch matches, and the
 * headline picks the heaviest interaction of a row.
 */
#include "engine/fortune.hpp"

#include <cmath>
#include <string>

#include "engine/error.hpp"
#include "engine/meishiki.hpp"
#include "engine/stars.hpp"

namespace hoshido::engine {

namespace {

// True when shi is either of the chart's two void branches; rows, calendar days and the calendar
// month all use this one test.
bool isVoidBranch(const Meishiki& m, int shi) {
  return m.tenchusatsu.branches[0] == shi || m.tenchusatsu.branches[1] == shi;
}

}  // namespace

// Both stars are measured from the natal day stem, so the same visiting kanshi gives different
// stars for different charts.
FortuneRow fortuneRow(const Meishiki& meishiki, int kanshiIndex, std::optional<FortuneAt> at,
                      std::optional<int> startAge) {
  const Kanshi k = kanshiOf(kanshiIndex);
  const int dayKan = meishiki.insen.pillars.day.kan;
  return FortuneRow{k,
                    at,
                    startAge,
                    shuseiOf(dayKan, k.kan),
                    juseiOf(dayKan, k.shi),
                    guestInteractions(meishiki.insen, k),
                    isVoidBranch(meishiki, k.shi)};
}

std::vector<FortuneRow> computeNenun(const Meishiki& meishiki, int startYear, int count) {
  std::vector<FortuneRow> rows;
  // Clamped so a negative count reserves nothing instead of converting to a huge size_t; the loop
  // then adds no rows.
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int year = startYear + i;
    // With setsunen 1990, the row for 2025 gets startAge 35; years before setsunen give negative
    // ages.
    rows.push_back(fortuneRow(meishiki, yearKanshiIndex(year), FortuneAt{year, {}, {}}, year - meishiki.koyomi.setsunen));
  }
  return rows;
}

std::vector<FortuneRow> computeGetsuun(const Meishiki& meishiki, int startYear, int startMonth, int count) {
  std::vector<FortuneRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // Zero-based offset from January of startYear; floorDiv and floorMod keep it right across year
    // ends, e.g. startYear 2024, startMonth 11, i = 3 gives a = 13, so February 2025.
    const std::int64_t a = startMonth - 1 + i;
    const int year = startYear + static_cast<int>(floorDiv(a, 12));
    const int month = floorMod(a, 12) + 1;
    // Civil months: January still belongs to the previous year's stem.
    const int yearKan = yearKanshiIndex(month >= 2 ? year : year - 1) % 10;
    rows.push_back(fortuneRow(meishiki, monthKanshiIndex(yearKan, civilMonthShi(month)), FortuneAt{year, month, {}},
                              std::nullopt));
  }
  return rows;
}

std::vector<FortuneRow> computeNichiun(const Meishiki& meishiki, const CivilDate& date, int count) {
  std::vector<FortuneRow> rows;
  rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // Working in day numbers lets first + i cross month and year ends without any date arithmetic.
  const std::int64_t first = julianDayNumber(date.year, date.month, date.day);
  for (int i = 0; i < count; ++i) {
    const CivilDate d = civilDateOfJdn(first + i);
    rows.push_back(fortuneRow(meishiki, dayKanshiIndex(d.year, d.month, d.day), FortuneAt{d.year, d.month, d.day},
                              std::nullopt));
  }
  return rows;
}

// ---- Luck periods -------------------------------------------------------------

double ritsuunDays(std::int64_t birthMs, std::int64_t referenceMs) {
  // The absolute distance is taken, so a reference term before birth (backward) or after it
  // (forward) both give a positive count.
  const std::int64_t distance = birthMs > referenceMs ? birthMs - referenceMs : referenceMs - birthMs;
  // Every three days count as one year: 10 days to the term gives 3.33 before rounding.
  return static_cast<double>(distance) / static_cast<double>(kMsPerDay) / 3.0;
}

int roundRitsuun(double x, RitsuunRounding rounding) {
  double rounded = 0;
  switch (rounding) {
    case RitsuunRounding::round: rounded = std::floor(x + 0.5); break;  // halves up
    case RitsuunRounding::ceil: rounded = std::ceil(x); break;
    case RitsuunRounding::floor: rounded = std::floor(x); break;
  }
  // Never below 1: 0.2 days-over-three with floor gives 0 and is raised to 1.
  return std::max(1, static_cast<int>(rounded));
}

bool daiunRunsForward(int yearKan, std::string_view gender) {
  const bool yang = isYangStem(yearKan);
  // Only the exact strings "male" and "female" match; any other gender string gives false, so the
  // periods run backward.
  return (yang && gender == "male") || (!yang && gender == "female");
}

RitsuunReference ritsuunReference(const Meishiki& meishiki, const SchoolPreset& school, const CalendarIndex& index) {
  RitsuunReference r;
  r.forward = daiunRunsForward(meishiki.insen.pillars.year.kan, meishiki.input.gender);
  // Always to the minute, whatever the school's precision for the pillars.
  r.birthMs = birthInstant(meishiki.input, school);
  // The last term at or before birth, absent when birth precedes every point of the index.
  const std::optional<std::size_t> governing = findLastAtOrBefore(index.points, r.birthMs);
  std::optional<std::size_t> reference;
  if (r.forward) {
    const std::size_t next = governing ? *governing + 1 : 0;  // first point strictly after birth
    // When birth lies at or after the last point there is no later term, and the throw below
    // follows.
    if (next < index.points.size()) reference = next;
  } else {
    reference = governing;
  }
  if (!reference) throw EngineError("立運計算: 暦データの範囲外です");
  r.termIndex = *reference;
  return r;
}

Daiun computeDaiun(const Meishiki& meishiki, const SchoolPreset& school, const CalendarIndex& index) {
  const Insen& insen = meishiki.insen;
  Daiun d;
  const RitsuunReference reference = ritsuunReference(meishiki, school, index);
  const bool forward = reference.forward;
  d.direction = forward ? "forward" : "backward";
  // The start age is the rounded distance in thirds of a day from the birth instant to the chosen
  // term's instant.
  d.ritsuun = roundRitsuun(ritsuunDays(reference.birthMs, index.points[reference.termIndex].atMs), school.ritsuunRounding);
  d.preRitsuun = insen.pillars.month;
  const int step = forward ? 1 : -1;
  for (int n = 1;; ++n) {
    const int startAge = d.ritsuun + 10 * (n - 1);
    // Periods start at ritsuun, ritsuun + 10, … and stop past 100: ritsuun 3 gives 3, 13, …, 93,
    // ten periods.
    if (startAge > 100) break;
    // Period n is n steps from the natal month pillar; the header states that the month pillar
    // itself covers the time before the first period.
    FortuneRow period = fortuneRow(meishiki, insen.pillars.month.index + step * n, std::nullopt, startAge);
    // Stored zero-based, so the first period is index 0.
    if (period.isTenchusatsu) d.tenchusatsuPeriodIndices.push_back(n - 1);
    d.periods.push_back(std::move(period));
  }

  KakeFlags& f = d.kake.flags;
  f.nichizaTenchusatsu = insen.pillars.day.index == 10 || insen.pillars.day.index == 11;
  if (!d.periods.empty()) {
    const FortuneRow& first = d.periods.front();
    f.firstPeriodTenchusatsu = first.isTenchusatsu;
    // Each flag stays true once any interaction of the first period with the day pillar has its
    // kind.
    for (const Interaction& i : pairInteractions(first.kanshi, insen.pillars.day)) {
      f.taihankaiWithDay = f.taihankaiWithDay || i.kind == InteractionKind::daihankai;
      f.ritchinWithDay = f.ritchinWithDay || i.kind == InteractionKind::ritsuon;
      f.natchinWithDay = f.natchinWithDay || i.kind == InteractionKind::natchin;
    }
  }
  // The type stays "none" unless some flag is set and at least one period is void; a first void
  // period at index 4 (the fifth) gives kakeagari, at 5 kakesagari.
  if (f.any() && !d.tenchusatsuPeriodIndices.empty()) {
    // Rising when the first void period starts within the first five periods.
    d.kake.type = d.tenchusatsuPeriodIndices.front() <= 4 ? "kakeagari" : "kakesagari";
  }
  return d;
}

// ---- Hundred-year table ---------------------------------------------------------

int activePeriodIndex(const Daiun& daiun, int age) {
  int active = -1;
  for (std::size_t i = 0; i < daiun.periods.size(); ++i) {
    // Start ages ascend, so the scan stops at the first period starting after age; with ritsuun 4,
    // age 3 gives -1 and age 13 gives 1.
    if (daiun.periods[i].startAge.value_or(0) > age) break;
    active = static_cast<int>(i);
  }
  return active;
}

std::vector<HundredYearRow> hundredYearRows(const Meishiki& meishiki, const Daiun& daiun) {
  // 101 rows, ages 0 to 100, each annual row's startAge being its age from setsunen.
  std::vector<FortuneRow> annual = computeNenun(meishiki, meishiki.koyomi.setsunen, 101);
  std::vector<HundredYearRow> rows;
  rows.reserve(annual.size());
  for (FortuneRow& row : annual) {
    const int age = row.startAge.value_or(0);
    const int period = activePeriodIndex(daiun, age);
    const bool opens =
        age == 0 || (period >= 0 && daiun.periods[static_cast<std::size_t>(period)].startAge == age);
    rows.push_back({std::move(row), period, opens});
  }
  return rows;
}

// ---- Month calendar -------------------------------------------------------------

MonthCalendar computeMonthCalendar(int year, int month, const Meishiki& meishiki) {
  if (month < 1 || month > 12) {
    throw EngineError("不正な年月です: " + std::to_string(year) + "-" + std::to_string(month));
  }
  if (year < kCalendarFirstYear || year > kCalendarLastYear) {
    throw EngineError("暦データの範囲外です: " + std::to_string(year) + "年（対応: 1897–2068）");
  }
  MonthCalendar cal;
  cal.year = year;
  cal.month = month;
  cal.isMonthTenchusatsu = isVoidBranch(meishiki, civilMonthShi(month));

  const std::int64_t first = julianDayNumber(year, month, 1);
  const std::int64_t last = julianDayNumber(year, month, daysInMonth(year, month));
  // A 1st that falls two days after the week's Monday pulls the grid start two days back.
  const std::int64_t gridStart = first - weekdayOfJdn(first);   // the Monday on or before the 1st
  const std::int64_t gridEnd = last + (6 - weekdayOfJdn(last));  // the Sunday on or after the last day
  const auto& chart = meishiki.insen.pillars;
  const int dayKan = chart.day.kan;
  // Whole weeks from Monday to Sunday, so the count is a multiple of seven.
  cal.days.reserve(static_cast<std::size_t>(gridEnd - gridStart + 1));
  for (std::int64_t jdn = gridStart; jdn <= gridEnd; ++jdn) {
    CalendarDay day;
    day.date = civilDateOfJdn(jdn);
    day.kanshi = kanshiOf(dayKanshiIndex(day.date.year, day.date.month, day.date.day));
    day.isCurrentMonth = day.date.year == year && day.date.month == month;
    day.isTenchusatsu = isVoidBranch(meishiki, day.kanshi.shi);
    // Taken from each day's own month, so leading and trailing days of neighbouring months carry
    // their month's flag, not the calendar's.
    day.isMonthTenchusatsu = isVoidBranch(meishiki, civilMonthShi(day.date.month));
    day.juudaiStar = shuseiOf(dayKan, day.kanshi.kan);
    day.juunidaiStar = juseiOf(dayKan, day.kanshi.shi);

    // Collected per pillar (year, month, day), then ordered stably: the
    // spouse palace first and, within each part, gohou before sanpou.
    SmallList<CalendarMatch, 15> found;
    for (const ChartPillar p : {ChartPillar::year, ChartPillar::month, ChartPillar::day}) {
      for (const BranchMatch& m : branchMatches(pillarOf(chart, p), day.kanshi)) found.push_back({m, p});
    }
    // Four passes pick day-pillar gohou, day-pillar sanpou, then the same for the other pillars;
    // each match falls into exactly one pass and keeps its collected order within it.
    for (const bool houshoukyu : {true, false}) {
      for (const bool sanpou : {false, true}) {
        for (const CalendarMatch& m : found) {
          if (m.isHoushoukyu() == houshoukyu && isSanpou(m.match.kind) == sanpou) day.ihouhoMatches.push_back(m);
        }
      }
    }
    cal.days.push_back(day);
  }
  return cal;
}

// ---- Headline interaction ---------------------------------------------------------

std::optional<StrongestInteraction> strongestInteraction(const InteractionList& isohou) {
  std::optional<StrongestInteraction> best;
  int bestWeight = 0;
  for (const Interaction& i : isohou) {
    const int weight = interactionWeight(i.kind);
    // Strictly greater, so a tie keeps the earlier record, and weight 0 kinds never replace the
    // empty start.
    if (weight > bestWeight) {
      bestWeight = weight;
      // A record naming no chart pillar is reported against the day pillar.
      best = StrongestInteraction{i.kind, i.pillars.empty() ? ChartPillar::day : i.pillars[0]};
    }
  }
  return best;
}

}  // namespace hoshido::engine
