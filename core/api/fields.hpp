#pragma once
// The compact form of an answer: only the members a request's "fields" name.
// A field is a path of member names from the top of the answer joined by "."
// ("bundle.meishiki.insen.pillars"); it runs through lists, so
// "bundle.nenun.kanshi" keeps the kanshi of every annual row. The objects on
// the way keep their place and their other members are left out unwritten;
// a path that goes on past a plain value keeps that value, and a path that
// names no member keeps nothing.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/answer.hpp"
#include "engine/json_key.hpp"
#include "engine/json_text_writer.hpp"
#include "engine/json_writer.hpp"

namespace hoshido::api {

// The selected members as a tree of names: a node with no children is kept whole.
struct FieldNode {
  std::string name;
  std::vector<FieldNode> children;

  const FieldNode* child(std::string_view key) const {
    for (const FieldNode& c : children) {
      if (c.name == key) return &c;
    }
    return nullptr;
  }
  FieldNode* child(std::string_view key) {
    return const_cast<FieldNode*>(static_cast<const FieldNode&>(*this).child(key));
  }
};

// The tree of a "fields" member, a non-empty list of paths of non-empty
// names; throws EngineError naming the value otherwise.
FieldNode fieldsOf(const nlohmann::ordered_json& fields);

// A JsonWriter that passes on only the selected members to a text writer.
class FieldWriter {
 public:
  FieldWriter(engine::JsonTextWriter& out, const FieldNode& root) : out_(out), next_(&root) {}

  void beginObject() { open(false); }
  void beginArray() { open(true); }
  void endObject() { close(&engine::JsonTextWriter::endObject); }
  void endArray() { close(&engine::JsonTextWriter::endArray); }
  void key(engine::JsonKey k) {
    if (skipDepth_ > 0) return;
    const Frame& frame = frames_.back();
    if (frame.node == nullptr) {  // inside a kept member: everything stays
      next_ = nullptr;
      out_.key(k);
      return;
    }
    const FieldNode* selected = frame.node->child(k.text());
    if (selected == nullptr) {
      skipNext_ = true;
      return;
    }
    next_ = selected->children.empty() ? nullptr : selected;
    out_.key(k);
  }
  void string(std::string_view s) {
    if (keepScalar()) out_.string(s);
  }
  void boolean(bool b) {
    if (keepScalar()) out_.boolean(b);
  }
  void integer(std::int64_t i) {
    if (keepScalar()) out_.integer(i);
  }
  void unsignedInteger(std::uint64_t u) {
    if (keepScalar()) out_.unsignedInteger(u);
  }
  void number(double d) {
    if (keepScalar()) out_.number(d);
  }
  void null() {
    if (keepScalar()) out_.null();
  }

 private:
  struct Frame {
    const FieldNode* node;  // the selection inside this container; null: all of it
    bool list;
  };

  // Whether the value that starts now is written; an item of a list takes the list's selection.
  bool starts() {
    if (skipDepth_ > 0) return false;
    if (skipNext_) {
      skipNext_ = false;
      return false;
    }
    if (!frames_.empty() && frames_.back().list) next_ = frames_.back().node;
    return true;
  }
  bool keepScalar() { return starts(); }
  void open(bool list) {
    if (!starts()) {
      ++skipDepth_;
      return;
    }
    frames_.push_back({next_, list});
    if (list) out_.beginArray();
    else out_.beginObject();
  }
  void close(void (engine::JsonTextWriter::*end)()) {
    if (skipDepth_ > 0) {
      --skipDepth_;
      return;
    }
    frames_.pop_back();
    (out_.*end)();
  }

  engine::JsonTextWriter& out_;
  std::vector<Frame> frames_;
  const FieldNode* next_;  // the selection of the next value; null: all of it
  bool skipNext_ = false;  // the next value is not selected
  int skipDepth_ = 0;      // containers open inside a value that is left out
};

// The record as JSON text with only the selected members.
template <class T>
std::string selectedTextOf(const T& record, const FieldNode& fields) {
  engine::JsonTextWriter text(1024);
  FieldWriter w(text, fields);
  engine::put(w, record);
  return text.take();
}

}  // namespace hoshido::api
