#pragma once
// JSON forms of the engine's records, as the page, the CLI and outside checks
// read them: the system's member names in the system's order, Kanshi as
// {index, kan, shi}, elements and yin-yang as glyphs, stars by full name,
// instants in milliseconds.
#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/family.hpp"
#include "engine/json_writer.hpp"
#include "engine/meishiki.hpp"

namespace hoshido::engine {

using Json = nlohmann::ordered_json;

Json toJson(const Kanshi& k);
Json toJson(const ChartInput& input);
Json toJson(const Koyomi& koyomi);
Json toJson(const Insen& insen);
Json toJson(const Yosen& yosen);
Json toJson(const Tenchusatsu& tenchusatsu);
Json toJson(const Suuriho& suuriho);
Json toJson(const Shugoshin& shugoshin);
Json toJson(const KakukyokuList& kakukyoku);
Json toJson(const Interpretation& interpretation);
Json toJson(const Meishiki& meishiki);
Json toJson(const ChartBundle& bundle);
Json toJson(const FamilyTree& family);
Json toJson(const ElementGraph& graph);

// The chart records written member by member through any JsonWriter; toJson
// is their tree form. Instantiated for JsonTreeWriter and JsonTextWriter.
template <JsonWriter W> void write(W& w, const Kanshi& k);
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

// Reads {"date": {"year", "month", "day"}, "time"?: {"hour", "minute"},
// "gender"?, "name"?}. A date field that is missing or not an integer throws
// EngineError "生年月日が未入力です"; a present time that is not two
// integers in range throws "出生時刻が不正です".
ChartInput chartInputFromJson(const nlohmann::json& input);

// buildChartBundle for untyped input, keeping its order of checks: the
// school, then the date fields, then the rest.
ChartBundleResult buildChartBundleFromJson(const nlohmann::json& input, std::string_view schoolId,
                                           const TextOverrides& textOverrides = {}, std::string_view tone = {},
                                           const InterpretationComposer& composer = {},
                                           std::optional<int> nenunStartYear = std::nullopt);

}  // namespace hoshido::engine
