#pragma once
// Comparing charts: one person's chart under both schools, and the two charts
// a birth near a solar-term instant may have (born before the instant or
// after it). Both compare the same short digest of a chart and name what
// differs in the appraiser's words, so the page and the CLI say the same.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/cycle.hpp"
#include "engine/insen.hpp"
#include "engine/json_writer.hpp"
#include "engine/records_json.hpp"
#include "engine/stars.hpp"

namespace hoshido::engine {

// What an appraiser compares between two charts of one person.
struct ChartDigest {
  std::string_view schoolId;
  std::string_view schoolLabel;
  PillarValues<Kanshi> pillars;
  PillarValues<int> hiddenStems;  // the selected hidden stem of each branch
  Yosen yosen;                    // main stars by place, subordinate stars by period
  std::vector<std::string_view> patterns;
  std::string_view direction;  // "forward" or "backward"
  int startAge = 1;            // 立運
};

// The chart of input under school, with its luck periods.
ChartDigest chartDigest(const ChartInput& input, const SchoolPreset& school, const CalendarIndex& index);

// One value that differs: a stable key, the label the appraiser reads and
// the two values as shown.
struct ChartDifference {
  std::string_view key;
  std::string_view label;
  std::string from;
  std::string to;
};

// The values of `to` that differ from `from`, in display order: pillars,
// hidden stems, main stars, subordinate stars, patterns, luck periods.
std::vector<ChartDifference> chartDifferences(const ChartDigest& from, const ChartDigest& to);

// "月支の蔵干（己→丁）、胸の星（龍高星→鳳閣星）"
std::string differenceList(const std::vector<ChartDifference>& differences);

// ---- Schools ----------------------------------------------------------------------

struct SchoolComparison {
  std::vector<ChartDigest> schools;          // in the order given (the registry's)
  std::vector<ChartDifference> differences;  // of each later school from the first, school by school
  std::string summary;
};

// The chart under every school given (the registry's by default), each
// compared with the first. Throws the range errors of computeKoyomi.
SchoolComparison compareSchools(const ChartInput& input, const CalendarIndex& index,
                                std::span<const SchoolPreset> schools = schoolRegistry());

// ---- Solar-term candidates --------------------------------------------------------

struct TermCandidate {
  ChartDigest digest;
  std::optional<CivilMoment> adopt;  // none when no clock time of the birth date lies on this side
};

inline constexpr int kNearTermMinutes = 120;

struct TermCandidates {
  enum class Reason { unknownTime, nearTerm } reason = Reason::unknownTime;
  std::string_view termName;
  std::int64_t termAtMs = 0;
  std::optional<std::int64_t> minutesFromTerm;  // nearTerm: the birth time from the instant, floored
  TermCandidate before;
  TermCandidate after;
  std::vector<ChartDifference> differences;  // from before to after
  std::string summary;
};

// The two charts around the solar-term instant a birth may fall on either
// side of: without a birth time, when the chart carries the solar-term-day
// warning (the term of the birth day); with one, when the governing or the
// next term's instant lies within kNearTermMinutes (the nearer one). A
// school comparing by day has no such instant. Each side is computed at the
// time it would be adopted: the given time on its own side, else the clock
// minute of the birth date nearest the instant on that side. Throws the
// range errors of computeKoyomi.
std::optional<TermCandidates> termCandidates(const ChartInput& input, const SchoolPreset& school,
                                             const CalendarIndex& index);

// ---- Writing ------------------------------------------------------------------------

constexpr std::string_view directionLabel(std::string_view direction) {
  return direction == "forward" ? "順行" : "逆行";
}

template <JsonWriter W>
void writeLabelledKanshi(W& w, const Kanshi& k) {
  w.beginObject();
  member(w, "index", k.index);
  member(w, "kan", k.kan);
  member(w, "shi", k.shi);
  member(w, "label", kanshiLabel(k));
  w.endObject();
}

// {"schoolId", "schoolLabel", "pillars": {year, month, day: {"index", "kan", "shi", "label"}},
//  "hiddenStems": {year, month, day: glyph}, "stars": {"north", "center", "south", "east", "west"},
//  "subordinateStars": {"early", "middle", "late"}, "patterns": [names],
//  "luck": {"direction": "順行" | "逆行", "startAge"}}
template <JsonWriter W>
void write(W& w, const ChartDigest& d) {
  w.beginObject();
  member(w, "schoolId", d.schoolId);
  member(w, "schoolLabel", d.schoolLabel);
  w.key("pillars");
  w.beginObject();
  w.key("year");
  writeLabelledKanshi(w, d.pillars.year);
  w.key("month");
  writeLabelledKanshi(w, d.pillars.month);
  w.key("day");
  writeLabelledKanshi(w, d.pillars.day);
  w.endObject();
  w.key("hiddenStems");
  w.beginObject();
  member(w, "year", stemGlyph(d.hiddenStems.year));
  member(w, "month", stemGlyph(d.hiddenStems.month));
  member(w, "day", stemGlyph(d.hiddenStems.day));
  w.endObject();
  const Yosen::Stars& s = d.yosen.stars;
  w.key("stars");
  w.beginObject();
  member(w, "north", s.north);
  member(w, "center", s.center);
  member(w, "south", s.south);
  member(w, "east", s.east);
  member(w, "west", s.west);
  w.endObject();
  w.key("subordinateStars");
  w.beginObject();
  member(w, "early", d.yosen.jusei.early);
  member(w, "middle", d.yosen.jusei.middle);
  member(w, "late", d.yosen.jusei.late);
  w.endObject();
  member(w, "patterns", d.patterns);
  w.key("luck");
  w.beginObject();
  member(w, "direction", directionLabel(d.direction));
  member(w, "startAge", d.startAge);
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const ChartDifference& d) {
  w.beginObject();
  member(w, "key", d.key);
  member(w, "label", d.label);
  member(w, "from", d.from);
  member(w, "to", d.to);
  w.endObject();
}

// {"schools": [digest], "differences": [difference], "summary"}
template <JsonWriter W>
void write(W& w, const SchoolComparison& c) {
  w.beginObject();
  member(w, "schools", c.schools);
  member(w, "differences", c.differences);
  member(w, "summary", c.summary);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const TermCandidate& c) {
  w.beginObject();
  member(w, "digest", c.digest);
  nullableMember(w, "adopt", c.adopt);
  w.endObject();
}

// {"reason": "unknownTime" | "nearTerm", "term": {"name", "date", "time", "label"},
//  "minutesFromTerm": n | null, "before", "after", "differences", "summary"}
template <JsonWriter W>
void write(W& w, const TermCandidates& c) {
  w.beginObject();
  member(w, "reason", c.reason == TermCandidates::Reason::nearTerm ? "nearTerm" : "unknownTime");
  const CivilMoment at = jstMoment(c.termAtMs);
  w.key("term");
  w.beginObject();
  member(w, "name", c.termName);
  member(w, "date", at.date);
  member(w, "time", clockText(at.time));
  member(w, "label", std::string(c.termName) + " " + clockText(at.time));
  w.endObject();
  nullableMember(w, "minutesFromTerm", c.minutesFromTerm);
  member(w, "before", c.before);
  member(w, "after", c.after);
  member(w, "differences", c.differences);
  member(w, "summary", c.summary);
  w.endObject();
}

}  // namespace hoshido::engine
