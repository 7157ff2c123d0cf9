// An attribute table from fuzzed bytes, listed as the house, the street and
// an object table: loaded, browsed, and asked for texts of keys from the
// input.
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
  static const bool listed = [] {
    const char list[] = "H\r\n1\r\ntable.dat\r\nS\r\n2\r\ntable.dat\r\nO\r\n3\r\ntable.dat\r\n";
    fuzz::WriteFile("bases.txt", reinterpret_cast<const unsigned char*>(list), sizeof list - 1);
    return true;
  }();
  (void)listed;
  fuzz::WriteFile("table.dat", data, size);
  AttrDatabase db;
  KeyGroups groups;
  if (db.LoadList(fuzz::SystemFolder().c_str(), u"bases.txt", &groups) != 0) return 0;
  // The tables read the input itself, which libFuzzer holds in a heap block
  // of exactly its size, rather than the mapped file: a read a few bytes
  // past the end stays inside the view's last page and goes unseen. The
  // walk that built the key groups over the view is repeated below.
  for (int t = 0; t < db.GetTableCount(); ++t) {
    TableFile* table = t == 0 ? static_cast<TableFile*>(db.Houses())
                              : (t == 1 ? static_cast<TableFile*>(db.Streets()) : db.GetObjectTable(t - 2));
    if (table == nullptr || table->Start() == nullptr) continue;
    if (static_cast<std::size_t>(table->End() - table->Start()) != size) __builtin_trap();
    table->ReadRecordsFrom(data, static_cast<std::int32_t>(size));
  }
  WCHAR text[132];
  Sink sink;
  db.IsAddressReady();
  for (std::size_t i = 0; i + 4 <= std::min<std::size_t>(size, 256); i += 6) {
    ObjectId key = le::U32(data + i);
    db.GetAddressText(key, text, 132);
    db.GetText(key, text, 132, -1, 1);
    db.GetText(key, text, 132, 2, 1);
    db.FindAll(&sink, key, text, 132, -1, 1);
  }
  for (int t = 0; t < db.GetTableCount(); ++t) {
    TableRecords* table = db.GetTableRecords(t);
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
