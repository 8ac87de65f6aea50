/*
 * Lays out the sixty-position board. Each pillar's cycle index becomes an angle, then a point on
 * the unit circle, and the three points form a triangle whose area, centroid and perimeter are
 * measured. Two people's triangles are clipped against each other to measure and classify their
 * overlap. pointAtAngle is shared with the pie-chart builder, which renders SVG path text through
 * pathNumber's fixed five-decimal rounding. Angles on the board's 6° grid come from the table, so
 * native and WebAssembly builds produce identical numbers.
 */
#include "engine/uchuban.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace hoshido::engine {

namespace {

// The points at the board's sixty angles, −90° + 6°·k (k = 0…59), as this
// function's formula gives them with a correctly rounded cos and sin. libm's
// cos and sin differ in the last bit between the native build and
// WebAssembly for some of them; a table cannot.
constexpr Point kBoardPoints[60] = {
    {6.123233995736766e-17, -1.0},
    {0.10452846326765346, -0.9945218953682733},
    {0.20791169081775945, -0.9781476007338056},
    {0.30901699437494745, -0.9510565162951535},
    {0.4067366430758002, -0.9135454576426009},
    {0.5000000000000001, -0.8660254037844386},
    {0.5877852522924731, -0.8090169943749475},
    {0.6691306063588582, -0.7431448254773941},
    {0.7431448254773942, -0.6691306063588582},
    {0.8090169943749475, -0.5877852522924731},
    {0.8660254037844387, -0.49999999999999994},
    {0.9135454576426009, -0.40673664307580015},
    {0.9510565162951535, -0.3090169943749474},
    {0.9781476007338057, -0.20791169081775931},
    {0.9945218953682733, -0.10452846326765346},
    {1.0, 0.0},
    {0.9945218953682733, 0.10452846326765346},
    {0.9781476007338057, 0.20791169081775931},
    {0.9510565162951535, 0.3090169943749474},
    {0.9135454576426009, 0.40673664307580015},
    {0.8660254037844387, 0.49999999999999994},
    {0.8090169943749475, 0.5877852522924731},
    {0.7431448254773942, 0.6691306063588582},
    {0.6691306063588582, 0.7431448254773941},
    {0.5877852522924731, 0.8090169943749475},
    {0.5000000000000001, 0.8660254037844386},
    {0.4067366430758002, 0.9135454576426009},
    {0.30901699437494745, 0.9510565162951535},
    {0.20791169081775945, 0.9781476007338056},
    {0.10452846326765346, 0.9945218953682733},
    {6.123233995736766e-17, 1.0},
    {-0.10452846326765333, 0.9945218953682734},
    {-0.20791169081775912, 0.9781476007338057},
    {-0.30901699437494734, 0.9510565162951536},
    {-0.40673664307580004, 0.913545457642601},
    {-0.4999999999999998, 0.8660254037844387},
    {-0.587785252292473, 0.8090169943749475},
    {-0.6691306063588582, 0.7431448254773942},
    {-0.743144825477394, 0.6691306063588583},
    {-0.8090169943749473, 0.5877852522924732},
    {-0.8660254037844387, 0.49999999999999994},
    {-0.9135454576426008, 0.40673664307580043},
    {-0.9510565162951535, 0.3090169943749475},
    {-0.9781476007338057, 0.20791169081775931},
    {-0.9945218953682733, 0.10452846326765373},
    {-1.0, 1.2246467991473532e-16},
    {-0.9945218953682734, -0.10452846326765305},
    {-0.9781476007338057, -0.20791169081775907},
    {-0.9510565162951535, -0.30901699437494773},
    {-0.9135454576426011, -0.4067366430757998},
    {-0.8660254037844386, -0.5000000000000001},
    {-0.8090169943749476, -0.587785252292473},
    {-0.7431448254773942, -0.6691306063588582},
    {-0.6691306063588585, -0.743144825477394},
    {-0.5877852522924732, -0.8090169943749473},
    {-0.5000000000000004, -0.8660254037844384},
    {-0.4067366430758001, -0.913545457642601},
    {-0.30901699437494756, -0.9510565162951535},
    {-0.2079116908177598, -0.9781476007338056},
    {-0.10452846326765336, -0.9945218953682734},
};

}  // namespace

Point pointAtAngle(double degrees, double radius) {
  // Angles from −90 to 264 that are whole steps of 6 past −90 use the table. For example, 0° gives
  // (0+90)/6 = 15, which is {1, 0}, and 264 gives index 59. Any other angle, including 270, falls
  // through to libm.
  if (degrees >= -90 && degrees <= 264 && std::fmod(degrees + 90, 6.0) == 0.0) {
    const Point& p = kBoardPoints[static_cast<int>(degrees + 90) / 6];
    return {p.x * radius, p.y * radius};
  }
  const double rad = degrees * std::numbers::pi / 180.0;
  return {std::cos(rad) * radius, std::sin(rad) * radius};
}

namespace {

double distance(const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Board computeUchuban(const PillarValues<Kanshi>& pillars) {
  Board b;
  b.angles = {boardAngleDeg(pillars.year.index), boardAngleDeg(pillars.month.index), boardAngleDeg(pillars.day.index)};
  const Point y = pointAtAngle(b.angles.year), m = pointAtAngle(b.angles.month), d = pointAtAngle(b.angles.day);
  b.points = {y, m, d};
  auto& t = b.triangle;
  // The area is half the absolute cross product of m−y and d−y. For example, y(0,−1), m(1,0),
  // d(0,1) give |1·2 − 0·1|/2 = 1.
  t.area = std::fabs((m.x - y.x) * (d.y - y.y) - (d.x - y.x) * (m.y - y.y)) / 2;
  t.areaRatio = t.area / kMaxTriangleArea;
  t.centroid = {(y.x + m.x + d.x) / 3, (y.y + m.y + d.y) / 3};
  t.perimeter = distance(y, m) + distance(m, d) + distance(d, y);
  // If any two pillars share an index, two corners coincide and no true triangle exists.
  t.isDegenerate = pillars.year.index == pillars.month.index || pillars.month.index == pillars.day.index ||
                   pillars.year.index == pillars.day.index;
  return b;
}

// Computes the shoelace sum, whose sign gives the winding. An empty span returns 0 because the
// loop never runs.
double signedArea(std::span<const Point> polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& p = polygon[i];
    const Point& q = polygon[(i + 1) % polygon.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum / 2;
}

namespace {

constexpr double kEpsilon = 1e-12;

// Where segment q→p meets the line through a and b; the midpoint of q and p
// when they run parallel.
Point intersect(const Point& q, const Point& p, const Point& a, const Point& b) {
  // d is the cross product of the segment's direction and the edge's direction; a value near zero
  // means the two are parallel.
  const double d = (p.x - q.x) * (b.y - a.y) - (p.y - q.y) * (b.x - a.x);
  if (std::fabs(d) < kEpsilon) return {(q.x + p.x) / 2, (q.y + p.y) / 2};
  // t is the fraction of the way along q→p at which the segment reaches line ab.
  const double t = ((a.x - q.x) * (b.y - a.y) - (a.y - q.y) * (b.x - a.x)) / d;
  return {q.x + t * (p.x - q.x), q.y + t * (p.y - q.y)};
}

}  // namespace

Polygon clipConvex(std::span<const Point> subject, std::span<const Point> clip) {
  if (subject.size() < 3 || clip.size() < 3) return {};
  const double clipArea = signedArea(clip);
  // s is the clip polygon's winding sign, which lets the inside test work for either orientation.
  // A zero-area clip, or a subject with near-zero area, yields an empty polygon.
  const double s = clipArea > 0 ? 1.0 : (clipArea < 0 ? -1.0 : 0.0);
  if (s == 0 || std::fabs(signedArea(subject)) < kEpsilon) return {};

  Polygon current(subject.begin(), subject.end());
  Polygon next;
  // Makes one pass per clip edge, stopping early once everything has been cut away.
  for (std::size_t e = 0; e < clip.size() && !current.empty(); ++e) {
    const Point& a = clip[e];
    const Point& b = clip[(e + 1) % clip.size()];
    const auto inside = [&](const Point& p) {
      // A point counts as inside when its cross product with the edge, times s, is at least
      // −kEpsilon, so points lying on the edge are kept.
      return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) * s >= -kEpsilon;
    };
    next.clear();
    for (std::size_t i = 0; i < current.size(); ++i) {
      const Point& p = current[i];
      const Point& q = current[(i + current.size() - 1) % current.size()];
      const bool pIn = inside(p), qIn = inside(q);
      // Handles the four cases: both ends inside keeps p; entering adds the crossing and then p;
      // leaving adds only the crossing; both ends outside adds nothing.
      if (pIn) {
        if (!qIn) next.push_back(intersect(q, p, a, b));
        next.push_back(p);
      } else if (qIn) {
        next.push_back(intersect(q, p, a, b));
      }
    }
    // Swapping the buffers reuses their storage for the next pass.
    std::swap(current, next);
  }
  return current;
}

BoardOverlap overlapBoards(const PillarValues<Kanshi>& pillars1, const PillarValues<Kanshi>& pillars2) {
  BoardOverlap o;
  o.person1 = computeUchuban(pillars1);
  o.person2 = computeUchuban(pillars2);
  o.person1Area = o.person1.triangle.area;
  o.person2Area = o.person2.triangle.area;
  // Clipping happens only when both triangles are real. Otherwise the polygon keeps its default
  // value, and the next line gives an area of 0.
  if (!o.person1.triangle.isDegenerate && !o.person2.triangle.isDegenerate) {
    const auto& p1 = o.person1.points;
    const auto& p2 = o.person2.points;
    const std::array<Point, 3> subject = {p1.year, p1.month, p1.day};
    const std::array<Point, 3> clipTriangle = {p2.year, p2.month, p2.day};
    o.overlapPolygon = clipConvex(subject, clipTriangle);
  }
  o.overlapArea = o.overlapPolygon.size() >= 3 ? std::fabs(signedArea(o.overlapPolygon)) : 0.0;
  const double smaller = std::min(o.person1Area, o.person2Area);
  // The ratio is taken against the smaller triangle and capped at 1; it is 0 when that triangle
  // has essentially no area.
  o.overlapRatio = smaller <= kEpsilon ? 0.0 : std::min(1.0, o.overlapArea / smaller);

  const std::array<int, 3> own = {pillars1.year.index, pillars1.month.index, pillars1.day.index};
  // Collects each of person 2's pillars whose index also appears among person 1's, listing each
  // Kanshi once even if it occurs more than once.
  for (const Kanshi& k : {pillars2.year, pillars2.month, pillars2.day}) {
    if (std::find(own.begin(), own.end(), k.index) != own.end() && !o.sharingPoints.contains(k)) {
      o.sharingPoints.push_back(k);
    }
  }
  // Classifies the overlap by its ratio: for example, 0.3 is "balanced", 0.7 is "focused" and 0.1
  // is "spread". "none" is reserved for an overlap with effectively no area.
  o.relationshipType = o.overlapArea < 1e-9        ? "none"
                       : o.overlapRatio >= 0.6     ? "focused"
                       : o.overlapRatio >= 0.25    ? "balanced"
                                                   : "spread";
  return o;
}

// Prints the magnitude with at most five decimals, rounding half up, strips trailing zeros, then
// restores the sign. For example, 0.123456 gives "0.12346", 2.5 gives "2.5", and 9.999996 carries
// through "999999" to "1000000", splitting into whole "10" and frac "00000", which prints as "10".
std::string pathNumber(double value) {
  // Values within 1e-12 of zero print as "0".
  if (std::fabs(value) < kEpsilon) return "0";
  // Forty decimals show the exact binary value far enough to tell a true
  // half from a near one, so the rounding does not depend on printf's
  // tie rule.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.40f", std::fabs(value));
  std::string digits(buf);
  const std::size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string frac = digits.substr(dot + 1, 5);
  // The sixth decimal alone decides the rounding, because the forty printed digits already hold
  // the exact value.
  if (digits[dot + 6] >= '5') {
    // Carry through the five decimals and into the whole part.
    std::string all = whole + frac;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) all.insert(all.begin(), '1');
    else ++all[static_cast<std::size_t>(i)];
    whole = all.substr(0, all.size() - 5);
    frac = all.substr(all.size() - 5);
  }
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = value < 0 ? "-" : "";
  out += whole;
  if (!frac.empty()) out += "." + frac;
  return out;
}

// Only positive values count toward the total, and NaN or zero totals return no slices. Slices
// follow one another from startAngleDeg, each sweeping 360·ratio degrees. For example, values 1
// and 3 starting at −90 give slices from −90 to 0 and from 0 to 270.
std::vector<PieSlice> pieSlices(std::span<const PieItem> items, const PieOptions& options) {
  double total = 0;
  for (const PieItem& item : items) {
    if (item.value > 0) total += item.value;
  }
  std::vector<PieSlice> slices;
  if (!(total > 0)) return slices;
  const auto pointText = [](const Point& p) { return pathNumber(p.x) + " " + pathNumber(p.y); };
  double angle = options.startAngleDeg;
  for (const PieItem& item : items) {
    if (!(item.value > 0)) continue;
    PieSlice s;
    s.key = item.key;
    s.value = item.value;
    s.ratio = item.value / total;
    const double sweep = 360 * s.ratio;
    s.startAngleDeg = angle;
    s.endAngleDeg = angle + sweep;
    s.midAngleDeg = angle + sweep / 2;
    angle = s.endAngleDeg;
    // A near-complete slice is drawn as two half-circle arcs, because an SVG arc whose end points
    // coincide draws nothing.
    if (s.ratio > 0.99999) {
      s.pathD = "M 0 -1 A 1 1 0 1 1 0 1 A 1 1 0 1 1 0 -1 Z";
    } else {
      // The path moves to the centre, draws a line to the start point, then an arc of radius 1 to
      // the end point. The large-arc flag is set when the sweep exceeds 180°, and the sweep flag
      // is always 1.
      s.pathD = "M 0 0 L " + pointText(pointAtAngle(s.startAngleDeg)) + " A 1 1 0 " + (sweep > 180 ? "1" : "0") +
                " 1 " + pointText(pointAtAngle(s.endAngleDeg)) + " Z";
    }
    // The label sits at the slice's middle angle, at labelRadius from the centre.
    s.labelPos = pointAtAngle(s.midAngleDeg, options.labelRadius);
    slices.push_back(std::move(s));
  }
  return slices;
}

}  // namespace hoshido::engine
