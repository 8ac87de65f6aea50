/*
 * Checks that composeInterpretation turns one chart's records and an installed text bundle into
 * titled sections of paragraphs. Each TextsTest case installs JSON bundles through the fixture.
 * Chart holds the records of a single fixed chart, and compose passes them along with overrides, a
 * tone and an optional tenchusatsu record. The helpers section and ids read the result back. The
 * cases cover which sections appear, how a passage is chosen by its key, the tie rule for the
 * strongest subordinate star, guardian paragraphs, and the scope of overrides and tone overlays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/meishiki.hpp"
#include "texts/interpretation.hpp"
#include "texts_fixture.hpp"

using namespace hoshido;
using namespace hoshido::texts;
using texts_test::TextsTest;
using Strings = std::vector<std::string>;

namespace {

// The bundle has one passage for each key this chart reaches. The SHUGOSHIN templates put the stem
// where {kan} stands, so with primary stem 8, "T{kan}" reads "T壬". NO_KAKUKYOKU_TEXT is empty so a
// test can see an empty paragraph. The overlay key "center:龍高星" replaces only the center passage
// under the assertive tone.
constexpr const char* kFixture = R"({"interpretation": {
  "CENTER_STAR_TEXTS": {"龍高星": "C"},
  "JUSEI_SPIRIT_TEXTS": {"天恍星": "J", "天将星": "J-shou"},
  "DOMINANT_GOGYO_TEXTS": {"土": "G"},
  "NO_KAKUKYOKU_TEXT": "",
  "SHUGOSHIN_TEXTS": {"tenkan": "T{kan}", "zokan": "Z{kan}", "none": "N{kan}",
                      "secondaryPresent": "S{kan}", "imigamiPresent": "I{kan}"},
  "TENCHUSATSU_GROUP_TEXTS": {"寅卯": ["V1", "V2"]},
  "TONE_OVERLAYS": {"assertive": {"center:龍高星": ["C-assertive"]}}},
  "fortune": {}, "aisho": {}})";

// The chart of 1990-06-15 12:00 (庚午 / 壬午 / 辛亥) as plain records, so each
// case can change one reading.
struct Chart {
  engine::Insen insen;
  // Five main stars, then the three subordinate stars in early, middle and late order, as the tie
  // cases assign them.
  engine::Yosen yosen{{"石門星", "龍高星", "調舒星", "司禄星", "龍高星"}, {"天胡星", "天恍星", "天胡星"}};
  engine::Suuriho suuriho;
  engine::Shugoshin shugoshin;
  engine::KakukyokuList kakukyoku;
  // Both trailing flags start false, so the tenchusatsu section holds only the group's two
  // passages until a test sets hasBirthYear or hasBirthMonth.
  engine::Tenchusatsu tenchusatsu{"寅卯", {2, 3}, false, false};

  Chart() {
    // The five byGogyo values add up to the total: 13+0+50+33+17 = 113. Index 2 holds the 50
    // points, which tekishoku reports as 土性（50点／総量113点）.
    suuriho.total = 113;
    suuriho.byGogyo = {13, 0, 50, 33, 17};
    suuriho.dominant = 2;
    shugoshin.primary = 8;    // 壬
    shugoshin.secondary = 5;  // 己
    shugoshin.imigami.push_back(4);
    shugoshin.imigami.push_back(1);
    // The second presence flag is secondaryInMeishiki; "S己" is written only while it is true.
    shugoshin.presence = {true, true};
    // The first flag chooses the tenkan template and the second chooses zokan when the first is
    // false; with both false, the none template is used (see GuardianParagraphs).
    shugoshin.detail.primary = {8, true, true};
    shugoshin.detail.secondary = {5, false, true};
    shugoshin.detail.imigami.push_back({4, false, false});
    shugoshin.detail.imigami.push_back({1, false, false});
    // Rule 3 produces the fixed kSuigyaku sentence as the last tekishoku paragraph.
    kakukyoku.push_back(engine::kKakukyokuRules[3]);  // 推逆局
  }

  // Passing withTenchusatsu = false sends nullptr, and then no tenchusatsu section is produced at
  // all.
  engine::Interpretation compose(const TextOverrides& overrides = {}, Tone tone = Tone::standard,
                                 bool withTenchusatsu = true) const {
    return composeInterpretation(insen, yosen, suuriho, shugoshin, kakukyoku, overrides,
                                 {withTenchusatsu ? &tenchusatsu : nullptr, tone});
  }
};

// Returns the first section with a matching id, or nullptr, so tests can assert that a section is
// absent.
const engine::InterpretationSection* section(const engine::Interpretation& r, std::string_view id) {
  for (const auto& s : r.sections) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

Strings ids(const engine::Interpretation& r) {
  Strings out;
  for (const auto& s : r.sections) out.push_back(s.id);
  return out;
}

const std::string kSuigyaku =
    "「推逆局」が成立しています。陽占の縦線（頭・胸・腹）で、隣り合う2星が水性の星（龍高・玉堂）と火性の星（鳳閣・"
    "調舒）の組み合わせとなり、水剋火の激突が起きている局。";

}  // namespace

// The full computeMeishiki path with the composer installed must give the same text as composing
// the hand-built records.
TEST_F(TextsTest, WorkedExampleThroughTheChartComputation) {
  install(kFixture);
  engine::MeishikiOptions options;
  options.composer = interpretationComposer();
  const engine::Meishiki m = engine::computeMeishiki(engine::defaultChartInput(),
                                                     engine::lookupSchool("takao-standard"), engine::calendarIndex(), options);
  const engine::Interpretation& r = m.interpretation;
  // Sections come in a fixed order. tenchusatsu is present because the group 寅卯 has passages in
  // the bundle.
  EXPECT_EQ(ids(r), (Strings{"honshitsu", "tekishoku", "shugoshin", "tenchusatsu"}));
  EXPECT_EQ(section(r, "honshitsu")->title, "本質・性格");
  EXPECT_EQ(section(r, "honshitsu")->paragraphs,
            (Strings{"中心星「龍高星」—— C", "三つの十二大従星のうち最も強い「天恍星」（中年期・7点）が精神的傾向の核です。J"}));
  EXPECT_EQ(section(r, "tekishoku")->title, "才能・適職");
  EXPECT_EQ(section(r, "tekishoku")->paragraphs,
            (Strings{"エネルギーの主成分は土性（50点／総量113点）です。G", kSuigyaku}));
  EXPECT_EQ(section(r, "shugoshin")->title, "守護神がもたらす宿命の活かし方");
  EXPECT_EQ(section(r, "shugoshin")->paragraphs, (Strings{"T壬", "S己"}));
  EXPECT_EQ(section(r, "tenchusatsu")->title, "宿命の天中殺");
  EXPECT_EQ(section(r, "tenchusatsu")->paragraphs, (Strings{"天中殺グループ「寅卯」—— V1", "V2"}));

  // The same chart composed by hand from its records gives the same text.
  EXPECT_EQ(Chart{}.compose().sections.size(), r.sections.size());
  // Each compose call builds a fresh result; the section id is streamed so that a mismatch names
  // its section.
  for (std::size_t i = 0; i < r.sections.size(); ++i) {
    EXPECT_EQ(Chart{}.compose().sections[i].paragraphs, r.sections[i].paragraphs) << r.sections[i].id;
  }
}

// With no bundle, every lookup is empty but these three sections still appear; tenchusatsu drops
// out because its group has no passage. The guardian section yields two empty strings, one each
// for the tenkan and secondary templates.
TEST_F(TextsTest, WithNothingInstalledTheAlwaysSectionsStand) {
  const engine::Interpretation r = Chart{}.compose();
  EXPECT_EQ(ids(r), (Strings{"honshitsu", "tekishoku", "shugoshin"}));
  EXPECT_EQ(section(r, "honshitsu")->paragraphs.front(), "中心星「龍高星」—— ");
  EXPECT_EQ(section(r, "shugoshin")->paragraphs, (Strings{"", ""}));
}

// Points seen in these cases: 天将星 12, 天禄星 11, 天恍星 7. Case one ties early and middle at 12 and
// keeps early. Case four ties middle and late at 11 and keeps middle.
TEST_F(TextsTest, StrongestSubordinateStarKeepsTheEarlierPeriodOnTies) {
  install(kFixture);
  struct Case { const char* early; const char* middle; const char* late; std::string expected; };
  const Case cases[] = {
      {"天将星", "天将星", "天馳星", "「天将星」（初年期・12点）"},
      {"天胡星", "天恍星", "天胡星", "「天恍星」（中年期・7点）"},
      {"天馳星", "天極星", "天将星", "「天将星」（晩年期・12点）"},
      {"天庫星", "天禄星", "天禄星", "「天禄星」（中年期・11点）"},
  };
  for (const Case& c : cases) {
    Chart chart;
    chart.yosen.jusei = {c.early, c.middle, c.late};
    const engine::Interpretation r = chart.compose();
    const std::string& p = section(r, "honshitsu")->paragraphs.at(1);
    EXPECT_NE(p.find(c.expected), std::string::npos) << p;
  }
}

TEST_F(TextsTest, PatternParagraphsOfTekishoku) {
  // Successive installs add to one another: the composed text uses H1 from the second bundle and
  // the gentle overlay from the third. The first install's empty jusei-kaku passage does not come
  // into play with this chart.
  install(R"({"interpretation": {"KAKUKYOKU_TALENT_TEXTS": {"jusei-kaku": ""}}, "fortune": {}, "aisho": {}})");
  install(R"({"interpretation": {"KAKUKYOKU_TALENT_TEXTS": {"houjun-kyoku": "H1"}}, "fortune": {}, "aisho": {}})");
  // A passage of several paragraphs is added whole; only an empty passage gets the sentence.
  install(R"({"interpretation": {"TONE_OVERLAYS": {"gentle": {"kakukyoku:houjun-kyoku": ["H1", "H2"]}}},
              "fortune": {}, "aisho": {}})");
  Chart chart;
  // No KAKUKYOKU_TALENT text exists for 推逆局, so its built-in sentence is the last paragraph.
  EXPECT_EQ(section(chart.compose(), "tekishoku")->paragraphs.back(), kSuigyaku);

  chart.kakukyoku = {};
  chart.kakukyoku.push_back(engine::kKakukyokuRules[2]);
  chart.kakukyoku.push_back(engine::kKakukyokuRules[3]);
  // Rule 2's passage appears as the overlay's two paragraphs H1 and H2, followed by rule 3's
  // sentence. The summary line has no suffix because no DOMINANT_GOGYO text was installed.
  EXPECT_EQ(section(chart.compose({}, Tone::gentle), "tekishoku")->paragraphs,
            (Strings{"エネルギーの主成分は土性（50点／総量113点）です。", "H1", "H2", kSuigyaku}));

  chart.kakukyoku = {};
  EXPECT_EQ(section(chart.compose(), "tekishoku")->paragraphs,
            (Strings{"エネルギーの主成分は土性（50点／総量113点）です。", ""}))
      << "no pattern and an empty no-pattern text end with an empty paragraph";
}

TEST_F(TextsTest, GuardianParagraphs) {
  install(kFixture);
  struct Case {
    engine::StemPresence primary;
    bool secondaryIn;
    std::vector<engine::StemPresence> imigami;
    Strings expected;
  };
  const Case cases[] = {
      {{8, true, true}, true, {{4, false, false}, {1, false, false}}, {"T壬", "S己"}},
      {{8, false, true}, false, {}, {"Z壬"}},
      {{8, false, false}, false, {{4, true, false}, {1, false, true}}, {"N壬", "I戊・乙"}},
      {{8, true, false}, true, {{4, false, false}, {1, false, true}}, {"T壬", "S己", "I乙"}},
  };
  for (const Case& c : cases) {
    Chart chart;
    chart.shugoshin.detail.primary = c.primary;
    chart.shugoshin.presence.secondaryInMeishiki = c.secondaryIn;
    // The default chart's two imigami entries are cleared first so that only the case's entries
    // count.
    chart.shugoshin.detail.imigami = {};
    for (const auto& p : c.imigami) chart.shugoshin.detail.imigami.push_back(p);
    EXPECT_EQ(section(chart.compose(), "shugoshin")->paragraphs, c.expected);
  }
}

// The birth-year and birth-month sentences follow the group's two passages, as p[2] and p[3].
TEST_F(TextsTest, VoidBranchSectionWithBirthYearAndMonth) {
  install(kFixture);
  Chart chart;
  chart.tenchusatsu.hasBirthYear = true;
  chart.tenchusatsu.hasBirthMonth = true;
  const engine::Interpretation r = chart.compose();
  const Strings& p = section(r, "tenchusatsu")->paragraphs;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2],
            "また、生まれ年の支が天中殺に当たる〈生年中殺〉を宿しています。親や家系との関わり方が人生の大きなテーマとな"
            "り、家の枠を越えて生きるほど本来の器が発揮される暗示です。");
  EXPECT_EQ(p[3],
            "生まれ月の支が天中殺に当たる〈生月中殺〉を宿しています。仕事や社会との関わり方に既成の型が当てはまりにくく、"
            "独自の道筋を切り開くことがそのまま開運につながる暗示です。");
  // Without a passage for the group the whole section goes, sentences included.
  chart.tenchusatsu.group = "子丑";
  EXPECT_EQ(section(chart.compose(), "tenchusatsu"), nullptr);
  EXPECT_EQ(section(Chart{}.compose({}, Tone::standard, false), "tenchusatsu"), nullptr);
}

// Only positions whose star has a text produce a paragraph: south names 石門星, but this chart's
// south star differs, so "unused" never shows. Each paragraph is prefixed with the position's body
// part and role.
TEST_F(TextsTest, BodyPositionAndLifePeriodSections) {
  install(R"({"interpretation": {
      "YOSEN_POSITION_TEXTS": {"west": {"龍高星": "W"}, "north": {"石門星": "N"}, "south": {"石門星": "unused"}},
      "JUSEI_PERIOD_TEXTS": {"late": {"天胡星": "L"}, "middle": {"天恍星": ""}}},
    "fortune": {}, "aisho": {}})");
  const engine::Interpretation r = Chart{}.compose();
  EXPECT_EQ(ids(r), (Strings{"honshitsu", "yosen", "jusei-period", "tekishoku", "shugoshin"}));
  EXPECT_EQ(section(r, "yosen")->title, "人体星図が示す対人と社会の顔");
  EXPECT_EQ(section(r, "yosen")->paragraphs,
            (Strings{"頭（北）の「石門星」〔目上・両親との関わり方〕—— N", "右手（西）の「龍高星」〔家庭・パートナーへの顔〕—— W"}));
  EXPECT_EQ(section(r, "jusei-period")->title, "人生三期の運勢エネルギー（十二大従星）");
  // An empty text still counts as a passage of one paragraph.
  EXPECT_EQ(section(r, "jusei-period")->paragraphs,
            (Strings{"中年期「天恍星」（エネルギー7点）—— ", "晩年期「天胡星」（エネルギー4点）—— L"}));
}

// An override for a key replaces the whole passage. Here the first paragraph "" completes the
// heading line, and "本文" becomes a paragraph of its own.
TEST_F(TextsTest, OverridesAndTonesChangeOnlyThePassage) {
  install(kFixture);
  const Chart chart;
  const TextOverrides rewrite = {{"center:龍高星", {"", "本文"}}};
  EXPECT_EQ(section(chart.compose(rewrite), "honshitsu")->paragraphs.at(0), "中心星「龍高星」—— ");
  EXPECT_EQ(section(chart.compose(rewrite), "honshitsu")->paragraphs.at(1), "本文");

  const engine::Interpretation standard = chart.compose();
  const engine::Interpretation assertive = chart.compose({}, Tone::assertive);
  EXPECT_EQ(section(assertive, "honshitsu")->paragraphs.at(0), "中心星「龍高星」—— C-assertive");
  ASSERT_EQ(standard.sections.size(), assertive.sections.size());
  // The assertive overlay only has a center key, so every other section must match the standard
  // one.
  for (std::size_t i = 0; i < standard.sections.size(); ++i) {
    if (standard.sections[i].id == "honshitsu") continue;
    EXPECT_EQ(standard.sections[i].paragraphs, assertive.sections[i].paragraphs) << standard.sections[i].id;
  }
  // The engine's tone text: "" and unknown ids read as standard.
  engine::TextOverrides none;
  // The string-tone request form is used here, where "" and an unknown name both fall back to the
  // standard passage "C".
  for (std::string_view tone : {"", "loud", "standard"}) {
    const engine::Interpretation r = composeInterpretation(engine::InterpretationRequest{
        chart.insen, chart.yosen, chart.suuriho, chart.shugoshin, chart.kakukyoku, none, chart.tenchusatsu, tone});
    EXPECT_EQ(r.sections.front().paragraphs.front(), "中心星「龍高星」—— C") << tone;
  }
}
