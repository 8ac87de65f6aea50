#pragma once
// A JsonWriter that builds an nlohmann::ordered_json tree, for callers that
// go on working with the record as JSON (the CLI, the tests, composed answers).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_writer.hpp"

namespace hoshido::engine {

class JsonTreeWriter {
 public:
  using Json = nlohmann::ordered_json;

  void beginObject() { open(Json::value_t::object); }
  void beginArray() { open(Json::value_t::array); }
  void endObject() { open_.pop_back(); }
  void endArray() { open_.pop_back(); }
  void key(JsonKey k) { key_.assign(k.text()); }
  void string(std::string_view s) { place(Json(s)); }
  void boolean(bool b) { place(Json(b)); }
  void integer(std::int64_t i) { place(Json(i)); }
  void unsignedInteger(std::uint64_t u) { place(Json(u)); }
  void number(double d) { place(Json(d)); }
  void null() { place(Json(nullptr)); }

  // The finished tree; the writer is spent.
  Json take() { return std::move(root_); }

 private:
  // The slot the next value goes to: the root, the member named by the last
  // key, or a new element of the innermost array. Only the innermost open
  // container grows, so the pointers to the outer ones stay valid.
  Json& slot() {
    if (open_.empty()) return root_;
    Json& parent = *open_.back();
    if (parent.is_array()) return parent.emplace_back();
    return parent[key_];
  }
  void place(Json value) { slot() = std::move(value); }
  void open(Json::value_t type) {
    Json& container = slot();
    container = Json(type);
    open_.push_back(&container);
  }

  Json root_;
  std::vector<Json*> open_;
  std::string key_;
};

// A record's tree, built by the same write() code as its text.
template <class T>
nlohmann::ordered_json toJson(const T& record) {
  JsonTreeWriter w;
  put(w, record);
  return w.take();
}

}  // namespace hoshido::engine
