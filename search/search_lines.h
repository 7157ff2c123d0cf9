// The lines of the search lists: a street or house of the address search,
// and the hits of the general search (streets, objects of every object
// table and bookmarks found by one text), each with where its record lies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/attr_db.h"
#include "platform/text/wintypes.h"
#include "search/bookmark_store_base.h"

// Characters of a search line, its text and the typed search text; of a
// house line.
inline constexpr int kSearchLineSize = 132;
inline constexpr int kHouseLineSize = 80;

// The street's name as its line shows it (at most kSearchLineSize - 1
// characters); "" for a record the walks do not trust.
std::u16string StreetLine(const StreetTable* table, const BYTE* record);
// The house's text, its number right-aligned (PadHouseNumber).
std::u16string HouseLine(const HouseTable* table, const BYTE* record);

// One hit of the general search.
struct SearchHit {
  enum Kind { kStreet, kObject, kBookmark };
  Kind kind = kStreet;
  // The object table's index (objects only).
  int table = 0;
  // The record's offset in its table; for a bookmark its index in the list.
  std::int32_t offset = 0;
  // The name found, and the line: the name and its kind, " (адрес) ", the
  // table's display name in parentheses or " ( закладки )".
  std::u16string name;
  std::u16string line;
};

// The 8-bit search text of a typed text: at most 132 bytes, upper case by
// the language set.
std::string SearchPattern(const WCHAR* text);

// Every street, then every record of each object table in the database's
// order, then every bookmark whose name matches the 8-bit pattern (as the
// table walks match, anywhere or from the start), appended to hits. A table
// walk ends at a damaged record with the hits before it.
void CollectSearchHits(AttrDatabase* database, const PointRecordArray* bookmarks, const char* pattern, int anywhere,
                       std::vector<SearchHit>* hits);

// The record a street or object hit stands for; none for another kind or
// when the hit no longer names a record.
const BYTE* HitRecord(AttrDatabase* database, const SearchHit& hit);
// The bookmark a bookmark hit stands for; none otherwise.
const PointRecord* HitBookmark(const PointRecordArray* bookmarks, const SearchHit& hit);
