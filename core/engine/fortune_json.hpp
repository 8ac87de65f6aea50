#pragma once
// JSON forms of the interaction, fortune, board and compatibility records,
// with the system's member names in the system's order (see records_json.hpp
// for the chart record's). Optional members are left out, never null.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/aisho.hpp"
#include "engine/fortune.hpp"
#include "engine/isouhou.hpp"
#include "engine/json_tree_writer.hpp"
#include "engine/json_writer.hpp"
#include "engine/uchuban.hpp"

namespace hoshido::engine {

using Json = nlohmann::ordered_json;

// The records written member by member through any JsonWriter; toJson
// (json_tree_writer.hpp) is their tree form. Instantiated for JsonTreeWriter,
// JsonTextWriter and JsonFieldWriter. An interaction is {kind, detail?, pillars?}: pillars,
// when the record names chart pillars, reads "guest" followed by them.
template <JsonWriter W> void write(W& w, const Interaction& interaction);
template <JsonWriter W> void write(W& w, const BranchMatch& match);
template <JsonWriter W> void write(W& w, const FortuneRow& row);
template <JsonWriter W> void write(W& w, const Daiun& daiun);
template <JsonWriter W> void write(W& w, const HundredYearRow& row);
template <JsonWriter W> void write(W& w, const MonthCalendar& calendar);
template <JsonWriter W> void write(W& w, const StrongestInteraction& strongest);
template <JsonWriter W> void write(W& w, const Point& point);
template <JsonWriter W> void write(W& w, const Board& board);
template <JsonWriter W> void write(W& w, const BoardOverlap& overlap);
template <JsonWriter W> void write(W& w, const PieSlice& slice);
template <JsonWriter W> void write(W& w, const Aisho& aisho);

// The members of a row or a headline without the braces, for answers that
// add members of their own after them.
template <JsonWriter W> void writeMembers(W& w, const FortuneRow& row);
template <JsonWriter W> void writeMembers(W& w, const StrongestInteraction& strongest);

}  // namespace hoshido::engine
