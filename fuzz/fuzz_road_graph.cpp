// A device road graph from fuzzed bytes: checked, and when sound searched
// between nodes the input names, its nodes snapped to, its streets and
// manoeuvres listed; the same bytes as an exchange file imported and the
// device file it gives checked again.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "routing/graph_files.h"
#include "routing/route_result.h"
#include "routing/route_search.h"
#include "routing/route_streets.h"

namespace {

std::uint32_t Word(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint32_t v = 0;
  if (at + 4 <= size) std::memcpy(&v, data + at, 4);
  return v;
}

// v + d kept within i32.
std::int32_t Shift(std::int32_t v, std::uint32_t d) {
  const std::int64_t s = static_cast<std::int64_t>(v) + static_cast<std::int64_t>(d) - 2048;
  return static_cast<std::int32_t>(s < INT32_MIN ? INT32_MIN : s > INT32_MAX ? INT32_MAX : s);
}

void Explore(const RoadGraph& graph, const std::uint8_t* data, std::size_t size) {
  std::vector<RouteEdgeAttr> attrs(static_cast<std::size_t>(graph.edgeCount));
  for (std::int32_t e = 0; e < graph.edgeCount; ++e) {
    RouteEdgeAttr& a = attrs[static_cast<std::size_t>(e)];
    std::memcpy(a.costs, graph.edges[e].costs, sizeof a.costs);
    a.flags = graph.edges[e].flags;
    a.changed = 0;
    a.trafficSlot = graph.edges[e].trafficSlot;
    a.trafficLevel = static_cast<std::int16_t>(e % 4);
  }
  RouteResult result;
  for (int q = 0; q < 3; ++q) {
    const std::uint32_t w = Word(data, size, static_cast<std::size_t>(q) * 4);
    SearchOptions options;
    options.costMode = static_cast<int>(w % 7);
    options.vehicle = static_cast<int>((w >> 3) % 3);
    options.avoidJammed = static_cast<int>((w >> 5) & 1);
    options.useJams = static_cast<int>((w >> 6) & 1);
    const auto start = static_cast<std::int32_t>((w >> 8) % static_cast<std::uint32_t>(graph.nodeCount));
    const std::int32_t finish = SnapToNet(graph, Shift(graph.nodes[start].x, w >> 20), Shift(graph.nodes[start].y, w >> 22));
    if (FindPath(graph, attrs.data(), options, start, finish, &result) != 0) continue;
    const std::int32_t runs = CountRouteStreets(result);
    std::vector<Manoeuvre> manoeuvres(static_cast<std::size_t>(runs));
    if (BuildManoeuvres(graph, result, manoeuvres.data()) != runs) __builtin_trap();
    SelectRouteStreet(&result, RouteStreetOfRun(result, 1), 1);
    std::int32_t box[4];
    RouteNodeBox(result, static_cast<int>(w % 3), box, box + 1, box + 2, box + 3);
    RouteLength(result, 1.0);
    IsNearRoute(result, graph.nodes[0].x, graph.nodes[0].y, 100);
  }
  std::int32_t e1 = 0, e2 = 0;
  NearestEdges(graph, Shift(graph.nodes[0].x, 2058), Shift(graph.nodes[0].y, 2058), 500, &e1, &e2);
  if (e1 < graph.edgeCount) StreetRecord(graph, graph.edges[e1].street);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input itself, in a heap block of its exact size, so that a read
  // past its end is seen.
  RoadGraph graph;
  if (CheckDeviceGraph(data, size, &graph) == 0) Explore(graph, data, size);

  fuzz::WriteFile("kdf.grf", data, size);
  if (ImportGraph(fuzz::SystemPath("kdf.grf").c_str(), fuzz::SystemPath("cdf.grf").c_str(), 1.0) == 0) {
    std::vector<std::uint8_t> device;
    if (FILE* f = std::fopen((fuzz::Scratch() + "/cdf.grf").c_str(), "rb")) {
      std::uint8_t buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) device.insert(device.end(), buffer, buffer + n);
      std::fclose(f);
    }
    RoadGraph imported;
    if (CheckDeviceGraph(device.data(), device.size(), &imported) == 0) Explore(imported, data, size);
  }
  std::remove((fuzz::Scratch() + "/cdf.grf").c_str());
  return 0;
}
