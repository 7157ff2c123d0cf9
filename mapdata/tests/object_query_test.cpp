// The object queries on a small map set: names at a tap, information lines,
// positions, and the helpers nothing calls yet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mapdata/object_query.h"
#include "mapdata/projection_params.h"
#include "mapdata/tests/engine_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using engine_fakes::Answers;

constexpr double kPi = 3.14159265358979323846;

// Sets just the id, the name and the file stem; the other record fields keep their defaults, and
// the caller adds the objects.
mapset::LayerDesc Layer(std::int16_t id, const char16_t* name, const char16_t* stem) {
  mapset::LayerDesc layer;
  layer.record.Id = id;
  SetWideField(layer.record.Name, 30, name);
  SetWideField(layer.record.FileStem, 9, stem);
  return layer;
}

mapset::ObjectDesc Object(std::uint8_t type, std::vector<IntPoint> points, const char* name) {
  mapset::ObjectDesc o;
  o.type = type;
  o.points = std::move(points);
  o.name = name;
  return o;
}

// Converts each line when it arrives, so the text pointer is not needed after the call.
class Sink : public LineSink {
 public:
  void AddLine(const WCHAR* text) override { lines.push_back(Utf16ToUtf8(text)); }
  std::vector<std::string> lines;
};

// Roads (unlinked) first, then points linked to the object table, a layer
// hidden by its shown flag and buildings without data.
class ObjectQueryTest : public engine_fixture::EngineTest {
 public:
  // The base set-up runs first because its config is the starting point here. desc_ has to hold
  // the finished set before Open, and the tests use it again later to work out object ids.
  void SetUp() override {
    EngineTest::SetUp();
    mapset::MapSetDesc d;
    d.config = desc_.config;
    // An area of 1000 by 1000 in 4 by 4 tiles makes cells of 250, so the road from 0 to 999
    // crosses four of them.
    d.config.ExtentX = 999;
    d.config.ExtentY = 999;
    d.config.GridColumns = 4;
    d.config.GridRows = 4;
    mapset::LayerDesc roads = Layer(1, u"Дороги", u"roads");
    roads.objects = {Object(kObjPolyline, {{0, 500}, {999, 500}}, "Главная")};
    mapset::LayerDesc points = Layer(2, u"Точки", u"points");
    points.objects = {Object(kObjPoint, {{500, 530}}, "Кафе"), Object(kObjPoint, {{800, 800}}, "Киоск"),
                      Object(kObjPoint, {{100, 100}}, "")};
    mapset::LayerDesc hidden = Layer(3, u"Скрытый", u"hidden");
    // All bits but the lowest, which is the shown flag.
    hidden.record.Flags = 0xFE;
    hidden.objects = {Object(kObjPolygon, {{200, 200}, {300, 200}, {300, 300}, {200, 300}}, "Сквер")};
    mapset::LayerDesc buildings = Layer(4, u"Здания", u"blds");
    buildings.objects = {Object(kObjQuad16, {{700, 200}, {720, 200}, {720, 220}, {700, 220}}, "Дом 1"),
                         Object(kObjQuad16, {{705, 205}, {725, 205}, {725, 225}, {705, 225}}, "Дом 2")};
    d.layers = {roads, points, hidden, buildings};
    mapset::ObjectTableDesc places;
    places.table = {"Объекты", "objects.tbl"};
    // The first row names its object by position in this description, layer index 1 and object 0.
    // The second gives a ready id with object number 4000, which the set does not contain.
    places.rows = {{{1, 0, 0}, "Кафе Уют"}, {{-1, -1, MakeObjectId(2, 4000)}, "Снесённый киоск"}};
    d.objectTables = {places};
    // Ties layer 2 to the table by its file name. Киоск belongs to this layer but has no row,
    // which gives the linked object unknown to the tables.
    d.layerBases = {{2, "objects.tbl"}};
    desc_ = d;
    engine_ = Open();
    ASSERT_EQ(engine_->Closed, 0);
    ASSERT_TRUE(Messages().empty()) << Messages().front();
  }

  // Searches a square reaching 15 units each way from the tap. At zoom 1 lines are then found up
  // to 45 units away and points up to 75.
  std::string NameAt(double x, double y, double zoom = 1.0, int* result = nullptr) {
    WCHAR text[128];
    const int r = engine_->ObjectNamesInRect(text, 128, zoom, x - 15, y - 15, x + 15, y + 15);
    if (result != nullptr) *result = r;
    return Utf16ToUtf8(text);
  }

  std::unique_ptr<MapEngine> engine_;
};

TEST(PickQuery, RectanglesOfOneThreeAndFiveHalfSizes) {
  // The rectangles are in coordinates multiplied by inverse, while the centre comes back in the
  // caller's own units.
  struct Case {
    double rect[4];
    double inverse;
    IntRect areas, lines, points;
    double cx, cy;
  };
  // The first case passes its corners swapped: centre 100 and half size 10 give 70 to 130 for
  // lines and 50 to 150 for points. In the second, 0 to 10 doubles to 0 to 20, and the wider
  // rectangles stop at 0 instead of going negative. In the third, 2.1e9 plus three times 1e8
  // exceeds 32 bits and is held at 2147483647.
  const Case cases[] = {
      {{110, 220, 90, 180}, 1.0, {90, 180, 110, 220}, {70, 140, 130, 260}, {50, 100, 150, 300}, 100, 200},
      {{10, 20, 0, 0}, 2.0, {0, 0, 20, 40}, {0, 0, 40, 80}, {0, 0, 60, 120}, 5, 10},
      {{2e9, 5, 2.2e9, 15}, 1.0, {2000000000, 5, 2147483647, 15}, {1800000000, 0, 2147483647, 25},
       {1600000000, 0, 2147483647, 35}, 2.1e9, 10},
  };
  for (const Case& c : cases) {
    PickQuery q{};
    double cx = 0, cy = 0;
    BuildPickQuery(c.rect[0], c.rect[1], c.rect[2], c.rect[3], c.inverse, &q, &cx, &cy);
    const IntRect* got[3] = {&q.areas, &q.lines, &q.points};
    const IntRect* want[3] = {&c.areas, &c.lines, &c.points};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i]->x1, want[i]->x1) << i;
      EXPECT_EQ(got[i]->y1, want[i]->y1) << i;
      EXPECT_EQ(got[i]->x2, want[i]->x2) << i;
      EXPECT_EQ(got[i]->y2, want[i]->y2) << i;
    }
    EXPECT_DOUBLE_EQ(cx, c.cx);
    EXPECT_DOUBLE_EQ(cy, c.cy);
  }
}

TEST_F(ObjectQueryTest, NameOfTheFirstObjectFound) {
  struct Case {
    double x, y, zoom;
    int result;
    const char* text;
  };
  // At (500, 590) the cafe is 60 units away, within the 75 for points, while the road is 90 away
  // and beyond the 45 for lines. At (300, 540) the road is 40 away and the cafe out of reach.
  const Case cases[] = {
      // The road comes first in the list, the linked cafe first in the search.
      {500, 510, 1.0, 1, "Кафе Уют (Объекты)"},
      {800, 800, 1.0, 1, "Точки: Киоск"},  // linked, unknown to the tables
      {100, 100, 1.0, 1, "Точки: "},       // without a label
      {250, 250, 1.0, 1, "Скрытый: Сквер"},
      {900, 900, 1.0, 0, ""},
      // Points are found within five times, lines three times the half size.
      {500, 590, 1.0, 1, "Кафе Уют (Объекты)"},
      {300, 540, 1.0, 1, "Дороги: Главная"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int result = -1;
    EXPECT_EQ(NameAt(c.x, c.y, c.zoom, &result), c.text);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(ObjectQueryTest, HideLevelAloneDecidesWhetherALayerIsSearched) {
  // At zoom 10 the off level is reached, the points drop out and the road answers. At zoom 1 the
  // layer is below its on level of 5 and is searched all the same.
  engine_->GetLayerByNumber(2)->OffLevels[3] = 10;
  engine_->GetLayerByNumber(2)->OnLevels[3] = 5;
  EXPECT_EQ(NameAt(500, 510, 10.0), "Дороги: Главная");
  EXPECT_EQ(NameAt(500, 510, 1.0), "Кафе Уют (Объекты)");  // below the show level
}

TEST_F(ObjectQueryTest, PointPrefersTheStreetOfTheRoadGraph) {
  WCHAR text[64];
  // Without a graph: the objects around the point.
  EXPECT_EQ(engine_->ObjectNamesAtPoint(text, 64, 800, 810, 1.0), 0);
  EXPECT_EQ(Utf16ToUtf8(text), "Точки: Киоск");

  // The cast holds because this fixture's engine runs with the fake route net, which records the
  // arguments of the last street search.
  auto* net = static_cast<engine_fakes::FakeRouteNet*>(engine_->Routes.get());
  ASSERT_EQ(net->LoadGraph(u"cdf.grf"), 0);
  engine_->Config.ScaleFactor = 0.5f;
  Answers().streetName = "ул. Садовая";
  EXPECT_EQ(engine_->ObjectNamesAtPoint(text, 64, 400, 405.5, 1.0), 0);
  EXPECT_EQ(Utf16ToUtf8(text), "ул. Садовая");
  // The point is divided by the scale factor before the graph is asked: 400 / 0.5 is 800 and 405.5
  // / 0.5 is 811.
  EXPECT_EQ(net->nearX, 800);
  EXPECT_EQ(net->nearY, 811);
  EXPECT_EQ(net->nearRadius, 220);

  // No street there: the objects again.
  Answers().streetName = "";
  // The object search scales in the same way, so 400, 405 becomes 800, 810, ten units from Киоск.
  EXPECT_EQ(engine_->ObjectNamesAtPoint(text, 64, 400, 405, 1.0), 0);
  EXPECT_EQ(Utf16ToUtf8(text), "Точки: Киоск");
  EXPECT_EQ(engine_->ObjectNamesAtPoint(nullptr, 64, 400, 405, 1.0), 0);
}

TEST_F(ObjectQueryTest, PositionInDegreesMinutesAndSeconds) {
  struct Case {
    double latitude, longitude;
    int format;
    const char* text;
  };
  // In the last case 59.9975 seconds print as 60.00, so the carry passes through minute 59 as well
  // and 55 degrees become 56. Minutes are padded to two digits in the 00 and 05 style only where
  // the format shows it.
  const Case cases[] = {
      {55.75, 37.6, 0, "Долг.:37°36'0.00\"  Шир.:55°45'0.00\""},
      {55.75, 37.6, 1, "Долг.:37гр.36мин.0.00сек. Шир.:55гр.45мин.0.00сек."},
      // Seconds that round to 60 carry into the minutes.
      {55.75, 12.35, 0, "Долг.:12°21'0.00\"  Шир.:55°45'0.00\""},
      {55.0 + 59.0 / 60 + 59.9975 / 3600, 37.0 + 5.25 / 3600, 0, "Долг.:37°00'5.25\"  Шир.:56°00'0.00\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double x = 0, y = 0;
    // FormatPosition takes map coordinates, so the degrees first go through the engine's own
    // projection. The expected text therefore also needs the way back to close within the two
    // decimals shown.
    ProjectForward(engine_->Projection, c.latitude * kPi / 180, c.longitude * kPi / 180, 0.0, &x, &y, nullptr);
    WCHAR text[128];
    ASSERT_EQ(engine_->FormatPosition(text, 128, x, y, c.format), 0);
    EXPECT_EQ(Utf16ToUtf8(text), c.text);
  }
  EXPECT_EQ(engine_->FormatPosition(nullptr, 128, 0, 0, 0), -1);
  WCHAR small[8];
  // A short buffer is no error: the text is cut to seven characters and the terminator.
  EXPECT_EQ(engine_->FormatPosition(small, 8, 0, 0, 0), 0);
  EXPECT_EQ(std::u16string(small).size(), 7u);
}

TEST_F(ObjectQueryTest, InformationLinesEndWithThePosition) {
  WCHAR text[256];
  Sink buildings;
  // Two buildings without data: one line for their layer.
  ASSERT_EQ(engine_->ObjectInfoText(&buildings, text, 256, 1.0, 705, 205, 715, 215), 0);
  ASSERT_EQ(buildings.lines.size(), 2u);
  EXPECT_EQ(buildings.lines[0], "Здания - нет данных");
  // Searching backwards from position 0 tests for a prefix; the digits after it depend on the
  // projection.
  EXPECT_EQ(buildings.lines[1].rfind("Долг.:", 0), 0u);

  Sink cafe;
  // The rectangle is centred on y 535 with a half size of 10, so lines are sought from 505 to 565
  // and the road at 500 adds nothing.
  ASSERT_EQ(engine_->ObjectInfoText(&cafe, text, 256, 1.0, 490, 525, 510, 545), 0);
  ASSERT_EQ(cafe.lines.size(), 2u);
  EXPECT_EQ(cafe.lines[0], "Объекты: Кафе Уют");
  EXPECT_EQ(cafe.lines[1].rfind("Долг.:", 0), 0u);

  // The hidden layer is skipped here, though the names find it.
  Sink hidden;
  ASSERT_EQ(engine_->ObjectInfoText(&hidden, text, 256, 1.0, 240, 240, 260, 260), 0);
  // The one line is the position, which is added even when no object is reported.
  EXPECT_EQ(hidden.lines.size(), 1u);

  // Outside the show levels of the buildings.
  engine_->GetLayerByNumber(4)->OnLevels[3] = 2;
  Sink zoomed;
  ASSERT_EQ(engine_->ObjectInfoText(&zoomed, text, 256, 1.0, 705, 205, 715, 215), 0);
  EXPECT_EQ(zoomed.lines.size(), 1u);
  EXPECT_EQ(engine_->ObjectInfoText(nullptr, text, 256, 1.0, 705, 205, 715, 215), 0);
}

TEST_F(ObjectQueryTest, NameById) {
  WCHAR text[64];
  EXPECT_EQ(engine_->ObjectNameById(mapset::ObjectIdOf(desc_, 1, 0), text, 64), 1);
  EXPECT_EQ(Utf16ToUtf8(text), "Кафе Уют (Объекты)");
  // ObjectIdOf counts layers and objects of the description from 0, so 3 and 1 mean the second
  // building.
  EXPECT_EQ(engine_->ObjectNameById(mapset::ObjectIdOf(desc_, 3, 1), text, 64), 1);
  EXPECT_EQ(Utf16ToUtf8(text), "Здания: Дом 2");
  // No object has this id. The buffer is emptied, so the name from the previous call cannot
  // linger.
  EXPECT_EQ(engine_->ObjectNameById(MakeObjectId(3, 4000), text, 64), 0);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(engine_->ObjectNameById(0, nullptr, 64), 0);
}

TEST_F(ObjectQueryTest, CollectObjectsByLayerUpToTheCapacity) {
  ObjectId ids[8] = {};
  // The last argument is the layer number, and 0 takes in all layers.
  EXPECT_EQ(engine_->CollectObjectsInRect(ids, 8, 690, 190, 730, 230, 4), 2);
  EXPECT_EQ(ids[0], mapset::ObjectIdOf(desc_, 3, 0));
  // The result is the number of ids stored, not the number found: both buildings match, but there
  // is room for one.
  EXPECT_EQ(engine_->CollectObjectsInRect(ids, 1, 690, 190, 730, 230, 4), 1);
  EXPECT_EQ(engine_->CollectObjectsInRect(ids, 8, 690, 190, 730, 230, 2), 0);
  // Every layer; a far-off corner must not overflow the plain rectangle.
  EXPECT_EQ(engine_->CollectObjectsInRect(ids, 8, -1e300, -1e300, 1e300, 1e300, 0), 7);
}

TEST_F(ObjectQueryTest, CountMissingObjectsLooksUpTheKeys) {
  // The missing one is the row with object number 4000; the cafe's row leads to an existing
  // object.
  EXPECT_EQ(engine_->CountMissingObjects(&engine_->Database), 1);
  EXPECT_EQ(engine_->CountMissingObjects(nullptr), 0);
}

}  // namespace
