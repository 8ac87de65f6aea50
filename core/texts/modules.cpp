/*
 * Implements the overall-diagnosis modules. The five select-key functions derive a string key from
 * the chart. composeModule turns a definition and a context into a label and paragraphs from the
 * installed tables, and resolveModuleOutput layers shared templates and term renaming on top. A
 * module's position in kFortuneModules is also its slot in the installed module texts, so the two
 * arrays must stay aligned. phenomenonText and moduleDisplayTitle are independent helpers over
 * fixed text.
 */
#include "texts/modules.hpp"

#include "engine/cycle.hpp"
#include "texts/text_util.hpp"

namespace hoshido::texts {
namespace {

// Callers pass only ids taken from a ModuleDefinition or already checked by fortuneModule, so the
// index here is never -1.
const ModuleTexts& installedModule(std::string_view id) {
  return textTables().fortune.modules[static_cast<std::size_t>(fortuneModuleIndex(id))];
}

// Splits each entry on '\n' and asks whether any piece stays non-blank after the page-style trim.
// The condition start <= size gives an empty entry or a trailing newline one empty piece; start
// then reaches size + 1 and the loop ends.
bool hasNonBlankLine(const std::vector<std::string>& lines) {
  for (const std::string& text : lines) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      if (!isBlank(std::string_view(text).substr(start, end - start))) return true;
      start = end + 1;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> centerStarKey(const ModuleContext& context) {
  return std::string(context.meishiki->yosen.stars.center);
}

std::optional<std::string> dayStemKey(const ModuleContext& context) {
  return std::string(engine::stemGlyph(context.meishiki->insen.pillars.day.kan));
}

std::optional<std::string> dominantElementKey(const ModuleContext& context) {
  return std::string(engine::elementGlyph(context.meishiki->suuriho.dominant));
}

// The only key that can be absent: without luck periods the module shows its fallback.
std::optional<std::string> luckDirectionKey(const ModuleContext& context) {
  if (context.daiun == nullptr) return std::nullopt;
  return std::string(context.daiun->direction);
}

// Scans all five body stars for the two wealth stars. For example, 禄存星 anywhere without 司禄星 gives
// "rokuson", both give "both", and neither gives "none".
std::optional<std::string> wealthStarsKey(const ModuleContext& context) {
  const auto& s = context.meishiki->yosen.stars;
  bool rokuson = false, shiroku = false;
  for (std::string_view star : {s.north, s.center, s.south, s.east, s.west}) {
    rokuson = rokuson || star == "禄存星";
    shiroku = shiroku || star == "司禄星";
  }
  return std::string(rokuson && shiroku ? "both" : rokuson ? "rokuson" : shiroku ? "shiroku" : "none");
}

const ModuleDefinition* fortuneModule(std::string_view id) {
  const int index = fortuneModuleIndex(id);
  return index < 0 ? nullptr : &kFortuneModules[static_cast<std::size_t>(index)];
}

// Linear scan over the eight definitions; the static_assert on distinct ids makes the first match
// the only one.
int fortuneModuleIndex(std::string_view id) {
  for (std::size_t i = 0; i < kFortuneModules.size(); ++i) {
    if (kFortuneModules[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// A missing chart returns before either path, so select keys and builds may assume meishiki is
// set. Builds get no overlay here, and any exception from them, ModuleBuildFailure included,
// becomes the fallback.
ModuleText composeModule(const ModuleDefinition& definition, const ModuleContext& context, Tone tone) {
  const ModuleTexts& texts = installedModule(definition.id);
  if (context.meishiki == nullptr) return texts.fallback;
  if (definition.build != nullptr) {
    try {
      return definition.build(context, tone);
    } catch (...) {
      return texts.fallback;
    }
  }
  // A thrown key and a nullopt key both lead to the fallback.
  std::optional<std::string> key;
  try {
    key = definition.selectKey(context);
  } catch (...) {
    key.reset();
  }
  if (!key) return texts.fallback;
  const ModuleText* variant = texts.variants.find(*key);
  const ModuleText& chosen = variant != nullptr ? *variant : texts.fallback;
  // The overlay key is "id:key", such as "wealthFortune:both". An overlay that is present but
  // empty is ignored. A used overlay keeps the chosen label, which is the fallback's label when
  // the key had no variant.
  if (tone != Tone::standard) {
    const std::string overlayKey = std::string(definition.id) + ":" + *key;
    const Paragraphs* overlay = textTables().fortune.toneOverlays[overlayIndex(tone)].find(overlayKey);
    if (overlay != nullptr && !overlay->empty()) return {chosen.label, *overlay};
  }
  return chosen;
}

// An unknown id yields an empty output with isCustom false. A template wins only if some line is
// non-blank; it is returned under the fixed title without term renaming, while composed text is
// renamed.
ModuleOutput resolveModuleOutput(std::string_view id, const ModuleContext* context, const ModuleTemplates& templates,
                                 Tone tone, const TermPairs& pairs) {
  const ModuleDefinition* definition = fortuneModule(id);
  if (definition == nullptr) return {};
  if (const auto it = templates.find(id); it != templates.end() && hasNonBlankLine(it->second)) {
    return {std::string(definition->title), it->second, true};
  }
  const ModuleText text =
      context != nullptr ? composeModule(*definition, *context, tone) : installedModule(id).fallback;
  return {applyTerms(text.label, pairs), applyTermsToList(text.paragraphs, pairs), false};
}

// Kinds in the clash table choose by pillar, and any label but 年支 or 月支 takes the 日支 column. Any
// other kind gets one of two fixed sentences: the 日支 one, or a shared one for every other label.
std::string_view phenomenonText(std::string_view kind, std::string_view pillarLabel) {
  struct Row {
    std::string_view kind;
    std::array<std::string_view, 3> byPillar;  // 年支, 月支, 日支
  };
  static constexpr std::array<Row, 5> kClashes = {{
      {"天剋地冲",
       {"仕事や社会活動における強制終了と劇的な新再生。これまでの肩書きや環境がガラガラと崩れ、強制的に新たなステージへ"
        "脱皮させられる激震期",
        "人生の足場や家系の強烈なスクラップ＆ビルド。自分の意志とは関係なく、住環境や身内の基盤が根本からひっくり返るよ"
        "うな大激変",
        "プライベートやパートナーシップの徹底的な破壊と再生。自己の価値観や最も身近な人間関係が激しく揺さぶられ、生まれ"
        "変わるような脱皮"}},
      {"対冲",
       {"社会・仕事における方針の対立と決別。正反対の力と対峙し、古い路線を一度フラットな更地に戻すような分離の波",
        "これまでの環境や身内との関係における『決別とリセット』。古い執着を断ち切り、足場を一度フラットな更地に戻すよう"
        "な分離の波",
        "パートナーや価値観との対立・離反。最も身近な関係を正面から見つめ直し、距離感を再設定する見直しの波"}},
      {"刑",
       {"社会的なトラブル・摩擦。契約や立場をめぐる泥臭い調整や、組織内での意見の衝突に手を焼きやすい時期",
        "身内や仕事の足場における『不調和と泥臭い対立調整』。崩壊するわけではなく、人間関係の摩擦や意見の衝突、板挟みの"
        "ストレスによる内面的な修正・諍い",
        "プライベートでの諍い・不和。近しい相手との細かな摩擦や、自分自身の内面で生じる葛藤の調整"}},
      {"害",
       {"社会の場で足を引っ張られやすい暗示。良かれと思った行動がタイミングを外し、小さなロスを生みやすい時期",
        "身内・身近な環境での善意のすれ違い。気遣いが空回りし、足元で小さな綻びが起きやすい時期",
        "プライベートでの噛み合わなさ。先回りの気遣いが裏目に出やすく、意思疎通の精度が問われる時期"}},
      {"破",
       {"仕事の計画や段取りが崩れやすい暗示。予定変更やリスケが起きやすく、柔軟な再構築が求められる時期",
        "生活リズムや家庭の段取りの乱れ。約束や予定が流れやすく、形あるものに小さなヒビが入りやすい時期",
        "プライベートの計画やリズムの噛み合わせの乱れ。記念日や約束の行き違いに注意が要る時期"}},
  }};
  for (const Row& row : kClashes) {
    if (row.kind != kind) continue;
    if (pillarLabel == "年支") return row.byPillar[0];
    if (pillarLabel == "月支") return row.byPillar[1];
    return row.byPillar[2];
  }
  if (pillarLabel == "日支") return "プライベートでの深い結びつき、家庭や身内の基盤が固まる安定期";
  return "周囲の協力を得て物事がガチッと形になる、ビジネスの収穫期・前進";
}

// Strips code points one at a time while they are numerals or white space, so "① 基本性格" becomes
// "基本性格". It stops at the first other character, so digits later in the title stay. The result
// views the caller's string.
std::string_view moduleDisplayTitle(std::string_view title) {
  auto isNumeral = [](char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19) ||  // digits, full-width digits
           (c >= 0x2460 && c <= 0x2473) || c == 0x24EA ||              // ① … ⑳, ⓪
           (c >= 0x3251 && c <= 0x325F) || (c >= 0x32B1 && c <= 0x32BF);  // ㉑ … ㊿
  };
  while (!title.empty()) {
    std::size_t length = 0;
    const char32_t c = firstChar(title, length);
    if (!isNumeral(c) && !isWhiteSpaceChar(c)) break;
    title.remove_prefix(length);
  }
  return title;
}

}  // namespace hoshido::texts
