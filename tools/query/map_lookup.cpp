/*
 * Opens the folder of a map set and tells where its objects lie. Open loads the configuration
 * first, because the layer list is read with it, then opens the data of each listed layer, the
 * attribute tables and the bookmarks. Centre picks the layer an object id belongs to and takes the
 * middle of the record's bounds, and PlaceOf turns that into the text the subcommands print. Until
 * Open has run there are no layers, and no id has a place.
 */
#include "tools/query/map_lookup.h"

#include <cstdio>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/map_object_record.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"
#include "search/mark_file.h"

int MapLookup::Open(const char* folder) {
  std::u16string path = SystemPathFromNative(folder != nullptr ? folder : "");
  if (path.empty()) return -1;
  // File names are appended directly from here on, so the path must end with a separator.
  if (path.back() != u'\\') path += u'\\';
  SetLangSet(1);
  if (config_.Load((path + u"config.cdf").c_str()) != 0) {
    std::fprintf(stderr, "fwr-query: no map set in %s\n", folder);
    return -1;
  }
  int version = 0;
  if (ReadLayerList(&layers_, (path + u"layers.cdf").c_str(), path.c_str(), u"mlay.cdf", &config_, &version) != 0) {
    std::fprintf(stderr, "fwr-query: the layer list of %s cannot be read\n", folder);
    return -1;
  }
  // A layer whose files are missing leaves its objects without a place.
  for (int i = 0; i < layers_.Count(); ++i) {
    const LayerRecord* record = layers_.At(i);
    if (record == nullptr) continue;
    const std::u16string stem = path + record->FileStem + u"\\";
    auto data = std::make_unique<LayerData>();
    if (data->Open(record->Id, (stem + u"mvect.cdf").c_str(), (stem + u"mdom.cdf").c_str()) == 0) {
      // Only layers that opened are kept, so positions in data_ need not match those in the layer
      // list; Centre therefore compares layer numbers.
      data_.push_back(std::move(data));
    }
  }
  if (database_.LoadList(path.c_str(), u"bases.txt", &groups_) != 0) {
    std::fprintf(stderr, "fwr-query: the attribute tables of %s cannot be read\n", folder);
    return -1;
  }
  const std::u16string marks = path + u"mark.cdf";
  // Bookmarks are optional: a missing file is passed over, and an unreadable one is reported but
  // Open still returns 0.
  if (FileExists(marks.c_str()) && ReadMarkFile(marks.c_str(), &bookmarks_, nullptr) != 0) {
    std::fprintf(stderr, "fwr-query: the bookmarks of %s cannot be read\n", folder);
  }
  return 0;
}

bool MapLookup::Centre(ObjectId id, std::int32_t* x, std::int32_t* y) {
  for (const auto& data : data_) {
    // Only the low 8 bits of the layer number are compared with the layer part of the id.
    if ((data->LayerNumber & 0xFF) != ObjectLayer(id)) continue;
    std::size_t avail = 0;
    const BYTE* record = data->RecordAt(id, &avail);
    IntRect box{};
    // The search ends at the first matching layer, found or not, and x and y are written only on
    // success. The bounds are added in 64 bits below, since two large 32-bit coordinates could
    // overflow; 10 and 21 give 15.
    if (record == nullptr || GetRecordBounds(record, avail, &box) != 0) return false;
    *x = static_cast<std::int32_t>((static_cast<std::int64_t>(box.x1) + box.x2) / 2);
    *y = static_cast<std::int32_t>((static_cast<std::int64_t>(box.y1) + box.y2) / 2);
    return true;
  }
  return false;
}

std::string PlaceOf(MapLookup* map, ObjectId id) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!map->Centre(id, &x, &y)) return "x=- y=-";
  return "x=" + std::to_string(x) + " y=" + std::to_string(y);
}

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }
