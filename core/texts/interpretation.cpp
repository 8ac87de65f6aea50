/*
 * Builds a chart's appraisal sections from resolved passages and fixed sentences filled with the
 * chart's values. Each passage goes through resolve, which applies the user's overrides and the
 * tone through resolvePassage, and addPrefixed joins a chart-derived lead-in onto the passage's
 * first paragraph. The honshitsu, tekishoku and shugoshin sections are always added. Yosen and
 * jusei-period are added only when at least one of their positions or periods has text, and
 * tenchusatsu only when the options carry one whose group has text. The guardian texts and the
 * no-pattern line are read straight from textTables, so neither overrides nor tone change them.
 */
#include "texts/interpretation.hpp"

#include <string>
#include <vector>

#include "engine/stars.hpp"
#include "texts/catalogue.hpp"
#include "texts/text_util.hpp"

namespace hoshido::texts {
namespace {

// Two U+2014 and one space: the dash between a fixed prefix and its passage.
constexpr std::string_view kDash = "—— ";

// An empty passage yields an empty string, so the prefix still stands on its own.
std::string firstOf(const Paragraphs& p) { return p.empty() ? std::string{} : p.front(); }

// Adds prefix + first paragraph, then the rest unchanged.
void addPrefixed(std::vector<std::string>& out, std::string prefix, const Paragraphs& passage) {
  out.push_back(std::move(prefix) + firstOf(passage));
  for (std::size_t i = 1; i < passage.size(); ++i) out.push_back(passage[i]);
}

struct StrongestJusei {
  std::string_view star;
  std::string_view periodName;
  int energy = 0;
};

// Early, middle, late; a later period wins only with strictly more energy.
StrongestJusei strongestJusei(const engine::Yosen& yosen) {
  const std::string_view stars[] = {yosen.jusei.early, yosen.jusei.middle, yosen.jusei.late};
  StrongestJusei best{stars[0], kLifePeriods[0].name, engine::juseiEnergy(stars[0])};
  for (std::size_t i = 1; i < 3; ++i) {
    const int energy = engine::juseiEnergy(stars[i]);
    if (energy > best.energy) best = {stars[i], kLifePeriods[i].name, energy};
  }
  return best;
}

// Indexes 0 to 3 follow the order of kBodyPositions; any index of 3 or more reads west.
std::string_view positionStar(const engine::Yosen& yosen, std::size_t position) {
  switch (position) {
    case 0: return yosen.stars.north;
    case 1: return yosen.stars.south;
    case 2: return yosen.stars.east;
    default: return yosen.stars.west;
  }
}

// Any period of 2 or more reads the late star.
std::string_view periodStar(const engine::Yosen& yosen, std::size_t period) {
  return period == 0 ? yosen.jusei.early : (period == 1 ? yosen.jusei.middle : yosen.jusei.late);
}

bool standsInChart(const engine::StemPresence& p) { return p.tenkan || p.zokan; }

}  // namespace

engine::Interpretation composeInterpretation(const engine::Insen& insen, const engine::Yosen& yosen,
                                             const engine::Suuriho& suuriho, const engine::Shugoshin& shugoshin,
                                             const engine::KakukyokuList& kakukyoku, const TextOverrides& overrides,
                                             const InterpretationOptions& options) {
  (void)insen;  // the sections read the chart through its stars and readings
  const Tone tone = options.tone;
  auto resolve = [&](const std::string& id) { return resolvePassage(id, overrides, tone); };
  engine::Interpretation result;

  {
    engine::InterpretationSection s{"honshitsu", "本質・性格", {}};
    const std::string_view center = yosen.stars.center;
    addPrefixed(s.paragraphs, "中心星「" + std::string(center) + "」" + std::string(kDash),
                resolve(passageId::center(center)));
    // The strongest star names both the lead-in sentence and the passage that follows it.
    const StrongestJusei j = strongestJusei(yosen);
    addPrefixed(s.paragraphs,
                "三つの十二大従星のうち最も強い「" + std::string(j.star) + "」（" + std::string(j.periodName) + "・" +
                    std::to_string(j.energy) + "点）が精神的傾向の核です。",
                resolve(passageId::jusei(j.star)));
    result.sections.push_back(std::move(s));
  }

  {
    engine::InterpretationSection s{"yosen", "人体星図が示す対人と社会の顔", {}};
    for (std::size_t p = 0; p < kBodyPositions.size(); ++p) {
      const std::string_view star = positionStar(yosen, p);
      const Paragraphs passage = resolve(passageId::yosen(kBodyPositions[p].id, star));
      // A position whose star has no passage is skipped entirely, lead-in included.
      if (passage.empty()) continue;
      addPrefixed(s.paragraphs,
                  std::string(kBodyPositions[p].name) + "の「" + std::string(star) + "」〔" +
                      std::string(kBodyPositions[p].domain) + "〕" + std::string(kDash),
                  passage);
    }
    if (!s.paragraphs.empty()) result.sections.push_back(std::move(s));
  }

  {
    engine::InterpretationSection s{"jusei-period", "人生三期の運勢エネルギー（十二大従星）", {}};
    for (std::size_t p = 0; p < kLifePeriods.size(); ++p) {
      const std::string_view star = periodStar(yosen, p);
      const Paragraphs passage = resolve(passageId::juseiPeriod(kLifePeriods[p].id, star));
      if (passage.empty()) continue;
      addPrefixed(s.paragraphs,
                  std::string(kLifePeriods[p].name) + "「" + std::string(star) + "」（エネルギー" +
                      std::to_string(engine::juseiEnergy(star)) + "点）" + std::string(kDash),
                  passage);
    }
    if (!s.paragraphs.empty()) result.sections.push_back(std::move(s));
  }

  {
    engine::InterpretationSection s{"tekishoku", "才能・適職", {}};
    // The dominant element's glyph is used both in the lead-in and as the key of the gogyo
    // passage. Its score is read from byGogyo at the enum's index.
    const std::string dominant(engine::elementGlyph(suuriho.dominant));
    addPrefixed(s.paragraphs,
                "エネルギーの主成分は" + dominant + "性（" +
                    std::to_string(suuriho.byGogyo[static_cast<std::size_t>(suuriho.dominant)]) + "点／総量" +
                    std::to_string(suuriho.total) + "点）です。",
                resolve(passageId::gogyo(dominant)));
    // No patterns gives the fixed no-pattern line. Otherwise each pattern's passage is appended
    // whole without a prefix, or a sentence built from its name and description when it has no
    // text.
    if (kakukyoku.empty()) {
      s.paragraphs.push_back(textTables().interpretation.noKakukyoku);
    } else {
      for (const engine::KakukyokuRule& pattern : kakukyoku) {
        const Paragraphs passage = resolve(passageId::kakukyoku(pattern.id));
        if (!passage.empty()) {
          s.paragraphs.insert(s.paragraphs.end(), passage.begin(), passage.end());
        } else {
          s.paragraphs.push_back("「" + std::string(pattern.name) + "」が成立しています。" +
                                 std::string(pattern.description));
        }
      }
    }
    result.sections.push_back(std::move(s));
  }

  {
    const ShugoshinTexts& g = textTables().interpretation.shugoshin;
    engine::InterpretationSection s{"shugoshin", "守護神がもたらす宿命の活かし方", {}};
    const std::string_view primary = engine::stemGlyph(shugoshin.primary);
    const engine::StemPresence& detail = shugoshin.detail.primary;
    // The primary stem's heavenly-stem presence wins over its hidden-stem presence, and otherwise
    // the none text is used. {kan} is filled with the stem's glyph.
    s.paragraphs.push_back(fillKan(detail.tenkan ? g.tenkan : (detail.zokan ? g.zokan : g.none), primary));
    if (shugoshin.presence.secondaryInMeishiki) {
      s.paragraphs.push_back(fillKan(g.secondaryPresent, engine::stemGlyph(shugoshin.secondary)));
    }
    std::vector<std::string> harming;
    // Counts a harming stem only when it appears as a heavenly or hidden stem. Several such stems
    // share one paragraph, joined by ・.
    for (const engine::StemPresence& p : shugoshin.detail.imigami) {
      if (standsInChart(p)) harming.emplace_back(engine::stemGlyph(p.target));
    }
    if (!harming.empty()) s.paragraphs.push_back(fillKan(g.imigamiPresent, join(harming, "・")));
    result.sections.push_back(std::move(s));
  }

  // A null tenchusatsu pointer, or a group without text, leaves the section out, so the birth-year
  // and birth-month sentences are also skipped.
  if (options.tenchusatsu != nullptr) {
    const engine::Tenchusatsu& t = *options.tenchusatsu;
    const Paragraphs passage = resolve(passageId::tenchusatsu(t.group));
    if (!passage.empty()) {
      engine::InterpretationSection s{"tenchusatsu", "宿命の天中殺", {}};
      addPrefixed(s.paragraphs, "天中殺グループ「" + std::string(t.group) + "」" + std::string(kDash), passage);
      if (t.hasBirthYear) {
        s.paragraphs.emplace_back(
            "また、生まれ年の支が天中殺に当たる〈生年中殺〉を宿しています。親や家系との関わり方が人生の大きなテーマと"
            "なり、家の枠を越えて生きるほど本来の器が発揮される暗示です。");
      }
      if (t.hasBirthMonth) {
        s.paragraphs.emplace_back(
            "生まれ月の支が天中殺に当たる〈生月中殺〉を宿しています。仕事や社会との関わり方に既成の型が当てはまりにくく"
            "、独自の道筋を切り開くことがそのまま開運につながる暗示です。");
      }
      result.sections.push_back(std::move(s));
    }
  }
  return result;
}

// The tenchusatsu pointer refers into the request and is read only during this call. The request's
// tone string is mapped through toneOrStandard.
engine::Interpretation composeInterpretation(const engine::InterpretationRequest& request) {
  return composeInterpretation(request.insen, request.yosen, request.suuriho, request.shugoshin, request.kakukyoku,
                               request.textOverrides,
                               InterpretationOptions{&request.tenchusatsu, toneOrStandard(request.tone)});
}

// The lambda captures nothing, so the composer it returns can be stored and called at any time.
engine::InterpretationComposer interpretationComposer() {
  return [](const engine::InterpretationRequest& request) { return composeInterpretation(request); };
}

}  // namespace hoshido::texts
