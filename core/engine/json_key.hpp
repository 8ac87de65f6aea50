#pragma once
// The key of a JSON member. A string literal is looked at while compiling:
// when it needs no escape, a text writer copies it as it stands instead of
// checking it byte by byte on every write. Any other text is checked as
// usual.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hoshido::engine {

class JsonKey {
 public:
  // Only a constant (a literal) can take this path: a runtime array does not compile.
  template <std::size_t N>
  consteval JsonKey(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
      : data_(literal), size_(N - 1), plain_(needsNoEscape(std::string_view(literal, N - 1))) {}
  constexpr JsonKey(std::string_view text)  // NOLINT(google-explicit-constructor)
      : data_(text.data()), size_(static_cast<std::uint32_t>(text.size())) {
    if (text.size() > UINT32_MAX) throw std::length_error("JSON key too long");
  }
  JsonKey(const std::string& text) : JsonKey(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)

  constexpr std::string_view text() const { return {data_, size_}; }
  // Printable ASCII without a quote or backslash, known while compiling.
  constexpr bool plain() const { return plain_; }

 private:
  static constexpr bool needsNoEscape(std::string_view text) {
    for (const char c : text) {
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    }
    return true;
  }

  // Sixteen bytes in all, so a key is passed in two registers like a string_view.
  const char* data_;
  std::uint32_t size_;
  bool plain_ = false;
};

}  // namespace hoshido::engine
