#pragma once
// The register's turning points (engine/followup.hpp) as a call: client
// records of the register in, the sorted rows of the list out.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/followup.hpp"
#include "engine/json_writer.hpp"

namespace hoshido::api {

using Json = nlohmann::ordered_json;

struct FollowupAnswer {
  std::vector<engine::FollowupClient> clients;
  engine::FollowupResult result;
};

// {"clients": [client record: {"id", "name", "birthday": "YYYY-MM-DD", "birthtime"?: "HH:MM",
//   "gender", "kanteiDates"?: ["YYYY-MM-DD"], "nextAppointment"?: "YYYY-MM-DD"}],
//  "from": {"year", "month"}, "months": 1–36, "today": {"year", "month", "day"},
//  "quietMonths"?: 1–120 (6), "schoolId"?}
// → {"kinds": [{"id", "label"}], "rows": [{"clientId", "name", "kind", "date", "text", "kanshi", "age", "overdue"}],
//    "skipped": [{"clientId", "name", "error"}]}
// A record whose birth data cannot be read or computed is skipped with its
// message; dates in the history that do not read are left out.
FollowupAnswer followup(const Json& request);

// One client record as the register stores it; throws EngineError for
// unreadable birth data.
engine::FollowupClient followupClientOf(const Json& record);

template <engine::JsonWriter W>
void write(W& w, const FollowupAnswer& a) {
  using engine::member;
  w.beginObject();
  w.key("kinds");
  w.beginArray();
  for (const engine::FollowupKindInfo& kind : engine::kFollowupKinds) {
    w.beginObject();
    member(w, "id", kind.id);
    member(w, "label", kind.label);
    w.endObject();
  }
  w.endArray();
  w.key("rows");
  w.beginArray();
  for (const engine::FollowupEvent& e : a.result.events) {
    const engine::FollowupClient& client = a.clients[e.client];
    w.beginObject();
    member(w, "clientId", client.id);
    member(w, "name", client.name);
    member(w, "kind", engine::followupKindInfo(e.kind).id);
    member(w, "date", e.date.text());
    member(w, "text", e.text);
    w.key("kanshi");
    if (e.kanshi) {
      w.string(engine::kanshiLabel(*e.kanshi));
    } else {
      w.null();
    }
    engine::nullableMember(w, "age", e.age);
    member(w, "overdue", e.overdue);
    w.endObject();
  }
  w.endArray();
  w.key("skipped");
  w.beginArray();
  for (const engine::FollowupSkip& s : a.result.skipped) {
    w.beginObject();
    member(w, "clientId", a.clients[s.client].id);
    member(w, "name", a.clients[s.client].name);
    member(w, "error", s.error);
    w.endObject();
  }
  w.endArray();
  w.endObject();
}

}  // namespace hoshido::api
