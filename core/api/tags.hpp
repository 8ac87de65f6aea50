#pragma once
// The register's tag cache: for each chart input, its day stem and its
// patterns (格・局) under every school of the registry, computed from the
// chart alone (no texts, luck periods or board), so that a register of
// thousands of clients is tagged in a few seconds.
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/calendar.hpp"
#include "engine/json_writer.hpp"
#include "engine/readings.hpp"

namespace hoshido::api {

using Json = nlohmann::ordered_json;

// {"nikkan": stem glyph, "kakuryoku": [pattern names]}; {"", []} when the
// chart cannot be computed (the chart bundle's error cases).
struct SchoolTags {
  std::string_view nikkan;
  engine::KakukyokuList kakukyoku;
};

// {school id: SchoolTags} in registry order.
struct TagsOfInput {
  std::vector<std::pair<std::string_view, SchoolTags>> bySchool;
};

// {"tags": [TagsOfInput]}, one per input in the request's order.
struct TagsAnswer {
  std::vector<TagsOfInput> tags;
};

// The tags of one input under one school, as the chart bundle's chart gives them.
SchoolTags schoolTagsOf(const engine::ChartInput& input, const engine::SchoolPreset& school);

// {"inputs": [ChartInput]} → TagsAnswer. An input that does not read as a
// chart input gets the empty tags under every school; a request without the
// list throws EngineError "入力の一覧がありません".
TagsAnswer schoolTags(const Json& request);

template <engine::JsonWriter W>
void write(W& w, const SchoolTags& t) {
  w.beginObject();
  engine::member(w, "nikkan", t.nikkan);
  w.key("kakuryoku");
  w.beginArray();
  for (const engine::KakukyokuRule& rule : t.kakukyoku) w.string(rule.name);
  w.endArray();
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TagsOfInput& t) {
  w.beginObject();
  for (const auto& [schoolId, tags] : t.bySchool) engine::member(w, schoolId, tags);
  w.endObject();
}

template <engine::JsonWriter W>
void write(W& w, const TagsAnswer& a) {
  w.beginObject();
  engine::member(w, "tags", a.tags);
  w.endObject();
}

}  // namespace hoshido::api
