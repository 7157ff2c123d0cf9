// An attribute table from fuzzed bytes, read as the house, the street and
// an object table of a list loaded once: browsed, and asked for texts of
// keys from the input.
#include <algorithm>
#include <cstdint>

#include "core/map_object_record.h"
#include "fuzz/fuzz_common.h"
#include "mapdata/attr_db.h"

namespace {

struct Sink : LineSink {
  void AddLine(const WCHAR* text) override {
    while (*text != 0) ++text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The list is read once, over a stand-in table; every input then becomes
  // the records of all three tables.
  static AttrDatabase* const db = [] {
    const char list[] = "H\r\n1\r\ntable.dat\r\nS\r\n2\r\ntable.dat\r\nO\r\n3\r\ntable.dat\r\n";
    fuzz::WriteFile("bases.txt", reinterpret_cast<const unsigned char*>(list), sizeof list - 1);
    fuzz::WriteFile("table.dat", reinterpret_cast<const unsigned char*>("-"), 1);
    auto* loaded = new AttrDatabase;
    KeyGroups none;
    if (loaded->LoadList(fuzz::SystemFolder().c_str(), u"bases.txt", &none) != 0) __builtin_trap();
    return loaded;
  }();
  // The records are read from the input itself, which libFuzzer holds in a
  // heap block of exactly its size: a read past the end is caught.
  KeyGroups groups;
  if (size > 0x7FFFFFFF || db->ReadTablesFrom(data, static_cast<std::int32_t>(size), &groups) != 0) return 0;
  AttrDatabase& base = *db;
  WCHAR text[132];
  Sink sink;
  base.IsAddressReady();
  for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 128); i += 6) {
    ObjectId key = le::U32(data + i);
    base.GetAddressText(key, text, 132);
    base.GetText(key, text, 132, -1, 1);
    base.GetText(key, text, 132, 2, 1);
    base.FindAll(&sink, key, text, 132, -1, 1);
  }
  for (int t = 0; t < base.GetTableCount(); ++t) {
    TableRecords* table = base.GetTableRecords(t);
    if (table == nullptr) continue;
    std::int32_t cursor = 0;
    int records = 0;
    while (const BYTE* record = table->NextRecord(&cursor)) {
      for (int f = 0; f < table->FieldCount(); ++f) table->FieldText(record, f, text, 132);
      if (++records > 100000) break;
    }
  }
  return 0;
}
