// A map set opened for looking things up, as the engine opens it but
// without writing anything: its configuration, the object files of its
// layers, its attribute tables and its bookmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/attr_db.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"
#include "search/bookmark_store_base.h"

class MapLookup {
 public:
  // Opens the map set of the folder (a POSIX path); 0, or -1 after a line
  // on standard error.
  int Open(const char* folder);

  AttrDatabase& Database() { return database_; }
  // The bookmarks of "mark.cdf"; none without the file.
  const PointRecordArray& Bookmarks() const { return bookmarks_; }
  // The centre of the object's bounds in map units; false when the id names
  // no object.
  bool Centre(ObjectId id, std::int32_t* x, std::int32_t* y);

 private:
  MapConfig config_;
  LayerList layers_;
  std::vector<std::unique_ptr<LayerData>> data_;
  KeyGroups groups_;
  AttrDatabase database_;
  PointRecordArray bookmarks_;
};

// "x=<x> y=<y>" of the object's centre, "x=- y=-" without one.
std::string PlaceOf(MapLookup* map, ObjectId id);
// UTF-16 text as UTF-8.
std::string Utf8(const std::u16string& text);
