/*
 * Maps a glyph back to its position in the element, stem or branch table by linear search, giving
 * -1 when it is absent, and joins a kanshi's stem and branch glyphs into its two-glyph label.
 */
#include "engine/cycle.hpp"

#include <algorithm>

namespace hoshido::engine {

namespace {
template <std::size_t N>
int indexIn(const std::array<std::string_view, N>& table, std::string_view glyph) {
  const auto it = std::find(table.begin(), table.end(), glyph);
  return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}
}  // namespace

int elementIndex(std::string_view glyph) { return indexIn(kElementGlyphs, glyph); }
int stemIndex(std::string_view glyph) { return indexIn(kStemGlyphs, glyph); }
int branchIndex(std::string_view glyph) { return indexIn(kBranchGlyphs, glyph); }

std::string kanshiLabel(const Kanshi& k) {
  std::string label(stemGlyph(k.kan));
  label += branchGlyph(k.shi);
  return label;
}

}  // namespace hoshido::engine
