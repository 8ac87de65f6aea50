/*
 * Shortens text to a byte limit without splitting a UTF-8 character, and makes a file name from a
 * document title by replacing separators and control bytes, trimming, then capping the result.
 */
#include "display_text.hpp"

namespace hoshido::host {

namespace {

constexpr std::string_view kEllipsis = "…";

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string capped(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  if (maxBytes < kEllipsis.size()) return "";
  // The UTF-8 ellipsis takes three bytes, so with maxBytes 8 the kept prefix is at most 5 bytes,
  // and the result never exceeds maxBytes.
  std::size_t end = maxBytes - kEllipsis.size();
  while (end > 0 && isContinuationByte(text[end])) --end;
  return std::string(text.substr(0, end)) + std::string(kEllipsis);
}

std::string pdfFileName(std::string_view documentTitle) {
  std::string name;
  name.reserve(documentTitle.size());
  for (char c : documentTitle) {
    const auto byte = static_cast<unsigned char>(c);
    // The full-width slash is three bytes, so the name can outgrow its reserve.
    if (c == '/') name += "／";
    else if (byte < 0x20 || byte == 0x7F) name += ' ';
    else name += c;
  }
  // Leading spaces and dots are trimmed but only trailing spaces, so " .a. " becomes "a.".
  const auto first = name.find_first_not_of(" .");  // no hidden or blank name
  const auto last = name.find_last_not_of(' ');
  if (first == std::string::npos) return "HOSHIDO";
  return capped(std::string_view(name).substr(first, last - first + 1), kMaxFileNameBytes);
}

}  // namespace hoshido::host
