/*
 * Finds the objects of one layer, through the spatial index or by stepping through the whole file.
 * ObjectIterator::Begin turns a window into a range of grid cells; Next drains the current cell's
 * run, then its references, and has AdvanceCell load another cell, while NextInWindow filters that
 * stream by bounding box. LayerObjectWalk uses neither grid nor seen set and moves on by record
 * size. Until Begin succeeds, both walks yield nothing.
 */
#include "mapdata/object_iter.h"

#include <climits>

#include "core/map_object_record.h"
#include "mapdata/layer_data.h"
#include "mapdata/map_config.h"

ObjectIterator::ObjectIterator(BitSet* seen, const TileGrid* grid) : seen_(seen), grid_(grid) {
  Reset();
  // Must follow Reset, which zeroes the last column and row.
  if (grid_ != nullptr) {
    lastColumn_ = grid_->Columns - 1;
    lastRow_ = grid_->Rows - 1;
  }
}

void ObjectIterator::Reset() {
  window_[0] = INT32_MIN;
  window_[1] = INT32_MIN;
  window_[2] = INT32_MAX;
  window_[3] = INT32_MAX;
  runOffset_ = 0;
  runRecord_ = nullptr;
  runStart_ = nullptr;
  refCursor_ = nullptr;
  runCount_ = refCount_ = runIndex_ = refIndex_ = 0;
  layer_ = nullptr;
  layerNumber_ = 0;
  column_ = row_ = 0;
  firstColumn_ = firstRow_ = lastColumn_ = lastRow_ = 0;
  ended_ = true;
  // The set is shared, so resetting or constructing one iterator also wipes the marks of another
  // walk in progress.
  if (seen_ != nullptr) seen_->ClearAll();
}

const BYTE* ObjectIterator::Addressable(std::uint32_t offset) const {
  // Ids hold 24 bits of offset: a record further on cannot be named.
  if (offset > 0x00FFFFFFu) return nullptr;
  return layer_->RecordAt(MakeObjectId(layerNumber_, offset));
}

int ObjectIterator::Begin(LayerData* layer, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  Reset();
  layer_ = layer;
  layerNumber_ = layer != nullptr ? layer->LayerNumber : 0;
  window_[0] = x1;
  window_[1] = y1;
  window_[2] = x2;
  window_[3] = y2;
  if (x1 > x2 || y1 > y2 || grid_ == nullptr || layer == nullptr) return -1;
  const TileGrid& g = *grid_;
  firstColumn_ = g.ColumnOf(x1);
  lastColumn_ = g.ColumnOf(x2);
  firstRow_ = g.RowOf(y1);
  lastRow_ = g.RowOf(y2);
  // The unsigned cast also rejects negative cells: -1 becomes 4294967295.
  if (static_cast<std::uint32_t>(lastColumn_) >= layer->Index.Columns() ||
      static_cast<std::uint32_t>(lastRow_) >= layer->Index.Rows()) {
    return -1;
  }
  // One column early, because AdvanceCell steps before it looks.
  column_ = firstColumn_ - 1;
  row_ = firstRow_;
  ended_ = false;
  int result = AdvanceCell();
  if (result != 0) ended_ = true;
  return result;
}

int ObjectIterator::AdvanceCell() {
  const BYTE* cell = nullptr;
  for (;;) {
    ++column_;
    // With columns 2..3 and rows 5..6 the order is (5,2), (5,3), (6,2), (6,3) as row, column; the
    // next step wraps to row 7 and ends.
    if (column_ > lastColumn_) {
      column_ = firstColumn_;
      ++row_;
    }
    if (row_ > lastRow_) return 1;
    cell = layer_->Index.FindCell(row_, column_);
    if (cell != nullptr) break;
  }
  runIndex_ = 0;
  refIndex_ = 0;
  runCount_ = le::U16(cell + 4);
  refCount_ = le::U16(cell + 6);
  runStart_ = runCount_ != 0 ? cell + 8 : nullptr;
  // A run takes one offset at byte 8, however many records it has, so references start at byte 12;
  // without a run they start at byte 8.
  refCursor_ = refCount_ != 0 ? cell + (runCount_ != 0 ? 12 : 8) : nullptr;
  runRecord_ = nullptr;
  if (runStart_ == nullptr) return 0;
  std::uint32_t offset = le::U32(runStart_);
  const BYTE* record = Addressable(offset);
  if (record == nullptr) return -1;
  runRecord_ = record;
  runOffset_ = offset;
  return 0;
}

const BYTE* ObjectIterator::Next(ObjectId* id) {
  while (!ended_) {
    if (runIndex_ < runCount_ && runRecord_ != nullptr) {
      const BYTE* result = runRecord_;
      std::uint32_t offset = runOffset_;
      // Marked so that a later reference to this record is skipped; offset 40 is bit 10.
      if (seen_ != nullptr) seen_->Set(offset / 4);
      ++runIndex_;
      if (runIndex_ >= runCount_) {
        runRecord_ = nullptr;
      } else {
        // The run goes on with the next record; it ends where the file does
        // not hold one.
        std::uint32_t size = GetRecordSize(result, layer_->Avail(result));
        // Run records lie back to back: one of 48 bytes at offset 96 puts the next at 144.
        std::uint32_t next = offset + size;
        const BYTE* record = size != 0 ? Addressable(next) : nullptr;
        if (record == nullptr) {
          runRecord_ = nullptr;
          // Only the run is cut short; the cell's references still follow.
          runIndex_ = runCount_;
        } else {
          runRecord_ = record;
          runOffset_ = next;
        }
      }
      if (id != nullptr) *id = MakeObjectId(layerNumber_, offset);
      return result;
    }
    while (refIndex_ < refCount_) {
      std::uint32_t offset = le::U32(refCursor_);
      refCursor_ += 4;
      ++refIndex_;
      if (seen_ != nullptr && seen_->Test(offset / 4)) continue;
      if (seen_ != nullptr) seen_->Set(offset / 4);
      const BYTE* record = Addressable(offset);
      if (record == nullptr) {
        // Unlike a broken run, a reference that cannot be resolved ends the whole walk.
        ended_ = true;
        return nullptr;
      }
      if (id != nullptr) *id = MakeObjectId(layerNumber_, offset);
      return record;
    }
    if (AdvanceCell() != 0) ended_ = true;
  }
  return nullptr;
}

const BYTE* ObjectIterator::NextInWindow(ObjectId* id, IntRect* box) {
  for (;;) {
    ObjectId current = 0;
    const BYTE* record = Next(&current);
    if (record == nullptr) return nullptr;
    IntRect b;
    // A cell can hold objects outside the window, so each box is tested; touching edges count. For
    // a window of x 100..200, a box starting at 200 passes and one at 201 does not. Records
    // without readable bounds are skipped.
    if (GetRecordBounds(record, layer_->Avail(record), &b) != 0) continue;
    if (b.x1 > window_[2] || b.x2 < window_[0] || b.y1 > window_[3] || b.y2 < window_[1]) continue;
    if (id != nullptr) *id = current;
    if (box != nullptr) *box = b;
    return record;
  }
}

int LayerObjectWalk::Begin(LayerData* layer) {
  position_ = 0;
  layer_ = layer;
  if (layer == nullptr) return -1;
  layerNumber_ = layer->LayerNumber;
  return 0;
}

const BYTE* LayerObjectWalk::Next(ObjectId* id, IntRect* box) {
  if (layer_ == nullptr) return nullptr;
  std::int32_t length = layer_->GetLength();
  // Beyond 24 bits the id would wrap to an earlier record: 0x01000004 would name offset 4.
  if (length <= 0 || position_ >= static_cast<std::uint32_t>(length) || position_ > 0x00FFFFFFu) return nullptr;
  std::size_t avail = 0;
  const BYTE* record = layer_->RecordAt(MakeObjectId(layerNumber_, position_), &avail);
  if (record == nullptr) return nullptr;
  std::uint32_t size = GetRecordSize(record, avail);
  // A zero size would leave the position where it is and repeat the record forever.
  if (size == 0) return nullptr;
  std::uint32_t old = position_;
  position_ += size;
  IntRect b;
  if (GetRecordBounds(record, avail, &b) != 0) {
    // Moves to the end so that further calls also yield nothing.
    position_ = static_cast<std::uint32_t>(length);
    return nullptr;
  }
  if (id != nullptr) *id = MakeObjectId(layerNumber_, old);
  if (box != nullptr) *box = b;
  return record;
}
