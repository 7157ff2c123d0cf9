// The string table entries of the map engine and its map data: (id, UTF-8
// text).
#include "res/strings_mapdata.h"

#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {FWR_MAPDATA_TEXTS(FWR_TABLE_TEXT)};

}  // namespace

ResourcePart MapdataStrings() { return PartOf(kStrings); }
