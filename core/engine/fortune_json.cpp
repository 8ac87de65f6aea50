/*
 * Writes the engine's fortune, calendar, board and compatibility records as JSON through any
 * writer type W that meets the JsonWriter concept, so one definition serves the tree, text and
 * field writers. Each write emits a whole object, nesting further objects or arrays by hand where
 * the record holds grouped fields, and relies on member and optionalMember to dispatch to the
 * write for a nested record or list. The writeMembers forms emit fields without braces, so a
 * caller can place them inside an object it opens itself. Because the templates live in this file,
 * every record and writer pair used elsewhere is instantiated explicitly at the end.
 */
#include "engine/fortune_json.hpp"

#include <cstdio>

#include "engine/json_field_writer.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/json_tree_writer.hpp"
#include "engine/records_json.hpp"

namespace hoshido::engine {

namespace {

// YYYY-MM-DD with a four-digit year.
std::string dateString(const CivilDate& d) {
  char buf[32];
  // %04d and %02d pad, so year 2025, month 3, day 7 becomes "2025-03-07"; 32 bytes holds three
  // ints with separators.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

}  // namespace

template <JsonWriter W>
void write(W& w, const Interaction& i) {
  w.beginObject();
  member(w, "kind", i.name());
  // The detail key is left out entirely when the detail text is empty.
  if (!i.detail().empty()) member(w, "detail", i.detail());
  if (!i.pillars.empty()) {
    w.key("pillars");
    w.beginArray();
    // The array always opens with "guest", the visiting kanshi, followed by the names of the chart
    // pillars the interaction involves.
    w.string("guest");
    for (ChartPillar p : i.pillars) w.string(pillarName(p));
    w.endArray();
  }
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const BranchMatch& m) {
  w.beginObject();
  member(w, "type", m.type());
  member(w, "name", m.name());
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const FortuneAt& at) {
  w.beginObject();
  member(w, "year", at.year);
  // The year is always written; month and day come from optional fields, present on monthly and
  // daily rows only.
  optionalMember(w, "month", at.month);
  optionalMember(w, "day", at.day);
  w.endObject();
}

template <JsonWriter W>
void writeMembers(W& w, const FortuneRow& row) {
  member(w, "kanshi", row.kanshi);
  optionalMember(w, "at", row.at);
  optionalMember(w, "startAge", row.startAge);
  member(w, "shusei", row.shusei);
  member(w, "jusei", row.jusei);
  member(w, "isohou", row.isohou);
  member(w, "isTenchusatsu", row.isTenchusatsu);
}

template <JsonWriter W>
void write(W& w, const FortuneRow& row) {
  w.beginObject();
  writeMembers(w, row);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Daiun& d) {
  const KakeFlags& f = d.kake.flags;
  w.beginObject();
  member(w, "direction", d.direction);
  member(w, "ritsuun", d.ritsuun);
  // preRitsuun is wrapped in its own object holding only the kanshi.
  w.key("preRitsuun");
  w.beginObject();
  member(w, "kanshi", d.preRitsuun);
  w.endObject();
  member(w, "periods", d.periods);
  member(w, "tenchusatsuPeriodIndices", d.tenchusatsuPeriodIndices);
  // kake nests two levels, type beside a flags object; the three endObject calls close flags, kake
  // and the Daiun object in that order.
  w.key("kake");
  w.beginObject();
  member(w, "type", d.kake.type);
  w.key("flags");
  w.beginObject();
  member(w, "firstPeriodTenchusatsu", f.firstPeriodTenchusatsu);
  member(w, "nichizaTenchusatsu", f.nichizaTenchusatsu);
  member(w, "taihankaiWithDay", f.taihankaiWithDay);
  member(w, "ritchinWithDay", f.ritchinWithDay);
  member(w, "natchinWithDay", f.natchinWithDay);
  w.endObject();
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const HundredYearRow& row) {
  w.beginObject();
  member(w, "row", row.row);
  w.key("periodIndex");
  // The internal -1 for the time before the first period becomes JSON null; any other index is
  // written as a number.
  if (row.periodIndex < 0) w.null();
  else put(w, row.periodIndex);
  member(w, "opensPeriod", row.opensPeriod);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const CalendarMatch& m) {
  w.beginObject();
  member(w, "type", m.match.type());
  member(w, "name", m.match.name());
  // The pillar is written as its branch label, and isHoushoukyu is derived from it on output.
  member(w, "against", pillarBranchLabel(m.against));
  member(w, "isHoushoukyu", m.isHoushoukyu());
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const CalendarDay& day) {
  w.beginObject();
  // Key names differ from the fields: the date goes out as a padded string, the day number
  // separately, and the kanshi as its label under kanjiKake.
  member(w, "dateString", dateString(day.date));
  member(w, "dayNum", day.date.day);
  member(w, "isCurrentMonth", day.isCurrentMonth);
  member(w, "kanjiKake", kanshiLabel(day.kanshi));
  member(w, "isTenchusatsu", day.isTenchusatsu);
  member(w, "isMonthTenchusatsu", day.isMonthTenchusatsu);
  member(w, "juudaiStar", day.juudaiStar);
  member(w, "juunidaiStar", day.juunidaiStar);
  member(w, "ihouhoMatches", day.ihouhoMatches);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const MonthCalendar& cal) {
  w.beginObject();
  member(w, "year", cal.year);
  member(w, "month", cal.month);
  member(w, "isMonthTenchusatsu", cal.isMonthTenchusatsu);
  member(w, "days", cal.days);
  w.endObject();
}

template <JsonWriter W>
void writeMembers(W& w, const StrongestInteraction& s) {
  // The enum itself is not written; only its name, category and pillar label are.
  member(w, "name", s.name());
  member(w, "category", s.category());
  member(w, "against", s.against());
}

template <JsonWriter W>
void write(W& w, const StrongestInteraction& s) {
  w.beginObject();
  writeMembers(w, s);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Point& p) {
  w.beginObject();
  member(w, "x", p.x);
  member(w, "y", p.y);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Board& b) {
  // The triangle's measurements are nested under their own key inside the board object.
  const auto& t = b.triangle;
  w.beginObject();
  member(w, "radius", b.radius);
  member(w, "points", b.points);
  member(w, "angles", b.angles);
  w.key("triangle");
  w.beginObject();
  member(w, "area", t.area);
  member(w, "areaRatio", t.areaRatio);
  member(w, "centroid", t.centroid);
  member(w, "perimeter", t.perimeter);
  member(w, "isDegenerate", t.isDegenerate);
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const BoardOverlap& o) {
  w.beginObject();
  member(w, "person1Area", o.person1Area);
  member(w, "person2Area", o.person2Area);
  member(w, "overlapArea", o.overlapArea);
  member(w, "overlapRatio", o.overlapRatio);
  w.key("sharingPoints");
  w.beginArray();
  // Each sharing point is written as its kanshi label, not as a kanshi object.
  for (const Kanshi& k : o.sharingPoints) put(w, kanshiLabel(k));
  w.endArray();
  member(w, "relationshipType", o.relationshipType);
  member(w, "person1", o.person1);
  member(w, "person2", o.person2);
  member(w, "overlapPolygon", o.overlapPolygon);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const PieSlice& s) {
  w.beginObject();
  member(w, "key", s.key);
  member(w, "value", s.value);
  member(w, "ratio", s.ratio);
  member(w, "startAngleDeg", s.startAngleDeg);
  member(w, "endAngleDeg", s.endAngleDeg);
  member(w, "midAngleDeg", s.midAngleDeg);
  member(w, "pathD", s.pathD);
  member(w, "labelPos", s.labelPos);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const AishoMatch& m) {
  w.beginObject();
  member(w, "combination", m.combination());
  member(w, "type", m.type());
  member(w, "name", m.name());
  member(w, "isHoushoukyu", m.isHoushoukyu);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Aisho& a) {
  const NikkanRelation& r = a.nikkanRelation;
  w.beginObject();
  member(w, "uchuban", a.uchuban);
  w.key("nikkanRelation");
  // The relation's four text fields are nested in their own object under nikkanRelation.
  w.beginObject();
  member(w, "type", r.type);
  member(w, "label", r.label);
  member(w, "description", r.description);
  member(w, "detail", r.detail);
  w.endObject();
  member(w, "ihouhoMatches", a.ihouhoMatches);
  w.endObject();
}

// The tree and text writers, and the text writer's selecting form.
#define HOSHIDO_WRITE_FOR_BOTH(Record)                   \
  template void write(JsonTreeWriter&, const Record&); \
  template void write(JsonTextWriter&, const Record&); \
  template void write(JsonFieldWriter&, const Record&);
// Each listed record gets write compiled for the tree, text and field writers; records written
// only inside these, such as FortuneAt or CalendarDay, are instantiated through those calls.
HOSHIDO_WRITE_FOR_BOTH(Interaction)
HOSHIDO_WRITE_FOR_BOTH(BranchMatch)
HOSHIDO_WRITE_FOR_BOTH(FortuneRow)
HOSHIDO_WRITE_FOR_BOTH(Daiun)
HOSHIDO_WRITE_FOR_BOTH(HundredYearRow)
HOSHIDO_WRITE_FOR_BOTH(MonthCalendar)
HOSHIDO_WRITE_FOR_BOTH(StrongestInteraction)
HOSHIDO_WRITE_FOR_BOTH(Point)
HOSHIDO_WRITE_FOR_BOTH(Board)
HOSHIDO_WRITE_FOR_BOTH(BoardOverlap)
HOSHIDO_WRITE_FOR_BOTH(PieSlice)
HOSHIDO_WRITE_FOR_BOTH(Aisho)
#undef HOSHIDO_WRITE_FOR_BOTH
template void writeMembers(JsonTreeWriter&, const FortuneRow&);
template void writeMembers(JsonTextWriter&, const FortuneRow&);
template void writeMembers(JsonTreeWriter&, const StrongestInteraction&);
template void writeMembers(JsonTextWriter&, const StrongestInteraction&);
template void writeMembers(JsonFieldWriter&, const FortuneRow&);
template void writeMembers(JsonFieldWriter&, const StrongestInteraction&);

}  // namespace hoshido::engine
