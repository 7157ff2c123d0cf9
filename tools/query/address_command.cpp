// fwr-query address MAPSET STREET [HOUSE] [--anywhere]: the address search
// of the map set. Without HOUSE, every street whose name begins with
// STREET (contains it, with --anywhere; an empty STREET lists them all),
// one line each: "street <name> x=<x> y=<y>", the centre of the street's
// object in map units ("x=- y=-" when the key names no object). With
// HOUSE, the houses of those streets whose text is HOUSE (case folded):
// "house <street> <house> x=<x> y=<y>". Streets and houses come in the
// order of their tables.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "platform/text/utf.h"
#include "search/search_lines.h"
#include "search/table_walkers.h"
#include "tools/query/commands.h"
#include "tools/query/map_lookup.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: fwr-query address MAPSET STREET [HOUSE] [--anywhere]\n");
  return 2;
}

std::string Text8ToUtf8(const char* text) {
  if (text == nullptr) return "";
  std::vector<WCHAR> wide(std::strlen(text) + 1, 0);
  ToWide(text, static_cast<int>(std::strlen(text)), wide.data(), static_cast<int>(wide.size()));
  return Utf16ToUtf8(wide.data());
}

}  // namespace

int AddressCommand(int argc, char** argv) {
  std::vector<const char*> words;
  int anywhere = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--anywhere") == 0) {
      anywhere = 1;
    } else {
      words.push_back(argv[i]);
    }
  }
  if (words.size() < 2 || words.size() > 3) return Usage();
  MapLookup map;
  if (map.Open(words[0]) != 0) return 1;
  const std::string pattern = SearchPattern(Utf8ToUtf16(words[1]).c_str());
  std::string house8;
  if (words.size() == 3) {
    house8 = SearchPattern(Utf8ToUtf16(words[2]).c_str());
  }
  const StreetTable* streets = map.Database().Streets();
  const HouseTable* houses = map.Database().Houses();
  std::int32_t position = 0;
  while (const BYTE* street = FindNextStreetByName(streets, pattern.c_str(), &position, anywhere)) {
    const std::string name = Text8ToUtf8(RecordName(streets, street));
    const auto key = static_cast<ObjectId>(TableFile::Key(street));
    if (words.size() == 2) {
      std::printf("street %s %s\n", name.c_str(), PlaceOf(&map, key).c_str());
      continue;
    }
    std::int32_t at = 0;
    while (const BYTE* house = FindNextRecordByKey(houses, TableFile::Key(street), &at)) {
      const char* text = HouseText(houses, house);
      if (EqualNoCase8(text, house8.c_str()) != 0) continue;
      std::printf("house %s %s %s\n", name.c_str(), Text8ToUtf8(text).c_str(),
                  PlaceOf(&map, static_cast<ObjectId>(TableFile::Key(house))).c_str());
    }
  }
  return 0;
}
