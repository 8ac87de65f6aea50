#pragma once
// Hidden stems (蔵干) and the 陰占 part of a chart: the hidden-stem table with
// its selection by day count, and the pillars with their hidden stems.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/cycle.hpp"

namespace hoshido::engine {

// A short list kept inline (hidden stems of a branch, harming stems, …), so a
// chart record needs no allocation for them.
template <class T, std::size_t N>
class SmallList {
 public:
  constexpr void push_back(const T& value) {
    if (size_ < N) items_[size_++] = value;
    else overflowed_ = true;
  }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool overflowed() const { return overflowed_; }
  constexpr const T& operator[](std::size_t i) const { return items_[i]; }
  constexpr const T* begin() const { return items_.data(); }
  constexpr const T* end() const { return items_.data() + size_; }
  constexpr bool contains(const T& value) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (items_[i] == value) return true;
    }
    return false;
  }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

using StemList = SmallList<int, 3>;

// Stem index of a glyph such as "甲", or -1; usable in constant expressions.
constexpr int stemOfGlyph(std::string_view glyph) {
  for (std::size_t i = 0; i < kStemGlyphs.size(); ++i) {
    if (kStemGlyphs[i] == glyph) return static_cast<int>(i);
  }
  return -1;
}

struct ZokanSegment {
  int untilDay = 31;
  int kan = 0;
};

struct ZokanEntry {
  SmallList<ZokanSegment, 3> segments;  // selected: first with day count <= untilDay
  StemList nijuhachigen;                // the same stems in segment order
};

struct ZokanTable {
  std::array<ZokanEntry, 12> entries{};  // by branch index
  constexpr const ZokanEntry& operator[](int shi) const { return entries[static_cast<std::size_t>(shi)]; }
};

// Builds a table from its compact form: per branch, "untilDay stem" pairs
// such as "9癸 12辛 31己". A token that does not read as a pair yields a
// segment with kan -1, which the table check rejects.
constexpr ZokanTable makeZokanTable(const std::array<std::string_view, 12>& compact) {
  ZokanTable table;
  for (std::size_t shi = 0; shi < 12; ++shi) {
    std::string_view rest = compact[shi];
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      const std::string_view token = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
      if (token.empty()) continue;
      std::size_t digits = 0;
      int untilDay = 0;
      while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') {
        untilDay = untilDay * 10 + (token[digits] - '0');
        ++digits;
      }
      const int kan = digits == 0 ? -1 : stemOfGlyph(token.substr(digits));
      table.entries[shi].segments.push_back({untilDay, kan});
      table.entries[shi].nijuhachigen.push_back(kan);
    }
  }
  return table;
}

// The hidden-stem table both built-in schools use.
inline constexpr ZokanTable kStandardZokanTable = makeZokanTable({
    "31癸",           // 子
    "9癸 12辛 31己",  // 丑
    "7戊 14丙 31甲",  // 寅
    "31乙",           // 卯
    "9乙 12癸 31戊",  // 辰
    "5戊 14庚 31丙",  // 巳
    "19己 31丁",      // 午
    "9丁 12乙 31己",  // 未
    "10戊 13壬 31庚", // 申
    "31辛",           // 酉
    "9辛 12丁 31戊",  // 戌
    "12甲 31壬",      // 亥
});

// What is wrong with a hidden-stem table, checked in this order: the total of
// the nijuhachigen lists, then per branch the ascending thresholds and the
// open last segment.
struct ZokanTableFault {
  enum Kind { none, total, notAscending, lastNotOpen, badEntry } kind = none;
  int branch = -1;
  int totalStems = 0;
};

constexpr ZokanTableFault zokanTableFault(const ZokanTable& table) {
  int total = 0;
  for (const ZokanEntry& e : table.entries) total += static_cast<int>(e.nijuhachigen.size());
  for (const ZokanEntry& e : table.entries) total += e.segments.overflowed() ? 1 : 0;
  if (total != 28) return {ZokanTableFault::total, -1, total};
  for (int shi = 0; shi < 12; ++shi) {
    const ZokanEntry& e = table[shi];
    for (std::size_t i = 1; i < e.segments.size(); ++i) {
      if (e.segments[i].untilDay <= e.segments[i - 1].untilDay) return {ZokanTableFault::notAscending, shi, total};
    }
    if (e.segments.empty() || e.segments[e.segments.size() - 1].untilDay != 31) {
      return {ZokanTableFault::lastNotOpen, shi, total};
    }
    for (const ZokanSegment& s : e.segments) {
      if (s.kan < 0 || s.kan > 9) return {ZokanTableFault::badEntry, shi, total};
    }
  }
  return {};
}
static_assert(zokanTableFault(kStandardZokanTable).kind == ZokanTableFault::none);

// The user-facing message for a malformed table ("蔵干表の整合性エラー: …"), or nullopt.
std::optional<std::string> zokanTableError(const ZokanTable& table);

// Kan of the segment selected by a day count, clamped to 1–31.
constexpr int selectZokan(const ZokanEntry& entry, int days) {
  const int d = days < 1 ? 1 : (days > 31 ? 31 : days);
  for (const ZokanSegment& s : entry.segments) {
    if (d <= s.untilDay) return s.kan;
  }
  return entry.segments.empty() ? -1 : entry.segments[entry.segments.size() - 1].kan;
}

template <class T>
struct PillarValues {
  T year{};
  T month{};
  T day{};
};

// 陰占: the three pillars with the selected and all hidden stems of their branches.
struct Insen {
  PillarValues<Kanshi> pillars;
  PillarValues<int> zokan;
  PillarValues<StemList> nijuhachigen;
};

}  // namespace hoshido::engine
