// Road graphs for the routing tests: a graph held in memory from a
// description, its edge attributes, and the searches the route search is
// checked against (the unsorted open list scanned from its front, and Boost
// Graph's Dijkstra on the same weights).
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "routing/graph_files.h"
#include "routing/route_net_base.h"
#include "routing/route_result.h"
#include "routing/route_search.h"
#include "tools/mapset/route_files_writer.h"

namespace graph_fixture {

// A device graph image with its arrays and one attribute per edge, copied
// from the edges as loading does.
class MemoryGraph {
 public:
  explicit MemoryGraph(const mapset::RoadGraphDesc& desc);
  // False when the image failed the device graph check.
  bool ok() const { return ok_; }
  const RoadGraph& graph() const { return graph_; }
  RouteEdgeAttr* attrs() { return attrs_.data(); }
  std::vector<BYTE>& bytes() { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
  RoadGraph graph_;
  std::vector<RouteEdgeAttr> attrs_;
  bool ok_ = false;
};

// An edge of the description with length, day and night speed.
mapset::GraphEdgeDesc Edge(int from, int to, std::uint16_t length, std::uint16_t day = 10, std::uint16_t night = 10,
                           std::uint32_t street = 0, std::uint8_t flags = 1);
// Both directions of a road.
void Road(mapset::RoadGraphDesc* desc, int a, int b, std::uint16_t length, std::uint32_t street = 0);
// A description with the nodes and one name per street index up to streets.
mapset::RoadGraphDesc Nodes(std::vector<IntPoint> nodes, int streets = 1);

// A random graph of n nodes for the exactness tests: roads both ways and one
// way, lengths and speeds from small (many ties) to large (saturating), some
// speeds 0, weights, flags of every kind, and traffic levels in the
// attributes.
struct RandomGraph {
  mapset::RoadGraphDesc desc;
  std::vector<std::int16_t> levels;  // per edge in file order
};
RandomGraph MakeRandomGraph(std::mt19937* rng, int n);

// The search as the unsorted open list does it: a linear scan from the
// front, the last entry moved into the hole. Same result contract as
// FindPath.
int ScanSearch(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options, std::int32_t start,
               std::int32_t finish, RouteResult* result);


// Boost Graph's Dijkstra from start over the edges the vehicle may take,
// weighted by EdgeCost; distances (INT64_MAX unreached) per node, whether
// the shortest path to each node is unique, and then the node before it on
// that path.
struct Reference {
  std::vector<std::int64_t> distance;
  std::vector<bool> unique;
  std::vector<std::int32_t> via;
};
Reference BoostDistances(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options,
                         std::int32_t start);

}  // namespace graph_fixture
