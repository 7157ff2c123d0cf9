// The description of one layer: name, folder, styles, zoom ranges and the
// map bank it was made for; stored in "layers.cdf" and each layer folder's
// "mlay.cdf" in 209 to 322 bytes depending on the format version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mapdata/cdf_io.h"
#include "mapdata/fonts_file.h"
#include "platform/gdi/gdi_types.h"

class MapConfig;
class StreamBase;

#pragma pack(push, 1)
// The map-bank identity a layer was made for (36 bytes in memory and files).
struct MapBankBlock {
  float ScaleFactor;
  std::int32_t ScaleNumber;
  std::int32_t SizeUnit;
  std::int16_t SizeX;
  std::int16_t SizeY;
  std::int32_t ExtentX;
  std::int32_t ExtentY;
  std::int32_t GridColumns;
  std::int32_t GridRows;
  std::int16_t BankCode;
  std::uint16_t CheckValue;

  // The default block: factor 1.0, scale number 1, all else 0.
  void Init();
  // Copies the ten identity fields of the configuration and sets the check
  // value.
  void FromConfig(const MapConfig& config);
  // The 16-bit check value of the other fields: 0x5A17 plus the low 16
  // bits of ScaleNumber, SizeUnit, SizeX, SizeY, ExtentX, ExtentY,
  // GridColumns, GridRows and BankCode weighted 1 to 9 in that order.
  std::uint16_t Checksum() const;
};
#pragma pack(pop)
static_assert(sizeof(MapBankBlock) == 36, "MapBankBlock is 36 bytes");

// True when every identity field equals the configuration's and the check
// value is the block's checksum.
bool MatchesMapBank(const MapConfig& config, const MapBankBlock& block);

// The five style fields set together.
struct LayerStyle {
  COLORREF FillColour;
  std::int16_t PenStyle;
  std::int16_t FillStyle;
  COLORREF OutlineColour;
  std::uint8_t PenWidth;
};

inline constexpr int kLayerRecordVersions = 7;
// Record size in files by format version.
inline constexpr int kLayerRecordSize[kLayerRecordVersions] = {209, 210, 218, 286, 322, 322, 322};

class LayerRecord {
 public:
  // Label-font defaults keep the character set and output precision: a new
  // record starts them at 0.
  LayerRecord() {
    std::memset(&LabelFont, 0, sizeof LabelFont);
    SetDefaults();
  }
  virtual ~LayerRecord() = default;

  // Every field to its default (the map-bank block included).
  void SetDefaults();
  static void Copy(LayerRecord* destination, const LayerRecord* source);
  void SetStyle(const LayerStyle& style);
  // Same fields from Id to LabelColour and the same first six characters of
  // TableName.
  static bool SameHead(const LayerRecord& a, const LayerRecord& b);
  // Reads the record in the layout of a format version 0..6; fields that
  // version lacks keep their values. 0 when the reads add up to the
  // version's record size, else -1.
  static int Read(LayerRecord* record, StreamBase* stream, int version);
  // Writes the version-6 layout: 0 when 322 bytes were written, else -1.
  static int Write(const LayerRecord* record, ByteWriter out);

  // Shown while OnLevels[i] <= zoom level < OffLevels[i] and bit 0 of Flags
  // is set; [0] labels, [1] signs, [2] spare, [3] the layer's objects.
  bool IsShown() const { return (Flags & 1) != 0; }

  std::int16_t Id;
  WCHAR Name[30];
  std::int16_t OffLevels[4];
  COLORREF FillColour;
  std::int16_t PenStyle;  // 0 solid, 1 dashed, 5 none
  std::int16_t FillStyle;  // -1 filled, -2 outline only, -3..-6 patterns
  std::uint8_t Transparent;
  WCHAR FileStem[9];
  FontSpec LabelFont;
  COLORREF LabelColour;
  WCHAR TableName[9];
  std::int16_t SignCode;
  WCHAR CharFile[13];
  WCHAR NoteA[30];
  WCHAR NoteB[30];
  std::int32_t SpareA;
  std::int32_t SpareB;
  COLORREF OutlineColour;
  std::uint8_t PenWidth;
  std::uint8_t Flags;
  std::uint32_t KeptWords[2];
  std::int16_t OnLevels[4];
  MapBankBlock MapBank;
  BYTE Extra[60];
};

// Identifies the header at the stream's position (versions 0-6) and reads
// one record in that layout; 0 or -1.
int LoadLayerRecord(StreamBase* stream, LayerRecord* record);

#pragma pack(push, 1)
// The version-6 record as stored; older versions end earlier (version 3 has
// the extra bytes at 226 instead of the map-bank block).
struct LayerRecordImage {
  std::int16_t Id;
  char Name[30];
  std::int16_t OffLevels[4];
  std::uint32_t FillColour;
  std::int16_t PenStyle;
  std::int16_t FillStyle;
  std::uint8_t Transparent;
  char FileStem[9];
  BYTE LabelFont[50];
  std::uint32_t LabelColour;
  char TableName[9];
  std::int16_t SignCode;
  char CharFile[13];
  char NoteA[30];
  char NoteB[30];
  std::int32_t SpareA;
  std::int32_t SpareB;
  std::uint32_t OutlineColour;
  std::uint8_t PenWidth;
  std::uint8_t Flags;
  std::uint32_t KeptWords[2];
  std::int16_t OnLevels[4];
  MapBankBlock MapBank;
  BYTE Extra[60];
};
#pragma pack(pop)
static_assert(sizeof(LayerRecordImage) == 322);
static_assert(offsetof(LayerRecordImage, LabelFont) == 58);
static_assert(offsetof(LayerRecordImage, SignCode) == 121);
static_assert(offsetof(LayerRecordImage, PenWidth) == 208);
static_assert(offsetof(LayerRecordImage, Flags) == 209);
static_assert(offsetof(LayerRecordImage, KeptWords) == 210);
static_assert(offsetof(LayerRecordImage, OnLevels) == 218);
static_assert(offsetof(LayerRecordImage, MapBank) == 226);
static_assert(offsetof(LayerRecordImage, Extra) == 262);
