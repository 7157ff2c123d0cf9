/*
 * Opens one layer's object file with its cell index and finds cell records by row and column and
 * object records by id. DomainIndex walks the cell records twice, first to size the row table and
 * then to fill it, and lookups start from that table. LayerData opens the index before the object
 * file and then sizes its marks; a failure on the way leaves the index empty. The record pointers
 * given out point into the open files and end with them. Two helpers at the end collect screen
 * points without repeats and close polygons.
 */
#include "mapdata/layer_data.h"

#include <cstring>

namespace {

// Rows and columns are 16-bit in the cell records.
constexpr std::uint32_t kMaxGridSide = 65536;

}  // namespace

void DomainIndex::Reset() {
  // first_ and the row entries point into the file's bytes, so they are dropped before the file is
  // closed.
  first_ = nullptr;
  count_ = 0;
  rowTable_.Free();
  if (file_.IsOpen()) file_.Close();
  columns_ = 0;
  rows_ = 0;
  kept_ = 0;
}

const BYTE* DomainIndex::NextRecord(const BYTE* cell) {
  return cell + DomainCellSize(le::U16(cell + 4), le::U16(cell + 6));
}

int DomainIndex::Load(const WCHAR* path) {
  Reset();
  if (path == nullptr || file_.Open(path) != 0) return -1;
  return Index();
}

int DomainIndex::LoadBytes(const BYTE* data, std::int32_t size) {
  Reset();
  if (file_.OpenBytes(data, size) != 0) return -1;
  return Index();
}

int DomainIndex::Index() {
  const std::int32_t length = file_.GetLength();
  const BYTE* data = file_.DataAt(0);
  if (data == nullptr || length < kDomainHeaderSize || data[0] != 'd' || data[1] != 'n') {
    Reset();
    return -1;
  }
  DomainFileHeader header;
  std::memcpy(&header, data, sizeof header);
  // A side of exactly 65536 is allowed because 16-bit numbers run from 0 to 65535. The limit also
  // keeps the conversion of rows_ to int positive.
  if (header.Columns > kMaxGridSide || header.Rows > kMaxGridSide) {
    Reset();
    return -1;
  }
  columns_ = header.Columns;
  rows_ = header.Rows;
  kept_ = header.Kept;
  first_ = data + kDomainHeaderSize;
  const int rows = static_cast<int>(rows_);
  // Only the records that lie whole inside the file are used. The row table
  // reaches the last row that has one: later rows hold nothing (a damaged
  // header may name 65,536 rows for a few records).
  const std::uint64_t total = static_cast<std::uint64_t>(length);
  int lastRow = -1;
  // The 8 bytes of the cell head must be inside the file before its two counts can be read for the
  // size. A cell with run count 3 and two references takes 8 + 8 + 4 = 20 bytes. The 64-bit offset
  // cannot wrap here.
  for (std::uint64_t offset = kDomainHeaderSize, i = 0; i < header.CellCount && offset + 8 <= total; ++i) {
    const BYTE* cell = data + offset;
    const std::uint32_t size = DomainCellSize(le::U16(cell + 4), le::U16(cell + 6));
    if (offset + size > total) break;
    const int row = le::U16(cell + 2);
    if (row < rows && le::U16(cell) < columns_ && row > lastRow) lastRow = row;
    offset += size;
  }
  if (rowTable_.Allocate(lastRow + 1, 0) != 0) {
    Reset();
    return -1;
  }
  const RowEntry none = {0, nullptr};
  // Every row up to lastRow gets an empty entry, so the second pass can address rows in whatever
  // order the file has them.
  for (int r = 0; r <= lastRow; ++r) {
    if (rowTable_.Append(none) != 0) {
      Reset();
      return -1;
    }
  }
  std::uint64_t offset = kDomainHeaderSize;
  std::int32_t usable = 0;
  std::int32_t previousRow = -1;
  for (std::uint32_t i = 0; i < header.CellCount; ++i) {
    if (offset + 8 > total) break;
    const BYTE* cell = data + offset;
    std::uint32_t size = DomainCellSize(le::U16(cell + 4), le::U16(cell + 6));
    if (offset + size > total) break;
    std::int32_t row = le::U16(cell + 2);
    std::uint32_t column = le::U16(cell);
    // A cell outside the grid is not indexed and ends its row's run.
    if (row < rows && column < columns_) {
      RowEntry* entry = rowTable_.At(row);
      // A change of row starts the entry afresh and drops an earlier run: rows 5, 5, 7, 5 leave
      // row 5 with count 1, at the last record.
      if (row != previousRow) {
        *entry = {1, cell};
      } else {
        entry->count += 1;
      }
      previousRow = row;
    } else {
      // FindCell steps from record to record by count, so a run must not span a record that was
      // left out of the count.
      previousRow = -1;
    }
    // Counts the records outside the grid too, since they are still whole records in the sequence
    // from first_.
    ++usable;
    offset += size;
  }
  count_ = usable;
  return 0;
}

const BYTE* DomainIndex::FindCell(std::int32_t row, std::int32_t column) const {
  RowCursor fresh;
  return FindCell(row, column, &fresh);
}

// The cursor, which must not be null, lets a left-to-right walk along a row pass each record once.
// In a row with columns 2, 5 and 9, asking for 5 stops at the second record; 7 moves on to 9 and
// returns none; 9 is then found at once, while 3 starts the row again. A cursor is tied to the
// loaded file, because it holds a pointer into it.
const BYTE* DomainIndex::FindCell(std::int32_t row, std::int32_t column, RowCursor* cursor) const {
  if (first_ == nullptr || count_ < 1) return nullptr;
  if (row < 0 || static_cast<std::uint32_t>(row) >= rows_ || column < 0 ||
      static_cast<std::uint32_t>(column) >= columns_) {
    return nullptr;
  }
  const RowEntry* entry = rowTable_.At(row);
  if (entry == nullptr || entry->count < 1) return nullptr;
  // The records the cursor passed lie before a smaller column: a scan from
  // the row's first record passes them too.
  if (cursor->row != row || column < cursor->column || cursor->cell == nullptr) {
    cursor->row = row;
    cursor->index = 0;
    cursor->cell = entry->first;
  }
  cursor->column = column;
  for (; cursor->index < entry->count; ++cursor->index) {
    const std::int32_t c = le::U16(cursor->cell);
    if (c >= column) return c == column ? cursor->cell : nullptr;
    // After the last record this points past the row, but index then equals count and the pointer
    // is not read.
    cursor->cell = NextRecord(cursor->cell);
  }
  return nullptr;
}

LayerData::~LayerData() {
  Index.Reset();
  Marks.Free();
  if (IsOpen()) Close();
}

int LayerData::Unused() { return -1; }

int LayerData::Open(std::int32_t layer, const WCHAR* vectPath, const WCHAR* domPath) {
  if (IsOpen()) Close();
  Marks.Free();
  if (Index.Load(domPath) != 0) return -1;
  // The class name is needed because LayerData's own Open hides the base method.
  if (MappedFileStream::Open(vectPath) != 0) {
    Index.Reset();
    return -1;
  }
  return Opened(layer);
}

int LayerData::OpenBytes(std::int32_t layer, const BYTE* vect, std::int32_t vectSize, const BYTE* dom,
                         std::int32_t domSize) {
  if (IsOpen()) Close();
  Marks.Free();
  if (Index.LoadBytes(dom, domSize) != 0) return -1;
  if (MappedFileStream::OpenBytes(vect, vectSize) != 0) {
    Index.Reset();
    return -1;
  }
  return Opened(layer);
}

int LayerData::Opened(std::int32_t layer) {
  // One mark for each possible record start, as records begin at multiples of 4: a file of 4000
  // bytes gets 1000 marks.
  if (Marks.Allocate(static_cast<std::uint32_t>(GetLength()) / 4) != 0) {
    Close();
    Index.Reset();
    return -1;
  }
  LayerNumber = layer;
  return 0;
}

const BYTE* LayerData::RecordAt(ObjectId id, std::size_t* avail) {
  if (avail != nullptr) *avail = 0;
  // Only the low eight bits of LayerNumber take part, so layer 258 answers to ids with layer part
  // 2.
  if (ObjectLayer(id) != (LayerNumber & 0xFF)) return nullptr;
  std::uint32_t offset = ObjectOffset(id);
  // Records start at multiples of 4; any other offset points into one.
  if (offset % 4 != 0) return nullptr;
  std::int32_t length = GetLength();
  if (length <= 0 || offset >= static_cast<std::uint32_t>(length)) return nullptr;
  const BYTE* record = DataAt(static_cast<std::int32_t>(offset));
  if (record == nullptr) return nullptr;
  std::size_t left = static_cast<std::size_t>(length) - offset;
  // A size of 0 refuses the record; *avail is set only after this test, so it stays 0 on each
  // refusal.
  if (GetRecordSize(record, left) == 0) return nullptr;
  if (avail != nullptr) *avail = left;
  return record;
}

std::size_t LayerData::Avail(const BYTE* record) {
  const BYTE* start = DataAt(0);
  std::int32_t length = GetLength();
  if (start == nullptr || record < start || record >= start + length) return 0;
  return static_cast<std::size_t>(start + length - record);
}

void AddScreenPoint(ScreenPointBuffer* buffer, std::int32_t x, std::int32_t y) {
  if (buffer == nullptr || buffer->capacity <= 0 || buffer->points == nullptr) return;
  if (buffer->count >= buffer->capacity) return;
  if (buffer->count > 0) {
    const std::int32_t* last = buffer->points + 2 * (buffer->count - 1);
    if (last[0] == x && last[1] == y) return;
  }
  buffer->points[2 * buffer->count] = x;
  buffer->points[2 * buffer->count + 1] = y;
  ++buffer->count;
}

void CloseScreenPolygon(ScreenPointBuffer* buffer) {
  if (buffer == nullptr || buffer->capacity <= 0 || buffer->points == nullptr || buffer->count < 1) return;
  // With capacity 4, points A B C become A B C A, and a full A B C D becomes A B C A as well. The
  // point is written directly because AddScreenPoint would refuse it when full.
  std::int32_t index = buffer->count < buffer->capacity ? buffer->count++ : buffer->count - 1;
  buffer->points[2 * index] = buffer->points[0];
  buffer->points[2 * index + 1] = buffer->points[1];
}
