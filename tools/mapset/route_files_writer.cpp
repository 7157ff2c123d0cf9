/*
 * Builds the road graph and route files in memory as byte vectors; nothing here touches the disk.
 * Both graph builders first sort a copy of the edges by from-node and derive from it the stretch
 * of edges belonging to each node, then append header, nodes, edges, names and colours in that
 * order. The edges must be written in that same sorted order, because the node records point into
 * it by index. The two route builders share one head and one point writer and differ in the magic,
 * the treatment of empty routes and the end mark.
 */
#include "tools/mapset/route_files_writer.h"

#include <algorithm>
#include <cstring>

#include "core/codepage.h"
#include "platform/text/utf.h"
#include "routing/graph_codepage.h"
#include "routing/graph_files.h"
#include "routing/route_files_base.h"

namespace mapset {

namespace {

// Copies the object as it lies in memory, so the layout of T, padding and byte order included, is
// the file layout. T must be a plain record without pointers. Callers that fill a record field by
// field start from a zeroed one, so a field left unset goes out as 0.
template <class T>
void Put(std::vector<BYTE>* out, const T& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  out->insert(out->end(), bytes, bytes + sizeof(T));
}

// UTF-8 text as a zero-padded 8-bit field of n bytes (at most n - 1
// characters) in the language set's code page.
void Field8(const std::string& utf8, char* field, int n) {
  // Callers pass uninitialised arrays and write them out whole; without this, stray bytes after a
  // short text would end up in the file.
  std::memset(field, 0, static_cast<std::size_t>(n));
  const std::u16string wide = Utf8ToUtf16(utf8);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), field, n);
}

// The edges grouped by from-node, each group in description order.
std::vector<GraphEdgeDesc> GroupedEdges(const RoadGraphDesc& graph) {
  std::vector<GraphEdgeDesc> edges = graph.edges;
  // The sort must be stable to keep the description's order within a node: from-nodes 2, 0, 2, 1
  // become 0, 1, 2, 2, with the two edges of node 2 still in their given order.
  std::stable_sort(edges.begin(), edges.end(),
                   [](const GraphEdgeDesc& l, const GraphEdgeDesc& r) { return l.from < r.from; });
  return edges;
}

// First edge and count of every node over the grouped edges.
std::vector<std::pair<std::int32_t, std::int32_t>> NodeRanges(const RoadGraphDesc& graph,
                                                              const std::vector<GraphEdgeDesc>& edges) {
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges(graph.nodes.size(), {0, 0});
  // One cursor runs through the edges once for all nodes, which works only on sorted input.
  // From-nodes 0, 2, 2 with three nodes give {0, 1}, {1, 0} and {1, 2}: a node without edges gets
  // count 0 and the cursor's position as its first edge. Edges with a negative from-node are
  // stepped over and belong to no range.
  std::size_t e = 0;
  for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
    while (e < edges.size() && edges[e].from < static_cast<int>(n)) ++e;
    const std::size_t first = e;
    while (e < edges.size() && edges[e].from == static_cast<int>(n)) ++e;
    ranges[n] = {static_cast<std::int32_t>(first), static_cast<std::int32_t>(e - first)};
  }
  return ranges;
}

StreetName DeviceName(const GraphNameDesc& name) {
  StreetName d{};
  // Up to 39 characters: the zero byte after the field ends a full name.
  char text[40];
  // Field8 keeps the last byte for the zero, so converting straight into the 39-byte field would
  // cut names at 38 characters.
  Field8(name.name, text, 40);
  std::memcpy(d.name, text, 39);
  d.zero = 0;
  d.valueC = name.valueC;
  d.valueD = name.valueD;
  return d;
}

}  // namespace

std::vector<BYTE> DeviceGraphBytes(const RoadGraphDesc& graph) {
  const std::vector<GraphEdgeDesc> edges = GroupedEdges(graph);
  const auto ranges = NodeRanges(graph, edges);
  std::vector<BYTE> out;
  Put(&out, GraphHeader{kGraphVersion, graph.valueA, graph.valueB, static_cast<std::int32_t>(graph.nodes.size()),
                        static_cast<std::int32_t>(edges.size()), static_cast<std::int32_t>(graph.names.size())});
  for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
    Put(&out, RouteNode{graph.nodes[n].x, graph.nodes[n].y, ranges[n].first, ranges[n].second});
  }
  // Same order as the ranges were counted in; writing graph.edges instead would make the nodes
  // point at the wrong edges.
  for (const GraphEdgeDesc& e : edges) {
    RouteEdge d{};
    d.fromNode = e.from;
    d.toNode = e.to;
    d.reserved8 = e.reserved8;
    d.reserved12 = e.reserved12;
    d.street = e.street;
    std::copy(e.costs, e.costs + 7, d.costs);
    d.trafficSlot = e.trafficSlot;
    d.flags = e.flags;
    d.reserved37 = e.reserved37;
    d.reserved38 = e.reserved38;
    Put(&out, d);
  }
  for (const GraphNameDesc& name : graph.names) Put(&out, DeviceName(name));
  for (std::uint32_t colour : graph.colours) Put(&out, colour);
  return out;
}

std::vector<BYTE> ExchangeGraphBytes(const RoadGraphDesc& graph, double unitFactor, bool oldLayout) {
  const std::vector<GraphEdgeDesc> edges = GroupedEdges(graph);
  const auto ranges = NodeRanges(graph, edges);
  const auto nodeCount = static_cast<std::int32_t>(graph.nodes.size());
  const auto edgeCount = static_cast<std::int32_t>(edges.size());
  std::vector<BYTE> out;
  // The older header has no magic and holds the name count in 16 bits.
  if (oldLayout) {
    Put(&out, OldExchangeHeader{graph.valueA, graph.valueB, nodeCount, edgeCount,
                                static_cast<std::int16_t>(graph.names.size())});
  } else {
    Put(&out, ExchangeHeader{kExchangeMagic, graph.valueA, graph.valueB, nodeCount, edgeCount,
                             static_cast<std::int32_t>(graph.names.size())});
  }
  for (std::size_t n = 0; n < graph.nodes.size(); ++n) {
    ExchangeNode d{};
    // The product is formed in double and narrowed to float only when stored.
    d.x = static_cast<float>(graph.nodes[n].x * unitFactor);
    d.y = static_cast<float>(graph.nodes[n].y * unitFactor);
    const auto count = static_cast<std::uint32_t>(ranges[n].second);
    // The count is split into two 16-bit halves: 70000 is stored as low 4464 and high 1.
    d.countLow = static_cast<std::uint16_t>(count & 0xFFFFu);
    d.firstEdge = static_cast<std::uint32_t>(ranges[n].first);
    d.countHigh = static_cast<std::uint16_t>(count >> 16);
    Put(&out, d);
  }
  for (const GraphEdgeDesc& e : edges) {
    if (oldLayout) {
      OldExchangeEdge d{};
      d.from = static_cast<std::uint32_t>(e.from);
      d.to = static_cast<std::uint32_t>(e.to);
      std::copy(e.costs, e.costs + 3, d.costs);
      // Keeps the low 16 bits: indexes up to 32767 survive, and 0xFFFFFFFF becomes -1.
      d.street = static_cast<std::int16_t>(e.street);
      d.flags = e.flags;
      // The reserved values are the same ones the device edge carries, under other names:
      // reserved37 goes to reserved19 here and to reserved29 in the magic layout.
      d.reserved19 = e.reserved37;
      d.reserved20 = e.reserved8;
      d.reserved24 = e.reserved12;
      d.reserved28 = static_cast<std::int16_t>(e.reserved38);
      Put(&out, d);
    } else {
      ExchangeEdge d{};
      d.from = static_cast<std::uint32_t>(e.from);
      d.to = static_cast<std::uint32_t>(e.to);
      std::copy(e.costs, e.costs + 7, d.costs);
      d.street = e.street;
      d.trafficSlot = e.trafficSlot;
      d.flags = e.flags;
      d.reserved29 = e.reserved37;
      d.reserved30 = e.reserved8;
      d.reserved34 = e.reserved12;
      // The upper half is filled with ones, so the default 0xFFFF is stored as 0xFFFFFFFF.
      d.reserved38 = 0xFFFF0000u | e.reserved38;
      Put(&out, d);
    }
  }
  for (const GraphNameDesc& name : graph.names) {
    StreetName d = DeviceName(name);
    // Recoding comes after the cut to 39 bytes and maps byte to byte, so a name ends at the same
    // character in both kinds of graph file.
    for (char& c : d.name) c = static_cast<char>(Cp1251To866(static_cast<BYTE>(c)));
    Put(&out, d);
  }
  for (std::uint32_t colour : graph.colours) Put(&out, colour);
  return out;
}

namespace {

void PutRoutePoints(std::vector<BYTE>* out, const RouteDesc& route) {
  for (const RoutePointDesc& p : route.points) {
    RoutePoint d{};
    d.x = p.at.x;
    d.y = p.at.y;
    Field8(p.name, d.name, 128);
    Field8(p.text, d.text, 128);
    Put(out, d);
  }
}

void PutRouteHead(std::vector<BYTE>* out, const RouteDesc& route) {
  Put(out, static_cast<std::int32_t>(route.points.size()));
  char name[256];
  Field8(route.name, name, 256);
  // The whole field goes out, not just the text, which gives the head a fixed size of 4 + 256 + 2
  // = 262 bytes.
  out->insert(out->end(), name, name + 256);
  out->push_back(route.firstIsStart);
  out->push_back(route.lastIsFinish);
}

}  // namespace

std::vector<BYTE> CurrentRouteBytes(const RouteDesc& route) {
  std::vector<BYTE> out = {'c', 'm', '1', '1'};
  if (route.points.empty()) return out;
  PutRouteHead(&out, route);
  PutRoutePoints(&out, route);
  return out;
}

std::vector<BYTE> SavedRoutesBytes(const std::vector<RouteDesc>& routes, bool endMark) {
  std::vector<BYTE> out = {'m', 'r', '1', '1'};
  for (const RouteDesc& route : routes) {
    if (route.points.empty()) continue;
    PutRouteHead(&out, route);
    PutRoutePoints(&out, route);
  }
  // Stands where the next route's point count would be; routes written above have at least one
  // point, so the mark cannot be taken for a count.
  if (endMark) Put(&out, static_cast<std::int32_t>(-1));
  return out;
}

}  // namespace mapset
