/*
 * Computes the readings derived from a chart's pillars: void branches from the day index, the
 * energy tally of six stems against three branches, the guardian stems with their harming stems
 * and where each appears, and the special patterns. The guardian table is written as compact glyph
 * rows. A static_assert checks those rows at compile time, and at run time they are parsed once
 * into the vector table that computeShugoshin reads by day stem and month branch. matchKakukyoku
 * evaluates one test per rule and keeps those that pass.
 */
#include "engine/readings.hpp"

namespace hoshido::engine {

namespace {

// Indexed by the day pillar's decade, ⌊(index mod 60)/10⌋: day index 23 is decade 2, which gives
// the third group, whose branches tenchusatsuBranches returns as 6 and 7.
inline constexpr std::array<std::string_view, 6> kTenchusatsuGroups = {"戌亥", "申酉", "午未", "辰巳", "寅卯", "子丑"};

// 調候守護神表, compact: per day stem, twelve "primary secondary" glyph pairs
// for the month branches 子 … 亥.
inline constexpr std::array<std::string_view, 10> kShugoshinRows = {
    "丁庚 丁庚 丙癸 庚丙 庚壬 癸庚 癸庚 癸庚 庚丁 庚丁 庚丁 庚丁",  // 甲
    "丙戊 丙戊 丙癸 丙癸 癸丙 癸丙 癸丙 癸丙 丙癸 癸丙 癸辛 丙戊",  // 乙
    "壬戊 壬甲 壬庚 壬己 壬甲 壬庚 壬庚 壬庚 壬戊 壬癸 甲壬 甲戊",  // 丙
    "甲庚 甲庚 甲庚 庚甲 甲庚 甲庚 壬庚 甲壬 甲庚 甲庚 甲庚 甲庚",  // 丁
    "丙甲 丙甲 丙甲 丙甲 甲丙 甲丙 壬甲 癸甲 丙癸 丙癸 甲丙 甲丙",  // 戊
    "丙甲 丙甲 丙庚 甲癸 丙癸 癸丙 癸丙 癸丙 丙癸 丙癸 甲丙 丙甲",  // 己
    "丁甲 丙丁 戊甲 丁甲 甲丁 壬戊 壬癸 丁甲 丁甲 丁甲 甲壬 丁丙",  // 庚
    "丙戊 丙壬 己壬 壬甲 壬甲 壬甲 壬己 壬庚 壬甲 壬甲 壬甲 壬丙",  // 辛
    "戊丙 丙丁 庚丙 戊辛 甲庚 壬辛 癸庚 辛甲 戊丁 甲庚 甲丙 戊丙",  // 壬
    "丙辛 丙丁 辛丙 庚辛 丙辛 辛庚 庚辛 庚辛 丁甲 辛丙 辛甲 庚辛",  // 癸
};

constexpr std::size_t kGlyphBytes = 3;  // every stem glyph is three bytes of UTF-8

// Cells of one compact row; a pair that does not read as two stems gives -1s.
constexpr SmallList<ShugoshinCell, 13> parseShugoshinRow(std::string_view row) {
  // Tokens are split on single spaces, and empty tokens from repeated spaces are skipped. A token
  // that is not exactly two glyphs long still adds a cell, of -1s, so the count check sees it.
  SmallList<ShugoshinCell, 13> cells;
  while (!row.empty()) {
    const std::size_t space = row.find(' ');
    const std::string_view token = row.substr(0, space);
    row = space == std::string_view::npos ? std::string_view{} : row.substr(space + 1);
    if (token.empty()) continue;
    if (token.size() != 2 * kGlyphBytes) {
      cells.push_back({-1, -1});
      continue;
    }
    cells.push_back({stemOfGlyph(token.substr(0, kGlyphBytes)), stemOfGlyph(token.substr(kGlyphBytes))});
  }
  return cells;
}

// Runs at compile time through the static_assert below, so a row without twelve cells or with a
// negative stem stops the build. The 0–9 range is checked only at run time, by
// shugoshinTableError.
constexpr bool compactShugoshinIsWellFormed() {
  for (std::string_view row : kShugoshinRows) {
    const auto cells = parseShugoshinRow(row);
    if (cells.size() != 12) return false;
    for (const ShugoshinCell& c : cells) {
      if (c.primary < 0 || c.secondary < 0) return false;
    }
  }
  return true;
}
static_assert(compactShugoshinIsWellFormed());

// Hidden presence looks at every hidden stem listed for the three branches, not only the selected
// ones.
StemPresence presenceOf(int kan, const Insen& insen) {
  const auto& p = insen.pillars;
  const auto& hidden = insen.nijuhachigen;
  return {kan, p.year.kan == kan || p.month.kan == kan || p.day.kan == kan,
          hidden.year.contains(kan) || hidden.month.contains(kan) || hidden.day.contains(kan)};
}

bool generates(int fromElement, int toElement) {
  return elementRelation(fromElement, toElement) == ElementRelation::iGenerate;
}

constexpr int kWood = 0, kFire = 1, kMetal = 3, kWater = 4;

}  // namespace

bool flowsIntoWood(std::string_view s0, std::string_view s1, std::string_view s2) {
  const int e0 = elementIndex(starElement(s0));
  const int e1 = elementIndex(starElement(s1));
  const int e2 = elementIndex(starElement(s2));
  // A star name with no known element gives a negative index and never matches.
  if (e0 < 0 || e1 < 0 || e2 < 0) return false;
  // The flow may run either way along the line, as long as its last star in the direction of
  // generation is 木.
  return (generates(e0, e1) && generates(e1, e2) && e2 == kWood) ||
         (generates(e2, e1) && generates(e1, e0) && e0 == kWood);
}

bool starsPairElements(std::string_view s0, std::string_view s1, int a, int b) {
  const int e0 = elementIndex(starElement(s0));
  const int e1 = elementIndex(starElement(s1));
  return (e0 == a && e1 == b) || (e0 == b && e1 == a);
}

bool holdsHalf(const Suuriho& s, int element) {
  // Compared as 2·x ≥ total, so no division is needed: with a total of 200, an element of 100
  // holds, and a total of 0 never does.
  return s.total > 0 && 2 * s.byGogyo[static_cast<std::size_t>(element)] >= s.total;
}

Tenchusatsu computeTenchusatsu(int dayIndex, int yearShi, int monthShi) {
  Tenchusatsu t;
  t.branches = tenchusatsuBranches(dayIndex);
  t.group = kTenchusatsuGroups[static_cast<std::size_t>(floorMod(dayIndex, 60) / 10)];
  t.hasBirthYear = yearShi == t.branches[0] || yearShi == t.branches[1];
  t.hasBirthMonth = monthShi == t.branches[0] || monthShi == t.branches[1];
  return t;
}

Suuriho computeSuuriho(const Insen& insen) {
  const auto& p = insen.pillars;
  const std::array<int, 6> stems = {p.year.kan, p.month.kan, p.day.kan,
                                    insen.zokan.year, insen.zokan.month, insen.zokan.day};
  const std::array<int, 3> branches = {p.year.shi, p.month.shi, p.day.shi};
  Suuriho s;
  // Each of the six stems is scored against the three branches, and its subtotal is added to the
  // stem's element.
  for (std::size_t i = 0; i < stems.size(); ++i) {
    SuurihoRow& row = s.breakdown[i];
    row.source = kSuurihoSources[i];
    row.kan = stems[i];
    for (std::size_t j = 0; j < 3; ++j) {
      row.points[j] = juseiEnergyAt(row.kan, branches[j]);
      row.subtotal += row.points[j];
    }
    s.byGogyo[static_cast<std::size_t>(stemElement(row.kan))] += row.subtotal;
  }
  // Only a strictly greater count moves dominant from its start at 0, so a tie keeps the earlier
  // element.
  for (int element = 0; element < 5; ++element) {
    s.total += s.byGogyo[static_cast<std::size_t>(element)];
    if (s.byGogyo[static_cast<std::size_t>(element)] > s.byGogyo[static_cast<std::size_t>(s.dominant)]) {
      s.dominant = element;
    }
  }
  return s;
}

const ShugoshinTable& standardShugoshinTable() {
  static const ShugoshinTable table = [] {
    ShugoshinTable rows;
    for (std::string_view compact : kShugoshinRows) {
      const auto cells = parseShugoshinRow(compact);
      rows.emplace_back(cells.begin(), cells.end());
    }
    return rows;
  }();
  return table;
}

std::optional<std::string> shugoshinTableError(const ShugoshinTable& table) {
  // Returns the first fault found, checking in order: the row count, then each row's column count,
  // then stems outside 0–9.
  if (table.size() != 10) return "調候守護神テーブルの整合性エラー: 日干の行数が10でない";
  for (std::size_t kan = 0; kan < table.size(); ++kan) {
    if (table[kan].size() != 12) {
      return "調候守護神テーブルの整合性エラー: 日干" + std::to_string(kan) + " の列数が12でない";
    }
    for (const ShugoshinCell& c : table[kan]) {
      if (c.primary < 0 || c.primary > 9 || c.secondary < 0 || c.secondary > 9) {
        return "調候守護神テーブルの整合性エラー: 日干" + std::to_string(kan) + " に干でない値がある";
      }
    }
  }
  return std::nullopt;
}

Shugoshin computeShugoshin(const Insen& insen, const ShugoshinTable& table) {
  // at() throws std::out_of_range for a stem or branch outside the table; buildChartBundle turns
  // that into an error message.
  const ShugoshinCell cell = table.at(static_cast<std::size_t>(insen.pillars.day.kan))
                                 .at(static_cast<std::size_t>(insen.pillars.month.shi));
  Shugoshin s;
  s.primary = cell.primary;
  s.secondary = cell.secondary;
  // When both guardians share a harming stem, imigami holds it once, and detail.imigami gets one
  // entry per kept stem.
  for (int guardian : {cell.primary, cell.secondary}) {
    const int harming = harmingStem(guardian);
    if (!s.imigami.contains(harming)) s.imigami.push_back(harming);
  }
  s.detail.primary = presenceOf(cell.primary, insen);
  s.detail.secondary = presenceOf(cell.secondary, insen);
  for (int harming : s.imigami) s.detail.imigami.push_back(presenceOf(harming, insen));
  s.presence.primaryInMeishiki = s.detail.primary.tenkan || s.detail.primary.zokan;
  s.presence.secondaryInMeishiki = s.detail.secondary.tenkan || s.detail.secondary.zokan;
  return s;
}

KakukyokuList matchKakukyoku(const KakukyokuInput& chart) {
  const int dayElement = stemElement(chart.insen.pillars.day.kan);
  const Suuriho& s = chart.suuriho;
  const auto& st = chart.yosen.stars;
  // The entries follow the order of kKakukyokuRules, which the loop below pairs with them by
  // index.
  const bool matches[] = {
      holdsHalf(s, elementGenerating(dayElement)),
      holdsHalf(s, elementControlledBy(dayElement)),
      flowsIntoWood(st.north, st.center, st.south) || flowsIntoWood(st.east, st.center, st.west),
      starsPairElements(st.north, st.center, kWater, kFire) || starsPairElements(st.center, st.south, kWater, kFire),
      starsPairElements(st.north, st.center, kWood, kMetal) || starsPairElements(st.center, st.south, kWood, kMetal),
  };
  KakukyokuList list;
  for (std::size_t i = 0; i < kKakukyokuRules.size(); ++i) {
    if (matches[i]) list.push_back(kKakukyokuRules[i]);
  }
  return list;
}

}  // namespace hoshido::engine
