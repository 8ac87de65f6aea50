#pragma once
// The compact form of an answer: only the members a request's "fields" name.
// A field is a path of member names from the top of the answer joined by "."
// ("bundle.meishiki.insen.pillars"); it runs through lists, so
// "bundle.nenun.kanshi" keeps the kanshi of every annual row. The objects on
// the way keep their place and their other members are left out unwritten;
// a path that goes on past a plain value keeps that value, and a path that
// names no member keeps nothing.
#include <string>

#include <nlohmann/json.hpp>

#include "api/answer.hpp"
#include "engine/json_field_writer.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/json_writer.hpp"

namespace hoshido::api {

// The tree of a "fields" member, a non-empty list of paths of non-empty
// names; throws EngineError naming the value otherwise.
engine::FieldNode fieldsOf(const nlohmann::ordered_json& fields);

// The record as JSON text with only the selected members.
template <class T>
std::string selectedTextOf(const T& record, const engine::FieldNode& fields) {
  engine::JsonTextWriter text(1024);
  engine::JsonFieldWriter w(text, fields);
  engine::put(w, record);
  return text.take();
}

}  // namespace hoshido::api
