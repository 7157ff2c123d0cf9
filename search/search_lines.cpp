/*
 * Builds the display lines of search results and runs a name search through streets, object tables
 * and bookmarks, in that order. CollectSearchHits stores each match as a kind, a position and
 * ready text, not as a pointer. HitRecord and HitBookmark turn that position back into a record,
 * so they must be given the same database or list that was searched. SearchPattern makes the
 * upper-case 8-bit form of a typed text.
 */
#include "search/search_lines.h"

#include <cstring>

#include "core/codepage.h"
#include "core/resstring.h"
#include "platform/text/wstr.h"
#include "res/strings_search.h"
#include "search/table_walkers.h"

namespace {

// 8-bit text widened into at most size - 1 characters.
std::u16string Widened(const char* text, int size) {
  // A size below 1 would leave no room even for the terminator.
  if (text == nullptr || size < 1) return u"";
  std::vector<WCHAR> wide(static_cast<std::size_t>(size), 0);
  ToWide(text, static_cast<int>(std::strlen(text)), wide.data(), size);
  return std::u16string(wide.data());
}

std::u16string Loaded(const TextEntry& text) {
  ResString s;
  s.Load(text);
  return s.GetText();
}

// A bookmark's name within its field, terminated or not.
std::string BookmarkName(const PointRecord& point) {
  return std::string(point.name, strnlen(point.name, sizeof point.name));
}

}  // namespace

std::u16string StreetLine(const StreetTable* table, const BYTE* record) {
  return Widened(RecordName(table, record), kSearchLineSize);
}

std::u16string HouseLine(const HouseTable* table, const BYTE* record) {
  WCHAR line[kHouseLineSize] = {};
  const char* text = HouseText(table, record);
  if (text == nullptr) return u"";
  ToWide(text, static_cast<int>(std::strlen(text)), line, kHouseLineSize);
  PadHouseNumber(line, kHouseLineSize);
  return line;
}

std::string SearchPattern(const WCHAR* text) {
  char pattern[kSearchLineSize + 1] = {};
  if (text != nullptr) FromWide(text, static_cast<int>(wcslen(text)), pattern, sizeof pattern);
  UpperText8(pattern);
  return pattern;
}

void CollectSearchHits(AttrDatabase* database, const PointRecordArray* bookmarks, const char* pattern, int anywhere,
                       std::vector<SearchHit>* hits) {
  if (hits == nullptr || pattern == nullptr) return;
  if (database != nullptr) {
    const std::u16string address = u" (" + Loaded(txt::kAddressKind) + u") ";
    const StreetTable* streets = database->Streets();
    std::int32_t position = 0;
    std::int32_t offset = 0;
    // The variable position carries the walk from one call to the next, while offset receives the
    // place of the record just found; the hit keeps offset because HitRecord reads the record from
    // there.
    while (const BYTE* record = FindNextStreetByName(streets, pattern, &position, anywhere, &offset)) {
      SearchHit hit;
      hit.kind = SearchHit::kStreet;
      hit.offset = offset;
      hit.name = Widened(RecordName(streets, record), kSearchLineSize);
      hit.line = hit.name + address;
      hits->push_back(std::move(hit));
    }
    for (int t = 0; t < database->GetObjectTableCount(); ++t) {
      ObjectTable* table = database->GetObjectTable(t);
      // A missing table is skipped but still counted, so hit.table remains a valid argument for
      // GetObjectTable.
      if (table == nullptr) continue;
      const std::u16string display = table->DisplayName();
      const int displayLength = static_cast<int>(display.size());
      // A long display name leaves no room: the name goes alone.
      const bool withTable = displayLength < 122;
      // The 10 covers the brackets and spaces with some to spare. A display name of 20 characters
      // leaves a name size of kSearchLineSize - 30, terminator included; at 121 the table is still
      // shown, at 122 it is left out.
      const int nameSize = withTable ? kSearchLineSize - (displayLength + 10) : kSearchLineSize;
      // Each table is walked from its start, so the cursor left by the previous walk must be
      // reset.
      position = 0;
      while (const BYTE* record = FindNextRecordByName(table, pattern, &position, anywhere, &offset)) {
        SearchHit hit;
        hit.kind = SearchHit::kObject;
        hit.table = t;
        hit.offset = offset;
        const char* name = RecordName(table, record);
        // The hit keeps the name at the full line size, even where the displayed line has to cut
        // it shorter to fit the table.
        hit.name = Widened(name, kSearchLineSize);
        hit.line = withTable ? Widened(name, nameSize) + u" (" + display + u") " : hit.name;
        hits->push_back(std::move(hit));
      }
    }
  }
  if (bookmarks != nullptr) {
    const std::u16string suffix = Loaded(txt::kBookmarkHitSuffix);
    int index = 0;
    while (const PointRecord* point = bookmarks->FindByName(pattern, &index, anywhere)) {
      SearchHit hit;
      hit.kind = SearchHit::kBookmark;
      // FindByName leaves index one past the match, ready for the next call: a match at 3 leaves
      // 4, and the hit stores 3.
      hit.offset = index - 1;
      hit.name = Widened(BookmarkName(*point).c_str(), kSearchLineSize);
      hit.line = hit.name + suffix;
      hits->push_back(std::move(hit));
    }
  }
}

const BYTE* HitRecord(AttrDatabase* database, const SearchHit& hit) {
  if (database == nullptr) return nullptr;
  const NamedTable* table = nullptr;
  // A bookmark hit matches neither kind, so table stays null and the result is none.
  if (hit.kind == SearchHit::kStreet) table = database->Streets();
  if (hit.kind == SearchHit::kObject) table = database->GetObjectTable(hit.table);
  if (table == nullptr || table->Start() == nullptr || hit.offset < 0) return nullptr;
  std::int32_t length = 0;
  const BYTE* record = table->RecordAtCursor(hit.offset, &length);
  // A record whose name cannot be obtained counts as no record.
  return RecordName(table, record) != nullptr ? record : nullptr;
}

const PointRecord* HitBookmark(const PointRecordArray* bookmarks, const SearchHit& hit) {
  if (bookmarks == nullptr || hit.kind != SearchHit::kBookmark) return nullptr;
  // The offset is checked against the current count, as the list may have become shorter since the
  // search: with 3 bookmarks only 0 to 2 resolve.
  return hit.offset >= 0 && hit.offset < bookmarks->Count() ? bookmarks->At(hit.offset) : nullptr;
}
