// Measuring a position against a computed route: the nearest segment that
// does not point against the direction of travel, the next junction where
// the route turns, and lengths along the route. World units throughout;
// segment i joins route points i and i + 1.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "routing/route_net_base.h"

// A computed route as the guide reads it: one point and one node entry per
// node, in route order.
struct RouteShape {
  const IntPoint* points = nullptr;
  const RouteNodeEntry* nodes = nullptr;
  int count = 0;

  // Edges leaving the node of point i.
  int EdgesAt(int i) const { return nodes[i].edgeCount; }
};

// Where a position meets the route.
struct SegmentMatch {
  double distance = 0.0;     // from the position, world units
  std::int32_t segment = -1;  // -1: none
  std::int32_t toFoot = 0;    // from the segment's start to the foot
  std::int32_t fromFoot = 0;  // from the foot to the segment's end
  std::int32_t footX = 0;
  std::int32_t footY = 0;
  std::int32_t spare = 0;
};

// The position against the segment a-b: the distance, the foot (an end when
// the perpendicular falls beyond it, or the segment has no length) and the
// two parts of the segment (truncated); segment left as it was.
void PointSegmentDistance(IntPoint p, IntPoint a, IntPoint b, SegmentMatch* out);

// The segment nearest to p among those whose direction lies within 160
// degrees of the heading (whole degrees, counter-clockwise from east;
// segments without length always count). The first three candidates fill a
// table, each later one replaces its farthest entry (the first of equals)
// when strictly nearer; the match is the table's nearest (the first of
// equals), segment -1 without a candidate.
void FindNearestSegment(const IntPoint* points, int count, IntPoint p, int heading, SegmentMatch* out);

// The first junction (a node of at least three edges) from the end of
// segment from on, before the last point, where the route turns by more
// than threshold degrees (any turn for a threshold below 0): its point index,
// with the turn (positive to the left) in *angle; -1 and 0 when none.
int FindNextManeuver(int from, const RouteShape& route, int threshold, std::int32_t* angle);

// The length of the polyline from point first to point count - 1, rounded
// to a whole number; 0 when fewer than two points remain.
std::int32_t PolylineLength(int first, const IntPoint* points, int count);

// trunc(x + 0.5), as the guide rounds its distances.
inline std::int32_t RoundHalfUp(double x) { return trunc32(x + 0.5); }
