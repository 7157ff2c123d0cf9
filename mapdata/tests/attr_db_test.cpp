/*
 * Exercises the attribute database on map sets written to a temporary folder and read back through
 * LoadList, so most tests cover the written tables and their reader together. In the shared index
 * space the houses table is 0 and object tables start at 2, and many expectations rest on that.
 * ListFile writes its own list text to reach the parser's error paths, while the damaged-record
 * test writes raw table bytes. The dialog tests install factories for fake dialogs and check what
 * the database passes to them and takes back.
 */
#include "mapdata/attr_db.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstring>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/map_object_record.h"
#include "core/service_slot.h"
#include "mapdata/dialog_factories.h"
#include "platform/text/utf.h"
#include "search/search_dialogs_base.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using map_fixture::MessageRecorder;
using map_fixture::TempFolder;

// The id is the number stored in the layer record, whereas keys in the descriptions count layers
// by position from 0: the houses layer has id 2 but appears in keys as 1. Objects are points 100
// units apart.
mapset::LayerDesc Layer(std::int16_t id, const char16_t* stem, int objects) {
  mapset::LayerDesc layer;
  layer.record.Id = id;
  SetWideField(layer.record.FileStem, 9, stem);
  for (int i = 0; i < objects; ++i) layer.objects.push_back({kObjPoint, {{100 * i, 100}}, "", true});
  return layer;
}

// Keeps its own UTF-8 copy of each line, so the expectations do not depend on the caller's buffer
// after the call.
struct Lines : LineSink {
  void AddLine(const WCHAR* text) override { lines.push_back(Utf16ToUtf8(text)); }
  std::vector<std::string> lines;
};

std::string Text(const WCHAR* w) { return Utf16ToUtf8(w); }

// Provides one map set whose gaps and duplicates are deliberate: some objects have no record, one
// house points to a street without a name, and some keys occur more than once. Changing a row here
// shifts the expected results of several tests.
class AttrFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Layer 1 streets, layer 2 houses, layer 3 other objects.
    desc.layers = {Layer(1, u"streets", 3), Layer(2, u"houses", 4), Layer(3, u"places", 3)};
    // The layer has three objects but two street records, so key (0, 2) stands for a street
    // without a name.
    desc.streets = {{{0, 0}, "Садовая"}, {{0, 1}, "Речная"}};
    // Each row holds the house key, its street's key and the number. The fourth house object gets
    // no record.
    desc.houses = {
        {{1, 0}, {0, 0}, "5"},   // Садовая 5
        {{1, 1}, {0, 1}, "12а"},  // Речная 12а
        {{1, 2}, {0, 2}, "7"},   // its street has no record
    };
    mapset::ObjectTableDesc shops;
    shops.table = {"Магазины", "shops.tbl"};
    // The last row reuses the street key (0, 0), so that one key has both an address and an object
    // record.
    shops.rows = {{{2, 0}, "Гастроном"}, {{2, 1}, "Булочная"}, {{0, 0}, "Торговая улица"}};
    mapset::ObjectTableDesc more;
    more.table = {"Справочник", "more.tbl"};
    // The same key twice in one table, and also in the shops table: FindAll must return all of
    // them, GetText just one.
    more.rows = {{{2, 0}, "Продукты"}, {{2, 0}, "Круглосуточно"}};
    desc.objectTables = {shops, more};
    ASSERT_EQ(mapset::WriteMapSet(desc, dir.Folder().c_str()), 0);
  }
  // Reads desc, so the keys are meaningful once SetUp has filled it.
  ObjectId Id(int layer, int object) { return mapset::ObjectIdOf(desc, layer, object); }
  int Load() { return db.LoadList(dir.Folder().c_str(), u"bases.txt", &groups); }

  TempFolder dir;
  mapset::MapSetDesc desc;
  AttrDatabase db;
  KeyGroups groups;
};

TEST_F(AttrFixture, LoadsTablesAndKeyGroups) {
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(db.GetLoadState(), 0);
  EXPECT_EQ(db.GetObjectTableCount(), 2);
  // The houses and streets tables count here along with the two object tables.
  EXPECT_EQ(db.GetTableCount(), 4);
  EXPECT_EQ(groups.Houses.Count(), 1);
  // The groups hold the stored layer ids, 2 for houses and 1 for streets, not the positions that
  // Id() takes.
  EXPECT_TRUE(groups.InHouseTable(2));
  EXPECT_FALSE(groups.InHouseTable(1));
  EXPECT_TRUE(groups.InStreetTable(1));
  EXPECT_EQ(db.IsAddressReady(), 1);
  EXPECT_EQ(Text(db.GetObjectTable(0)->DisplayName()), "Магазины");
  EXPECT_EQ(db.GetObjectTable(2), nullptr);
  EXPECT_EQ(db.GetTableRecords(4), nullptr);
  EXPECT_EQ(db.GetTableRecords(-1), nullptr);
  // The cast gives both sides the same pointer type, which confirms that index 0 is the houses
  // table itself and not a copy.
  EXPECT_EQ(db.GetTableRecords(0), static_cast<TableRecords*>(db.Houses()));
  // Loading again adds nothing twice to the groups.
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(groups.Houses.Count(), 1);
  db.Close();
  // After Close the state is again -1, the same value a failed load leaves.
  EXPECT_EQ(db.GetLoadState(), -1);
  EXPECT_EQ(db.GetObjectTableCount(), 0);
  EXPECT_EQ(db.IsAddressReady(), 0);
}

TEST_F(AttrFixture, AddressTexts) {
  ASSERT_EQ(Load(), 0);
  WCHAR buffer[132];
  struct Case {
    ObjectId key;
    int result;
    std::string text;
  } cases[] = {
      {Id(1, 0), 1, "Садовая 5"},
      {Id(1, 1), 1, "Речная 12а"},
      {Id(1, 2), 1, "7"},  // no street record: the number alone
      {Id(1, 3), 0, ""},   // a house layer key without a house record
      {Id(0, 1), 1, "Речная"},
      {Id(0, 2), 0, ""},
      {Id(2, 0), 0, ""},   // neither a house nor a street layer
  };
  for (const auto& c : cases) {
    // The buffer is shared by all cases, so a result of 0 must also empty it; otherwise the text
    // of the case before would remain.
    EXPECT_EQ(db.GetAddressText(c.key, buffer, 132), c.result) << c.text;
    EXPECT_EQ(Text(buffer), c.text);
  }
  // Cut to the caller's buffer and terminated.
  WCHAR small[5];
  // Five units hold four characters and the terminator. The result is still 1, so a cut text is
  // not reported as a failure.
  EXPECT_EQ(db.GetAddressText(Id(1, 0), small, 5), 1);
  EXPECT_EQ(Text(small), "Садо");
}

TEST_F(AttrFixture, ObjectTexts) {
  ASSERT_EQ(Load(), 0);
  WCHAR buffer[200];
  // Index -1: the address first, then the first object table holding the key.
  EXPECT_EQ(db.GetText(Id(1, 0), buffer, 200, -1, 1), 1);
  // The last argument asks for the table name in brackets, but an address comes without one.
  EXPECT_EQ(Text(buffer), "Садовая 5");
  EXPECT_EQ(db.GetText(Id(2, 0), buffer, 200, -1, 0), 1);
  // Both object tables hold this key; the shops table comes first in the list and wins.
  EXPECT_EQ(Text(buffer), "Гастроном");
  EXPECT_EQ(db.GetText(Id(2, 0), buffer, 200, -1, 1), 1);
  EXPECT_EQ(Text(buffer), "Гастроном (Магазины)");
  EXPECT_EQ(db.GetAnyText(Id(2, 1), buffer, 200), 1);
  EXPECT_EQ(Text(buffer), "Булочная");
  // A street key falls back to the object tables only without an address.
  EXPECT_EQ(db.GetText(Id(0, 0), buffer, 200, -1, 0), 1);
  EXPECT_EQ(Text(buffer), "Садовая");
  // Explicit tables.
  EXPECT_EQ(db.GetText(Id(2, 0), buffer, 200, 3, 1), 1);
  EXPECT_EQ(Text(buffer), "Продукты (Справочник)");
  // The key exists in the shops table but not in table 3, and the miss clears the buffer.
  EXPECT_EQ(db.GetText(Id(2, 1), buffer, 200, 3, 1), 0);
  EXPECT_EQ(Text(buffer), "");
  // Index 0, the houses table, yields the composed address and not just the house number.
  EXPECT_EQ(db.GetText(Id(1, 1), buffer, 200, 0, 1), 1);
  EXPECT_EQ(Text(buffer), "Речная 12а");
  // An index past the last table is an ordinary miss, not an error.
  EXPECT_EQ(db.GetText(Id(2, 0), buffer, 200, 9, 1), 0);
  EXPECT_EQ(db.GetText(Id(2, 2), buffer, 200, -1, 1), 0);
  EXPECT_EQ(Text(buffer), "");
}

TEST_F(AttrFixture, FindAllHandsEveryText) {
  ASSERT_EQ(Load(), 0);
  WCHAR buffer[200];
  Lines sink;
  // One record from shops and two from the second table make 3. With the last argument set, each
  // line starts with its table's name.
  EXPECT_EQ(db.FindAll(&sink, Id(2, 0), buffer, 200, -1, 1), 3);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"Магазины: Гастроном", "Справочник: Продукты",
                                                  "Справочник: Круглосуточно"}));
  sink.lines.clear();
  // The street key: its address, then the object table's record.
  EXPECT_EQ(db.FindAll(&sink, Id(0, 0), buffer, 200, -1, 0), 2);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"Адрес: Садовая", "Торговая улица"}));
  sink.lines.clear();
  // Another index: like GetText, the receiver is not called.
  EXPECT_EQ(db.FindAll(&sink, Id(2, 0), buffer, 200, 2, 1), 1);
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(Text(buffer), "Гастроном (Магазины)");
  // A null receiver is accepted here, where the key has no text to hand over.
  EXPECT_EQ(db.FindAll(nullptr, Id(2, 2), buffer, 200, -1, 1), 0);
}

TEST_F(AttrFixture, FindTableByPathIgnoresCase) {
  ASSERT_EQ(Load(), 0);
  std::u16string folder = dir.Folder();
  // The result is an index among all tables, so the first object table is 2.
  EXPECT_EQ(db.FindTableByPath((folder + u"shops.tbl").c_str()), 2);
  EXPECT_EQ(db.FindTableByPath((folder + u"MORE.TBL").c_str()), 3);
  EXPECT_EQ(db.FindTableByPath((folder + u"Houses.Tbl").c_str()), 0);
  EXPECT_EQ(db.FindTableByPath((folder + u"none.tbl").c_str()), -1);
  EXPECT_EQ(db.FindTableByPath(u""), -1);
  // The stored path is the folder and the upper-cased file name.
  EXPECT_EQ(std::u16string(db.GetObjectTable(0)->Path()), folder + u"SHOPS.TBL");
}

TEST_F(AttrFixture, BrowsingRecords) {
  ASSERT_EQ(Load(), 0);
  TableRecords* houses = db.GetTableRecords(0);
  TableRecords* shops = db.GetTableRecords(2);
  EXPECT_EQ(houses->FieldCount(), 3);
  EXPECT_EQ(Text(houses->FieldName(1)), "Key street");
  // A field number past the last gives an empty name, and below a width of 1, so a caller need not
  // check the range first.
  EXPECT_EQ(Text(houses->FieldName(3)), "");
  EXPECT_EQ(houses->FieldWidth(2), 12);
  EXPECT_EQ(houses->FieldPixelWidth(2), 96);
  EXPECT_EQ(shops->FieldCount(), 2);
  EXPECT_EQ(Text(shops->FieldName(1)), "Name");
  EXPECT_EQ(shops->FieldPixelWidth(1), 480);
  EXPECT_EQ(shops->FieldWidth(7), 1);

  std::int32_t cursor = 0;
  std::vector<std::string> numbers;
  WCHAR text[64];
  // NextRecord moves the cursor past the record it returns and gives null at the end, which stops
  // the loop.
  while (const BYTE* record = houses->NextRecord(&cursor)) {
    ASSERT_EQ(houses->FieldText(record, 2, text, 64), 0);
    numbers.push_back(Text(text));
    // A cursor left by NextRecord already stands on a record boundary, so Position returns it
    // unchanged.
    EXPECT_EQ(houses->Position(cursor), cursor);
    EXPECT_EQ(houses->FieldText(record, 3, text, 64), -1);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "12а", "7"}));
  // Setting the cursor to 0 starts the walk again at the first record.
  cursor = 0;
  const BYTE* first = houses->NextRecord(&cursor);
  ASSERT_EQ(houses->FieldText(first, 1, text, 64), 0);
  char expected[16];
  // Field 1 of the first house is its street key, printed as eight upper-case hex digits.
  std::snprintf(expected, sizeof expected, "%08X", static_cast<unsigned>(Id(0, 0)));
  EXPECT_EQ(Text(text), expected);
}

TEST(TableFields, KeysAsEightHexDigits) {
  TempFolder dir;
  mapset::MapSetDesc desc;
  mapset::ObjectTableDesc t;
  t.table = {"T", "t.tbl"};
  // The third number is used as the key itself. 255 checks the leading zeros, and 0xFFFFFFFE
  // checks that a key with the top bit set is not printed as a negative number.
  t.rows = {{{-1, -1, 255}, "a"}, {{-1, -1, 0xFFFFFFFEu}, "b"}};
  desc.objectTables = {t};
  ASSERT_EQ(mapset::WriteMapSet(desc, dir.Folder().c_str()), 0);
  AttrDatabase db;
  // The key groups are optional: loading works with a null pointer.
  ASSERT_EQ(db.LoadList(dir.Folder().c_str(), u"bases.txt", nullptr), 0);
  // The set describes no houses or streets, yet the first object table still has index 2.
  TableRecords* table = db.GetTableRecords(2);
  ASSERT_NE(table, nullptr);
  std::int32_t cursor = 0;
  WCHAR text[16];
  table->FieldText(table->NextRecord(&cursor), 0, text, 16);
  EXPECT_EQ(Text(text), "000000FF");
  table->FieldText(table->NextRecord(&cursor), 0, text, 16);
  EXPECT_EQ(Text(text), "FFFFFFFE");
  EXPECT_EQ(table->NextRecord(&cursor), nullptr);
}

TEST(TableFiles, DamagedRecordsEndTheWalk) {
  TempFolder dir;
  // Builds a raw record: a four-byte key and a two-byte length, both low byte first, then the
  // name. The length is passed separately so that it can contradict the real size. A sound value
  // counts the 6 header bytes too, so "a" with its terminator takes 8.
  auto record = [](std::int32_t key, int length, const std::string& name) {
    std::vector<unsigned char> r;
    for (int i = 0; i < 4; ++i) r.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(key) >> (8 * i)));
    r.push_back(static_cast<unsigned char>(length));
    r.push_back(static_cast<unsigned char>(length >> 8));
    for (char ch : name) r.push_back(static_cast<unsigned char>(ch));
    return r;
  };
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    int records;
  };
  auto join = [](std::vector<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // The explicit size in std::string("a\0", 2) keeps the terminator, which a plain literal would
  // lose. A length of 5 is less than the 6 header bytes, and 400 runs far past the file.
  std::vector<Case> cases = {
      {"length 0", join({record(1, 8, std::string("a\0", 2)), record(2, 0, "bb")}), 1},
      {"length below the fixed part", join({record(1, 8, std::string("a\0", 2)), record(2, 5, "bb")}), 1},
      {"negative length", join({record(1, -2, "bb")}), 0},
      {"past the end", join({record(1, 8, std::string("a\0", 2)), record(2, 400, "bb")}), 1},
      {"head cut", join({record(1, 8, std::string("a\0", 2)), std::vector<unsigned char>{1, 2, 3}}), 1},
  };
  for (Case& c : cases) {
    map_fixture::WriteFile(dir.Native("t.tbl"), c.bytes);
    ObjectTable table;
    // Opening succeeds even when the very first record is damaged; the table then simply has no
    // records.
    ASSERT_EQ(table.Open(dir.Path("t.tbl").c_str(), u"T"), 0) << c.name;
    EXPECT_EQ(table.RecordCount(), c.records) << c.name;
    std::int32_t cursor = 0;
    EXPECT_EQ(table.FindByKey(2, &cursor), nullptr) << c.name;
    // After a failed search the cursor stands at the end of the file, not at the damaged record,
    // so a repeated search does not meet the damage again.
    EXPECT_EQ(cursor, static_cast<std::int32_t>(c.bytes.size())) << c.name;
  }
  // A name without its terminator is cut at the record's end.
  map_fixture::WriteFile(dir.Native("t.tbl"), join({record(9, 9, "abc"), record(10, 8, std::string("z\0", 2))}));
  ObjectTable table;
  ASSERT_EQ(table.Open(dir.Path("t.tbl").c_str(), u"T"), 0);
  std::int32_t cursor = 0;
  std::int32_t offset = -1;
  const BYTE* found = table.FindByKey(9, &cursor, &offset);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(offset, 0);
  // The cursor is already at the following record, while offset tells where the found one starts.
  EXPECT_EQ(cursor, 9);
  WCHAR text[32];
  table.RecordText(found, text, 32);
  EXPECT_EQ(Text(text), "abc");
  // The next search from the returned cursor finds the next record.
  EXPECT_NE(table.FindByKey(10, &cursor), nullptr);
}

// Writes sound tables once and lets each test supply its own list text, so a failure comes from
// the list and not from the tables. The recorder collects the messages shown during loading.
class ListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    mapset::MapSetDesc desc;
    desc.layers = {Layer(1, u"a", 1), Layer(2, u"b", 1)};
    desc.streets = {{{0, 0}, "Лесная"}};
    desc.houses = {{{1, 0}, {0, 0}, "1"}};
    mapset::ObjectTableDesc t;
    t.table = {"Объекты", "obj.tbl"};
    t.rows = {{{1, 0}, "Дом"}};
    desc.objectTables = {t};
    ASSERT_EQ(mapset::WriteMapSet(desc, dir.Folder().c_str()), 0);
  }
  // The list as stored: 8-bit text of the language set.
  int LoadText(const std::string& utf8) {
    std::u16string wide = Utf8ToUtf16(utf8);
    // The 8-bit text needs one byte for each UTF-16 unit; the extra byte leaves room for a
    // terminator, and the resize below cuts it off again.
    std::string text(wide.size() + 1, '\0');
    FromWide(wide.c_str(), static_cast<int>(wide.size()), text.data(), static_cast<int>(text.size()));
    text.resize(wide.size());
    map_fixture::WriteText(dir.Native("list.txt"), text);
    return db.LoadList(dir.Folder().c_str(), u"list.txt", &groups);
  }
  TempFolder dir;
  AttrDatabase db;
  KeyGroups groups;
  MessageRecorder messages;
};

TEST_F(ListFile, CommentsAndBlankLinesAreSkipped) {
  // An entry is three lines: title, kind and file name. Comments and blank lines may stand even
  // inside an entry, spaces after the file name are dropped, both line endings work, and the kind
  // is the number that starts its line, so "3 objects, more text" reads as 3.
  EXPECT_EQ(LoadText("// tables\r\n\r\nДома\r\n1\r\n// inside an entry\r\n  \r\nhouses.tbl  \r\n"
                     "\nУлицы\n2\nstreets.tbl\n   // indented comment\nОбъекты\n3 objects, more text\nobj.tbl\n"),
            0);
  EXPECT_EQ(db.GetObjectTableCount(), 1);
  EXPECT_EQ(db.IsAddressReady(), 1);
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(ListFile, EmptyListLoadsNothing) {
  // An empty list is a valid one: the state is 0, not -1, although no address can be found.
  EXPECT_EQ(LoadText(""), 0);
  EXPECT_EQ(db.GetLoadState(), 0);
  EXPECT_EQ(db.GetObjectTableCount(), 0);
  EXPECT_EQ(groups.Houses.Count(), 0);
  EXPECT_EQ(groups.Streets.Count(), 0);
  EXPECT_EQ(db.IsAddressReady(), 0);
}

TEST_F(ListFile, MalformedEntries) {
  const char* texts[] = {
      "Дома\r\n1\r\n",                      // file line missing
      "Дома\r\n",                           // kind and file lines missing
      "Дома\r\n4\r\nhouses.tbl\r\n",        // unknown kind
      "Дома\r\nhouse\r\nhouses.tbl\r\n",    // no number: kind 0
  };
  for (const char* text : texts) {
    // A malformed entry fails the whole load, unlike a well-formed one whose table cannot be
    // opened.
    EXPECT_EQ(LoadText(text), -1) << text;
    EXPECT_EQ(db.GetLoadState(), -1);
    EXPECT_EQ(groups.Houses.Count(), 0);
  }
  EXPECT_EQ(db.LoadList(dir.Folder().c_str(), u"missing.txt", &groups), -1);
}

TEST_F(ListFile, TablesThatDoNotOpenAreReported) {
  // The unopenable table stands between two good ones to show that loading goes on after it and
  // still returns 0. The message names the title, not the file.
  EXPECT_EQ(LoadText("Улицы\r\n2\r\nstreets.tbl\r\nПропавшая\r\n3\r\nlost.tbl\r\nОбъекты\r\n3\r\nobj.tbl\r\n"), 0);
  EXPECT_EQ(db.GetObjectTableCount(), 1);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_EQ(messages.Texts()[0], "Невозможно загрузить таблицу Пропавшая");
}

// A table name that leads out of the map folder is refused as a missing
// table, even when a table stands where it leads.
TEST_F(ListFile, TableNamesThatLeaveTheFolderAreRefused) {
  // The list lies in the inner folder, so "..\obj.tbl" leads to the real table that SetUp wrote.
  // The refusal therefore cannot come from a file that does not exist.
  std::filesystem::create_directory(dir.Native("inner"));
  const char* names[] = {"..\\obj.tbl", "../obj.tbl", "..\\..\\..\\outside.tbl", "x\\..\\..\\obj.tbl"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // The recorder keeps its texts between rounds, and the size check below expects one message
    // per name.
    messages.Texts().clear();
    map_fixture::WriteText(dir.Native("inner/list.txt"), std::string("Objects\r\n3\r\n") + name + "\r\n");
    EXPECT_EQ(db.LoadList((dir.Folder() + u"inner\\").c_str(), u"list.txt", &groups), 0);
    EXPECT_EQ(db.GetObjectTableCount(), 0);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Невозможно загрузить таблицу Objects");
  }
}

TEST_F(ListFile, MoreThan126ObjectTables) {
  std::string text;
  // All 128 entries name the same file, which may be listed repeatedly. T0 to T125 fill the 126
  // places, and T126 and T127 each produce a message while the load still returns 0.
  for (int i = 0; i < 128; ++i) text += "T" + std::to_string(i) + "\r\n3\r\nobj.tbl\r\n";
  EXPECT_EQ(LoadText(text), 0);
  EXPECT_EQ(db.GetObjectTableCount(), 126);
  ASSERT_EQ(messages.Texts().size(), 2u);
  EXPECT_EQ(messages.Texts()[0], "Превышен предел таблиц нельзя открыть таблицу T126");
  EXPECT_EQ(messages.Texts()[1], "Превышен предел таблиц нельзя открыть таблицу T127");
}

// ---- dialogs ----

struct FakeAddr : DlgAddrSearchBase {
  static inline int answer = 1;
  static inline int show = 0;
  void SetShowFlag(int s) override { show = s; }
  int DoModal() override { return answer; }
  ObjectId GetResult() override { return 0x02000010u; }
};
struct FakeBase : DlgBaseSearchBase {
  static inline int answer = 1;
  static inline int flags = 0;
  // Packs both arguments into one number, so 1 and 2 give 12 and a swapped pair would show as 21.
  void SetFlags(int showOnOk, int mapButton) override { flags = showOnOk * 10 + mapButton; }
  int DoModal() override { return answer; }
  ObjectId GetResult() override { return 0x03000020u; }
};
struct FakeChoose : DlgBaseChooseBase {
  static inline int answer = 1;
  static inline TableRecords* table = nullptr;
  int DoModal() override { return answer; }
  TableRecords* GetChosen() override { return table; }
};
struct FakeRecords : DlgTableRecordsBase {
  static inline TableRecords* shown = nullptr;
};

class DialogFixture : public AttrFixture {
 protected:
  void SetUp() override {
    // This override hides the base SetUp, so the base version must be called or the map set is not
    // written.
    AttrFixture::SetUp();
    // The installed object is a member of the fixture, so TearDown puts the previous one back
    // before the member is destroyed.
    previous = InstallService<DialogFactories>(&dialogs);
  }
  void TearDown() override { InstallService<DialogFactories>(previous); }
  DialogFactories dialogs;
  DialogFactories* previous = nullptr;
};

TEST_F(DialogFixture, AddressSearch) {
  // The 7 is a marker: it must survive the calls that return -1.
  ObjectId result = 7;
  EXPECT_EQ(db.RunAddressSearch(nullptr, &result, 3), -1);  // no dialog
  EXPECT_EQ(result, 7u);
  dialogs.addrSearch = [](AttrDatabase*, MapHost*) -> std::unique_ptr<DlgAddrSearchBase> {
    return std::make_unique<FakeAddr>();
  };
  FakeAddr::answer = 2;
  // Cancelling returns -1 here, while RunBaseSearch returns 0 in the same situation.
  EXPECT_EQ(db.RunAddressSearch(nullptr, &result, 3), -1);
  EXPECT_EQ(result, 7u);
  FakeAddr::answer = 1;
  EXPECT_EQ(db.RunAddressSearch(nullptr, &result, 4), 0);
  EXPECT_EQ(result, 0x02000010u);
  EXPECT_EQ(FakeAddr::show, 4);
}

TEST_F(DialogFixture, BaseSearch) {
  ObjectId result = 7;
  EXPECT_EQ(db.RunBaseSearch(nullptr, &result, 1, 2), -1);
  dialogs.baseSearch = [](AttrDatabase*, MapHost*) -> std::unique_ptr<DlgBaseSearchBase> {
    return std::make_unique<FakeBase>();
  };
  FakeBase::answer = 2;
  EXPECT_EQ(db.RunBaseSearch(nullptr, &result, 1, 2), 0);  // cancelled: still 0
  EXPECT_EQ(result, 7u);
  FakeBase::answer = 1;
  EXPECT_EQ(db.RunBaseSearch(nullptr, &result, 1, 2), 0);
  EXPECT_EQ(result, 0x03000020u);
  EXPECT_EQ(FakeBase::flags, 12);
  // The result pointer may be null even when the dialog is confirmed.
  EXPECT_EQ(db.RunBaseSearch(nullptr, nullptr, 0, 1), 0);
}

TEST_F(DialogFixture, TableBrowser) {
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(db.RunTableBrowser(nullptr), -1);
  dialogs.baseChoose = [](AttrDatabase*, MapHost*) -> std::unique_ptr<DlgBaseChooseBase> {
    return std::make_unique<FakeChoose>();
  };
  EXPECT_EQ(db.RunTableBrowser(nullptr), -1);  // the records dialog is missing
  dialogs.tableRecords = [](TableRecords* table, MapHost*) -> std::unique_ptr<DlgTableRecordsBase> {
    FakeRecords::shown = table;
    return std::make_unique<FakeRecords>();
  };
  // The chosen table stays set for the cancelled run below, so the null seen there shows that the
  // choice is ignored after a cancel, though the records dialog is still created.
  FakeChoose::table = db.GetTableRecords(2);
  FakeChoose::answer = 1;
  EXPECT_EQ(db.RunTableBrowser(nullptr), 0);
  EXPECT_EQ(FakeRecords::shown, db.GetTableRecords(2));
  FakeChoose::answer = 2;
  EXPECT_EQ(db.RunTableBrowser(nullptr), 0);
  EXPECT_EQ(FakeRecords::shown, nullptr);  // cancelled: an empty list
}

}  // namespace
