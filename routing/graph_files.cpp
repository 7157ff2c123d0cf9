/*
 * Translates road graphs between the exchange and device layouts, checks device images before they
 * are used in place, and patches edited edges into an existing device file. An import maps the
 * input, derives the array offsets from the header, checks every record and only then creates the
 * output, so the conversion loops rely on those checks. Import and export send records through one
 * block writer, closing each record kind in turn so that a failed write can be reported by kind.
 * Edge edits bypass it and seek to each changed record.
 */
#include "routing/graph_files.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/stream.h"
#include "routing/graph_codepage.h"

namespace {

// The three u32 at the end of a file. ReadLayout insists on them, whereas CheckDeviceGraph doesn't
// count them.
constexpr std::size_t kTrailerSize = 12;

// Copies a record out of mapped data; the caller has checked the bounds.
template <class T>
T Load(const BYTE* at) {
  // Copying avoids misaligned access: records follow an 18- or 14-byte header without padding, so
  // their fields often lie at odd multiples of 2.
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// Collects records and writes them in large blocks; a failed write makes
// every later Put and Flush fail until Reset.
class BlockWriter {
 public:
  // The file is borrowed and has to stay open until the last EndKind.
  explicit BlockWriter(FileHandle* file) : file_(file) { buffer_.reserve(kBlock); }
  template <class T>
  void Put(const T& record) {
    // Writes the record's memory as it is, so T must be a plain packed type that matches the file
    // layout.
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    buffer_.insert(buffer_.end(), bytes, bytes + sizeof(T));
    // A block goes out once it reaches 65,536 bytes: exactly 4,096 nodes of 16 bytes, or 1,561
    // exchange edges of 42 bytes (65,562).
    if (buffer_.size() >= kBlock) Flush();
  }
  bool Flush() {
    if (!failed_ && !buffer_.empty()) {
      const auto n = static_cast<std::int32_t>(buffer_.size());
      // A short write counts as a failure too. The buffer is cleared either way, so it doesn't
      // grow after an error.
      failed_ = file_->Write(buffer_.data(), n) != n;
    }
    buffer_.clear();
    return !failed_;
  }
  bool Failed() const { return failed_; }
  // Ends a record kind: true when all of it was written; the next kind
  // starts afresh.
  bool EndKind() {
    // Writes the last partial block, so a kind isn't complete before this call. Clearing the flag
    // lets the next kind be attempted and judged on its own.
    const bool ok = Flush();
    failed_ = false;
    return ok;
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  FileHandle* file_;
  std::vector<BYTE> buffer_;
  bool failed_ = false;
};

// (i32)(value × factor) when the product is finite and its truncation fits
// an i32.
bool ConvertCoordinate(float value, double factor, std::int32_t* out) {
  const double product = static_cast<double>(value) * factor;
  // Returning early leaves *out unchanged.
  if (!std::isfinite(product)) return false;
  const double t = std::trunc(product);
  // Compared as doubles before the cast, because casting a value outside the i32 range is
  // undefined. Truncation comes first, so -2147483648.7 still passes.
  if (t < -2147483648.0 || t > 2147483647.0) return false;
  *out = static_cast<std::int32_t>(t);
  return true;
}

// The layout of one exchange file, as its header gives it.
struct ExchangeLayout {
  bool old = false;
  std::uint16_t valueA = 0;
  std::uint16_t valueB = 0;
  std::int64_t nodeCount = 0;
  std::int64_t edgeCount = 0;
  std::int64_t nameCount = 0;
  std::size_t headerSize = 0;
  // 42 for the magic layout, 32 for the older one; nodes and names have the same size in both.
  std::size_t edgeSize = 0;
  // The offsets hold only after ReadLayout has succeeded. With the 18-byte header, 2 nodes, 3
  // edges and 1 name, the nodes start at 18, the edges at 50, the names at 176 and the trailer at
  // 220, for a file of 232 bytes.
  std::size_t nodesAt() const { return headerSize; }
  std::size_t edgesAt() const { return headerSize + 16 * static_cast<std::size_t>(nodeCount); }
  std::size_t namesAt() const { return edgesAt() + edgeSize * static_cast<std::size_t>(edgeCount); }
  std::size_t trailerAt() const { return namesAt() + 44 * static_cast<std::size_t>(nameCount); }
};

bool ReadLayout(const BYTE* data, std::size_t size, bool old, ExchangeLayout* layout) {
  layout->old = old;
  if (old) {
    if (size < sizeof(OldExchangeHeader)) return false;
    const auto h = Load<OldExchangeHeader>(data);
    layout->valueA = h.valueA;
    layout->valueB = h.valueB;
    layout->nodeCount = h.nodeCount;
    layout->edgeCount = h.edgeCount;
    // Only 16 bits wide in this header, so an older file holds at most 32,767 names.
    layout->nameCount = h.nameCount;
    layout->headerSize = sizeof(OldExchangeHeader);
    layout->edgeSize = sizeof(OldExchangeEdge);
  } else {
    if (size < sizeof(ExchangeHeader)) return false;
    const auto h = Load<ExchangeHeader>(data);
    layout->valueA = h.valueA;
    layout->valueB = h.valueB;
    layout->nodeCount = h.nodeCount;
    layout->edgeCount = h.edgeCount;
    layout->nameCount = h.nameCount;
    layout->headerSize = sizeof(ExchangeHeader);
    layout->edgeSize = sizeof(ExchangeEdge);
  }
  // Has to come before the unsigned casts below, which would turn -1 into a huge count.
  if (layout->nodeCount < 0 || layout->edgeCount < 0 || layout->nameCount < 0) return false;
  // Counts below 2^31 each: the sum below stays far from overflowing.
  const std::uint64_t need = layout->headerSize + 16ull * static_cast<std::uint64_t>(layout->nodeCount) +
                             layout->edgeSize * static_cast<std::uint64_t>(layout->edgeCount) +
                             44ull * static_cast<std::uint64_t>(layout->nameCount) + kTrailerSize;
  // Extra bytes after the trailer are accepted.
  return need <= size;
}

// Joins the halves into the full 32 bits: low 4,464 and high 1 give 70,000. The device record
// keeps them all, although NodeEdgeCount reads only the low half.
std::int32_t ExchangeNodeCount(const ExchangeNode& node) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(node.countLow) |
                                   (static_cast<std::uint32_t>(node.countHigh) << 16));
}

// Every node's edges inside the edges, every edge's nodes inside the nodes,
// every coordinate convertible.
bool CheckExchangeRecords(const BYTE* data, const ExchangeLayout& layout, double factor) {
  for (std::int64_t n = 0; n < layout.nodeCount; ++n) {
    const auto node = Load<ExchangeNode>(data + layout.nodesAt() + 16 * static_cast<std::size_t>(n));
    // These results are thrown away; the point is to prove that the import can convert the same
    // values later without looking at the return value.
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!ConvertCoordinate(node.x, factor, &x) || !ConvertCoordinate(node.y, factor, &y)) return false;
    // Takes the count as NodeEdgeCount will, so a negative low half means no edges and skips the
    // range test. The sum is made in 64 bits: first edge 8 with count 3 among 10 edges gives 11
    // and fails.
    const std::int32_t count = static_cast<std::int16_t>(node.countLow);
    if (count > 0 && static_cast<std::int64_t>(node.firstEdge) + count > layout.edgeCount) return false;
  }
  for (std::int64_t e = 0; e < layout.edgeCount; ++e) {
    const BYTE* at = data + layout.edgesAt() + layout.edgeSize * static_cast<std::size_t>(e);
    // Both edge layouts begin with the from and to nodes, so one test serves both.
    const auto from = Load<std::uint32_t>(at);
    const auto to = Load<std::uint32_t>(at + 4);
    // Compared as unsigned 32-bit values widened to 64 bits, so an index with the top bit set is
    // too large instead of negative.
    if (from >= layout.nodeCount || to >= layout.nodeCount) return false;
  }
  return true;
}

RouteEdge DeviceEdge(const BYTE* at, bool old) {
  // The zeroed record matters for the older layout, which fills just three of the seven costs.
  RouteEdge d{};
  if (old) {
    const auto e = Load<OldExchangeEdge>(at);
    d.fromNode = static_cast<std::int32_t>(e.from);
    d.toNode = static_cast<std::int32_t>(e.to);
    d.reserved8 = e.reserved20;
    d.reserved12 = e.reserved24;
    // Sign-extends the 16-bit index: -1 becomes 0xFFFFFFFF, which lies outside any name array and
    // so means no name.
    d.street = static_cast<std::uint32_t>(static_cast<std::int32_t>(e.street));
    for (int k = 0; k < 3; ++k) d.costs[k] = e.costs[k];
    d.trafficSlot = -1;
    // Keeps bits 0 to 2 only, so 0x83 is stored as 0x03.
    d.flags = e.flags & kEdgeFlagMask;
    d.reserved37 = e.reserved19;
    d.reserved38 = static_cast<std::uint16_t>(e.reserved28);
  } else {
    const auto e = Load<ExchangeEdge>(at);
    d.fromNode = static_cast<std::int32_t>(e.from);
    d.toNode = static_cast<std::int32_t>(e.to);
    d.reserved8 = e.reserved30;
    d.reserved12 = e.reserved34;
    d.street = e.street;
    for (int k = 0; k < 7; ++k) d.costs[k] = e.costs[k];
    d.trafficSlot = e.trafficSlot;
    d.flags = e.flags & kEdgeFlagMask;
    d.reserved37 = e.reserved29;
    d.reserved38 = static_cast<std::uint16_t>(e.reserved38 & 0xFFFFu);
  }
  return d;
}

// Imports the file as the older layout when forceOld is set or its magic is
// missing.
int ImportLayout(const WCHAR* exchangePath, const WCHAR* devicePath, double factor, bool forceOld) {
  // The data pointer below leads into this mapping, so the stream has to live until the last
  // record is converted.
  MappedFileStream input;
  if (input.Open(exchangePath) != 0) return -1;
  const BYTE* data = input.DataAt(0);
  const auto size = static_cast<std::size_t>(input.GetSize());
  if (data == nullptr || size == 0) return -1;
  // An older file starts with valueA where the magic would be. One whose valueA happens to equal
  // the magic is read correctly only with forceOld. The size test keeps Load from reading past a
  // one-byte file.
  const bool old = forceOld || size < 2 || Load<std::uint16_t>(data) != kExchangeMagic;
  ExchangeLayout layout;
  // Both checks run before the output is created, and ReadLayout has to be first, as the record
  // check walks the offsets it fills in.
  if (!ReadLayout(data, size, old, &layout) || !CheckExchangeRecords(data, layout, factor)) return -1;

  FileHandle output;
  if (output.Create(devicePath) != 0) return -1;
  BlockWriter out(&output);
  GraphHeader header{kGraphVersion,
                     layout.valueA,
                     layout.valueB,
                     static_cast<std::int32_t>(layout.nodeCount),
                     static_cast<std::int32_t>(layout.edgeCount),
                     static_cast<std::int32_t>(layout.nameCount)};
  out.Put(header);
  if (!out.EndKind()) {
    output.Close();
    return -1;
  }
  int result = 0;
  // Failed() ends the loop early after a bad block; EndKind then reports the failure and resets
  // the flag.
  for (std::int64_t n = 0; n < layout.nodeCount && !out.Failed(); ++n) {
    const auto node = Load<ExchangeNode>(data + layout.nodesAt() + 16 * static_cast<std::size_t>(n));
    RouteNode d{};
    ConvertCoordinate(node.x, factor, &d.x);
    ConvertCoordinate(node.y, factor, &d.y);
    d.firstEdge = static_cast<std::int32_t>(node.firstEdge);
    d.edgeCount = ExchangeNodeCount(node);
    out.Put(d);
  }
  // Each later failure overwrites the result, so if nodes and names both fail, the caller gets
  // kGraphWriteNames.
  if (!out.EndKind()) result = kGraphWriteNodes;
  for (std::int64_t e = 0; e < layout.edgeCount && !out.Failed(); ++e) {
    out.Put(DeviceEdge(data + layout.edgesAt() + layout.edgeSize * static_cast<std::size_t>(e), old));
  }
  if (!out.EndKind()) result = kGraphWriteEdges;
  for (std::int64_t s = 0; s < layout.nameCount && !out.Failed(); ++s) {
    const auto name = Load<StreetName>(data + layout.namesAt() + 44 * static_cast<std::size_t>(s));
    StreetName d{};
    // A length of 39 lets at most 38 characters through, followed by a zero.
    ConvertField866To1251(name.name, d.name, 39);
    d.zero = 0;
    d.valueC = name.valueC;
    d.valueD = name.valueD;
    out.Put(d);
  }
  if (!out.EndKind()) result = kGraphWriteNames;
  for (int k = 0; k < 3; ++k) out.Put(Load<std::uint32_t>(data + layout.trailerAt() + 4 * static_cast<std::size_t>(k)));
  if (!out.EndKind()) result = kGraphWriteTrailer;
  output.Close();
  return result;
}

}  // namespace

int CheckDeviceGraph(const BYTE* data, std::size_t size, RoadGraph* graph) {
  if (data == nullptr || graph == nullptr || size < sizeof(GraphHeader)) return -1;
  const auto h = Load<GraphHeader>(data);
  if (h.version != kGraphVersion || h.nodeCount <= 0 || h.edgeCount <= 0 || h.nameCount <= 0) return -1;
  // Summed in 64 bits, where even three counts near 2^31 can't overflow.
  const std::uint64_t need = sizeof(GraphHeader) + 16ull * static_cast<std::uint64_t>(h.nodeCount) +
                             40ull * static_cast<std::uint64_t>(h.edgeCount) +
                             44ull * static_cast<std::uint64_t>(h.nameCount);
  if (need > size) return -1;
  // The arrays are used where they lie, not copied, so the data has to outlive the graph.
  const auto* nodes = reinterpret_cast<const RouteNode*>(data + sizeof(GraphHeader));
  const auto* edges = reinterpret_cast<const RouteEdge*>(data + sizeof(GraphHeader) + 16 * std::size_t(h.nodeCount));
  for (std::int32_t n = 0; n < h.nodeCount; ++n) {
    const std::int32_t count = NodeEdgeCount(nodes[n]);
    const std::int64_t first = nodes[n].firstEdge;
    if (count > 0 && (first < 0 || first + count > h.edgeCount)) return -1;
    // No edges, but the walks over them compute first + count in 32 bits.
    if (count <= 0 && first + count < INT32_MIN) return -1;
  }
  for (std::int32_t e = 0; e < h.edgeCount; ++e) {
    const std::int32_t from = edges[e].fromNode;
    const std::int32_t to = edges[e].toNode;
    if (from < 0 || from >= h.nodeCount || to < 0 || to >= h.nodeCount) return -1;
  }
  // Written only after every check has passed, so a rejected image can't leave a half-filled
  // graph.
  graph->valueA = h.valueA;
  graph->valueB = h.valueB;
  graph->nodeCount = h.nodeCount;
  graph->edgeCount = h.edgeCount;
  graph->nameCount = h.nameCount;
  graph->nodes = nodes;
  graph->edges = edges;
  graph->names = reinterpret_cast<const StreetName*>(reinterpret_cast<const BYTE*>(edges) +
                                                     40 * std::size_t(h.edgeCount));
  return 0;
}

// The 64-bit index takes an edge's unsigned street unchanged: 0xFFFFFFFF arrives as 4294967295 and
// yields null.
const StreetName* StreetRecord(const RoadGraph& graph, std::int64_t index) {
  if (graph.names == nullptr || index < 0 || index >= graph.nameCount) return nullptr;
  return graph.names + index;
}

int ImportGraph(const WCHAR* exchangePath, const WCHAR* devicePath, double factor) {
  return ImportLayout(exchangePath, devicePath, factor, false);
}

int ImportGraphOld(const WCHAR* exchangePath, const WCHAR* devicePath, double factor) {
  return ImportLayout(exchangePath, devicePath, factor, true);
}

int WriteExchangeGraph(const WCHAR* path, const RoadGraph& graph, const RouteEdgeAttr* attrs,
                       const std::uint32_t colours[3], double factor) {
  FileHandle output;
  if (output.Create(path) != 0) return -1;
  BlockWriter out(&output);
  out.Put(ExchangeHeader{kExchangeMagic, graph.valueA, graph.valueB, graph.nodeCount, graph.edgeCount,
                         graph.nameCount});
  if (!out.EndKind()) {
    output.Close();
    return -1;
  }
  int result = 0;
  // The factor must not be 0, or the inverse is infinite.
  const double inverse = 1.0 / factor;
  // A null array with a count above 0 is reported as a failure of its kind, and the export goes on
  // to the next one. The edges and names below follow the same rule.
  if (graph.nodes == nullptr && graph.nodeCount > 0) {
    result = kGraphWriteNodes;
  } else {
    for (std::int32_t n = 0; n < graph.nodeCount && !out.Failed(); ++n) {
      const RouteNode& node = graph.nodes[n];
      ExchangeNode d{};
      d.x = static_cast<float>(node.x * inverse);
      d.y = static_cast<float>(node.y * inverse);
      // Splits the count for the two halves that ExchangeNodeCount joins again; going through
      // unsigned keeps the bits of a negative count.
      const auto count = static_cast<std::uint32_t>(node.edgeCount);
      d.countLow = static_cast<std::uint16_t>(count & 0xFFFFu);
      d.firstEdge = static_cast<std::uint32_t>(node.firstEdge);
      d.countHigh = static_cast<std::uint16_t>(count >> 16);
      out.Put(d);
    }
    if (!out.EndKind()) result = kGraphWriteNodes;
  }
  if (graph.edges == nullptr && graph.edgeCount > 0) {
    result = kGraphWriteEdges;
  } else {
    for (std::int32_t e = 0; e < graph.edgeCount && !out.Failed(); ++e) {
      const RouteEdge& edge = graph.edges[e];
      ExchangeEdge d{};
      d.from = static_cast<std::uint32_t>(edge.fromNode);
      d.to = static_cast<std::uint32_t>(edge.toNode);
      // The attributes are matched to edges by index, so attrs needs at least edgeCount entries.
      for (int k = 0; k < 7; ++k) d.costs[k] = attrs != nullptr ? attrs[e].costs[k] : edge.costs[k];
      d.street = edge.street;
      d.trafficSlot = edge.trafficSlot;
      d.flags = attrs != nullptr ? attrs[e].flags : edge.flags;
      d.reserved29 = 0;
      // The reserved fields get fixed values, not the loaded edge's. After a re-import, reserved8
      // is 0xFFFFFFFF, reserved12 and reserved37 are 0, and reserved38 is 0xFFFF.
      d.reserved30 = 0xFFFFFFFFu;
      d.reserved34 = 0;
      d.reserved38 = 0xFFFFFFFFu;
      out.Put(d);
    }
    if (!out.EndKind()) result = kGraphWriteEdges;
  }
  if (graph.names == nullptr && graph.nameCount > 0) {
    result = kGraphWriteNames;
  } else {
    for (std::int32_t s = 0; s < graph.nameCount && !out.Failed(); ++s) {
      const StreetName& name = graph.names[s];
      StreetName d{};
      ConvertField1251To866(name.name, d.name, 39);
      d.zero = 0;
      d.valueC = name.valueC;
      d.valueD = name.valueD;
      out.Put(d);
    }
    if (!out.EndKind()) result = kGraphWriteNames;
  }
  // Without colours three zeros are written, since ReadLayout rejects a file that lacks the
  // trailer.
  for (int k = 0; k < 3; ++k) out.Put(colours != nullptr ? colours[k] : 0u);
  if (!out.EndKind()) result = kGraphWriteTrailer;
  output.Close();
  return result;
}

int WriteEdgeEdits(const WCHAR* path, std::int32_t nodeCount, std::int32_t edgeCount, RouteEdgeAttr* attrs) {
  // The counts have to be those of the file at the path: nothing here reads its header, and a
  // different node count would shift every offset.
  if (attrs == nullptr || nodeCount < 0 || edgeCount < 0) return -1;
  FileHandle file;
  if (file.OpenWrite(path) != 0) return -1;
  int result = 0;
  // With 100 nodes the edges start at 20 + 1,600 = 1,620, and edge 5 lies at 1,820.
  const std::int64_t edgesAt = static_cast<std::int64_t>(sizeof(GraphHeader)) + 16ll * nodeCount;
  for (std::int32_t i = 0; i < edgeCount && result == 0; ++i) {
    RouteEdgeAttr& attr = attrs[i];
    if (attr.changed == 0) continue;
    const std::int64_t at = edgesAt + 40ll * i;
    // Tested in 64 bits before the offsets are narrowed to i32 below.
    if (at + 40 > 0x7FFFFFFF) {
      result = -1;
      break;
    }
    const auto values = static_cast<std::int32_t>(at + offsetof(RouteEdge, costs));
    const auto flags = static_cast<std::int32_t>(at + offsetof(RouteEdge, flags));
    // Costs and flags are written by separate seeks, leaving the edge's nodes, street and other
    // fields in the file as they were.
    if (file.Seek(values) != values || file.Write(attr.costs, sizeof(attr.costs)) != sizeof(attr.costs) ||
        file.Seek(flags) != flags || file.Write(&attr.flags, 1) != 1) {
      result = -1;
      break;
    }
    // Cleared only after both writes succeeded. When one fails, that edge and those after it stay
    // marked, so another call takes up where this one stopped.
    attr.changed = 0;
  }
  file.Close();
  return result;
}
