// The road graph and the route files of a map set from a description in
// code: "cdf.grf" (device graph, version 5), "kdf.grf" (exchange graph, in
// the magic layout or the older one), "marp.pmr" (the current route) and
// "cdf.pmr" (the saved routes). Test and demo tooling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "platform/text/wintypes.h"

namespace mapset {

struct GraphEdgeDesc {
  int from = 0;
  int to = 0;
  std::uint32_t street = 0;
  std::uint16_t costs[7] = {0, 0, 0, 0, 0, 0, 0};  // length, day speed, night speed, weights 3 to 6
  std::int16_t trafficSlot = -1;
  std::uint8_t flags = 1;  // passable
  std::uint32_t reserved8 = 0xFFFFFFFFu;
  std::uint32_t reserved12 = 0;
  std::uint8_t reserved37 = 0;
  std::uint16_t reserved38 = 0xFFFFu;
};

struct GraphNameDesc {
  std::string name;  // UTF-8; stored in code page 1251 (866 in the exchange file)
  std::uint16_t valueC = 0;
  std::uint16_t valueD = 0;
};

struct RoadGraphDesc {
  std::uint16_t valueA = 0;
  std::uint16_t valueB = 0;
  std::vector<IntPoint> nodes;       // world units
  std::vector<GraphEdgeDesc> edges;  // any order: written grouped by from-node, in their order
  std::vector<GraphNameDesc> names;
  std::uint32_t colours[3] = {0x0000FF, 0x007F00, 0x0000C8};
};

// Which file holds the graph of a map set.
enum class GraphFile { kNone, kDevice, kExchange, kOldExchange };

// The device file's bytes.
std::vector<BYTE> DeviceGraphBytes(const RoadGraphDesc& graph);
// The exchange file's bytes: coordinates times the map's unit factor (f32);
// the older layout has no weights 3 to 6, traffic slots or 32-bit street
// indexes.
std::vector<BYTE> ExchangeGraphBytes(const RoadGraphDesc& graph, double unitFactor, bool oldLayout);

struct RoutePointDesc {
  IntPoint at{0, 0};
  std::string name;  // UTF-8, stored 8-bit in the language set's code page
  std::string text;
};

struct RouteDesc {
  std::string name;  // UTF-8
  std::uint8_t firstIsStart = 0;
  std::uint8_t lastIsFinish = 0;
  std::vector<RoutePointDesc> points;
};

// "marp.pmr": the magic alone for a route without points.
std::vector<BYTE> CurrentRouteBytes(const RouteDesc& route);
// "cdf.pmr": routes without points are left out; the end mark -1 unless
// endMark is false.
std::vector<BYTE> SavedRoutesBytes(const std::vector<RouteDesc>& routes, bool endMark = true);

}  // namespace mapset
