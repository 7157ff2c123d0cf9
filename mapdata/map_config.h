// The map configuration of a map set ("config.cdf"): title, units, scale
// numbers, the map's coordinate extent and the tile grid that every layer's
// spatial index and the object iterator share.
#pragma once

#include <cstdint>

#include "mapdata/cdf_io.h"
#include "platform/text/wintypes.h"

class StreamBase;

// The regular grid of cells over the map's coordinate area.
struct TileGrid {
  std::int32_t Columns = 1;
  std::int32_t Rows = 1;
  std::int32_t Area[4] = {0, 0, 1, 1};  // x1, y1, x2, y2
  std::int32_t Width = 2;
  std::int32_t Height = 2;
  std::int32_t CellWidth = 2;
  std::int32_t CellHeight = 2;

  // Columns and rows (each at least 1), the area, its width and height
  // (x2 - x1 + 1), and cells that cover the area (each at least 1). Values
  // beyond the 32-bit range saturate.
  void Init(std::int32_t columns, std::int32_t rows, std::int32_t x1, std::int32_t y1, std::int32_t x2,
            std::int32_t y2);
  // The last x (or y) of column (or row) k, at most the area's end (and its
  // start when the sum overflows below it).
  std::int32_t CellRight(std::int32_t k) const;
  std::int32_t CellBottom(std::int32_t k) const;
  // The column (row) of an x (y) value: 0 up to the area's start, the last
  // one from its end on.
  std::int32_t ColumnOf(std::int32_t x) const;
  std::int32_t RowOf(std::int32_t y) const;
};

struct DomainEntry {
  char Name[8];
  std::int16_t Value;
};

inline constexpr int kConfigBlockSize = 183;
inline constexpr int kConfigFileSize = 311;

class MapConfig {
 public:
  MapConfig() { SetDefaults(); }
  ~MapConfig() = default;

  void SetDefaults();
  // Reads "config.cdf": 0, or -1 when the file cannot be opened, its header
  // is not of version 0, the block is short or the scale factor is not a
  // positive number. Whenever the file opened, non-positive grid values
  // become 128 x 128 and the tile grid is derived from the fields as read.
  int Load(const WCHAR* path);
  // Checks the header and reads the block field by field; 0 when the header
  // is version 0 and the reads add up to 183 bytes, else -1.
  int ReadBlock(StreamBase* stream);
  // Writes a version-0 header and the block; 0 or -1.
  int Write(ByteWriter out) const;
  void Copy(const MapConfig& source) { *this = source; }

  char Title[80];
  std::int32_t ScaleNumber;
  char UnitName[5];
  float ScaleFactor;
  std::int32_t SizeUnit;
  std::int16_t SizeX;
  std::int16_t SizeY;
  std::int32_t Reserved[3];
  DomainEntry Domains[5];
  std::int16_t BankCode;
  std::int32_t ExtentX;
  std::int32_t ExtentY;
  std::int32_t GridColumns;
  std::int32_t GridRows;
  BYTE Reserved2[2];
  TileGrid Grid;
};

#pragma pack(push, 1)
// "config.cdf" as stored.
struct ConfigFileImage {
  BYTE Header[128];
  char Title[80];
  std::int32_t ScaleNumber;
  char UnitName[5];
  float ScaleFactor;
  std::int32_t SizeUnit;
  std::int16_t SizeX;
  std::int16_t SizeY;
  std::int32_t Reserved[3];
  struct {
    char Name[8];
    std::int16_t Value;
  } Domains[5];
  std::int16_t BankCode;
  std::int32_t ExtentX;
  std::int32_t ExtentY;
  std::int32_t GridColumns;
  std::int32_t GridRows;
  BYTE Reserved2[2];
};
#pragma pack(pop)
static_assert(sizeof(ConfigFileImage) == kConfigFileSize, "config.cdf is 311 bytes");
