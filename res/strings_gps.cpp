// The string table entries of GPS and voice guidance: (id, UTF-8 text). None
// yet; with the first one the part becomes, as in the others,
//   constexpr ResourceItem kStrings[] = {FWR_GPS_TEXTS(FWR_TABLE_TEXT)};
//   ResourcePart GpsStrings() { return PartOf(kStrings); }
#include "res/strings_gps.h"

#include "res/resource_parts.h"

ResourcePart GpsStrings() { return {}; }
