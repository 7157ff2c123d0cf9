/*
 * Checks the files of a map layer, an object file and an index of grid cells, from opening them to
 * walking over the objects. The fixture has the map set writer build both files in memory, stores
 * them in a temporary folder and opens them as LayerData. Damage tests change the bytes held in
 * files and call Reopen, which writes and opens them without building them anew. Objects are then
 * reached by id, through DomainIndex and ObjectIterator for a window, or with LayerObjectWalk in
 * file order. Damaged input must give a failure or a shorter result, and records before the damage
 * stay reachable where the file can still be opened. Smaller tests cover the id arithmetic, the
 * bit set and the screen point buffer.
 */
#include "mapdata/layer_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <set>

#include "core/map_object_record.h"
#include "mapdata/map_config.h"
#include "mapdata/object_iter.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using map_fixture::TempFolder;

// inRun tells the writer whether the object goes into the run of records of its cell or is only
// referenced from the cells it touches.
mapset::ObjectDesc Point(std::int32_t x, std::int32_t y, const char* name = "", bool inRun = true) {
  return {kObjPoint, {{x, y}}, name, inRun};
}

mapset::ObjectDesc Segment(IntPoint a, IntPoint b, bool inRun = true) { return {kObjSegment, {a, b}, "", inRun}; }

// The cell records of an index file, each as its bytes.
std::vector<std::vector<BYTE>> CellRecords(const std::vector<BYTE>& dom) {
  std::vector<std::vector<BYTE>> cells;
  std::size_t at = kDomainHeaderSize;
  // A cell record begins with four 16-bit numbers: column, row, length of the run and number of
  // references. These 8 bytes must be present before the record's size can be worked out from the
  // last two.
  while (at + 8 <= dom.size()) {
    std::size_t size = DomainCellSize(le::U16(&dom[at + 4]), le::U16(&dom[at + 6]));
    if (at + size > dom.size()) break;
    cells.emplace_back(dom.begin() + static_cast<std::ptrdiff_t>(at),
                       dom.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return cells;
}

// A grid of 10 x 10 cells of 1000 units.
TileGrid Grid() {
  TileGrid g;
  g.Init(10, 10, 0, 0, 9999, 9999);
  return g;
}

// Shared state is files, the bytes as built or altered by a test, and data, the layer opened from
// them. A change to files has no effect on data until Reopen.
class LayerFixture : public ::testing::Test {
 protected:
  // Writes the layer's files with the writer and opens them.
  int Open(const mapset::LayerDesc& layer, const TileGrid& grid) {
    // -2 keeps a failure of the writer apart from the -1 of LayerData::Open.
    if (mapset::BuildLayerFiles(layer, grid, &files) != 0) return -2;
    WriteFiles();
    return data.Open(layer.record.Id, dir.Path("mvect.cdf").c_str(), dir.Path("mdom.cdf").c_str());
  }
  void WriteFiles() {
    map_fixture::WriteFile(dir.Native("mvect.cdf"), std::vector<unsigned char>(files.vect.begin(), files.vect.end()));
    map_fixture::WriteFile(dir.Native("mdom.cdf"), std::vector<unsigned char>(files.dom.begin(), files.dom.end()));
  }
  int Reopen(std::int32_t layer) {
    WriteFiles();
    return data.Open(layer, dir.Path("mvect.cdf").c_str(), dir.Path("mdom.cdf").c_str());
  }
  mapset::LayerDesc Layer(std::int16_t id, std::vector<mapset::ObjectDesc> objects) {
    mapset::LayerDesc layer;
    layer.record.Id = id;
    layer.objects = std::move(objects);
    return layer;
  }
  // Every id a walk over the window yields, in order.
  std::vector<ObjectId> Walk(ObjectIterator* it, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             int* begin = nullptr) {
    std::vector<ObjectId> ids;
    // Next is called even after a failed Begin, so a failed Begin must leave an iterator that
    // yields nothing.
    int r = it->Begin(&data, x1, y1, x2, y2);
    if (begin != nullptr) *begin = r;
    ObjectId id = 0;
    while (it->Next(&id) != nullptr) {
      ids.push_back(id);
      // A walk that never ends fails its test by the number of ids instead of hanging it.
      if (ids.size() > 10000) break;
    }
    return ids;
  }

  TempFolder dir;
  mapset::LayerFiles files;
  LayerData data;
};

// An id holds the layer in its top 8 bits and the byte offset in the lower 24. Layer 5 therefore
// adds 5 * 2^24, and offset 0x01234568 loses its top byte and comes back as 0x00234568.
TEST(ObjectIds, LayerAndOffset) {
  EXPECT_EQ(MakeObjectId(5, 4660), 5u * 16777216u + 4660u);
  EXPECT_EQ(ObjectLayer(MakeObjectId(255, 8)), 255);
  EXPECT_EQ(ObjectOffset(MakeObjectId(3, 0x01234568u)), 0x00234568u);
}

// A cell record takes 8 bytes, 4 more for the run start if it has a run, and 4 per reference.
// Three run records and two references give 8 + 4 + 8 = 20; without a run the start is left out,
// giving 16.
TEST(DomainCell, Sizes) {
  EXPECT_EQ(DomainCellSize(0, 2), 16u);
  EXPECT_EQ(DomainCellSize(3, 2), 20u);
  EXPECT_EQ(DomainCellSize(1, 0), 12u);
}

TEST_F(LayerFixture, RecordsByIdStayInsideTheLayer) {
  ASSERT_EQ(Open(Layer(5, {Point(10, 10, "Main"), Point(5000, 5000), Segment({0, 0}, {9000, 9000})}), Grid()), 0);
  EXPECT_EQ(data.LayerNumber, 5);
  EXPECT_EQ(data.GetLength(), static_cast<std::int32_t>(files.vect.size()));
  EXPECT_GE(data.Marks.ByteCount(), files.vect.size() / 4 / 8);
  for (ObjectId id : files.ids) {
    std::size_t avail = 0;
    const BYTE* record = data.RecordAt(id, &avail);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, data.View() + ObjectOffset(id));
    // The available size reaches from the record to the end of the file, not to the end of the
    // record.
    EXPECT_EQ(avail, files.vect.size() - ObjectOffset(id));
    EXPECT_EQ(data.Avail(record), avail);
  }
  ObjectId first = files.ids[0];
  EXPECT_EQ(data.RecordAt(MakeObjectId(6, ObjectOffset(first))), nullptr);  // another layer
  EXPECT_EQ(data.RecordAt(MakeObjectId(5, static_cast<std::uint32_t>(files.vect.size()))), nullptr);
  // 0x00FFFFFC is the highest multiple of 4 that fits in the 24 offset bits.
  EXPECT_EQ(data.RecordAt(MakeObjectId(5, 0x00FFFFFCu)), nullptr);
  EXPECT_EQ(data.Avail(nullptr), 0u);
  // Marks: one bit per 4 bytes.
  EXPECT_EQ(data.Marks.Set(ObjectOffset(files.ids[2]) / 4), 0);
  EXPECT_TRUE(data.Marks.Test(ObjectOffset(files.ids[2]) / 4));
  data.ClearMarks();
  EXPECT_FALSE(data.Marks.Test(ObjectOffset(files.ids[2]) / 4));
}

TEST_F(LayerFixture, IdsBetweenRecordsNameNoRecord) {
  // Read from 2 bytes on, this point record looks like a point record too
  // (x = 65536 gives a zero length and type 0 there).
  ASSERT_EQ(Open(Layer(1, {Point(65536, 10), Point(20, 20)}), Grid()), 0);
  ASSERT_NE(data.RecordAt(files.ids[0]), nullptr);
  // These skews are the positions between two 4-byte steps. Bytes that happen to parse as a record
  // there must not be enough for RecordAt to accept the id.
  for (std::uint32_t skew : {1u, 2u, 3u}) {
    EXPECT_EQ(data.RecordAt(files.ids[0] + skew), nullptr) << skew;
  }
}

TEST_F(LayerFixture, RecordCutAtTheEndOfTheFileIsNotAddressed) {
  ASSERT_EQ(Open(Layer(1, {Point(10, 10), Point(20, 20, "long name here")}), Grid()), 0);
  files.vect.resize(files.vect.size() - 6);  // the second record's text is cut
  // Opening does not fail for the cut record; it is refused when its id is looked up, and the
  // first record stays usable.
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_NE(data.RecordAt(files.ids[0]), nullptr);
  EXPECT_EQ(data.RecordAt(files.ids[1]), nullptr);
}

TEST_F(LayerFixture, OpenFailures) {
  ASSERT_EQ(Open(Layer(1, {Point(10, 10)}), Grid()), 0);
  struct Case {
    const char* name;
    std::vector<BYTE> dom;
    bool missingVect;
    bool emptyVect = false;
  };
  std::vector<BYTE> dm = files.dom;
  dm[1] = 'm';
  std::vector<BYTE> tooManyRows = files.dom;
  // Offset 8 of the index head holds the number of rows. Cell records name their row in 16 bits,
  // so 70000 rows could not all be named.
  le::PutU32(tooManyRows.data() + 8, 70000);
  std::vector<Case> cases = {
      {"magic dm", dm, false},
      {"header cut", std::vector<BYTE>(files.dom.begin(), files.dom.begin() + 12), false},
      {"more rows than a cell record can name", tooManyRows, false},
      {"missing object file", files.dom, true},
      {"empty object file", files.dom, false, true},
  };
  mapset::LayerFiles good = files;
  for (Case& c : cases) {
    // Each case starts again from the good files, because the one before has altered them.
    files = good;
    files.dom = c.dom;
    if (c.emptyVect) files.vect.clear();
    WriteFiles();
    // The removal has to follow WriteFiles, which creates the object file anew.
    if (c.missingVect) std::filesystem::remove(dir.Native("mvect.cdf"));
    LayerData layer;
    EXPECT_EQ(layer.Open(1, dir.Path("mvect.cdf").c_str(), dir.Path("mdom.cdf").c_str()), -1) << c.name;
    EXPECT_FALSE(layer.IsOpen()) << c.name;
  }
  LayerData layer;
  EXPECT_EQ(layer.Open(1, dir.Path("mvect.cdf").c_str(), dir.Path("none.cdf").c_str()), -1);
}

TEST_F(LayerFixture, FindCellScansOneRow) {
  // Objects in row 2 at columns 3, 7 and 9.
  ASSERT_EQ(Open(Layer(1, {Point(3500, 2500), Point(7500, 2500), Point(9500, 2500), Point(500, 500)}), Grid()), 0);
  const DomainIndex& index = data.Index;
  EXPECT_EQ(index.Columns(), 10u);
  EXPECT_EQ(index.Rows(), 10u);
  EXPECT_EQ(index.CellCount(), 4);
  // FindCell takes the row first, while the cell record stores the column first. Point (7500,
  // 2500) lies in column 7 of row 2.
  const BYTE* cell = index.FindCell(2, 7);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(le::U16(cell), 7);
  EXPECT_EQ(le::U16(cell + 2), 2);
  EXPECT_EQ(index.FindCell(2, 8), nullptr);
  EXPECT_NE(index.FindCell(2, 9), nullptr);
  EXPECT_NE(index.FindCell(0, 0), nullptr);
  EXPECT_EQ(index.FindCell(1, 3), nullptr);
  EXPECT_EQ(index.FindCell(10, 0), nullptr);
  EXPECT_EQ(index.FindCell(-1, 0), nullptr);
  EXPECT_EQ(index.FindCell(2, 10), nullptr);
}

TEST_F(LayerFixture, DamagedIndexKeepsTheRecordsThatFit) {
  ASSERT_EQ(Open(Layer(1, {Point(500, 500), Point(1500, 500), Point(2500, 500)}), Grid()), 0);
  // Claim many more cell records than there are, and cut the last one.
  std::vector<BYTE> dom = files.dom;
  // Offset 16 holds the number of cell records. It cannot be relied on for a size or a loop: the
  // three records take 12 bytes each, and with 2 bytes cut only two are complete, whatever the
  // head claims.
  le::PutU32(dom.data() + 16, 0xFFFFFFFFu);
  dom.resize(dom.size() - 2);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(data.Index.CellCount(), 2);
  EXPECT_NE(data.Index.FindCell(0, 1), nullptr);
  EXPECT_EQ(data.Index.FindCell(0, 2), nullptr);
  // A cell naming a row outside the grid is not indexed.
  ASSERT_EQ(Open(Layer(1, {Point(500, 500), Point(500, 9500)}), Grid()), 0);
  dom = files.dom;
  // The first cell has a run of one and no references, so the second record starts 12 bytes after
  // the head; its row is at offset 2.
  std::size_t second = kDomainHeaderSize + DomainCellSize(1, 0);
  le::PutU16(dom.data() + second + 2, 40);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(data.Index.FindCell(9, 0), nullptr);
  EXPECT_NE(data.Index.FindCell(0, 0), nullptr);
  // Nor is a cell naming a column outside the grid; it does not hide the
  // record of its row stored after it.
  ASSERT_EQ(Open(Layer(1, {Point(500, 500), Point(1500, 500)}), Grid()), 0);
  dom = files.dom;
  // The first record now names column 40 of 10. Row 0 must still be found through the record after
  // it.
  le::PutU16(dom.data() + kDomainHeaderSize, 40);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(data.Index.FindCell(0, 0), nullptr);
  const BYTE* cell = data.Index.FindCell(0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(le::U16(cell), 1);
}

TEST_F(LayerFixture, RowSplitIntoTwoRunsKeepsTheLaterRun) {
  ASSERT_EQ(Open(Layer(1, {Point(500, 500), Point(2500, 500), Point(500, 1500)}), Grid()), 0);
  // The writer stores row 0 column 0, row 0 column 2, row 1 column 0; store
  // row 0, row 1, row 0 instead.
  std::vector<std::vector<BYTE>> cells = CellRecords(files.dom);
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_EQ(le::U16(&cells[1][0]), 2);
  ASSERT_EQ(le::U16(&cells[2][2]), 1);
  std::vector<BYTE> dom(files.dom.begin(), files.dom.begin() + kDomainHeaderSize);
  for (const std::vector<BYTE>* cell : {&cells[0], &cells[2], &cells[1]}) {
    dom.insert(dom.end(), cell->begin(), cell->end());
  }
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(data.Index.CellCount(), 3);
  // Only one run of cells is kept per row, and the later one replaces the earlier. Column 0 of row
  // 0 can no longer be found, although CellCount still includes its record.
  EXPECT_EQ(data.Index.FindCell(0, 0), nullptr);
  const BYTE* later = data.Index.FindCell(0, 2);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(le::U16(later), 2);
  EXPECT_EQ(le::U16(later + 2), 0);
  EXPECT_NE(data.Index.FindCell(1, 0), nullptr);
}

TEST(ScreenPoints, AddAndClose) {
  std::int32_t storage[8] = {};
  // The buffer has room for 4 points, which is 8 integers, x before y; its last field is the
  // number of points in use.
  ScreenPointBuffer b{storage, 4, 0};
  AddScreenPoint(&b, 1, 1);
  AddScreenPoint(&b, 1, 1);  // equal to the last: dropped
  AddScreenPoint(&b, 2, 3);
  AddScreenPoint(&b, 4, 4);
  EXPECT_EQ(b.count, 3);
  CloseScreenPolygon(&b);
  // Closing appends a copy of the first point (1, 1) as the fourth, at indexes 6 and 7.
  EXPECT_EQ(b.count, 4);
  EXPECT_EQ(storage[6], 1);
  EXPECT_EQ(storage[7], 1);
  AddScreenPoint(&b, 9, 9);  // full
  EXPECT_EQ(b.count, 4);
  // Full: the last point becomes the first.
  ScreenPointBuffer full{storage, 4, 0};
  for (int i = 0; i < 4; ++i) AddScreenPoint(&full, 10 + i, 20);
  // Without room for a fifth point, (13, 20) is overwritten by (10, 20). The polygon is closed at
  // the cost of its last corner, and nothing is written past the storage.
  CloseScreenPolygon(&full);
  EXPECT_EQ(full.count, 4);
  EXPECT_EQ(storage[6], 10);
  // With no storage at all, both calls must return without touching the null pointer.
  ScreenPointBuffer none{nullptr, 0, 0};
  AddScreenPoint(&none, 1, 1);
  CloseScreenPolygon(&none);
  EXPECT_EQ(none.count, 0);
}

TEST(BitSetOps, RangeAndClear) {
  BitSet bits;
  ASSERT_EQ(bits.Allocate(16), 0);
  // 16 / 8 + 1 = 3 bytes, so bits 0 to 23 can be used although 16 were asked for. Beyond them Set
  // and Clear return -1, and Test reads as not set.
  EXPECT_EQ(bits.ByteCount(), 3u);
  EXPECT_EQ(bits.Set(23), 0);
  EXPECT_EQ(bits.Set(24), -1);
  EXPECT_NE(bits.Test(23), 0);
  EXPECT_EQ(bits.Test(22), 0);
  EXPECT_EQ(bits.Test(1000), 0);
  // Bit 23 is bit 7 of byte 2, as 23 = 2 * 8 + 7: bits are counted from the lowest of each byte.
  EXPECT_EQ(bits.Bytes()[2], 0x80);
  EXPECT_EQ(bits.Clear(23), 0);
  EXPECT_EQ(bits.Test(23), 0);
  EXPECT_EQ(bits.Clear(99), -1);
}

// ---- ObjectIterator ----

class IteratorFixture : public LayerFixture {
 protected:
  void SetUp() override { ASSERT_EQ(seen.Allocate(1 << 16), 0); }
  BitSet seen;
};

TEST_F(IteratorFixture, BeginMapsTheWindowToCells) {
  ASSERT_EQ(Open(Layer(1, {Point(500, 500), Point(9500, 9500)}), Grid()), 0);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  // Before any Begin the column range already ends at the grid's last column.
  EXPECT_EQ(it.LastColumn(), 9);
  // A window with its right edge before its left, or its second y below its first, is refused with
  // -1 and not swapped.
  EXPECT_EQ(it.Begin(&data, 5, 5, 4, 10), -1);
  EXPECT_EQ(it.Begin(&data, 5, 10, 6, 5), -1);
  ObjectIterator noGrid(&seen, nullptr);
  EXPECT_EQ(noGrid.Begin(&data, 0, 0, 10, 10), -1);
  EXPECT_EQ(it.Begin(nullptr, 0, 0, 10, 10), -1);

  // Entirely left of (and below) the area: column 0; entirely right: the last.
  EXPECT_EQ(it.Begin(&data, -500, -500, -100, -100), 0);
  EXPECT_EQ(it.FirstColumn(), 0);
  EXPECT_EQ(it.LastColumn(), 0);
  EXPECT_EQ(it.Begin(&data, 20000, 20000, 30000, 30000), 0);
  EXPECT_EQ(it.FirstColumn(), 9);
  EXPECT_EQ(it.LastColumn(), 9);
  EXPECT_EQ(it.LastRow(), 9);
  // A window with no object in its cells.
  EXPECT_EQ(it.Begin(&data, 3000, 3000, 4000, 4000), 1);
  ObjectId id;
  EXPECT_EQ(it.Next(&id), nullptr);

  // The default grid: cells of 1024; (1000, 0, 1030, 10) covers columns 0 and 1.
  TileGrid standard;
  standard.Init(64, 64, 0, 0, 65535, 65535);
  mapset::LayerDesc layer = Layer(1, {Point(10, 10)});
  ASSERT_EQ(Open(layer, standard), 0);
  ObjectIterator it2(&seen, &standard);
  // 1000 / 1024 is 0 and 1030 / 1024 is 1, so the window spans two columns, while y up to 10 stays
  // in row 0.
  it2.Begin(&data, 1000, 0, 1030, 10);
  EXPECT_EQ(it2.FirstColumn(), 0);
  EXPECT_EQ(it2.LastColumn(), 1);
  EXPECT_EQ(it2.FirstRow(), 0);
  EXPECT_EQ(it2.LastRow(), 0);
}

TEST_F(IteratorFixture, RunsThenReferencesEachObjectOnce) {
  // Two points in cell (0,0), a segment across four cells stored in the run
  // of its first cell, and a point only referenced.
  std::vector<mapset::ObjectDesc> objects = {
      Point(100, 100), Point(200, 200), Segment({500, 500}, {1500, 1500}), Point(1200, 300, "", false)};
  ASSERT_EQ(Open(Layer(2, objects), Grid()), 0);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  std::vector<ObjectId> ids = Walk(&it, 0, 0, 1999, 1999);
  // A multiset keeps repeats, so an object yielded twice shows up as a count of 2. The segment is
  // the likely one, being in the run of one cell and touching three others.
  std::multiset<ObjectId> got(ids.begin(), ids.end());
  EXPECT_EQ(ids.size(), 4u);
  for (ObjectId id : files.ids) EXPECT_EQ(got.count(id), 1u) << id;
  // Cell (0,0): its run of three records first.
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], files.ids[0]);
  EXPECT_EQ(ids[1], files.ids[1]);
  EXPECT_EQ(ids[2], files.ids[2]);
  // A new walk yields them again.
  EXPECT_EQ(Walk(&it, 0, 0, 1999, 1999).size(), 4u);
}

TEST_F(IteratorFixture, ReferencedFromFourCellsYieldedOnce) {
  mapset::ObjectDesc big = {kObjPolygon, {{500, 500}, {1500, 500}, {1500, 1500}, {500, 1500}}, "", false};
  ASSERT_EQ(Open(Layer(3, {big}), Grid()), 0);
  ASSERT_EQ(data.Index.CellCount(), 4);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  EXPECT_EQ(Walk(&it, 0, 0, 5000, 5000), std::vector<ObjectId>{files.ids[0]});
  // The second walk shows that whatever marks an object as yielded is reset by Begin; otherwise it
  // would come back empty.
  EXPECT_EQ(Walk(&it, 0, 0, 5000, 5000), std::vector<ObjectId>{files.ids[0]});
}

TEST_F(IteratorFixture, CellWithTwoRunRecordsAndNoReferences) {
  ASSERT_EQ(Open(Layer(1, {Point(4100, 4100), Point(4200, 4200)}), Grid()), 0);
  const BYTE* cell = data.Index.FindCell(4, 4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(le::U16(cell + 4), 2);
  // This record ends after its run start. With no references, the 4 bytes that follow do not
  // belong to it.
  EXPECT_EQ(le::U16(cell + 6), 0);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  EXPECT_EQ(Walk(&it, 0, 0, 9999, 9999), files.ids);
}

// Cells alone cannot separate the two segments, so NextInWindow compares boxes. Edges count as
// inside: a box starting at x = 300 meets a window ending at 300, one starting at 301 does not.
TEST_F(IteratorFixture, NextInWindowTestsBoxes) {
  // Both in cell (0,0); one touches the window's right edge, one lies beyond.
  ASSERT_EQ(Open(Layer(1, {Segment({300, 100}, {400, 100}), Segment({301, 200}, {400, 200})}), Grid()), 0);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  ASSERT_EQ(it.Begin(&data, 0, 0, 300, 300), 0);
  ObjectId id = 0;
  IntRect box{};
  const BYTE* r = it.NextInWindow(&id, &box);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(id, files.ids[0]);
  EXPECT_EQ(box.x1, 300);
  EXPECT_EQ(box.x2, 400);
  EXPECT_EQ(it.NextInWindow(&id, &box), nullptr);
}

TEST_F(IteratorFixture, IndexWithFewerColumnsThanTheGrid) {
  mapset::LayerDesc layer = Layer(1, {Point(500, 500)});
  layer.domColumns = 5;
  ASSERT_EQ(Open(layer, Grid()), 0);
  TileGrid grid = Grid();
  ObjectIterator it(&seen, &grid);
  // x = 4999 is in column 4, the last the index has. x = 5000 is in column 5, which the grid knows
  // but the index does not, so Begin fails.
  EXPECT_EQ(it.Begin(&data, 0, 0, 4999, 100), 0);
  EXPECT_EQ(it.Begin(&data, 0, 0, 5000, 100), -1);
}

TEST_F(IteratorFixture, DamagedOffsetsEndTheWalk) {
  ASSERT_EQ(Open(Layer(1, {Point(100, 100), Point(1100, 100, "", false), Point(2100, 100)}), Grid()), 0);
  TileGrid grid = Grid();
  // The reference of cell (0,1) points past the end of the object file.
  std::vector<BYTE> dom = files.dom;
  std::size_t cell1 = kDomainHeaderSize + DomainCellSize(1, 0);
  ASSERT_EQ(le::U16(dom.data() + cell1), 1);
  // This cell has no run, so its first reference is at offset 8, where other cells keep their run
  // start. The bad reference ends the whole walk: the point in column 2 is intact but is not
  // yielded.
  le::PutU32(dom.data() + cell1 + 8, 0x00FFFFF0u);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  ObjectIterator it(&seen, &grid);
  EXPECT_EQ(Walk(&it, 0, 0, 9999, 9999), std::vector<ObjectId>{files.ids[0]});

  // A reference that points between records ends the walk (read from 2
  // bytes on, the referred point would look like a point record).
  ASSERT_EQ(Open(Layer(1, {Point(100, 100), Point(65536, 100, "", false)}), Grid()), 0);
  dom = files.dom;
  std::size_t last = kDomainHeaderSize + DomainCellSize(1, 0);
  // x = 65536 lies right of the grid, and the writer puts such a point in the last column.
  ASSERT_EQ(le::U16(dom.data() + last), 9);
  le::PutU32(dom.data() + last + 8, ObjectOffset(files.ids[1]) + 2);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  // Begin runs again after each Reopen, since the iterator must not go on with positions in the
  // files opened before.
  EXPECT_EQ(Walk(&it, 0, 0, 99999, 9999), std::vector<ObjectId>{files.ids[0]});

  // A run start beyond what an id can name does not wrap to the start of
  // the file: Begin fails.
  ASSERT_EQ(Open(Layer(1, {Point(100, 100)}), Grid()), 0);
  dom = files.dom;
  // Cut to 24 bits, 0x01000000 would be offset 0, where the first record lies, so the walk would
  // wrongly yield a valid object.
  le::PutU32(dom.data() + kDomainHeaderSize + 8, 0x01000000u);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  int wrapped = 0;
  EXPECT_TRUE(Walk(&it, 0, 0, 9999, 9999, &wrapped).empty());
  EXPECT_EQ(wrapped, -1);

  // A run that starts past the end: Begin fails.
  ASSERT_EQ(Open(Layer(1, {Point(100, 100)}), Grid()), 0);
  dom = files.dom;
  le::PutU32(dom.data() + kDomainHeaderSize + 8, 4096);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  int begin = 0;
  EXPECT_TRUE(Walk(&it, 0, 0, 9999, 9999, &begin).empty());
  EXPECT_EQ(begin, -1);

  // A run longer than the records that follow: it stops at the file's end.
  ASSERT_EQ(Open(Layer(1, {Point(100, 100), Point(200, 200)}), Grid()), 0);
  dom = files.dom;
  // Offset 4 is the length of the run: 60000 are claimed, two records exist.
  le::PutU16(dom.data() + kDomainHeaderSize + 4, 60000);
  files.dom = dom;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(Walk(&it, 0, 0, 9999, 9999), files.ids);

  // A run that meets a record of unknown type stops there.
  files.vect[ObjectOffset(files.ids[1]) + 1] = 77;
  ASSERT_EQ(Reopen(1), 0);
  EXPECT_EQ(Walk(&it, 0, 0, 9999, 9999), std::vector<ObjectId>{files.ids[0]});
}

TEST_F(LayerFixture, SequentialWalkInFileOrder) {
  std::vector<mapset::ObjectDesc> objects = {Point(10, 10, "a"), Segment({0, 0}, {5, 5}), Point(9000, 9000, "longer")};
  ASSERT_EQ(Open(Layer(4, objects), Grid()), 0);
  LayerObjectWalk walk;
  EXPECT_EQ(walk.Begin(nullptr), -1);
  ASSERT_EQ(walk.Begin(&data), 0);
  std::vector<ObjectId> ids;
  ObjectId id;
  IntRect box;
  while (walk.Next(&id, &box) != nullptr) ids.push_back(id);
  std::vector<ObjectId> sorted = files.ids;
  // The writer need not store objects in the order they were given, so ids is compared with a
  // sorted copy. Within one layer, sorting ids sorts by file offset.
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(ids, sorted);
  EXPECT_EQ(ObjectOffset(ids[0]), 0u);
  std::uint32_t size1 = GetRecordSize(data.View(), static_cast<std::size_t>(data.GetLength()));
  // The second record starts right where the first one ends. The walk finds each record from the
  // size of the one before, so an unknown type, whose size cannot be told, has to end it.
  EXPECT_EQ(ObjectOffset(ids[1]), size1);
  EXPECT_EQ(walk.Next(&id, &box), nullptr);
  // A record of unknown type ends the walk.
  files.vect[ObjectOffset(ids[1]) + 1] = 200;
  ASSERT_EQ(Reopen(4), 0);
  // The walk is begun again because Reopen has replaced the file it was reading.
  walk.Begin(&data);
  int n = 0;
  while (walk.Next(&id, &box) != nullptr) ++n;
  EXPECT_EQ(n, 1);
}

}  // namespace
