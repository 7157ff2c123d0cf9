// The attribute tables of a map set: one house table, one street table and
// up to 126 object tables, listed in "bases.txt", each a mapped file of
// variable-length records keyed by the ObjectId of the object described.
//
// Records (little-endian, text 8-bit and zero-terminated inside the record):
//   object and street tables: int32 key, int16 record length, the name;
//   house table: int32 key, int32 street key, int16 record length, the
//   house number.
// A record whose length is smaller than its fixed part, or that runs past
// the end of the file, ends every walk over the table.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "core/stream.h"
#include "mapdata/object_id.h"
#include "platform/text/wintypes.h"

class MapHost;
class SearchArea;

inline constexpr int kMaxObjectTables = 126;

// Receives one text line at a time.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void AddLine(const WCHAR* text) = 0;
};

// The generic record view of a table for the database browser.
class TableRecords {
 public:
  virtual ~TableRecords() = default;
  virtual int FieldCount() { return 0; }
  virtual const WCHAR* FieldName(int /*i*/) { return u""; }
  // Text of field i of a record into buffer (size characters); 0, or -1 for
  // an unknown field.
  virtual int FieldText(const BYTE* /*record*/, int /*i*/, WCHAR* /*buffer*/, int /*size*/) { return -1; }
  // The record at the cursor, the cursor moved past it; none at or past the
  // end or at a record that cannot be stepped over.
  virtual const BYTE* NextRecord(std::int32_t* /*cursor*/) { return nullptr; }
  virtual const WCHAR* DisplayName() { return u""; }
  // Width in characters.
  virtual int FieldWidth(int /*i*/) { return 1; }
  virtual int FieldPixelWidth(int i) { return FieldWidth(i) * 8; }
  virtual std::int32_t Position(std::int32_t /*cursor*/) { return -1; }
  virtual const WCHAR* Path() { return u""; }
};

// One mapped table file.
class TableFile : public MappedFileStream, public TableRecords {
 public:
  TableFile();
  ~TableFile() override;

  // Records the path and opens it; the record range stays unset.
  virtual int OpenPath(const WCHAR* path);
  // Records path and display name, maps the file and sets the record range;
  // 0 or -1.
  virtual int Open(const WCHAR* path, const WCHAR* displayName);
  int Close() override;
  // Reads the records from size bytes that the caller keeps alive instead
  // of the mapped view (which stays mapped until Close). Lets a check tool
  // hold the records in a buffer of exactly their size, where a read past
  // the end is seen.
  void ReadRecordsFrom(const BYTE* data, std::int32_t size);

  const WCHAR* DisplayName() override { return displayName_; }
  const WCHAR* Path() override { return path_; }
  std::int32_t Position(std::int32_t cursor) override { return cursor; }
  const BYTE* NextRecord(std::int32_t* cursor) override;

  // The record at the cursor when it lies whole in the file, its length
  // in *length; none otherwise.
  const BYTE* RecordAtCursor(std::int32_t cursor, std::int32_t* length) const;
  // The first record at or after the cursor whose key equals key; the
  // cursor then points after it and *offset (optional) at it. At the end the
  // cursor becomes the file length and the result none.
  const BYTE* FindByKey(std::int32_t key, std::int32_t* cursor, std::int32_t* offset = nullptr) const;
  // Key of a record.
  static std::int32_t Key(const BYTE* record);
  // The record's text (name or house number) converted into buffer; its
  // length.
  int RecordText(const BYTE* record, WCHAR* buffer, int size) const;
  // The record's text as stored (8-bit), at most size - 1 bytes, terminated.
  int RecordText8(const BYTE* record, char* buffer, int size) const;

  const BYTE* Start() const { return start_; }
  const BYTE* End() const { return end_; }
  std::int32_t RecordCount() const;

 protected:
  // Offset of the int16 record length and of the text.
  virtual int LengthOffset() const { return 4; }
  int TextOffset() const { return LengthOffset() + 2; }

  WCHAR displayName_[80];
  WCHAR path_[260];
  const BYTE* start_ = nullptr;
  const BYTE* end_ = nullptr;
};

// Object and street tables: fields "Key", "Name".
class NamedTable : public TableFile {
 public:
  int FieldCount() override { return 2; }
  const WCHAR* FieldName(int i) override;
  int FieldText(const BYTE* record, int i, WCHAR* buffer, int size) override;
  int FieldWidth(int i) override;
};

class ObjectTable : public NamedTable {};
class StreetTable : public NamedTable {};

// The house table: fields "Key", "Key street", "House".
class HouseTable : public TableFile {
 public:
  int FieldCount() override { return 3; }
  const WCHAR* FieldName(int i) override;
  int FieldText(const BYTE* record, int i, WCHAR* buffer, int size) override;
  int FieldWidth(int i) override;
  // The street key of a house record.
  static std::int32_t StreetKey(const BYTE* record);

 protected:
  int LengthOffset() const override { return 8; }
};

// The layers (key groups) that hold houses and streets.
class KeyGroups {
 public:
  int InHouseTable(std::int32_t group) const;
  int InStreetTable(std::int32_t group) const;
  // Appends when absent; 1 when out of memory, else 0.
  int AddHouseGroup(std::int32_t group);
  int AddStreetGroup(std::int32_t group);

  TypedArray<std::int32_t> Houses;
  TypedArray<std::int32_t> Streets;
};

// The attribute-source interface: defaults answer -1 or 0.
class AttrSource {
 public:
  virtual ~AttrSource() = default;
  virtual int ReservedA() { return -1; }
  virtual int Close() { return 0; }
  virtual int GetLoadState() { return -1; }
  virtual int GetText(ObjectId /*key*/, WCHAR* /*buffer*/, int /*size*/, int /*index*/, int /*withName*/) {
    return 0;
  }
  virtual int FindAll(LineSink* /*receiver*/, ObjectId /*key*/, WCHAR* /*buffer*/, int /*size*/, int /*index*/,
                      int /*withName*/) {
    return 0;
  }
  // GetText with table index -1 and without table name.
  virtual int GetAnyText(ObjectId key, WCHAR* buffer, int size) { return GetText(key, buffer, size, -1, 0); }
  virtual int IsAddressReady() { return 0; }
  virtual int RunAddressSearch(MapHost* /*host*/, ObjectId* /*result*/, int /*show*/) { return -1; }
  virtual int RunBaseSearch(MapHost* /*host*/, ObjectId* /*result*/, int /*showOnOk*/, int /*mapButton*/) {
    return -1;
  }
  virtual int RunTableBrowser(MapHost* /*host*/) { return -1; }
  virtual int FindTableByPath(const WCHAR* /*path*/) { return -1; }
  virtual int GetObjectTableCount() { return 0; }
  virtual ObjectTable* GetObjectTable(int /*i*/) { return nullptr; }
};

class AttrDatabase : public AttrSource {
 public:
  AttrDatabase();
  ~AttrDatabase() override;

  // Closes every table; count 0, load state -1; 0.
  int Close() override;
  int GetLoadState() override { return loadState_; }
  // One text of the object: index -1 the address, else the first object
  // table holding the key; 0 or 1 the address; 2 + i object table i. With
  // withName the table's display name follows in parentheses. 1 or 0.
  int GetText(ObjectId key, WCHAR* buffer, int size, int index, int withName) override;
  // All texts of the object (index -1: the address, then every record of
  // every object table) handed to the receiver; the count.
  int FindAll(LineSink* receiver, ObjectId key, WCHAR* buffer, int size, int index, int withName) override;
  // Key groups exist with both lists filled and both address tables yield
  // a first record.
  int IsAddressReady() override;
  // The address search with its show flag: 0 with the chosen key on OK,
  // else -1 with the result untouched (also without a dialog, and after OK
  // without a choice: key 0).
  int RunAddressSearch(MapHost* host, ObjectId* result, int show) override;
  // The database search with its show-on-OK and map-button flags: the
  // chosen key on OK; 0, -1 only without a dialog.
  int RunBaseSearch(MapHost* host, ObjectId* result, int showOnOk, int mapButton) override;
  int RunTableBrowser(MapHost* host) override;
  // 0 house, 1 street, 2 + i object table i: the first table whose path
  // equals the text ignoring case; -1.
  int FindTableByPath(const WCHAR* path) override;
  int GetObjectTableCount() override { return objectCount_; }
  ObjectTable* GetObjectTable(int i) override;

  void SetSearchArea(SearchArea* area) { searchArea_ = area; }
  SearchArea* GetSearchArea() const { return searchArea_; }
  // Opens the tables listed in folder + listFile ("bases.txt"); 0 or -1.
  // With key groups, the layers of the house and street keys are added.
  int LoadList(const WCHAR* folder, const WCHAR* listFile, KeyGroups* groups);
  // 1 with "street house" or the street name, else 0 and an empty buffer.
  int GetAddressText(ObjectId key, WCHAR* buffer, int size);
  int GetTableCount() const { return objectCount_ + 2; }
  // 0 house, 1 street, 2 + i object table i; none otherwise.
  TableRecords* GetTableRecords(int index);

  HouseTable* Houses() { return &houses_; }
  StreetTable* Streets() { return &streets_; }

 private:
  int NameWithTable(TableFile* table, const BYTE* record, WCHAR* buffer, int size, int withName, bool prefixTable);
  void BuildKeyGroups();

  SearchArea* searchArea_ = nullptr;
  int loadState_ = -1;
  HouseTable houses_;
  StreetTable streets_;
  ObjectTable* objects_[kMaxObjectTables] = {};
  int objectCount_ = 0;
  KeyGroups* groups_ = nullptr;
};
