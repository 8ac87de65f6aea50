/*
 * UTF-8 helpers that work on code points without validating input. decodeAt reads one sequence by
 * its lead byte. Trimming, counting and dropping find character boundaries by skipping
 * continuation bytes (10xxxxxx).
 */
#include "texts/text_util.hpp"

namespace hoshido::texts {
namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the code point starting at `pos`; `length` receives its byte count.
char32_t decodeAt(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  // The lead byte sets the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. Any other byte,
  // or a sequence running past the end, is read as one byte, so callers always advance. For
  // example, E3 81 82 gives 3, then (3<<6)|1 = 0xC1, then (0xC1<<6)|2 = U+3042.
  std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
  if (pos + n > s.size()) n = 1;
  char32_t cp = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  length = n;
  return cp;
}

bool isJsWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

char32_t firstChar(std::string_view text, std::size_t& length) { return decodeAt(text, 0, length); }
bool isWhiteSpaceChar(char32_t c) { return isJsWhiteSpace(c); }

std::string_view trimView(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t n = 0;
    if (!isJsWhiteSpace(decodeAt(text, begin, n))) break;
    begin += n;
  }
  std::size_t end = text.size();
  // Walks back to the lead byte of the last character and removes it only if it is white space and
  // its decoded length ends exactly at `end`; a malformed tail stops trimming.
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && isContinuation(static_cast<unsigned char>(text[start]))) --start;
    std::size_t n = 0;
    if (!isJsWhiteSpace(decodeAt(text, start, n)) || start + n != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

// Backs up over continuation bytes to the last lead byte; "禄存星" (9 bytes) gives its first 6 bytes.
std::string_view dropLastChar(std::string_view text) {
  if (text.empty()) return text;
  std::size_t start = text.size() - 1;
  while (start > 0 && isContinuation(static_cast<unsigned char>(text[start]))) --start;
  return text.substr(0, start);
}

// The search resumes in the original text after each hit, so "a" → "aa" over "aa" gives "aaaa"
// instead of looping.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (std::size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, pos)) {
    out.append(text.substr(pos, hit - pos)).append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string join(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(items[i]);
  }
  return out;
}

}  // namespace hoshido::texts
