/*
 * Tests the hidden-stem table, chart computation under two schools, bundle error handling with an
 * optional interpretation composer, and the JSON record layout. makeZokanTable parses compact rows
 * of tokens that each give an upper day bound and a stem. zokanTableError validates a table, and
 * selectZokan picks a stem by the day count since the governing solar term. Charts come from
 * chartOf, so a school's day count decides the hidden stem of all three branches. buildChartBundle
 * wraps the same computation and reports failures as text in its error field.
 */
#include <gtest/gtest.h>

#include "chart_fixtures.hpp"
#include "engine/error.hpp"
#include "engine/meishiki.hpp"
#include "engine/records_json.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

namespace {

int stem(const char* glyph) { return stemOfGlyph(glyph); }

std::string stemsText(const StemList& list) {
  std::string s;
  for (int kan : list) s += stemGlyph(kan);
  return s;
}

}  // namespace

TEST(Zokan, TableDerivesBothListsFromTheCompactForm) {
  int total = 0;
  for (const ZokanEntry& e : kStandardZokanTable.entries) {
    ASSERT_EQ(e.segments.size(), e.nijuhachigen.size());
    // Each segment's stem must equal the same-position nijuhachigen stem, so the two lists cannot
    // drift apart.
    for (std::size_t i = 0; i < e.segments.size(); ++i) EXPECT_EQ(e.segments[i].kan, e.nijuhachigen[i]);
    total += static_cast<int>(e.nijuhachigen.size());
  }
  // The twelve rows together list 28 stems.
  EXPECT_EQ(total, 28);
  const char* expected[] = {"癸", "癸辛己", "戊丙甲", "乙", "乙癸戊", "戊庚丙", "己丁", "丁乙己", "戊壬庚", "辛", "辛丁戊", "甲壬"};
  for (int shi = 0; shi < 12; ++shi) EXPECT_EQ(stemsText(kStandardZokanTable[shi].nijuhachigen), expected[shi]) << shi;
  EXPECT_EQ(zokanTableError(kStandardZokanTable), std::nullopt);
}

TEST(Zokan, SelectionByDayCount) {
  struct Case { int shi; int days; const char* kan; };
  const Case cases[] = {
      {2, 0, "戊"},  {2, 1, "戊"},  {2, 7, "戊"},  {2, 8, "丙"},  {2, 14, "丙"}, {2, 15, "甲"}, {2, 40, "甲"},
      {6, 19, "己"}, {6, 20, "丁"}, {5, 5, "戊"},  {5, 6, "庚"},  {8, 10, "戊"}, {8, 11, "壬"}, {8, 14, "庚"},
      {11, 12, "甲"}, {11, 13, "壬"}, {0, -5, "癸"}, {0, 31, "癸"},
  };
  for (const Case& c : cases) EXPECT_EQ(selectZokan(kStandardZokanTable[c.shi], c.days), stem(c.kan)) << c.shi << " " << c.days;
}

TEST(Zokan, MalformedTablesAreRefusedWithTheirMessage) {
  const auto tableWith = [](int shi, std::string_view compact) {
    // These are the standard rows in compact form. Each one ends with a bound of 31, which closes
    // the row.
    std::array<std::string_view, 12> rows = {"31癸", "9癸 12辛 31己", "7戊 14丙 31甲", "31乙", "9乙 12癸 31戊", "5戊 14庚 31丙",
                                             "19己 31丁", "9丁 12乙 31己", "10戊 13壬 31庚", "31辛", "9辛 12丁 31戊", "12甲 31壬"};
    rows[static_cast<std::size_t>(shi)] = compact;
    return makeZokanTable(rows);
  };
  // Emptying row 0 drops one stem (28 − 1 = 27). Adding 15甲 to row 3 gives 29. A repeated 9 is not
  // strictly ascending, and a final bound of 30 leaves the last segment not open.
  EXPECT_EQ(zokanTableError(tableWith(0, "")), "蔵干表の整合性エラー: 二十八元の合計が 27（期待値 28）");
  EXPECT_EQ(zokanTableError(tableWith(3, "15甲 31乙")), "蔵干表の整合性エラー: 二十八元の合計が 29（期待値 28）");
  EXPECT_EQ(zokanTableError(tableWith(4, "9乙 9癸 31戊")), "蔵干表の整合性エラー: 支4 のしきい値が昇順でない");
  EXPECT_EQ(zokanTableError(tableWith(11, "12甲 30壬")), "蔵干表の整合性エラー: 支11 の最終セグメントが開いていない");
  EXPECT_EQ(zokanTableError(tableWith(6, "19己 31X")), "蔵干表の整合性エラー: 支6 に干でない値がある");
}

TEST(Meishiki, ReferenceChart1990) {
  for (const char* school : {"takao-standard", "shugakuin"}) {
    const Meishiki m = chartOf(birth(1990, 6, 15, ClockTime{12, 0}), school);
    SCOPED_TRACE(school);
    EXPECT_EQ(m.schoolId, school);
    EXPECT_EQ(pillarsText(m.koyomi), "庚午 壬午 辛亥");
    EXPECT_EQ(m.insen.pillars.day, m.koyomi.dayKanshi);
    // The schools share all pillars and differ only in the day count, where shugakuin counts one
    // more.
    EXPECT_EQ(m.koyomi.daysFromSetsuiri, std::string(school) == "shugakuin" ? 10 : 9);
    // With 9 or 10 days, 午's row "19己 31丁" gives 己 and 亥's row "12甲 31壬" gives 甲, so both schools
    // agree.
    EXPECT_EQ(m.insen.zokan.year, stem("己"));
    EXPECT_EQ(m.insen.zokan.month, stem("己"));
    EXPECT_EQ(m.insen.zokan.day, stem("甲"));
    EXPECT_EQ(stemsText(m.insen.nijuhachigen.year), "己丁");
    EXPECT_EQ(stemsText(m.insen.nijuhachigen.month), "己丁");
    EXPECT_EQ(stemsText(m.insen.nijuhachigen.day), "甲壬");
    EXPECT_TRUE(m.warnings.empty());
    EXPECT_TRUE(m.interpretation.sections.empty());
  }
}

TEST(Meishiki, AllBranchesUseTheGoverningTermsDayCount) {
  // 立秋 1990-08-08 03:45; ten calendar days later the 申 month's hidden stem
  // differs between the schools' day counts.
  const Meishiki takao = chartOf(birth(1990, 8, 18), "takao-standard");
  const Meishiki shugakuin = chartOf(birth(1990, 8, 18), "shugakuin");
  EXPECT_EQ(takao.insen.pillars.month.shi, 8);
  EXPECT_EQ(takao.koyomi.daysFromSetsuiri, 10);
  EXPECT_EQ(shugakuin.koyomi.daysFromSetsuiri, 11);
  // 申's row is "10戊 13壬 31庚", so 10 days give 戊 and 11 give 壬.
  EXPECT_EQ(takao.insen.zokan.month, stem("戊"));
  EXPECT_EQ(shugakuin.insen.zokan.month, stem("壬"));
  // The year (午) and day (乙卯) branches use the same count.
  EXPECT_EQ(kanshiLabel(takao.insen.pillars.day), "乙卯");
  // 午 stays 己 at both 10 and 11 days, and 卯 has only 乙.
  EXPECT_EQ(takao.insen.zokan.year, stem("己"));
  EXPECT_EQ(shugakuin.insen.zokan.year, stem("己"));
  EXPECT_EQ(takao.insen.zokan.day, stem("乙"));
}

TEST(ChartBundle, ErrorsAndTheComposer) {
  EXPECT_EQ(buildChartBundle(birth(2023, 2, 29), "takao-standard").error, "2023年2月は28日までです");
  EXPECT_EQ(buildChartBundle(birth(1990, 6, 15), "nanshuu").error, "未知の流派です: nanshuu");
  // The school is checked before the date.
  EXPECT_EQ(buildChartBundle(birth(2023, 2, 29), "x").error, "未知の流派です: x");
  // An out-of-range date leaves no bundle, only the message.
  const ChartBundleResult outOfRange = buildChartBundle(birth(1896, 1, 5), "takao-standard");
  EXPECT_FALSE(outOfRange.bundle);
  EXPECT_EQ(outOfRange.error, "暦データの範囲外です: 1896-1-5");

  const ChartBundleResult plain = buildChartBundle(defaultChartInput(), "shugakuin");
  ASSERT_TRUE(plain.bundle);
  EXPECT_TRUE(plain.error.empty());
  // Without a composer, the interpretation has no sections.
  EXPECT_TRUE(plain.bundle->meishiki.interpretation.sections.empty());

  TextOverrides overrides = {{"center.kansaku", {"書き換えた段落"}}};
  std::string seenTone;
  // The composer records the tone it was given and builds one section titled with the centre star.
  // Its paragraphs are taken from the override.
  const InterpretationComposer composer = [&](const InterpretationRequest& r) {
    seenTone = std::string(r.tone);
    Interpretation out;
    out.sections.push_back({"center", std::string(r.yosen.stars.center), r.textOverrides.at("center.kansaku")});
    return out;
  };
  const ChartBundleResult composed = buildChartBundle(defaultChartInput(), "takao-standard", overrides, "gentle", composer);
  ASSERT_TRUE(composed.bundle);
  EXPECT_EQ(seenTone, "gentle");
  ASSERT_EQ(composed.bundle->meishiki.interpretation.sections.size(), 1u);
  // The title 龍高星 is the yosen centre star, which the JSON test reads as well.
  EXPECT_EQ(composed.bundle->meishiki.interpretation.sections[0].title, "龍高星");
  EXPECT_EQ(composed.bundle->meishiki.interpretation.sections[0].paragraphs, std::vector<std::string>{"書き換えた段落"});

  // The thrown exception has an empty message, and the bundle reports the generic unknown-error
  // text instead.
  const InterpretationComposer failing = [](const InterpretationRequest&) -> Interpretation {
    throw std::runtime_error("");
  };
  EXPECT_EQ(buildChartBundle(defaultChartInput(), "takao-standard", {}, {}, failing).error,
            "計算中に不明なエラーが発生しました");
}

TEST(ChartRecordJson, MembersInOrderAndValueForms) {
  const ChartBundleResult r = buildChartBundle(birth(1990, 6, 15), "takao-standard");
  ASSERT_TRUE(r.bundle);
  const Json j = toJson(*r.bundle);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j["meishiki"].items()) keys.push_back(key);
  // The test fixes the member order, not only the set of members.
  EXPECT_EQ(keys, (std::vector<std::string>{"input", "schoolId", "koyomi", "insen", "yosen", "tenchusatsu", "suuriho",
                                            "shugoshin", "kakukyoku", "interpretation", "warnings"}));
  const Json& m = j["meishiki"];
  EXPECT_EQ(m["input"], Json::parse(R"({"date":{"year":1990,"month":6,"day":15},"gender":"female","name":""})"));
  // Index 47 gives kan 47 % 10 = 7 and shi 47 % 12 = 11, the same rule that K uses to find a
  // kanshi.
  EXPECT_EQ(m["koyomi"]["dayKanshi"], Json::parse(R"({"index":47,"kan":7,"shi":11})"));
  EXPECT_EQ(m["koyomi"]["governingSekki"]["atMs"], jstInstant(1990, 6, 6, 7, 46));
  // 甲 and 壬 are stems 0 and 8, the day branch 亥's nijuhachigen.
  EXPECT_EQ(m["insen"]["nijuhachigen"]["day"], Json::parse("[0, 8]"));
  EXPECT_EQ(m["yosen"]["stars"]["center"], "龍高星");
  EXPECT_EQ(m["tenchusatsu"]["group"], "寅卯");
  EXPECT_EQ(m["suuriho"]["dominant"], "土");
  EXPECT_EQ(m["suuriho"]["byGogyo"]["土"], 50);
  EXPECT_EQ(m["suuriho"]["scores"]["doko"], 50);
  EXPECT_EQ(m["shugoshin"]["imigami"], Json::parse(R"(["戊", "乙"])"));
  EXPECT_EQ(m["kakukyoku"][0]["id"], "suigyaku-kyoku");
  // With no composer, the record still holds an empty sections array and an empty warnings array,
  // not nulls.
  EXPECT_EQ(m["interpretation"], Json::parse(R"({"sections": []})"));
  EXPECT_EQ(m["warnings"], Json::array());
  std::vector<std::string> bundleKeys;
  for (const auto& [key, value] : j.items()) bundleKeys.push_back(key);
  EXPECT_EQ(bundleKeys, (std::vector<std::string>{"meishiki", "daiun", "nenun", "uchuban"}));
}
