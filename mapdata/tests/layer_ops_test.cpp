// The layer list operations of the map engine on an open sample town.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "mapdata/object_iter.h"
#include "mapdata/tests/engine_fixture.h"
#include "res/strings_mapdata.h"
#include "tools/mapset/mapset_writer.h"

namespace {

namespace fs = std::filesystem;

// Each test starts from a freshly opened town of six layers, numbered 1 to 6 in list order, with
// the message recorder emptied. The helpers reduce the layer records, the layer data and the table
// links to plain number lists, so that one comparison shows whether an operation kept the three in
// step.
class LayerOpsTest : public engine_fixture::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    engine_ = Open();
    // A fatal failure here keeps the test body from running, so the tests may use the engine
    // without checking it again.
    ASSERT_EQ(engine_->Closed, 0);
    Messages().clear();
  }

  std::vector<std::int16_t> Ids() const {
    std::vector<std::int16_t> ids;
    for (const LayerRecord* r : engine_->Layers) ids.push_back(r->Id);
    return ids;
  }
  std::vector<std::int32_t> DataIds() const {
    std::vector<std::int32_t> ids;
    for (const LayerData* d : engine_->LayerDataList) ids.push_back(d->LayerNumber);
    return ids;
  }
  std::vector<std::int32_t> LinkLayers() const {
    std::vector<std::int32_t> layers;
    for (int i = 0; i < engine_->Links.Count; ++i) layers.push_back(engine_->Links.Entries[i].Layer);
    return layers;
  }
  // Copies a layer folder of the town under another name.
  void CopyFolder(const std::string& from, const std::string& to) {
    // Only the folder name changes: the layer number inside the copied files stays that of the
    // source, which the refusal test relies on.
    fs::copy(Town(from), Town(to), fs::copy_options::recursive);
  }

  std::unique_ptr<MapEngine> engine_;
};

TEST_F(LayerOpsTest, RemovedLayerCanBeAddedAgainAndIsDrawnLast) {
  EXPECT_EQ(engine_->RemoveLayer(u"RIVER"), 0);
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{1, 2, 4, 5, 6}));
  EXPECT_EQ(DataIds(), (std::vector<std::int32_t>{1, 2, 4, 5, 6}));
  EXPECT_EQ(engine_->FindLayer(3), -1);
  // The id comes from the description, not from the engine, so it can be worked out while the
  // layer is gone. Index 2 is the third layer, number 3.
  const ObjectId river = mapset::ObjectIdOf(desc_, 2, 0);
  EXPECT_EQ(engine_->GetObjectRecord(river), nullptr);
  // Links follow the order of the layers. The link of the removed layer is kept but goes behind
  // the others, so it is there again when the layer returns.
  EXPECT_EQ(LinkLayers(), (std::vector<std::int32_t>{4, 5, 3}));
  // The files stay on disk.
  EXPECT_TRUE(fs::exists(Town("river/mvect.cdf")));

  EXPECT_EQ(engine_->AddLayerFolder(u"river"), 0);
  // The layer comes back at the end of the list and not in its old third place, hence index 5 in
  // the stem check below.
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{1, 2, 4, 5, 6, 3}));
  EXPECT_EQ(DataIds(), (std::vector<std::int32_t>{1, 2, 4, 5, 6, 3}));
  EXPECT_NE(engine_->GetObjectRecord(river), nullptr);
  EXPECT_EQ(std::u16string(engine_->GetLayer(5)->FileStem), u"river");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LayerOpsTest, LongFolderNameKeepsEightCharacters) {
  CopyFolder("river", "riverside");
  // The copy carries the same layer number as "river", so the original has to leave the list
  // before the copy can be accepted.
  ASSERT_EQ(engine_->RemoveLayer(u"river"), 0);
  EXPECT_EQ(engine_->AddLayerFolder(u"riverside"), 0);
  EXPECT_EQ(std::u16string(engine_->GetLayer(5)->FileStem), u"riversid");
  // The layer is now known by its shortened stem: "riverside" has nine characters, and the name
  // that finds it is the first eight.
  EXPECT_EQ(engine_->RemoveLayer(u"RIVERSID"), 0);
}

TEST_F(LayerOpsTest, RefusedFoldersShowTheMissingLayerMessage) {
  CopyFolder("river", "river2");
  fs::remove(Town("river2/mdom.cdf"));
  CopyFolder("park", "park2");  // the same layer number as "park"
  struct Case {
    const char16_t* name;
    const char* message;
  };
  const Case cases[] = {
      {u"streets", "Отсутствует слой: streets"},  // already a layer
      {u"park2", "Отсутствует слой: park2"},
      {u"nothing", "Отсутствует слой: nothing"},  // no "mlay.cdf"
      {u"river2", "Отсутствует слой: river2"},    // its index is missing
      {u"..", "Отсутствует слой: .."},
  };
  // This frees number 3. Otherwise "river2" would be refused for its number already and the
  // missing index would not be put to the proof. It also brings the count to the five expected
  // below.
  ASSERT_EQ(engine_->RemoveLayer(u"river"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Messages().clear();
    EXPECT_EQ(engine_->AddLayerFolder(c.name), -1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), c.message);
    // A refusal must leave both lists as they were; a record without its data, or the reverse,
    // would shift the indexes that pair them.
    EXPECT_EQ(engine_->GetLayerCount(), 5);
    EXPECT_EQ(engine_->LayerDataList.Count(), 5);
  }
}

TEST_F(LayerOpsTest, AddedLargerLayerEnlargesTheVisitedSet) {
  // A layer larger than every layer of the town, made for the same map bank:
  // many points, then lines that are only referenced from every cell they
  // cross, so they lie at the end of the file.
  mapset::MapSetDesc other = desc_;
  mapset::LayerDesc big;
  big.record.Id = 9;
  SetWideField(big.record.Name, 30, u"Много");
  SetWideField(big.record.FileStem, 9, u"big");
  for (int i = 0; i < 3000; ++i) {
    mapset::ObjectDesc point;
    point.type = kObjPoint;
    // The remainders spread the points over coordinates 0 to 3998, inside the window walked below.
    // For i = 109, x is 4033 % 3999 = 34.
    point.points = {{(i * 37) % 3999, (i * 53) % 3999}};
    big.objects.push_back(point);
  }
  for (int i = 0; i < 20; ++i) {
    mapset::ObjectDesc line;
    line.type = kObjPolyline;
    line.points = {{10, 100 + i * 150}, {3990, 100 + i * 150}};
    line.inRun = false;
    big.objects.push_back(line);
  }
  other.layers = {big};
  // The houses, streets and tables of the town belong to layers that this second map set does not
  // have.
  other.houses.clear();
  other.streets.clear();
  other.objectTables.clear();
  other.layerBases.clear();
  ASSERT_EQ(mapset::WriteMapSet(other, temp_.Path("other").append(u"\\").c_str()), 0);
  fs::copy(temp_.Native("other/big"), Town("big"), fs::copy_options::recursive);

  const std::uint32_t before = engine_->VisitedSet.ByteCount();
  ASSERT_EQ(engine_->AddLayerFolder(u"big"), 0);
  LayerData* data = engine_->LayerDataList.At(6);
  // The set has one bit for each four bytes of layer data, plus a spare byte: 65535 bytes give
  // 65535 / 4 / 8 + 1 = 2048. This guard proves that the new layer really needs more than the set
  // had; without it the next check could pass with no growth at all.
  ASSERT_GT(static_cast<std::uint32_t>(data->GetLength()) / 4 / 8 + 1, before);
  EXPECT_EQ(engine_->VisitedSet.ByteCount(), static_cast<std::uint32_t>(data->GetLength()) / 4 / 8 + 1);

  // One walk over the whole layer yields every object once.
  ObjectIterator walk(&engine_->VisitedSet, &engine_->Config.Grid);
  ASSERT_EQ(walk.Begin(data, 0, 0, 3999, 3999), 0);
  // A multiset keeps repeats, so a line returned from two cells would raise the size above 3000
  // points + 20 lines = 3020. The lines cross many cells and lie at the highest offsets, just
  // where a set that had not grown would be too short.
  std::multiset<ObjectId> seen;
  ObjectId id = 0;
  while (walk.Next(&id) != nullptr) seen.insert(id);
  EXPECT_EQ(seen.size(), 3020u);
  EXPECT_EQ(std::set<ObjectId>(seen.begin(), seen.end()).size(), seen.size());
}

TEST_F(LayerOpsTest, RemoveFindsTheFolderIgnoringCase) {
  EXPECT_EQ(engine_->RemoveLayer(u"nothing"), -1);
  EXPECT_EQ(engine_->RemoveLayer(nullptr), -1);
  EXPECT_EQ(engine_->GetLayerCount(), 6);
  EXPECT_EQ(engine_->RemoveLayer(u"Streets"), 0);
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{2, 3, 4, 5, 6}));
  // The same name fails the second time, as the layer has already left the list.
  EXPECT_EQ(engine_->RemoveLayer(u"streets"), -1);
}

TEST_F(LayerOpsTest, MoveExchangesTwoLayers) {
  // The two places are exchanged and nothing between them shifts. Moving index 4 to 0 gives 5, 2,
  // 3, 4, 1, 6, where an insertion would give 5, 1, 2, 3, 4, 6.
  EXPECT_EQ(engine_->MoveLayer(engine_->GetLayer(4), 0), 0);
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{5, 2, 3, 4, 1, 6}));
  EXPECT_EQ(DataIds(), (std::vector<std::int32_t>{5, 2, 3, 4, 1, 6}));
  EXPECT_EQ(LinkLayers(), (std::vector<std::int32_t>{5, 3, 4}));
  // A move to the layer's own place counts as success and changes nothing.
  EXPECT_EQ(engine_->MoveLayer(engine_->GetLayer(2), 2), 0);
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{5, 2, 3, 4, 1, 6}));

  LayerRecord stranger;
  EXPECT_EQ(engine_->MoveLayer(nullptr, 0), -1);
  EXPECT_EQ(engine_->MoveLayer(engine_->GetLayer(0), -1), -1);
  EXPECT_EQ(engine_->MoveLayer(engine_->GetLayer(0), 6), -1);
  // A record that is not in the engine's list is refused even though the target index is valid.
  EXPECT_EQ(engine_->MoveLayer(&stranger, 0), -1);
  EXPECT_EQ(Ids(), (std::vector<std::int16_t>{5, 2, 3, 4, 1, 6}));
}

TEST_F(LayerOpsTest, LookupsByIndexNumberAndObject) {
  EXPECT_EQ(engine_->GetLayer(-1), nullptr);
  EXPECT_EQ(engine_->GetLayer(6), nullptr);
  EXPECT_EQ(engine_->GetLayerByNumber(4), engine_->GetLayer(3));
  EXPECT_EQ(engine_->GetLayerByNumber(7), nullptr);
  // The layer is found from the number held in the object id: 6 is the last layer, at index 5.
  EXPECT_EQ(engine_->GetObjectLayer(MakeObjectId(6, 0)), engine_->GetLayer(5));
  EXPECT_EQ(engine_->GetStyleRecord0(), &engine_->Layers.StyleRecords[0]);
  EXPECT_EQ(engine_->GetStyleRecord1(), &engine_->Layers.StyleRecords[1]);
  EXPECT_EQ(engine_->GetStyleRecord2(), &engine_->Layers.StyleRecords[2]);
}

TEST_F(LayerOpsTest, DisplaySettingsAreSavedForTheNextOpening) {
  ASSERT_EQ(engine_->MoveLayer(engine_->GetLayer(0), 5), 0);
  engine_->GetLayer(1)->FillColour = RGB(1, 2, 3);
  engine_fakes::Log().clear();
  EXPECT_EQ(engine_->SaveDisplaySettings(), 0);
  EXPECT_EQ(engine_fakes::Log(), std::vector<std::string>{"renderer0.SetViewWindow none -1.000000"});
  // The first engine is gone before the town is opened again, so the order and the colour checked
  // below can only come from the files.
  engine_.reset();

  auto again = Open();
  ASSERT_EQ(again->Closed, 0);
  std::vector<std::int16_t> ids;
  for (const LayerRecord* r : again->Layers) ids.push_back(r->Id);
  EXPECT_EQ(ids, (std::vector<std::int16_t>{6, 2, 3, 4, 5, 1}));
  EXPECT_EQ(again->GetLayer(1)->FillColour, RGB(1, 2, 3));
}

TEST_F(LayerOpsTest, FailedSaveKeepsTheOldListAndSays) {
  const std::vector<unsigned char> before = map_fixture::ReadFile(Town("layers.cdf"));
  // A folder takes the name "layers.cdf_", so the save cannot make a file there. The folder inside
  // it keeps it from being removed as an empty one.
  ASSERT_EQ(::mkdir(Town("layers.cdf_").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((Town("layers.cdf_") + "/inside").c_str(), 0777), 0);
  // The list in memory now differs from the one on disk, so a save that got through would show in
  // the byte comparison.
  ASSERT_EQ(engine_->MoveLayer(engine_->GetLayer(0), 5), 0);
  EXPECT_EQ(engine_->SaveStyles(), -1);
  EXPECT_EQ(Messages().back(), Utf16ToUtf8(txt::kCannotSaveDisplay.fallback));
  EXPECT_EQ(map_fixture::ReadFile(Town("layers.cdf")), before);
}

}  // namespace
