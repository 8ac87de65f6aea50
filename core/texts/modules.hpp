#pragma once
// The overall diagnosis (総合診断): eight fixed modules, five of which pick a
// text of the bundle by a key computed from the chart and three of which are
// built from the chart, the luck periods and the annual rows (built_modules).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"
#include "texts/tables.hpp"
#include "texts/terms.hpp"

namespace hoshido::texts {

// What a module reads. The lists may be absent (a module that needs one then
// shows its fallback); `year` and `month` are today's civil year and month,
// given by the caller.
struct ModuleContext {
  const engine::Meishiki* meishiki = nullptr;
  const engine::Daiun* daiun = nullptr;
  const std::vector<engine::FortuneRow>* nenun = nullptr;
  std::string_view ageDisplayMode = engine::kDefaultAgeDisplayMode;
  int year = 0;
  int month = 1;
};

// ---- Select keys (modules.cpp) and builds (built_modules.cpp) ----------------
// Each is called with a context that has a chart.

// Thrown by a build that cannot complete; composeModule shows the fallback.
struct ModuleBuildFailure {};

std::optional<std::string> centerStarKey(const ModuleContext& context);
std::optional<std::string> dayStemKey(const ModuleContext& context);
std::optional<std::string> dominantElementKey(const ModuleContext& context);
std::optional<std::string> luckDirectionKey(const ModuleContext& context);
std::optional<std::string> wealthStarsKey(const ModuleContext& context);
ModuleText buildLifeBiorhythm(const ModuleContext& context, Tone tone);
ModuleText buildKeyPersons(const ModuleContext& context, Tone tone);
ModuleText buildMajorTurningPoints(const ModuleContext& context, Tone tone);

// ---- The eight modules ---------------------------------------------------------

// A module either picks a text of the bundle by the key it computes from the
// chart, or builds its text; exactly one of the two is set.
struct ModuleDefinition {
  std::string_view id;
  std::string_view title;
  std::string_view description;
  std::string_view basis;
  std::optional<std::string> (*selectKey)(const ModuleContext&) = nullptr;
  ModuleText (*build)(const ModuleContext&, Tone) = nullptr;
};

// In their fixed order; the ids are declared here alone.
inline constexpr std::array<ModuleDefinition, kFortuneModuleCount> kFortuneModules = {{
    {"basicPersonality", "① 基本性格", "陽占の中心星から導く、表に現れる人柄と行動の核。", "陽占（人体星図）中心星",
     centerStarKey},
    {"innerEssence", "② 裏の本質", "陰占・日干から導く、表には出にくい内面の精神性と本音。", "陰占 日干・蔵干",
     dayStemKey},
    {"insenGogyo", "③ 陰占命式・五行", "十干・十二支の構造と五行バランスから読む宿命の土台。",
     "陰占 三柱・五行分布／数理法 dominant", dominantElementKey},
    {"daiunStart", "④ 大運の初旬・接運", "運気が動き始める年齢と、人生のターニングポイントの読み方。", "大運 立運・順逆",
     luckDirectionKey},
    {"lifeBiorhythm", "⑤ 一生のバイオリズム", "大運10年ごとの運気の波（エネルギーの高低）と乗りこなし方。",
     "数理法 総エネルギー量・十二大従星", nullptr, buildLifeBiorhythm},
    {"wealthFortune", "⑥ どんな金運か", "財星（禄存・司禄）の有無と位置から読む財運の質と育て方。", "陽占 禄存星・司禄星",
     wealthStarsKey},
    {"keyPersons", "⑦ 人生を導く重要人物", "守護神に該当する十干から読む、あなたを支え導くキーパーソン。",
     "調候守護神・六親法", nullptr, buildKeyPersons},
    {"majorTurningPoints", "⑧ 今後の重大転機と日付", "天剋地冲・律音・納音が巡る時期から読む人生の大きな節目。",
     "後天運の位相法（天剋地冲ほか）", nullptr, buildMajorTurningPoints},
}};

constexpr bool modulesWellFormed() {
  for (std::size_t i = 0; i < kFortuneModules.size(); ++i) {
    const ModuleDefinition& m = kFortuneModules[i];
    if (m.id.empty() || (m.selectKey == nullptr) == (m.build == nullptr)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kFortuneModules[j].id == m.id) return false;
    }
  }
  return true;
}
static_assert(modulesWellFormed(), "each module has its own id and either a select key or a build");

// The ids in their fixed order.
constexpr std::array<std::string_view, kFortuneModuleCount> fortuneModuleIds() {
  std::array<std::string_view, kFortuneModuleCount> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kFortuneModules[i].id;
  return ids;
}

// The definition of a module id, or nullptr.
const ModuleDefinition* fortuneModule(std::string_view id);
// Its place in kFortuneModules (and in the installed texts), or -1.
int fortuneModuleIndex(std::string_view id);

// The text of a module for a chart: a build's result, or the variant of the
// select key (with the tone's overlay when there is one); the fallback when a
// build or key fails or the key has no variant.
ModuleText composeModule(const ModuleDefinition& definition, const ModuleContext& context, Tone tone = Tone::standard);

// Shared templates of the settings (`customTexts`): module id → lines.
using ModuleTemplates = std::map<std::string, std::vector<std::string>, std::less<>>;

struct ModuleOutput {
  std::string heading;
  std::vector<std::string> paragraphs;
  bool isCustom = false;
};

// What screens and the report show for a module before a client's rewrite:
// the shared template when it has a non-blank line, else the composed text
// (the fallback without a context) with the user's term names applied.
ModuleOutput resolveModuleOutput(std::string_view id, const ModuleContext* context, const ModuleTemplates& templates,
                                 Tone tone, const TermPairs& pairs);

// The sentence for an interaction kind meeting a chart pillar ("年支", "月支",
// "日支"); other labels count as 日支 for clashes.
std::string_view phenomenonText(std::string_view kind, std::string_view pillarLabel);

// The module title without its leading circled numerals, digits and spaces.
std::string_view moduleDisplayTitle(std::string_view title);

}  // namespace hoshido::texts
