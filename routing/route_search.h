// The route search over a road graph: the labels of one search in pages of
// 1024, the open list of reached nodes, the cost of an edge under the cost
// mode and vehicle, Dijkstra's search from a start node to a finish node,
// and the tie of a map point to a node.
//
// The node the search takes next is the one a scan of the unsorted open
// list from its front would take: the lowest cost below kCostLimit, the
// first in the list of equal costs, where a removed entry's place is taken
// by the list's last entry. OpenList keeps that list and finds the entry
// with an indexed heap over (cost, place in the list), so a search costs
// O(E log V).
#pragma once

#include <cstdint>

#include "routing/graph_files.h"
#include "routing/route_net_base.h"

class RouteResult;

// Costs at or above the limit are never taken; edge costs and sums stop
// there.
inline constexpr std::int32_t kCostLimit = 90000000;

#pragma pack(push, 1)
struct RouteLabel {
  std::int32_t cost;         // from the start
  std::int32_t predecessor;  // node count + 1: not reached; -1: the start
  std::int32_t street;       // of the edge by which the node was reached; -1: none
};
#pragma pack(pop)
static_assert(sizeof(RouteLabel) == 12);

// The labels of one search, in pages of 1024 so that no block is larger
// than a page.
class LabelPages {
 public:
  static constexpr std::int32_t kPageLabels = 1024;

  LabelPages() = default;
  LabelPages(const LabelPages&) = delete;
  LabelPages& operator=(const LabelPages&) = delete;
  ~LabelPages() { Free(); }

  // ceil(n / 1024) pages, every label set to fill; returns Capacity, which
  // is below n when memory ran out.
  std::int32_t Init(std::int32_t n, RouteLabel fill);
  // 1024 times the pages allocated.
  std::int32_t Capacity() const { return allocated_ * kPageLabels; }
  // Label i, or none outside the pages.
  RouteLabel* At(std::int32_t i);
  // Pages deleted last to first.
  void Free();

  // Label i without checks; i lies below Capacity.
  RouteLabel& operator[](std::int32_t i) { return pages_[i >> 10]->labels[i & (kPageLabels - 1)]; }

 private:
  struct Page {
    std::int32_t count;
    RouteLabel labels[kPageLabels];
  };
  Page** pages_ = nullptr;
  std::int32_t allocated_ = 0;
};

// The reached nodes not yet taken, for graphs of up to n nodes (each node
// enters at most once).
class OpenList {
 public:
  OpenList() = default;
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;
  ~OpenList() { Free(); }

  // Room for n entries; 0, or -1 when out of memory.
  int Init(std::int32_t n);
  void Free();
  // Appends the node with its cost; it must not be in the list.
  void Push(std::int32_t node, std::int32_t cost);
  // Lowers the cost of a node in the list.
  void Lower(std::int32_t node, std::int32_t cost);
  // Removes and returns the node a front-to-back scan takes: the lowest
  // cost below limit, the first in the list of equals; -1 when no entry
  // qualifies.
  std::int32_t TakeBest(std::int32_t limit);
  // The node TakeBest would take now whatever its cost; -1 when empty.
  std::int32_t PeekBest() const { return count_ > 0 ? list_[PlaceOf(heap_[0])] : -1; }
  std::int32_t Count() const { return count_; }

 private:
  static std::uint64_t Key(std::int32_t cost, std::int32_t place) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost)) << 32) | static_cast<std::uint32_t>(place);
  }
  static std::int32_t PlaceOf(std::uint64_t key) { return static_cast<std::int32_t>(key & 0xFFFFFFFFu); }
  void Up(std::int32_t slot, std::uint64_t key);
  void Down(std::int32_t slot, std::uint64_t key);

  std::int32_t* list_ = nullptr;   // place -> node
  std::int32_t* place_ = nullptr;  // node -> place
  std::int32_t* slot_ = nullptr;   // place -> heap slot
  std::uint64_t* heap_ = nullptr;  // keys (cost, place)
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
};

// How the search weighs and filters edges.
struct SearchOptions {
  int costMode = 0;     // 0 length, 1 day time, 2 night time, 3 to 6 weights; others count as 0
  int vehicle = 0;      // 0 car, 1 lorry, 2 special vehicle; others take no edge
  int avoidJammed = 0;  // exactly 1: cars and lorries skip edges jammed by hand
  int useJams = 0;      // above 0: traffic levels 2 and 3 cap the time modes' speed
};

// True when the vehicle may take an edge with these flags.
bool EdgeAllowed(std::uint8_t flags, const SearchOptions& options);
// The cost of an edge with these values and traffic level, 0 to kCostLimit:
// the length, the length over the day or night speed (a speed of 0 counts
// as 0.00001; a jam of level 2 caps it at 23.0, of level 3 at 7.0; the
// quotient truncated), or a weight.
std::int32_t EdgeCost(const std::uint16_t values[7], std::int16_t trafficLevel, const SearchOptions& options);

// One search from start to finish over the graph, whose edges read their
// values, flags and traffic levels from attrs when given. On success the
// result holds the path's nodes from start to finish (entry: node, 0, the
// node's edge count, the street by which it was reached, the first entry
// taking the second's street) and their points; 0. -1 when an end lies
// outside the nodes, start equals finish, no path costs less than
// kCostLimit, or memory runs out (the result then emptied).
int FindPath(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options, std::int32_t start,
             std::int32_t finish, RouteResult* result);

// The cost of a result's path: for each step the cheapest edge the vehicle
// may take (a node repeated costs nothing), summed in 64 bits; -1 when a
// step has no such edge.
std::int64_t PathCost(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options,
                      const RouteResult& result);

// The node a map point is tied to: the nearest node (the first of equal
// distances), replaced up to five times by the nearer end of an edge within
// 750 units that crosses the line from the point to it, so that an end is
// not tied across a road. Node count + 1 without nodes.
std::int32_t SnapToNet(const RoadGraph& graph, std::int32_t x, std::int32_t y);
