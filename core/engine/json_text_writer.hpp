#pragma once
// A JsonWriter that appends compact JSON text to a string, byte for byte what
// nlohmann's dump() gives for the same tree, without building the tree.
#include <cstdint>
#include <string>
#include <string_view>

namespace hoshido::engine {

class JsonTextWriter {
 public:
  void beginObject() { open('{'); }
  void beginArray() { open('['); }
  void endObject() { close('}'); }
  void endArray() { close(']'); }
  void key(std::string_view k);
  void string(std::string_view s);
  void boolean(bool b) { scalar(b ? "true" : "false"); }
  void integer(std::int64_t i);
  void unsignedInteger(std::uint64_t u);
  void number(double d);
  void null() { scalar("null"); }

  // The finished text; the writer is spent.
  std::string take() { return std::move(out_); }

 private:
  void separate() {
    if (needsComma_) out_ += ',';
  }
  void open(char bracket) {
    separate();
    out_ += bracket;
    needsComma_ = false;
  }
  void close(char bracket) {
    out_ += bracket;
    needsComma_ = true;
  }
  void scalar(std::string_view text) {
    separate();
    out_ += text;
    needsComma_ = true;
  }
  void quoted(std::string_view s);
  void escape(unsigned char c);  // a quote, a backslash or a control character

  std::string out_;
  bool needsComma_ = false;
};

}  // namespace hoshido::engine
