// fwr-query find MAPSET TEXT [--anywhere]: the general search of the map
// set: the streets, then the records of each object table, whose names
// begin with TEXT (contain it, with --anywhere), one line each:
// "<kind> <name> x=<x> y=<y>" with kind "street" or "object" and the
// centre of the object of its key in map units ("x=- y=-" when the key
// names no object). An empty TEXT is refused, as the dialog refuses it.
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
  CollectSearchHits(&map.Database(), nullptr, pattern.c_str(), anywhere, &hits);
  for (const SearchHit& hit : hits) {
    const BYTE* record = HitRecord(&map.Database(), hit);
    if (record == nullptr) continue;
    const char* kind = hit.kind == SearchHit::kStreet ? "street" : "object";
    std::printf("%s %s %s\n", kind, Utf8(hit.name).c_str(),
                PlaceOf(&map, static_cast<ObjectId>(TableFile::Key(record))).c_str());
  }
  return 0;
}
