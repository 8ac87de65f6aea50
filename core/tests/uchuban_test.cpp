/*
 * Checks the engine's uchuban board geometry: where each board index sits on the unit circle, the
 * triangle one chart's three pillars draw, and the overlap of two charts' triangles. It also
 * covers convex clipping and the SVG path text and pie slices built for drawing. Expected values
 * are written rounded to five decimals, so those checks use a matching tolerance. The helpers turn
 * plain indices or labelled pillars into inputs, and turn result lists back into labels for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/uchuban.hpp"
#include "kanshi_literal.hpp"

using namespace hoshido::engine;
using hoshido::engine::testing::K;
using hoshido::engine::testing::pillars;

namespace {

// Builds pillar values straight from board indices, for cases where only the geometry matters; for
// example indices(0, 20, 40) puts the three points 120 degrees apart.
PillarValues<Kanshi> indices(int y, int m, int d) { return {kanshiOf(y), kanshiOf(m), kanshiOf(d)}; }

// Turns a list of pillars back into their labels, so expected lists can be written as text and
// compared in order.
std::vector<std::string> labels(const SmallList<Kanshi, 3>& list) {
  std::vector<std::string> out;
  for (const Kanshi& k : list) out.push_back(kanshiLabel(k));
  return out;
}

// Half a unit in the fifth decimal: the tolerance for expected values that are written rounded to
// five places.
constexpr double kFiveDecimals = 5e-6;

}  // namespace

TEST(Uchuban, BoardPositions) {
  struct Case { int index; double x, y; int angle; };
  // Each case pins an index to the angle 6·index − 90 degrees and to its point on the unit circle:
  // index 15 gives 0 degrees at (1, 0), and index 59 gives 59·6 − 90 = 264 degrees.
  for (const Case& c : {Case{0, 0, -1, -90}, Case{15, 1, 0, 0}, Case{30, 0, 1, 90}, Case{45, -1, 0, 180},
                        Case{59, std::cos(264 * M_PI / 180), std::sin(264 * M_PI / 180), 264}}) {
    const Point p = boardPoint(c.index);
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.index;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.index;
    EXPECT_EQ(boardAngleDeg(c.index), c.angle);
  }
}

TEST(Uchuban, TriangleOfOneChart) {
  // Indices 0, 20 and 40 are 120 degrees apart, which gives the equilateral triangle inscribed in
  // the unit circle. Its area 3√3/4 is what areaRatio is measured against, so the ratio here is 1.
  const Board inscribed = computeUchuban(indices(0, 20, 40));
  EXPECT_NEAR(inscribed.triangle.area, 3 * std::sqrt(3.0) / 4, 1e-12);
  EXPECT_NEAR(inscribed.triangle.areaRatio, 1, 1e-12);
  EXPECT_NEAR(inscribed.triangle.centroid.x, 0, 1e-12);
  EXPECT_NEAR(inscribed.triangle.centroid.y, 0, 1e-12);
  EXPECT_NEAR(inscribed.triangle.perimeter, 3 * std::sqrt(3.0), 1e-12);
  EXPECT_FALSE(inscribed.triangle.isDegenerate);

  const Board b = computeUchuban(pillars("庚午", "壬午", "辛亥"));  // 6, 18, 47
  // The angles follow 6·index − 90: 6·6 − 90 = −54, 18·6 − 90 = 18 and 47·6 − 90 = 192.
  EXPECT_EQ(b.angles.year, -54);
  EXPECT_EQ(b.angles.month, 18);
  EXPECT_EQ(b.angles.day, 192);
  EXPECT_NEAR(b.triangle.area, 0.98457, kFiveDecimals);
  // 0.98457 / (3√3/4 ≈ 1.29904) ≈ 0.75792, the ratio to the inscribed equilateral triangle.
  EXPECT_NEAR(b.triangle.areaRatio, 0.75792, kFiveDecimals);
  EXPECT_NEAR(b.triangle.perimeter, 4.85017, kFiveDecimals);

  // Two pillars at the same index leave only two distinct points, so the triangle is flagged
  // degenerate with an area of exactly 0.
  const Board flat = computeUchuban(indices(7, 7, 30));
  EXPECT_TRUE(flat.triangle.isDegenerate);
  EXPECT_EQ(flat.triangle.area, 0);
}

TEST(Uchuban, OverlapOfTwoCharts) {
  const BoardOverlap o = overlapBoards(pillars("庚午", "壬午", "辛亥"), pillars("壬申", "癸卯", "丙申"));
  EXPECT_NEAR(o.person1Area, 0.98457, kFiveDecimals);
  EXPECT_NEAR(o.person2Area, 0.68072, kFiveDecimals);
  EXPECT_EQ(o.overlapPolygon.size(), 4u);
  EXPECT_NEAR(o.overlapArea, 0.17922, kFiveDecimals);
  // The expected ratio equals the overlap area over the smaller triangle's area: 0.17922 / 0.68072
  // ≈ 0.26327, which is reported as balanced.
  EXPECT_NEAR(o.overlapRatio, 0.26327, kFiveDecimals);
  EXPECT_EQ(o.relationshipType, "balanced");
  EXPECT_TRUE(o.sharingPoints.empty());

  // Same three indices, in another order and with a repeat on person 2's side.
  const BoardOverlap same = overlapBoards(pillars("甲子", "丙午", "壬寅"), pillars("壬寅", "甲子", "丙午"));
  // Both charts cover the same three points, so the overlap is the whole triangle and the ratio is
  // exactly 1.
  EXPECT_EQ(same.overlapRatio, 1);
  EXPECT_EQ(same.relationshipType, "focused");
  // Shared points are expected in person 2's pillar order, not person 1's.
  EXPECT_EQ(labels(same.sharingPoints), (std::vector<std::string>{"壬寅", "甲子", "丙午"}));

  // Person 2 repeats 壬寅, so their triangle has no area: the overlap polygon is empty and the ratio
  // is 0, while the shared points still list each common index once.
  const BoardOverlap degenerate = overlapBoards(pillars("甲子", "丙午", "壬寅"), pillars("壬寅", "壬寅", "丙午"));
  EXPECT_TRUE(degenerate.overlapPolygon.empty());
  EXPECT_EQ(degenerate.overlapRatio, 0);
  EXPECT_EQ(degenerate.relationshipType, "none");
  EXPECT_EQ(labels(degenerate.sharingPoints), (std::vector<std::string>{"壬寅", "丙午"}));
}

TEST(Uchuban, RelationshipTypeThresholds) {
  // A small triangle inside a large one: the overlap is all of the smaller.
  EXPECT_EQ(overlapBoards(indices(0, 20, 40), indices(1, 2, 3)).relationshipType, "none");  // outside the big one
  // Indices 0, 20 and 30 share two corners with the inscribed triangle, and this much overlap is
  // expected to read as focused.
  EXPECT_EQ(overlapBoards(indices(0, 20, 40), indices(0, 20, 30)).relationshipType, "focused");
  // Disjoint triangles on opposite arcs.
  const BoardOverlap apart = overlapBoards(indices(0, 5, 10), indices(30, 35, 40));
  EXPECT_EQ(apart.overlapArea, 0);
  EXPECT_EQ(apart.relationshipType, "none");
}

TEST(Uchuban, ClipConvexEitherWinding) {
  const std::vector<Point> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<Point> squareCw = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  const std::vector<Point> squareCcw = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
  // The clip square is given once clockwise and once counter-clockwise. Both must cut [0,2]² down
  // to the unit square [1,2]², with four corners and area 1.
  for (const auto& clip : {squareCw, squareCcw}) {
    const Polygon p = clipConvex(square, clip);
    EXPECT_EQ(p.size(), 4u);
    EXPECT_NEAR(std::fabs(signedArea(p)), 1, 1e-12);
  }
  // Each of these gives an empty polygon: a clip shape with fewer than three points, a clip with
  // three points in a line, a flat subject, or shapes that never meet.
  EXPECT_TRUE(clipConvex(square, std::vector<Point>{{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(clipConvex(square, std::vector<Point>{{0, 0}, {1, 1}, {2, 2}}).empty());  // no area
  EXPECT_TRUE(clipConvex(std::vector<Point>{{0, 0}, {1, 0}, {2, 0}}, square).empty());
  EXPECT_TRUE(clipConvex(square, std::vector<Point>{{5, 5}, {6, 5}, {6, 6}}).empty());
  // A shared edge counts as inside (tolerance 1e−12).
  const Polygon touching = clipConvex(square, std::vector<Point>{{0, 0}, {2, 0}, {2, 2}});
  // The clip triangle lies along two of the square's edges, so the result is that whole triangle
  // with area 2, not one trimmed by rounding.
  EXPECT_NEAR(std::fabs(signedArea(touching)), 2, 1e-12);
}

TEST(Uchuban, PathNumbers) {
  struct Case { double value; const char* text; };
  // Values are rounded to five decimals with trailing zeros dropped. Tiny floating residues such
  // as cos 90° print as 0, with no sign, and ±0.015625 round away from zero on both signs.
  for (const Case& c : {Case{0.6427876096865394, "0.64279"}, Case{-0.766044443118978, "-0.76604"},
                        Case{6.123233995736766e-17, "0"}, Case{-1.8369701987210297e-16, "0"}, Case{1, "1"},
                        Case{-1, "-1"}, Case{0.5, "0.5"}, Case{0.015625, "0.01563"}, Case{-0.015625, "-0.01563"},
                        Case{0.999996, "1"}, Case{-0.1000001, "-0.1"}, Case{12.345678, "12.34568"}}) {
    EXPECT_EQ(pathNumber(c.value), c.text) << c.value;
  }
}

TEST(Uchuban, PieSlices) {
  // The weights sum to 9, so one unit spans 40 degrees: the first slice runs from −90 to −50, with
  // its middle at −70.
  const std::vector<PieItem> items = {{"木", 1}, {"火", 2}, {"土", 2}, {"金", 2}, {"水", 2}};
  const std::vector<PieSlice> s = pieSlices(items);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_DOUBLE_EQ(s[0].startAngleDeg, -90);
  EXPECT_DOUBLE_EQ(s[0].endAngleDeg, -50);
  EXPECT_DOUBLE_EQ(s[0].midAngleDeg, -70);
  // The path moves to the centre, draws a line to the start point (0, −1), arcs clockwise to (cos
  // −50°, sin −50°) = (0.64279, −0.76604) and closes.
  EXPECT_EQ(s[0].pathD, "M 0 0 L 0 -1 A 1 1 0 0 1 0.64279 -0.76604 Z");
  EXPECT_DOUBLE_EQ(s[4].endAngleDeg, 270);
  // The last slice spans 80 degrees, from 190 to 270. It starts at (cos 190°, sin 190°) =
  // (−0.98481, −0.17365) and ends back at the top.
  EXPECT_EQ(s[4].pathD, "M 0 0 L -0.98481 -0.17365 A 1 1 0 0 1 0 -1 Z");
  // Labels sit at radius 0.62 along the slice's middle angle.
  EXPECT_NEAR(s[0].labelPos.x, 0.62 * std::cos(-70 * M_PI / 180), 1e-12);
  EXPECT_NEAR(s[0].labelPos.y, 0.62 * std::sin(-70 * M_PI / 180), 1e-12);

  const std::vector<PieSlice> big = pieSlices(std::vector<PieItem>{{"a", 3}, {"b", 1}});
  // 3 of 4 units is 270 degrees, more than half the circle, so the large-arc flag is 1. The arc
  // ends at −90 + 270 = 180 degrees, the point (−1, 0).
  EXPECT_EQ(big[0].pathD.substr(big[0].pathD.find(" A ")), " A 1 1 0 1 1 -1 0 Z");

  // Items of zero or negative weight are dropped, leaving one slice.
  const std::vector<PieSlice> single = pieSlices(std::vector<PieItem>{{"木", 0}, {"火", 5}, {"土", -1}});
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].key, "火");
  // A lone slice is a full circle, drawn as two half-circle arcs from the top to the bottom and
  // back, because one SVG arc ending where it starts draws nothing.
  EXPECT_EQ(single[0].pathD, "M 0 -1 A 1 1 0 1 1 0 1 A 1 1 0 1 1 0 -1 Z");
  // With no positive weight there are no slices at all.
  EXPECT_TRUE(pieSlices(std::vector<PieItem>{{"木", 0}, {"火", 0}}).empty());
}
