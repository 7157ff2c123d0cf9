// Walks over the objects of one layer: through the spatial index, cell by
// cell of a window (ObjectIterator), or through the whole object file in
// storage order (LayerObjectWalk).
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "mapdata/bitset.h"
#include "mapdata/layer_data.h"
#include "mapdata/object_id.h"
#include "platform/text/wintypes.h"

struct TileGrid;

// Visits the cells of a window row by row, columns ascending; each cell
// yields its run of consecutive records, then the records it refers to,
// skipping referred records the walk has already yielded. The seen set is
// shared by all walks (one bit per 4 bytes of the largest layer file), so
// walks run one after the other.
class ObjectIterator {
 public:
  ObjectIterator(BitSet* seen, const TileGrid* grid);

  // Full window, counters and pointers none, every bit of the seen set
  // cleared.
  void Reset();
  // 0 when positioned on the first cell that has objects, 1 when no cell of
  // the window has any, -1 for an empty window, no grid or layer, or an
  // index with fewer columns or rows than the window reaches.
  int Begin(LayerData* layer, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // The next record of the walk and its id, or none at the end.
  const BYTE* Next(ObjectId* id);
  // The next record whose bounding box meets the window, with its box.
  const BYTE* NextInWindow(ObjectId* id, IntRect* box);

  std::int32_t FirstColumn() const { return firstColumn_; }
  std::int32_t FirstRow() const { return firstRow_; }
  std::int32_t LastColumn() const { return lastColumn_; }
  std::int32_t LastRow() const { return lastRow_; }

 private:
  // 0 on a cell with objects, 1 at the end, -1 when its run cannot be read.
  int AdvanceCell();
  // The record at an offset when an id can name it and it lies whole inside
  // the file, else none.
  const BYTE* Addressable(std::uint32_t offset) const;

  std::uint32_t runOffset_ = 0;
  const BYTE* runRecord_ = nullptr;
  const BYTE* runStart_ = nullptr;
  const BYTE* refCursor_ = nullptr;
  std::uint16_t runCount_ = 0;
  std::uint16_t refCount_ = 0;
  std::uint16_t runIndex_ = 0;
  std::uint16_t refIndex_ = 0;
  BitSet* seen_;
  const TileGrid* grid_;
  LayerData* layer_ = nullptr;
  DomainIndex::RowCursor cursor_;
  std::int32_t layerNumber_ = 0;
  std::int32_t window_[4];
  std::int32_t column_ = 0;
  std::int32_t row_ = 0;
  std::int32_t firstColumn_ = 0;
  std::int32_t firstRow_ = 0;
  std::int32_t lastColumn_ = 0;
  std::int32_t lastRow_ = 0;
  bool ended_ = true;
};

// Every record of a layer file in storage order.
class LayerObjectWalk {
 public:
  // Position 0 and the layer's number; -1 without a layer.
  int Begin(LayerData* layer);
  // The next record with its id and bounding box; none at the end of the
  // file or at a record that cannot be measured.
  const BYTE* Next(ObjectId* id, IntRect* box);

 private:
  std::uint32_t position_ = 0;
  LayerData* layer_ = nullptr;
  DomainIndex::RowCursor cursor_;
  std::int32_t layerNumber_ = 0;
};
