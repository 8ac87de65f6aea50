#pragma once
// Display terms: the fixed vocabulary of technical terms and star names the
// user may rename, the lookups of a display name, and the substitution of
// renamed terms inside finished text.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hoshido::texts {

struct TermGroupInfo {
  std::string_view id;
  std::string_view label;
};

inline constexpr std::array<TermGroupInfo, 3> kTermGroups = {{
    {"term", "基本用語"}, {"shusei", "十大主星の星名"}, {"jusei", "十二大従星の星名"}}};

struct TermDefinition {
  std::string_view key;
  std::string_view defaultLabel;
  std::string_view hint;
  std::string_view group;
};

// The 39 overridable terms, grouped and ordered for display.
inline constexpr std::array<TermDefinition, 39> kTermDefinitions = {{
    {"centerStar", "中心星", "陽占・胸の星（例: 主星）", "term"},
    {"nikkan", "日干", "命式の中心の干（例: 日主）", "term"},
    {"getsushiZokan", "月支蔵干", "中心星の由来（例: 月支元命・元命）", "term"},
    {"insen", "陰占", "干支の命式表", "term"},
    {"yosen", "陽占", "星の命式", "term"},
    {"jintaiSeizu", "人体星図", "陽占の図（例: 人体図）", "term"},
    {"zokan", "蔵干", "支に内蔵される干", "term"},
    {"tenchusatsu", "天中殺", "例: 天冲殺・空亡", "term"},
    {"shugoshin", "守護神", "調候の用神（例: 用神）", "term"},
    {"imigami", "忌神", "例: 忌神・仇神", "term"},
    {"kakukyoku", "格法・局法", "例: 格局", "term"},
    {"kakuho", "格法", "格の種別チップ（例: 格）", "term"},
    {"kyokuho", "局法", "局の種別チップ（例: 局）", "term"},
    {"daiun", "大運", "10年ごとの後天運", "term"},
    {"nenun", "年運", "1年ごとの後天運", "term"},
    {"uchuban", "宇宙盤", "行動領域の羅針盤", "term"},
    {"suuriho", "数理法", "五行エネルギーの点数化", "term"},
    {"star:貫索星", "貫索星", "", "shusei"},
    {"star:石門星", "石門星", "", "shusei"},
    {"star:鳳閣星", "鳳閣星", "", "shusei"},
    {"star:調舒星", "調舒星", "", "shusei"},
    {"star:禄存星", "禄存星", "", "shusei"},
    {"star:司禄星", "司禄星", "", "shusei"},
    {"star:車騎星", "車騎星", "", "shusei"},
    {"star:牽牛星", "牽牛星", "", "shusei"},
    {"star:龍高星", "龍高星", "", "shusei"},
    {"star:玉堂星", "玉堂星", "", "shusei"},
    {"star:天報星", "天報星", "例: 胎", "jusei"},
    {"star:天印星", "天印星", "例: 養", "jusei"},
    {"star:天貴星", "天貴星", "例: 長生", "jusei"},
    {"star:天恍星", "天恍星", "例: 沐浴", "jusei"},
    {"star:天南星", "天南星", "例: 冠帯", "jusei"},
    {"star:天禄星", "天禄星", "例: 建禄", "jusei"},
    {"star:天将星", "天将星", "例: 帝旺", "jusei"},
    {"star:天堂星", "天堂星", "例: 衰", "jusei"},
    {"star:天胡星", "天胡星", "例: 病", "jusei"},
    {"star:天極星", "天極星", "例: 死", "jusei"},
    {"star:天庫星", "天庫星", "例: 墓", "jusei"},
    {"star:天馳星", "天馳星", "例: 絶", "jusei"},
}};

// The user's names for terms (`labelOverrides`), in stored order.
using LabelOverrides = std::vector<std::pair<std::string, std::string>>;
// Term key → default label.
using DefaultLabels = std::map<std::string, std::string, std::less<>>;

// The default label of every term definition.
const DefaultLabels& defaultTermLabels();

struct TermPair {
  std::string from;
  std::string to;
  friend bool operator==(const TermPair&, const TermPair&) = default;
};
using TermPairs = std::vector<TermPair>;

// The replacements the overrides ask for: default label → trimmed name (and,
// for a star whose name ends in 星, the name without 星 as well), longest
// `from` first, equal lengths in stored order.
TermPairs termPairs(const LabelOverrides& overrides, const DefaultLabels& defaults = defaultTermLabels());
// Applies the pairs in order, each to the result of the previous one.
std::string applyTerms(std::string_view text, const TermPairs& pairs);
std::vector<std::string> applyTermsToList(const std::vector<std::string>& list, const TermPairs& pairs);

}  // namespace hoshido::texts
