#pragma once
// Group compatibility (engine/group_aisho.hpp) as a call.
#include <nlohmann/json.hpp>

#include "engine/group_aisho.hpp"
#include "engine/json_writer.hpp"

namespace hoshido::api {

using Json = nlohmann::ordered_json;

// {"people": [{"input": ChartInput} | {"pillars": {…}}] (3–12), "schoolId"?}
// → {"cells": [[null | {"overlapRatio", "relationshipType", "nikkanType", "nikkanLabel",
//     "strongest": {"name", "type", "combination", "isHoushoukyu"} | null, "matchCount"}]],
//    "extremes": [{"largest", "smallest"}]}; row i is person i appraised against each partner j.
engine::GroupAisho groupCompatibility(const Json& request);

}  // namespace hoshido::api

namespace hoshido::engine {

template <JsonWriter W>
void write(W& w, const GroupCell& c) {
  w.beginObject();
  member(w, "overlapRatio", c.overlapRatio);
  member(w, "relationshipType", c.relationshipType);
  member(w, "nikkanType", c.nikkanType);
  member(w, "nikkanLabel", c.nikkanLabel);
  w.key("strongest");
  if (c.strongest) {
    w.beginObject();
    member(w, "name", c.strongest->name());
    member(w, "type", c.strongest->type());
    member(w, "combination", c.strongest->combination());
    member(w, "isHoushoukyu", c.strongest->isHoushoukyu);
    w.endObject();
  } else {
    w.null();
  }
  member(w, "matchCount", c.matchCount);
  w.endObject();
}

template <JsonWriter W>
void write(W& w, const GroupAisho& g) {
  w.beginObject();
  w.key("cells");
  w.beginArray();
  for (const auto& row : g.cells) {
    w.beginArray();
    for (const auto& cell : row) {
      if (cell) {
        write(w, *cell);
      } else {
        w.null();
      }
    }
    w.endArray();
  }
  w.endArray();
  w.key("extremes");
  w.beginArray();
  for (const GroupExtremes& e : g.extremes) {
    w.beginObject();
    member(w, "largest", e.largest);
    member(w, "smallest", e.smallest);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace hoshido::engine
