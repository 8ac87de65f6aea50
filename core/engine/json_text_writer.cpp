#include "engine/json_text_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hoshido::engine {

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i] (a byte of 0x80
// or above), or 0 when the bytes there are not one: overlong forms,
// surrogates and values above U+10FFFF are rejected, as by nlohmann's dump.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
  const unsigned char lead = p[0];
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  std::size_t length = 0;
  if (lead < 0xC2) {
    return 0;
  } else if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead < 0xF5) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - i < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
  }
  return length;
}

// The most an escape writes for one byte read ("\u00xx").
constexpr std::size_t kMostPerByte = 6;

// What each byte value asks of the writer: 0 copy it, 1 escape it, 2 check
// the UTF-8 sequence it starts (or reject it as a stray continuation byte).
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 1;
  table['"'] = table['\\'] = 1;
  for (int c = 0x80; c < 0x100; ++c) table[c] = 2;
  return table;
}();

// Writes the escape of a quote, a backslash or a control character at `out`;
// answers the end of what it wrote.
char* escape(unsigned char c, char* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto put = [&out](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  };
  switch (c) {
    case '"': put("\\\""); break;
    case '\\': put("\\\\"); break;
    case '\b': put("\\b"); break;
    case '\f': put("\\f"); break;
    case '\n': put("\\n"); break;
    case '\r': put("\\r"); break;
    case '\t': put("\\t"); break;
    default:
      put("\\u00");
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 0xF];
  }
  return out;
}

}  // namespace

void JsonTextWriter::grow(std::size_t n) {
  const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{256}});
  std::unique_ptr<char[]> buffer(new char[capacity]);  // left uninitialised: written before read
  if (size_ != 0) std::memcpy(buffer.get(), buffer_.get(), size_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

// A key that needs a look at its bytes is written as a string is; keys that
// need none take the inline path in the header.
void JsonTextWriter::quotedKey(std::string_view text) {
  string(text);
  put(':');
  needsComma_ = false;
}

void JsonTextWriter::string(std::string_view s) {
  char* out = room(s.size() * kMostPerByte + 3);
  if (needsComma_) *out++ = ',';
  out = quoted(s, out);
  size_ = static_cast<std::size_t>(out - buffer_.get());
  needsComma_ = true;
}

void JsonTextWriter::integer(std::int64_t i) {
  char* out = room(24);
  if (needsComma_) *out++ = ',';
  // Most integers of an answer are indices, ages and counts below a hundred.
  if (i >= 0 && i < 100) {
    if (i >= 10) *out++ = static_cast<char>('0' + i / 10);
    *out++ = static_cast<char>('0' + i % 10);
  } else {
    out = std::to_chars(out, out + 21, i).ptr;
  }
  size_ = static_cast<std::size_t>(out - buffer_.get());
  needsComma_ = true;
}

void JsonTextWriter::unsignedInteger(std::uint64_t u) {
  char* out = room(24);
  if (needsComma_) *out++ = ',';
  size_ = static_cast<std::size_t>(std::to_chars(out, out + 21, u).ptr - buffer_.get());
  needsComma_ = true;
}

// nlohmann's own shortest round-trip form (with ".0" on whole numbers), and
// null for what JSON cannot hold, as its dump writes them.
void JsonTextWriter::number(double d) {
  if (!std::isfinite(d)) return scalar("null");
  char buf[64];
  const char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
  scalar(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

// Escapes as nlohmann's dump does without ensure_ascii: quote, backslash and
// control characters escaped (the short forms where JSON has them, else
// \u00xx in lower case), everything else, UTF-8 included, copied. Invalid
// UTF-8 throws, as there, and leaves the text as it was before the call.
char* JsonTextWriter::quoted(std::string_view s, char* out) {
  *out++ = '"';
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t size = s.size();
  std::size_t i = 0;
  while (i < size) {
    const unsigned char c = bytes[i];
    const std::uint8_t kind = kByteClass[c];
    if (kind == 0) {
      *out++ = static_cast<char>(c);
      ++i;
    } else if (kind == 2) {
      // Kana and kanji: after a lead byte E1–EC any two continuation bytes
      // are well formed (E0 and ED narrow the second byte's range), so the
      // sequence is checked and copied in one step.
      if (c >= 0xE1 && c <= 0xEC && size - i >= 3 && (bytes[i + 1] & 0xC0) == 0x80 &&
          (bytes[i + 2] & 0xC0) == 0x80) {
        out[0] = static_cast<char>(c);
        out[1] = static_cast<char>(bytes[i + 1]);
        out[2] = static_cast<char>(bytes[i + 2]);
        out += 3;
        i += 3;
        continue;
      }
      const std::size_t length = utf8Length(s, i);
      if (length == 0) throw std::invalid_argument("JSON text: invalid UTF-8 byte at index " + std::to_string(i));
      std::memcpy(out, bytes + i, length);
      out += length;
      i += length;
    } else {
      out = escape(c, out);
      ++i;
    }
  }
  *out++ = '"';
  return out;
}

}  // namespace hoshido::engine
