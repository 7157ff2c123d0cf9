/*
 * Answers yes-or-no questions about integer points, segments, polylines, polygons and rectangles,
 * and builds the quads of a widened polyline. The tests are layered: polygon overlap uses the
 * point-in-polygon and polyline tests, which rest on single-edge and segment tests. Coordinate
 * differences are widened to 64 bits or to double before use, since the difference of two 32-bit
 * values may not fit in 32. Touching a boundary counts as a hit throughout. The corridor builder
 * appends corners in groups of four, and the quad test reads them back in the same groups.
 */
#include "core/geometry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numbers>
#include <utility>

#include "platform/text/cnum.h"

namespace {

using i64 = std::int64_t;
using i128 = __int128;

bool SamePoint(IntPoint a, IntPoint b) { return a.x == b.x && a.y == b.y; }

// Used on differences of 32-bit values, which are far from the one 64-bit value whose negation
// overflows.
i64 Abs64(i64 v) { return v < 0 ? -v : v; }

// The dominant axis of segment ab is y when |dx| <= |dy|.
bool DominantIsY(IntPoint a, IntPoint b) {
  return Abs64(static_cast<i64>(b.x) - a.x) <= Abs64(static_cast<i64>(b.y) - a.y);
}

// Takes the ends in either order and includes both, so callers need not sort a segment first.
template <class V>
bool Between(V v, std::int32_t e1, std::int32_t e2) {
  return e1 <= e2 ? (v >= e1 && v <= e2) : (v >= e2 && v <= e1);
}

// Whether the point's coordinate on ab's dominant axis lies between the ends.
bool InSpan(IntPoint p, IntPoint a, IntPoint b) {
  return DominantIsY(a, b) ? Between(p.y, a.y, b.y) : Between(p.x, a.x, b.x);
}

// The same for a crossing point given as truncated doubles.
bool InSpanD(double ix, double iy, IntPoint a, IntPoint b) {
  return DominantIsY(a, b) ? Between(iy, a.y, b.y) : Between(ix, a.x, b.x);
}

bool InRect(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// One bit for each side the point lies beyond; a point on an edge has no bit for it. Two codes
// with a common bit mean both points lie beyond the same side, so the line between them misses the
// rectangle.
int Outcode(i64 x, i64 y, i64 left, i64 top, i64 right, i64 bottom) {
  int c = 0;
  if (x < left) c += 8;
  if (x > right) c += 4;
  if (y < top) c += 2;
  if (y > bottom) c += 1;
  return c;
}

// Keeps the low 32 bits, so a sum outside the range wraps instead of saturating.
std::int32_t Wrap32(i64 v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

IntPointArray::~IntPointArray() { Free(); }

// Leaves step alone, so the array can be filled again after this.
void IntPointArray::Free() {
  delete[] data;
  data = nullptr;
  count = 0;
  capacity = 0;
}

// Returns 0 when the point was added and 1 when the array cannot grow: step below 1, a count that
// would pass INT32_MAX, or no memory. The old contents survive a failure, as the new block is
// filled before the old one is deleted. Since that deletion comes before point is read, point must
// not refer to an element of this array.
int IntPointArray::Add(const IntPoint& point) {
  if (count >= capacity) {
    if (step < 1 || count > INT32_MAX - step) return 1;
    std::int32_t newCapacity = count + step;
    IntPoint* block = new (std::nothrow) IntPoint[static_cast<std::size_t>(newCapacity)];
    if (block == nullptr) return 1;
    if (count > 0) std::memcpy(block, data, sizeof(IntPoint) * static_cast<std::size_t>(count));
    delete[] data;
    data = block;
    capacity = newCapacity;
  }
  data[count++] = point;
  return 0;
}

int PointOnSegment(IntPoint p, IntPoint a, IntPoint b) {
  if (SamePoint(a, b)) return SamePoint(p, a) ? 1 : 0;
  // Zero exactly when the three points lie on one line. A 33-bit difference times a 32-bit
  // coordinate can pass 64 bits, so the sum is kept in 128 and stays exact.
  i128 cross = static_cast<i128>(static_cast<i64>(p.y) - a.y) * b.x -
               static_cast<i128>(static_cast<i64>(p.y) - b.y) * a.x +
               static_cast<i128>(static_cast<i64>(a.y) - b.y) * p.x;
  if (cross != 0) return 0;
  // On the line, one coordinate is enough to place the point between the ends. The axis with the
  // longer extent is used, because the other may not change at all.
  return InSpan(p, a, b) ? 1 : 0;
}

// Gives the line through p and q as a*x + b*y + c = 0. For (0,0) and (4,2) that is a = 2, b = -4,
// c = 0. Equal points define no line: the result is 0 and the outputs are not written.
int LineCoefficients(IntPoint p, IntPoint q, double* a, double* b, double* c) {
  if (SamePoint(p, q)) return 0;
  *a = static_cast<double>(static_cast<i64>(q.y) - p.y);
  *b = static_cast<double>(static_cast<i64>(p.x) - q.x);
  *c = static_cast<double>(static_cast<i64>(p.y) * q.x - static_cast<i64>(q.y) * p.x);
  return 1;
}

int SegmentsIntersect(IntPoint p1, IntPoint p2, IntPoint q1, IntPoint q2) {
  // A segment of one point has no line coefficients, so both such cases are settled here; the
  // results of LineCoefficients below can then be ignored.
  if (SamePoint(p1, p2)) return PointOnSegment(p1, q1, q2);
  if (SamePoint(q1, q2)) return PointOnSegment(q1, p1, p2);
  double a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
  LineCoefficients(p1, p2, &a1, &b1, &c1);
  LineCoefficients(q1, q2, &a2, &b2, &c2);
  double det = a1 * b2 - a2 * b1;
  // The coefficients are whole numbers, so a determinant this small stands for zero: the lines are
  // parallel. They meet only when q1 lies on the first line and the spans overlap. Testing p1 as
  // well covers a second segment that contains the whole first one.
  if (std::fabs(det) < 1e-05) {
    if (std::fabs(a1 * q1.x + b1 * q1.y + c1) >= 1e-05) return 0;
    return (InSpan(q1, p1, p2) || InSpan(q2, p1, p2) || InSpan(p1, q1, q2)) ? 1 : 0;
  }
  double r = 1.0 / det;
  // Solves the two line equations by Cramer's rule. For (0,0)-(4,4) and (0,4)-(4,0) the
  // determinant is -32 and the crossing is (2,2). Fractions are dropped toward zero before the
  // span tests, so a crossing at 4.6 still counts for a span ending at 4.
  double ix = std::trunc((c2 * b1 - b2 * c1) * r);
  double iy = std::trunc((a2 * c1 - c2 * a1) * r);
  return (InSpanD(ix, iy, p1, p2) && InSpanD(ix, iy, q1, q2)) ? 1 : 0;
}

// Gives 2 when the point is on the edge, 1 when the edge crosses the point's row to its left, and
// 0 otherwise. For the edge (0,0)-(10,10) and py = 5 the crossing is at x = 5, so px = 5 gives 2,
// px = 8 gives 1 and px = 3 gives 0.
int EdgeCrossing(std::int32_t px, std::int32_t py, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2) {
  // A horizontal edge can only be touched; it does not count as a crossing.
  if (y1 == y2) {
    if (py != y1) return 0;
    return Between(px, x1, x2) ? 2 : 0;
  }
  // The strict comparison makes an edge own its end with the larger y but not the one with the
  // smaller y. A ray through a vertex between a rising and a falling edge is therefore counted
  // consistently, not twice by accident.
  bool above1 = py > y1;
  bool above2 = py > y2;
  if (above1 != above2) {
    double xc = static_cast<double>(static_cast<i64>(x2) - x1) * static_cast<double>(static_cast<i64>(py) - y1) /
                    static_cast<double>(static_cast<i64>(y2) - y1) +
                x1;
    i64 cx;
    if (xc < 0.0) {
      cx = 0;
    } else if (xc > 2147483647.0) {
      cx = 2147483647;
    } else {
      cx = static_cast<i64>(xc);
    }
    if (cx == px) return 2;
    return cx < px ? 1 : 0;
  }
  // Both ends are on the same side of the row here, so the only contact left is the end with the
  // smaller y, which the comparison above leaves out.
  std::int32_t lowX = y1 < y2 ? x1 : x2;
  std::int32_t lowY = y1 < y2 ? y1 : y2;
  return (py == lowY && px == lowX) ? 2 : 0;
}

// Counts the edges crossed to the left of the point; an odd number means inside. The last point is
// joined to the first, so the ring need not repeat its first point. A point on an edge ends the
// loop at once as a hit.
int PointInPolygon(std::int32_t px, std::int32_t py, int n, const IntPoint* points) {
  if (n < 1 || points == nullptr) return 0;
  bool inside = false;
  for (int i = 0; i < n; ++i) {
    const IntPoint& a = points[i];
    const IntPoint& b = points[i + 1 < n ? i + 1 : 0];
    int c = EdgeCrossing(px, py, a.x, a.y, b.x, b.y);
    if (c == 2) return 1;
    if (c == 1) inside = !inside;
  }
  return inside ? 1 : 0;
}

// The polyline is open: its last point is not joined to the first.
int PointOnPolyline(IntPoint p, int n, const IntPoint* points) {
  if (n < 1 || points == nullptr) return 0;
  if (n == 1) return SamePoint(p, points[0]) ? 1 : 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (PointOnSegment(p, points[i], points[i + 1])) return 1;
  }
  return 0;
}

int PolylinesIntersect(int n, const IntPoint* pts1, int m, const IntPoint* pts2) {
  if (n < 1 || m < 1 || pts1 == nullptr || pts2 == nullptr) return 0;
  if (n == 1) return PointOnPolyline(pts1[0], m, pts2);
  if (m == 1) return PointOnPolyline(pts2[0], n, pts1);
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = 0; j + 1 < m; ++j) {
      if (SegmentsIntersect(pts1[i], pts1[i + 1], pts2[j], pts2[j + 1])) return 1;
    }
  }
  return 0;
}

int PolygonsOverlap(int n, const IntPoint* pts1, int m, const IntPoint* pts2) {
  if (n < 1 || m < 1 || pts1 == nullptr || pts2 == nullptr) return 0;
  // With fewer than three points on both sides there is no area, only lines or single points to
  // compare.
  if (n < 3 && m < 3) return PolylinesIntersect(n, pts1, m, pts2);
  const IntPoint* ring = n >= 3 ? pts1 : pts2;
  int ringCount = n >= 3 ? n : m;
  const IntPoint* other = n >= 3 ? pts2 : pts1;
  int otherCount = n >= 3 ? m : n;
  for (int i = 0; i < otherCount; ++i) {
    if (PointInPolygon(other[i].x, other[i].y, ringCount, ring)) return 1;
  }
  // A ring wholly inside the other polygon has no edges that meet it, and then any one of its
  // vertices shows the overlap.
  if (otherCount >= 3 && PointInPolygon(ring[0].x, ring[0].y, otherCount, other)) return 1;
  return PolylinesIntersect(ringCount, ring, otherCount, other);
}

// Tells only whether the segment meets the rectangle; the clipped ends are not handed back. For
// (0,0)-(20,10) and the rectangle 5,0,15,10 the first end moves to x = 5, y = 2 (2.5 cut), which
// is inside, so the result is 1.
int ClipLineToRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t left,
                   std::int32_t top, std::int32_t right, std::int32_t bottom) {
  i64 ax = x1, ay = y1;
  const i64 bx = x2, by = y2;
  const int c2 = Outcode(bx, by, left, top, right, bottom);
  int c1 = Outcode(ax, ay, left, top, right, bottom);
  for (int steps = 0;;) {
    if ((c1 & c2) != 0) return 0;
    // An end inside the rectangle settles it, whether it was there from the start or was moved
    // there.
    if (c1 == 0 || c2 == 0) return 1;
    // Only the first end moves, to the first boundary it violates.
    if (c1 & 8 || c1 & 4) {
      i64 edge = (c1 & 8) ? left : right;
      i64 dx = bx - ax;
      if (dx == 0) return 0;
      // The product of two 33-bit differences can exceed 64 bits, hence the 128-bit step before
      // the division.
      ay += static_cast<i64>(static_cast<i128>(edge - ax) * (by - ay) / dx);
      ax = edge;
    } else {
      i64 edge = (c1 & 2) ? top : bottom;
      i64 dy = by - ay;
      if (dy == 0) return 0;
      ax += static_cast<i64>(static_cast<i128>(edge - ay) * (bx - ax) / dy);
      ay = edge;
    }
    c1 = Outcode(ax, ay, left, top, right, bottom);
    // Bounds the loop: the fourth move ends it with 0.
    if (++steps == 4) return 0;
  }
}

// The rectangle must be ordered, x1 <= x2 and y1 <= y2.
int PolylineMeetsRect(int n, const IntPoint* points, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  if (n <= 0 || points == nullptr) return 0;
  if (n == 1) return InRect(points[0].x, points[0].y, x1, y1, x2, y2) ? 1 : 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (ClipLineToRect(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, x1, y1, x2, y2)) return 1;
  }
  return 0;
}

// Catches a rectangle lying wholly inside the polygon, which PolylineMeetsRect cannot report
// because no segment touches it.
int PolygonCoversRectCorner(int n, const IntPoint* points, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2) {
  return (PointInPolygon(x1, y1, n, points) || PointInPolygon(x2, y1, n, points) ||
          PointInPolygon(x2, y2, n, points) || PointInPolygon(x1, y2, n, points))
             ? 1
             : 0;
}

// The angle in radians, measured from the positive x axis toward positive y, or -1.0 when both
// points are equal. atan covers only the half plane with dx > 0, so pi is added for dx < 0, and a
// full turn for dy < 0 to avoid a negative result: (0,0) to (1,-1) gives 315 degrees rather than
// -45.
double DirectionAngle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  double dx = static_cast<double>(x2) - static_cast<double>(x1);
  double dy = static_cast<double>(y2) - static_cast<double>(y1);
  if (dx != 0.0) {
    double a = std::atan(dy / dx);
    if (dx < 0.0) return a + std::numbers::pi;
    if (dy < 0.0) return a + 2.0 * std::numbers::pi;
    return a;
  }
  if (dy == 0.0) return -1.0;
  return dy > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
}

// The second direction minus the first, each cut to whole degrees, taken the short way round: 350
// and 10 give -340, which becomes 20. Each direction needs two distinct points.
int AngleDiffDeg(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2, std::int32_t bx1,
                 std::int32_t by1, std::int32_t bx2, std::int32_t by2) {
  int d1 = static_cast<int>(DirectionAngle(ax1, ay1, ax2, ay2) * 57.29577951308232);
  int d2 = static_cast<int>(DirectionAngle(bx1, by1, bx2, by2) * 57.29577951308232);
  int diff = d2 - d1;
  if (diff > 180) {
    diff -= 360;
  } else if (diff < -180) {
    diff += 360;
  }
  return diff;
}

void NormalizeBounds(IntRect* rect) {
  if (rect == nullptr) return;
  if (rect->x1 > rect->x2) std::swap(rect->x1, rect->x2);
  if (rect->y1 > rect->y2) std::swap(rect->y1, rect->y2);
}

// Moves the low sides down by m but not below 0, and the high sides up by m but not above
// INT32_MAX. With m = 10, a low side of 25 becomes 15 and one of 4 becomes 0.
void InflateBounds(IntRect* rect, std::int32_t m) {
  if (rect == nullptr) return;
  constexpr i64 kMax = INT32_MAX;
  auto clamp = [](i64 v) { return static_cast<std::int32_t>(v > kMax ? kMax : (v < INT32_MIN ? INT32_MIN : v)); };
  auto low = [m, clamp](std::int32_t v) { return v > m ? clamp(static_cast<i64>(v) - m) : 0; };
  auto high = [m, clamp](std::int32_t v) {
    return static_cast<i64>(v) < kMax - m ? clamp(static_cast<i64>(v) + m) : static_cast<std::int32_t>(kMax);
  };
  rect->x1 = low(rect->x1);
  rect->y1 = low(rect->y1);
  rect->x2 = high(rect->x2);
  rect->y2 = high(rect->y2);
}

// Appends the corners of a rectangle around the segment, w wide on each side and w longer at each
// end, in ring order. For (0,0)-(10,0) and w = 2 they are (-2,-2), (-2,2), (12,2) and (12,-2).
int AppendWideSegmentCorners(IntPointArray* array, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2, std::int32_t w) {
  if (array == nullptr) return 0;
  IntPoint corners[4];
  // A vertical segment would divide by zero below. A single point also comes here and gives a
  // square with sides of 2w.
  if (x1 == x2) {
    // Takes the sign of the segment's direction, so both ends are pushed outward when y2 < y1 too.
    i64 e = y2 >= y1 ? w : -static_cast<i64>(w);
    corners[0] = {Wrap32(static_cast<i64>(x1) - w), Wrap32(y1 - e)};
    corners[1] = {Wrap32(static_cast<i64>(x1) - w), Wrap32(y2 + e)};
    corners[2] = {Wrap32(static_cast<i64>(x2) + w), Wrap32(y2 + e)};
    corners[3] = {Wrap32(static_cast<i64>(x2) + w), Wrap32(y1 - e)};
  } else {
    double dx = static_cast<double>(static_cast<i64>(x2) - x1);
    double dy = static_cast<double>(static_cast<i64>(y2) - y1);
    double theta = std::atan(dy / dx);
    if (dx < 0.0) {
      theta += std::numbers::pi;
    } else if (dy < 0.0) {
      theta += 2.0 * std::numbers::pi;
    }
    double s = std::sin(theta);
    double c = std::cos(theta);
    double W = static_cast<double>(w);
    corners[0] = {SaturateToInt32(x1 - (c - s) * W), SaturateToInt32(y1 - (c + s) * W)};
    corners[1] = {SaturateToInt32(x1 - (c + s) * W), SaturateToInt32(y1 - (s - c) * W)};
    corners[2] = {SaturateToInt32(x2 + (c - s) * W), SaturateToInt32(y2 + (c + s) * W)};
    corners[3] = {SaturateToInt32(x2 + (c + s) * W), SaturateToInt32(y2 + (s - c) * W)};
  }
  for (const IntPoint& corner : corners) {
    // On failure the corners already added stay in the array.
    if (array->Add(corner) != 0) return 0;
  }
  return 1;
}

// Gives one quad per segment, or a square for a single point. Quads are appended without clearing
// the array, so it must be empty or hold whole groups of four. Neighbouring quads overlap at their
// shared point because each reaches w beyond it.
int BuildCorridorQuads(const IntPointArray* points, IntPointArray* quads, std::int32_t w) {
  if (points == nullptr || quads == nullptr || points->count < 1 || points->data == nullptr) return 0;
  const IntPoint* p = points->data;
  if (points->count == 1) return AppendWideSegmentCorners(quads, p[0].x, p[0].y, p[0].x, p[0].y, w);
  for (std::int32_t i = 0; i + 1 < points->count; ++i) {
    if (!AppendWideSegmentCorners(quads, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, w)) return 0;
  }
  return 1;
}

int PolygonMeetsAnyQuad(const IntPointArray* ring, const IntPointArray* quads) {
  if (ring == nullptr || quads == nullptr || ring->count < 1) return 0;
  // An incomplete group at the end is ignored.
  for (std::int32_t g = 0; g + 3 < quads->count; g += 4) {
    if (PolygonsOverlap(4, quads->data + g, ring->count, ring->data)) return 1;
  }
  return 0;
}
