#pragma once
// JSON forms of the interaction, fortune, board and compatibility records,
// with the system's member names in the system's order (see records_json.hpp
// for the chart record's). Optional members are left out, never null.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/aisho.hpp"
#include "engine/fortune.hpp"
#include "engine/isouhou.hpp"
#include "engine/json_writer.hpp"
#include "engine/uchuban.hpp"

namespace hoshido::engine {

using Json = nlohmann::ordered_json;

// {kind, detail?, pillars?}: pillars, when the record names chart pillars,
// reads "guest" followed by them.
Json toJson(const Interaction& interaction);
Json toJson(const InteractionList& list);
Json toJson(const BranchMatch& match);
Json toJson(const FortuneRow& row);
Json toJson(const std::vector<FortuneRow>& rows);
Json toJson(const Daiun& daiun);
Json toJson(const HundredYearRow& row);
Json toJson(const MonthCalendar& calendar);
Json toJson(const StrongestInteraction& strongest);
Json toJson(const Point& point);
Json toJson(const Board& board);
Json toJson(const BoardOverlap& overlap);
Json toJson(const PieSlice& slice);
Json toJson(const Aisho& aisho);

// The same records written member by member through any JsonWriter; toJson
// is their tree form. Instantiated for JsonTreeWriter and JsonTextWriter.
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

}  // namespace hoshido::engine
