#include "engine/json_text_writer.hpp"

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

// Whether none of eight bytes needs a look: no control character, quote,
// backslash or byte of 0x80 and above (the usual test for a zero byte,
// applied to the byte values shifted so the wanted ones become zero).
bool plainWord(std::uint64_t v) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const std::uint64_t quote = v ^ (kOnes * '"');
  const std::uint64_t backslash = v ^ (kOnes * '\\');
  const std::uint64_t any = (v - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes);
  return ((any & ~v) | v) & kHighs ? false : true;
}

}  // namespace

void JsonTextWriter::key(std::string_view k) {
  separate();
  quoted(k);
  out_ += ':';
  needsComma_ = false;
}

void JsonTextWriter::string(std::string_view s) {
  separate();
  quoted(s);
  needsComma_ = true;
}

void JsonTextWriter::integer(std::int64_t i) {
  char buf[24];
  scalar(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, i).ptr - buf)));
}

void JsonTextWriter::unsignedInteger(std::uint64_t u) {
  char buf[24];
  scalar(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, u).ptr - buf)));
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
// UTF-8 throws, as there. Runs that need no escape are copied whole.
void JsonTextWriter::quoted(std::string_view s) {
  out_ += '"';
  std::size_t copied = 0;  // s[copied, i) is waiting to be copied
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if (plainWord(word)) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8Length(s, i);
      if (length == 0) throw std::invalid_argument("JSON text: invalid UTF-8 byte at index " + std::to_string(i));
      i += length;
    } else if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
    } else {
      out_.append(s.data() + copied, i - copied);
      escape(c);
      copied = ++i;
    }
  }
  out_.append(s.data() + copied, s.size() - copied);
  out_ += '"';
}

void JsonTextWriter::escape(unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"': out_ += "\\\""; break;
    case '\\': out_ += "\\\\"; break;
    case '\b': out_ += "\\b"; break;
    case '\f': out_ += "\\f"; break;
    case '\n': out_ += "\\n"; break;
    case '\r': out_ += "\\r"; break;
    case '\t': out_ += "\\t"; break;
    default:
      out_ += "\\u00";
      out_ += kHex[c >> 4];
      out_ += kHex[c & 0xF];
  }
}

}  // namespace hoshido::engine
