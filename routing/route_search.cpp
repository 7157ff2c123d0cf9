/*
 * Searches the road graph for the cheapest path with Dijkstra's algorithm, prices a finished path
 * and ties a map point to a node. FindPath marks the labels as unreached, lets Expand spread out
 * from the start, then follows the predecessors back from the finish to write the result. The
 * labels hold the cost and the way back, while the open list hands out the cheapest node not yet
 * expanded. Both live for one call. PathCost applies the same edge rules and costs as the search.
 */
#include "routing/route_search.h"

#include <algorithm>
#include <new>

#include "core/geometry.h"
#include "routing/route_result.h"

// ---- LabelPages

std::int32_t LabelPages::Init(std::int32_t n, RouteLabel fill) {
  Free();
  if (n <= 0) return 0;
  // Rounds up, so one label more than a full page takes a second page.
  const std::int32_t pages = (n - 1) / kPageLabels + 1;
  pages_ = new (std::nothrow) Page*[static_cast<std::size_t>(pages)];
  if (pages_ == nullptr) return 0;
  for (std::int32_t p = 0; p < pages; ++p) {
    Page* page = new (std::nothrow) Page;
    // Stopping here leaves the pages without gaps, and allocated_ counts just those that exist.
    // FindPath sees the shortfall because the returned capacity is below n.
    if (page == nullptr) break;
    page->count = kPageLabels;
    std::fill(page->labels, page->labels + kPageLabels, fill);
    pages_[p] = page;
    ++allocated_;
  }
  return Capacity();
}

RouteLabel* LabelPages::At(std::int32_t i) {
  // The shift by 10 fits only a kPageLabels of 1024, so the two must change together. Index 2050
  // is slot 2 of page 2.
  if (i < 0 || (i >> 10) >= allocated_) return nullptr;
  Page* page = pages_[i >> 10];
  const std::int32_t slot = i & (kPageLabels - 1);
  return slot < page->count ? &page->labels[slot] : nullptr;
}

void LabelPages::Free() {
  for (std::int32_t p = allocated_ - 1; p >= 0; --p) delete pages_[p];
  delete[] pages_;
  pages_ = nullptr;
  allocated_ = 0;
}

// ---- OpenList

int OpenList::Init(std::int32_t n) {
  Free();
  if (n <= 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  // list_ gives the node at a place, place_ the place of a node and slot_ the heap slot of a
  // place. A heap key has the cost in its upper 32 bits and the place in its lower ones. Size n is
  // enough because the search pushes a node once at most.
  list_ = new (std::nothrow) std::int32_t[size];
  place_ = new (std::nothrow) std::int32_t[size];
  slot_ = new (std::nothrow) std::int32_t[size];
  heap_ = new (std::nothrow) std::uint64_t[size];
  if (list_ == nullptr || place_ == nullptr || slot_ == nullptr || heap_ == nullptr) {
    Free();
    return -1;
  }
  capacity_ = n;
  return 0;
}

void OpenList::Free() {
  delete[] list_;
  delete[] place_;
  delete[] slot_;
  delete[] heap_;
  list_ = place_ = slot_ = nullptr;
  heap_ = nullptr;
  count_ = capacity_ = 0;
}

// The heap holds one key per list entry, in the same count; the key of heap
// slot i is never larger than those of its children 2i + 1 and 2i + 2.
void OpenList::Up(std::int32_t slot, std::uint64_t key) {
  // Larger parents move down into the gap and the key is written once, at the end. Each move
  // updates slot_, or Lower would later start from the wrong slot. In a heap of costs 3, 7, 9, a
  // cost of 2 put in at slot 1 moves the 3 there and ends in slot 0.
  while (slot > 0) {
    const std::int32_t parent = (slot - 1) >> 1;
    const std::uint64_t above = heap_[parent];
    if (above <= key) break;
    heap_[slot] = above;
    slot_[PlaceOf(above)] = slot;
    slot = parent;
  }
  heap_[slot] = key;
  slot_[PlaceOf(key)] = slot;
}

void OpenList::Down(std::int32_t slot, std::uint64_t key) {
  for (;;) {
    // Only slots below count_ are compared, so TakeBest has to lower the count first.
    std::int32_t child = 2 * slot + 1;
    if (child >= count_) break;
    std::uint64_t below = heap_[child];
    // The smaller child must rise; raising the larger one would put it above its smaller sibling.
    if (child + 1 < count_ && heap_[child + 1] < below) {
      ++child;
      below = heap_[child];
    }
    if (key <= below) break;
    heap_[slot] = below;
    slot_[PlaceOf(below)] = slot;
    slot = child;
  }
  heap_[slot] = key;
  slot_[PlaceOf(key)] = slot;
}

void OpenList::Push(std::int32_t node, std::int32_t cost) {
  // The new place is also the new last heap slot, as list and heap share one count. Among equal
  // costs the lower place comes out first.
  const std::int32_t place = count_++;
  list_[place] = node;
  place_[node] = place;
  Up(place, Key(cost, place));
}

void OpenList::Lower(std::int32_t node, std::int32_t cost) {
  // The node must still be in the list and the cost must not be higher than before: the key is
  // only moved up, so a raised one would break the heap order.
  const std::int32_t place = place_[node];
  Up(slot_[place], Key(cost, place));
}

std::int32_t OpenList::TakeBest(std::int32_t limit) {
  if (count_ == 0) return -1;
  const std::uint64_t top = heap_[0];
  // A best cost at the limit counts as nothing left to take, and the node stays in the list.
  if (static_cast<std::int32_t>(top >> 32) >= limit) return -1;
  const std::int32_t place = PlaceOf(top);
  const std::int32_t node = list_[place];
  // Out of the heap: its last key sinks from the top.
  const std::int32_t last = --count_;
  if (last > 0) Down(0, heap_[last]);
  // Out of the list: the last entry takes the place, which lowers its key.
  if (place != last) {
    const std::int32_t moved = list_[last];
    list_[place] = moved;
    place_[moved] = place;
    // The cost half is kept and the place half replaced: cost 50 at place 7 becomes cost 50 at
    // place 2. The slot is read only now, since the sinking above may have moved this key.
    const std::uint64_t key = heap_[slot_[last]];
    Up(slot_[last], (key & 0xFFFFFFFF00000000ull) | static_cast<std::uint32_t>(place));
  }
  return node;
}

// ---- Edge costs

namespace {

// Which flags the vehicle needs: an edge is taken when (flags & mask) ==
// value.
struct FlagRule {
  std::uint8_t mask;
  std::uint8_t value;
};

FlagRule RuleOf(const SearchOptions& options) {
  switch (options.vehicle) {
    case 0:
    case 1: {
      // Bits added to the mask but not to the value must be clear in an edge, so the jammed and
      // no-lorries flags shut it out.
      std::uint8_t mask = kEdgePassable;
      if (options.avoidJammed == 1) mask |= kEdgeJammed;
      if (options.vehicle == 1) mask |= kEdgeNoLorries;
      return {mask, kEdgePassable};
    }
    case 2:
      // An empty mask matches whatever the flags are, so this vehicle may use each edge.
      return {0, 0};
    default:
      return {0, 1};  // never
  }
}

}  // namespace

bool EdgeAllowed(std::uint8_t flags, const SearchOptions& options) {
  const FlagRule rule = RuleOf(options);
  return (flags & rule.mask) == rule.value;
}

std::int32_t EdgeCost(const std::uint16_t values[7], std::int16_t trafficLevel, const SearchOptions& options) {
  const int mode = options.costMode >= 0 && options.costMode <= 6 ? options.costMode : 0;
  // The other modes take their value as the cost; a mode outside 0 to 6 counts as 0.
  if (mode != 1 && mode != 2) return values[mode];
  double speed = values[mode];
  // Avoids a division by zero: an edge without speed becomes very dear, and 0 over 0 comes out as
  // 0.
  if (speed == 0.0) speed = 0.00001;
  if (options.useJams > 0) {
    // A jam can only slow an edge down. With a value 0 of 1000 and a speed of 50 the cost is 20;
    // at level 3 the speed drops to 7 and the cost rises to 142.
    if (trafficLevel == 2) speed = std::min(speed, 23.0);
    if (trafficLevel == 3) speed = std::min(speed, 7.0);
  }
  const double quotient = static_cast<double>(values[0]) / speed;
  // Compared as a double before the cast, since 65535 / 0.00001 is far beyond 32 bits.
  return quotient >= kCostLimit ? kCostLimit : static_cast<std::int32_t>(quotient);
}

// ---- The search

namespace {

// The edge values as the search reads them: from the attributes when given.
struct AttrValues {
  const RouteEdgeAttr* attrs;
  std::uint8_t Flags(const RouteEdge&, std::int32_t e) const { return attrs[e].flags; }
  const std::uint16_t* Values(const RouteEdge&, std::int32_t e) const { return attrs[e].costs; }
  std::int16_t Level(std::int32_t e) const { return attrs[e].trafficLevel; }
  const void* Address(std::int32_t e) const { return attrs + e; }
};
// Without attributes there is no traffic level, so 0 leaves the speeds uncapped, and the null
// address skips the prefetch.
struct FileValues {
  std::uint8_t Flags(const RouteEdge& edge, std::int32_t) const { return edge.flags; }
  const std::uint16_t* Values(const RouteEdge& edge, std::int32_t) const { return edge.costs; }
  std::int16_t Level(std::int32_t) const { return 0; }
  const void* Address(std::int32_t) const { return nullptr; }
};

// One search with the values read through Source; the labels hold the
// path when it returns 0.
template <class Source>
int Expand(const RoadGraph& graph, const Source& source, const SearchOptions& options, std::int32_t start,
           std::int32_t finish, LabelPages* labelPages, OpenList* open) {
  LabelPages& labels = *labelPages;
  // Must equal the predecessor FindPath fills the labels with. It is neither a node index nor the
  // -1 of the start.
  const std::int32_t unreached = graph.nodeCount + 1;
  const FlagRule rule = RuleOf(options);
  const bool timed = options.costMode == 1 || options.costMode == 2;
  const RouteNode* nodes = graph.nodes;
  const RouteEdge* edges = graph.edges;
  // The start is expanded directly and does not pass through the open list; its label must already
  // be set.
  std::int32_t current = start;
  for (;;) {
    const RouteLabel here = labels[current];
    const RouteNode& node = nodes[current];
    // The node likely taken next: its record arrives while this one is
    // expanded.
    const std::int32_t next = open->PeekBest();
    // Only a hint to the processor: if a cheaper node turns up meanwhile, the result is the same.
    if (next >= 0) __builtin_prefetch(nodes + next);
    const std::int32_t first = node.firstEdge;
    const std::int32_t end = first + NodeEdgeCount(node);
    for (std::int32_t e = first; e < end; ++e) {
      const RouteEdge& edge = edges[e];
      const std::int32_t to = edge.toNode;
      // Going straight back cannot be cheaper, as no edge cost is negative.
      if (to == here.predecessor) continue;
      if ((source.Flags(edge, e) & rule.mask) != rule.value) continue;
      const std::uint16_t* values = source.Values(edge, e);
      const std::int32_t c = timed ? EdgeCost(values, source.Level(e), options)
                                   : values[options.costMode >= 3 && options.costMode <= 6 ? options.costMode : 0];
      // A sum held at the limit still gets a label, but TakeBest does not hand that node out.
      const std::int32_t sum = std::min(here.cost + c, kCostLimit);
      RouteLabel& label = labels[to];
      if (label.predecessor == unreached) {
        label = RouteLabel{sum, current, static_cast<std::int32_t>(edge.street)};
        open->Push(to, sum);
      } else if (label.cost >= here.cost && label.cost > sum) {
        label = RouteLabel{sum, current, static_cast<std::int32_t>(edge.street)};
        // Lower needs a node that is still open, and this one is: nodes already taken cost no more
        // than here.cost, so no sum can undercut them. With here.cost 40 and an edge of 15, a
        // label of 70 drops to 55.
        open->Lower(to, sum);
      }
    }
    // The next node's edges arrive while the open list is worked.
    if (next >= 0) {
      __builtin_prefetch(edges + nodes[next].firstEdge);
      if (const void* at = source.Address(nodes[next].firstEdge)) __builtin_prefetch(at);
    }
    current = open->TakeBest(kCostLimit);
    if (current < 0) return -1;
    // Tested when the node is taken, not when it is first reached, because a cheaper way may turn
    // up until then.
    if (current == finish) return 0;
  }
}

}  // namespace

// Start and finish must differ: the start does not enter the open list, so a search for it ends
// with -1. RouteViaPoints skips such legs beforehand.
int FindPath(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options, std::int32_t start,
             std::int32_t finish, RouteResult* result) {
  const std::int32_t n = graph.nodeCount;
  if (result == nullptr || graph.nodes == nullptr || graph.edges == nullptr || n <= 0) return -1;
  if (start < 0 || start >= n || finish < 0 || finish >= n) return -1;
  LabelPages labels;
  if (labels.Init(n, RouteLabel{0, n + 1, -1}) < n) return -1;
  OpenList open;
  if (open.Init(n) != 0) return -1;

  // Cost 0 and predecessor -1 mark the start as reached, so no edge leading back to it gives it a
  // new label.
  labels[start] = RouteLabel{0, -1, -1};
  const int found = attrs != nullptr ? Expand(graph, AttrValues{attrs}, options, start, finish, &labels, &open)
                                     : Expand(graph, FileValues{}, options, start, finish, &labels, &open);
  if (found != 0) return -1;

  // The path back from the finish; a predecessor chain never revisits a node.
  std::int32_t count = 1;
  for (std::int32_t v = finish; v != start; v = labels[v].predecessor) {
    if (++count > n) return -1;
  }
  // Blocks that are large enough are reused; Reserve drops the old contents, which are overwritten
  // anyway.
  if (result->entries.capacity < count || result->points.capacity < count) {
    if (result->Reserve(count, 4096) != 0) {
      result->Clear();
      return -1;
    }
  }
  result->Clear();
  result->entries.count = count;
  result->points.count = count;
  std::int32_t v = finish;
  // Filled from the back, since the predecessors run from finish to start. Each entry carries the
  // street of the edge that leads to it.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    const RouteNode& node = graph.nodes[v];
    result->entries.data[i] =
        RouteNodeEntry{v, 0, static_cast<std::int16_t>(NodeEdgeCount(node)), labels[v].street};
    result->points.data[i] = IntPoint{node.x, node.y};
    v = labels[v].predecessor;
  }
  // No edge leads to the start, so it takes the street of the first edge: -1, 12, 12, 30 becomes
  // 12, 12, 12, 30.
  if (count >= 2) result->entries.data[0].street = result->entries.data[1].street;
  return 0;
}

std::int64_t PathCost(const RoadGraph& graph, const RouteEdgeAttr* attrs, const SearchOptions& options,
                      const RouteResult& result) {
  std::int64_t total = 0;
  for (std::int32_t i = 1; i < result.entries.count; ++i) {
    const std::int32_t u = result.entries.data[i - 1].node;
    const std::int32_t v = result.entries.data[i].node;
    // Joined legs repeat the node they share, and that step costs nothing.
    if (u == v) continue;
    if (u < 0 || u >= graph.nodeCount) return -1;
    std::int64_t best = -1;
    const RouteNode& node = graph.nodes[u];
    for (std::int32_t e = node.firstEdge; e < node.firstEdge + NodeEdgeCount(node); ++e) {
      const RouteEdge& edge = graph.edges[e];
      if (edge.toNode != v) continue;
      const std::uint8_t flags = attrs != nullptr ? attrs[e].flags : edge.flags;
      if (!EdgeAllowed(flags, options)) continue;
      const std::int64_t c = attrs != nullptr ? EdgeCost(attrs[e].costs, attrs[e].trafficLevel, options)
                                              : EdgeCost(edge.costs, 0, options);
      // Several edges may join the same two nodes; the cheapest allowed one counts. If there is
      // none, the whole path has no cost and -1 is returned.
      if (best < 0 || c < best) best = c;
    }
    if (best < 0) return -1;
    total += best;
  }
  return total;
}

// ---- Snapping

namespace {

double SquaredDistance(const RouteNode& node, std::int32_t x, std::int32_t y) {
  // Worked out in double because squared map distances can exceed 32 bits.
  const double dx = static_cast<double>(node.x) - x;
  const double dy = static_cast<double>(node.y) - y;
  return dx * dx + dy * dy;
}

constexpr double kSnapRadiusSquared = 562500.0;  // 750 units

}  // namespace

std::int32_t SnapToNet(const RoadGraph& graph, std::int32_t x, std::int32_t y) {
  const std::int32_t n = graph.nodeCount;
  if (graph.nodes == nullptr || n <= 0) return n + 1;
  std::int32_t best = 0;
  double bestDistance = SquaredDistance(graph.nodes[0], x, y);
  for (std::int32_t i = 1; i < n; ++i) {
    const double d = SquaredDistance(graph.nodes[i], x, y);
    // On a tie the node with the lower index stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  const IntPoint point{x, y};
  bool changed = true;
  for (int pass = 0; pass < 5 && changed; ++pass) {
    changed = false;
    // The line from the point to the chosen node should not cross an edge. If it does, the nearer
    // end of that edge becomes the choice and the scan starts again, at most five times, so the
    // result need not be the nearest node.
    const IntPoint tied{graph.nodes[best].x, graph.nodes[best].y};
    for (std::int32_t d = 0; d < n && !changed; ++d) {
      if (d == best) continue;
      const RouteNode& dn = graph.nodes[d];
      const double dd = SquaredDistance(dn, x, y);
      // Both ends of a crossing edge must lie within the radius. When even the nearest node lies
      // outside it, no edge qualifies and that node stands.
      if (!(dd < kSnapRadiusSquared)) continue;
      const std::int32_t first = dn.firstEdge;
      const std::int32_t end = first + NodeEdgeCount(dn);
      for (std::int32_t e = first; e < end && graph.edges != nullptr; ++e) {
        const std::int32_t t = graph.edges[e].toNode;
        // An edge that ends in the chosen node touches the line there and would pass for a
        // crossing.
        if (t == best) continue;
        const RouteNode& tn = graph.nodes[t];
        const double td = SquaredDistance(tn, x, y);
        if (!(td < kSnapRadiusSquared)) continue;
        if (SegmentsIntersect(point, tied, IntPoint{dn.x, dn.y}, IntPoint{tn.x, tn.y}) != 0) {
          best = dd < td ? d : t;
          changed = true;
          break;
        }
      }
    }
  }
  return best;
}
