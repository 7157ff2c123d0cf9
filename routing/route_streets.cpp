/*
 * Reads a computed route as a chain of streets and as geometry. Counting, naming and marking a run
 * share one forward walk that raises the run number where the street changes, and the manoeuvre
 * builder cuts the route at the same places, so its records and the run numbers agree.
 * SelectRouteStreet leaves marks in the entries that RouteNodeBox reads in modes 1 and 2, so the
 * selection has to come first. The tests of a point against a line work in double and accept it
 * only where the foot of the perpendicular falls inside.
 */
#include "routing/route_streets.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "routing/route_result.h"

namespace {

// The coordinates become double before the subtraction, so points far apart cannot overflow 32
// bits.
double Distance(IntPoint a, IntPoint b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The run of each entry, counted as the entries go.
class RunWalker {
 public:
  explicit RunWalker(const RouteResult& result) : entries_(result.entries.data) {}
  // The run of entry i, for i rising from 0 by one.
  std::int32_t Next(std::int32_t i) {
    // Only the entry before is compared, so a street that comes back opens a new run: streets 5,
    // 5, 8, 5 give runs 0, 0, 1, 2. Skipping an index could miss a change, and repeating one could
    // count it twice.
    if (i > 0 && entries_[i].street != entries_[i - 1].street) ++run_;
    return run_;
  }

 private:
  const RouteNodeEntry* entries_;
  std::int32_t run_ = 0;
};

std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

void Widen(IntPoint p, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) {
  *x1 = std::min(*x1, p.x);
  *y1 = std::min(*y1, p.y);
  *x2 = std::max(*x2, p.x);
  *y2 = std::max(*y2, p.y);
}

// The foot of the perpendicular from p onto the line ab lies strictly
// between a and b.
bool FootInside(double px, double py, double ax, double ay, double bx, double by) {
  // The two dot products measure p from a towards b and from b towards a, and both must be
  // positive. A foot exactly on an end gives 0 and fails, as does a line whose ends coincide.
  const double dx = bx - ax;
  const double dy = by - ay;
  return (px - ax) * dx + (py - ay) * dy > 0.0 && (px - bx) * -dx + (py - by) * -dy > 0.0;
}

bool ValidNode(const RoadGraph& graph, std::int32_t node) {
  return graph.nodes != nullptr && node >= 0 && node < graph.nodeCount;
}

// A node outside the graph becomes the origin, so BuildManoeuvres can ask for a turn without
// indexing past the nodes.
IntPoint NodePoint(const RoadGraph& graph, std::int32_t node) {
  return ValidNode(graph, node) ? IntPoint{graph.nodes[node].x, graph.nodes[node].y} : IntPoint{0, 0};
}

}  // namespace

double RouteLength(const RouteResult& result, double factor) {
  const IntPoint* p = result.points.data;
  double sum = 0.0;
  for (std::int32_t i = 1; i < result.points.count; ++i) sum += Distance(p[i - 1], p[i]);
  return sum * factor;
}

std::int32_t CountRouteStreets(const RouteResult& result) {
  const std::int32_t n = result.entries.count;
  if (n < 1) return 0;
  RunWalker runs(result);
  std::int32_t last = 0;
  for (std::int32_t i = 0; i < n; ++i) last = runs.Next(i);
  return last + 1;
}

std::int32_t RouteStreetOfRun(const RouteResult& result, std::int32_t k) {
  const std::int32_t n = result.entries.count;
  if (n < 1 || k < 0) return -1;
  RunWalker runs(result);
  std::int32_t street = result.entries.data[0].street;
  for (std::int32_t i = 0; i < n; ++i) {
    // The test comes before the store, so the loop leaves with the street of run k, or with the
    // last one when the route ends first.
    if (runs.Next(i) > k) break;
    street = result.entries.data[i].street;
  }
  return street;
}

void SelectRouteStreet(RouteResult* result, std::int32_t street, std::int32_t k) {
  RunWalker runs(*result);
  runs.Next(0);
  // Entry 0 keeps the mark it had. A street that is not the one of run k clears the marks from
  // entry 1 on.
  for (std::int32_t i = 1; i < result->entries.count; ++i) {
    RouteNodeEntry& entry = result->entries.data[i];
    const std::int32_t run = runs.Next(i);
    entry.mark = entry.street == street && run == k ? 1 : 0;
  }
}

int RouteNodeBox(const RouteResult& result, int mode, std::int32_t* x1, std::int32_t* y1, std::int32_t* x2,
                 std::int32_t* y2) {
  // Entries and points are read with one index, so the shorter list sets the bound.
  const std::int32_t n = std::min(result.entries.count, result.points.count);
  if (n < 2 || mode < 0 || mode > 2) return -1;
  std::int32_t bx1 = INT32_MAX, by1 = INT32_MAX, bx2 = 0, by2 = 0;
  bool any = false;
  const IntPoint* p = result.points.data;
  for (std::int32_t i = 0; i < n; ++i) {
    if (mode == 0) {
      Widen(p[i], &bx1, &by1, &bx2, &by2);
      any = true;
    } else if (result.entries.data[i].mark != 0) {
      if (mode == 1) {
        Widen(p[i], &bx1, &by1, &bx2, &by2);
        // An entry carries the street of the edge leading to it, so the other end of that edge is
        // the point before.
        if (i > 0) Widen(p[i - 1], &bx1, &by1, &bx2, &by2);
        any = true;
      } else {
        const IntPoint c = p[i > 0 ? i - 1 : 0];
        // The box is set here, not widened, and the loop ends at the first marked entry. The sums
        // are made in 64 bits and clamped, so a point at the edge of the 32-bit range does not
        // wrap round.
        bx1 = Clamp32(static_cast<std::int64_t>(c.x) - 100);
        by1 = Clamp32(static_cast<std::int64_t>(c.y) - 100);
        bx2 = Clamp32(static_cast<std::int64_t>(c.x) + 100);
        by2 = Clamp32(static_cast<std::int64_t>(c.y) + 100);
        any = true;
        break;
      }
    }
  }
  // The outputs are still untouched here, so a failed call leaves the caller's values as they
  // were.
  if (!any) return -1;
  if (x1 != nullptr) *x1 = bx1;
  if (y1 != nullptr) *y1 = by1;
  if (x2 != nullptr) *x2 = bx2;
  if (y2 != nullptr) *y2 = by2;
  return 0;
}

int TurnSign(IntPoint a, IntPoint b, IntPoint c) {
  const double ux = static_cast<double>(b.x) - a.x;
  const double uy = static_cast<double>(b.y) - a.y;
  const double vx = static_cast<double>(c.x) - b.x;
  const double vy = static_cast<double>(c.y) - b.y;
  const double lengths = std::sqrt(vx * vx + vy * vy) * std::sqrt(ux * ux + uy * uy);
  // A repeated point has no angle: only the side decides.
  if (lengths > 0.0 && (ux * vx + uy * vy) / lengths > 0.995) return 0;
  return ux * vy - uy * vx > 0.0 ? 1 : -1;
}

std::int32_t BuildManoeuvres(const RoadGraph& graph, const RouteResult& result, Manoeuvre* out) {
  const std::int32_t n = result.entries.count;
  if (n < 1 || out == nullptr) return 0;
  const RouteNodeEntry* entries = result.entries.data;
  auto street = [&](std::int32_t s) { return StreetRecord(graph, static_cast<std::uint32_t>(s)); };
  std::int32_t k = 0;
  out[0] = Manoeuvre{street(entries[0].street), 0, 0, static_cast<std::uint32_t>(entries[0].node)};
  for (std::int32_t i = 1; i < n; ++i) {
    if (entries[i].street != entries[i - 1].street) {
      ++k;
      out[k] = Manoeuvre{street(entries[i].street), 0, 0, static_cast<std::uint32_t>(entries[i - 1].node)};
      // A change at entry 1 happens at the start node, which has no node before it, so the turn
      // stays 0.
      if (i >= 2) {
        out[k].turn = static_cast<std::int16_t>(TurnSign(NodePoint(graph, entries[i - 2].node),
                                                         NodePoint(graph, entries[i - 1].node),
                                                         NodePoint(graph, entries[i].node)));
      }
    } else if (i > 1 && ValidNode(graph, entries[i - 1].node) && graph.edges != nullptr) {
      // A crossing: the node passed has an edge of another street.
      const RouteNode& node = graph.nodes[entries[i - 1].node];
      const std::int32_t count = NodeEdgeCount(node);
      if (count > 2) {
        // Comparing with the first edge is enough: if the node's edges belong to two or more
        // streets, at least one differs from the first. The break counts a node once however many
        // streets meet there.
        const std::uint32_t own = graph.edges[node.firstEdge].street;
        for (std::int32_t e = 1; e < count; ++e) {
          if (graph.edges[node.firstEdge + e].street != own) {
            ++out[k].crossings;
            break;
          }
        }
      }
    }
  }
  return k + 1;
}

void NearestEdges(const RoadGraph& graph, std::int32_t x, std::int32_t y, std::int32_t distance, std::int32_t* e1,
                  std::int32_t* e2) {
  const std::int32_t none = graph.edgeCount + 1;
  std::int32_t best1 = none;
  std::int32_t best2 = none;
  double best = distance;
  const double px = x;
  const double py = y;
  for (std::int32_t n = 0; n < graph.nodeCount && graph.edges != nullptr; ++n) {
    const RouteNode& a = graph.nodes[n];
    const std::int32_t first = a.firstEdge;
    const std::int32_t end = first + NodeEdgeCount(a);
    for (std::int32_t e = first; e < end; ++e) {
      const std::int32_t to = graph.edges[e].toNode;
      const RouteNode& b = graph.nodes[to];
      const std::int64_t margin = distance;
      // A point closer than distance with its foot on the edge must lie in the edge's box widened
      // by distance, so this skip loses no candidate. The 64-bit margin keeps the sums from
      // overflowing.
      if (x < std::min<std::int64_t>(a.x, b.x) - margin || x > std::max<std::int64_t>(a.x, b.x) + margin ||
          y < std::min<std::int64_t>(a.y, b.y) - margin || y > std::max<std::int64_t>(a.y, b.y) + margin) {
        continue;
      }
      if (a.x == b.x && a.y == b.y) continue;
      const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      const double d =
          std::fabs((bx * ay - by * ax) + (ax - bx) * py + (by - ay) * px) / std::sqrt((bx - ax) * (bx - ax) +
                                                                                          (by - ay) * (by - ay));
      // An edge and its way back lie equally far from the point; the strict comparison keeps the
      // one met first, from the lower node.
      if (!(d < distance && d < best)) continue;
      if (!FootInside(px, py, ax, ay, bx, by)) continue;
      best = d;
      best1 = e;
      // Drops the partner of the former best edge, since this one may have no way back.
      best2 = none;
      const std::int32_t bFirst = b.firstEdge;
      const std::int32_t bEnd = bFirst + NodeEdgeCount(b);
      for (std::int32_t r = bFirst; r < bEnd; ++r) {
        if (graph.edges[r].toNode == n) {
          best2 = r;
          break;
        }
      }
    }
  }
  if (e1 != nullptr) *e1 = best1;
  if (e2 != nullptr) *e2 = best2;
}

int IsNearRoute(const RouteResult& result, std::int32_t x, std::int32_t y, std::int32_t distance) {
  const std::int32_t n = result.points.count;
  if (n < 2) return 0;
  const IntPoint p{x, y};
  const IntPoint* points = result.points.data;
  for (std::int32_t i = 1; i < n; ++i) {
    const IntPoint a = points[i - 1];
    const IntPoint b = points[i];
    // The ends are tested against distance, the leg below against 150. With a leg from (0, 0) to
    // (1000, 0), point (500, 100) and distance 50, both ends are about 510 away, yet the leg is
    // 100 away and the answer is 1.
    if (Distance(p, a) < distance || Distance(p, b) < distance) return 1;
    const double length = Distance(a, b);
    if (length > 0.0) {
      const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
      const double d = std::fabs((bx * ay - by * ax) + (ax - bx) * y + (by - ay) * x) / length;
      if (d < 150.0 && FootInside(x, y, ax, ay, bx, by)) return 1;
    }
  }
  return 0;
}
