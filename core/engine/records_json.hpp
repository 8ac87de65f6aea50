#pragma once
// JSON forms of the engine's records, as the page, the CLI and outside checks
// read them: the system's member names in the system's order, Kanshi as
// {index, kan, shi}, elements and yin-yang as glyphs, stars by full name,
// instants in milliseconds.
#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/family.hpp"
#include "engine/json_tree_writer.hpp"
#include "engine/json_writer.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {

using Json = nlohmann::ordered_json;

// The chart records written member by member through any JsonWriter;
// toJson (json_tree_writer.hpp) is their tree form. Instantiated for
// JsonTreeWriter, JsonTextWriter and JsonFieldWriter.
template <JsonWriter W> void write(W& w, const Kanshi& k);
template <JsonWriter W> void write(W& w, const CivilDate& date);
template <JsonWriter W> void write(W& w, const ChartInput& input);
template <JsonWriter W> void write(W& w, const Koyomi& koyomi);
template <JsonWriter W> void write(W& w, const Insen& insen);
template <JsonWriter W> void write(W& w, const Yosen& yosen);
template <JsonWriter W> void write(W& w, const Tenchusatsu& tenchusatsu);
template <JsonWriter W> void write(W& w, const Suuriho& suuriho);
template <JsonWriter W> void write(W& w, const Shugoshin& shugoshin);
template <JsonWriter W> void write(W& w, const KakukyokuRule& rule);
template <JsonWriter W> void write(W& w, const Interpretation& interpretation);
template <JsonWriter W> void write(W& w, const Meishiki& meishiki);
template <JsonWriter W> void write(W& w, const ChartBundle& bundle);
template <JsonWriter W> void write(W& w, const FamilyTree& family);
template <JsonWriter W> void write(W& w, const ElementGraph& graph);

// {year, month, day} of any per-pillar value.
template <JsonWriter W, class T>
void write(W& w, const PillarValues<T>& values) {
  w.beginObject();
  member(w, "year", values.year);
  member(w, "month", values.month);
  member(w, "day", values.day);
  w.endObject();
}

// {"date": {year, month, day}, "time": "HH:MM"}
template <JsonWriter W>
void write(W& w, const CivilMoment& m) {
  w.beginObject();
  member(w, "date", m.date);
  member(w, "time", clockText(m.time));
  w.endObject();
}

}  // namespace hoshido::engine
