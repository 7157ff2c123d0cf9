// A layer's "mdom.cdf" and "mvect.cdf" from fuzzed bytes, opened from
// memory: walked through the index and in storage order, every record
// measured and tested. Input: a 4-byte little-endian length n, then n bytes
// of "mdom.cdf", then "mvect.cdf".
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/map_object_record.h"
#include "core/objtest.h"
#include "fuzz/fuzz_common.h"
#include "mapdata/layer_data.h"
#include "mapdata/map_config.h"
#include "mapdata/object_iter.h"

namespace {

void Exercise(const BYTE* record, std::size_t avail, PointListBuffer* buffer) {
  IntRect box;
  GetRecordBounds(record, avail, &box);
  GetRecordSize(record, avail);
  volatile BYTE sink = 0;
  // The drawers read the record's own text length from the tail.
  if (const BYTE* tail = GetRecordTail(record, avail)) {
    for (int i = 0; i < record[0]; ++i) sink = static_cast<BYTE>(sink ^ tail[i]);
  }
  const BYTE* text = nullptr;
  int n = GetRecordText(record, avail, &text);
  for (int i = 0; i < n; ++i) sink = static_cast<BYTE>(sink ^ text[i]);
  PickQuery pick = {{0, 0, 100, 100}, {50, 50, 60, 60}, {0, 0, 5000, 5000}};
  MapObjectHitTest(record, avail, &pick, buffer);
  MapObjectInRect(record, avail, 0, 0, 1 << 20, 1 << 20, buffer);
  MapObjectShapeInRect(record, avail, 10, 10, 20, 20, buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 0x7FFFFFFF) return 0;
  const std::size_t split = std::min<std::size_t>(le::U32(data), size - 4);
  // The object file is the input's tail, which libFuzzer holds in a heap
  // block of exactly its size, so a read past its end is caught; the index
  // gets a block of its own for the same reason.
  std::unique_ptr<BYTE[]> dom(new BYTE[split > 0 ? split : 1]);
  if (split > 0) std::memcpy(dom.get(), data + 4, split);
  const BYTE* vect = data + 4 + split;
  const std::size_t vectSize = size - 4 - split;
  LayerData layer;
  if (layer.OpenBytes(3, vect, static_cast<std::int32_t>(vectSize), dom.get(), static_cast<std::int32_t>(split)) != 0) {
    return 0;
  }
  static auto buffer = std::make_unique<PointListBuffer>();
  const std::size_t length = static_cast<std::size_t>(layer.GetLength());
  // The walks below meet the same records again; each is measured and
  // tested once, with the same bytes after it.
  std::vector<bool> done(length + 1);
  auto exercise = [&](const BYTE* record) {
    const auto at = static_cast<std::size_t>(record - layer.View());
    if (at > length) __builtin_trap();  // a record outside the file
    if (done[at]) return;
    done[at] = true;
    Exercise(record, length - at, buffer.get());
  };
  // A grid as large as the index, at most 64 x 64 cells.
  TileGrid grid;
  std::int32_t columns = static_cast<std::int32_t>(std::min<std::uint32_t>(layer.Index.Columns(), 64));
  std::int32_t rows = static_cast<std::int32_t>(std::min<std::uint32_t>(layer.Index.Rows(), 64));
  grid.Init(columns, rows, 0, 0, 65535, 65535);
  BitSet seen;
  seen.Allocate(static_cast<std::uint32_t>(layer.GetLength()) / 4 + 1);
  ObjectIterator it(&seen, &grid);
  const std::int32_t windows[][4] = {{0, 0, 65535, 65535}, {1000, 1000, 3000, 2000}, {-100, -100, 0, 0}};
  for (const auto& w : windows) {
    if (it.Begin(&layer, w[0], w[1], w[2], w[3]) != 0) continue;
    ObjectId id;
    IntRect box;
    while (const BYTE* record = it.NextInWindow(&id, &box)) exercise(record);
  }
  LayerObjectWalk walk;
  walk.Begin(&layer);
  ObjectId id;
  IntRect box;
  while (const BYTE* record = walk.Next(&id, &box)) exercise(record);
  // Ids taken from the input.
  for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 64); i += 4) {
    std::size_t avail = 0;
    const BYTE* record = layer.RecordAt(MakeObjectId(3, le::U32(data + i)), &avail);
    if (record != nullptr) {
      if (avail != layer.Avail(record)) __builtin_trap();
      exercise(record);
    }
  }
  return 0;
}
