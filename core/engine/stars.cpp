/*
 * Looks up star names in the header's tables and builds the star chart from the yin chart. The
 * five main stars compare the day stem with the year and month stems and with the selected hidden
 * stems. The three subordinate stars compare the day stem with the year, day and month branches.
 */
#include "engine/stars.hpp"

#include <algorithm>

namespace hoshido::engine {

int shuseiIndexOf(std::string_view star) {
  const auto it = std::find(kShuseiNames.begin(), kShuseiNames.end(), star);
  return it == kShuseiNames.end() ? -1 : static_cast<int>(it - kShuseiNames.begin());
}

std::string_view starElement(std::string_view star) {
  const int index = shuseiIndexOf(star);
  // An unknown name yields an empty view. For a known name, the element is its table index halved.
  return index < 0 ? std::string_view{} : elementGlyph(shuseiElementIndex(index));
}

int juseiEnergy(std::string_view star) {
  const auto it = std::find(kJuseiNames.begin(), kJuseiNames.end(), star);
  // An unknown name scores 0.
  return it == kJuseiNames.end() ? 0 : kJuseiEnergies[static_cast<std::size_t>(it - kJuseiNames.begin())];
}

Yosen computeYosen(const Insen& insen) {
  const auto& p = insen.pillars;
  const int dayKan = p.day.kan;
  Yosen y;
  y.stars.north = shuseiOf(dayKan, p.year.kan);
  y.stars.center = shuseiOf(dayKan, insen.zokan.month);
  y.stars.south = shuseiOf(dayKan, p.month.kan);
  y.stars.east = shuseiOf(dayKan, insen.zokan.day);
  y.stars.west = shuseiOf(dayKan, insen.zokan.year);
  y.jusei.early = juseiOf(dayKan, p.year.shi);
  y.jusei.middle = juseiOf(dayKan, p.day.shi);
  y.jusei.late = juseiOf(dayKan, p.month.shi);
  return y;
}

}  // namespace hoshido::engine
