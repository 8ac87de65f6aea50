#pragma once
// A JsonWriter that writes compact JSON text into a buffer, byte for byte what
// nlohmann's dump() gives for the same tree, without building the tree.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/json_key.hpp"

namespace hoshido::engine {

class JsonTextWriter {
 public:
  JsonTextWriter() = default;
  // Room for `capacity` bytes from the start, so a large answer is not copied
  // again and again as it grows.
  explicit JsonTextWriter(std::size_t capacity) { room(capacity); }

  void beginObject() { open('{'); }
  void beginArray() { open('['); }
  void endObject() { close('}'); }
  void endArray() { close(']'); }
  void key(JsonKey k) {
    const std::string_view text = k.text();
    if (!k.plain()) return quotedKey(text);
    // A plain key is copied as it stands: no byte needs a look.
    char* out = room(text.size() + 4);
    if (needsComma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, text.data(), text.size());
    out += text.size();
    *out++ = '"';
    *out++ = ':';
    size_ = static_cast<std::size_t>(out - buffer_.get());
    needsComma_ = false;
  }
  void string(std::string_view s);
  void boolean(bool b) { scalar(b ? "true" : "false"); }
  void integer(std::int64_t i);
  void unsignedInteger(std::uint64_t u);
  void number(double d);
  void null() { scalar("null"); }

  // The text written so far.
  std::string take() const {
    std::string text;
    text.reserve(size_ + 1);  // callers often end the text with a line break
    text.assign(buffer_.get(), size_);
    return text;
  }

 private:
  // The end of the text, with room for `n` more bytes behind it.
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(n);
    return buffer_.get() + size_;
  }
  void grow(std::size_t n);
  void quotedKey(std::string_view text);
  void put(char c) {
    *room(1) = c;
    ++size_;
  }
  void put(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void separate() {
    if (needsComma_) put(',');
  }
  void open(char bracket) {
    separate();
    put(bracket);
    needsComma_ = false;
  }
  void close(char bracket) {
    put(bracket);
    needsComma_ = true;
  }
  void scalar(std::string_view text) {
    separate();
    put(text);
    needsComma_ = true;
  }
  // Writes `s` in quotes at `out`, which has room for six bytes per byte of
  // `s` and two; answers the end of what it wrote.
  static char* quoted(std::string_view s, char* out);

  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool needsComma_ = false;
};

}  // namespace hoshido::engine
