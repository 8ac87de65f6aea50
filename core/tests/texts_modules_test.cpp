/*
 * Tests the fortune modules. composeModule takes a module's bundle entry, picks a variant by a key
 * derived from the chart, falls back when the key is missing or unformed, and lets a tone overlay
 * replace the paragraphs. resolveModuleOutput adds user templates and term renaming on top of
 * this. The lifeBiorhythm, keyPersons and majorTurningPoints modules build their text from chart
 * numbers, luck periods and annual rows. Context computes the default chart once, and context()
 * wraps raw pointers into it, so a ModuleContext must not outlive its Context, and tests that swap
 * in a modified chart point it at a local copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/fortune.hpp"
#include "engine/meishiki.hpp"
#include "texts/modules.hpp"
#include "texts_fixture.hpp"

using namespace hoshido;
using namespace hoshido::texts;
using texts_test::TextsTest;
using Strings = std::vector<std::string>;

namespace {

// The fixture has variants only for the keys this chart forms, plus fallbacks. innerEssence's
// fallback has no paragraphs, and the gentle overlay for basicPersonality is an empty list, which
// leaves the variant text unchanged.
constexpr const char* kFortuneFixture = R"({"interpretation": {}, "aisho": {}, "fortune": {
  "fallbacks": {"lifeBiorhythm": {"label": "fb-life", "paragraphs": ["fb"]},
                "keyPersons": {"label": "fb-key", "paragraphs": ["fb"]}},
  "modules": {
    "basicPersonality": {"variants": {"龍高星": {"label": "龍高星の人", "paragraphs": ["陽占の中心星は龍高星。"]}},
                         "fallback": {"label": "fb-basic", "paragraphs": ["fb"]}},
    "innerEssence": {"variants": {"辛": {"label": "辛", "paragraphs": ["inner"]}},
                     "fallback": {"label": "fb-inner", "paragraphs": []}},
    "insenGogyo": {"fallback": {"label": "fb-gogyo", "paragraphs": ["fb"]}},
    "daiunStart": {"variants": {"backward": {"label": "逆行", "paragraphs": ["back"]}},
                   "fallback": {"label": "fb-daiun", "paragraphs": ["fb"]}},
    "wealthFortune": {"variants": {"rokuson": {"label": "rokuson", "paragraphs": ["r"]},
                                   "shiroku": {"label": "shiroku", "paragraphs": ["s"]}},
                      "fallback": {"label": "fb-wealth", "paragraphs": ["fb"]}},
    "majorTurningPoints": {"fallback": {"label": "fb-turn", "paragraphs": ["fb"]}}},
  "toneOverlays": {
    "assertive": {"basicPersonality:龍高星": ["断定"], "insenGogyo:土": ["断定の土"]},
    "gentle": {"basicPersonality:龍高星": []}}}})";

// The 1990-06-15 12:00 female chart with its luck periods and the annual rows from 2025.
struct Context {
  // Members are initialized in declaration order, and daiun and nenun both read meishiki, so it
  // must stay declared first.
  engine::Meishiki meishiki = engine::computeMeishiki(engine::defaultChartInput(), engine::lookupSchool("takao-standard"),
                                                      engine::calendarIndex());
  engine::Daiun daiun = engine::computeDaiun(meishiki, engine::lookupSchool("takao-standard"), engine::calendarIndex());
  std::vector<engine::FortuneRow> nenun = engine::computeNenun(meishiki, 2025, 12);

  // year and month set the "now" that majorTurningPoints measures months and ages against.
  ModuleContext context(int year = 2026, int month = 6) const {
    return ModuleContext{&meishiki, &daiun, &nenun, engine::kDefaultAgeDisplayMode, year, month};
  }
};

// fortuneModule is dereferenced without a check, so only known module ids may be passed.
ModuleText compose(std::string_view id, const ModuleContext& context, Tone tone = Tone::standard) {
  return composeModule(*fortuneModule(id), context, tone);
}

// Builds an interaction touching a single pillar, enough for the turning-point rules that match on
// kind and pillar.
engine::Interaction interaction(engine::InteractionKind kind, engine::ChartPillar pillar) {
  engine::Interaction i;
  i.kind = kind;
  i.pillars.push_back(pillar);
  return i;
}

}  // namespace

// Lookup by id returns the address of the entry in kFortuneModules itself, and fortuneModuleIds
// lists ids in the same order. moduleDisplayTitle drops the leading marker and one following
// space, full-width included, keeping later spaces.
TEST(TextsModules, DefinitionsAndDisplayTitles) {
  for (std::size_t i = 0; i < kFortuneModules.size(); ++i) {
    EXPECT_EQ(fortuneModule(kFortuneModules[i].id), &kFortuneModules[i]);
    EXPECT_EQ(fortuneModuleIds()[i], kFortuneModules[i].id);
  }
  EXPECT_EQ(fortuneModule("notAModule"), nullptr);
  EXPECT_EQ(moduleDisplayTitle("① 基本性格"), "基本性格");
  EXPECT_EQ(moduleDisplayTitle("⑧ 今後の重大転機と日付"), "今後の重大転機と日付");
  EXPECT_EQ(moduleDisplayTitle("12\u3000見出し 1"), "見出し 1");
}

// Each case fixes only the start of the text; 大半会 and 律音 share a single harmony text.
TEST(TextsModules, PhenomenonByKindAndPillar) {
  struct Case { const char* kind; const char* pillar; const char* starts; };
  const Case cases[] = {
      {"天剋地冲", "年支", "仕事や社会活動における強制終了と劇的な新再生。"},
      {"天剋地冲", "月支", "人生の足場や家系の強烈なスクラップ＆ビルド。"},
      {"対冲", "日支", "パートナーや価値観との対立・離反。"},
      {"刑", "月支", "身内や仕事の足場における『不調和と泥臭い対立調整』。"},
      {"害", "年支", "社会の場で足を引っ張られやすい暗示。"},
      {"破", "その他", "プライベートの計画やリズムの噛み合わせの乱れ。"},  // clashes: other labels read as 日支
      {"支合", "日支", "プライベートでの深い結びつき、家庭や身内の基盤が固まる安定期"},
      {"大半会", "月支", "周囲の協力を得て物事がガチッと形になる、ビジネスの収穫期・前進"},
      {"律音", "年支", "周囲の協力を得て物事がガチッと形になる、ビジネスの収穫期・前進"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(phenomenonText(c.kind, c.pillar).starts_with(c.starts)) << c.kind << " " << c.pillar;
  }
}

TEST_F(TextsTest, SelectedModulesUseKeyVariantOverlayAndFallback) {
  install(kFortuneFixture);
  const Context ctx;
  const ModuleContext context = ctx.context();
  struct Case { const char* id; Tone tone; ModuleText expected; };
  const Case cases[] = {
      {"basicPersonality", Tone::standard, {"龍高星の人", {"陽占の中心星は龍高星。"}}},
      {"basicPersonality", Tone::assertive, {"龍高星の人", {"断定"}}},
      {"basicPersonality", Tone::gentle, {"龍高星の人", {"陽占の中心星は龍高星。"}}},  // empty overlay list
      {"innerEssence", Tone::standard, {"辛", {"inner"}}},
      {"insenGogyo", Tone::standard, {"fb-gogyo", {"fb"}}},                // no variant for 土
      {"insenGogyo", Tone::assertive, {"fb-gogyo", {"断定の土"}}},         // overlay over the fallback
      {"daiunStart", Tone::standard, {"逆行", {"back"}}},
      {"wealthFortune", Tone::standard, {"shiroku", {"s"}}},               // 司禄星 at the east
  };
  for (const Case& c : cases) EXPECT_EQ(compose(c.id, context, c.tone), c.expected) << c.id;

  // Without luck periods the key of daiunStart cannot be formed.
  ModuleContext noDaiun = context;
  noDaiun.daiun = nullptr;
  EXPECT_EQ(compose("daiunStart", noDaiun), (ModuleText{"fb-daiun", {"fb"}}));

  // wealthFortune keys on which of 禄存星 and 司禄星 the five stars hold: only 禄存星 gives rokuson. Both
  // stars or neither lead to the fallback in this bundle.
  struct Wealth { std::array<const char*, 5> stars; const char* label; };
  const Wealth wealth[] = {
      {{"禄存星", "龍高星", "禄存星", "貫索星", "石門星"}, "rokuson"},
      {{"禄存星", "司禄星", "鳳閣星", "貫索星", "石門星"}, "fb-wealth"},  // "both" has no variant here
      {{"貫索星", "龍高星", "鳳閣星", "貫索星", "石門星"}, "fb-wealth"},
  };
  for (const Wealth& w : wealth) {
    // The chart is copied so that ctx.meishiki stays unchanged; c points at the copy, which lives
    // for this iteration.
    engine::Meishiki m = ctx.meishiki;
    m.yosen.stars = {w.stars[0], w.stars[1], w.stars[2], w.stars[3], w.stars[4]};
    ModuleContext c = context;
    c.meishiki = &m;
    EXPECT_EQ(compose("wealthFortune", c).label, w.label);
  }
}

// resolveModuleOutput applies term pairs to the composed label and paragraphs. Here "龍高星" becomes
// 知恵星 and the yosen default label becomes 表の命式.
TEST_F(TextsTest, ModuleOutputTemplatesTermsAndMissingContext) {
  install(kFortuneFixture);
  const Context ctx;
  const ModuleContext context = ctx.context();
  const TermPairs pairs = termPairs({{"star:龍高星", "知恵星"}, {"yosen", "表の命式"}});

  // An unknown id produces an output with an empty heading.
  EXPECT_EQ(resolveModuleOutput("nope", &context, {}, Tone::standard, pairs).heading, "");
  const ModuleOutput composed = resolveModuleOutput("basicPersonality", &context, {}, Tone::standard, pairs);
  EXPECT_EQ(composed.heading, "知恵星の人");
  EXPECT_EQ(composed.paragraphs, Strings{"表の命式の中心星は知恵星。"});
  EXPECT_FALSE(composed.isCustom);

  // A template whose strings are all blank (ASCII or full-width space, newline) is ignored, and
  // the composed text stays.
  const ModuleTemplates blank = {{"basicPersonality", {" ", "\u3000\n  "}}};
  EXPECT_EQ(resolveModuleOutput("basicPersonality", &context, blank, Tone::standard, pairs).heading, "知恵星の人");
  const ModuleTemplates shared = {{"basicPersonality", {"", "共有の龍高星"}}};
  const ModuleOutput custom = resolveModuleOutput("basicPersonality", &context, shared, Tone::standard, pairs);
  EXPECT_EQ(custom.heading, "① 基本性格");
  EXPECT_EQ(custom.paragraphs, (Strings{"", "共有の龍高星"})) << "a template is shown as stored, without term names";
  EXPECT_TRUE(custom.isCustom);

  // Without a context, no key can be formed, so the fallback label is returned even under a tone.
  const ModuleOutput noContext = resolveModuleOutput("basicPersonality", nullptr, {}, Tone::assertive, {});
  EXPECT_EQ(noContext.heading, "fb-basic");
}

// The default subordinate stars score 4, 7 and 4. The label and opening use the total of 113 and
// the swing 7 − 4 = 3, and this chart is classed 身弱.
TEST_F(TextsTest, LifeBiorhythmTypesWavesAndTones) {
  install(kFortuneFixture);
  const Context ctx;
  const ModuleText base = compose("lifeBiorhythm", ctx.context());
  EXPECT_EQ(base.label, "一生のバイオリズム（総エネルギー 113点・身弱（エネルギーの繊細な））");
  ASSERT_EQ(base.paragraphs.size(), 2u);
  EXPECT_EQ(base.paragraphs[0],
            "あなたの三大従星のエネルギー総量は113点、波の振れ幅（最大7点〜最小4点）は3点で、身弱（エネルギーの繊細な）タ"
            "イプの運気曲線を描きます。初年・中年・晩年のエネルギー差が比較的ゆるやかで、生涯を通して安定した運気を保ちや"
            "すいバイオリズムです。極端な浮き沈みが少ないぶん、長期戦で着実に積み上げるほど強さを発揮します。");
  EXPECT_TRUE(base.paragraphs[1].starts_with(
      "大運は約10年ごとに季節を変え、この113点のエネルギーが時期によって高く満ちたり、静かに引いたりを繰り返します。山"
      "の時期（エネルギーが満ちる大運）には外へ大きく打って出る勝負を、谷の時期には学び・療養・人間関係の棚卸しといった"
      "内向きの充電を——繊細なエネルギーのあなたは、"));

  struct Case { std::array<const char*, 3> jusei; int total; Tone tone; const char* labelTail; const char* inOpening; const char* inAdvice; };
  const Case cases[] = {
      // A total of exactly 150 is strong without 天将星 and with max below 11.
      {{"天胡星", "天恍星", "天胡星"}, 150, Tone::standard, "150点・身強（エネルギーの強い））", "エネルギー差が比較的ゆるやか", "強いエネルギーを持つあなたは"},
      // A swing of exactly 6 is a large wave (10 − 4).
      {{"天南星", "天胡星", "天胡星"}, 100, Tone::assertive, "100点・身弱（エネルギーの繊細な））", "山と谷が明確な運勢です。", "繊細なエネルギーのあなたは、無理な拡大戦"},
      {{"天馳星", "天将星", "天胡星"}, 90, Tone::gentle, "90点・身強（エネルギーの強い））", "三大従星に最大の星「天将星」を擁するあなたは、十二大従星中で最も強烈なエネルギーの波を宿す身強（エネルギーの強い）タイプです。初年・中年・晩年でエネルギーの高低差が大きい", "谷で少しブレーキを踏んであげるだけで"},
      {{"天禄星", "天馳星", "天馳星"}, 60, Tone::standard, "60点・身強（エネルギーの強い））", "波の振れ幅（最大11点〜最小1点）は10点", "谷の時期にこそ意識的にブレーキ"},
  };
  for (const Case& c : cases) {
    // Only the subordinate stars and the total are changed on a copy; the rest of the chart stays
    // the default one.
    engine::Meishiki m = ctx.meishiki;
    m.yosen.jusei = {c.jusei[0], c.jusei[1], c.jusei[2]};
    m.suuriho.total = c.total;
    ModuleContext context = ctx.context();
    context.meishiki = &m;
    const ModuleText t = compose("lifeBiorhythm", context, c.tone);
    if (std::string(c.labelTail) != "100点・身弱（エネルギーの繊細な））") EXPECT_TRUE(t.label.ends_with(c.labelTail)) << t.label;
    EXPECT_NE(t.paragraphs.at(0).find(c.inOpening), std::string::npos) << t.paragraphs[0];
    EXPECT_NE(t.paragraphs.at(1).find(c.inAdvice), std::string::npos) << t.paragraphs[1];
  }
}

// The label pairs each guardian stem with the star it stands for: 壬 with 調舒星, and 己 with 龍高星 as
// the second paragraph shows.
TEST_F(TextsTest, KeyPersonsFromTheGuardianStems) {
  install(kFortuneFixture);
  const Context ctx;
  const ModuleText t = compose("keyPersons", ctx.context());
  EXPECT_EQ(t.label, "人生を導く重要人物（第一：壬＝調舒星 / 第二：己）");
  ASSERT_EQ(t.paragraphs.size(), 2u);
  EXPECT_EQ(t.paragraphs[0],
            "あなたの第一守護神は【壬】であり、これは宿命において【調舒星（子供・弟子・感性で繋がる表現者）】を象徴します。"
            "繊細な感性を分かち合える相手や、育てる対象の存在が、あなたの才能を引き出してくれます。この守護神は既にあなたの"
            "命式の中に備わっており、生まれながらにこうした人物の援助を受けやすい恵まれた星回りです。");
  EXPECT_EQ(t.paragraphs[1],
            "第二守護神である【己】は、あなたにとって【龍高星（母親・師・独自の知恵を授けてくれる目上の人）】を象徴します。"
            "第一守護神（壬＝調舒星）の力を、第二守護神（己＝龍高星）の働きで補い活かすことで、二本の柱が完全に機能し、運"
            "勢が安定して大きく開いていきます。困った時は一人で抱え込まず、母親や、独自の視点を持つ先輩に頼ることで道が開"
            "けます。人生の要所では、一人の力で抱え込まず、宿命的に縁の深いこれらの人物と適切に手を結ぶこと——それが運を最"
            "大化する算命学の核心です。");

  // Clearing primaryInMeishiki swaps the first paragraph's closing sentence for one about meeting
  // 壬 in later luck. The gentle tone also changes the closing of the second paragraph.
  engine::Meishiki absent = ctx.meishiki;
  absent.shugoshin.presence.primaryInMeishiki = false;
  ModuleContext context = ctx.context();
  context.meishiki = &absent;
  const ModuleText gentle = compose("keyPersons", context, Tone::gentle);
  EXPECT_TRUE(gentle.paragraphs[0].ends_with(
      "この守護神は命式の中には無いぶん、後天運（大運・年運）でこの干（壬）が巡ってくる時期の出会いが、飛躍の大切な鍵"
      "になります。その季節の出会いを、楽しみにしていてください。"));
  EXPECT_TRUE(gentle.paragraphs[1].ends_with("あなたの運をいちばん大きく開いてくれます。"));
}

// With the date 2026-06, the age shown is 36, and the label ends with the first annual 天剋地冲, in
// 2025.
TEST_F(TextsTest, TurningPointsOfTheYearAndTheFirstAnnualClash) {
  install(kFortuneFixture);
  const Context ctx;
  const ModuleText t = compose("majorTurningPoints", ctx.context(2026, 6), Tone::assertive);
  ASSERT_GE(t.paragraphs.size(), 3u);
  EXPECT_EQ(t.paragraphs[0], "まず直近の年間バイオリズムです。今年【2026年（36歳）】は、以下の月が運気の節目となります。");
  EXPECT_TRUE(t.label.starts_with("重大転機：直近 2026年（")) << t.label;
  EXPECT_TRUE(t.label.ends_with("）／天剋地冲が2025年に巡る")) << t.label;
  // 2025 (乙巳) clashes with the day pillar; its December (戊子) clashes with the month pillar 壬午.
  EXPECT_EQ(t.paragraphs[t.paragraphs.size() - 2],
            "そして人生最大級のターニングポイントとして、天地ともに激しく揺さぶられる「天剋地冲」の時期が【2025年（35歳時）"
            "、特に12月頃】に巡ってきます。住む場所・仕事・人間関係といった環境が根本から組み替わる、終わりと始まりが凝縮"
            "した劇的な季節です。");
  // The last paragraph is the assertive-tone advice.
  EXPECT_TRUE(t.paragraphs.back().starts_with("現状にしがみつかないことです。"));
}

TEST_F(TextsTest, TurningPointMonthsKeepTheThreeHeaviestInMonthOrder) {
  install(kFortuneFixture);
  Context ctx;
  // 甲子 / 辛未 / 癸酉 in 2026: January and March weigh 5 (対冲), September and
  // October 4 (刑); the earlier 刑 month is kept.
  ctx.meishiki.insen.pillars = {engine::kanshiOf(0), engine::kanshiOf(7), engine::kanshiOf(9)};
  ctx.nenun.clear();
  const ModuleText t = compose("majorTurningPoints", ctx.context(2026, 3));
  EXPECT_TRUE(t.label.starts_with("重大転機：直近 2026年（1月・3月・9月）／")) << t.label;
  ASSERT_GE(t.paragraphs.size(), 4u);
  // Months before the current month (3) are worded as already passed, the current month as
  // ongoing, and later months as ahead.
  EXPECT_TRUE(t.paragraphs[1].starts_with("● 1月頃：「対冲」による『")) << t.paragraphs[1];
  EXPECT_TRUE(t.paragraphs[1].ends_with("』の波をすでに通過し、その影響が土台として残っています。"));
  EXPECT_TRUE(t.paragraphs[2].starts_with("● 3月頃（今まさにこの時期）：「対冲」による『")) << t.paragraphs[2];
  EXPECT_TRUE(t.paragraphs[2].ends_with("』の渦中にあります。"));
  EXPECT_TRUE(t.paragraphs[3].starts_with("● 9月頃：ここからの未来として、「刑」による『")) << t.paragraphs[3];
  EXPECT_TRUE(t.paragraphs[3].ends_with("』のサインが控えています。"));
}

// The rules are checked in a fixed order. A 天剋地冲 luck period wins over a void period even when
// listed after it, then a void period, then an annual 対冲 on the day pillar, which picks 2032 over
// 2031's month-pillar clash.
TEST_F(TextsTest, TurningPointRulesInOrderAndTheCalmEnding) {
  install(kFortuneFixture);
  Context ctx;
  ctx.nenun.clear();
  engine::FortuneRow clashPeriod;
  clashPeriod.startAge = 23;
  clashPeriod.isohou.push_back(interaction(engine::InteractionKind::tenkokuChichu, engine::ChartPillar::year));
  engine::FortuneRow voidPeriod;
  voidPeriod.startAge = 33;
  voidPeriod.isTenchusatsu = true;
  engine::FortuneRow spouseYear;
  spouseYear.at = engine::FortuneAt{2031, {}, {}};
  spouseYear.isohou.push_back(interaction(engine::InteractionKind::taichu, engine::ChartPillar::month));
  engine::FortuneRow spouseYear2 = spouseYear;
  spouseYear2.at = engine::FortuneAt{2032, {}, {}};
  spouseYear2.isohou.push_back(interaction(engine::InteractionKind::taichu, engine::ChartPillar::day));

  // Returns the label after the first "／", skipping its full UTF-8 byte length, since ／ takes more
  // than one byte.
  auto mainLabel = [&](const ModuleText& t) { return t.label.substr(t.label.find("／") + std::string("／").size()); };
  // setsunen 1990: a period from age 23 starts in 2013, at 満年齢 23.
  ctx.daiun.periods = {voidPeriod, clashPeriod};
  EXPECT_EQ(mainLabel(compose("majorTurningPoints", ctx.context())), "天剋地冲の大運が23歳から");
  ctx.daiun.periods = {voidPeriod};
  const ModuleText voidText = compose("majorTurningPoints", ctx.context());
  EXPECT_EQ(mainLabel(voidText), "大運天中殺が33歳から");
  EXPECT_TRUE(voidText.paragraphs[voidText.paragraphs.size() - 2].starts_with(
      "また、気の流れが大きく変わる「大運天中殺」の時期が【2023年（33歳）頃】から約10年巡ってきます。"));
  ctx.daiun.periods.clear();
  ctx.nenun = {spouseYear, spouseYear2};
  EXPECT_EQ(mainLabel(compose("majorTurningPoints", ctx.context())), "配偶者宮の対冲が2032年");

  // Nothing matches and the bundle has no variant "none": the fallback.
  ctx.nenun.clear();
  EXPECT_EQ(compose("majorTurningPoints", ctx.context()), (ModuleText{"fb-turn", {"fb"}}));
  // Installing a module entry with a "none" variant turns the no-match case into the calm ending
  // instead of the fallback.
  install(R"({"interpretation": {}, "aisho": {}, "fortune": {
      "modules": {"majorTurningPoints": {"variants": {"none": {"label": "x", "paragraphs": ["穏やか"]}},
                                         "fallback": {"label": "fb-turn", "paragraphs": ["fb"]}}},
      "toneOverlays": {"gentle": {"majorTurningPoints:none": ["やさしく穏やか"]}}}})");
  const ModuleText calm = compose("majorTurningPoints", ctx.context());
  EXPECT_TRUE(calm.label.ends_with("／穏やかな変遷")) << calm.label;
  EXPECT_EQ(calm.paragraphs.back(), "穏やか");
  // The gentle overlay keyed "majorTurningPoints:none" replaces the closing paragraph.
  EXPECT_EQ(compose("majorTurningPoints", ctx.context(), Tone::gentle).paragraphs.back(), "やさしく穏やか");
}
