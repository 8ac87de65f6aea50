/*
 * Compares charts through a short ChartDigest made from the full chart and its luck periods.
 * chartDifferences walks a table of field extractors in display order, and differenceList puts the
 * result into words. compareSchools digests one input under each school and compares every later
 * school with the first. termCandidates finds the solar-term instant a birth may fall either side
 * of, digests the chart at the minute that would be adopted on each side and compares the two.
 * Both paths share chartDifferences, so their keys, labels and order match.
 */
#include "engine/comparison.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {
namespace {

constexpr std::int64_t kMsPerMinute = 60'000;

// Patterns are joined by "・" in rule order, and "なし" is shown when there are none.
std::string patternsText(const ChartDigest& d) {
  if (d.patterns.empty()) return "なし";
  std::string text;
  for (std::string_view name : d.patterns) text += (text.empty() ? "" : "・") + std::string(name);
  return text;
}

// The compared values, in display order: key, label, value as shown.
struct DigestField {
  std::string_view key;
  std::string_view label;
  std::string (*value)(const ChartDigest&);
};

// Values are compared as rendered strings, so two values that display the same count as equal. The
// table order is the output order; the start age is handled separately and comes last.
constexpr std::array<DigestField, 16> kDigestFields = {{
    {"year.pillar", "年柱", [](const ChartDigest& d) { return kanshiLabel(d.pillars.year); }},
    {"month.pillar", "月柱", [](const ChartDigest& d) { return kanshiLabel(d.pillars.month); }},
    {"day.pillar", "日柱", [](const ChartDigest& d) { return kanshiLabel(d.pillars.day); }},
    {"year.hiddenStem", "年支の蔵干", [](const ChartDigest& d) { return std::string(stemGlyph(d.hiddenStems.year)); }},
    {"month.hiddenStem", "月支の蔵干", [](const ChartDigest& d) { return std::string(stemGlyph(d.hiddenStems.month)); }},
    {"day.hiddenStem", "日支の蔵干", [](const ChartDigest& d) { return std::string(stemGlyph(d.hiddenStems.day)); }},
    {"stars.north", "頭の星", [](const ChartDigest& d) { return std::string(d.yosen.stars.north); }},
    {"stars.center", "胸の星", [](const ChartDigest& d) { return std::string(d.yosen.stars.center); }},
    {"stars.south", "腹の星", [](const ChartDigest& d) { return std::string(d.yosen.stars.south); }},
    {"stars.east", "左手の星", [](const ChartDigest& d) { return std::string(d.yosen.stars.east); }},
    {"stars.west", "右手の星", [](const ChartDigest& d) { return std::string(d.yosen.stars.west); }},
    {"subordinateStars.early", "初年期の星", [](const ChartDigest& d) { return std::string(d.yosen.jusei.early); }},
    {"subordinateStars.middle", "中年期の星", [](const ChartDigest& d) { return std::string(d.yosen.jusei.middle); }},
    {"subordinateStars.late", "晩年期の星", [](const ChartDigest& d) { return std::string(d.yosen.jusei.late); }},
    {"patterns", "格・局", patternsText},
    {"luck.direction", "大運の順逆", [](const ChartDigest& d) { return std::string(directionLabel(d.direction)); }},
}};

ChartDifference startAgeDifference(const ChartDigest& from, const ChartDigest& to) {
  return {"luck.startAge", "立運", std::to_string(from.startAge) + "歳", std::to_string(to.startAge) + "歳"};
}

std::string summaryOf(std::string_view lead, const std::vector<ChartDifference>& differences, std::string_view same) {
  return differences.empty() ? std::string(same) : std::string(lead) + differenceList(differences);
}

// Keeps name and gender and replaces only the moment. The copy always has a time, so it never
// takes the school's fallback time or gets the term-day warning.
ChartInput inputAt(const ChartInput& input, const CivilMoment& moment) {
  ChartInput at = input;
  at.date = moment.date;
  at.time = moment.time;
  return at;
}

}  // namespace

ChartDigest chartDigest(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index) {
  const Meishiki m = computeMeishiki(input, school, index);
  const Daiun daiun = computeDaiun(m, school, index);
  // Patterns are left empty here and filled in from the rule names in the order computeMeishiki
  // returns them.
  ChartDigest d{school.id, school.label, m.insen.pillars, m.insen.zokan, m.yosen, {}, daiun.direction, daiun.ritsuun};
  for (const KakukyokuRule& rule : m.kakukyoku) d.patterns.push_back(rule.name);
  return d;
}

std::vector<ChartDifference> chartDifferences(const ChartDigest& from, const ChartDigest& to) {
  std::vector<ChartDifference> differences;
  for (const DigestField& field : kDigestFields) {
    std::string a = field.value(from), b = field.value(to);
    if (a != b) differences.push_back({field.key, field.label, std::move(a), std::move(b)});
  }
  // Example: start ages 3 and 4 give 立運（3歳→4歳）.
  if (from.startAge != to.startAge) differences.push_back(startAgeDifference(from, to));
  return differences;
}

std::string differenceList(const std::vector<ChartDifference>& differences) {
  std::string text;
  for (const ChartDifference& d : differences) {
    // Differences are joined by "、", with the label followed by from→to in full-width brackets.
    text += (text.empty() ? "" : "、") + std::string(d.label) + "（" + d.from + "→" + d.to + "）";
  }
  return text;
}

SchoolComparison compareSchools(const ChartInput& input, const CalendarIndex& index,
                                std::span<const SchoolPreset> schools) {
  SchoolComparison comparison;
  for (const SchoolPreset& school : schools) comparison.schools.push_back(chartDigest(input, school, index));
  // Every school after the first against the first; with more than two, each
  // school's part of the summary is led by its label.
  const bool named = comparison.schools.size() > 2;
  std::string list;
  for (std::size_t i = 1; i < comparison.schools.size(); ++i) {
    const ChartDigest& other = comparison.schools[i];
    std::vector<ChartDifference> differences = chartDifferences(comparison.schools[0], other);
    if (differences.empty()) continue;
    // Each school's differences are separated by "／". A school that matches the first adds
    // nothing, not even its label.
    if (!list.empty()) list += "／";
    if (named) list += std::string(other.schoolLabel) + ": ";
    list += differenceList(differences);
    comparison.differences.insert(comparison.differences.end(), std::make_move_iterator(differences.begin()),
                                  std::make_move_iterator(differences.end()));
  }
  // The wording depends only on the number of schools: どの for more than two, どちら otherwise.
  comparison.summary = list.empty() ? std::string(comparison.schools.size() > 2 ? "この命式はどの流派でも同じです"
                                                                                 : "この命式はどちらの流派でも同じです")
                                    : "流派による違い: " + list;
  return comparison;
}

std::optional<TermCandidates> termCandidates(const ChartInput& input, const SchoolPreset& school,
                                             const CalendarIndex& index) {
  // Day-precision schools have no instant to split on.
  if (school.setsuiriPrecision != SetsuiriPrecision::minute) return std::nullopt;
  const ClockTime clock = input.time.value_or(school.unknownTimeFallback);
  const std::int64_t birth = jstInstant(input.date.year, input.date.month, input.date.day, clock.hour, clock.minute);
  const std::int64_t dayStart = jstDayStart(birth);
  const std::vector<SolarTermPoint>& points = index.points;

  const SolarTermPoint* term = nullptr;
  TermCandidates c;
  if (!input.time) {
    // Exactly the charts that carry the solar-term-day warning.
    if (computeKoyomi(input, school, index).warnings.empty()) return std::nullopt;
    // The term on the birth day. reason stays unknownTime and minutesFromTerm stays empty.
    term = firstPointOnDay(points, dayStart);
  } else {
    // The result is discarded; the call is there only to throw before any lookup here.
    computeKoyomi(input, school, index);  // the chart's own range errors first
    c.reason = TermCandidates::Reason::nearTerm;
    const std::optional<std::size_t> governing = findLastAtOrBefore(points, birth);
    const auto distance = [&](const SolarTermPoint& p) { return std::llabs(birth - p.atMs); };
    if (governing) term = &points[*governing];
    const std::size_t next = governing ? *governing + 1 : 0;
    // The next term wins only when it is strictly nearer, so a tie goes to the governing term.
    if (next < points.size() && (term == nullptr || distance(points[next]) < distance(*term))) term = &points[next];
    // 120 minutes is 7,200,000 ms. The limit includes its end, so exactly 120 minutes away still
    // counts as near.
    if (term == nullptr || distance(*term) > kNearTermMinutes * kMsPerMinute) return std::nullopt;
    // Flooring matters when the term has seconds. Example: birth 05:02 with the term at 05:02:30
    // gives -1, not 0.
    c.minutesFromTerm = floorDiv(birth - term->atMs, kMsPerMinute);
  }
  if (term == nullptr) return std::nullopt;
  c.termName = term->sekki;
  c.termAtMs = term->atMs;

  // A birth at the term's minute already belongs to the new term; an instant
  // with seconds puts that minute before it.
  const std::int64_t lastBefore = floorDiv(term->atMs - 1, kMsPerMinute) * kMsPerMinute;
  // Ceiling of the term minute. Example: a term at 05:02:00 gives 05:02 for both bounds, while one
  // at 05:02:30 gives lastBefore 05:02 and firstAfter 05:03.
  const std::int64_t firstAfter = -floorDiv(-term->atMs, kMsPerMinute) * kMsPerMinute;
  // The last clock minute of the birth date, 23:59.
  const std::int64_t dayEnd = dayStart + kMsPerDay - kMsPerMinute;
  const auto side = [&](std::int64_t nearest, std::int64_t onBirthDate) {
    TermCandidate candidate;
    // Only a minute inside the birth date is offered for adoption. Otherwise the digest is taken
    // at the nearest minute and adopt stays empty.
    const bool onDate = onBirthDate >= dayStart && onBirthDate <= dayEnd;
    const CivilMoment at = jstMoment(onDate ? onBirthDate : nearest);
    if (onDate) candidate.adopt = at;
    candidate.digest = chartDigest(inputAt(input, at), school, index);
    return candidate;
  };
  const bool givenBefore = input.time && birth < term->atMs;
  const bool givenAfter = input.time && birth >= term->atMs;
  // With no given time on this side, the minute is clamped into the birth date. Example: a term on
  // the next day makes the before side 23:59 of the birth date.
  c.before = side(lastBefore, givenBefore ? birth : std::min(lastBefore, dayEnd));
  c.after = side(firstAfter, givenAfter ? birth : std::max(firstAfter, dayStart));
  c.differences = chartDifferences(c.before.digest, c.after.digest);
  c.summary = summaryOf("節入り前後の違い: ", c.differences, "節入りの前後で命式は変わりません");
  return c;
}

}  // namespace hoshido::engine
