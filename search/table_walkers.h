// The walks of the searches over the attribute tables (mapdata/attr_db.h),
// in place in the mapped files: the next street or object whose name
// matches a pattern, the next house of a street; and the alignment of the
// house numbers in the house lists.
//
// A walk ends at the end of the data and at the first record it cannot
// trust: one shorter than its fixed part or running past the end (what
// TableFile::RecordAtCursor refuses), or one whose text has no terminating
// zero within the record. A damaged table thus ends the search with what
// was found before the damage. Positions are byte offsets from the start of
// the table's data.
#pragma once

#include <cstdint>

#include "mapdata/attr_db.h"
#include "platform/text/wintypes.h"

// From *position on, the first street record whose name matches the 8-bit
// pattern (MatchText8: the name begins with it, or with anywhere non-zero
// contains it, case folded by the language set; an empty pattern matches
// every record). *position then points after the record and *offset
// (optional) at it. None at the end of the walk, *position unchanged.
const BYTE* FindNextStreetByName(const StreetTable* table, const char* pattern, std::int32_t* position, int anywhere,
                                 std::int32_t* offset = nullptr);
// The same over an object table.
const BYTE* FindNextRecordByName(const ObjectTable* table, const char* pattern, std::int32_t* position, int anywhere,
                                 std::int32_t* offset = nullptr);
// From *position on, the first house record of the street key; *position
// and *offset as above. At the end of the walk none, and *position becomes
// the table's length.
const BYTE* FindNextRecordByKey(const HouseTable* table, std::int32_t streetKey, std::int32_t* position,
                                std::int32_t* offset = nullptr);

// The name of a street or object record, or the text of a house record, as
// it lies in the record (its zero within it); none for a record of another
// table or one the walks do not trust.
const char* RecordName(const NamedTable* table, const BYTE* record);
const char* HouseText(const HouseTable* table, const BYTE* record);

// Right-aligns the first number of the text in a field of four characters
// by putting blanks before it (the blanks already there count; the first
// character of the text never does), so that a sorted list shows houses in
// numeric order: "5", "12а" and "105" get three, two and one. size is the
// buffer's, in characters. 0 when blanks were put in; -1 with the text
// unchanged when it has no digit, its number needs none, the longer text
// would not fit, or it has no terminating zero within size.
int PadHouseNumber(WCHAR* text, int size);
