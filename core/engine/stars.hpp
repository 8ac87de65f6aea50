#pragma once
// The star chart (陽占): main stars (十大主星) named by the element relation
// from the day stem, subordinate stars (十二大従星) by the branch's place in
// the day stem's twelve-step cycle, and the eight positions of a chart.
#include <array>
#include <string_view>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"

namespace hoshido::engine {

// Indexed by 2·relation + (0 same yin-yang, 1 different); the star's element
// index equals the relation value (貫索・石門 木 … 龍高・玉堂 水).
inline constexpr std::array<std::string_view, 10> kShuseiNames = {
    "貫索星", "石門星", "鳳閣星", "調舒星", "禄存星", "司禄星", "車騎星", "牽牛星", "龍高星", "玉堂星"};

// In cycle order from 天貴星, with their energy points.
inline constexpr std::array<std::string_view, 12> kJuseiNames = {
    "天貴星", "天恍星", "天南星", "天禄星", "天将星", "天堂星", "天胡星", "天極星", "天庫星", "天馳星", "天報星", "天印星"};
inline constexpr std::array<int, 12> kJuseiEnergies = {9, 7, 10, 11, 12, 8, 4, 2, 5, 1, 3, 6};
// Branch at which 天貴星 stands, by day stem (戊 shares 丙's, 己 shares 丁's).
inline constexpr std::array<int, 10> kJuseiStartBranch = {11, 6, 2, 9, 2, 9, 5, 0, 8, 3};

constexpr int shuseiIndex(int dayKan, int kan) {
  const int relation = static_cast<int>(elementRelation(stemElement(dayKan), stemElement(kan)));
  return relation * 2 + ((dayKan - kan) % 2 == 0 ? 0 : 1);
}
constexpr int shuseiElementIndex(int shuseiIdx) { return shuseiIdx / 2; }

// Yang day stems run forward through the branches, yin day stems backward.
constexpr int juseiIndex(int dayKan, int shi) {
  const int start = kJuseiStartBranch[static_cast<std::size_t>(dayKan)];
  return isYangStem(dayKan) ? floorMod(shi - start, 12) : floorMod(start - shi, 12);
}

constexpr std::string_view shuseiOf(int dayKan, int kan) {
  return kShuseiNames[static_cast<std::size_t>(shuseiIndex(dayKan, kan))];
}
constexpr std::string_view juseiOf(int dayKan, int shi) {
  return kJuseiNames[static_cast<std::size_t>(juseiIndex(dayKan, shi))];
}
constexpr int juseiEnergyAt(int dayKan, int shi) {
  return kJuseiEnergies[static_cast<std::size_t>(juseiIndex(dayKan, shi))];
}

// Element glyph of a main star by name; "" for anything else.
std::string_view starElement(std::string_view star);
// Energy points of a subordinate star by name; 0 for anything else.
int juseiEnergy(std::string_view star);
// Index of a main star name in kShuseiNames, or -1.
int shuseiIndexOf(std::string_view star);

struct Yosen {
  struct Stars {
    std::string_view north;   // 頭: year stem
    std::string_view center;  // 胸: month branch's selected hidden stem
    std::string_view south;   // 腹: month stem
    std::string_view east;    // 左手: day branch's selected hidden stem
    std::string_view west;    // 右手: year branch's selected hidden stem
  } stars;
  struct Jusei {
    std::string_view early;   // 初年期: year branch
    std::string_view middle;  // 中年期: day branch
    std::string_view late;    // 晩年期: month branch
  } jusei;
};

Yosen computeYosen(const Insen& insen);

}  // namespace hoshido::engine
