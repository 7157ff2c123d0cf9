// The string table entries of search and bookmarks: (id, UTF-8 text), in id order.
#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {
    // Bookmarks.
    FWR_STRING(41233, "Невозможно добавить закладку"),
};

}  // namespace

ResourcePart SearchStrings() { return PartOf(kStrings); }
