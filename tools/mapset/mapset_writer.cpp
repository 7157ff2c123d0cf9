/*
 * Turns a map-set description into the bytes of its files and writes them into one folder.
 * WriteMapSet drives it: configuration and fonts first, then the objects of the layers are encoded
 * and indexed by grid tile, then come the layer list, attribute tables, routes and the remaining
 * files. An object's id is made from its byte offset in the layer's data, so the layers must be
 * built before any table that refers to objects. Numbers are stored low byte first. Functions that
 * can fail mostly answer 0 or -1, and a failure part way leaves the files written so far in place.
 */
#include "tools/mapset/mapset_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/frame_fonts.h"
#include "mapdata/cdf_header.h"
#include "mapdata/layer_list.h"
#include "platform/os/files.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace mapset {

// ---- MemoryStream ----

std::int32_t MemoryStream::Write(const void* source, std::int32_t n) {
  // A null source is accepted when n is 0, so an empty vector's data() can be passed.
  if (n < 0 || (n > 0 && source == nullptr)) return -1;
  const BYTE* p = static_cast<const BYTE*>(source);
  if (position > bytes.size()) bytes.resize(position);
  std::size_t end = position + static_cast<std::size_t>(n);
  if (end > bytes.size()) bytes.resize(end);
  if (n > 0) std::memcpy(bytes.data() + position, p, static_cast<std::size_t>(n));
  position = end;
  return n;
}

std::int32_t MemoryStream::Read(void* destination, std::int32_t n) {
  if (n < 0) return -1;
  // Reading at the end is no error: the count comes back short or 0, and ReadByte turns that into
  // -1.
  std::size_t left = position < bytes.size() ? bytes.size() - position : 0;
  std::size_t count = std::min(left, static_cast<std::size_t>(n));
  if (count > 0) std::memcpy(destination, bytes.data() + position, count);
  position += count;
  return static_cast<std::int32_t>(count);
}

int MemoryStream::ReadByte(BYTE* p) { return Read(p, 1) == 1 ? 0 : -1; }

std::int32_t MemoryStream::Seek(std::int32_t offset) {
  // The offset just past the last byte is allowed, so that a following Write appends.
  if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size()) return -1;
  position = static_cast<std::size_t>(offset);
  return offset;
}

const BYTE* MemoryStream::DataAt(std::int32_t offset) {
  // Unlike Seek, this refuses the offset equal to the size, as no byte lies there. The pointer
  // goes into the vector and is lost when a later Write makes it grow.
  if (offset < 0 || static_cast<std::size_t>(offset) >= bytes.size()) return nullptr;
  return bytes.data() + offset;
}

namespace {

// 8-bit text in the current language set from UTF-8.
std::string To8(const std::string& utf8) {
  std::u16string wide = Utf8ToUtf16(utf8);
  // One spare byte is given to the conversion and cut off again below, leaving one byte per UTF-16
  // unit: "Дома" is 8 bytes in UTF-8 and 4 here. The length limits and row lengths further down
  // count these bytes.
  std::string out(wide.size() + 1, '\0');
  FromWide(wide.c_str(), static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()));
  out.resize(wide.size());
  return out;
}

std::u16string ToWideText(const std::string& utf8) { return Utf8ToUtf16(utf8); }

void PutU8(std::vector<BYTE>* out, int v) { out->push_back(static_cast<BYTE>(v)); }
void PutI16(std::vector<BYTE>* out, int v) {
  out->push_back(static_cast<BYTE>(v));
  out->push_back(static_cast<BYTE>(v >> 8));
}
// The 64-bit parameter lets signed coordinates and unsigned ids or offsets through alike; the low
// 32 bits are stored.
void PutI32(std::vector<BYTE>* out, std::int64_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(v >> (8 * i)));
}
// Pads by the vector's own size, so the record must start at its beginning. With every record a
// multiple of 4 long, the records in the layer data start at multiples of 4 too.
void Pad4(std::vector<BYTE>* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

// Steps between consecutive points (previous - next) into out, each within
// [-limit - 1, limit]; false when one does not fit.
bool PutSteps(std::vector<BYTE>* out, const std::vector<IntPoint>& points, bool bytes) {
  const std::int64_t limit = bytes ? 127 : 32767;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The subtraction is done in 64 bits, since two far apart 32-bit coordinates could overflow.
    // From x 100 to x 130 the step is -30.
    std::int64_t dx = static_cast<std::int64_t>(points[i - 1].x) - points[i].x;
    std::int64_t dy = static_cast<std::int64_t>(points[i - 1].y) - points[i].y;
    // The range is lopsided: with bytes, x may grow by 128 (step -128) but shrink by 127 at most.
    // Steps already put stay in out on failure, so callers must drop the buffer.
    if (dx > limit || dx < -limit - 1 || dy > limit || dy < -limit - 1) return false;
    if (bytes) {
      PutU8(out, static_cast<int>(dx));
      PutU8(out, static_cast<int>(dy));
    } else {
      PutI16(out, static_cast<int>(dx));
      PutI16(out, static_cast<int>(dy));
    }
  }
  return true;
}

// Geometry and text of a non-compound record.
int EncodeSimple(std::uint8_t type, const std::vector<IntPoint>& pts, const std::string& text,
                 std::vector<BYTE>* out) {
  // The length has one byte in the record, and the text at the end has no terminator, so a longer
  // name could not be read back.
  if (text.size() > 255) return -1;
  PutU8(out, static_cast<int>(text.size()));
  PutU8(out, type);
  switch (type) {
    case kObjPoint:
      if (pts.size() != 1) return -1;
      PutI32(out, pts[0].x);
      PutI32(out, pts[0].y);
      break;
    case kObjSegment:
      if (pts.size() != 2) return -1;
      for (const IntPoint& p : pts) {
        PutI32(out, p.x);
        PutI32(out, p.y);
      }
      break;
    case kObjPolyline:
    case kObjPolygon:
      if (pts.size() > 32767) return -1;
      PutI16(out, static_cast<int>(pts.size()));
      for (const IntPoint& p : pts) {
        PutI32(out, p.x);
        PutI32(out, p.y);
      }
      break;
    case kObjQuad8:
    case kObjQuad16:
      // The type alone implies four corners, so no count is stored: the first corner is absolute
      // and three steps follow.
      if (pts.size() != 4) return -1;
      PutI32(out, pts[0].x);
      PutI32(out, pts[0].y);
      if (!PutSteps(out, pts, type == kObjQuad8)) return -1;
      break;
    case kObjArea8:
    case kObjLine8:
    case kObjArea16:
    case kObjLine16:
      // The stored count is of steps, one less than the points, hence 32768 points are still
      // allowed while the absolute forms above stop at 32767. An empty list must be refused before
      // size() - 1 wraps. An 8-bit area of 4 points with a 5-letter name takes 2 + 2 + 8 + 6 + 5 =
      // 23 bytes, padded to 24 later.
      if (pts.empty() || pts.size() > 32768) return -1;
      PutI16(out, static_cast<int>(pts.size() - 1));
      PutI32(out, pts[0].x);
      PutI32(out, pts[0].y);
      if (!PutSteps(out, pts, type == kObjArea8 || type == kObjLine8)) return -1;
      break;
    default:
      return -1;
  }
  out->insert(out->end(), text.begin(), text.end());
  return 0;
}

ObjectId Resolve(const TableKey& key, const std::vector<LayerFiles>& files) {
  // A negative layer means the key carries a ready id in raw. Otherwise layer and object are
  // positions in the description, and one out of range gives id 0 rather than an error.
  if (key.layer < 0) return key.raw;
  if (static_cast<std::size_t>(key.layer) >= files.size()) return 0;
  const LayerFiles& f = files[static_cast<std::size_t>(key.layer)];
  if (key.object < 0 || static_cast<std::size_t>(key.object) >= f.ids.size()) return 0;
  return f.ids[static_cast<std::size_t>(key.object)];
}

std::u16string Join(const WCHAR* folder, const std::u16string& name) { return std::u16string(folder) + name; }

// The configuration as the loader sees it: non-positive grid values are 128.
MapConfig Effective(const MapConfig& config) {
  MapConfig c;
  c.Copy(config);
  // One bad value replaces both: a grid of 0 x 8 becomes 128 x 128, not 128 x 8. The tile index
  // has to be built for the same grid the loader will use.
  if (c.GridColumns < 1 || c.GridRows < 1) {
    c.GridColumns = 128;
    c.GridRows = 128;
  }
  return c;
}

std::vector<BYTE> NamedTableBytes(const std::vector<NamedRow>& rows, const std::vector<LayerFiles>& files) {
  std::vector<BYTE> out;
  for (const NamedRow& row : rows) {
    std::string name = To8(row.name);
    PutI32(&out, static_cast<std::int32_t>(Resolve(row.key, files)));
    // The row length counts the whole row: 4 bytes of id, 2 of this length, the text and its zero.
    // "Дома" gives 6 + 4 + 1 = 11.
    PutI16(&out, static_cast<int>(6 + name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  return out;
}

std::vector<BYTE> HouseTableBytes(const std::vector<HouseRow>& rows, const std::vector<LayerFiles>& files) {
  std::vector<BYTE> out;
  for (const HouseRow& row : rows) {
    std::string number = To8(row.number);
    PutI32(&out, static_cast<std::int32_t>(Resolve(row.key, files)));
    PutI32(&out, static_cast<std::int32_t>(Resolve(row.street, files)));
    // As in the named tables, but with two ids ahead of the length: number "12" gives 10 + 2 + 1 =
    // 13.
    PutI16(&out, static_cast<int>(10 + number.size() + 1));
    out.insert(out.end(), number.begin(), number.end());
    out.push_back(0);
  }
  return out;
}

void AddLine(std::string* text, const std::string& line) {
  text->append(line);
  text->append("\r\n");
}

std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

std::vector<LayerFiles> BuildAll(const MapSetDesc& desc, bool* ok) {
  TileGrid grid = GridOf(desc.config);
  std::vector<LayerFiles> files(desc.layers.size());
  *ok = true;
  for (std::size_t i = 0; i < desc.layers.size(); ++i) {
    // A failed layer does not stop the loop; files keeps one entry per layer, at the same index as
    // in the description, which Resolve relies on.
    if (BuildLayerFiles(desc.layers[i], grid, &files[i]) != 0) *ok = false;
  }
  return files;
}

}  // namespace

MapSetDesc::MapSetDesc() {
  for (FontSpec& f : fonts) {
    // Clearing first leaves no random bytes in any field the defaults do not set.
    std::memset(&f, 0, sizeof f);
    SetFrameFontDefaults(&f);
  }
  // A fresh LayerList serves just as the source of the four default style records.
  LayerList defaults;
  for (int i = 0; i < 4; ++i) LayerRecord::Copy(&styles[i], &defaults.StyleRecords[i]);
  ownRouteStyle.SetDefaults();
  houseTable = {"Дома", "houses.tbl"};
  streetTable = {"Улицы", "streets.tbl"};
}

int EncodeObjectRecord(const ObjectDesc& object, std::vector<BYTE>* out) {
  if (out == nullptr) return -1;
  out->clear();
  std::string text = To8(object.name);
  if (object.type == kObjCompound) {
    // The compound header is 8 bytes (length, type, a 16-bit zero, the part's offset), so the part
    // cannot start earlier. An offset of 12 leaves 4 filler bytes.
    if (text.size() > 255 || object.partOffset < 8 || object.partOffset > 0xFFFF) return -1;
    PutU8(out, static_cast<int>(text.size()));
    PutU8(out, kObjCompound);
    PutI16(out, 0);
    PutI32(out, object.partOffset);
    out->resize(object.partOffset, 0);  // uninterpreted bytes up to the part
    std::vector<BYTE> part;
    // The part is a complete 8-bit area record with its own length, type and text, so the points
    // must keep to the limits of byte steps.
    if (EncodeSimple(kObjArea8, object.points, text, &part) != 0) return -1;
    out->insert(out->end(), part.begin(), part.end());
  } else if (EncodeSimple(object.type, object.points, text, out) != 0) {
    return -1;
  }
  Pad4(out);
  return 0;
}

TileGrid GridOf(const MapConfig& config) {
  MapConfig c = Effective(config);
  TileGrid grid;
  grid.Init(c.GridColumns, c.GridRows, 0, 0, c.ExtentX, c.ExtentY);
  return grid;
}

int BuildLayerFiles(const LayerDesc& layer, const TileGrid& grid, LayerFiles* files) {
  if (files == nullptr) return -1;
  // The sort below changes the order, so index remembers the object's place in the description;
  // its id and its inRun flag are looked up by it.
  struct Placed {
    std::size_t index;
    std::vector<BYTE> bytes;
    bool hasCells;
    std::int32_t c1, r1, c2, r2;
  };
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < layer.objects.size(); ++i) {
    Placed p{i, {}, false, 0, 0, 0, 0};
    if (EncodeObjectRecord(layer.objects[i], &p.bytes) != 0) return -1;
    IntRect box;
    // Bounds are taken from the encoded bytes, not from the description. A record without bounds
    // is still stored and gets an id, but no tile refers to it.
    if (GetRecordBounds(p.bytes.data(), p.bytes.size(), &box) == 0) {
      p.hasCells = true;
      p.c1 = grid.ColumnOf(box.x1);
      p.c2 = grid.ColumnOf(box.x2);
      p.r1 = grid.RowOf(box.y1);
      p.r2 = grid.RowOf(box.y2);
    }
    placed.push_back(std::move(p));
  }
  // Run objects by their first cell, row by row; then the rest.
  auto homeKey = [&](const Placed& p) {
    bool run = p.hasCells && layer.objects[p.index].inRun;
    // A tile stores its run as a first offset and a count, so the run objects of one tile must lie
    // next to each other in the data. With A in row 1, B outside the runs and C in row 0, the
    // order is C, A, B. The index as last key keeps the description's order among equals.
    return std::make_tuple(run ? 0 : 1, run ? p.r1 : 0, run ? p.c1 : 0, p.index);
  };
  std::stable_sort(placed.begin(), placed.end(),
                   [&](const Placed& a, const Placed& b) { return homeKey(a) < homeKey(b); });

  struct Cell {
    std::uint32_t runFirst = 0;
    std::uint16_t runCount = 0;
    std::vector<std::uint32_t> refs;
  };
  std::map<std::pair<std::int32_t, std::int32_t>, Cell> cells;  // (row, column)
  files->vect.clear();
  files->ids.assign(layer.objects.size(), 0);
  for (const Placed& p : placed) {
    std::uint32_t offset = static_cast<std::uint32_t>(files->vect.size());
    // The offset goes into the object's id together with the layer's id and must fit 24 bits, so
    // no record may start beyond 16777215.
    if (offset > 0x00FFFFFFu) return -1;
    files->ids[p.index] = MakeObjectId(layer.record.Id, offset);
    files->vect.insert(files->vect.end(), p.bytes.begin(), p.bytes.end());
    if (!p.hasCells) continue;
    bool run = layer.objects[p.index].inRun;
    for (std::int32_t r = p.r1; r <= p.r2; ++r) {
      for (std::int32_t c = p.c1; c <= p.c2; ++c) {
        Cell& cell = cells[{r, c}];
        // A run object counts in the run of its first tile and is an ordinary reference in the
        // others: one covering columns 2 to 3 of row 1 joins the run of column 2 and is referenced
        // from column 3. Other objects are referenced from every tile their bounds touch.
        if (run && r == p.r1 && c == p.c1) {
          // The first object to arrive has the lowest offset, as placed is walked in file order;
          // the rest of the run follows it directly.
          if (cell.runCount == 0) cell.runFirst = offset;
          ++cell.runCount;
        } else {
          cell.refs.push_back(offset);
        }
      }
    }
  }
  std::vector<BYTE>& dom = files->dom;
  dom.clear();
  dom.push_back('d');
  dom.push_back('n');
  PutI16(&dom, 0);
  // A non-zero domColumns or domRows changes the header alone; the tiles below are still those of
  // the real grid.
  PutI32(&dom, layer.domColumns != 0 ? layer.domColumns : static_cast<std::uint32_t>(grid.Columns));
  PutI32(&dom, layer.domRows != 0 ? layer.domRows : static_cast<std::uint32_t>(grid.Rows));
  PutI32(&dom, 0);
  PutI32(&dom, static_cast<std::int64_t>(cells.size()));
  // The map yields tiles by row, then column, and holds just those with an object. In the entry
  // the column comes before the row, the reverse of the key.
  for (const auto& [key, cell] : cells) {
    PutI16(&dom, key.second);
    PutI16(&dom, key.first);
    PutI16(&dom, cell.runCount);
    PutI16(&dom, static_cast<int>(cell.refs.size()));
    // The run's offset is present only when the run count is not 0, so entries vary in length: a
    // run of 3 with two references takes 8 + 4 + 8 = 20 bytes.
    if (cell.runCount != 0) PutI32(&dom, cell.runFirst);
    for (std::uint32_t ref : cell.refs) PutI32(&dom, ref);
  }
  return 0;
}

ObjectId ObjectIdOf(const MapSetDesc& desc, int layer, int object) {
  if (layer < 0 || static_cast<std::size_t>(layer) >= desc.layers.size()) return 0;
  LayerFiles files;
  // The id depends on where sorting and the sizes of earlier records put the object, so the whole
  // layer is encoded for one answer. Adding or renaming an object can change the ids of others. 0
  // means no such object or a layer that cannot be built.
  if (BuildLayerFiles(desc.layers[static_cast<std::size_t>(layer)], GridOf(desc.config), &files) != 0) return 0;
  if (object < 0 || static_cast<std::size_t>(object) >= files.ids.size()) return 0;
  return files.ids[static_cast<std::size_t>(object)];
}

std::vector<BYTE> LayerRecordBytes(const LayerRecord& record, int version) {
  MemoryStream stream;
  LayerRecord::Write(&record, &stream);
  std::vector<BYTE>& full = stream.bytes;
  // The cuts below are byte positions in the full 322-byte record, so any other size is refused.
  // The empty result is the sign of failure.
  if (version < 0 || version > 6 || full.size() != 322) return {};
  // Version 3 is not a plain prefix: it lacks bytes 226 to 261 but keeps the last 60, which makes
  // 286 bytes. The other versions just cut the end off.
  if (version == 3) {
    std::vector<BYTE> out(full.begin(), full.begin() + 226);
    out.insert(out.end(), full.begin() + 262, full.end());
    return out;
  }
  full.resize(static_cast<std::size_t>(kLayerRecordSize[version]));
  return full;
}

int WriteFileBytes(const WCHAR* path, const std::vector<BYTE>& bytes) {
  SafeFileWriter writer;
  if (writer.OpenCreate(path) != 0) return -1;
  if (!bytes.empty() &&
      writer.Write(bytes.data(), static_cast<std::int32_t>(bytes.size())) != static_cast<std::int32_t>(bytes.size())) {
    // After a short write the file is discarded instead of closed. An empty vector skips the write
    // and goes straight to Close.
    writer.Discard();
    return -1;
  }
  return writer.Close();
}

namespace {

// The road graph and the route files the description asks for.
int WriteRouteFiles(const MapSetDesc& desc, const WCHAR* folder) {
  const double unit = static_cast<double>(desc.config.ScaleFactor);
  switch (desc.graphFile) {
    case GraphFile::kNone:
      break;
    case GraphFile::kDevice:
      if (WriteFileBytes(Join(folder, u"cdf.grf").c_str(), DeviceGraphBytes(desc.roadGraph)) != 0) return -1;
      break;
    case GraphFile::kExchange:
    // Both exchange forms share one file name and differ in the last argument. They alone are
    // given the scale factor.
    case GraphFile::kOldExchange:
      if (WriteFileBytes(Join(folder, u"kdf.grf").c_str(),
                         ExchangeGraphBytes(desc.roadGraph, unit, desc.graphFile == GraphFile::kOldExchange)) != 0) {
        return -1;
      }
      break;
  }
  if (desc.writeCurrentRoute &&
      WriteFileBytes(Join(folder, u"marp.pmr").c_str(), CurrentRouteBytes(desc.currentRoute)) != 0) {
    return -1;
  }
  if (desc.writeSavedRoutes &&
      WriteFileBytes(Join(folder, u"cdf.pmr").c_str(), SavedRoutesBytes(desc.savedRoutes)) != 0) {
    return -1;
  }
  return 0;
}

}  // namespace

int WriteMapSet(const MapSetDesc& desc, const WCHAR* folder) {
  if (folder == nullptr) return -1;
  std::u16string dir(folder);
  // Join merely appends names to the folder, so without the closing separator the files would land
  // beside it under run-together names.
  if (dir.empty() || (dir.back() != u'\\' && dir.back() != u'/')) return -1;
  std::u16string bare = dir.substr(0, dir.size() - 1);
  if (!FileExists(bare.c_str()) && CreateDir(bare.c_str()) != 0) return -1;

  // "config.cdf"
  MemoryStream config;
  if (desc.config.Write(&config) != 0) return -1;
  if (desc.binaryHeader) {
    // The header just written is overwritten in place, the rest of the configuration staying as it
    // is. The second word ties the other three together: w2 + w3 is 0xACF13568, and that is
    // combined with the marker by exclusive or.
    std::memset(config.bytes.data(), 0x20, kCdfHeaderSize);
    std::uint32_t w2 = 0x12345678u, w3 = 0x9ABCDEF0u;
    le::PutU32(config.bytes.data(), kCdfBinaryMarker);
    le::PutU32(config.bytes.data() + 4, (w2 + w3) ^ kCdfBinaryMarker);
    le::PutU32(config.bytes.data() + 8, w2);
    le::PutU32(config.bytes.data() + 12, w3);
  }
  if (WriteFileBytes(Join(folder, u"config.cdf").c_str(), config.bytes) != 0) return -1;

  if (desc.writeFonts) {
    FrameFonts fonts;
    for (int i = 0; i < 3; ++i) {
      fonts.specs[i] = desc.fonts[i];
      fonts.words[i] = desc.fontWords[i];
    }
    if (SaveFontsFile(Join(folder, u"fonts.cdf").c_str(), &fonts) != 0) return -1;
  }

  bool ok = false;
  // This precedes all layer and table output: the tables below need the ids, and an object that
  // cannot be encoded stops the work before any layer folder is made.
  std::vector<LayerFiles> files = BuildAll(desc, &ok);
  if (!ok) return -1;
  const MapConfig effective = Effective(desc.config);

  // Layer folders and "layers.cdf".
  const int listVersion = desc.listVersion;
  if (listVersion < 0 || listVersion > 6) return -1;
  MemoryStream list;
  CdfHeader::Write(&list, listVersion);
  std::int16_t count = 0;
  // The count must match the records appended below, so unlisted layers are left out of both. They
  // still get their folder and files.
  for (const LayerDesc& layer : desc.layers) count = static_cast<std::int16_t>(count + (layer.listed ? 1 : 0));
  list.Write(&count, 2);
  for (std::size_t i = 0; i < desc.layers.size(); ++i) {
    const LayerDesc& layer = desc.layers[i];
    LayerRecord record;
    LayerRecord::Copy(&record, &layer.record);
    // The bank comes from the effective configuration, with the replaced grid values, and goes
    // into the copy, leaving the description unchanged.
    if (!layer.keepMapBank) record.MapBank.FromConfig(effective);
    std::vector<BYTE> bytes = LayerRecordBytes(record, listVersion);
    if (layer.listed) list.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));

    std::u16string stem(record.FileStem);
    std::u16string layerDir = Join(folder, stem);
    if (!FileExists(layerDir.c_str()) && CreateDir(layerDir.c_str()) != 0) return -1;
    layerDir += u"\\";
    // The layer's own record file may have another version than the list; a version outside 0 to 6
    // means no such file.
    if (layer.recordFileVersion >= 0 && layer.recordFileVersion <= 6) {
      MemoryStream own;
      CdfHeader::Write(&own, layer.recordFileVersion);
      std::vector<BYTE> recordBytes = LayerRecordBytes(record, layer.recordFileVersion);
      own.Write(recordBytes.data(), static_cast<std::int32_t>(recordBytes.size()));
      if (WriteFileBytes((layerDir + u"mlay.cdf").c_str(), own.bytes) != 0) return -1;
    }
    if (layer.writeData) {
      if (WriteFileBytes((layerDir + u"mvect.cdf").c_str(), files[i].vect) != 0) return -1;
      if (WriteFileBytes((layerDir + u"mdom.cdf").c_str(), files[i].dom) != 0) return -1;
    }
  }
  // The style records follow the layers with no count of their own, their number depending on the
  // version: none below 3, three for 3 to 5, four for 6.
  int styleCount = listVersion >= 6 ? 4 : (listVersion >= 3 ? 3 : 0);
  for (int s = 0; s < styleCount; ++s) {
    std::vector<BYTE> bytes = LayerRecordBytes(desc.styles[s], listVersion);
    list.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  }
  if (WriteFileBytes(Join(folder, u"layers.cdf").c_str(), list.bytes) != 0) return -1;

  // Attribute tables and "bases.txt".
  std::string bases;
  // Adds three lines to "bases.txt" (name, kind, file) and writes the table: the default house
  // table gives "Дома", "1", "houses.tbl". An empty file name skips the table and counts as
  // success.
  auto listTable = [&](const TableDesc& table, int kind, const std::vector<BYTE>& bytes) -> int {
    if (table.file.empty()) return 0;
    AddLine(&bases, To8(table.displayName));
    AddLine(&bases, std::to_string(kind));
    AddLine(&bases, table.file);
    return WriteFileBytes(Join(folder, ToWideText(table.file)).c_str(), bytes);
  };
  if (!desc.houses.empty() && listTable(desc.houseTable, 1, HouseTableBytes(desc.houses, files)) != 0) return -1;
  if (!desc.streets.empty() && listTable(desc.streetTable, 2, NamedTableBytes(desc.streets, files)) != 0) return -1;
  // Unlike houses and streets, these tables are written even without rows.
  for (const ObjectTableDesc& table : desc.objectTables) {
    if (listTable(table.table, 3, NamedTableBytes(table.rows, files)) != 0) return -1;
  }
  // Written after the tables, once their lines are collected; with no tables it is an empty file.
  // The links file below is likewise written in any case.
  if (WriteFileBytes(Join(folder, u"bases.txt").c_str(), Bytes(bases)) != 0) return -1;

  std::string links;
  for (const LayerBaseLink& link : desc.layerBases) {
    AddLine(&links, std::to_string(link.layerNumber));
    AddLine(&links, link.file);
  }
  if (WriteFileBytes(Join(folder, u"layrbase.txt").c_str(), Bytes(links)) != 0) return -1;
  if (WriteRouteFiles(desc, folder) != 0) return -1;
  if (!desc.helpFiles.empty()) {
    const std::u16string help = Join(folder, u"HelpCE");
    // The folder is created just when its attributes cannot be read, so writing into an existing
    // map set again works.
    if (GetFileAttributesW(help.c_str()) == INVALID_FILE_ATTRIBUTES && CreateDirectoryW(help.c_str(), nullptr) == 0) {
      return -1;
    }
    for (const auto& [name, text] : desc.helpFiles) {
      if (WriteFileBytes((help + u"\\" + Utf8ToUtf16(name)).c_str(), Bytes(text)) != 0) return -1;
    }
  }
  if (WriteOwnRoutes(desc, folder) != 0 || WriteBaseObjects(desc, folder) != 0) return -1;
  return WriteBookmarkFiles(desc, folder);
}

}  // namespace mapset
