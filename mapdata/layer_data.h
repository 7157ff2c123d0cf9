// An open layer: its object file "mvect.cdf" mapped read-only, the layer
// number, the object marks and the spatial index over "mdom.cdf".
//
// "mdom.cdf": "dn", 2 bytes, uint32 columns C, rows R, a kept word and the
// number N of cell records, then the cell records: uint16 column, row, run
// count A and reference count B, the uint32 offset of the run's first record
// when A is not 0, then B uint32 offsets of further records of the cell.
// The records of a row are contiguous, columns ascending.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "core/map_object_record.h"
#include "core/stream.h"
#include "mapdata/bitset.h"
#include "mapdata/object_id.h"

inline constexpr int kDomainHeaderSize = 20;

#pragma pack(push, 1)
struct DomainFileHeader {
  char Magic[2];  // "dn"
  std::uint16_t Unused;
  std::uint32_t Columns;
  std::uint32_t Rows;
  std::uint32_t Kept;
  std::uint32_t CellCount;
};
struct DomainCellHead {
  std::uint16_t Column;
  std::uint16_t Row;
  std::uint16_t RunCount;
  std::uint16_t RefCount;
};
#pragma pack(pop)
static_assert(sizeof(DomainFileHeader) == kDomainHeaderSize);
static_assert(sizeof(DomainCellHead) == 8);

// Byte size of a cell record: 8 + 4B, 4 more with a run.
inline std::uint32_t DomainCellSize(std::uint16_t runCount, std::uint16_t refCount) {
  return 8u + 4u * refCount + (runCount != 0 ? 4u : 0u);
}

// The spatial index of a layer over the map's tile grid.
class DomainIndex {
 public:
  struct RowEntry {
    std::int32_t count;
    const BYTE* first;
  };

  DomainIndex() = default;
  ~DomainIndex() { Reset(); }

  // 0, or -1 (the index is then empty and the file closed). Cell records
  // that run past the end of the file, and those after them, are dropped;
  // records of a cell outside the grid are not indexed. When a row's records
  // are split into several runs, only the last run is indexed.
  int Load(const WCHAR* path);
  // The cell record of that cell, or none.
  const BYTE* FindCell(std::int32_t row, std::int32_t column) const;
  // The cell record after the given one (no check).
  static const BYTE* NextRecord(const BYTE* cell);
  // No records, count 0, C, R and the kept word 0; the file closed.
  void Reset();

  std::uint32_t Columns() const { return columns_; }
  std::uint32_t Rows() const { return rows_; }
  std::uint32_t Kept() const { return kept_; }
  std::int32_t CellCount() const { return count_; }
  const BYTE* FirstCell() const { return first_; }

 private:
  const BYTE* first_ = nullptr;
  std::int32_t count_ = 0;
  TypedArray<RowEntry> rowTable_;
  MappedFileStream file_;
  std::uint32_t columns_ = 0;
  std::uint32_t rows_ = 0;
  std::uint32_t kept_ = 0;
};

class LayerData : public MappedFileStream {
 public:
  LayerData() = default;
  ~LayerData() override;

  // Always -1.
  virtual int Unused();

  // Loads the index over domPath, maps vectPath and sizes the marks (what
  // was open before is closed); 0 or -1.
  int Open(std::int32_t layer, const WCHAR* vectPath, const WCHAR* domPath);
  // The record of the id, or none when the id's layer is not this layer, its
  // offset is not a multiple of 4 or not inside the file, or the record does
  // not lie whole inside it. *avail (optional) gets the bytes from the record to the end of the
  // file.
  const BYTE* RecordAt(ObjectId id, std::size_t* avail = nullptr);
  // The bytes from a record of this file to the end of the file, 0 for an
  // address outside it.
  std::size_t Avail(const BYTE* record);
  void ClearMarks() { Marks.ClearAll(); }

  std::int32_t LayerNumber = 0;
  BitSet Marks;
  DomainIndex Index;
};

// The object drawer's buffer of screen points.
struct ScreenPointBuffer {
  std::int32_t* points = nullptr;  // pairs x, y
  std::int32_t capacity = 0;       // in points
  std::int32_t count = 0;
};
// Appends unless full or equal to the last point.
void AddScreenPoint(ScreenPointBuffer* buffer, std::int32_t x, std::int32_t y);
// Appends the first point; when full, the last point becomes the first.
void CloseScreenPolygon(ScreenPointBuffer* buffer);
