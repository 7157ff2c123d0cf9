/*
 * Checks the route search from its parts upwards: edge costs and vehicle filter, open list, label
 * pages, whole searches on small and random graphs, and snapping a point to a node. A graph is
 * described as nodes and edges, turned by MemoryGraph into the arrays the search reads, and then
 * searched; tests may change its attributes in place between searches. The order in which equal
 * costs are taken is part of the contract, so the open list and the full search are both compared
 * with a plain list scan. Boost Graph serves as a second, independent measure of the distances.
 */
#include "routing/route_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "routing/route_result.h"
#include "routing/tests/graph_fixture.h"

namespace {

using graph_fixture::Edge;
using graph_fixture::MemoryGraph;
using graph_fixture::Nodes;
using graph_fixture::Road;

// Node numbers from start to finish, in the order of the result's entries.
std::vector<std::int32_t> PathOf(const RouteResult& r) {
  std::vector<std::int32_t> nodes;
  for (std::int32_t i = 0; i < r.entries.count; ++i) nodes.push_back(r.entries.data[i].node);
  return nodes;
}

// An empty list stands for failure. It cannot be mistaken for a route, since start and finish must
// differ and a found path thus has at least two nodes.
std::vector<std::int32_t> Search(MemoryGraph* g, int start, int finish, const SearchOptions& options = {}) {
  RouteResult r;
  if (FindPath(g->graph(), g->attrs(), options, start, finish, &r) != 0) return {};
  return PathOf(r);
}

// ---- Edge costs and filters

TEST(EdgeCostTest, ModesSpeedsAndJams) {
  struct Case {
    const char* what;
    std::uint16_t length, day, night;
    int mode;
    std::int16_t level;
    int useJams;
    std::int32_t cost;
  };
  // Time is length over speed, truncated: 500 / 30 gives 16. Speed 0 costs about 100,000 per unit
  // of length, so 30,000 units would be 3,000,000,000, more than 32 signed bits hold, hence the
  // saturation. Jam levels only lower a speed: at level 2, speed 100 becomes 23 and 460 / 23 = 20,
  // while speed 5 stays and gives 92.
  const Case cases[] = {
      {"distance", 500, 10, 20, 0, 0, 0, 500},
      {"mode 7 counts as distance", 500, 10, 20, 7, 0, 0, 500},
      {"mode -1 counts as distance", 500, 10, 20, -1, 0, 0, 500},
      {"day time, truncated", 500, 30, 20, 1, 0, 0, 16},
      {"night time", 500, 30, 20, 2, 0, 0, 25},
      {"day speed 0, length 1", 1, 0, 20, 1, 0, 0, 99999},
      {"day speed 0, length 100", 100, 0, 20, 1, 0, 0, 10000000},
      {"day speed 0, long edge saturates instead of wrapping", 30000, 0, 20, 1, 0, 0, kCostLimit},
      {"length 0", 0, 0, 0, 1, 0, 0, 0},
      {"level 2 caps a fast street at 23", 460, 100, 20, 1, 2, 1, 20},
      {"level 3 caps at 7", 70, 100, 20, 1, 3, 1, 10},
      {"level 2 never speeds a slow street up", 460, 5, 20, 1, 2, 1, 92},
      {"level 3 never speeds a slow street up", 70, 5, 20, 1, 3, 1, 14},
      {"level 1 keeps the speed", 460, 100, 20, 1, 1, 1, 4},
      {"levels ignored without use of jams", 460, 100, 20, 1, 2, 0, 4},
      {"levels ignored for a negative use of jams", 460, 100, 20, 1, 3, -1, 4},
      {"levels do not act on distance", 460, 100, 20, 0, 3, 1, 460},
  };
  for (const Case& c : cases) {
    // Slots 3 to 6 hold small values of their own, so a mode that wrongly read one of them would
    // give a visibly different cost.
    const std::uint16_t costs[7] = {c.length, c.day, c.night, 3, 4, 5, 6};
    SearchOptions options;
    options.costMode = c.mode;
    options.useJams = c.useJams;
    EXPECT_EQ(EdgeCost(costs, c.level, options), c.cost) << c.what;
  }
  // Modes 3 to 6 return their slot as it is, with no division by a speed; mode 3 gives 33 and mode
  // 6 gives 66. The values all differ, so a neighbouring slot would be noticed.
  const std::uint16_t costs[7] = {1, 2, 3, 33, 44, 55, 66};
  for (int mode = 3; mode <= 6; ++mode) {
    SearchOptions options;
    options.costMode = mode;
    EXPECT_EQ(EdgeCost(costs, 0, options), costs[mode]) << "weight " << mode;
  }
}

TEST(EdgeCostTest, VehicleFilter) {
  struct Case {
    std::uint8_t flags;
    int vehicle, avoid;
    bool allowed;
  };
  // Bit 1 opens an edge to vehicles 0 and 1, bit 2 marks it jammed and closes it to them when
  // avoid is exactly 1, and bit 4 closes it to vehicle 1. Vehicle 2 passes whatever the flags;
  // vehicles 3 and -1 pass nowhere.
  const Case cases[] = {
      {1, 0, 0, true},  {0, 0, 0, false}, {3, 0, 0, true},  {3, 0, 1, false}, {3, 0, 2, true},
      {5, 0, 1, true},  {5, 1, 0, false}, {1, 1, 0, true},  {3, 1, 1, false}, {0, 2, 1, true},
      {7, 2, 1, true},  {1, 3, 0, false}, {1, -1, 0, false},
  };
  for (const Case& c : cases) {
    SearchOptions options;
    options.vehicle = c.vehicle;
    options.avoidJammed = c.avoid;
    EXPECT_EQ(EdgeAllowed(c.flags, options), c.allowed)
        << "flags " << int(c.flags) << " vehicle " << c.vehicle << " avoid " << c.avoid;
  }
}

// ---- The open list

TEST(OpenListTest, TakesWhatAFrontToBackScanTakes) {
  // A fixed seed, so a failure named by round and step can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(rng() % 40);
    OpenList open;
    ASSERT_EQ(open.Init(n), 0);
    std::vector<std::int32_t> list;  // the scan's own list
    std::vector<std::int32_t> cost(static_cast<std::size_t>(n), 0);
    // Stays set after a node is taken, so each node is pushed at most once in a round.
    std::vector<bool> entered(static_cast<std::size_t>(n), false);
    for (int step = 0; step < 4 * n; ++step) {
      const int what = static_cast<int>(rng() % 3);
      const auto node = static_cast<std::int32_t>(rng() % static_cast<unsigned>(n));
      // Only six costs, 0 to 100,000,000 in steps of 20,000,000, so ties are frequent. The highest
      // lies above the cost limit, which leaves entries in the list that can never be taken unless
      // they are lowered.
      const auto c = static_cast<std::int32_t>(rng() % 6);
      if (what == 0 && !entered[static_cast<std::size_t>(node)]) {
        entered[static_cast<std::size_t>(node)] = true;
        cost[static_cast<std::size_t>(node)] = c * 20000000;
        list.push_back(node);
        open.Push(node, cost[static_cast<std::size_t>(node)]);
      } else if (what == 1 && std::find(list.begin(), list.end(), node) != list.end() &&
                 c * 20000000 < cost[static_cast<std::size_t>(node)]) {
        // Reached only for a node still in the list and a strictly smaller cost. Its place in the
        // list does not change, which matters for later ties.
        cost[static_cast<std::size_t>(node)] = c * 20000000;
        open.Lower(node, cost[static_cast<std::size_t>(node)]);
      } else if (what == 2) {
        // Starting at the limit leaves out nodes that cost as much or more, and the strict
        // comparison below keeps the first of several equals.
        std::int32_t best = kCostLimit;
        std::int64_t at = -1;
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (cost[static_cast<std::size_t>(list[i])] < best) {
            best = cost[static_cast<std::size_t>(list[i])];
            at = static_cast<std::int64_t>(i);
          }
        }
        const std::int32_t expected = at < 0 ? -1 : list[static_cast<std::size_t>(at)];
        if (at >= 0) {
          // The last entry fills the gap, so ties do not follow the order of entry. With a, b, c
          // at equal cost, taking a leaves c, b, and c is next. The open list has to reproduce
          // this order.
          list[static_cast<std::size_t>(at)] = list.back();
          list.pop_back();
        }
        // -1 does not mean an empty list: entries at or over the limit remain and are still
        // counted.
        ASSERT_EQ(open.TakeBest(kCostLimit), expected) << "round " << round << " step " << step;
        ASSERT_EQ(open.Count(), static_cast<std::int32_t>(list.size()));
      }
    }
  }
}

TEST(LabelPagesTest, PagesOfAThousandAndTwentyFour) {
  LabelPages pages;
  // 1025 labels need a second page, so the capacity is 2 * 1024 = 2048. The slots past the
  // requested number are filled with the start label as well.
  EXPECT_EQ(pages.Init(1025, RouteLabel{0, 0, -1}), 2048);
  ASSERT_NE(pages.At(2047), nullptr);
  EXPECT_EQ(pages.At(2047)->street, -1);
  EXPECT_EQ(pages.At(2048), nullptr);
  EXPECT_EQ(pages.At(-1), nullptr);
  // A second Init with 0 lets go of the earlier pages, so even index 0 is out of range.
  EXPECT_EQ(pages.Init(0, RouteLabel{0, 0, -1}), 0);
  EXPECT_EQ(pages.At(0), nullptr);
}

// ---- The search on small graphs

TEST(FindPathTest, PartCases) {
  // 0 - 1 - 2 - 3 in a line, and 0 - 4 - 3 around.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {150, 100}}, 3);
  // The straight line costs 300, the way around by node 4 costs 400.
  Road(&d, 0, 1, 100, 0);
  Road(&d, 1, 2, 100, 0);
  Road(&d, 2, 3, 100, 0);
  Road(&d, 0, 4, 200, 1);
  Road(&d, 4, 3, 200, 1);
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());

  EXPECT_EQ(Search(&g, 0, 3), (std::vector<std::int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Search(&g, 3, 0), (std::vector<std::int32_t>{3, 2, 1, 0}));
  EXPECT_TRUE(Search(&g, 2, 2).empty()) << "start equal to finish fails";
  EXPECT_TRUE(Search(&g, -1, 2).empty());
  // Five nodes make 4 the last valid index.
  EXPECT_TRUE(Search(&g, 0, 5).empty());

  // The entries: node, 0, its edge count, the street it was reached by;
  // the first takes the second's street.
  RouteResult r;
  ASSERT_EQ(FindPath(g.graph(), g.attrs(), {}, 0, 3, &r), 0);
  ASSERT_EQ(r.entries.count, 4);
  ASSERT_EQ(r.points.count, 4);
  // Node 0 has edges to 1 and 4, node 1 to 0 and 2; the count is the node's own, not the number of
  // edges the route uses.
  EXPECT_EQ(r.entries.data[0].edgeCount, 2);
  EXPECT_EQ(r.entries.data[1].edgeCount, 2);
  EXPECT_EQ(r.entries.data[0].street, 0);
  EXPECT_EQ(r.entries.data[3].street, 0);
  EXPECT_EQ(r.points.data[2].x, 200);

  // A closed stretch: cars go around, special vehicles straight on.
  for (std::int32_t e = 0; e < g.graph().edgeCount; ++e) {
    // Closes only the direction from 1 to 2. The edge is found by its ends, and its attributes
    // stand at the same index.
    if (g.graph().edges[e].fromNode == 1 && g.graph().edges[e].toNode == 2) g.attrs()[e].flags = 0;
  }
  EXPECT_EQ(Search(&g, 0, 3), (std::vector<std::int32_t>{0, 4, 3}));
  SearchOptions special;
  special.vehicle = 2;
  // Vehicle 2 ignores the cleared flags and keeps the shorter line of 300.
  EXPECT_EQ(Search(&g, 0, 3, special), (std::vector<std::int32_t>{0, 1, 2, 3}));
  SearchOptions nobody;
  nobody.vehicle = 3;
  EXPECT_TRUE(Search(&g, 0, 3, nobody).empty());
}

TEST(FindPathTest, StarNeedsMoreOpenEntriesThanHalfTheNodes) {
  // Three nodes halve to 1, yet taking node 0 opens nodes 1 and 2 at once. A list with room for
  // only half the nodes would lose node 2, the finish.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 0}, {0, 100}});
  d.edges.push_back(Edge(0, 1, 5));
  d.edges.push_back(Edge(0, 2, 7));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(Search(&g, 0, 2), (std::vector<std::int32_t>{0, 2}));
}

TEST(FindPathTest, CostLimit) {
  // A chain of edges of 10,000,000 each (length 100 at day speed 0): the
  // ninth node costs 90,000,000 and is never taken.
  std::vector<IntPoint> nodes;
  for (int i = 0; i < 11; ++i) nodes.push_back({i * 100, 0});
  mapset::RoadGraphDesc d = Nodes(nodes);
  // One-way edges with both speeds 0; they are costly in the time modes but only 100 each by
  // distance.
  for (int i = 0; i < 10; ++i) d.edges.push_back(Edge(i, i + 1, 100, 0, 0));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  SearchOptions day;
  day.costMode = 1;
  // Eight edges cost 80,000,000, still under the limit, and give nine nodes.
  EXPECT_EQ(Search(&g, 0, 8, day).size(), 9u);
  EXPECT_TRUE(Search(&g, 0, 9, day).empty());
  // Ten edges of length 100 make 1000.
  EXPECT_EQ(Search(&g, 0, 10).size(), 11u) << "distance mode is far below the limit";
}

TEST(FindPathTest, LongSpeedZeroEdgeIsNotTakenFirst) {
  // Without saturation the edge 0 -> 2 (length 30,000 at speed 0) would get
  // a negative cost.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 0}, {200, 0}});
  // At 100,000 per unit the cost would be 3,000,000,000, which wraps to -1,294,967,296 in 32 bits
  // and would beat the detour. Saturated, it loses to 10 + 10 = 20.
  d.edges.push_back(Edge(0, 2, 30000, 0, 0));
  d.edges.push_back(Edge(0, 1, 100, 10, 10));
  d.edges.push_back(Edge(1, 2, 100, 10, 10));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  SearchOptions day;
  day.costMode = 1;
  EXPECT_EQ(Search(&g, 0, 2, day), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(FindPathTest, EqualCostsGoToTheFrontOfTheOpenList) {
  // From 0: edges to 1 and 2 at equal cost, in that order; 1 and 2 both
  // lead to 3 at equal cost. 1 stands first in the list, so 3 is reached
  // through 1.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 100}, {100, -100}, {200, 0}}, 3);
  d.edges.push_back(Edge(0, 1, 10, 10, 10, 1));
  d.edges.push_back(Edge(0, 2, 10, 10, 10, 2));
  d.edges.push_back(Edge(1, 3, 10));
  d.edges.push_back(Edge(2, 3, 10));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  // Taking node 1 gives node 3 the cost 20. Node 2 later offers 20 as well, which is not lower, so
  // the way through 1 stays.
  EXPECT_EQ(Search(&g, 0, 3), (std::vector<std::int32_t>{0, 1, 3}));
  // With 2 first among 0's edges, 2 is at the front.
  std::swap(d.edges[0], d.edges[1]);
  // The swap changes only the description, so a new graph has to be built from it.
  MemoryGraph swapped(d);
  ASSERT_TRUE(swapped.ok());
  EXPECT_EQ(Search(&swapped, 0, 3), (std::vector<std::int32_t>{0, 2, 3}));
}

TEST(FindPathTest, JammedEdgesAndAvoidance) {
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 0}, {50, 80}});
  d.edges.push_back(Edge(0, 1, 100, 50, 50, 0, 1 | 2));  // jammed by hand
  d.edges.push_back(Edge(0, 2, 100, 50, 50));
  d.edges.push_back(Edge(2, 1, 100, 50, 50));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  SearchOptions options;
  // The direct edge costs 100 and the way by node 2 costs 200, so three nodes in the result mean
  // that the direct edge was refused.
  EXPECT_EQ(Search(&g, 0, 1, options).size(), 2u);
  options.avoidJammed = 1;
  EXPECT_EQ(Search(&g, 0, 1, options).size(), 3u);
  options.avoidJammed = 2;
  EXPECT_EQ(Search(&g, 0, 1, options).size(), 2u) << "only exactly 1 avoids";
  options.avoidJammed = 1;
  options.vehicle = 2;
  EXPECT_EQ(Search(&g, 0, 1, options).size(), 2u) << "special vehicles take jammed edges";

  // A traffic level slows the direct edge in time mode.
  SearchOptions timed;
  timed.costMode = 1;
  timed.useJams = 1;
  for (std::int32_t e = 0; e < g.graph().edgeCount; ++e) {
    // Both ends are compared, because the edge from 2 to 1 also leads to node 1 and must keep its
    // speed.
    if (g.graph().edges[e].toNode == 1 && g.graph().edges[e].fromNode == 0) g.attrs()[e].trafficLevel = 3;
  }
  // Level 3 caps the direct edge at speed 7: 100 / 7 gives 14, against 2 + 2 by node 2. Without
  // jams it costs 2 and wins again.
  EXPECT_EQ(Search(&g, 0, 1, timed).size(), 3u);
  timed.useJams = 0;
  EXPECT_EQ(Search(&g, 0, 1, timed).size(), 2u);
}

TEST(FindPathTest, ReadsTheLowSixteenBitsOfTheEdgeCount) {
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {100, 0}, {200, 0}});
  d.edges.push_back(Edge(0, 1, 100));
  d.edges.push_back(Edge(1, 2, 100));
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  // Node 1's count becomes 0x10001: one edge for the readers.
  auto* node1 = reinterpret_cast<RouteNode*>(g.bytes().data() + 20 + 16);
  // The graph reads these very bytes, so the change takes effect without building it again. Node 1
  // stands after the 20 header bytes and the 16 of node 0.
  node1->edgeCount = 0x10001;
  EXPECT_EQ(Search(&g, 0, 2).size(), 3u);
  // The low half 0xFFFF is -1 as a signed 16-bit number, so no edge of node 1 is followed and node
  // 2 cannot be reached.
  node1->edgeCount = 0x1FFFF;  // -1: none
  EXPECT_TRUE(Search(&g, 0, 2).empty());
}

// ---- Exactness against the scan and against Boost Graph

TEST(FindPathTest, MatchesTheScanAndBoostOnRandomGraphs) {
  std::mt19937 rng(20261219);
  int found = 0;
  int unique = 0;
  for (int round = 0; round < 400; ++round) {
    const int n = 2 + static_cast<int>(rng() % 40);
    graph_fixture::RandomGraph random = graph_fixture::MakeRandomGraph(&rng, n);
    MemoryGraph g(random.desc);
    ASSERT_TRUE(g.ok());
    // The levels come separately from the description and are copied in by edge index.
    for (std::int32_t e = 0; e < g.graph().edgeCount; ++e) g.attrs()[e].trafficLevel = random.levels[std::size_t(e)];
    SearchOptions options;
    options.costMode = static_cast<int>(rng() % 3);
    // About one round in five uses a plain weight, modes 3 to 6, instead of distance or time.
    if (rng() % 5 == 0) options.costMode = 3 + static_cast<int>(rng() % 4);
    options.vehicle = static_cast<int>(rng() % 3);
    options.avoidJammed = static_cast<int>(rng() % 3);
    options.useJams = static_cast<int>(rng() % 2);
    for (int q = 0; q < 3; ++q) {
      // Start and finish may fall on the same node; both searches must then fail alike.
      const auto start = static_cast<std::int32_t>(rng() % static_cast<unsigned>(n));
      const auto finish = static_cast<std::int32_t>(rng() % static_cast<unsigned>(n));
      const std::string where = "round " + std::to_string(round) + " query " + std::to_string(q) + " " +
                                std::to_string(start) + " -> " + std::to_string(finish);
      RouteResult ours;
      const int result = FindPath(g.graph(), g.attrs(), options, start, finish, &ours);
      RouteResult scan;
      const int scanResult = graph_fixture::ScanSearch(g.graph(), g.attrs(), options, start, finish, &scan);
      ASSERT_EQ(result, scanResult) << where;
      if (result == 0) {
        ASSERT_EQ(ours.entries.count, scan.entries.count) << where;
        // Equality entry by entry is stricter than equal cost: where several routes cost the same,
        // both searches must choose the same one.
        for (std::int32_t i = 0; i < ours.entries.count; ++i) {
          ASSERT_EQ(ours.entries.data[i].node, scan.entries.data[i].node) << where << " entry " << i;
          ASSERT_EQ(ours.entries.data[i].street, scan.entries.data[i].street) << where << " entry " << i;
          ASSERT_EQ(ours.entries.data[i].edgeCount, scan.entries.data[i].edgeCount) << where;
          ASSERT_EQ(ours.points.data[i].x, scan.points.data[i].x) << where;
          ASSERT_EQ(ours.points.data[i].y, scan.points.data[i].y) << where;
        }
      }
      const graph_fixture::Reference ref = graph_fixture::BoostDistances(g.graph(), g.attrs(), options, start);
      const std::int64_t distance = ref.distance[static_cast<std::size_t>(finish)];
      // The search must fail in just two cases: the ends are the same node, or the true distance
      // reaches the limit. An unreachable finish belongs to the second case.
      ASSERT_EQ(result == 0, start != finish && distance < kCostLimit) << where << " distance " << distance;
      if (result != 0) continue;
      ++found;
      // Adds up the edges of the returned route, which shows that it is a cheapest one whatever
      // the tie order.
      ASSERT_EQ(PathCost(g.graph(), g.attrs(), options, ours), distance) << where;
      // With several cheapest routes Boost may settle on another one, so the nodes are compared
      // only where there is a single candidate.
      if (ref.unique[static_cast<std::size_t>(finish)]) {
        ++unique;
        // Follows the predecessors from finish back to start, so the chain is reversed and entry 0
        // is compared with its last element.
        std::vector<std::int32_t> chain{finish};
        while (chain.back() != start) chain.push_back(ref.via[static_cast<std::size_t>(chain.back())]);
        ASSERT_EQ(static_cast<std::int32_t>(chain.size()), ours.entries.count) << where;
        for (std::int32_t i = 0; i < ours.entries.count; ++i) {
          ASSERT_EQ(ours.entries.data[i].node, chain[chain.size() - 1 - static_cast<std::size_t>(i)]) << where;
        }
      }
    }
  }
  // The generator must give both kinds of case in numbers.
  EXPECT_GT(found, 300);
  EXPECT_GT(unique, 100);
}

// ---- Snapping

TEST(SnapToNetTest, NearestNodeUnlessARoadLiesBetween) {
  // A road from (0, 100) to (400, 100) runs between a point just below it
  // and the node (200, 160), which is nearer than either end of the road:
  // such a point is tied to the nearer end of the road.
  mapset::RoadGraphDesc d = Nodes({{200, 160}, {0, 100}, {400, 100}, {5000, 5000}});
  // This is the road that comes between the points at y 90 and node 0 at y 160.
  Road(&d, 1, 2, 400);
  Road(&d, 0, 3, 7000);
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(SnapToNet(g.graph(), 200, 150), 0) << "same side as the node";
  // Node 0 is about 71 away but across the road. The road's ends are about 190 and 210 away, so
  // node 1 is taken; from x 210 the distances are the other way round and node 2 wins.
  const std::int32_t tied = SnapToNet(g.graph(), 190, 90);
  EXPECT_EQ(tied, 1) << "across the road: the nearer end of the crossing road";
  EXPECT_EQ(SnapToNet(g.graph(), 210, 90), 2);
  EXPECT_EQ(SnapToNet(g.graph(), 4000, 4000), 3);
  // Equal distances: the first node.
  mapset::RoadGraphDesc two = Nodes({{0, 0}, {200, 0}});
  Road(&two, 0, 1, 200);
  MemoryGraph t(two);
  ASSERT_TRUE(t.ok());
  // Both nodes are 100 away, so a later node must be strictly nearer to replace an earlier one.
  EXPECT_EQ(SnapToNet(t.graph(), 100, 0), 0);
  // One past the count can never be a node index, so callers can tell that nothing was found.
  EXPECT_EQ(SnapToNet(RoadGraph{}, 1, 1), 1) << "no nodes: node count + 1";
}

}  // namespace
