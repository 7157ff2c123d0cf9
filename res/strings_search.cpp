// The string table entries of search and bookmarks: (id, UTF-8 text).
#include "res/strings_search.h"

#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {FWR_SEARCH_TEXTS(FWR_TABLE_TEXT) FWR_SEARCH_DIALOG_TEXTS(FWR_TABLE_TEXT)};

}  // namespace

ResourcePart SearchStrings() { return PartOf(kStrings); }
