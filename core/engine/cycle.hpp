#pragma once
// Sexagenary cycle primitives: stems, branches, elements, the 60-step kanshi,
// Julian Day Numbers and JST instants. All pure, allocation-free and total.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hoshido::engine {

// Floor division and non-negative modulo; the calendar arithmetic below relies
// on both for negative operands (dates before the epoch, kanshi offsets < 0).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int floorMod(std::int64_t a, std::int64_t b) {
  return static_cast<int>(a - floorDiv(a, b) * b);
}

inline constexpr std::array<std::string_view, 10> kStemGlyphs = {
    "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
inline constexpr std::array<std::string_view, 12> kBranchGlyphs = {
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
// Generating order: each element generates the next and controls the one two ahead.
inline constexpr std::array<std::string_view, 5> kElementGlyphs = {"木", "火", "土", "金", "水"};
// Element index of each stem (two stems per element) and of each branch.
inline constexpr std::array<int, 10> kStemElement = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
inline constexpr std::array<int, 12> kBranchElement = {4, 2, 0, 0, 2, 1, 1, 2, 3, 3, 2, 4};

constexpr bool isYangStem(int kan) { return kan % 2 == 0; }
constexpr bool isYangBranch(int shi) { return shi % 2 == 0; }
constexpr std::string_view yinYangGlyph(bool yang) { return yang ? "陽" : "陰"; }
constexpr std::string_view stemGlyph(int kan) { return kStemGlyphs[static_cast<std::size_t>(kan)]; }
constexpr std::string_view branchGlyph(int shi) { return kBranchGlyphs[static_cast<std::size_t>(shi)]; }
constexpr int stemElement(int kan) { return kStemElement[static_cast<std::size_t>(kan)]; }
constexpr int branchElement(int shi) { return kBranchElement[static_cast<std::size_t>(shi)]; }
constexpr std::string_view elementGlyph(int element) { return kElementGlyphs[static_cast<std::size_t>(element)]; }
// Element index of a glyph, or -1.
int elementIndex(std::string_view glyph);
int stemIndex(std::string_view glyph);
int branchIndex(std::string_view glyph);

// index 0–59; kan = index mod 10, shi = index mod 12 (same parity always).
struct Kanshi {
  int index = 0;
  int kan = 0;
  int shi = 0;
  friend constexpr bool operator==(const Kanshi&, const Kanshi&) = default;
};

constexpr Kanshi kanshiOf(std::int64_t n) {
  const int index = floorMod(n, 60);      // [0, 59], also for n < 0
  return Kanshi{index, index % 10, index % 12};  // kan [0, 9], shi [0, 11]
}
// 60 is the least common multiple of 10 and 12: every (kan, shi) pair of equal
// parity occurs exactly once in a cycle.
static_assert(kanshiOf(59) == Kanshi{59, 9, 11} && kanshiOf(60) == Kanshi{0, 0, 0} && kanshiOf(-1) == kanshiOf(59));
std::string kanshiLabel(const Kanshi& k);

// Relation of element B seen from reference element A.
enum class ElementRelation : int { same = 0, iGenerate = 1, iControl = 2, controlsMe = 3, generatesMe = 4 };
inline constexpr std::array<std::string_view, 5> kElementRelationKeys = {
    "same", "iGenerate", "iControl", "controlsMe", "generatesMe"};

constexpr ElementRelation elementRelation(int a, int b) {
  return static_cast<ElementRelation>(floorMod(b - a, 5));  // a, b [0, 4]: b - a [-4, 4] → [0, 4]
}
// A controls B or B controls A (天剋 between stems).
constexpr bool elementsClash(int a, int b) {
  const auto r = elementRelation(a, b);
  return r == ElementRelation::iControl || r == ElementRelation::controlsMe;
}
constexpr int elementGenerating(int a) { return (a + 4) % 5; }
constexpr int elementControlledBy(int a) { return (a + 2) % 5; }  // the element A controls
constexpr int elementControlling(int a) { return (a + 3) % 5; }   // the element that controls A

struct CivilDate {
  int year = 0;
  int month = 1;  // 1–12
  int day = 1;    // 1–31
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Gregorian civil date → Julian Day Number (floor division throughout). The
// year counts from March, so February's leap day ends it; month [1, 12],
// day [1, 31], any year whose JDN fits 64 bits.
constexpr std::int64_t julianDayNumber(int year, int month, int day) {
  const std::int64_t a = floorDiv(14 - month, 12);                    // [0, 1]: 1 for January and February
  const std::int64_t y = static_cast<std::int64_t>(year) + 4800 - a;  // years since March, 4801 BCE
  const std::int64_t m = month + 12 * a - 3;                          // [0, 11]: 0 = March … 11 = February
  return day + floorDiv(153 * m + 2, 5)                               // days before month m: [0, 337]
         + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - 32045;
}

// Julian Day Number → Gregorian civil date; the inverse of julianDayNumber.
constexpr CivilDate civilDateOfJdn(std::int64_t jdn) {
  const std::int64_t t = jdn + 32044;                   // days since March 1, 4801 BCE
  const std::int64_t e = floorDiv(4 * t + 3, 146097);   // centuries of 36524.25 days
  const std::int64_t a = t - floorDiv(146097 * e, 4);   // day of the century [0, 36524]
  const std::int64_t i = floorDiv(4 * a + 3, 1461);     // year of the century [0, 99]
  const std::int64_t o = a - floorDiv(1461 * i, 4);     // day of the March year [0, 365]
  const std::int64_t r = floorDiv(5 * o + 2, 153);      // [0, 11]: 0 = March … 11 = February
  return CivilDate{static_cast<int>(100 * e + i - 4800 + floorDiv(r, 10)),
                   static_cast<int>(r + 3 - 12 * floorDiv(r, 10)),
                   static_cast<int>(o - floorDiv(153 * r + 2, 5) + 1)};
}

// 0 = Monday … 6 = Sunday.
constexpr int weekdayOfJdn(std::int64_t jdn) { return floorMod(jdn, 7); }

// [0, 59]: JDN 0 (-4713-11-24) is day 49 of the cycle (癸丑).
constexpr int dayKanshiIndex(int year, int month, int day) {
  return floorMod(julianDayNumber(year, month, day) + 49, 60);
}
// [0, 59], year already fixed by the 立春 boundary (1984 → 甲子, 4 CE → 甲子).
constexpr int yearKanshiIndex(int year) { return floorMod(year - 4, 60); }

// Month pillar of the month with branch monthShi in a year with stem yearKan.
constexpr int monthKanshiIndex(int yearKan, int monthShi) {
  constexpr std::array<int, 5> kTigerMonthStem = {2, 4, 6, 8, 0};  // 甲己→丙 乙庚→戊 丙辛→庚 丁壬→壬 戊癸→甲
  const int stem = (kTigerMonthStem[static_cast<std::size_t>(floorMod(yearKan, 5))] +
                    floorMod(monthShi - 2, 12)) % 10;
  for (int e = stem; e < 60; e += 10) {
    if (e % 12 == monthShi) return e;
  }
  return -1;  // unreachable: the base stem's parity always matches
}

// Branch conventionally attached to a civil month (January 丑 … December 子).
constexpr int civilMonthShi(int month) { return floorMod(month, 12); }

constexpr bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
constexpr int daysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

inline constexpr std::int64_t kMsPerDay = 86'400'000;
inline constexpr std::int64_t kJstOffsetMs = 32'400'000;  // UTC+9, no daylight saving
// JDN of 1970-01-01, the epoch of instants.
inline constexpr std::int64_t kEpochJdn = 2440588;
static_assert(julianDayNumber(1970, 1, 1) == kEpochJdn);
static_assert(dayKanshiIndex(2000, 1, 1) == 54);
static_assert(civilDateOfJdn(julianDayNumber(2000, 2, 29)) == CivilDate{2000, 2, 29});
static_assert(civilDateOfJdn(julianDayNumber(1900, 3, 1) - 1) == CivilDate{1900, 2, 28});  // no leap day in 1900

constexpr std::int64_t jstInstant(int year, int month, int day, int hour, int minute) {
  const std::int64_t utcFields = (julianDayNumber(year, month, day) - kEpochJdn) * kMsPerDay +
                                 (static_cast<std::int64_t>(hour) * 60 + minute) * 60'000;
  return utcFields - kJstOffsetMs;
}
// Instants are milliseconds since the epoch (no leap seconds); a JST day
// starts at a multiple of kMsPerDay after UTC+9 midnight.
constexpr std::int64_t jstDayStart(std::int64_t t) {
  return kMsPerDay * floorDiv(t + kJstOffsetMs, kMsPerDay) - kJstOffsetMs;
}
// JST civil date of an instant.
constexpr CivilDate jstCivilDate(std::int64_t t) {
  return civilDateOfJdn(floorDiv(t + kJstOffsetMs, kMsPerDay) + kEpochJdn);
}

}  // namespace hoshido::engine
