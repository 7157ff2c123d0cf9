// fwr-query find MAPSET TEXT [--anywhere]: the general search of the map
// set: the streets, then the records of each object table, then the
// bookmarks, whose names begin with TEXT (contain it, with --anywhere), one
// line each: "<kind> <name> x=<x> y=<y>" with kind "street", "object" or
// "bookmark" and the place in map units: the centre of the object of the
// key ("x=- y=-" when the key names no object), or the bookmark's point.
// An empty TEXT is refused, as the dialog refuses it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/resstring.h"
#include "platform/text/utf.h"
#include "res/strings_search.h"
#include "search/search_lines.h"
#include "tools/query/commands.h"
#include "tools/query/map_lookup.h"

int FindCommand(int argc, char** argv) {
  std::vector<const char*> words;
  int anywhere = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--anywhere") == 0) {
      anywhere = 1;
    } else {
      words.push_back(argv[i]);
    }
  }
  if (words.size() != 2) {
    std::fprintf(stderr, "usage: fwr-query find MAPSET TEXT [--anywhere]\n");
    return 2;
  }
  const std::string pattern = SearchPattern(Utf8ToUtf16(words[1]).c_str());
  if (pattern.empty()) {
    std::fprintf(stderr, "fwr-query: %s\n", Utf16ToUtf8(txt::kNoSearchText.fallback).c_str());
    return 2;
  }
  MapLookup map;
  if (map.Open(words[0]) != 0) return 1;
  std::vector<SearchHit> hits;
  CollectSearchHits(&map.Database(), &map.Bookmarks(), pattern.c_str(), anywhere, &hits);
  for (const SearchHit& hit : hits) {
    if (const PointRecord* point = HitBookmark(&map.Bookmarks(), hit)) {
      std::printf("bookmark %s x=%d y=%d\n", Utf8(hit.name).c_str(), point->x, point->y);
      continue;
    }
    const BYTE* record = HitRecord(&map.Database(), hit);
    if (record == nullptr) continue;
    const char* kind = hit.kind == SearchHit::kStreet ? "street" : "object";
    std::printf("%s %s %s\n", kind, Utf8(hit.name).c_str(),
                PlaceOf(&map, static_cast<ObjectId>(TableFile::Key(record))).c_str());
  }
  return 0;
}
