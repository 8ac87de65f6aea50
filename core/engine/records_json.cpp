/*
 * Turns each chart record into JSON by driving a JsonWriter through beginObject, key, endObject
 * and the member helper, so one template body serves the tree, text and field writers alike. Each
 * write opens an object, emits its members in a fixed order and closes it. Nested records recurse
 * through member, while small sub-objects with no record of their own are built inline with key
 * followed by beginObject. Glyphs, names and element values that the records hold only as indices,
 * enums or stems are derived at write time. Because the bodies live in this source file, other
 * files can call only the forms instantiated at its end.
 */
#include "engine/records_json.hpp"

#include "engine/error.hpp"
#include "engine/fortune_json.hpp"
#include "engine/json_field_writer.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/json_tree_writer.hpp"

namespace hoshido::engine {

template <JsonWriter W>
void write(W& w, const Kanshi& k) {
  w.beginObject();
  member(w, "index", k.index);
  member(w, "kan", k.kan);
  member(w, "shi", k.shi);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const CivilDate& d) {
  w.beginObject();
  member(w, "year", d.year);
  member(w, "month", d.month);
  member(w, "day", d.day);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const ChartInput& input) {
  w.beginObject();
  member(w, "date", input.date);
  // The time is optional; without it the "time" key is left out entirely rather than written as
  // null, so readers must treat its absence as "no time given".
  if (input.time) {
    // The key must come before beginObject because the nested object is this member's value;
    // member pairs key and value for stored fields, but this object has no record type, so the
    // pairing is done by hand.
    w.key("time");
    w.beginObject();
    member(w, "hour", input.time->hour);
    member(w, "minute", input.time->minute);
    w.endObject();
  }
  member(w, "gender", input.gender);
  member(w, "name", input.name);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Koyomi& k) {
  w.beginObject();
  member(w, "yearKanshi", k.yearKanshi);
  member(w, "monthKanshi", k.monthKanshi);
  member(w, "dayKanshi", k.dayKanshi);
  member(w, "daysFromSetsuiri", k.daysFromSetsuiri);
  // The governing solar term is written inline as {name, atMs}, with its instant kept in
  // milliseconds as stored.
  w.key("governingSekki");
  w.beginObject();
  member(w, "name", k.governingSekki.name);
  member(w, "atMs", k.governingSekki.atMs);
  w.endObject();
  member(w, "setsunen", k.setsunen);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Insen& insen) {
  w.beginObject();
  member(w, "pillars", insen.pillars);
  member(w, "zokan", insen.zokan);
  member(w, "nijuhachigen", insen.nijuhachigen);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Yosen& y) {
  w.beginObject();
  w.key("stars");
  w.beginObject();
  member(w, "north", y.stars.north);
  member(w, "center", y.stars.center);
  member(w, "south", y.stars.south);
  member(w, "east", y.stars.east);
  member(w, "west", y.stars.west);
  w.endObject();
  w.key("jusei");
  w.beginObject();
  member(w, "early", y.jusei.early);
  member(w, "middle", y.jusei.middle);
  member(w, "late", y.jusei.late);
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Tenchusatsu& t) {
  w.beginObject();
  member(w, "group", t.group);
  member(w, "branches", t.branches);
  member(w, "hasBirthYear", t.hasBirthYear);
  member(w, "hasBirthMonth", t.hasBirthMonth);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const SuurihoRow& row) {
  w.beginObject();
  member(w, "source", row.source);
  member(w, "kan", row.kan);
  // The row stores only the stem; its element glyph is derived on the spot through stemElement and
  // then elementGlyph, so the output cannot disagree with the stem.
  member(w, "gogyo", elementGlyph(stemElement(row.kan)));
  member(w, "points", row.points);
  member(w, "subtotal", row.subtotal);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Suuriho& s) {
  w.beginObject();
  member(w, "total", s.total);
  w.key("scores");
  w.beginObject();
  // The same five totals are written twice: under "scores", keyed by kSuurihoScoreKeys, and under
  // "byGogyo", keyed by element glyph. Both loops read byGogyo[0..4] in element-index order, so
  // the two objects always carry equal values.
  for (std::size_t e = 0; e < 5; ++e) member(w, kSuurihoScoreKeys[e], s.byGogyo[e]);
  w.endObject();
  w.key("byGogyo");
  w.beginObject();
  for (std::size_t e = 0; e < 5; ++e) member(w, elementGlyph(static_cast<int>(e)), s.byGogyo[e]);
  w.endObject();
  // The dominant element is held as an index and written as its glyph.
  member(w, "dominant", elementGlyph(s.dominant));
  member(w, "breakdown", s.breakdown);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const StemPresence& p) {
  w.beginObject();
  member(w, "target", stemGlyph(p.target));
  member(w, "tenkan", p.tenkan);
  member(w, "zokan", p.zokan);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Shugoshin& s) {
  w.beginObject();
  // Guardian stems are stored as stem indices and written as their glyph text.
  member(w, "primary", stemGlyph(s.primary));
  member(w, "secondary", stemGlyph(s.secondary));
  w.key("imigami");
  w.beginArray();
  // The array elements carry no keys, so put emits each glyph as a bare value rather than going
  // through member.
  for (int kan : s.imigami) put(w, stemGlyph(kan));
  w.endArray();
  w.key("presence");
  w.beginObject();
  member(w, "primaryInMeishiki", s.presence.primaryInMeishiki);
  member(w, "secondaryInMeishiki", s.presence.secondaryInMeishiki);
  w.endObject();
  w.key("detail");
  w.beginObject();
  member(w, "primary", s.detail.primary);
  member(w, "secondary", s.detail.secondary);
  member(w, "imigami", s.detail.imigami);
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const KakukyokuRule& r) {
  w.beginObject();
  member(w, "id", r.id);
  member(w, "name", r.name);
  member(w, "type", r.type);
  member(w, "description", r.description);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const InterpretationSection& s) {
  w.beginObject();
  member(w, "id", s.id);
  member(w, "title", s.title);
  member(w, "paragraphs", s.paragraphs);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Interpretation& interpretation) {
  w.beginObject();
  member(w, "sections", interpretation.sections);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const Meishiki& m) {
  w.beginObject();
  // The order of these calls is the order of the keys in the output, which the ordered JSON type
  // preserves; reordering them changes what readers see.
  member(w, "input", m.input);
  member(w, "schoolId", m.schoolId);
  member(w, "koyomi", m.koyomi);
  member(w, "insen", m.insen);
  member(w, "yosen", m.yosen);
  member(w, "tenchusatsu", m.tenchusatsu);
  member(w, "suuriho", m.suuriho);
  member(w, "shugoshin", m.shugoshin);
  member(w, "kakukyoku", m.kakukyoku);
  member(w, "interpretation", m.interpretation);
  member(w, "warnings", m.warnings);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const ChartBundle& bundle) {
  w.beginObject();
  member(w, "meishiki", bundle.meishiki);
  member(w, "daiun", bundle.daiun);
  member(w, "nenun", bundle.nenun);
  member(w, "uchuban", bundle.uchuban);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const FamilyEntry& e) {
  w.beginObject();
  member(w, "id", e.id);
  member(w, "label", e.label);
  member(w, "kan", e.kan);
  member(w, "gogyo", elementGlyph(stemElement(e.kan)));
  // Element and yin-yang are not stored on the entry; both are derived from its stem, the latter
  // via isYangStem.
  member(w, "inyo", yinYangGlyph(isYangStem(e.kan)));
  member(w, "shusei", e.shusei);
  member(w, "derivation", e.derivation);
  member(w, "presence", e.presence);
  member(w, "generation", e.generation);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const FamilyTree& family) {
  w.beginObject();
  member(w, "gender", family.gender);
  member(w, "dayKan", family.dayKan);
  member(w, "entries", family.entries);
  member(w, "presentCount", family.presentCount);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const GraphNode& n) {
  w.beginObject();
  member(w, "id", n.id);
  member(w, "pillar", n.pillar);
  member(w, "layer", n.layer);
  member(w, "glyphIndex", n.glyphIndex);
  // The node holds an element index and a yang flag, written as glyphs; its coordinates are nested
  // under "pos" instead of sitting flat beside the other members.
  member(w, "gogyo", elementGlyph(n.element));
  member(w, "inyo", yinYangGlyph(n.yang));
  w.key("pos");
  w.beginObject();
  member(w, "x", n.x);
  member(w, "y", n.y);
  w.endObject();
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const GraphEdge& e) {
  w.beginObject();
  member(w, "from", e.from);
  member(w, "to", e.to);
  // The edge kind is an enum and is written as its name through pairKindName.
  member(w, "kind", pairKindName(e.kind));
  member(w, "route", e.route);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const ElementGraph& graph) {
  w.beginObject();
  member(w, "nodes", graph.nodes);
  member(w, "edges", graph.edges);
  w.key("counts");
  w.beginObject();
  member(w, "hiwa", graph.counts.hiwa);
  member(w, "sousei", graph.counts.sousei);
  member(w, "soukoku", graph.counts.soukoku);
  w.endObject();
  w.endObject();
}

// The tree and text writers, and the text writer's selecting form.
#define HOSHIDO_WRITE_FOR_BOTH(Record)                   \
  template void write(JsonTreeWriter&, const Record&); \
  template void write(JsonTextWriter&, const Record&); \
  template void write(JsonFieldWriter&, const Record&);
// Each line here instantiates write for a record with all three writers. A record added above
// needs its own line here before other files can call its write.
HOSHIDO_WRITE_FOR_BOTH(Kanshi)
HOSHIDO_WRITE_FOR_BOTH(CivilDate)
HOSHIDO_WRITE_FOR_BOTH(ChartInput)
HOSHIDO_WRITE_FOR_BOTH(Koyomi)
HOSHIDO_WRITE_FOR_BOTH(Insen)
HOSHIDO_WRITE_FOR_BOTH(Yosen)
HOSHIDO_WRITE_FOR_BOTH(Tenchusatsu)
HOSHIDO_WRITE_FOR_BOTH(Suuriho)
HOSHIDO_WRITE_FOR_BOTH(Shugoshin)
HOSHIDO_WRITE_FOR_BOTH(KakukyokuRule)
HOSHIDO_WRITE_FOR_BOTH(Interpretation)
HOSHIDO_WRITE_FOR_BOTH(Meishiki)
HOSHIDO_WRITE_FOR_BOTH(ChartBundle)
HOSHIDO_WRITE_FOR_BOTH(FamilyTree)
HOSHIDO_WRITE_FOR_BOTH(ElementGraph)
#undef HOSHIDO_WRITE_FOR_BOTH

}  // namespace hoshido::engine
