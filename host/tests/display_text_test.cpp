/*
 * Checks capped and pdfFileName. capped cuts a UTF-8 string to a byte limit on a character
 * boundary and adds an ellipsis when it cuts. pdfFileName turns a title into a file name of at
 * most kMaxFileNameBytes, with path separators, control characters and leading dots handled.
 */
#include "display_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace hoshido::host {
namespace {

struct CapCase {
  std::string text;
  std::size_t maxBytes;
  std::string expected;
};

TEST(DisplayText, CapsOnACharacterBoundaryWithAnEllipsis) {
  // The ellipsis costs three bytes. At 11 bytes, 山田 (6) plus … (3) fits, but a third character
  // would need 12. At 2 bytes even the ellipsis does not fit, so the result is empty.
  const CapCase cases[] = {
      {"HOSHIDO", 7, "HOSHIDO"},
      {"HOSHIDO", 6, "HOS…"},
      // 山 is three bytes: never half a character before the ellipsis.
      {"山田花子", 12, "山田花子"},
      {"山田花子", 11, "山田…"},
      {"山田花子", 8, "山…"},
      {"山田花子", 5, "…"},
      {"山田花子", 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(capped(c.text, c.maxBytes), c.expected) << c.text << " in " << c.maxBytes;
}

TEST(DisplayText, AHugeTitleFitsTheWindowAndAFileName) {
  std::string name;
  // Six million three-byte characters make an 18,000,000-byte title, far past both limits.
  for (int i = 0; i < 6'000'000; ++i) name += "名";
  EXPECT_LE(capped(name, kMaxTitleBytes).size(), kMaxTitleBytes);
  const std::string file = pdfFileName(name + "様_算命学鑑定書");
  EXPECT_LE(file.size(), kMaxFileNameBytes);
  EXPECT_TRUE(file.ends_with("名…"));
}

TEST(DisplayText, PdfFileNameKeepsTheTitleButNoPathOrHiddenName) {
  // Slashes become full-width slashes and control characters become spaces. Leading dots are
  // dropped, and a title left blank gives HOSHIDO.
  const std::pair<std::string, std::string> cases[] = {
      {"山田花子様_算命学鑑定書", "山田花子様_算命学鑑定書"},
      {"A/B様_算命学鑑定書", "A／B様_算命学鑑定書"},
      {"../x", "／x"},  // no leading dots: the file would be hidden
      {"a\nb\tc", "a b c"},
      {"  ", "HOSHIDO"},
      {"", "HOSHIDO"},
      {"🌸様_算命学鑑定書", "🌸様_算命学鑑定書"},
  };
  for (const auto& [title, expected] : cases) EXPECT_EQ(pdfFileName(title), expected) << title;
}

}  // namespace
}  // namespace hoshido::host
