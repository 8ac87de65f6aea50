/*
 * Checks installTextBundle: how it rejects bad input and with which message, and how repeated
 * installs merge into the tables. It also checks how fortune modules and fallbacks combine, and
 * what remains after an install fails partway. A failed install leaves textsInstalled false, but
 * parts merged before the failure stay in the tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "texts/catalogue.hpp"
#include "texts/install.hpp"
#include "texts/modules.hpp"
#include "texts/tables.hpp"
#include "texts_fixture.hpp"

using namespace hoshido::texts;
using texts_test::TextsTest;

namespace {

// kFormat is the message for a bundle whose outer shape is wrong; loadError wraps a specific cause
// in full-width parentheses.
const std::string kFormat = "鑑定文データの形式が不正です。再インストールをお試しください。";
std::string loadError(const std::string& cause) { return "鑑定文データの読み込みに失敗しました（" + cause + "）"; }

}  // namespace

// Anything other than an object, or a missing or null interpretation, gives kFormat. A missing
// fortune is reported before a missing aisho. Errors further in name their dotted path, such as a
// module without a fallback or a string where a list is expected.
TEST_F(TextsTest, InstallRejectsBundlesByTheirOuterShapeOrMissingParts) {
  struct Case { const char* bundle; std::string error; };
  const Case cases[] = {
      {"null", kFormat},
      {"[1, 2]", kFormat},
      {R"("text")", kFormat},
      {R"({"fortune": {}, "aisho": {}})", kFormat},
      {R"({"interpretation": null, "fortune": {}, "aisho": {}})", kFormat},
      {R"({"interpretation": {}})", loadError("fortune がありません")},
      {R"({"interpretation": {}, "fortune": {}})", loadError("aisho がありません")},
      {R"({"interpretation": {}, "fortune": {"modules": {"keyPersons": {"variants": {}}}}, "aisho": {}})",
       loadError("fortune.modules.keyPersons に fallback がありません")},
      {R"({"interpretation": {"CENTER_STAR_TEXTS": {"貫索星": 3}}, "fortune": {}, "aisho": {}})",
       loadError("interpretation.CENTER_STAR_TEXTS.貫索星 の形式が不正です")},
      {R"({"interpretation": {"NIKKAN_RELATION_TEXTS": {"hiwa": "one text"}}, "fortune": {}, "aisho": {}})",
       loadError("interpretation.NIKKAN_RELATION_TEXTS.hiwa の形式が不正です")},
  };
  for (const Case& c : cases) {
    // Each case resets the tables, since a failing install can leave parts merged from its bundle.
    resetTextTables();
    const InstallResult r = installTextBundle(c.bundle);
    EXPECT_FALSE(r.ok) << c.bundle;
    EXPECT_EQ(r.error, c.error) << c.bundle;
    EXPECT_FALSE(textsInstalled());
  }
}

// Empty text, a truncated object and trailing content all fail as load errors with a non-empty
// cause, and the parser's own exception tag never reaches the message.
TEST_F(TextsTest, TextThatIsNotJsonFailsWithTheParsersMessage) {
  for (const char* text : {"", "{\"interpretation\": ", "{\"interpretation\": {}} trailing"}) {
    const InstallResult r = installTextBundle(text);
    EXPECT_FALSE(r.ok);
    const std::string head = "鑑定文データの読み込みに失敗しました（";
    ASSERT_TRUE(r.error.starts_with(head)) << r.error;
    EXPECT_TRUE(r.error.ends_with("）"));
    EXPECT_GT(r.error.size(), head.size() + std::string("）").size()) << "the cause is empty";
    EXPECT_EQ(r.error.find("[json.exception"), std::string::npos) << r.error;
  }
}

TEST_F(TextsTest, EmptyPartsInstallAndLeaveEveryPassageEmpty) {
  // Three empty parts make a valid bundle: the install succeeds, the catalogue is empty and the
  // no-pattern text stays empty.
  install(R"({"interpretation": {}, "fortune": {}, "aisho": {}})");
  EXPECT_TRUE(textsInstalled());
  EXPECT_TRUE(textCatalogue().empty());
  EXPECT_TRUE(resolvePassage("center:貫索星").empty());
  EXPECT_EQ(textTables().interpretation.noKakukyoku, "");
}

// A second install merges into the first. A repeated key takes the new value but keeps its first
// place (貫索星 = a2 stays first), and new keys go after. Keys the second bundle omits, such as
// tenkan, survive.
TEST_F(TextsTest, LaterKeysWinAndKeepTheirFirstPlace) {
  install(R"({"interpretation": {
      "CENTER_STAR_TEXTS": {"貫索星": "a", "石門星": "b"},
      "YOSEN_POSITION_TEXTS": {"south": {"貫索星": "s1"}, "north": {"貫索星": "n1"}},
      "SHUGOSHIN_TEXTS": {"tenkan": "T{kan}", "zokan": "Z"},
      "NO_KAKUKYOKU_TEXT": "none-1"},
    "fortune": {}, "aisho": {}})");
  install(R"({"interpretation": {
      "CENTER_STAR_TEXTS": {"鳳閣星": "c", "貫索星": "a2"},
      "YOSEN_POSITION_TEXTS": {"north": {"石門星": "n2"}},
      "SHUGOSHIN_TEXTS": {"zokan": "Z2"},
      "NO_KAKUKYOKU_TEXT": ""},
    "fortune": {}, "aisho": {}})");
  std::vector<std::string> ids;
  // at(0) needs at least one paragraph per entry, and every entry here has exactly one.
  for (const CatalogueEntry& e : textCatalogue()) ids.push_back(e.id + "=" + e.defaultParagraphs.at(0));
  // Positions walk north, south, east, west whatever the bundle's order.
  EXPECT_EQ(ids, (std::vector<std::string>{"center:貫索星=a2", "center:石門星=b", "center:鳳閣星=c",
                                           "yosen:north:貫索星=n1", "yosen:north:石門星=n2",
                                           "yosen:south:貫索星=s1"}));
  const InterpretationTables& t = textTables().interpretation;
  EXPECT_EQ(t.shugoshin.tenkan, "T{kan}");
  EXPECT_EQ(t.shugoshin.zokan, "Z2");
  EXPECT_EQ(t.noKakukyoku, "none-1") << "an empty no-pattern text does not replace the stored one";
}

// A module under modules wins over the same id under fallbacks, giving mod rather than fb. An id
// that appears only under fallbacks, such as keyPersons, still gets its fallback. Unknown ids in
// either place are ignored without failing the install.
TEST_F(TextsTest, FortuneModulesWinOverFallbacksAndUnknownIdsAreIgnored) {
  install(R"({"interpretation": {}, "aisho": {}, "fortune": {
      "fallbacks": {
        "basicPersonality": {"label": "fb-label", "paragraphs": ["fb"]},
        "keyPersons": {"label": "kp", "paragraphs": ["kp1", "kp2"]},
        "notAModule": {"label": "x", "paragraphs": ["x"]}},
      "modules": {
        "basicPersonality": {"variants": {"貫索星": {"label": "v", "paragraphs": ["v1"]}},
                             "fallback": {"label": "mod-label", "paragraphs": ["mod"]}},
        "notAModule": {"variants": {}}},
      "toneOverlays": {"gentle": {"basicPersonality:貫索星": ["g1"]}}}})");
  const FortuneTables& f = textTables().fortune;
  const ModuleTexts& basic = f.modules[fortuneModuleIndex("basicPersonality")];
  EXPECT_EQ(basic.fallback, (ModuleText{"mod-label", {"mod"}}));
  ASSERT_NE(basic.variants.find("貫索星"), nullptr);
  EXPECT_EQ(*basic.variants.find("貫索星"), (ModuleText{"v", {"v1"}}));
  EXPECT_EQ(f.modules[fortuneModuleIndex("keyPersons")].fallback, (ModuleText{"kp", {"kp1", "kp2"}}));
  // Overlays are stored per tone at overlayIndex. A tone absent from the bundle leaves its table
  // empty.
  ASSERT_NE(f.toneOverlays[overlayIndex(Tone::gentle)].find("basicPersonality:貫索星"), nullptr);
  EXPECT_TRUE(f.toneOverlays[overlayIndex(Tone::assertive)].empty());
}

// interpretation and fortune are merged, and the catalogue rebuilt, before the missing aisho is
// found. So those texts stay even though textsInstalled is false, and a fallback with an empty
// paragraph list is accepted.
TEST_F(TextsTest, AFailurePartwayKeepsWhatWasMergedAndARetryMergesAgain) {
  const InstallResult r = installTextBundle(R"({"interpretation": {"CENTER_STAR_TEXTS": {"貫索星": "a"}},
      "fortune": {"fallbacks": {"keyPersons": {"label": "kp", "paragraphs": []}}}})");
  EXPECT_EQ(r.error, loadError("aisho がありません"));
  EXPECT_FALSE(textsInstalled());
  ASSERT_NE(catalogueEntry("center:貫索星"), nullptr) << "the catalogue was rebuilt before the failure";
  EXPECT_EQ(textTables().fortune.modules[fortuneModuleIndex("keyPersons")].fallback.label, "kp");

  // The retry succeeds and merges on top of what is left. 貫索星 from the failed attempt plus 石門星
  // give two catalogue entries, and the romance type texts land in aisho.uchuban[0].
  install(R"({"interpretation": {"CENTER_STAR_TEXTS": {"石門星": "b"}}, "fortune": {}, "aisho": {
      "UCHUBAN_MODE_TEXTS": {"romance": {"balanced": "rb"}}}})");
  EXPECT_TRUE(textsInstalled());
  EXPECT_EQ(textCatalogue().size(), 2u);
  ASSERT_NE(textTables().aisho.uchuban[0].find("balanced"), nullptr);
}
