#pragma once
// A JsonWriter that passes on to a text writer only the members selected by
// a tree of member names, and drops the rest without writing them. Lists are
// passed through: their items take the list's selection. A selection that
// goes on past a plain value keeps that value.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_key.hpp"
#include "engine/json_text_writer.hpp"

namespace hoshido::engine {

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

// The writer: the selection of the value being written comes from its key or, in a list, from the list.
class JsonFieldWriter {
 public:
  JsonFieldWriter(JsonTextWriter& out, const FieldNode& root) : out_(out), next_(&root) {}

  void beginObject() { open(false); }
  void beginArray() { open(true); }
  void endObject() { close(&JsonTextWriter::endObject); }
  void endArray() { close(&JsonTextWriter::endArray); }
  // Whether a member with this key is written; one that is not can be left
  // out without a call.
  bool takes(JsonKey k) const {
    if (skipDepth_ > 0 || skipNext_) return false;
    const FieldNode* node = frames_.back().node;
    return node == nullptr || node->child(k.text()) != nullptr;
  }
  void key(JsonKey k) {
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
  void close(void (JsonTextWriter::*end)()) {
    if (skipDepth_ > 0) {
      --skipDepth_;
      return;
    }
    frames_.pop_back();
    (out_.*end)();
  }

  JsonTextWriter& out_;
  std::vector<Frame> frames_;
  const FieldNode* next_;  // the selection of the next value; null: all of it
  bool skipNext_ = false;  // the next value is not selected
  int skipDepth_ = 0;      // containers open inside a value that is left out
};

}  // namespace hoshido::engine
