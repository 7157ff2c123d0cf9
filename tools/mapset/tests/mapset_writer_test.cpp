/*
 * Checks the map-set writer from single records up to whole folders. Object records are compared
 * byte by byte or by size and offsets, and descriptions that do not fit their type must be
 * refused. A sample town is then written and opened through the program's readers, which have to
 * find each object again, both in a plain walk and through the spatial index, along with the texts
 * of the attribute tables. The last test covers refusals of the whole write. Object ids are worked
 * out from the positions in the description, so the order of layers and objects there must survive
 * the writing.
 */
#include "tools/mapset/mapset_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "core/map_object_record.h"
#include "mapdata/attr_db.h"
#include "mapdata/cdf_header.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"
#include "mapdata/object_iter.h"
#include "platform/text/utf.h"
#include "tools/mapset/temp_folder.h"

namespace {

// The same output vector serves all the calls, so each call must replace what the one before it
// left.
TEST(EncodeObjectRecord, LayoutsByType) {
  std::vector<BYTE> out;
  // Steps are previous minus next point.
  ASSERT_EQ(mapset::EncodeObjectRecord({kObjArea16, {{100, 100}, {90, 105}, {110, 105}}, "ab", true}, &out), 0);
  // In order: text length 2, type, 2 steps for the three points, the first point as two 32-bit
  // values, the steps, and the text filled with zeros to a multiple of four. The first step is 100
  // - 90 = 10 and 100 - 105 = -5, stored as FB FF; the second is 90 - 110 = -20, stored as EC FF,
  // and 0.
  const std::vector<BYTE> area = {2, 105, 2, 0, 100, 0, 0, 0, 100, 0, 0, 0, 10, 0, 0xFB, 0xFF, 0xEC, 0xFF, 0, 0,
                                  'a', 'b', 0, 0};
  EXPECT_EQ(out, area);
  ASSERT_EQ(mapset::EncodeObjectRecord({kObjPoint, {{1, 2}}, "", true}, &out), 0);
  // Four bytes of head and eight of coordinates; an empty text adds nothing.
  EXPECT_EQ(out.size(), 12u);
  // The reader works out a record's length from its content, so it must arrive at the length the
  // encoder produced.
  EXPECT_EQ(GetRecordSize(out.data(), out.size()), 12u);
  ASSERT_EQ(mapset::EncodeObjectRecord({kObjCompound, {{0, 0}, {10, 0}, {10, 10}}, "Park", true}, &out), 0);
  EXPECT_EQ(out[1], kObjCompound);
  // The value at 4 is the offset of the inner record from the start of the compound, 12 unless the
  // description gives another.
  EXPECT_EQ(le::U32(out.data() + 4), 12u);
  EXPECT_EQ(out[12 + 1], kObjArea8);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(GetRecordSize(out.data(), out.size()), out.size());
  // The part right after the compound's own 8 bytes.
  ASSERT_EQ(mapset::EncodeObjectRecord({kObjCompound, {{0, 0}, {10, 0}, {10, 10}}, "Park", true, 8}, &out), 0);
  EXPECT_EQ(le::U32(out.data() + 4), 8u);
  EXPECT_EQ(out[8], 4);
  EXPECT_EQ(out[8 + 1], kObjArea8);
  // The inner 20 bytes fit 4 of head, 8 for the first point, two steps of two bytes and the 4
  // letters of "Park".
  EXPECT_EQ(out.size(), 8u + 20);
  EXPECT_EQ(GetRecordSize(out.data(), out.size()), out.size());

  // Each row breaks one rule. A step of 200 exceeds the 127 of a signed byte, 40000 exceeds the
  // 32767 of a signed 16-bit value, a text of 300 exceeds the 255 of a length byte, and a part at
  // offset 4 would overlap the compound's 8-byte head.
  struct Bad {
    const char* name;
    mapset::ObjectDesc object;
  } bad[] = {
      {"8-bit step too long", {kObjLine8, {{0, 0}, {200, 0}}, "", true}},
      {"16-bit step too long", {kObjArea16, {{0, 0}, {0, 40000}}, "", true}},
      {"quad of three points", {kObjQuad16, {{0, 0}, {1, 0}, {1, 1}}, "", true}},
      {"point of two points", {kObjPoint, {{0, 0}, {1, 1}}, "", true}},
      {"stepped without points", {kObjArea8, {}, "", true}},
      {"unknown type", {42, {{0, 0}}, "", true}},
      {"text too long", {kObjPoint, {{0, 0}}, std::string(300, 'x'), true}},
      {"compound part inside its head", {kObjCompound, {{0, 0}, {10, 0}, {10, 10}}, "", true, 4}},
  };
  for (const Bad& b : bad) EXPECT_EQ(mapset::EncodeObjectRecord(b.object, &out), -1) << b.name;
}

TEST(WriteMapSet, SampleTownOpensThroughTheReaders) {
  const mapset::TempFolder dir("fwr_mapset_");
  mapset::MapSetDesc town = mapset::SampleTown();
  ASSERT_EQ(mapset::WriteMapSet(town, dir.Folder().c_str()), 0);
  std::u16string folder = dir.Folder();

  MapConfig config;
  ASSERT_EQ(config.Load((folder + u"CONFIG.CDF").c_str()), 0);
  EXPECT_EQ(config.GridColumns, 8);
  LayerList list;
  ASSERT_EQ(LoadLayerList(&list, (folder + u"layers.cdf").c_str(), folder.c_str(), u"mlay.cdf", &config), 0);
  // The loop below uses one index for the loaded list and for the description, so the counts have
  // to match first.
  ASSERT_EQ(list.Count(), static_cast<int>(town.layers.size()));

  BitSet seen;
  ASSERT_EQ(seen.Allocate(1 << 20), 0);
  std::set<int> types;
  for (int i = 0; i < list.Count(); ++i) {
    const LayerRecord* record = list[i];
    std::u16string stem(record->FileStem);
    LayerData data;
    ASSERT_EQ(data.Open(record->Id, (folder + stem + u"\\mvect.cdf").c_str(), (folder + stem + u"\\mdom.cdf").c_str()),
              0)
        << Utf16ToUtf8(stem);
    const std::size_t objects = town.layers[static_cast<std::size_t>(i)].objects.size();
    LayerObjectWalk walk;
    walk.Begin(&data);
    ObjectId id;
    IntRect box;
    std::size_t walked = 0;
    while (const BYTE* r = walk.Next(&id, &box)) {
      // Byte 1 of a record is its type; collecting the types over all layers feeds the check after
      // the loop.
      types.insert(r[1]);
      ++walked;
    }
    EXPECT_EQ(walked, objects);
    // Every object once in a walk over the whole map, also through the index.
    ObjectIterator it(&seen, &config.Grid);
    // The window covers the whole extent of the map, so nothing may be left out for its position.
    ASSERT_EQ(it.Begin(&data, 0, 0, config.ExtentX, config.ExtentY), 0);
    // A multiset keeps repeats, so an object that the index delivers twice, say because it spans
    // several cells, shows up in the size and in the count of its id.
    std::multiset<ObjectId> ids;
    while (it.NextInWindow(&id, &box) != nullptr) ids.insert(id);
    EXPECT_EQ(ids.size(), objects);
    for (int k = 0; k < static_cast<int>(objects); ++k) {
      EXPECT_EQ(ids.count(mapset::ObjectIdOf(town, i, k)), 1u) << i << " " << k;
    }
  }
  // The sample has to contain all eleven record types; dropping one from it would quietly narrow
  // what this test covers.
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 101, 102, 103, 104, 105, 106, 107}));

  AttrDatabase db;
  KeyGroups groups;
  ASSERT_EQ(db.LoadList(folder.c_str(), u"bases.txt", &groups), 0);
  EXPECT_EQ(db.IsAddressReady(), 1);
  EXPECT_EQ(db.GetObjectTableCount(), 2);
  WCHAR text[132];
  // The text lookups return 1 when they find something, unlike the load calls, where 0 is success.
  ASSERT_EQ(db.GetAddressText(mapset::ObjectIdOf(town, 1, 0), text, 132), 1);
  EXPECT_EQ(Utf16ToUtf8(text), "Садовая улица 1");
  ASSERT_EQ(db.GetText(mapset::ObjectIdOf(town, 4, 0), text, 132, -1, 1), 1);
  EXPECT_EQ(Utf16ToUtf8(text), "Школа (Объекты)");
  EXPECT_GE(db.FindTableByPath((folder + u"objects.tbl").c_str()), 2);

  // Binary mode keeps the carriage returns that the comparison expects. The 15 characters are the
  // digit, CR and LF, the 11 of "objects.tbl" and the next CR.
  std::ifstream links(dir.Native() + "/layrbase.txt", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(links)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content.substr(0, 15), "5\r\nobjects.tbl\r");
}

TEST(WriteMapSet, RefusesAFolderWithoutSeparator) {
  // The description is empty, so only the missing separator at the end of the path can cause the
  // refusal.
  EXPECT_EQ(mapset::WriteMapSet(mapset::MapSetDesc(), u"\\tmp\\no_separator"), -1);
  mapset::MapSetDesc bad;
  bad.layers.push_back({});
  bad.layers.back().objects.push_back({kObjLine8, {{0, 0}, {500, 0}}, "", true});
  // The folder is valid this time, so the -1 has to come from the object: its step of 500 does not
  // fit a line with 8-bit steps, and the failure must reach the caller.
  const mapset::TempFolder dir("fwr_mapset_");
  EXPECT_EQ(mapset::WriteMapSet(bad, dir.Folder().c_str()), -1);
}

}  // namespace
