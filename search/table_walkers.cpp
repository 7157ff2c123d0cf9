/*
 * Walks the variable-length records of a mapped table by byte offset, stepping from one to the
 * next by the record's own length. The walks, by name or by street key, and the text lookups for a
 * single record pass through TrustedRecord, which vouches for the text's terminator before anybody
 * reads it as a string. Callers keep the position between calls, so repeating a walk yields the
 * next match. PadHouseNumber stands apart and works on a caller's own text buffer.
 */
#include "search/table_walkers.h"

#include <cstring>

#include "core/codepage.h"

namespace {

// Where the text of a record starts: named tables hold key (4), length (2),
// name; house tables key (4), street key (4), length (2), house text.
constexpr int kNamedTextOffset = 6;
constexpr int kHouseTextOffset = 10;

// The text of the record at the cursor and the record's length, when the
// walk may read it: the record lies whole in the table and its text ends
// within it.
const BYTE* TrustedRecord(const TableFile* table, std::int32_t cursor, int textOffset, std::int32_t* length,
                          const char** text) {
  const BYTE* record = table->RecordAtCursor(cursor, length);
  if (record == nullptr) return nullptr;
  const BYTE* start = record + textOffset;
  // The search stays within the record: with length 10 and textOffset 6 only 4 bytes are looked
  // at, so "abc" with its zero passes and "abcd" does not. The subtraction relies on
  // RecordAtCursor having refused records shorter than their fixed part.
  if (std::memchr(start, 0, static_cast<std::size_t>(*length - textOffset)) == nullptr) return nullptr;
  *text = reinterpret_cast<const char*>(start);
  return record;
}

const BYTE* FindNextByName(const TableFile* table, const char* pattern, std::int32_t* position, int anywhere,
                           std::int32_t* offset) {
  if (table == nullptr || position == nullptr || pattern == nullptr) return nullptr;
  // The walk moves a local copy, so a failed search leaves the caller's position alone. With
  // records of 10 and 12 bytes and a match in the second, *offset becomes 10 and *position 22.
  std::int32_t cursor = *position;
  std::int32_t length = 0;
  const char* name = nullptr;
  for (const BYTE* record = TrustedRecord(table, cursor, kNamedTextOffset, &length, &name); record != nullptr;
       record = TrustedRecord(table, cursor, kNamedTextOffset, &length, &name)) {
    // MatchText8 returns 0 for a match.
    if (MatchText8(name, pattern, anywhere) == 0) {
      if (offset != nullptr) *offset = cursor;
      *position = cursor + length;
      return record;
    }
    cursor += length;
  }
  return nullptr;
}

}  // namespace

const BYTE* FindNextStreetByName(const StreetTable* table, const char* pattern, std::int32_t* position, int anywhere,
                                 std::int32_t* offset) {
  return FindNextByName(table, pattern, position, anywhere, offset);
}

const BYTE* FindNextRecordByName(const ObjectTable* table, const char* pattern, std::int32_t* position, int anywhere,
                                 std::int32_t* offset) {
  return FindNextByName(table, pattern, position, anywhere, offset);
}

// Unlike the name walk, a failed search moves *position to the table's end, also when a damaged
// record stopped it, so a repeated call finds nothing more.
const BYTE* FindNextRecordByKey(const HouseTable* table, std::int32_t streetKey, std::int32_t* position,
                                std::int32_t* offset) {
  if (table == nullptr || position == nullptr) return nullptr;
  std::int32_t cursor = *position;
  std::int32_t length = 0;
  const char* text = nullptr;
  for (const BYTE* record = TrustedRecord(table, cursor, kHouseTextOffset, &length, &text); record != nullptr;
       record = TrustedRecord(table, cursor, kHouseTextOffset, &length, &text)) {
    if (HouseTable::StreetKey(record) == streetKey) {
      if (offset != nullptr) *offset = cursor;
      *position = cursor + length;
      return record;
    }
    cursor += length;
  }
  *position = table->Start() != nullptr ? static_cast<std::int32_t>(table->End() - table->Start()) : 0;
  return nullptr;
}

namespace {

const char* TrustedText(const TableFile* table, const BYTE* record, int textOffset) {
  if (table == nullptr || record == nullptr || table->Start() == nullptr || record < table->Start() ||
      record >= table->End()) {
    return nullptr;
  }
  std::int32_t length = 0;
  const char* text = nullptr;
  // The pointer is turned back into a cursor so that a single record passes the same checks as in
  // a walk.
  const auto cursor = static_cast<std::int32_t>(record - table->Start());
  return TrustedRecord(table, cursor, textOffset, &length, &text) != nullptr ? text : nullptr;
}

}  // namespace

const char* RecordName(const NamedTable* table, const BYTE* record) {
  return TrustedText(table, record, kNamedTextOffset);
}

const char* HouseText(const HouseTable* table, const BYTE* record) {
  return TrustedText(table, record, kHouseTextOffset);
}

int PadHouseNumber(WCHAR* text, int size) {
  if (text == nullptr || size < 1) return -1;
  int length = 0;
  while (length < size && text[length] != 0) ++length;
  if (length >= size) return -1;
  auto digit = [](WCHAR c) { return c >= u'0' && c <= u'9'; };
  int d0 = 0;
  while (d0 < length && !digit(text[d0])) ++d0;
  if (d0 == length) return -1;
  int d1 = d0;
  while (d1 + 1 < length && digit(text[d1 + 1])) ++d1;
  int blanks = 0;
  // Stops before index 0: "а 12" has one counted blank and gets 4 - 2 - 1 = 1 more, while the
  // leading blank of " 5" does not count and three are added.
  for (int i = d0 - 1; i >= 1 && text[i] == u' '; --i) ++blanks;
  const int pad = 4 - (d1 - d0 + 1) - blanks;
  if (pad <= 0 || length + pad + 1 > size) return -1;
  // Copies from the end backwards, terminator included, so that no character is overwritten before
  // it has moved.
  for (int i = length; i >= d0; --i) text[i + pad] = text[i];
  for (int i = 0; i < pad; ++i) text[d0 + i] = u' ';
  return 0;
}
