/*
 * Turns one layer's description into bytes and back, and ties it to the map configuration it was
 * made for. LoadLayerRecord takes the version from the header and hands it to LayerRecord::Read,
 * which reads only the fields that version has, so a caller starts from a record with defaults in
 * it. LayerRecord::Write produces the newest layout alone. Both judge success by adding up byte
 * counts against kLayerRecordSize. A MapBankBlock is filled by FromConfig and later tested by
 * MatchesMapBank, which recomputes the checksum.
 */
#include "mapdata/layer_record.h"

#include <cstring>

#include "core/stream.h"
#include "mapdata/cdf_header.h"
#include "mapdata/map_config.h"

namespace {

// The unsigned cast comes first so that negative values wrap in a defined way: -1 gives 0xFFFF.
std::uint32_t Low16(std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFFFu; }

}  // namespace

void MapBankBlock::Init() {
  // CheckValue is left at 0, while Checksum() of these defaults is 0x5A17 + 1 * 1 = 0x5A18, so a
  // default block matches no configuration until FromConfig fills it.
  std::memset(this, 0, sizeof *this);
  ScaleFactor = 1.0f;
  ScaleNumber = 1;
}

void MapBankBlock::FromConfig(const MapConfig& config) {
  ScaleFactor = config.ScaleFactor;
  ScaleNumber = config.ScaleNumber;
  SizeUnit = config.SizeUnit;
  SizeX = config.SizeX;
  SizeY = config.SizeY;
  ExtentX = config.ExtentX;
  ExtentY = config.ExtentY;
  GridColumns = config.GridColumns;
  GridRows = config.GridRows;
  BankCode = config.BankCode;
  // This has to stay last, because Checksum() reads the fields assigned above.
  CheckValue = Checksum();
}

// 0x5A17 plus the low halves of the integer fields weighted 1 to 9 in
// block order (the factor is not an integer field and stays out), cut to
// 16 bits.
std::uint16_t MapBankBlock::Checksum() const {
  const std::uint32_t fields[] = {Low16(ScaleNumber), Low16(SizeUnit), Low16(SizeX),
                                  Low16(SizeY),       Low16(ExtentX),  Low16(ExtentY),
                                  Low16(GridColumns), Low16(GridRows), Low16(BankCode)};
  std::uint32_t sum = 0x5A17u;
  std::uint32_t weight = 1;
  // The weights make the order of values count: sizes 800 and 600 add 3 * 800 + 4 * 600 = 4800,
  // swapped they add 5000. The largest possible sum is below 3 million, so 32 bits cannot
  // overflow.
  for (std::uint32_t field : fields) sum += weight++ * field;
  return static_cast<std::uint16_t>(sum);
}

bool MatchesMapBank(const MapConfig& config, const MapBankBlock& block) {
  return block.ScaleFactor == config.ScaleFactor && block.ScaleNumber == config.ScaleNumber &&
         block.SizeUnit == config.SizeUnit && block.SizeX == config.SizeX && block.SizeY == config.SizeY &&
         block.ExtentX == config.ExtentX && block.ExtentY == config.ExtentY &&
         block.GridColumns == config.GridColumns && block.GridRows == config.GridRows &&
         block.BankCode == config.BankCode && block.CheckValue == block.Checksum();
}

void LayerRecord::SetDefaults() {
  Id = 0;
  SetWideField(Name, 30, u"Layer");
  // Together with OnLevels at 0 this covers zoom levels 0 to 256.
  for (std::int16_t& level : OffLevels) level = 257;
  FillColour = 0;
  PenStyle = 0;
  FillStyle = -1;
  Transparent = 0;
  SetWideField(FileStem, 9, u"layer");
  SetLabelFontDefaults(&LabelFont);
  LabelColour = 0;
  SetWideField(TableName, 9, u"layer_bd");
  SignCode = 0;
  SetWideField(CharFile, 13, u"mak.chr");
  SetWideField(NoteA, 30, u"___");
  SetWideField(NoteB, 30, u"");
  SpareA = -1;
  SpareB = -1;
  OutlineColour = 0;
  PenWidth = 1;
  // Bit 0 is set, so a version-0 record, which stores no flags, stays visible when read over
  // defaults.
  Flags = 0xFF;
  KeptWords[0] = KeptWords[1] = 0;
  for (std::int16_t& level : OnLevels) level = 0;
  MapBank.Init();
  std::memset(Extra, 0, sizeof Extra);
}

void LayerRecord::Copy(LayerRecord* destination, const LayerRecord* source) {
  if (destination != nullptr && source != nullptr && destination != source) *destination = *source;
}

void LayerRecord::SetStyle(const LayerStyle& style) {
  FillColour = style.FillColour;
  PenStyle = style.PenStyle;
  FillStyle = style.FillStyle;
  OutlineColour = style.OutlineColour;
  PenWidth = style.PenWidth;
}

bool LayerRecord::SameHead(const LayerRecord& a, const LayerRecord& b) {
  // Whole arrays are compared, so characters after a terminator count too. TableName is the
  // exception: with the default "layer_bd" only "layer_" takes part and the ending may differ.
  return a.Id == b.Id && std::memcmp(a.Name, b.Name, sizeof a.Name) == 0 &&
         std::memcmp(a.OffLevels, b.OffLevels, sizeof a.OffLevels) == 0 && a.FillColour == b.FillColour &&
         a.PenStyle == b.PenStyle && a.FillStyle == b.FillStyle && a.Transparent == b.Transparent &&
         std::memcmp(a.FileStem, b.FileStem, sizeof a.FileStem) == 0 &&
         std::memcmp(&a.LabelFont, &b.LabelFont, sizeof a.LabelFont) == 0 && a.LabelColour == b.LabelColour &&
         std::memcmp(a.TableName, b.TableName, 6 * sizeof(WCHAR)) == 0;
}

int LayerRecord::Read(LayerRecord* record, StreamBase* stream, int version) {
  if (record == nullptr || stream == nullptr || version < 0 || version >= kLayerRecordVersions) return -1;
  FieldReader in(stream);
  in.Get(&record->Id);
  in.Text(record->Name, 30);
  for (std::int16_t& level : record->OffLevels) in.Get(&level);
  in.Get(&record->FillColour);
  in.Get(&record->PenStyle);
  in.Get(&record->FillStyle);
  in.Get(&record->Transparent);
  in.Text(record->FileStem, 9);
  // The font is read straight from the stream, past the FieldReader, so its byte count is kept
  // apart and added in the final check.
  std::int32_t font = ReadFontSpec(&record->LabelFont, stream);
  in.Get(&record->LabelColour);
  in.Text(record->TableName, 9);
  in.Get(&record->SignCode);
  in.Text(record->CharFile, 13);
  in.Text(record->NoteA, 30);
  in.Text(record->NoteB, 30);
  in.Get(&record->SpareA);
  in.Get(&record->SpareB);
  in.Get(&record->OutlineColour);
  in.Get(&record->PenWidth);
  // The additions follow kLayerRecordSize: version 0 ends after PenWidth at 209, Flags makes 210,
  // two 32-bit words 218, four levels and 60 extra bytes 286, the 36-byte block 322.
  if (version >= 1) in.Get(&record->Flags);
  if (version >= 2) {
    in.Get(&record->KeptWords[0]);
    in.Get(&record->KeptWords[1]);
  }
  if (version >= 3) {
    for (std::int16_t& level : record->OnLevels) in.Get(&level);
    if (version >= 4) in.Get(&record->MapBank);
    in.Bytes(record->Extra, sizeof record->Extra);
  }
  // A short read shows up only here, after fields were already overwritten, so a record that got
  // -1 is partly changed.
  return in.Total() + font == kLayerRecordSize[version] ? 0 : -1;
}

int LayerRecord::Write(const LayerRecord* record, ByteWriter out) {
  if (record == nullptr) return -1;
  std::int32_t total = 0;
  // A failed write adds nothing and the rest still run; the total then misses 322.
  auto add = [&total](std::int32_t n) {
    if (n > 0) total += n;
  };
  add(out.Put(record->Id));
  add(WriteTextField(out, record->Name, 30));
  for (std::int16_t level : record->OffLevels) add(out.Put(level));
  add(out.Put(record->FillColour));
  add(out.Put(record->PenStyle));
  add(out.Put(record->FillStyle));
  add(out.Put(record->Transparent));
  add(WriteTextField(out, record->FileStem, 9));
  add(WriteFontSpec(&record->LabelFont, out));
  add(out.Put(record->LabelColour));
  add(WriteTextField(out, record->TableName, 9));
  add(out.Put(record->SignCode));
  add(WriteTextField(out, record->CharFile, 13));
  add(WriteTextField(out, record->NoteA, 30));
  add(WriteTextField(out, record->NoteB, 30));
  add(out.Put(record->SpareA));
  add(out.Put(record->SpareB));
  add(out.Put(record->OutlineColour));
  add(out.Put(record->PenWidth));
  add(out.Put(record->Flags));
  add(out.Put(record->KeptWords[0]));
  add(out.Put(record->KeptWords[1]));
  for (std::int16_t level : record->OnLevels) add(out.Put(level));
  add(out.Put(record->MapBank));
  add(out.Write(record->Extra, sizeof record->Extra));
  return total == kLayerRecordSize[6] ? 0 : -1;
}

int LoadLayerRecord(StreamBase* stream, LayerRecord* record) {
  int version = CdfHeader::Identify(stream);
  // A rejected version leaves the record untouched. Read continues from where Identify left the
  // stream, without seeking.
  if (version < 0 || version > 6) return -1;
  return LayerRecord::Read(record, stream, version);
}
