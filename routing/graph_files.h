// The road graph's files: the device graph "cdf.grf" (version 5, mapped and
// patched in place) and the exchange graph "kdf.grf" (magic 0x5604, and an
// older layout without magic), their record layouts and checks, the import
// of an exchange file into a device file, the export of a loaded graph and
// the write-back of edited edges.
//
// All records are little-endian and follow each other without gaps:
//   "cdf.grf": GraphHeader, N RouteNode, E RouteEdge, S StreetName, 3 u32.
//   "kdf.grf": ExchangeHeader, N ExchangeNode, E ExchangeEdge, S names, 3 u32.
//   older:     OldExchangeHeader, N ExchangeNode, E OldExchangeEdge, S names, 3 u32.
// Exchange names are in code page 866, device names in 1251 (graph_codepage.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/wintypes.h"
#include "routing/route_net_base.h"

inline constexpr std::uint32_t kGraphVersion = 5;
inline constexpr std::uint16_t kExchangeMagic = 0x5604;

// Writers' results: the record kind whose write failed last.
inline constexpr int kGraphWriteNodes = -2;
inline constexpr int kGraphWriteEdges = -3;
inline constexpr int kGraphWriteNames = -5;
inline constexpr int kGraphWriteTrailer = -8;

// Edge flag bits.
inline constexpr std::uint8_t kEdgePassable = 1;
inline constexpr std::uint8_t kEdgeJammed = 2;
inline constexpr std::uint8_t kEdgeNoLorries = 4;
inline constexpr std::uint8_t kEdgeFlagMask = 7;

#pragma pack(push, 1)
struct GraphHeader {
  std::uint32_t version;
  std::uint16_t valueA;  // carried unchanged
  std::uint16_t valueB;
  std::int32_t nodeCount;
  std::int32_t edgeCount;
  std::int32_t nameCount;
};

struct ExchangeHeader {
  std::uint16_t magic;
  std::uint16_t valueA;
  std::uint16_t valueB;
  std::int32_t nodeCount;
  std::int32_t edgeCount;
  std::int32_t nameCount;
};

struct OldExchangeHeader {
  std::uint16_t valueA;
  std::uint16_t valueB;
  std::int32_t nodeCount;
  std::int32_t edgeCount;
  std::int16_t nameCount;
};

// Coordinates are world units times the map's unit factor; the edge count
// is split in two halves around the first-edge index.
struct ExchangeNode {
  float x;
  float y;
  std::uint16_t countLow;
  std::uint32_t firstEdge;
  std::uint16_t countHigh;
};

struct ExchangeEdge {
  std::uint32_t from;
  std::uint32_t to;
  std::uint16_t costs[7];  // length, day speed, night speed, weights 3 to 6
  std::uint32_t street;
  std::int16_t trafficSlot;
  std::uint8_t flags;       // bits 0 to 2 are taken over
  std::uint8_t reserved29;  // device offset 37
  std::uint32_t reserved30;  // device offset 8
  std::uint32_t reserved34;  // device offset 12
  std::uint32_t reserved38;  // low half: device offset 38
};

struct OldExchangeEdge {
  std::uint32_t from;
  std::uint32_t to;
  std::uint16_t costs[3];  // length, day speed, night speed
  std::int16_t street;
  std::uint8_t unused16[2];
  std::uint8_t flags;
  std::uint8_t reserved19;   // device offset 37
  std::uint32_t reserved20;  // device offset 8
  std::uint32_t reserved24;  // device offset 12
  std::int16_t reserved28;   // device offset 38
  std::uint8_t unused30[2];
};
#pragma pack(pop)
static_assert(sizeof(GraphHeader) == 20);
static_assert(sizeof(StreetName) == 44);
static_assert(sizeof(ExchangeHeader) == 18);
static_assert(sizeof(OldExchangeHeader) == 14);
static_assert(sizeof(ExchangeNode) == 16);
static_assert(offsetof(ExchangeNode, firstEdge) == 10);
static_assert(sizeof(ExchangeEdge) == 42);
static_assert(offsetof(ExchangeEdge, street) == 22);
static_assert(offsetof(ExchangeEdge, reserved38) == 38);
static_assert(sizeof(OldExchangeEdge) == 32);
static_assert(offsetof(OldExchangeEdge, flags) == 18);
static_assert(offsetof(OldExchangeEdge, reserved28) == 28);

// The edges leaving a node: the low 16 bits of its count, signed, as every
// reader takes them (a count of 70,000 is 4,464 edges); none when negative.
inline std::int32_t NodeEdgeCount(const RouteNode& node) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(node.edgeCount) & 0xFFFFu);
}

// The arrays of a device graph as the readers see them. The records lie in
// mapped data; every index inside them has been checked by CheckDeviceGraph.
struct RoadGraph {
  std::uint16_t valueA = 0;
  std::uint16_t valueB = 0;
  std::int32_t nodeCount = 0;
  std::int32_t edgeCount = 0;
  std::int32_t nameCount = 0;
  const RouteNode* nodes = nullptr;
  const RouteEdge* edges = nullptr;
  const StreetName* names = nullptr;
};

// Checks a whole "cdf.grf" image and, when it is sound, points graph at its
// arrays. Sound means: version 5; node, edge and name counts above 0; the
// header and the three arrays within the size (the trailer is not read);
// each node's edges inside the edge array; each edge's from- and to-node
// inside the node array. A street index outside the names is allowed: it
// means the edge has no name. 0, or -1 with graph untouched.
int CheckDeviceGraph(const BYTE* data, std::size_t size, RoadGraph* graph);

// The street name record of index i, none outside the names.
const StreetName* StreetRecord(const RoadGraph& graph, std::int64_t index);

// Converts an exchange file of either layout into a device file; world
// coordinates are (i32)(f32 value × factor), truncated toward zero. The
// exchange file is checked whole first (counts not negative, the records
// within its size, edge ranges and node indexes inside their arrays, every
// coordinate product finite and within i32); a file that fails leaves no
// device file behind. 0; -1 when the input cannot be mapped, is empty or
// fails the check, or the output cannot be created (a message then shows);
// else the code of the last record kind whose write failed.
int ImportGraph(const WCHAR* exchangePath, const WCHAR* devicePath, double factor);
// The same for the older layout only.
int ImportGraphOld(const WCHAR* exchangePath, const WCHAR* devicePath, double factor);

// Writes the graph as an exchange file (magic layout): coordinates
// (f32)(value × (1 / factor)); each edge with its values and flags replaced
// by its attributes when attrs is given; names converted to code page 866;
// the three colours as the trailer. 0, -1 when the file cannot be created,
// else the code of the last record kind whose write failed (-2 also when the
// nodes are missing although counted).
int WriteExchangeGraph(const WCHAR* path, const RoadGraph& graph, const RouteEdgeAttr* attrs,
                       const std::uint32_t colours[3], double factor);

// Writes the seven values and the flags of every edge whose attribute is
// marked changed into the device file at the path, clearing the mark of
// each edge written. 0, or -1 at the first failed open, seek or write.
int WriteEdgeEdits(const WCHAR* path, std::int32_t nodeCount, std::int32_t edgeCount, RouteEdgeAttr* attrs);
