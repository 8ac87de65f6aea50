#pragma once
// Small string helpers shared by the text core: trimming with the page's idea
// of white space, character counts, plain replace-all.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hoshido::texts {

// Removes leading and trailing white space as the page's String.prototype.trim
// does: ASCII blanks, line terminators, the no-break and ideographic spaces
// (U+3000) and the other Unicode space separators.
std::string_view trimView(std::string_view text);
inline std::string trim(std::string_view text) { return std::string(trimView(text)); }
inline bool isBlank(std::string_view text) { return trimView(text).empty(); }

// Number of characters (code points) of UTF-8 text; every character the
// texts use lies in the Basic Multilingual Plane, so this equals the page's
// string length.
std::size_t charCount(std::string_view text);

// Text without its last character (code point); "" for "".
std::string_view dropLastChar(std::string_view text);

// The first character (code point) of non-empty UTF-8 text and its byte length.
char32_t firstChar(std::string_view text, std::size_t& length);
// Whether the page's trim removes this character.
bool isWhiteSpaceChar(char32_t c);

// Replaces every occurrence of `from` (non-empty) left to right; replaced text
// is not searched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

// Joins with a separator.
std::string join(const std::vector<std::string>& items, std::string_view separator);

}  // namespace hoshido::texts
