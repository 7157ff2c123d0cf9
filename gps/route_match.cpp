/*
 * Supplies the geometry for following a route: which segment a position belongs to, where the
 * route next turns at a junction, and how long a stretch is. FindNearestSegment runs
 * PointSegmentDistance on each segment and drops those against the heading; its segment index is
 * then the starting point for FindNextManeuver and PolylineLength. The functions keep no state
 * between calls.
 */
#include "gps/route_match.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kDegrees = 57.29577951308232;

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

void PointSegmentDistance(IntPoint p, IntPoint a, IntPoint b, SegmentMatch* out) {
  // Widened before subtracting, so that far-apart coordinates cannot overflow an integer.
  const double abx = static_cast<double>(b.x) - a.x;
  const double aby = static_cast<double>(b.y) - a.y;
  const double ab2 = abx * abx + aby * aby;
  const double apx = static_cast<double>(p.x) - a.x;
  const double apy = static_cast<double>(p.y) - a.y;
  // Equal ends would make the division below divide by zero; the whole segment then counts as the
  // point a.
  if (ab2 == 0.0) {
    out->distance = Length(apx, apy);
    out->footX = a.x;
    out->footY = a.y;
    out->toFoot = 0;
    out->fromFoot = 0;
    return;
  }
  // The share of a-b at which the perpendicular from p lands: for a (0,0), b (10,0) and p (3,4) it
  // is 0.3, so the foot is (3,0), the distance 4 and the parts 3 and 7.
  const double t = (apx * abx + apy * aby) / ab2;
  const double fx = a.x + t * abx;
  const double fy = a.y + t * aby;
  const std::int32_t ab = static_cast<std::int32_t>(std::sqrt(ab2));
  const double fbx = fx - b.x;
  const double fby = fy - b.y;
  const double fax = fx - a.x;
  const double fay = fy - a.y;
  if (fbx * fbx + fby * fby >= ab2) {
    // The foot lies at or before the start.
    out->distance = Length(apx, apy);
    out->footX = a.x;
    out->footY = a.y;
    out->toFoot = 0;
    out->fromFoot = ab;
  } else if (fax * fax + fay * fay >= ab2) {
    // At or beyond the end.
    out->distance = Length(static_cast<double>(p.x) - b.x, static_cast<double>(p.y) - b.y);
    out->footX = b.x;
    out->footY = b.y;
    out->toFoot = ab;
    out->fromFoot = 0;
  } else {
    out->footX = static_cast<std::int32_t>(fx);
    out->footY = static_cast<std::int32_t>(fy);
    // The distance uses the exact foot, the two parts the truncated one, so the parts need not add
    // up to the segment's length. For (0,0) to (3,3) and p (3,2), the foot (2.5,2.5) is stored as
    // (2,2), giving parts 2 and 1.
    out->distance = Length(p.x - fx, p.y - fy);
    out->toFoot = static_cast<std::int32_t>(
        Length(static_cast<double>(out->footX) - a.x, static_cast<double>(out->footY) - a.y));
    out->fromFoot = static_cast<std::int32_t>(
        Length(static_cast<double>(out->footX) - b.x, static_cast<double>(out->footY) - b.y));
  }
}

void FindNearestSegment(const IntPoint* points, int count, IntPoint p, int heading, SegmentMatch* out) {
  *out = SegmentMatch{};
  SegmentMatch table[3];
  int filled = 0;
  for (int i = 0; i + 1 < count; ++i) {
    SegmentMatch m;
    m.segment = i;
    PointSegmentDistance(p, points[i], points[i + 1], &m);
    const double a = DirectionAngle(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    // A negative angle means no direction to compare, so the heading test is skipped.
    if (a >= 0.0) {
      // Brought into -180 to 180 so that directions either side of east compare well: 350 against
      // heading 10 gives 340, then -20, and the segment is kept.
      int d = static_cast<int>(a * kDegrees) - heading;
      if (d > 180) {
        d -= 360;
      } else if (d < -180) {
        d += 360;
      }
      // Against the direction of travel.
      if (std::abs(d) > 160) continue;
    }
    if (filled < 3) {
      table[filled++] = m;
      continue;
    }
    int far = 0;
    for (int k = 1; k < 3; ++k) {
      if (table[k].distance > table[far].distance) far = k;
    }
    // With distances 10, 40 and 20 in the table, a candidate at 15 replaces the 40. The nearest
    // entry so far is never lost this way.
    if (m.distance < table[far].distance) table[far] = m;
  }
  if (filled == 0) return;
  int near = 0;
  for (int k = 1; k < filled; ++k) {
    if (table[k].distance < table[near].distance) near = k;
  }
  *out = table[near];
}

int FindNextManeuver(int from, const RouteShape& route, int threshold, std::int32_t* angle) {
  *angle = 0;
  if (route.points == nullptr || route.nodes == nullptr || from < 0) return -1;
  // Each step needs points i to i + 2, so the last point is never returned: with five points and
  // from 1, only points 2 and 3 are tried.
  for (int i = from; i < route.count - 2; ++i) {
    if (route.EdgesAt(i + 1) < 3) continue;
    const IntPoint& a = route.points[i];
    const IntPoint& b = route.points[i + 1];
    const IntPoint& c = route.points[i + 2];
    const int turn = AngleDiffDeg(a.x, a.y, b.x, b.y, b.x, b.y, c.x, c.y);
    // The comparison is strict: at threshold 18, a turn of 18 degrees is passed over and one of 19
    // is returned.
    if (threshold < 0 || std::abs(turn) > threshold) {
      *angle = turn;
      return i + 1;
    }
  }
  return -1;
}

// count is the end index plus one, not the number of points from first: first 2 and count 5
// measure points 2 to 4.
std::int32_t PolylineLength(int first, const IntPoint* points, int count) {
  if (points == nullptr || first < 0 || count - first < 2) return 0;
  double sum = 0.0;
  for (int i = first; i + 1 < count; ++i) {
    sum += Length(static_cast<double>(points[i + 1].x) - points[i].x,
                  static_cast<double>(points[i + 1].y) - points[i].y);
  }
  // Rounded once, after summing: two pieces of 1.4 give 3, where rounding each would give 2.
  return RoundHalfUp(sum);
}
