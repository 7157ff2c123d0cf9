/*
 * Checks what is derived from a finished route: turn directions, runs of equal street, manoeuvre
 * records, street selection, bounding boxes, and the edges or routes that lie near a point. The
 * route tests build a small road graph in memory and write the route into a RouteResult by hand
 * with Fill, so no route search takes part and odd street sequences can be set directly. An
 * entry's street is that of the edge leading into it. Selecting a street leaves marks in the
 * entries, which the box function reads afterwards, so the order of those calls matters.
 */
#include "routing/route_streets.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "routing/route_result.h"
#include "routing/tests/graph_fixture.h"

namespace {

using graph_fixture::Edge;
using graph_fixture::MemoryGraph;
using graph_fixture::Nodes;
using graph_fixture::Road;

// A result over the graph's nodes with the streets given per entry.
void Fill(const RoadGraph& g, const std::vector<std::int32_t>& nodes, const std::vector<std::int32_t>& streets,
          RouteResult* r) {
  // Clearing first lets a test refill the same result. Entries and points grow in step, so index i
  // is the same node in both; streets needs at least as many values as nodes.
  r->Clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const RouteNode& n = g.nodes[nodes[i]];
    r->entries.Add(RouteNodeEntry{nodes[i], 0, static_cast<std::int16_t>(NodeEdgeCount(n)), streets[i]});
    r->points.Add(IntPoint{n.x, n.y});
  }
}

// A street grid: 0 (0,0) - 1 (100,0) - 2 (200,0) - 3 (300,0) along street 0,
// with a cross street 1 through 1 (4 above, 5 below) and a turn at 3 up to
// 6 (300,100) on street 2.
mapset::RoadGraphDesc Grid() {
  mapset::RoadGraphDesc d =
      Nodes({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {100, 100}, {100, -100}, {300, 100}}, 3);
  Road(&d, 0, 1, 100, 0);
  Road(&d, 1, 2, 100, 0);
  Road(&d, 2, 3, 100, 0);
  Road(&d, 1, 4, 100, 1);
  Road(&d, 1, 5, 100, 1);
  Road(&d, 3, 6, 100, 2);
  return d;
}

TEST(TurnSignTest, Angles) {
  struct Case {
    const char* what;
    IntPoint a, b, c;
    int sign;
  };
  // 5 and 6 degrees: cosines 0.9962 and 0.9945.
  const double r5 = 5.0 * M_PI / 180.0, r6 = 6.0 * M_PI / 180.0;
  // The legs are 100000 units long so that rounding to whole coordinates shifts the angle by well
  // under a thousandth of a degree and cannot carry a case across the limit between 5 and 6
  // degrees.
  const IntPoint at5{static_cast<std::int32_t>(std::lround(100000 + 100000 * std::cos(r5))),
                     static_cast<std::int32_t>(std::lround(100000 * std::sin(r5)))};
  const IntPoint at6{static_cast<std::int32_t>(std::lround(100000 + 100000 * std::cos(r6))),
                     static_cast<std::int32_t>(std::lround(100000 * std::sin(r6)))};
  // The U-turn and the repeated point both have a cross product of 0, yet they are not straight
  // on: what is neither straight nor left comes out as -1.
  const Case cases[] = {
      {"straight", {0, 0}, {100, 0}, {200, 0}, 0},
      {"left", {0, 0}, {100, 0}, {100, 100}, 1},
      {"right", {0, 0}, {100, 0}, {100, -100}, -1},
      {"5 degrees counts as straight", {0, 0}, {100000, 0}, at5, 0},
      {"6 degrees does not", {0, 0}, {100000, 0}, at6, 1},
      {"U-turn", {0, 0}, {100, 0}, {0, 0}, -1},
      {"repeated point", {0, 0}, {0, 0}, {0, 100}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TurnSign(c.a, c.b, c.c), c.sign) << c.what;
}

TEST(RouteStreetsTest, RunsManoeuvresAndLength) {
  MemoryGraph g(Grid());
  ASSERT_TRUE(g.ok());
  RouteResult r;
  // 5 -> 1 on street 1, then 1 -> 2 -> 3 on street 0 (crossing nothing at
  // 2), then 3 -> 6 on street 2.
  Fill(g.graph(), {5, 1, 2, 3, 6}, {1, 1, 0, 0, 2}, &r);
  // Four legs of 100 units, times the scale of 0.5.
  EXPECT_DOUBLE_EQ(RouteLength(r, 0.5), 200.0);
  // The streets 1,1,0,0,2 split where neighbours differ: 1,1 then 0,0 then 2.
  EXPECT_EQ(CountRouteStreets(r), 3);
  EXPECT_EQ(RouteStreetOfRun(r, 0), 1);
  EXPECT_EQ(RouteStreetOfRun(r, 1), 0);
  EXPECT_EQ(RouteStreetOfRun(r, 2), 2);
  EXPECT_EQ(RouteStreetOfRun(r, 1000), 2) << "beyond the last run: the last run's street";
  EXPECT_EQ(RouteStreetOfRun(r, -1), -1);

  std::vector<Manoeuvre> m(3);
  ASSERT_EQ(BuildManoeuvres(g.graph(), r, m.data()), 3);
  EXPECT_EQ(m[0].street, g.graph().names + 1);
  EXPECT_EQ(m[0].turn, 0);
  EXPECT_EQ(m[0].node, 5u);
  // The first entry with street 0 is node 2, but the edge into it leaves node 1, so the record
  // names the entry before the change.
  EXPECT_EQ(m[1].node, 1u) << "entered at the node where the street changes";
  EXPECT_EQ(m[1].turn, -1) << "north then east: right";
  EXPECT_EQ(m[2].node, 3u);
  EXPECT_EQ(m[2].turn, 1);
  // Nodes 1 and 3 do touch other streets, but they are the ends of this run; just node 2 lies
  // inside it, and it has edges of street 0 alone.
  EXPECT_EQ(m[1].crossings, 0);

  // Along street 0 from 0 through 1, which has edges of street 1: one
  // crossing.
  Fill(g.graph(), {0, 1, 2, 3}, {0, 0, 0, 0}, &r);
  ASSERT_EQ(BuildManoeuvres(g.graph(), r, m.data()), 1);
  // Node 1 has two edges of street 1, to 4 and to 5, and still counts once: crossings are counted
  // by node, not by edge.
  EXPECT_EQ(m[0].crossings, 1);

  // Every node a new street: one record per edge, no crossings.
  Fill(g.graph(), {0, 1, 2, 3}, {1, 1, 2, 0}, &r);
  EXPECT_EQ(CountRouteStreets(r), 3);
  r.entries.data[0].street = 7;
  EXPECT_EQ(CountRouteStreets(r), 4);
  // BuildManoeuvres is told no capacity, so the array must hold CountRouteStreets records before
  // the call.
  m.resize(4);
  ASSERT_EQ(BuildManoeuvres(g.graph(), r, m.data()), 4);
  for (const Manoeuvre& x : m) EXPECT_EQ(x.crossings, 0);
  EXPECT_EQ(m[0].street, nullptr) << "street 7 has no record";
}

TEST(RouteStreetsTest, RecordsMatchTheCountWhateverTheStreets) {
  MemoryGraph g(Grid());
  ASSERT_TRUE(g.ok());
  RouteResult r;
  // The second entry without a street: the first run still starts at the
  // start, and no record is written outside the array.
  Fill(g.graph(), {0, 1, 2, 3}, {-1, -1, -1, 0}, &r);
  ASSERT_EQ(CountRouteStreets(r), 2);
  std::vector<Manoeuvre> m(3, Manoeuvre{nullptr, 77, 77, 77});
  // The call gets the second element as its array, so a record written one place too early would
  // overwrite the 77s in m[0].
  EXPECT_EQ(BuildManoeuvres(g.graph(), r, m.data() + 1), 2);
  EXPECT_EQ(m[0].crossings, 77) << "nothing before the array";
  EXPECT_EQ(m[1].street, nullptr);
  EXPECT_EQ(m[1].node, 0u);
  EXPECT_EQ(m[1].crossings, 1);
  EXPECT_EQ(m[2].node, 2u);
  // One node: one run, one record, length 0.
  Fill(g.graph(), {4}, {-1}, &r);
  EXPECT_EQ(CountRouteStreets(r), 1);
  EXPECT_EQ(BuildManoeuvres(g.graph(), r, m.data()), 1);
  EXPECT_EQ(m[0].node, 4u);
  EXPECT_EQ(RouteLength(r, 1.0), 0.0);
  r.Clear();
  EXPECT_EQ(CountRouteStreets(r), 0);
  EXPECT_EQ(BuildManoeuvres(g.graph(), r, m.data()), 0);
  EXPECT_EQ(RouteStreetOfRun(r, 0), -1);
}

TEST(RouteStreetsTest, SelectionAndBoxes) {
  MemoryGraph g(Grid());
  ASSERT_TRUE(g.ok());
  RouteResult r;
  Fill(g.graph(), {5, 1, 2, 3, 6}, {1, 1, 0, 0, 2}, &r);
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // With 0 the box spans the whole route, from node 5 at (100,-100) to node 6 at (300,100).
  ASSERT_EQ(RouteNodeBox(r, 0, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, -100);
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y2, 100);
  EXPECT_EQ(RouteNodeBox(r, 1, &x1, &y1, &x2, &y2), -1) << "nothing selected";
  EXPECT_EQ(RouteNodeBox(r, 2, &x1, &y1, &x2, &y2), -1);
  EXPECT_EQ(RouteNodeBox(r, 3, &x1, &y1, &x2, &y2), -1);

  // Asks for street 0 in run 1, which is entries 2 and 3.
  SelectRouteStreet(&r, 0, 1);
  std::vector<int> marks;
  for (std::int32_t i = 0; i < r.entries.count; ++i) marks.push_back(r.entries.data[i].mark);
  EXPECT_EQ(marks, (std::vector<int>{0, 0, 1, 1, 0}));
  ASSERT_EQ(RouteNodeBox(r, 1, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(x1, 100) << "the entry before a selected one counts";
  EXPECT_EQ(x2, 300);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(y2, 0);
  ASSERT_EQ(RouteNodeBox(r, 2, &x1, &y1, &x2, &y2), 0);
  // With 2 the box is centred on node 1 at (100,0), where the selected run is entered, and reaches
  // 100 units to each side.
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, -100);
  EXPECT_EQ(x2, 200);
  EXPECT_EQ(y2, 100);
  // The street and the run must agree. The mismatch also drops the marks of the earlier selection,
  // or the box would still be found.
  SelectRouteStreet(&r, 0, 2);
  EXPECT_EQ(RouteNodeBox(r, 1, &x1, &y1, &x2, &y2), -1) << "street 0 does not lie in run 2";
  SelectRouteStreet(&r, -1, -1);
  EXPECT_EQ(RouteNodeBox(r, 2, &x1, &y1, &x2, &y2), -1);

  // Negative coordinates: the maxima stay 0.
  mapset::RoadGraphDesc d = Nodes({{-500, -400}, {-100, -300}});
  Road(&d, 0, 1, 10);
  MemoryGraph neg(d);
  ASSERT_TRUE(neg.ok());
  Fill(neg.graph(), {0, 1}, {0, 0}, &r);
  ASSERT_EQ(RouteNodeBox(r, 0, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(x1, -500);
  EXPECT_EQ(y1, -400);
  EXPECT_EQ(x2, 0);
  EXPECT_EQ(y2, 0);
  Fill(neg.graph(), {0}, {0}, &r);
  EXPECT_EQ(RouteNodeBox(r, 0, &x1, &y1, &x2, &y2), -1) << "one node";
}

TEST(NearestEdgesTest, DistanceFootAndReverse) {
  // A two-way road 0 - 1 and a one-way 2 -> 3 further up.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {1000, 0}, {0, 300}, {1000, 300}});
  Road(&d, 0, 1, 1000);
  d.edges.push_back(Edge(2, 3, 1000));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  // One past edgeCount can never be a valid edge index, so it serves as the answer for no edge.
  const std::int32_t none = g.graph().edgeCount + 1;
  struct Case {
    const char* what;
    std::int32_t x, y, distance;
    std::int32_t e1, e2;
  };
  // The distance must be strictly below the limit and the foot of the perpendicular strictly
  // between the end nodes. At y = 160 the roads are 160 and 140 away, so the upper one wins; at
  // 150 they tie.
  const Case cases[] = {
      {"close to the road: the edge from node 0, and its reverse", 500, 40, 50, 0, 1},
      {"exactly at the distance: none", 500, 50, 50, none, none},
      {"foot on an end node: none", 0, 10, 50, none, none},
      {"beyond an end: none", -5, 10, 50, none, none},
      {"the one-way has no reverse", 500, 290, 50, 2, none},
      {"the nearer of two within reach", 500, 160, 200, 2, none},
      {"equal distances: the first in node order", 500, 150, 200, 0, 1},
  };
  for (const Case& c : cases) {
    // Starting from -7 shows that both outputs are written even when no edge is found.
    std::int32_t e1 = -7, e2 = -7;
    NearestEdges(g.graph(), c.x, c.y, c.distance, &e1, &e2);
    EXPECT_EQ(e1, c.e1) << c.what;
    EXPECT_EQ(e2, c.e2) << c.what;
  }
}

TEST(IsNearRouteTest, PointsAndTheFixedBand) {
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {10000, 0}, {10000, 10000}});
  Road(&d, 0, 1, 10);
  Road(&d, 1, 2, 10);
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  RouteResult r;
  Fill(g.graph(), {0, 1, 2}, {0, 0, 0}, &r);
  struct Case {
    const char* what;
    std::int32_t x, y, distance;
    int near;
  };
  // Two separate tests are at work: a fixed band of 150 along the legs, and the given distance
  // around the route points. (5000,200) misses the band and is 5000 from the nearest point, so a
  // distance of 1000 does not help; (-300,0) lies off the end of the leg but within 400 of node 0.
  const Case cases[] = {
      {"149 from the middle of a leg, distance 10", 5000, 149, 10, 1},
      {"151 from the middle", 5000, 151, 10, 0},
      {"the band is 150 whatever the distance", 5000, 200, 1000, 0},
      {"near a route point within the distance", -300, 0, 400, 1},
      {"a route point exactly at the distance", -400, 0, 400, 0},
      {"along the second leg", 10100, 5000, 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNearRoute(r, c.x, c.y, c.distance), c.near) << c.what;
  Fill(g.graph(), {0}, {0}, &r);
  // Even the node's own position is not near a route without a leg.
  EXPECT_EQ(IsNearRoute(r, 0, 0, 100), 0) << "one node";
}

}  // namespace
