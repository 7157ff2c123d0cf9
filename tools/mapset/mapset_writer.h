// Writes complete map sets from a description in code, in the byte layouts
// the map engine reads: "config.cdf", "fonts.cdf", "layers.cdf", each layer
// folder's "mlay.cdf", "mdom.cdf" and "mvect.cdf", "bases.txt",
// "layrbase.txt", the house, street and object tables, the road graph
// ("cdf.grf" or "kdf.grf"), the route files ("marp.pmr", "cdf.pmr"), the
// bookmark file "mark.cdf" and the voice notes of its "soundz" folder, the
// user's own routes "gmar.cdf" and the object list "baseobj.txt".
//
// Test and demo tooling: it shares the record definitions of the map data
// and writes through the system's own writers where they exist.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "core/map_object_record.h"
#include "core/stream.h"
#include "mapdata/fonts_file.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_config.h"
#include "mapdata/object_id.h"
#include "routing/my_routes_base.h"
#include "search/bookmark_store_base.h"
#include "tools/mapset/route_files_writer.h"

namespace mapset {

// A stream over a growing block of memory (reads from the position).
class MemoryStream : public StreamBase {
 public:
  std::int32_t Write(const void* source, std::int32_t n) override;
  std::int32_t Read(void* destination, std::int32_t n) override;
  int ReadByte(BYTE* p) override;
  std::int32_t GetSize() override { return static_cast<std::int32_t>(bytes.size()); }
  std::int32_t Seek(std::int32_t offset) override;
  const BYTE* DataAt(std::int32_t offset) override;

  std::vector<BYTE> bytes;
  std::size_t position = 0;
};

// One map object. Points by type: 1 for a point, 2 for a segment, 4 for a
// quadrilateral (101, 104), the ring or line for the others; a compound
// (107) holds its area ring (an 8-bit stepped part of type 102). Stepped
// types store each step as previous point - next point, which must fit the
// type's step width.
struct ObjectDesc {
  std::uint8_t type = kObjPoint;
  std::vector<IntPoint> points;
  std::string name;   // UTF-8; stored 8-bit in the language set's code page
  bool inRun = true;  // stored in the run of the first cell it meets;
                      // false: only referenced from every cell it meets
  std::uint32_t partOffset = 12;  // compound: where its part starts (at least 8;
                                  // the bytes from 8 on are zero)
};

struct LayerDesc {
  LayerRecord record;        // Id, Name, FileStem, styles; written as given
  bool keepMapBank = false;  // false: the map-bank block comes from the configuration
  std::vector<ObjectDesc> objects;
  int recordFileVersion = 6;      // "mlay.cdf" format version; -1 writes none
  bool writeData = true;          // "mvect.cdf" and "mdom.cdf"
  std::uint32_t domColumns = 0;   // grid size written to "mdom.cdf"; 0: the grid's
  std::uint32_t domRows = 0;
  bool listed = true;  // false: the folder is written, "layers.cdf" leaves it out
};

// An attribute-table key: object `object` of layer index `layer`, or the
// raw value when layer < 0.
struct TableKey {
  int layer = -1;
  int object = -1;
  ObjectId raw = 0;
};
struct NamedRow {
  TableKey key;
  std::string name;
};
struct HouseRow {
  TableKey key;
  TableKey street;
  std::string number;
};
struct TableDesc {
  std::string displayName;  // UTF-8
  std::string file;         // relative to the map folder
};
struct ObjectTableDesc {
  TableDesc table;
  std::vector<NamedRow> rows;
};
struct LayerBaseLink {
  int layerNumber;
  std::string file;
};

// One bookmark of "mark.cdf".
struct BookmarkDesc {
  IntPoint at;
  std::int16_t sign = 1;
  std::string name;           // UTF-8; stored 8-bit, cut to 53 bytes
  std::int32_t radius = 100;  // alert radius; negative: no alert
  std::string sound;          // voice-note file name in "soundz", stored as given
  std::uint8_t role = 0;
};

// A voice note of the "soundz" folder: a tone, 8-bit mono PCM, in the layout
// the recorder writes (a 46-byte header).
struct SoundDesc {
  std::string file;  // name in "soundz"
  int milliseconds = 400;
  int rate = 11025;       // samples a second
  int frequency = 880;    // of the tone, Hz
};

// One of the user's own routes in "gmar.cdf".
struct OwnRouteDesc {
  std::string name;  // UTF-8; stored 8-bit
  bool shown = true;
  std::vector<BookmarkDesc> points;
};

// The bookmark file's forms.
inline constexpr int kMarkNone = 0;  // no "mark.cdf"
inline constexpr int kMarkZk11 = 11;
inline constexpr int kMarkZk10 = 10;  // the older form: 64-byte records, no radius or sound

struct MapSetDesc {
  MapSetDesc();

  MapConfig config;
  bool binaryHeader = false;  // "config.cdf" with the binary header form
  bool writeFonts = true;
  FontSpec fonts[3];
  std::uint32_t fontWords[3] = {0, 0, 0};
  std::vector<LayerDesc> layers;
  LayerRecord styles[4];
  int listVersion = 6;  // "layers.cdf" format version 0..6
  TableDesc houseTable;
  std::vector<HouseRow> houses;
  TableDesc streetTable;
  std::vector<NamedRow> streets;
  std::vector<ObjectTableDesc> objectTables;
  std::vector<LayerBaseLink> layerBases;
  int markForm = kMarkNone;  // "mark.cdf" is written in this form
  std::vector<BookmarkDesc> bookmarks;
  std::vector<SoundDesc> sounds;  // written into "soundz" (made when there are any)
  // Files of the help folder "HelpCE" (made when there are any): name and
  // contents.
  std::vector<std::pair<std::string, std::string>> helpFiles;
  // The road graph in the file chosen (an exchange file with coordinates
  // times the configuration's unit factor).
  GraphFile graphFile = GraphFile::kNone;
  RoadGraphDesc roadGraph;
  bool writeCurrentRoute = false;
  RouteDesc currentRoute;
  bool writeSavedRoutes = false;
  std::vector<RouteDesc> savedRoutes;
  // "gmar.cdf": the own routes, the index of the current one and the ruler
  // line, kept with the measure mode on when it has points.
  bool writeOwnRoutes = false;
  std::vector<OwnRouteDesc> ownRoutes;
  int currentOwnRoute = -1;
  std::vector<BookmarkDesc> ruler;
  RouteDisplayStyle ownRouteStyle;  // the store's defaults unless changed
  // "baseobj.txt" (written when there are lines): the header line and the
  // objects' lines, UTF-8, stored 8-bit.
  std::string baseObjectsHeader;
  std::vector<std::string> baseObjects;
};

// The packed record of one object (padded to a multiple of 4); -1 when the
// points do not suit the type or a step does not fit.
int EncodeObjectRecord(const ObjectDesc& object, std::vector<BYTE>* out);

// The tile grid "config.cdf" gives (non-positive grid values become 128).
TileGrid GridOf(const MapConfig& config);

struct LayerFiles {
  std::vector<BYTE> vect;
  std::vector<BYTE> dom;
  std::vector<ObjectId> ids;  // per object of the description
};
// Lays the objects out: runs cell by cell, row by row, then the objects
// that are only referenced. 0 or -1.
int BuildLayerFiles(const LayerDesc& layer, const TileGrid& grid, LayerFiles* files);

// The id the writer gives object `object` of layer index `layer`, 0 when
// there is none.
ObjectId ObjectIdOf(const MapSetDesc& desc, int layer, int object);

// A layer record in the layout of a format version 0..6.
std::vector<BYTE> LayerRecordBytes(const LayerRecord& record, int version);

// Writes the whole map set into the folder (system path ending with "\",
// created when missing). 0, or -1 at the first file that cannot be written.
int WriteMapSet(const MapSetDesc& desc, const WCHAR* folder);

// The 332-byte record of a bookmark: x, y, sign, name, radius, sound and
// role as described, everything else 0.
PointRecord BookmarkRecord(const BookmarkDesc& bookmark);
// The bytes of "mark.cdf" with the bookmarks in the form kMarkZk11 ("zk11",
// 332, records) or kMarkZk10 ("zk10", 64, the first 64 bytes of each);
// empty for another form.
std::vector<BYTE> MarkFileBytes(const std::vector<BookmarkDesc>& bookmarks, int form);
// The bytes of a voice-note WAV file.
std::vector<BYTE> WaveFileBytes(const SoundDesc& sound);
// Writes "mark.cdf" (unless the form is kMarkNone) and the voice notes into
// "soundz" of the folder (system path ending with "\"); 0 or -1.
int WriteBookmarkFiles(const MapSetDesc& desc, const WCHAR* folder);

// Writes "gmar.cdf" through the own-routes store when the description asks
// for it; 0 or -1.
int WriteOwnRoutes(const MapSetDesc& desc, const WCHAR* folder);
// Writes "baseobj.txt" through the line file when there are lines; 0 or -1.
int WriteBaseObjects(const MapSetDesc& desc, const WCHAR* folder);

// Writes a file whole (system path); 0 or -1.
int WriteFileBytes(const WCHAR* path, const std::vector<BYTE>& bytes);

// A small town: streets with houses, a river, a park, signs.
MapSetDesc SampleTown();

}  // namespace mapset
