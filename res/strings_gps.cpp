// The string table entries of GPS and voice guidance. None yet; the first
// one, as in the other parts, goes into
//   constexpr ResourceItem kStrings[] = {FWR_STRING(id, "text")};
// with the part returning PartOf(kStrings).
#include "res/resource_parts.h"

ResourcePart GpsStrings() { return {}; }
