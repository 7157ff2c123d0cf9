/*
 * Loads, holds and stores the configuration block of a map set and derives the tile grid from it.
 * Load sets defaults, lets ReadBlock fill the fields from the file, checks them, and then builds
 * Grid from the column and row counts and the extent. Write stores the same fields in the same
 * order behind a version-0 header, but not Grid, which is always computed. TileGrid turns
 * coordinates into cell numbers and cell numbers into cell ends.
 */
#include "mapdata/map_config.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "core/codepage.h"
#include "core/stream.h"
#include "mapdata/cdf_header.h"

namespace {

std::int32_t Clamp32(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t CellEnd(std::int32_t start, std::int32_t end, std::int32_t cell, std::int32_t k) {
  // Ends are inclusive, hence the -1: from 0 with cells of 1024, cell 0 ends at 1023 and cell 1 at
  // 2047. The 64-bit product cannot overflow for any 32-bit cell and k.
  std::int64_t v = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(cell) * (static_cast<std::int64_t>(k) + 1) - 1;
  if (v > end) v = end;
  // This clamp runs last, so the start wins for a negative k or an area whose end lies before its
  // start.
  if (v < start) v = start;
  return static_cast<std::int32_t>(v);
}

}  // namespace

void TileGrid::Init(std::int32_t columns, std::int32_t rows, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2) {
  // At least 1, since both counts are divisors below.
  Columns = columns > 0 ? columns : 1;
  Rows = rows > 0 ? rows : 1;
  Area[0] = x1;
  Area[1] = y1;
  Area[2] = x2;
  Area[3] = y2;
  std::int64_t width = static_cast<std::int64_t>(x2) - x1 + 1;
  std::int64_t height = static_cast<std::int64_t>(y2) - y1 + 1;
  Width = Clamp32(width);
  Height = Clamp32(height);
  // Division rounds up so the cells cover the whole area: 10 units in 4 columns give (10 + 3) / 4
  // = 3, and the last cell is cut to one unit by CellRight.
  std::int64_t cellWidth = (width + Columns - 1) / Columns;
  std::int64_t cellHeight = (height + Rows - 1) / Rows;
  CellWidth = cellWidth > 0 ? Clamp32(cellWidth) : 1;
  CellHeight = cellHeight > 0 ? Clamp32(cellHeight) : 1;
}

std::int32_t TileGrid::CellRight(std::int32_t k) const { return CellEnd(Area[0], Area[2], CellWidth, k); }

std::int32_t TileGrid::CellBottom(std::int32_t k) const { return CellEnd(Area[1], Area[3], CellHeight, k); }

std::int32_t TileGrid::ColumnOf(std::int32_t x) const {
  if (x <= Area[0]) return 0;
  // The subtraction is done in 64 bits because the distance between two 32-bit coordinates may not
  // fit in 32.
  if (x < Area[2]) return static_cast<std::int32_t>((static_cast<std::int64_t>(x) - Area[0]) / CellWidth);
  return Columns - 1;
}

std::int32_t TileGrid::RowOf(std::int32_t y) const {
  if (y <= Area[1]) return 0;
  if (y < Area[3]) return static_cast<std::int32_t>((static_cast<std::int64_t>(y) - Area[1]) / CellHeight);
  return Rows - 1;
}

void MapConfig::SetDefaults() {
  std::memset(Title, 0, sizeof Title);
  FromWide(u"Картографический банк данных", 28, Title, sizeof Title);
  ScaleNumber = 1;
  std::memset(UnitName, 0, sizeof UnitName);
  FromWide(u"м.", 2, UnitName, sizeof UnitName);
  ScaleFactor = 1.0f;
  SizeUnit = 100;
  SizeX = 800;
  SizeY = 800;
  std::memset(Reserved, 0, sizeof Reserved);
  std::memset(Domains, 0, sizeof Domains);
  // Six bytes without a terminator; the zeroed array supplies it.
  std::memcpy(Domains[0].Name, "domens", 6);
  Domains[0].Value = 1;
  BankCode = 0;
  ExtentX = 65535;
  ExtentY = 65535;
  GridColumns = 64;
  GridRows = 64;
  std::memset(Reserved2, 0, sizeof Reserved2);
  // A single cell, not derived from the 64 x 64 counts above; only Load builds the real grid.
  Grid.Init(1, 1, 0, 0, 1, 1);
}

int MapConfig::ReadBlock(StreamBase* stream) {
  if (CdfHeader::Identify(stream) != 0) return -1;
  // Fields are read one by one because the stored block is packed: ScaleFactor sits at byte 89
  // there, right after the five-byte unit name, while in memory it is aligned.
  FieldReader in(stream);
  in.Bytes(Title, sizeof Title);
  in.Get(&ScaleNumber);
  in.Bytes(UnitName, sizeof UnitName);
  in.Get(&ScaleFactor);
  in.Get(&SizeUnit);
  in.Get(&SizeX);
  in.Get(&SizeY);
  for (std::int32_t& word : Reserved) in.Get(&word);
  for (DomainEntry& entry : Domains) {
    in.Bytes(entry.Name, sizeof entry.Name);
    in.Get(&entry.Value);
  }
  in.Get(&BankCode);
  in.Get(&ExtentX);
  in.Get(&ExtentY);
  in.Get(&GridColumns);
  in.Get(&GridRows);
  in.Bytes(Reserved2, sizeof Reserved2);
  return in.Total() == kConfigBlockSize ? 0 : -1;
}

int MapConfig::Load(const WCHAR* path) {
  SetDefaults();
  MappedFileStream file;
  if (path == nullptr || file.Open(path) != 0) return -1;
  int result = ReadBlock(&file);
  // Scales are divided by: a factor that is not a positive number would
  // make every later conversion meaningless.
  if (result == 0 && !(std::isfinite(ScaleFactor) && ScaleFactor > 0.0f)) result = -1;
  // One bad count replaces both: 64 columns with 0 rows become 128 x 128. This also runs after a
  // failed read, so an opened file leaves a usable grid.
  if (GridColumns < 1 || GridRows < 1) {
    GridColumns = 128;
    GridRows = 128;
  }
  Grid.Init(GridColumns, GridRows, 0, 0, ExtentX, ExtentY);
  file.Close();
  return result;
}

int MapConfig::Write(ByteWriter out) const {
  // The header is not part of the total, which must come to 183.
  if (CdfHeader::Write(out, 0) != 0) return -1;
  std::int32_t total = 0;
  auto add = [&total](std::int32_t n) {
    if (n > 0) total += n;
  };
  add(out.Write(Title, sizeof Title));
  add(out.Put(ScaleNumber));
  add(out.Write(UnitName, sizeof UnitName));
  add(out.Put(ScaleFactor));
  add(out.Put(SizeUnit));
  add(out.Put(SizeX));
  add(out.Put(SizeY));
  for (std::int32_t word : Reserved) add(out.Put(word));
  for (const DomainEntry& entry : Domains) {
    add(out.Write(entry.Name, sizeof entry.Name));
    add(out.Put(entry.Value));
  }
  add(out.Put(BankCode));
  add(out.Put(ExtentX));
  add(out.Put(ExtentY));
  add(out.Put(GridColumns));
  add(out.Put(GridRows));
  add(out.Write(Reserved2, sizeof Reserved2));
  return total == kConfigBlockSize ? 0 : -1;
}
