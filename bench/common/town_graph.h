// Road graphs for the routing benchmarks, written by the map-set writer.
#pragma once

#include <cstdint>
#include <random>

#include "core/geometry.h"
#include "tools/mapset/route_files_writer.h"

namespace bench {

// The straight length between two crossings, rounded up.
std::uint16_t RoadLength(IntPoint a, IntPoint b);

// A road from crossing a to b: both ways (ways 0), a to b only (1) or b to a
// only (2).
void AddRoad(mapset::RoadGraphDesc* d, int a, int b, std::uint16_t length, std::uint16_t speed, int ways,
             std::uint32_t street);

// A 560 x 560 mesh of crossings jittered by up to 40 units; local streets
// (speed 20 to 40, a quarter of them missing, a tenth one-way, some
// diagonals) and every 25th row and column an arterial road at speed 90:
// about a million edges.
mapset::RoadGraphDesc TownGraph(std::mt19937* rng);

}  // namespace bench
