/*
 * Generates a synthetic street mesh as a directed graph. TownGraph first places the crossings,
 * because RoadLength needs their positions, and then links each one to its right, lower and
 * sometimes diagonal neighbour through AddRoad. Chance comes from the caller's generator alone, so
 * the order of the draws is part of the result.
 */
#include "bench/common/town_graph.h"

#include <cmath>

namespace bench {

std::uint16_t RoadLength(IntPoint a, IntPoint b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  // Adding 1 before the cut keeps lengths above 0: 119.3 becomes 120, and exactly 120 becomes 121.
  // The result must fit 16 bits.
  return static_cast<std::uint16_t>(std::sqrt(dx * dx + dy * dy) + 1);
}

void AddRoad(mapset::RoadGraphDesc* d, int a, int b, std::uint16_t length, std::uint16_t speed, int ways,
             std::uint32_t street) {
  mapset::GraphEdgeDesc e;
  e.street = street;
  e.costs[0] = length;
  e.costs[1] = speed;
  e.costs[2] = speed;
  if (ways != 2) {
    e.from = a;
    e.to = b;
    d->edges.push_back(e);
  }
  if (ways != 1) {
    e.from = b;
    e.to = a;
    d->edges.push_back(e);
  }
}

mapset::RoadGraphDesc TownGraph(std::mt19937* rng) {
  constexpr int kSide = 560;
  mapset::RoadGraphDesc d;
  d.names.push_back({"street", 0, 0});
  std::uniform_int_distribution<int> jitter(-40, 40);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> speed(20, 40);
  for (int y = 0; y < kSide; ++y) {
    // Crossing x, y gets index y * kSide + x, which the links rely on. A jitter of 40 on a spacing
    // of 120 keeps neighbours at least 40 apart.
    for (int x = 0; x < kSide; ++x) d.nodes.push_back({x * 120 + jitter(*rng), y * 120 + jitter(*rng)});
  }
  auto link = [&](int a, int b, bool arterial) {
    const IntPoint pa = d.nodes[static_cast<std::size_t>(a)];
    const IntPoint pb = d.nodes[static_cast<std::size_t>(b)];
    if (arterial) {
      AddRoad(&d, a, b, RoadLength(pa, pb), 90, 0, 0);
      return;
    }
    if (percent(*rng) < 25) return;
    const int p = percent(*rng);
    // Of 100 draws, 0 to 4 make a road from a to b, 5 to 9 one from b to a, and the rest both
    // ways.
    AddRoad(&d, a, b, RoadLength(pa, pb), static_cast<std::uint16_t>(speed(*rng)), p < 5 ? 1 : p < 10 ? 2 : 0, 0);
  };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int n = y * kSide + x;
      if (x + 1 < kSide) link(n, n + 1, y % 25 == 0);
      if (y + 1 < kSide) link(n, n + kSide, x % 25 == 0);
      // link drops a quarter of these again, so about 11 in 100 crossings get a diagonal.
      if (x + 1 < kSide && y + 1 < kSide && percent(*rng) < 15) link(n, n + kSide + 1, false);
    }
  }
  return d;
}

}  // namespace bench
