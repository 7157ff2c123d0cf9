/*
 * Builds road graphs in memory and gives two reference answers against which a route search can be
 * compared. Descriptions come from hand-placed nodes and roads or from a random generator, and
 * MemoryGraph turns one into a checked device graph with an array of edge attributes beside it.
 * ScanSearch finds a route by plain scans of an open list and applies the cost limit, while
 * BoostDistances lets Boost compute distances without that limit and marks the nodes with a single
 * cheapest route. Both use EdgeAllowed and EdgeCost, so a mistake in those two functions would not
 * show up as a difference between them.
 */
#include "routing/tests/graph_fixture.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <climits>

namespace graph_fixture {

MemoryGraph::MemoryGraph(const mapset::RoadGraphDesc& desc) : bytes_(mapset::DeviceGraphBytes(desc)) {
  // A refused description leaves the attributes empty, so callers must test ok() before they index
  // attrs(). At least one name is needed, for example, since the check refuses a graph without
  // names.
  ok_ = CheckDeviceGraph(bytes_.data(), bytes_.size(), &graph_) == 0;
  if (!ok_) return;
  attrs_.resize(static_cast<std::size_t>(graph_.edgeCount));
  for (std::int32_t e = 0; e < graph_.edgeCount; ++e) {
    RouteEdgeAttr& a = attrs_[static_cast<std::size_t>(e)];
    const RouteEdge& edge = graph_.edges[e];
    for (int k = 0; k < 7; ++k) a.costs[k] = edge.costs[k];
    a.flags = edge.flags;
    a.changed = 0;
    a.trafficSlot = edge.trafficSlot;
    a.trafficLevel = 0;
  }
}

// Fills only the first three costs; costs 3 to 6, the traffic slot and the reserved fields keep
// the defaults of the description type.
mapset::GraphEdgeDesc Edge(int from, int to, std::uint16_t length, std::uint16_t day, std::uint16_t night,
                           std::uint32_t street, std::uint8_t flags) {
  mapset::GraphEdgeDesc e;
  e.from = from;
  e.to = to;
  e.street = street;
  e.costs[0] = length;
  e.costs[1] = day;
  e.costs[2] = night;
  e.flags = flags;
  return e;
}

// Adds one edge for each direction with equal costs, so the road costs the same both ways.
void Road(mapset::RoadGraphDesc* desc, int a, int b, std::uint16_t length, std::uint32_t street) {
  desc->edges.push_back(Edge(a, b, length, 10, 10, street));
  desc->edges.push_back(Edge(b, a, length, 10, 10, street));
}

mapset::RoadGraphDesc Nodes(std::vector<IntPoint> nodes, int streets) {
  mapset::RoadGraphDesc d;
  d.nodes = std::move(nodes);
  for (int s = 0; s < streets; ++s) d.names.push_back({"street " + std::to_string(s), 0, 0});
  return d;
}

RandomGraph MakeRandomGraph(std::mt19937* rng, int n) {
  // Every value is drawn from the caller's generator, so a seed repeats its graph; adding,
  // removing or moving a draw changes all graphs that follow.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*rng); };
  RandomGraph g;
  for (int i = 0; i < n; ++i) g.desc.nodes.push_back({pick(0, 5000), pick(0, 5000)});
  g.desc.names.push_back({"a", 0, 0});
  g.desc.names.push_back({"b", 0, 0});
  // Small values make ties; large ones and speed 0 reach the cost limit.
  const int scale = pick(0, 2);
  auto value = [&]() -> std::uint16_t {
    switch (scale) {
      case 0:
        return static_cast<std::uint16_t>(pick(0, 4));
      case 1:
        return static_cast<std::uint16_t>(pick(0, 400));
      default:
        return static_cast<std::uint16_t>(pick(0, 3) == 0 ? pick(20000, 65535) : pick(0, 2000));
    }
  };
  const int roads = pick(1, 3 * n);
  for (int r = 0; r < roads; ++r) {
    const int a = pick(0, n - 1);
    const int b = pick(0, n - 1);
    // With 0 the first direction is skipped, with 1 the second, and 2 or 3 keep both, each with
    // its own costs. At least one edge per road remains, so the graph is never without edges. a
    // and b may be the same node.
    const int ways = pick(0, 3);  // 0 and 1 one way, else both
    for (int dir = 0; dir < 2; ++dir) {
      if (ways == dir) continue;
      mapset::GraphEdgeDesc e;
      e.from = dir == 0 ? a : b;
      e.to = dir == 0 ? b : a;
      e.street = static_cast<std::uint32_t>(pick(0, 2));  // 2: no name
      for (int k = 0; k < 7; ++k) e.costs[k] = value();
      if (pick(0, 5) == 0) e.costs[1] = 0;
      e.flags = static_cast<std::uint8_t>(pick(0, 9) < 8 ? (1 | (pick(0, 4) == 0 ? 2 : 0) | (pick(0, 4) == 0 ? 4 : 0))
                                                         : pick(0, 7));
      g.desc.edges.push_back(e);
    }
  }
  // Levels follow the edges as the file groups them.
  for (std::size_t e = 0; e < g.desc.edges.size(); ++e) g.levels.push_back(static_cast<std::int16_t>(pick(0, 3)));
  return g;
}

int ScanSearch(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options, std::int32_t start,
               std::int32_t finish, RouteResult* result) {
  const std::int32_t n = graph.nodeCount;
  if (start < 0 || start >= n || finish < 0 || finish >= n) return -1;
  // A predecessor of n + 1 marks a node not reached yet; no node has that number, and -1 is taken
  // as the mark of the start.
  std::vector<RouteLabel> labels(static_cast<std::size_t>(n), RouteLabel{0, n + 1, -1});
  std::vector<std::int32_t> open;
  labels[static_cast<std::size_t>(start)] = RouteLabel{0, -1, -1};
  std::int32_t current = start;
  for (;;) {
    const RouteLabel here = labels[static_cast<std::size_t>(current)];
    const RouteNode& node = graph.nodes[current];
    for (std::int32_t e = node.firstEdge; e < node.firstEdge + NodeEdgeCount(node); ++e) {
      const RouteEdge& edge = graph.edges[e];
      if (edge.toNode == here.predecessor) continue;
      if (!EdgeAllowed(attrs[e].flags, options)) continue;
      const std::int64_t c = EdgeCost(attrs[e].costs, attrs[e].trafficLevel, options);
      // The sum is formed in 64 bits and capped before it is narrowed, so large costs cannot
      // overflow the 32 bit label.
      const auto sum = static_cast<std::int32_t>(std::min<std::int64_t>(here.cost + c, kCostLimit));
      RouteLabel& label = labels[static_cast<std::size_t>(edge.toNode)];
      if (label.predecessor == n + 1) {
        label = {sum, current, static_cast<std::int32_t>(edge.street)};
        open.push_back(edge.toNode);
      } else if (label.cost >= here.cost && label.cost > sum) {
        // Only a strictly lower sum replaces a label, so among equal routes the one found first
        // stays.
        label = {sum, current, static_cast<std::int32_t>(edge.street)};
      }
    }
    // Starting at the limit with a strict comparison means that a node whose cost was capped is
    // never picked; if only such nodes remain, the search ends with -1.
    std::int32_t best = kCostLimit;
    std::int64_t at = -1;
    for (std::size_t i = 0; i < open.size(); ++i) {
      const std::int32_t cost = labels[static_cast<std::size_t>(open[i])].cost;
      if (cost < best) {
        best = cost;
        at = static_cast<std::int64_t>(i);
      }
    }
    if (at < 0) return -1;
    current = open[static_cast<std::size_t>(at)];
    // Filling the gap with the last entry changes the order of the list, and with it which of
    // several equally cheap nodes is taken next.
    open[static_cast<std::size_t>(at)] = open.back();
    open.pop_back();
    if (current == finish) break;
  }
  std::vector<std::int32_t> path;
  // Follows the predecessors from the finish to the -1 at the start, inserting at the front so
  // that the path runs from start to finish. The result is cleared only after this, so a failed
  // search leaves it untouched.
  for (std::int32_t v = finish; v != -1; v = labels[static_cast<std::size_t>(v)].predecessor) path.insert(path.begin(), v);
  result->Clear();
  for (std::int32_t v : path) {
    const RouteNode& node = graph.nodes[v];
    result->entries.Add(
        RouteNodeEntry{v, 0, static_cast<std::int16_t>(NodeEdgeCount(node)), labels[static_cast<std::size_t>(v)].street});
    result->points.Add(IntPoint{node.x, node.y});
  }
  // An entry holds the street of the edge leading into its node. None leads into the start, so it
  // takes the street of the first edge driven.
  if (result->entries.count >= 2) result->entries.data[0].street = result->entries.data[1].street;
  return 0;
}

Reference BoostDistances(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options,
                         std::int32_t start) {
  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                      boost::property<boost::edge_weight_t, std::int64_t>>;
  const auto n = static_cast<std::size_t>(graph.nodeCount);
  Graph g(n);
  struct Arc {
    std::int32_t from, to;
    std::int64_t weight;
  };
  std::vector<Arc> arcs;
  for (std::int32_t e = 0; e < graph.edgeCount; ++e) {
    if (!EdgeAllowed(attrs[e].flags, options)) continue;
    const std::int64_t w = EdgeCost(attrs[e].costs, attrs[e].trafficLevel, options);
    arcs.push_back({graph.edges[e].fromNode, graph.edges[e].toNode, w});
    boost::add_edge(static_cast<std::size_t>(graph.edges[e].fromNode), static_cast<std::size_t>(graph.edges[e].toNode),
                    w, g);
  }
  Reference r;
  r.distance.assign(n, INT64_MAX);
  boost::dijkstra_shortest_paths(
      g, static_cast<std::size_t>(start),
      boost::distance_map(boost::make_iterator_property_map(r.distance.begin(), boost::get(boost::vertex_index, g)))
          .distance_inf(INT64_MAX));
  // Unique: exactly one tight edge into every node of the chain back to the
  // start.
  std::vector<int> tight(n, 0);
  std::vector<std::int32_t>& via = r.via;
  via.assign(n, -1);
  for (const Arc& a : arcs) {
    const std::int64_t du = r.distance[static_cast<std::size_t>(a.from)];
    // An edge is tight when it reaches its end at exactly the shortest distance, as 5 + 3 = 8.
    // Unreached nodes are skipped first, since adding to INT64_MAX would overflow.
    if (du == INT64_MAX || du + a.weight != r.distance[static_cast<std::size_t>(a.to)]) continue;
    ++tight[static_cast<std::size_t>(a.to)];
    // With several tight edges the last one wins here, so via is only a definite answer where
    // unique is set.
    via[static_cast<std::size_t>(a.to)] = a.from;
  }
  r.unique.assign(n, false);
  for (std::size_t v = 0; v < n; ++v) {
    std::int32_t at = static_cast<std::int32_t>(v);
    bool ok = r.distance[v] != INT64_MAX;
    for (std::size_t steps = 0; ok && at != start; ++steps) {
      // Two parallel edges of equal cost, or a zero cost edge from a node to itself, also raise
      // the count and make the route ambiguous. The bound on steps ends the walk in any case.
      if (steps > n || tight[static_cast<std::size_t>(at)] != 1) {
        ok = false;
        break;
      }
      at = via[static_cast<std::size_t>(at)];
    }
    r.unique[v] = ok;
  }
  return r;
}

}  // namespace graph_fixture
