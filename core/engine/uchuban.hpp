#pragma once
// The cosmic board (宇宙盤): the sixty kanshi evenly on the unit circle, a
// chart read as the triangle of its three pillars, the overlap of two charts'
// triangles, and the slice geometry of the five-element pie. Coordinates are
// those of a drawing surface whose y axis points down.
#include <array>
#include <numbers>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cycle.hpp"
#include "engine/insen.hpp"

namespace hoshido::engine {

struct Point {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

// θ(i) = (i mod 60)·6 − 90 degrees, −90 … 264: 甲子 at the top, clockwise on screen.
constexpr int boardAngleDeg(int index) { return floorMod(index, 60) * 6 - 90; }
static_assert(boardAngleDeg(0) == -90 && boardAngleDeg(59) == 264 && boardAngleDeg(-1) == 264);

// The point at an angle in degrees on the circle of the given radius.
Point pointAtAngle(double degrees, double radius = 1.0);
inline Point boardPoint(int index) { return pointAtAngle(boardAngleDeg(index)); }

// 3√3/4: the area of the equilateral triangle inscribed in the unit circle.
inline constexpr double kMaxTriangleArea = 3 * std::numbers::sqrt3 / 4;

struct Board {
  int radius = 1;
  PillarValues<Point> points;
  PillarValues<int> angles;
  struct Triangle {
    double area = 0;
    double areaRatio = 0;  // area / kMaxTriangleArea
    Point centroid;
    double perimeter = 0;
    bool isDegenerate = false;  // two pillars share an index
  } triangle;
};

Board computeUchuban(const PillarValues<Kanshi>& pillars);

using Polygon = std::vector<Point>;

// Shoelace: half the sum of xᵢ·yᵢ₊₁ − xᵢ₊₁·yᵢ; positive for clockwise on screen.
double signedArea(std::span<const Point> polygon);

// Sutherland–Hodgman intersection of two convex polygons (either winding).
// Empty when either has fewer than three vertices, the clip polygon has no
// area, or the subject's area is below 1e−12.
Polygon clipConvex(std::span<const Point> subject, std::span<const Point> clip);

struct BoardOverlap {
  double person1Area = 0;
  double person2Area = 0;
  double overlapArea = 0;
  double overlapRatio = 0;       // overlapArea / the smaller area, at most 1
  SmallList<Kanshi, 3> sharingPoints;  // person 2's pillars also among person 1's, each once
  std::string_view relationshipType;   // "none", "focused", "balanced" or "spread"
  Board person1;
  Board person2;
  Polygon overlapPolygon;
};

BoardOverlap overlapBoards(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2);

// ---- Five-element pie ---------------------------------------------------------

struct PieItem {
  std::string key;
  double value = 0;
};

struct PieOptions {
  double startAngleDeg = -90;
  double labelRadius = 0.62;
};

struct PieSlice {
  std::string key;
  double value = 0;
  double ratio = 0;
  double startAngleDeg = 0;
  double endAngleDeg = 0;
  double midAngleDeg = 0;
  std::string pathD;  // SVG path on the unit circle
  Point labelPos;
};

// Slices of the items with a value above 0, in order from the start angle.
std::vector<PieSlice> pieSlices(std::span<const PieItem> items, const PieOptions& options = {});

// A coordinate as written in a slice path: at most five decimals, rounded
// half away from zero on the exact value, trailing zeros and point removed,
// and "0" for anything within 1e−12 of zero.
std::string pathNumber(double value);

}  // namespace hoshido::engine
