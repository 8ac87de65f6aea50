/*
 * Checks the family-tree and element-graph computations on fixed charts. Each family test builds
 * an Insen from a birth fixture or from explicit indices, calls computeFamilyTree with a gender
 * string, and compares the twelve entries' stems, places, labels, derivation texts and generations
 * with expected values. The graph tests pass an Insen to computeSoukokuHiwa and check node order
 * and layout, edge kinds and routes, and the per-kind counts. elementPairKind is checked directly
 * on element pairs. Entry lookups throw on an unknown id, so a misspelt id fails the test instead
 * of reading the wrong entry.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "chart_fixtures.hpp"
#include "engine/family.hpp"

using namespace hoshido::engine;
using namespace hoshido::engine::testing;

namespace {

// Joins the stem glyphs in entry order, so one string comparison checks all twelve stems and their
// order at once.
std::string stemsOf(const FamilyTree& tree) {
  std::string s;
  for (const FamilyEntry& e : tree.entries) s += stemGlyph(e.kan);
  return s;
}

// Linear search by id. The out_of_range carries the id, and gtest reports it as an uncaught
// exception that fails the test.
const FamilyEntry& entry(const FamilyTree& tree, std::string_view id) {
  for (const FamilyEntry& e : tree.entries) {
    if (e.id == id) return e;
  }
  throw std::out_of_range(std::string(id));
}

// Turns presence into a vector of string_view so it can be compared with braced lists of literals.
std::vector<std::string_view> places(const FamilyEntry& e) { return {e.presence.begin(), e.presence.end()}; }

}  // namespace

TEST(FamilyTree, ReferenceChartMale) {
  const Insen insen = chartOf(birth(1990, 6, 15, ClockTime{12, 0})).insen;
  const FamilyTree tree = computeFamilyTree(insen, "male");
  // 祖父 祖母 父 母 兄弟 姉妹 本人 妻 息子 娘 孫（男） 孫（女）
  EXPECT_EQ(stemsOf(tree), "己壬乙戊辛庚辛甲丁丙癸壬");
  using V = std::vector<std::string_view>;
  EXPECT_EQ(places(entry(tree, "sofu")), (V{"year-zokan", "month-zokan"}));
  EXPECT_EQ(places(entry(tree, "sobo")), V{"month-kan"});
  EXPECT_EQ(places(entry(tree, "magoMusume")), V{"month-kan"});
  EXPECT_EQ(places(entry(tree, "kyodai")), V{"day-kan"});
  EXPECT_EQ(places(entry(tree, "shimai")), V{"year-kan"});
  EXPECT_EQ(places(entry(tree, "haigusha")), V{"day-zokan"});
  EXPECT_EQ(entry(tree, "haigusha").label, "妻");
  EXPECT_EQ(entry(tree, "haigusha").derivation, "日干が剋す干・陰陽違い");
  EXPECT_EQ(entry(tree, "magoMusuko").derivation, "息子の子（規則の再帰適用）");
  EXPECT_EQ(entry(tree, "chichi").shusei, "禄存星");
  // Six entries were checked above to have places, and the count agrees with that.
  EXPECT_EQ(tree.presentCount, 6);
  // 7 is the index of the self stem 辛, counting from 甲 as 0. The JSON test reports the same kan
  // for this chart.
  EXPECT_EQ(tree.dayKan, 7);
  EXPECT_EQ(tree.gender, "male");
  // The rows follow the entry order in the comment above. Grandparents are 0, parents 1, siblings,
  // self and spouse 2, children 3 and grandchildren 4.
  const int generations[] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(tree.entries[i].generation, generations[i]);
}

TEST(FamilyTree, ReferenceChartFemale) {
  const Insen insen = chartOf(birth(1990, 6, 15, ClockTime{12, 0})).insen;
  const FamilyTree tree = computeFamilyTree(insen, "female");
  // The first seven stems, up to self, match the male tree. Only spouse, children and
  // grandchildren change with gender.
  EXPECT_EQ(stemsOf(tree), "己壬乙戊辛庚辛丙壬癸甲乙");
  EXPECT_EQ(entry(tree, "haigusha").label, "夫");
  EXPECT_EQ(places(entry(tree, "musuko")), std::vector<std::string_view>{"month-kan"});
  EXPECT_EQ(places(entry(tree, "magoMusuko")), std::vector<std::string_view>{"day-zokan"});
  EXPECT_EQ(entry(tree, "musume").derivation, "日干が生じる干・陰陽同じ");
  EXPECT_EQ(tree.presentCount, 6);
  // Any gender other than "male" reads as female but is repeated as given.
  const FamilyTree other = computeFamilyTree(insen, "");
  EXPECT_EQ(stemsOf(other), stemsOf(tree));
  EXPECT_EQ(other.gender, "");
}

TEST(FamilyTree, DayStemKinoe) {
  const Insen insen = insenOf(0, 2, 0, 9, 0, 8);  // 甲子 / 丙寅 / 甲子
  // In both genders the first seven stems are shared and self is 甲. Only the last five stems
  // differ.
  EXPECT_EQ(stemsOf(computeFamilyTree(insen, "male")), "壬丁戊癸甲乙甲己庚辛丙丁");
  EXPECT_EQ(stemsOf(computeFamilyTree(insen, "female")), "壬丁戊癸甲乙甲辛丁丙己戊");
}

TEST(ElementGraph, ReferenceChart) {
  const ElementGraph g = computeSoukokuHiwa(chartOf(birth(1990, 6, 15, ClockTime{12, 0})).insen);
  // 2 + 3 + 4 = 9, the same kind total that RoutesAreFixedByLayout requires of every chart.
  EXPECT_EQ(g.counts.hiwa, 2);
  EXPECT_EQ(g.counts.sousei, 3);
  EXPECT_EQ(g.counts.soukoku, 4);
  // Nodes run day, month, year, with each pillar's stem before its branch.
  const char* ids[] = {"day-kan", "day-shi", "month-kan", "month-shi", "year-kan", "year-shi"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(g.nodes[i].id, ids[i]);
  EXPECT_EQ(g.nodes[0].pillar, "day");
  EXPECT_EQ(g.nodes[3].layer, "shi");
  EXPECT_EQ(g.nodes[1].glyphIndex, 11);  // 亥
  EXPECT_FALSE(g.nodes[1].yang);         // odd branch
  EXPECT_DOUBLE_EQ(g.nodes[4].x, 0.82);
  EXPECT_DOUBLE_EQ(g.nodes[5].y, 0.72);
  // First edge: day stem 辛 (金) generates day branch 亥 (水).
  EXPECT_EQ(g.edges[0].from, "day-kan");
  EXPECT_EQ(g.edges[0].to, "day-shi");
  EXPECT_EQ(g.edges[0].kind, PairKind::sousei);
  EXPECT_EQ(g.edges[0].route, "vertical");
  // Month branch 午 (火) controls day stem 辛 (金): the edge points from the controller.
  bool found = false;
  for (const GraphEdge& e : g.edges) {
    if (e.from == "month-shi" && e.to == "day-kan") {
      found = true;
      EXPECT_EQ(e.kind, PairKind::soukoku);
      EXPECT_EQ(e.route, "diagonal");
    }
  }
  EXPECT_TRUE(found);
}

// Routes depend only on where nodes sit, so two unrelated charts must give the same 3/6/4/2 split.
TEST(ElementGraph, RoutesAreFixedByLayout) {
  for (const Insen& insen : {insenOf(0, 2, 0, 9, 0, 8), chartOf(birth(1975, 11, 2, ClockTime{6, 30})).insen}) {
    const ElementGraph g = computeSoukokuHiwa(insen);
    std::map<std::string_view, int> routes;
    for (const GraphEdge& e : g.edges) ++routes[e.route];
    EXPECT_EQ(routes["vertical"], 3);
    EXPECT_EQ(routes["diagonal"], 6);
    EXPECT_EQ(routes["adjacent"], 4);
    EXPECT_EQ(routes["skip"], 2);
    EXPECT_EQ(g.counts.hiwa + g.counts.sousei + g.counts.soukoku, 9);
  }
}

// PairFrom names the acting side. 木 generates 火, so the source is a. 水 generates 木, so it is b. 金
// controls 木, so it is b. Equal elements have no source.
TEST(ElementGraph, PairKinds) {
  struct Case { const char* a; const char* b; PairKind kind; PairFrom from; };
  const Case cases[] = {{"木", "木", PairKind::hiwa, PairFrom::none}, {"木", "火", PairKind::sousei, PairFrom::a},
                        {"木", "水", PairKind::sousei, PairFrom::b},  {"木", "土", PairKind::soukoku, PairFrom::a},
                        {"木", "金", PairKind::soukoku, PairFrom::b}, {"水", "火", PairKind::soukoku, PairFrom::a}};
  for (const Case& c : cases) {
    const ElementPair p = elementPairKind(std::string_view(c.a), std::string_view(c.b));
    EXPECT_EQ(p.kind, c.kind) << c.a << c.b;
    EXPECT_EQ(p.from, c.from) << c.a << c.b;
  }
}
