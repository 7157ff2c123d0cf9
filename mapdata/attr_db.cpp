/*
 * Reads attribute tables from mapped binary files and turns an object key into an address or a
 * name. LoadList opens the house, street and object tables named in a list file, then
 * BuildKeyGroups notes the top byte of each house and street key. GetAddressText uses that byte to
 * decide which table to search, while GetText and FindAll add the object tables. Lookups are
 * linear walks that go through RecordAtCursor, which checks the bounds, and the records they
 * return point into the table's data, so they are valid only until the table is closed.
 */
#include "mapdata/attr_db.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/map_object_record.h"
#include "core/messages.h"
#include "mapdata/dialog_factories.h"
#include "platform/text/cnum.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_mapdata.h"
#include "search/search_dialogs_base.h"

namespace {

constexpr int kListLineSize = 132;
constexpr int kAddressWorkSize = 132;

// Appends 8-bit text to a work buffer of size bytes, cut to fit.
void Append8(char* work, int size, const char* text) {
  // One byte is kept for the terminator: with size 132 and 130 bytes used, one more character
  // fits. The work buffer must already be terminated.
  int used = static_cast<int>(std::strlen(work));
  int room = size - 1 - used;
  if (room <= 0 || text == nullptr) return;
  int n = std::min(room, static_cast<int>(std::strlen(text)));
  std::memcpy(work + used, text, static_cast<std::size_t>(n));
  work[used + n] = 0;
}

// Only ends the text at its start. It accepts null, so methods call it ahead of their argument
// checks and an early return leaves an empty text.
void Clear(WCHAR* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = 0;
}

}  // namespace

// ---- TableFile ----

TableFile::TableFile() {
  displayName_[0] = 0;
  path_[0] = 0;
}

TableFile::~TableFile() { Close(); }

// Leaves start_ and end_ alone. Records can be read only after Open or ReadRecordsFrom has set
// them.
int TableFile::OpenPath(const WCHAR* path) {
  lstrcpynW(path_, path != nullptr ? path : u"", 260);
  return MappedFileStream::Open(path_);
}

// Replaces whatever was open. The path and the display name are stored before mapping and stay set
// when it fails.
int TableFile::Open(const WCHAR* path, const WCHAR* displayName) {
  Close();
  lstrcpynW(path_, path != nullptr ? path : u"", 260);
  lstrcpynW(displayName_, displayName != nullptr ? displayName : u"", 80);
  if (MappedFileStream::Open(path_) != 0) return -1;
  start_ = DataAt(0);
  // One past the last byte.
  end_ = start_ != nullptr ? start_ + GetLength() : nullptr;
  return start_ != nullptr ? 0 : -1;
}

int TableFile::Close() {
  start_ = nullptr;
  end_ = nullptr;
  return IsOpen() ? MappedFileStream::Close() : 0;
}

// Reads records from memory the caller owns, without copying, so that memory must outlive their
// use. Null data or a size below 1 leaves the table without records.
void TableFile::ReadRecordsFrom(const BYTE* data, std::int32_t size) {
  start_ = data != nullptr && size > 0 ? data : nullptr;
  end_ = start_ != nullptr ? start_ + size : nullptr;
}

// Records vary in length, so counting means walking them all. The walk ends at the first record
// that does not fit.
std::int32_t TableFile::RecordCount() const {
  std::int32_t count = 0;
  std::int32_t cursor = 0;
  std::int32_t length = 0;
  while (RecordAtCursor(cursor, &length) != nullptr) {
    ++count;
    cursor += length;
  }
  return count;
}

// Returns the record at a byte offset only if it lies wholly inside the data. The sums are 64-bit,
// since a cursor near the 32-bit limit would overflow. With 120 bytes of data, a record at 100
// with length 24 would end at 124 and gives null.
const BYTE* TableFile::RecordAtCursor(std::int32_t cursor, std::int32_t* length) const {
  if (start_ == nullptr || cursor < 0) return nullptr;
  const std::int64_t size = end_ - start_;
  const int head = TextOffset();
  if (cursor + static_cast<std::int64_t>(head) > size) return nullptr;
  const BYTE* record = start_ + cursor;
  // The length counts the whole record, head included. It is a signed 16-bit value, so a record
  // has at most 32767 bytes.
  std::int32_t n = le::I16(record + LengthOffset());
  // A length shorter than the head is refused, negative ones included; a length of zero would keep
  // the callers' loops on the same record forever.
  if (n < head || cursor + static_cast<std::int64_t>(n) > size) return nullptr;
  if (length != nullptr) *length = n;
  return record;
}

// Start with a cursor of 0 and call until null. The cursor moves past the returned record and
// stays put at the end.
const BYTE* TableFile::NextRecord(std::int32_t* cursor) {
  if (cursor == nullptr) return nullptr;
  std::int32_t length = 0;
  const BYTE* record = RecordAtCursor(*cursor, &length);
  if (record == nullptr) return nullptr;
  *cursor += length;
  return record;
}

// Searches from *cursor on. After a match the cursor stands behind the record, so calling again
// finds the next one with the same key, as FindAll does. After a miss it stands at the end of the
// data. The start of the match goes to offset, if given.
const BYTE* TableFile::FindByKey(std::int32_t key, std::int32_t* cursor, std::int32_t* offset) const {
  if (cursor == nullptr) return nullptr;
  const std::int32_t size = start_ != nullptr ? static_cast<std::int32_t>(end_ - start_) : 0;
  std::int32_t length = 0;
  for (const BYTE* record = RecordAtCursor(*cursor, &length); record != nullptr;
       record = RecordAtCursor(*cursor, &length)) {
    if (Key(record) == key) {
      if (offset != nullptr) *offset = *cursor;
      *cursor += length;
      return record;
    }
    *cursor += length;
  }
  *cursor = size;
  return nullptr;
}

// The first four bytes of a record. Lookups cast an ObjectId to the same signed type before
// comparing.
std::int32_t TableFile::Key(const BYTE* record) { return le::I32(record); }

int TableFile::RecordText8(const BYTE* record, char* buffer, int size) const {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = 0;
  // The record must come from this table; a pointer from outside its data gives an empty text.
  if (record == nullptr || record < start_ || record >= end_) return 0;
  std::int32_t length = 0;
  if (RecordAtCursor(static_cast<std::int32_t>(record - start_), &length) == nullptr) return 0;
  const int room = length - TextOffset();
  const BYTE* text = record + TextOffset();
  int n = 0;
  // The text in the file need not be terminated: the end of the record, a full buffer or a zero
  // byte stops the copy.
  while (n < room && n < size - 1 && text[n] != 0) {
    buffer[n] = static_cast<char>(text[n]);
    ++n;
  }
  buffer[n] = 0;
  return n;
}

// Reads at most 511 bytes. The returned length is taken after the conversion, as size may cut the
// text further.
int TableFile::RecordText(const BYTE* record, WCHAR* buffer, int size) const {
  Clear(buffer, size);
  if (buffer == nullptr || size < 1) return 0;
  char text[512];
  int n = RecordText8(record, text, static_cast<int>(sizeof text));
  ToWide(text, n, buffer, size);
  return static_cast<int>(wcslen(buffer));
}

// ---- NamedTable / HouseTable ----

const WCHAR* NamedTable::FieldName(int i) {
  switch (i) {
    case 0:
      return u"Key";
    case 1:
      return u"Name";
    default:
      return u"";
  }
}

int NamedTable::FieldWidth(int i) { return i == 0 ? 8 : (i == 1 ? 60 : 1); }

// Columns are numbered as in FieldName and FieldWidth; an unknown one returns -1 and leaves the
// buffer untouched.
int NamedTable::FieldText(const BYTE* record, int i, WCHAR* buffer, int size) {
  if (record == nullptr || buffer == nullptr || size < 1) return -1;
  switch (i) {
    case 0:
      // Eight hex digits with leading zeros: key 42 shows as "0000002A".
      swprintf(buffer, static_cast<std::size_t>(size), u"%08.8lX", static_cast<DWORD>(Key(record)));
      return 0;
    case 1:
      RecordText(record, buffer, size);
      return 0;
    default:
      return -1;
  }
}

const WCHAR* HouseTable::FieldName(int i) {
  switch (i) {
    case 0:
      return u"Key";
    case 1:
      return u"Key street";
    case 2:
      return u"House";
    default:
      return u"";
  }
}

int HouseTable::FieldWidth(int i) {
  switch (i) {
    case 0:
    case 1:
      return 8;
    case 2:
      return 12;
    default:
      return 1;
  }
}

// The second four bytes of a house record: the key of its street in the street table.
std::int32_t HouseTable::StreetKey(const BYTE* record) { return le::I32(record + 4); }

int HouseTable::FieldText(const BYTE* record, int i, WCHAR* buffer, int size) {
  if (record == nullptr || buffer == nullptr || size < 1) return -1;
  switch (i) {
    case 0:
    case 1:
      swprintf(buffer, static_cast<std::size_t>(size), u"%08.8lX",
               static_cast<DWORD>(i == 0 ? Key(record) : StreetKey(record)));
      return 0;
    case 2:
      RecordText(record, buffer, size);
      return 0;
    default:
      return -1;
  }
}

// ---- KeyGroups ----

namespace {

int Contains(const TypedArray<std::int32_t>& list, std::int32_t group) {
  for (std::int32_t g : list) {
    if (g == group) return 1;
  }
  return 0;
}

// Returns 1 only when the group is new and was stored; a duplicate and a failed append both give
// 0.
int AddGroup(TypedArray<std::int32_t>* list, std::int32_t group) {
  if (Contains(*list, group)) return 0;
  // An array without a grow step gets one before its first append.
  if (list->GrowStep() < 1) list->SetGrowStep(16);
  return list->Append(group) != 0 ? 1 : 0;
}

}  // namespace

int KeyGroups::InHouseTable(std::int32_t group) const { return Contains(Houses, group); }
int KeyGroups::InStreetTable(std::int32_t group) const { return Contains(Streets, group); }
int KeyGroups::AddHouseGroup(std::int32_t group) { return AddGroup(&Houses, group); }
int KeyGroups::AddStreetGroup(std::int32_t group) { return AddGroup(&Streets, group); }

// ---- AttrDatabase ----

AttrDatabase::AttrDatabase() = default;

// The object tables are owned and deleted here; groups_ belongs to the caller of LoadList.
AttrDatabase::~AttrDatabase() {
  for (int i = objectCount_ - 1; i >= 0; --i) {
    delete objects_[i];
    objects_[i] = nullptr;
  }
  objectCount_ = 0;
  streets_.Close();
  houses_.Close();
}

int AttrDatabase::Close() {
  houses_.Close();
  streets_.Close();
  for (int i = objectCount_ - 1; i >= 0; --i) {
    delete objects_[i];
    objects_[i] = nullptr;
  }
  objectCount_ = 0;
  // Stays -1 until LoadList succeeds.
  loadState_ = -1;
  return 0;
}

ObjectTable* AttrDatabase::GetObjectTable(int i) { return i >= 0 && i < objectCount_ ? objects_[i] : nullptr; }

// The numbering GetText and FindTableByPath share: 0 houses, 1 streets, then the object tables, so
// 5 is objects_[3]. An index out of range gives null.
TableRecords* AttrDatabase::GetTableRecords(int index) {
  if (index == 0) return &houses_;
  if (index == 1) return &streets_;
  return GetObjectTable(index - 2);
}

int AttrDatabase::FindTableByPath(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  for (int i = 0; i < GetTableCount(); ++i) {
    TableRecords* table = GetTableRecords(i);
    // A table with no path set is skipped; the comparison ignores case.
    if (table != nullptr && table->Path()[0] != 0 && _wcsicmp(table->Path(), path) == 0) return i;
  }
  return -1;
}

// The list has three data lines per table: display name, kind (1 houses, 2 streets, 3 objects) and
// file name. A cut-off entry or an unknown kind ends the load with -1, and the tables opened so
// far stay open. A table that cannot be loaded is reported to the user, but the result stays 0.
// The folder must end with a separator, as the names are joined without one.
int AttrDatabase::LoadList(const WCHAR* folder, const WCHAR* listFile, KeyGroups* groups) {
  Close();
  groups_ = groups;
  objectCount_ = 0;
  WCHAR listPath[MAX_PATH];
  if (folder == nullptr || listFile == nullptr ||
      swprintf(listPath, MAX_PATH, u"%s%s", folder, listFile) < 0 || !FileExists(listPath)) {
    return -1;
  }
  FileHandle list;
  if (list.OpenRead(listPath) != 0) return -1;
  int result = 0;
  char line[kListLineSize];
  while (list.ReadDataLine(line, kListLineSize) > 0) {
    WCHAR name[80];
    ToWide(line, static_cast<int>(std::strlen(line)), name, 80);
    char kindLine[kListLineSize];
    char fileLine[kListLineSize];
    if (list.ReadDataLine(kindLine, kListLineSize) <= 0 || list.ReadDataLine(fileLine, kListLineSize) <= 0) {
      result = -1;
      break;
    }
    int kind = ParseInt8(kindLine);
    UpperText8(fileLine);
    // Trailing blanks would otherwise become part of the path.
    TrimRight8(fileLine);
    WCHAR file[kListLineSize];
    ToWide(fileLine, static_cast<int>(std::strlen(fileLine)), file, kListLineSize);
    // A table name that is not a plain name ("..\\x.tbl") would load a file
    // from outside the map folder: it is refused as a missing table.
    WCHAR path[MAX_PATH];
    // When the name is refused path stays unset, so each Open below tests fits first.
    bool fits = IsPlainFileName(file) && swprintf(path, MAX_PATH, u"%s%s", folder, file) >= 0;
    if (kind == 1 || kind == 2) {
      // A second entry of the same kind replaces the first, because Open closes the table
      // beforehand.
      TableFile* table = kind == 1 ? static_cast<TableFile*>(&houses_) : static_cast<TableFile*>(&streets_);
      if (!fits || table->Open(path, name) != 0) {
        table->Close();
        ShowError(txt::kCannotLoadTable, name);
      }
    } else if (kind == 3) {
      // Keeps objects_ within its bounds. The entry's three lines are already read, so the loop
      // goes on with the next entry.
      if (objectCount_ >= kMaxObjectTables) {
        ShowError(txt::kTooManyTables, name);
        continue;
      }
      ObjectTable* table = new (std::nothrow) ObjectTable();
      if (table == nullptr || !fits || table->Open(path, name) != 0) {
        delete table;
        ShowError(txt::kCannotLoadTable, name);
        continue;
      }
      // From here on the database owns the table.
      objects_[objectCount_++] = table;
    } else {
      result = -1;
      break;
    }
  }
  if (result == 0) BuildKeyGroups();
  loadState_ = result == 0 ? 0 : -1;
  list.Close();
  return result;
}

// Needs both tables open, so LoadList calls it last and only after success.
void AttrDatabase::BuildKeyGroups() {
  if (groups_ == nullptr) return;
  std::int32_t cursor = 0;
  while (const BYTE* record = houses_.NextRecord(&cursor)) {
    // Unsigned before the shift, so the group lies in 0 to 255: key 0xC1000005 gives 193, where a
    // signed shift would give -63. GetAddressText takes the group from the same top byte.
    groups_->AddHouseGroup(static_cast<std::int32_t>(static_cast<std::uint32_t>(TableFile::Key(record)) >> 24));
  }
  cursor = 0;
  while (const BYTE* record = streets_.NextRecord(&cursor)) {
    groups_->AddStreetGroup(static_cast<std::int32_t>(static_cast<std::uint32_t>(TableFile::Key(record)) >> 24));
  }
}

int AttrDatabase::GetAddressText(ObjectId key, WCHAR* buffer, int size) {
  Clear(buffer, size);
  if (groups_ == nullptr || buffer == nullptr || size < 1) return 0;
  const std::int32_t group = static_cast<std::int32_t>(key >> 24);
  const std::int32_t k = static_cast<std::int32_t>(key);
  // House groups come first: if the group is in both lists, a key missing from the houses returns
  // 0 without a look at the streets.
  if (groups_->InHouseTable(group)) {
    std::int32_t cursor = 0;
    const BYTE* house = houses_.FindByKey(k, &cursor);
    if (house == nullptr) return 0;
    char work[kAddressWorkSize] = {};
    // The cursor now stands behind the house record; the street table has to be searched from its
    // start.
    cursor = 0;
    const BYTE* street = streets_.FindByKey(HouseTable::StreetKey(house), &cursor);
    char text[kAddressWorkSize];
    // Without a street record the house text stands alone; otherwise street "Main" and house "12"
    // give "Main 12".
    if (street != nullptr) {
      streets_.RecordText8(street, text, kAddressWorkSize);
      Append8(work, kAddressWorkSize, text);
      Append8(work, kAddressWorkSize, " ");
    }
    houses_.RecordText8(house, text, kAddressWorkSize);
    Append8(work, kAddressWorkSize, text);
    ToWide(work, static_cast<int>(std::strlen(work)), buffer, size);
    return 1;
  }
  if (groups_->InStreetTable(group)) {
    std::int32_t cursor = 0;
    const BYTE* street = streets_.FindByKey(k, &cursor);
    if (street == nullptr) return 0;
    streets_.RecordText(street, buffer, size);
    return 1;
  }
  return 0;
}

// Joins a record's text and its table's name. For "Bridge" in table "Objects" the prefix form is
// "Objects: Bridge", the other "Bridge (Objects)"; without withName it is "Bridge" in both. The
// result is 1 in each case, so callers can return it as their own success.
int AttrDatabase::NameWithTable(TableFile* table, const BYTE* record, WCHAR* buffer, int size, int withName,
                                bool prefixTable) {
  Clear(buffer, size);
  WCHAR name[512];
  table->RecordText(record, name, 512);
  if (prefixTable) {
    if (withName) {
      AppendWide(buffer, size, table->DisplayName());
      AppendWide(buffer, size, u": ");
    }
    AppendWide(buffer, size, name);
  } else {
    AppendWide(buffer, size, name);
    if (withName) {
      AppendWide(buffer, size, u" (");
      AppendWide(buffer, size, table->DisplayName());
      AppendWide(buffer, size, u")");
    }
  }
  return 1;
}

int AttrDatabase::GetText(ObjectId key, WCHAR* buffer, int size, int index, int withName) {
  Clear(buffer, size);
  if (buffer == nullptr || size < 1) return 0;
  const std::int32_t k = static_cast<std::int32_t>(key);
  // Index -1 searches everything: the address first, then the object tables in list order, and the
  // first match wins.
  if (index == -1) {
    if (GetAddressText(key, buffer, size)) return 1;
    for (int i = 0; i < objectCount_; ++i) {
      std::int32_t cursor = 0;
      const BYTE* record = objects_[i]->FindByKey(k, &cursor);
      if (record != nullptr) return NameWithTable(objects_[i], record, buffer, size, withName, false);
    }
    return 0;
  }
  // Both indices give the address text, chosen by the key's group and not by the index; withName
  // has no effect here.
  if (index == 0 || index == 1) return GetAddressText(key, buffer, size);
  ObjectTable* table = GetObjectTable(index - 2);
  if (table == nullptr) return 0;
  std::int32_t cursor = 0;
  const BYTE* record = table->FindByKey(k, &cursor);
  if (record == nullptr) return 0;
  return NameWithTable(table, record, buffer, size, withName, false);
}

// Counts the matches and sends each as a line to the receiver, which may be null. One buffer
// serves all lines, so it ends with the last one. With an index other than -1 this is GetText: 0
// or 1, and the receiver gets nothing.
int AttrDatabase::FindAll(LineSink* receiver, ObjectId key, WCHAR* buffer, int size, int index, int withName) {
  if (index != -1) return GetText(key, buffer, size, index, withName);
  Clear(buffer, size);
  if (buffer == nullptr || size < 1) return 0;
  int count = 0;
  // "Адрес: " and the address text after it.
  AppendWide(buffer, size, txt::kAddressPrefix);
  int used = static_cast<int>(wcslen(buffer));
  // The address is written right behind the prefix, into what is left of the buffer.
  if (used < size - 1 && GetAddressText(key, buffer + used, size - used)) {
    if (receiver != nullptr) receiver->AddLine(buffer);
    ++count;
  }
  const std::int32_t k = static_cast<std::int32_t>(key);
  for (int i = 0; i < objectCount_; ++i) {
    std::int32_t cursor = 0;
    // The cursor carries over between calls, so records sharing a key within one table are each
    // reported.
    while (const BYTE* record = objects_[i]->FindByKey(k, &cursor)) {
      ++count;
      NameWithTable(objects_[i], record, buffer, size, withName, true);
      if (receiver != nullptr) receiver->AddLine(buffer);
    }
  }
  return count;
}

// Checks the tables as well as the groups, because Close empties the tables but leaves the groups
// filled.
int AttrDatabase::IsAddressReady() {
  if (groups_ == nullptr || groups_->Houses.Count() == 0 || groups_->Streets.Count() == 0) return 0;
  std::int32_t houseCursor = 0;
  std::int32_t streetCursor = 0;
  return houses_.NextRecord(&houseCursor) != nullptr && streets_.NextRecord(&streetCursor) != nullptr ? 1 : 0;
}

// Returns 0 only when an object was chosen, and *result is written only then. Without a registered
// dialog factory it returns -1.
int AttrDatabase::RunAddressSearch(MapHost* host, ObjectId* result, int show) {
  auto factory = GetService<DialogFactories>().addrSearch;
  std::unique_ptr<DlgAddrSearchBase> dialog = factory != nullptr ? factory(this, host) : nullptr;
  if (dialog == nullptr) return -1;
  dialog->SetShowFlag(show);
  // OK without a choice ends the dialog with key 0, which names nothing.
  if (dialog->DoModal() != 1 || dialog->GetResult() == 0) return -1;
  if (result != nullptr) *result = dialog->GetResult();
  return 0;
}

// Returns 0 once the dialog has run, even if it was cancelled; *result then keeps its old value,
// so the caller should set it beforehand.
int AttrDatabase::RunBaseSearch(MapHost* host, ObjectId* result, int showOnOk, int mapButton) {
  auto factory = GetService<DialogFactories>().baseSearch;
  std::unique_ptr<DlgBaseSearchBase> dialog = factory != nullptr ? factory(this, host) : nullptr;
  if (dialog == nullptr) return -1;
  dialog->SetFlags(showOnOk, mapButton);
  if (dialog->DoModal() == 1 && result != nullptr) *result = dialog->GetResult();
  return 0;
}

int AttrDatabase::RunTableBrowser(MapHost* host) {
  auto choose = GetService<DialogFactories>().baseChoose;
  std::unique_ptr<DlgBaseChooseBase> chooser = choose != nullptr ? choose(this, host) : nullptr;
  if (chooser == nullptr) return -1;
  // Null when the choice was cancelled; the records dialog is created with it all the same.
  TableRecords* chosen = chooser->DoModal() == 1 ? chooser->GetChosen() : nullptr;
  auto list = GetService<DialogFactories>().tableRecords;
  std::unique_ptr<DlgTableRecordsBase> records = list != nullptr ? list(chosen, host) : nullptr;
  if (records == nullptr) return -1;
  records->DoModal();
  return 0;
}
