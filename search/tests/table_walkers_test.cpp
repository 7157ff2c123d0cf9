// The searches' walks over the attribute tables: names matched from the
// start or anywhere, the houses of a street, the end of a walk at a damaged
// record, and the alignment of house numbers.
#include "search/table_walkers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "platform/text/utf.h"
#include "search/search_lines.h"

namespace {

// 8-bit text of the language set.
std::string Bytes8(const char* utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  // The buffer allows two bytes for each UTF-16 unit and one more, then shrinks to the count
  // FromWide returned. That count must not be negative, since the cast would turn it into a huge
  // size.
  std::string out(wide.size() * 2 + 1, '\0');
  const int n = FromWide(wide.c_str(), static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// The low byte goes first, so 0x05000010 is stored as 10 00 00 05.
void Put32(std::vector<BYTE>* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(v >> (8 * i)));
}
void Put16(std::vector<BYTE>* out, std::uint16_t v) {
  out->push_back(static_cast<BYTE>(v));
  out->push_back(static_cast<BYTE>(v >> 8));
}

// A street or object record: key, length, the name and its zero.
void NamedRecord(std::vector<BYTE>* out, std::uint32_t key, const char* utf8) {
  const std::string name = Bytes8(utf8);
  Put32(out, key);
  // The length counts the whole record: 4 bytes of key, 2 of length, the name and its zero. A name
  // of 6 bytes gives 13.
  Put16(out, static_cast<std::uint16_t>(6 + name.size() + 1));
  out->insert(out->end(), name.begin(), name.end());
  out->push_back(0);
}
void HouseRecord(std::vector<BYTE>* out, std::uint32_t key, std::uint32_t street, const char* utf8) {
  const std::string text = Bytes8(utf8);
  Put32(out, key);
  Put32(out, street);
  // The street key makes the header 10 bytes, so the one-byte text "5" gives a length of 12.
  Put16(out, static_cast<std::uint16_t>(10 + text.size() + 1));
  out->insert(out->end(), text.begin(), text.end());
  out->push_back(0);
}

// The names a name walk finds, from the start.
template <class Table>
std::vector<std::string> NamesFound(const Table& table, const char* pattern, int anywhere) {
  const std::string p = SearchPattern(Utf8ToUtf16(pattern).c_str());
  std::vector<std::string> names;
  // The walk keeps its place in position between calls, so it has to start at 0 and stay untouched
  // inside the loop.
  std::int32_t position = 0;
  std::int32_t offset = -1;
  // A function pointer carries no default arguments, so the offset is always passed here, though
  // other tests leave it out. Only the branch for the given table type is instantiated; the other
  // assignment would not match the pointer's type.
  const BYTE* (*walk)(const Table*, const char*, std::int32_t*, int, std::int32_t*);
  if constexpr (std::is_same_v<Table, StreetTable>) {
    walk = &FindNextStreetByName;
  } else {
    walk = &FindNextRecordByName;
  }
  while (const BYTE* record = walk(&table, p.c_str(), &position, anywhere, &offset)) {
    EXPECT_EQ(record, table.Start() + offset);
    const char* name = RecordName(&table, record);
    WCHAR wide[kSearchLineSize] = {};
    ToWide(name, static_cast<int>(std::strlen(name)), wide, kSearchLineSize);
    names.push_back(Utf16ToUtf8(wide));
    // Ends the loop if a walk keeps returning records without moving on, so that such a failure
    // shows as a wrong list and not as a hang.
    if (names.size() > 100) break;
  }
  return names;
}

// Four streets and three houses shared by the tests below. Street 0x05000010 has two houses with
// one of another street between them, and 0x05000030 has none. The byte vectors are declared
// before the tables, so they are destroyed after them, and their sizes serve as the expected end
// positions.
class Walks : public ::testing::Test {
 protected:
  Walks() {
    NamedRecord(&streetBytes, 0x05000010, "Ленина");
    NamedRecord(&streetBytes, 0x05000020, "Малая Ленинская");
    NamedRecord(&streetBytes, 0x05000030, "лесная");
    NamedRecord(&streetBytes, 0x05000040, "Садовая");
    streets.ReadRecordsFrom(streetBytes.data(), static_cast<std::int32_t>(streetBytes.size()));
    HouseRecord(&houseBytes, 0x07000004, 0x05000010, "12а");
    HouseRecord(&houseBytes, 0x07000008, 0x05000040, "1");
    HouseRecord(&houseBytes, 0x0700000C, 0x05000010, "5");
    houses.ReadRecordsFrom(houseBytes.data(), static_cast<std::int32_t>(houseBytes.size()));
  }
  std::vector<BYTE> streetBytes;
  std::vector<BYTE> houseBytes;
  StreetTable streets;
  HouseTable houses;
};

TEST_F(Walks, NamesMatchFromTheirStartOrAnywhereWhateverTheirCase) {
  using V = std::vector<std::string>;
  // "Малая Ленинская" holds the pattern only in its second word, so it appears when anywhere is 1
  // and not when it is 0.
  EXPECT_EQ(NamesFound(streets, "лен", 0), (V{"Ленина"}));
  EXPECT_EQ(NamesFound(streets, "лен", 1), (V{"Ленина", "Малая Ленинская"}));
  EXPECT_EQ(NamesFound(streets, "ЛЕС", 0), (V{"лесная"}));
  // An empty pattern matches every name, which lists the table in its stored order.
  EXPECT_EQ(NamesFound(streets, "", 0), (V{"Ленина", "Малая Ленинская", "лесная", "Садовая"}));
  EXPECT_EQ(NamesFound(streets, "Тверская", 1), V{});
  // The object tables have the street table's form.
  std::vector<BYTE> objectBytes;
  NamedRecord(&objectBytes, 0x14000000, "Первая аптека");
  NamedRecord(&objectBytes, 0x14000004, "Аптека на Липовой");
  ObjectTable objects;
  objects.ReadRecordsFrom(objectBytes.data(), static_cast<std::int32_t>(objectBytes.size()));
  EXPECT_EQ(NamesFound(objects, "аптека", 0), (V{"Аптека на Липовой"}));
  EXPECT_EQ(NamesFound(objects, "аптека", 1), (V{"Первая аптека", "Аптека на Липовой"}));
}

TEST_F(Walks, AWalkThatFindsNothingMoreLeavesItsPosition) {
  const std::string p = SearchPattern(u"САД");
  std::int32_t position = 0;
  // "Садовая" is the last record, so the position just past the match equals the size of the
  // table.
  ASSERT_NE(FindNextStreetByName(&streets, p.c_str(), &position, 0), nullptr);
  EXPECT_EQ(position, static_cast<std::int32_t>(streetBytes.size()));
  // 77 is a marker: a walk that finds nothing must leave the offset as the caller set it, just as
  // it leaves the position.
  std::int32_t offset = 77;
  EXPECT_EQ(FindNextStreetByName(&streets, p.c_str(), &position, 0, &offset), nullptr);
  EXPECT_EQ(position, static_cast<std::int32_t>(streetBytes.size()));
  EXPECT_EQ(offset, 77);
}

TEST_F(Walks, TheHousesOfAStreetAreFoundInTheirOrderAndTheEndSetsThePositionToTheLength) {
  std::vector<std::string> found;
  std::int32_t position = 0;
  std::int32_t offset = 0;
  while (const BYTE* house = FindNextRecordByKey(&houses, 0x05000010, &position, &offset)) {
    EXPECT_EQ(house, houses.Start() + offset);
    found.push_back(Utf16ToUtf8(HouseLine(&houses, house)));
  }
  // The order is that of the records, not of the numbers: 12а is stored before 5. HouseLine
  // supplies the leading spaces.
  EXPECT_EQ(found, (std::vector<std::string>{"  12а", "   5"}));
  EXPECT_EQ(position, static_cast<std::int32_t>(houseBytes.size()));
  // The finished walk left the position at the end, where any search would find nothing, so it has
  // to go back to 0 for the second street to be a real test.
  position = 0;
  EXPECT_EQ(FindNextRecordByKey(&houses, 0x05000030, &position), nullptr) << "a street without houses";
  EXPECT_EQ(position, static_cast<std::int32_t>(houseBytes.size()));
}

// A damaged record ends every walk with what was found before it; the
// table is held in a buffer of exactly its size, so a read past it shows.
TEST(DamagedTables, AWalkEndsAtTheFirstRecordItCannotTrust) {
  // Each damage gets the bytes and the start of the last record, whose length field lies at last +
  // 4. Only the low length byte needs changing to 6 or 200, as the high one is already 0 in such
  // short records. A length of 6 covers a street's header but no zero after it, and is less than a
  // house's header of 10.
  struct Case {
    const char* name;
    void (*damage)(std::vector<BYTE>* bytes, std::size_t last);
  } cases[] = {
      {"length 0", [](std::vector<BYTE>* b, std::size_t last) { (*b)[last + 4] = 0, (*b)[last + 5] = 0; }},
      {"length below the header", [](std::vector<BYTE>* b, std::size_t last) { (*b)[last + 4] = 6; }},
      {"length past the end", [](std::vector<BYTE>* b, std::size_t last) { (*b)[last + 4] = 200; }},
      {"name without its zero", [](std::vector<BYTE>* b, std::size_t) { b->back() = 'X'; }},
      {"header cut short", [](std::vector<BYTE>* b, std::size_t last) { b->resize(last + 5); }},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes;
    NamedRecord(&bytes, 1, "Лесная");
    NamedRecord(&bytes, 2, "Лесопарковая");
    const std::size_t last = bytes.size();
    NamedRecord(&bytes, 3, "Лесной тупик");
    c.damage(&bytes, last);
    // Damage comes before the copy, so that the copy has the size of the shortened table when the
    // header is cut.
    std::vector<BYTE> exact(bytes);
    StreetTable table;
    table.ReadRecordsFrom(exact.data(), static_cast<std::int32_t>(exact.size()));
    EXPECT_EQ(NamesFound(table, "лес", 0), (std::vector<std::string>{"Лесная", "Лесопарковая"})) << c.name;

    // A house table ends its walk the same way, its position at the end.
    std::vector<BYTE> houseBytes;
    HouseRecord(&houseBytes, 10, 1, "1");
    const std::size_t lastHouse = houseBytes.size();
    HouseRecord(&houseBytes, 11, 1, "3");
    c.damage(&houseBytes, lastHouse + 4);  // its length field lies 4 bytes further
    HouseTable houses;
    houses.ReadRecordsFrom(houseBytes.data(), static_cast<std::int32_t>(houseBytes.size()));
    std::int32_t position = 0;
    int found = 0;
    while (FindNextRecordByKey(&houses, 1, &position) != nullptr && found < 10) ++found;
    EXPECT_EQ(found, 1) << c.name;
    // Unlike the name walk, the key walk moves its position to the end of the table when it stops,
    // even though the damaged record begins earlier.
    EXPECT_EQ(position, static_cast<std::int32_t>(houseBytes.size())) << c.name;
  }
}

TEST(DamagedTables, AnEmptyOrUnopenedTableFindsNothing) {
  StreetTable unopened;
  std::int32_t position = 0;
  EXPECT_EQ(FindNextStreetByName(&unopened, "", &position, 1), nullptr);
  HouseTable houses;
  EXPECT_EQ(FindNextRecordByKey(&houses, 1, &position), nullptr);
  // Still 0 after both walks: the name walk leaves the position alone, and the key walk sets it to
  // the length, which is 0 here.
  EXPECT_EQ(position, 0);
  EXPECT_EQ(FindNextStreetByName(nullptr, "", &position, 1), nullptr);
  EXPECT_EQ(RecordName(&unopened, nullptr), nullptr);
}

// The result is 0 when the text was padded and -1 when it was left as it was. The space before a
// number counts towards the four characters, so "д. 5" gains two spaces and not three. The size
// includes the closing zero: "5" grows to four characters and needs 5, so a size of 4 is refused.
// Only the first number is padded, and one of four digits already fills the width.
TEST(PadHouseNumber, RightAlignsTheFirstNumberInFourCharacters) {
  struct Case {
    const char16_t* text;
    int size;
    int result;
    const char16_t* padded;
  } cases[] = {
      {u"12а", 80, 0, u"  12а"},
      {u"5", 80, 0, u"   5"},
      {u"105", 80, 0, u" 105"},
      {u"д. 5", 80, 0, u"д.   5"},
      {u"1234", 80, -1, u"1234"},
      {u"Склад", 80, -1, u"Склад"},
      {u"", 80, -1, u""},
      {u"5", 4, -1, u"5"},
      {u"5", 5, 0, u"   5"},
      {u" 5", 80, 0, u"    5"},  // the first character is never counted
      {u"корп 2 кв 10", 80, 0, u"корп   2 кв 10"},
  };
  for (const Case& c : cases) {
    // The zeros of the buffer end the text, because the copy below brings only its characters.
    WCHAR buffer[80] = {};
    std::u16string text(c.text);
    std::copy(text.begin(), text.end(), buffer);
    EXPECT_EQ(PadHouseNumber(buffer, c.size), c.result) << Utf16ToUtf8(c.text) << " in " << c.size;
    EXPECT_EQ(std::u16string(buffer), c.padded) << Utf16ToUtf8(c.text) << " in " << c.size;
  }
  // A text without its zero within the buffer is left alone.
  WCHAR unterminated[3] = {u'1', u'2', u'3'};
  // The size bounds the search for the zero, so the call must give up after three characters.
  EXPECT_EQ(PadHouseNumber(unterminated, 3), -1);
  EXPECT_EQ(unterminated[0], u'1');
  EXPECT_EQ(PadHouseNumber(nullptr, 10), -1);
}

}  // namespace
