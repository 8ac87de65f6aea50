#pragma once
// The four readings that complete a chart: void branches (天中殺), the energy
// tally (数理法), guardian stems (調候守護神) with their harming stems (忌神),
// and the special patterns (格・局).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"
#include "engine/stars.hpp"

namespace hoshido::engine {

// ---- 天中殺 ----------------------------------------------------------------

struct Tenchusatsu {
  std::string_view group;      // two branch glyphs, e.g. "戌亥"
  std::array<int, 2> branches{};
  bool hasBirthYear = false;   // 生年中殺
  bool hasBirthMonth = false;  // 生月中殺
};

// The day pillar's decade a = ⌊index/10⌋ voids branches (10 − 2a) mod 12 and the next.
constexpr std::array<int, 2> tenchusatsuBranches(int dayIndex) {
  const int first = floorMod(10 - 2 * (floorMod(dayIndex, 60) / 10), 12);
  return {first, (first + 1) % 12};
}

Tenchusatsu computeTenchusatsu(int dayIndex, int yearShi, int monthShi);

// ---- 数理法 ----------------------------------------------------------------

inline constexpr std::array<std::string_view, 6> kSuurihoSources = {
    "yearKan", "monthKan", "dayKan", "yearZokan", "monthZokan", "dayZokan"};
// Score keys by element index: 木 火 土 金 水.
inline constexpr std::array<std::string_view, 5> kSuurihoScoreKeys = {"mokku", "kaku", "doko", "ginku", "suiku"};

struct SuurihoRow {
  std::string_view source;
  int kan = 0;
  std::array<int, 3> points{};  // against the year, month and day branch
  int subtotal = 0;
};

struct Suuriho {
  int total = 0;
  std::array<int, 5> byGogyo{};  // by element index; also the `scores`
  int dominant = 0;              // element index; ties go to the earlier element
  std::array<SuurihoRow, 6> breakdown{};
};

Suuriho computeSuuriho(const Insen& insen);

// ---- 調候守護神 -------------------------------------------------------------

struct ShugoshinCell {
  int primary = 0;
  int secondary = 0;
};

// Rows by day stem (10), columns by month branch (12).
using ShugoshinTable = std::vector<std::vector<ShugoshinCell>>;

// The built-in guardian table, built once from its compact form.
const ShugoshinTable& standardShugoshinTable();
// "調候守護神テーブルの整合性エラー: …" for a malformed table, or nullopt.
std::optional<std::string> shugoshinTableError(const ShugoshinTable& table);

// The stem of the element controlling kan's element, with kan's yin-yang.
constexpr int harmingStem(int kan) { return elementControlling(stemElement(kan)) * 2 + kan % 2; }

struct StemPresence {
  int target = 0;
  bool tenkan = false;  // among the three pillar stems
  bool zokan = false;   // among all hidden stems of the three branches
};

struct Shugoshin {
  int primary = 0;
  int secondary = 0;
  StemList imigami;  // harming stems of primary and secondary, without repeats
  struct Presence {
    bool primaryInMeishiki = false;
    bool secondaryInMeishiki = false;
  } presence;
  struct Detail {
    StemPresence primary;
    StemPresence secondary;
    SmallList<StemPresence, 2> imigami;
  } detail;
};

Shugoshin computeShugoshin(const Insen& insen, const ShugoshinTable& table = standardShugoshinTable());

// ---- 格・局 ----------------------------------------------------------------

struct KakukyokuRule {
  std::string_view id;
  std::string_view name;
  std::string_view type;  // "kaku" or "kyoku"
  std::string_view description;
};

inline constexpr std::array<KakukyokuRule, 5> kKakukyokuRules = {{
    {"jusei-kaku", "従生格", "kaku",
     "日干を生じる印性の気が命式エネルギーの過半を占め、その流れに従って生かされる格。学問・継承・育成の世界で大成しやすいとされる。"},
    {"juzai-kaku", "従財格", "kaku",
     "日干が剋す財性の気が命式エネルギーの過半を占め、財の流れに従う格。現実処理・蓄財・実業の世界で大成しやすいとされる。"},
    {"houjun-kyoku", "芳順局", "kyoku",
     "陽占の縦線（頭・胸・腹）または横線（左手・胸・右手）の3星の五行が相生で流れ、その終着点が木性の星（貫索星・石門星）に納まる局。気が順流して木に結実する貴局とされる。"},
    {"suigyaku-kyoku", "推逆局", "kyoku",
     "陽占の縦線（頭・胸・腹）で、隣り合う2星が水性の星（龍高・玉堂）と火性の星（鳳閣・調舒）の組み合わせとなり、水剋火の激突が起きている局。"},
    {"suitaku-kyoku", "推拓局", "kyoku",
     "陽占の縦線（頭・胸・腹）で、隣り合う2星が木性の星（貫索・石門）と金性の星（車騎・牽牛）の組み合わせとなり、金剋木の激突が起きている局。"},
}};

using KakukyokuList = SmallList<KakukyokuRule, 5>;

struct KakukyokuInput {
  const Insen& insen;
  const Yosen& yosen;
  const Suuriho& suuriho;
};

// The tests the pattern rules are made of.
// Three stars flow by generation and end on a 木 star, read from either end.
bool flowsIntoWood(std::string_view s0, std::string_view s1, std::string_view s2);
// Two neighbouring stars are one of element a and one of element b (element indices).
bool starsPairElements(std::string_view s0, std::string_view s1, int a, int b);
// The element holds at least half of a total above 0.
bool holdsHalf(const Suuriho& s, int element);

// The matching rules, in rule order.
KakukyokuList matchKakukyoku(const KakukyokuInput& chart);

}  // namespace hoshido::engine
