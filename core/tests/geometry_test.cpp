/*
 * Exercises the integer map geometry: intersection and containment of points, lines, polygons and
 * rectangles, direction angles, and corridors around lines. Predicates return 1 or 0, touching
 * counts as meeting, and empty or null point lists meet nothing. The corridor tests pass data
 * along: points collect in an IntPointArray, are widened into groups of four corners, and those
 * groups are tested against a ring. Extreme coordinates appear in several tables, because products
 * and differences of 32-bit values do not fit in 32 bits.
 */
#include "core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// The fraction is dropped, so -10.9 gives -10 and not -11. Converting a double outside the target
// range is undefined in C++, so such values, infinities included, must be held at the limits and
// NaN mapped to 0 beforehand.
TEST(Trunc32, TruncatesTowardZeroAndSaturates) {
  struct Case {
    double in;
    std::int32_t out;
  };
  const Case cases[] = {
      {10.9, 10},
      {-10.9, -10},
      {0.999999, 0},
      {-0.5, 0},
      {2147483646.7, 2147483646},
      {2147483647.0, INT32_MAX},
      {1e300, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-1e300, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MAX},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(trunc32(c.in), c.out) << c.in;
}

IntPoint P(std::int32_t x, std::int32_t y) { return {x, y}; }

// Appends the points in order.
void AddPoints(IntPointArray* a, std::initializer_list<IntPoint> points) {
  // Add returns 0 on success. A failed assertion leaves this helper but not the calling test,
  // which goes on with fewer points.
  for (const IntPoint& p : points) ASSERT_EQ(a->Add(p), 0);
}

// One segment runs from p1 to p2, the other from q1 to q2; expected is 1 if they share a point.
struct SegCase {
  const char* name;
  IntPoint p1, p2, q1, q2;
  int expected;
};

// Shared ends, overlaps and single points lying on the other segment all count. The lines of
// "lines cross beyond both segments" meet at (5, 5), outside either one. In "truncated crossing"
// the lines meet at x = -0.5, which is cut to 0 and so falls within 0 to 10.
TEST(SegmentsIntersect, Cases) {
  const SegCase cases[] = {
      {"crossing", P(0, 0), P(10, 10), P(0, 10), P(10, 0), 1},
      {"shared end point", P(0, 0), P(10, 0), P(10, 0), P(10, 10), 1},
      {"T junction", P(0, 0), P(10, 0), P(5, 0), P(5, 8), 1},
      {"collinear touching end to end", P(0, 0), P(5, 5), P(5, 5), P(9, 9), 1},
      {"collinear overlapping", P(0, 0), P(10, 0), P(4, 0), P(20, 0), 1},
      {"collinear p inside q", P(4, 0), P(6, 0), P(0, 0), P(10, 0), 1},
      {"collinear with a gap", P(0, 0), P(4, 0), P(5, 0), P(9, 0), 0},
      {"parallel distinct", P(0, 0), P(10, 0), P(0, 1), P(10, 1), 0},
      {"lines cross beyond both segments", P(0, 0), P(2, 2), P(10, 0), P(8, 2), 0},
      {"degenerate on segment", P(3, 3), P(3, 3), P(0, 0), P(6, 6), 1},
      {"degenerate off segment", P(3, 4), P(3, 4), P(0, 0), P(6, 6), 0},
      {"degenerate second", P(0, 0), P(6, 6), P(6, 6), P(6, 6), 1},
      {"degenerate beyond the end", P(7, 7), P(7, 7), P(0, 0), P(6, 6), 0},
      // The crossing is truncated before the span tests: lines meeting less
      // than one unit past an end (towards zero) count as meeting.
      {"truncated crossing", P(0, 0), P(10, 0), P(-1, 5), P(0, -5), 1},
      {"large coordinates crossing", P(0, 0), P(2000000000, 2000000000), P(0, 2000000000), P(2000000000, 0), 1},
  };
  for (const SegCase& c : cases) {
    EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.q1, c.q2), c.expected) << c.name;
    // Swapping the two segments must not change the answer.
    EXPECT_EQ(SegmentsIntersect(c.q1, c.q2, c.p1, c.p2), c.expected) << c.name << " (swapped)";
  }
}

// A point must be in line with the ends and also between them, ends included: (11, 11) is in line
// but too far. If both ends coincide, just that point matches. In the last row the cross product
// is -2147483647, small beside its two factors' products near 4.6e18, yet it must not be lost.
TEST(PointOnSegment, Cases) {
  struct Case {
    IntPoint p, a, b;
    int expected;
  } cases[] = {
      {P(5, 5), P(0, 0), P(10, 10), 1},  {P(0, 0), P(0, 0), P(10, 10), 1}, {P(11, 11), P(0, 0), P(10, 10), 0},
      {P(5, 6), P(0, 0), P(10, 10), 0},  {P(2, 2), P(2, 2), P(2, 2), 1},   {P(2, 3), P(2, 2), P(2, 2), 0},
      {P(5, 0), P(10, 0), P(0, 0), 1},   {P(0, 7), P(0, 10), P(0, 5), 1},  {P(0, 4), P(0, 10), P(0, 5), 0},
      // A cross term beyond 64 bits must still be exact.
      {P(2147483647, 2147483647), P(0, 0), P(2147483647, 2147483647), 1},
      {P(2147483646, 2147483647), P(0, 0), P(2147483647, 2147483647), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointOnSegment(c.p, c.a, c.b), c.expected) << c.p.x << "," << c.p.y;
  }
}

TEST(LineCoefficients, EqualPointsLeaveOutputs) {
  // These starting values reveal any write to the outputs when the points are equal.
  double a = 7, b = 8, c = 9;
  EXPECT_EQ(LineCoefficients(P(3, 4), P(3, 4), &a, &b, &c), 0);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 9);
  ASSERT_EQ(LineCoefficients(P(1, 2), P(4, 8), &a, &b, &c), 1);
  // The line is a * x + b * y + c = 0. From (1, 2) to (4, 8), a is the rise 6, b the negated run
  // -3, and c comes to 0. The last two checks put both points back into the equation.
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 2 * 4 - 8 * 1);
  EXPECT_EQ(a * 1 + b * 2 + c, 0);
  EXPECT_EQ(a * 4 + b * 8 + c, 0);
}

// The answer is 2 for a point on the edge, 1 if a ray from the point to the left crosses it, and 0
// otherwise. The end with the higher y belongs to the edge and the lower one does not, so a corner
// shared by a rising and a falling pair is not counted wrongly. Being on the edge goes before this
// rule, so a point on the lower vertex still gives 2.
TEST(EdgeCrossing, Cases) {
  struct Case {
    const char* name;
    std::int32_t px, py, x1, y1, x2, y2;
    int expected;
  } cases[] = {
      {"horizontal edge, on it", 5, 3, 0, 3, 10, 3, 2},
      {"horizontal edge, level beyond its ends", 15, 3, 0, 3, 10, 3, 0},
      {"horizontal edge, other row", 5, 4, 0, 3, 10, 3, 0},
      {"crossing on the left", 10, 5, 0, 0, 0, 10, 1},
      {"edge on the right", 10, 5, 20, 0, 20, 10, 0},
      {"point on a sloped edge", 5, 5, 0, 0, 10, 10, 2},
      {"upper end counts", 10, 10, 0, 0, 0, 10, 1},
      {"lower end does not count", 10, 0, 0, 0, 0, 10, 0},
      {"point is the lower vertex", 0, 0, 0, 0, 5, 10, 2},
      {"point is the lower vertex, reversed edge", 5, 10, 0, 20, 5, 10, 2},
      {"above both ends", 10, 11, 0, 0, 0, 10, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EdgeCrossing(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected) << c.name;
  }
}

// The border counts as inside, corners included. The list does not repeat its first point, as the
// edge from the last point back to the first is implied.
TEST(PointInPolygon, SquareAndVertices) {
  const IntPoint sq[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  struct Case {
    std::int32_t x, y;
    int expected;
  } cases[] = {
      {5, 5, 1},    {0, 0, 1},   {10, 10, 1}, {10, 5, 1}, {5, 0, 1}, {11, 5, 0},
      {-1, 5, 0},   {5, 11, 0},  {20, 0, 0},  // level with the bottom edge but beyond it
      {20, 10, 0},  {-5, 10, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInPolygon(c.x, c.y, 4, sq), c.expected) << c.x << "," << c.y;
  }
  EXPECT_EQ(PointInPolygon(5, 5, 0, sq), 0);
  EXPECT_EQ(PointInPolygon(5, 5, 4, nullptr), 0);
  const IntPoint one[] = {P(3, 3)};
  // A single point acts as a polygon that contains just itself.
  EXPECT_EQ(PointInPolygon(3, 3, 1, one), 1);
  EXPECT_EQ(PointInPolygon(4, 3, 1, one), 0);
}

TEST(PointInPolygon, RayThroughSharedVertex) {
  // A diamond: the ray from (2, 5) to the left passes the vertex (0, 5),
  // whose edges lie on opposite sides: one crossing, inside.
  const IntPoint diamond[] = {P(5, 0), P(10, 5), P(5, 10), P(0, 5)};
  // At (0, 5) the edge from (5, 0) ends with its upper end and counts, while the edge to (5, 10)
  // has its lower end there and does not. One crossing is odd, so the point is inside. From (12,
  // 5) the vertex (10, 5) adds a second crossing, which makes it outside.
  EXPECT_EQ(PointInPolygon(2, 5, 4, diamond), 1);
  EXPECT_EQ(PointInPolygon(12, 5, 4, diamond), 0);
  // A spike whose two edges lie on the same side of the ray (both above):
  // the vertex (2, 5) counts twice or not at all, the point stays outside.
  const IntPoint vee[] = {P(2, 5), P(6, 10), P(0, 10)};
  EXPECT_EQ(PointInPolygon(8, 5, 3, vee), 0);
  // Point to the right of a tip pointing down: the tip is a lower vertex.
  const IntPoint tip[] = {P(0, 10), P(5, 0), P(10, 10)};
  EXPECT_EQ(PointInPolygon(7, 0, 3, tip), 0);
  // At y = 5 the left side of the tip is at x = 2.5 and the right side at x = 7.5. Only the first
  // lies to the left of the point, so it is inside.
  EXPECT_EQ(PointInPolygon(5, 5, 3, tip), 1);
}

TEST(PointInPolygon, UnalignedPointList) {
  // Point lists may lie at any address inside mapped data.
  alignas(8) unsigned char bytes[1 + 4 * sizeof(IntPoint)];
  const IntPoint sq[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  // One byte past an 8-byte boundary gives an address that is certainly odd. The points are copied
  // as bytes, since that needs no alignment.
  std::memcpy(bytes + 1, sq, sizeof(sq));
  const IntPoint* list = reinterpret_cast<const IntPoint*>(bytes + 1);
  EXPECT_EQ(PointInPolygon(5, 5, 4, list), 1);
  EXPECT_EQ(PointInPolygon(15, 5, 4, list), 0);
}

TEST(Polylines, PointOnAndIntersect) {
  const IntPoint line[] = {P(0, 0), P(10, 0), P(10, 10)};
  EXPECT_EQ(PointOnPolyline(P(10, 5), 3, line), 1);
  // (5, 5) lies on the closing segment, which a polyline does not have.
  EXPECT_EQ(PointOnPolyline(P(5, 5), 3, line), 0);
  // A single point is a valid polyline that holds just itself.
  EXPECT_EQ(PointOnPolyline(P(0, 0), 1, line), 1);
  EXPECT_EQ(PointOnPolyline(P(1, 0), 1, line), 0);
  EXPECT_EQ(PointOnPolyline(P(0, 0), 0, line), 0);
  EXPECT_EQ(PointOnPolyline(P(0, 0), 3, nullptr), 0);

  const IntPoint cross[] = {P(5, -5), P(5, 5)};
  const IntPoint away[] = {P(20, 20), P(30, 30)};
  const IntPoint diag[] = {P(0, 10), P(9, 1)};  // would cross only a closing segment
  EXPECT_EQ(PolylinesIntersect(3, line, 2, cross), 1);
  EXPECT_EQ(PolylinesIntersect(3, line, 2, away), 0);
  // The diagonal follows x + y = 10 but stops at (9, 1), short of the corner (10, 0). It would
  // meet only an edge from (10, 10) back to (0, 0).
  EXPECT_EQ(PolylinesIntersect(3, line, 2, diag), 0);
  const IntPoint single[] = {P(10, 3)};
  // A polyline of one point is tested as a point: (10, 3) lies on the second segment. Both
  // argument orders must agree.
  EXPECT_EQ(PolylinesIntersect(1, single, 3, line), 1);
  EXPECT_EQ(PolylinesIntersect(3, line, 1, single), 1);
  EXPECT_EQ(PolylinesIntersect(0, line, 3, line), 0);
}

// Crossing edges alone do not decide the matter, because a figure lying wholly inside another
// crosses nothing. Containment must therefore be tested both ways. A list of two points has no
// interior, but it can still cut through a ring.
TEST(PolygonsOverlap, Cases) {
  const IntPoint big[] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100)};
  const IntPoint small[] = {P(40, 40), P(60, 40), P(60, 60), P(40, 60)};
  const IntPoint apart[] = {P(200, 200), P(300, 200), P(300, 300)};
  const IntPoint seg[] = {P(-10, 50), P(110, 50)};
  const IntPoint segAway[] = {P(-10, 150), P(110, 150)};
  // Nested figures with no crossing edges, either order.
  EXPECT_EQ(PolygonsOverlap(4, big, 4, small), 1);
  EXPECT_EQ(PolygonsOverlap(4, small, 4, big), 1);
  EXPECT_EQ(PolygonsOverlap(4, big, 3, apart), 0);
  // A segment passing right through a ring: found in the edge phase.
  EXPECT_EQ(PolygonsOverlap(4, big, 2, seg), 1);
  EXPECT_EQ(PolygonsOverlap(2, seg, 4, big), 1);
  EXPECT_EQ(PolygonsOverlap(2, segAway, 4, big), 0);
  // Both below three points: plain polyline test.
  const IntPoint a[] = {P(0, 0), P(10, 10)};
  const IntPoint b[] = {P(0, 10), P(10, 0)};
  EXPECT_EQ(PolygonsOverlap(2, a, 2, b), 1);
  EXPECT_EQ(PolygonsOverlap(0, a, 2, b), 0);
  EXPECT_EQ(PolygonsOverlap(2, a, 2, nullptr), 0);
}

// The answer is a plain yes or no for the rectangle 0 to 10 with its border. The line from (5, -5)
// to (15, 5) touches the corner (10, 0) and counts, while the one from (8, -5) is still at y = -3
// when it reaches x = 10. The large rows span 4000000000 in x, which overflows a 32-bit
// difference.
TEST(ClipLineToRect, Cases) {
  struct Case {
    const char* name;
    std::int32_t x1, y1, x2, y2;
    int expected;
  } cases[] = {
      {"one end inside", 5, 5, 100, 100, 1},
      {"other end inside", 100, 100, 5, 5, 1},
      {"end on the border", 10, 3, 30, 3, 1},
      {"both left", -5, 0, -1, 10, 0},
      {"both below", 0, 20, 10, 30, 0},
      {"straight through", -5, 5, 20, 5, 1},
      {"through vertically", 5, -100, 5, 100, 1},
      {"diagonal through", -10, -10, 20, 20, 1},
      {"diagonal past the corner", 8, -5, 16, 3, 0},
      {"diagonal touching the corner", 5, -5, 15, 5, 1},
      {"large coordinates", -2000000000, 5, 2000000000, 5, 1},
      {"large coordinates missing", -2000000000, -2000000000, 2000000000, -1999999990, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClipLineToRect(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.expected) << c.name;
  }
}

TEST(PolylineMeetsRect, Cases) {
  const IntPoint p[] = {P(10, 10)};
  EXPECT_EQ(PolylineMeetsRect(1, p, 0, 0, 10, 10), 1);  // border included
  EXPECT_EQ(PolylineMeetsRect(1, p, 0, 0, 9, 10), 0);
  const IntPoint line[] = {P(-5, -5), P(-1, 20), P(5, 20), P(5, 5)};
  // The first two segments pass to the left of and above the rectangle, and the third enters it at
  // (5, 10). Leaving out the last point removes that segment, so the next check gives 0.
  EXPECT_EQ(PolylineMeetsRect(4, line, 0, 0, 10, 10), 1);
  EXPECT_EQ(PolylineMeetsRect(3, line, 0, 0, 10, 10), 0);
  EXPECT_EQ(PolylineMeetsRect(0, line, 0, 0, 10, 10), 0);
  // A negative count is treated like an empty list.
  EXPECT_EQ(PolylineMeetsRect(-3, line, 0, 0, 10, 10), 0);
  EXPECT_EQ(PolylineMeetsRect(4, nullptr, 0, 0, 10, 10), 0);
}

// The question is whether a corner of the rectangle lies in the polygon, border included. In the
// first case the corner (90, 90) does. This is no full overlap test, as the last case shows: the
// two areas overlap, but no corner is covered.
TEST(PolygonCoversRectCorner, CornerNotContainment) {
  const IntPoint ring[] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100)};
  EXPECT_EQ(PolygonCoversRectCorner(4, ring, 90, 90, 110, 110), 1);
  EXPECT_EQ(PolygonCoversRectCorner(4, ring, -10, 90, 0, 110), 1);  // corner on the border
  EXPECT_EQ(PolygonCoversRectCorner(4, ring, 101, 0, 110, 10), 0);
  // A ring lying wholly inside the rectangle covers no corner.
  EXPECT_EQ(PolygonCoversRectCorner(4, ring, -10, -10, 200, 200), 0);
}

// Angles run from 0 up to a full turn, so straight down is 3 * pi / 2 and not -pi / 2. No real
// direction is negative, which leaves -1 free to mark two equal points. Callers must check for it
// before using the result as an angle.
TEST(DirectionAngle, Quadrants) {
  const double pi = std::numbers::pi;
  EXPECT_EQ(DirectionAngle(0, 0, 0, 0), -1.0);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, 0, 5), pi / 2);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, 0, -5), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, 5, -5), 7 * pi / 4);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, 5, 0), 0.0);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, -5, 0), pi);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, -5, 5), 3 * pi / 4);
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, -5, -5), 5 * pi / 4);
  EXPECT_DOUBLE_EQ(DirectionAngle(10, 10, 15, 15), pi / 4);
}

TEST(AngleDiffDeg, WrapsAround) {
  // Segments from the origin heading a given number of degrees.
  auto seg = [](double deg, std::int32_t out[4]) {
    double r = deg * std::numbers::pi / 180.0;
    out[0] = 1000000;
    out[1] = 1000000;
    // The length of 100000 keeps the rounding to whole units harmless: half a unit turns the
    // heading by about 0.0003 degrees.
    out[2] = 1000000 + static_cast<std::int32_t>(std::lround(std::cos(r) * 100000));
    out[3] = 1000000 + static_cast<std::int32_t>(std::lround(std::sin(r) * 100000));
  };
  struct Case {
    double from, to;
    int expected;
  } cases[] = {{350.5, 10.5, 20}, {10.5, 350.5, -20}, {0.5, 180.5, 180}, {45.5, 90.5, 45}, {90.5, 45.5, -45}};
  for (const auto& c : cases) {
    std::int32_t a[4], b[4];
    seg(c.from, a);
    seg(c.to, b);
    // The result is the second heading minus the first, brought back by a full turn if needed:
    // 10.5 - 350.5 = -340 becomes 20, and the reverse gives -20. A half turn stays at 180.
    EXPECT_EQ(AngleDiffDeg(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]), c.expected) << c.from << "->" << c.to;
  }
  // A zero-length segment enters as -1 rad, -57 degrees.
  EXPECT_EQ(AngleDiffDeg(0, 0, 0, 0, 0, 0, 10, 0), 57);
}

TEST(IntPointArray, GrowsByStepAndFailsWithoutStep) {
  IntPointArray a(2);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(a.Add(P(i, -i)), 0);
  EXPECT_EQ(a.count, 5);
  // Room grows by the step given to the constructor: with a step of 2, five points take it through
  // 2 and 4 to 6.
  EXPECT_EQ(a.capacity, 6);
  EXPECT_EQ(int{a.data[4].x}, 4);
  EXPECT_EQ(int{a.data[4].y}, -4);
  IntPointArray none(0);
  // A step of 0 leaves no way to grow. Add then reports 1 and the array stays empty, which a test
  // below uses to force a failure.
  EXPECT_EQ(none.Add(P(1, 1)), 1);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.data, nullptr);
}

TEST(Corridor, VerticalAndDiagonalBoxes) {
  IntPointArray quads;
  // Success is 1 here, the opposite of Add, which returns 0. The box is widened by 2 to both sides
  // and lengthened by 2 at both ends, so y runs from 8 to 32.
  ASSERT_EQ(AppendWideSegmentCorners(&quads, 10, 10, 10, 30, 2), 1);
  ASSERT_EQ(quads.count, 4);
  const IntPoint vertical[] = {P(8, 8), P(8, 32), P(12, 32), P(12, 8)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(int{quads.data[i].x}, int{vertical[i].x}) << i;
    EXPECT_EQ(int{quads.data[i].y}, int{vertical[i].y}) << i;
  }
  // Downwards: the box is still lengthened beyond both ends.
  quads.Clear();
  ASSERT_EQ(AppendWideSegmentCorners(&quads, 10, 30, 10, 10, 2), 1);
  // The first corner belongs to the start of the segment, so y falls from 32 to 8 when the segment
  // runs downwards.
  EXPECT_EQ(int{quads.data[0].y}, 32);
  EXPECT_EQ(int{quads.data[1].y}, 8);
  // Horizontal to the right: the corners enclose the widened segment.
  quads.Clear();
  ASSERT_EQ(AppendWideSegmentCorners(&quads, 0, 0, 100, 0, 10), 1);
  // The order of the corners depends on the direction. Here the first two lie at the start,
  // whereas those of the vertical box lie along one side. Use the four as a ring and do not rely
  // on what a single index stands for.
  const IntPoint horizontal[] = {P(-10, -10), P(-10, 10), P(110, 10), P(110, -10)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(int{quads.data[i].x}, int{horizontal[i].x}) << i;
    EXPECT_EQ(int{quads.data[i].y}, int{horizontal[i].y}) << i;
  }
}

TEST(Corridor, BuildAndMeet) {
  IntPointArray line;
  AddPoints(&line, {{0, 0}, {100, 0}, {100, 100}});
  IntPointArray quads;
  ASSERT_EQ(BuildCorridorQuads(&line, &quads, 5), 1);
  // Two segments give two groups of four corners.
  EXPECT_EQ(quads.count, 8);

  IntPointArray nearRing;  // touches the corridor of the second segment
  // The second segment runs along x = 100 and its corridor reaches 105, so the corner at x = 103
  // is inside it. The far ring starts at 200, beyond both boxes.
  AddPoints(&nearRing, {{103, 50}, {150, 50}, {150, 60}});
  IntPointArray farRing;
  AddPoints(&farRing, {{200, 200}, {250, 200}, {250, 250}});
  EXPECT_EQ(PolygonMeetsAnyQuad(&nearRing, &quads), 1);
  EXPECT_EQ(PolygonMeetsAnyQuad(&farRing, &quads), 0);

  IntPointArray empty;
  EXPECT_EQ(BuildCorridorQuads(&empty, &quads, 5), 0);
  EXPECT_EQ(PolygonMeetsAnyQuad(&empty, &quads), 0);

  // One point gives the square around it.
  IntPointArray one;
  one.Add(P(50, 50));
  IntPointArray square;
  // A lone point has no direction, so it is widened by 3 both ways, from 47 to 53.
  ASSERT_EQ(BuildCorridorQuads(&one, &square, 3), 1);
  ASSERT_EQ(square.count, 4);
  EXPECT_EQ(int{square.data[0].x}, 47);
  EXPECT_EQ(int{square.data[2].y}, 53);

  // An incomplete trailing group is ignored.
  IntPointArray partial;
  // Corners are read in groups of four, and three points do not make a group. The ring passes
  // through (300, 300), so it would be met if the leftover points were used.
  AddPoints(&partial, {{0, 0}, {300, 0}, {300, 300}});
  IntPointArray ringAt;
  AddPoints(&ringAt, {{290, 290}, {310, 290}, {310, 310}});
  EXPECT_EQ(PolygonMeetsAnyQuad(&ringAt, &partial), 0);

  // A failed append stops the build.
  IntPointArray noRoom(0);
  // The array has a step of 0 and refuses the first corner. The build must report this as 0 and
  // not claim a finished corridor.
  EXPECT_EQ(BuildCorridorQuads(&line, &noRoom, 5), 0);
}

TEST(Bounds, NormalizeAndInflateStayInsideTheMapRange) {
  IntRect r{50, 80, 10, 20};
  // The axes are put in order separately: 50 and 10 swap in x, 80 and 20 in y.
  NormalizeBounds(&r);
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 20);
  EXPECT_EQ(r.x2, 50);
  EXPECT_EQ(r.y2, 80);

  // The low sides are held at 0 and the high sides at INT32_MAX. INT32_MAX - 3 plus 5 would
  // overflow and is therefore held, while INT32_MAX - 5 plus 5 reaches the limit exactly. The last
  // row uses the largest margin, where both sides hit their limits.
  struct Case {
    IntRect in;
    std::int32_t m;
    IntRect out;
  };
  const Case cases[] = {
      {{3, 3, 100, 100}, 5, {0, 0, 105, 105}},  // 3 - 5 is held at 0
      {{6, 7, 100, 100}, 5, {1, 2, 105, 105}},
      {{5, 5, 10, 10}, 5, {0, 0, 15, 15}},  // exactly m: 0
      {{10, 10, INT32_MAX - 3, INT32_MAX - 5}, 5, {5, 5, INT32_MAX, INT32_MAX}},
      {{10, 10, INT32_MAX, INT32_MAX}, INT32_MAX, {0, 0, INT32_MAX, INT32_MAX}},
  };
  for (const Case& c : cases) {
    // The bounds are changed in place, so each row works on its own copy.
    IntRect box = c.in;
    InflateBounds(&box, c.m);
    EXPECT_EQ(box.x1, c.out.x1);
    EXPECT_EQ(box.y1, c.out.y1);
    EXPECT_EQ(box.x2, c.out.x2);
    EXPECT_EQ(box.y2, c.out.y2);
  }
}

}  // namespace
