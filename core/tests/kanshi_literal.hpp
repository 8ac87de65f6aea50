#pragma once
// Test helper: a Kanshi from its two-glyph label, such as K("甲子").
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"

namespace hoshido::engine::testing {

inline Kanshi K(std::string_view label) {
  const int kan = stemIndex(label.substr(0, 3)), shi = branchIndex(label.substr(3, 3));
  for (int i = 0; i < 60; ++i) {
    if (i % 10 == kan && i % 12 == shi) return kanshiOf(i);
  }
  throw std::invalid_argument("no such kanshi: " + std::string(label));
}

inline PillarValues<Kanshi> pillars(std::string_view year, std::string_view month, std::string_view day) {
  return {K(year), K(month), K(day)};
}

}  // namespace hoshido::engine::testing
