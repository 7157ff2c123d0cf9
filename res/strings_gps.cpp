// The string table entries of GPS and voice guidance: (id, UTF-8 text).
#include "res/strings_gps.h"

#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {FWR_GPS_TEXTS(FWR_TABLE_TEXT)};

}  // namespace

ResourcePart GpsStrings() { return PartOf(kStrings); }
