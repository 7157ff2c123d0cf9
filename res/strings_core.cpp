// The string table entries of core services: (id, UTF-8 text).
#include "res/strings_core.h"

#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {FWR_CORE_TEXTS(FWR_TABLE_TEXT)};

}  // namespace

ResourcePart CoreStrings() { return PartOf(kStrings); }
