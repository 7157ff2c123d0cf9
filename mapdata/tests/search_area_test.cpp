// The search area: the scopes offered with and without a route, the
// filter of each scope and what it needs, and the corridor along the route.
#include "mapdata/search_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mapdata/maphost.h"
#include "mapdata/tests/engine_fixture.h"
#include "res/strings_mapdata.h"
#include "routing/route_net_base.h"
#include "tools/mapset/mapset_writer.h"

namespace {

// A road graph that loads and holds a route of the given points.
class RouteFake : public RouteNetBase {
 public:
  int LoadGraph(const WCHAR*) override { return loads ? 0 : -1; }
  int GetLoadStatus() override { return loads ? 0 : -1; }
  int GetRouteBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) override {
    if (points.empty()) return -1;
    IntRect b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const IntPoint& p : points) {
      b = IntRect{std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
    }
    *x1 = b.x1;
    *y1 = b.y1;
    *x2 = b.x2;
    *y2 = b.y2;
    return 0;
  }
  int GetRouteNodeCount() override { return static_cast<int>(points.size()); }
  const IntPoint* GetRoutePoints() override { return points.empty() ? nullptr : points.data(); }

  static inline bool loads = true;
  std::vector<IntPoint> points;
};

// A view whose window is fixed, or that cannot tell it.
class WindowHost : public MapHost {
 public:
  int GetViewWindow(double* x1, double* y1, double* x2, double* y2) override {
    if (!known) return -1;
    *x1 = window[0];
    *y1 = window[1];
    *x2 = window[2];
    *y2 = window[3];
    return 0;
  }
  bool known = true;
  double window[4] = {0, 0, 0, 0};
};

class SearchAreaTest : public engine_fixture::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    RouteFake::loads = true;
    factories_.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNetBase> { return std::make_unique<RouteFake>(); };
  }
  static RouteFake* RoutesOf(MapEngine* engine) { return static_cast<RouteFake*>(engine->Routes.get()); }
  static const RectAreaFilter* AsRect(AreaFilter* filter) { return dynamic_cast<RectAreaFilter*>(filter); }
  // One bookmark at map (2000, 1500) and the bookmark scope of radius 100.
  static SearchArea& BookmarkScope(MapEngine* engine) {
    PointRecord mark;
    PointRecord::Init(&mark);
    mark.x = 2000;
    mark.y = 1500;
    engine->Bookmarks->Points().Append(mark);
    SearchArea& area = engine->Search;
    area.Settings.Scope = kScopeBookmark;
    area.Settings.Radius = 100;
    return area;
  }
};

TEST_F(SearchAreaTest, TheLoaderAttachesTheAreaAndHandsItToTheDatabase) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  EXPECT_EQ(engine->Database.GetSearchArea(), &engine->Search);
  EXPECT_EQ(engine->Search.Engine, engine.get());
  EXPECT_EQ(engine->Search.Routes, engine->Routes.get());
  EXPECT_EQ(engine->Search.Bookmarks, engine->Bookmarks.get());
  EXPECT_EQ(engine->Search.Settings.Scope, kScopeWholeMap);
  EXPECT_EQ(engine->Search.Settings.Radius, 1000);
  EXPECT_EQ(engine->Search.Settings.BookmarkIndex, -1);
  EXPECT_EQ(engine->Search.Attach(nullptr), -1);
}

TEST_F(SearchAreaTest, TheRouteScopeIsOfferedOnlyWhileThereIsARoute) {
  struct Case {
    bool graph;
    bool route;
    int count;
  };
  for (const Case& c : {Case{true, false, 4}, Case{false, true, 4}, Case{true, true, 5}}) {
    RouteFake::loads = c.graph;
    auto engine = Open();
    ASSERT_EQ(engine->Closed, 0);
    if (c.route) RoutesOf(engine.get())->points = {{100, 100}, {2000, 2000}};
    SearchArea& area = engine->Search;
    EXPECT_EQ(area.GetScopeCount(), c.count);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(area.ScopeAt(i), i);
    EXPECT_EQ(area.ScopeAt(4), c.count == 5 ? 4 : -1);
    EXPECT_EQ(area.ScopeAt(5), -1);
    EXPECT_EQ(area.ScopeAt(-1), -1);
    EXPECT_EQ(area.GetScopeName(5), nullptr);
    EXPECT_EQ(std::u16string(area.GetScopeName(3)), txt::kScopeBookmark.fallback);
    if (c.count == 5) {
      EXPECT_EQ(std::u16string(area.GetScopeName(4)), txt::kScopeRoute.fallback);
    } else {
      EXPECT_EQ(area.GetScopeName(4), nullptr);
      area.Settings.Scope = kScopeRoute;
      EXPECT_EQ(area.GetFilter(nullptr), nullptr);
    }
  }
}

TEST_F(SearchAreaTest, TheWindowScopesTakeTheViewsWindowInMapUnits) {
  struct Case {
    float factor;
    std::int32_t scope;
    std::int32_t radius;
    IntRect expected;
  };
  const Case cases[] = {
      {1.0f, kScopeWindow, 1000, {100, 200, 300, 400}},
      {2.0f, kScopeWindow, 1000, {50, 100, 150, 200}},
      // Around the centre (200.35, 300.8) world units.
      {1.0f, kScopeWindowCentre, 1000, {-799, -699, 1200, 1300}},
      {2.0f, kScopeWindowCentre, 1000, {-399, -349, 600, 650}},
      {1.0f, kScopeWindowCentre, 40000, {-32564, -32464, 32965, 33065}},
  };
  for (const Case& c : cases) {
    desc_.config.ScaleFactor = c.factor;
    WriteTown();
    auto engine = Open();
    ASSERT_EQ(engine->Closed, 0);
    SearchArea& area = engine->Search;
    area.Settings.Scope = c.scope;
    area.Settings.Radius = c.radius;
    WindowHost view;
    view.window[0] = 100.5;
    view.window[1] = 200.7;
    view.window[2] = 300.2;
    view.window[3] = 400.9;
    const RectAreaFilter* filter = AsRect(area.GetFilter(&view));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->X1, c.expected.x1);
    EXPECT_EQ(filter->Y1, c.expected.y1);
    EXPECT_EQ(filter->X2, c.expected.x2);
    EXPECT_EQ(filter->Y2, c.expected.y2);
    // The radius stays cut to the largest.
    EXPECT_EQ(area.Settings.Radius, std::min(c.radius, kMaxSearchRadius));
    // Without a view, or a view that cannot tell its window: no filter.
    EXPECT_EQ(area.GetFilter(nullptr), nullptr);
    view.known = false;
    EXPECT_EQ(area.GetFilter(&view), nullptr);
  }
}

TEST_F(SearchAreaTest, TheBookmarkScopeNeedsABookmarkOfTheList) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  SearchArea& area = BookmarkScope(engine.get());
  for (std::int32_t index : {-1, 1, 7}) {
    area.Settings.BookmarkIndex = index;
    EXPECT_EQ(area.GetFilter(nullptr), nullptr) << index;
  }
  area.Settings.BookmarkIndex = 0;
  const RectAreaFilter* filter = AsRect(area.GetFilter(nullptr));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->X1, 1900);
  EXPECT_EQ(filter->Y2, 1600);
  // The school sign at (2750, 1250) lies outside, the chemist's at
  // (1100, 1060) too, the street at y 1500 from 1000 to 2500 inside.
  EXPECT_EQ(area.RectFilter.Test(mapset::ObjectIdOf(desc_, 4, 0)), 0);
  EXPECT_NE(area.RectFilter.Test(mapset::ObjectIdOf(desc_, 0, 4)), 0);
  EXPECT_EQ(area.RectFilter.Test(MakeObjectId(99, 0)), 0);
}

TEST_F(SearchAreaTest, AKeptBookmarkIsFollowedThroughChangesOfTheList) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  SearchArea& area = BookmarkScope(engine.get());
  PointRecordArray& points = engine->Bookmarks->Points();
  std::strcpy(points.At(0)->name, "Home");
  area.SetBookmark(0, points.At(0));
  // A route mark put in front of it, and one of the same name elsewhere.
  PointRecord other;
  PointRecord::Init(&other);
  other.x = 500;
  other.y = 500;
  std::strcpy(other.name, "Home");
  ASSERT_EQ(points.InsertAt(0, &other), 0);
  const RectAreaFilter* filter = AsRect(area.GetFilter(nullptr));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->X1, 1900) << "still centred on the chosen bookmark";
  EXPECT_EQ(area.Settings.BookmarkIndex, 1);
  // Gone from the list: nothing is searched rather than another bookmark.
  ASSERT_EQ(points.RemoveAt(1), 0);
  EXPECT_EQ(area.GetFilter(nullptr), nullptr);
  area.SetBookmark(0, nullptr);
  EXPECT_EQ(area.Settings.BookmarkIndex, -1);
  EXPECT_FALSE(area.Settings.BookmarkKept);
}

TEST_F(SearchAreaTest, TheBookmarkSquareIsTakenInWorldUnits) {
  struct Case {
    float factor;
    IntRect expected;
  };
  // The bookmark at map (2000, 1500), radius 100 world units.
  const Case cases[] = {
      {2.0f, {1950, 1450, 2050, 1550}},
      {0.5f, {1800, 1300, 2200, 1700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    desc_.config.ScaleFactor = c.factor;
    WriteTown();
    auto engine = Open();
    ASSERT_EQ(engine->Closed, 0);
    SearchArea& area = BookmarkScope(engine.get());
    area.Settings.BookmarkIndex = 0;
    const RectAreaFilter* filter = AsRect(area.GetFilter(nullptr));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->X1, c.expected.x1);
    EXPECT_EQ(filter->Y1, c.expected.y1);
    EXPECT_EQ(filter->X2, c.expected.x2);
    EXPECT_EQ(filter->Y2, c.expected.y2);
  }
}

TEST_F(SearchAreaTest, WholeMapAndUnknownScopesPassEveryObject) {
  auto engine = Open();
  for (std::int32_t scope : {kScopeWholeMap, 9, -4}) {
    engine->Search.Settings.Scope = scope;
    AreaFilter* filter = engine->Search.GetFilter(nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter, &engine->Search.AllFilter);
    EXPECT_EQ(filter->Test(MakeObjectId(99, 4)), 1);
  }
}

TEST(PointNearPolyline, VerticesWithinTheRadiusAndTheFixedBandAlongSegments) {
  const IntPoint line[] = {{0, 0}, {1000, 0}, {1000, 1000}};
  struct Case {
    double x, y, r;
    int n;
    int near;
  };
  const Case cases[] = {
      {500, 100, 50, 3, 1},     // in the band, foot inside
      {500, 149, 10, 3, 1},
      {500, 151, 10, 3, 0},     // just outside the band
      {500, 151, 200, 3, 0},    // the band does not follow the radius
      {-100, 0, 50, 3, 0},      // on the line, foot beyond the end
      {-30, 0, 50, 3, 1},       // near a vertex
      {1100, 500, 50, 3, 1},    // beside the second segment
      {500, 100, 50, 1, 0},     // fewer than two points
      {0, 0, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointNearPolyline(line, c.n, c.x, c.y, c.r), c.near) << c.x << "," << c.y << " r " << c.r;
  }
  // A segment of length zero counts by its ends only.
  const IntPoint still[] = {{10, 10}, {10, 10}};
  EXPECT_EQ(PointNearPolyline(still, 2, 10, 15, 10), 1);
  EXPECT_EQ(PointNearPolyline(still, 2, 10, 100, 10), 0);
  EXPECT_EQ(PointNearPolyline(nullptr, 2, 0, 0, 10), 0);
}

// A layer of points around a long diagonal route from (0, 0) to
// (20000, 20000), and two houses.
class CorridorTest : public SearchAreaTest {
 public:
  void SetUp() override {
    SearchAreaTest::SetUp();
    desc_ = mapset::MapSetDesc();
    MapConfig& c = desc_.config;
    c.ExtentX = 40000;
    c.ExtentY = 40000;
    c.GridColumns = 8;
    c.GridRows = 8;
    mapset::LayerDesc points;
    points.record.Id = 1;
    SetWideField(points.record.FileStem, 9, u"points");
    // Perpendicular offsets from the middle (10000, 10000) of the route.
    const double k = std::sqrt(0.5);
    for (double off : {100.0, 200.0}) {
      const std::int32_t dx = static_cast<std::int32_t>(std::lround(off * k));
      points.objects.push_back(Point(10000 - dx, 10000 + dx));
    }
    // On the line beyond the route's end, 30 from its last vertex.
    points.objects.push_back(Point(20021, 20021));
    points.objects.push_back(Point(30000, 30000));  // beyond the corridor box
    // A house astride the route and one beside it.
    points.objects.push_back(Square(14950, 14950, 15050, 15050));
    points.objects.push_back(Square(5000, 9000, 5100, 9100));
    desc_.layers = {points};
  }
  static mapset::ObjectDesc Point(std::int32_t x, std::int32_t y) {
    mapset::ObjectDesc o;
    o.type = kObjPoint;
    o.points = {{x, y}};
    return o;
  }
  static mapset::ObjectDesc Square(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    mapset::ObjectDesc o;
    o.type = kObjPolygon;
    o.points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    return o;
  }
  // Which of the layer's objects pass the corridor of radius r.
  std::vector<int> Passing(MapEngine* engine, std::int32_t r) {
    SearchArea& area = engine->Search;
    area.Settings.Scope = kScopeRoute;
    area.Settings.Radius = r;
    AreaFilter* filter = area.GetFilter(nullptr);
    std::vector<int> out;
    if (filter == nullptr) return {-1};
    for (int i = 0; i < static_cast<int>(desc_.layers[0].objects.size()); ++i) {
      out.push_back(filter->Test(mapset::ObjectIdOf(desc_, 0, i)) != 0 ? 1 : 0);
    }
    return out;
  }
};

TEST_F(CorridorTest, SmallObjectsPassNearTheLineOrItsVerticesLargeOnesThroughTheSegmentBoxes) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  RoutesOf(engine.get())->points = {{0, 0}, {20000, 20000}};
  // r = 50: the 100-unit point lies in the fixed band, the 200-unit one
  // does not; the point beyond the end passes by the vertex. The house astride
  // the route meets the segment's box; the one beside it does too (the box
  // of a diagonal segment is the whole square), the far point misses the
  // corridor box.
  EXPECT_EQ(Passing(engine.get(), 50), (std::vector<int>{1, 0, 1, 0, 1, 1}));
  // Below 10 every object counts as large and is tested against the
  // segment boxes only.
  EXPECT_EQ(Passing(engine.get(), 9), (std::vector<int>{1, 1, 0, 0, 1, 1}));
  EXPECT_EQ(engine->Search.RouteFilter.CorridorBox.x1, 0);
  EXPECT_EQ(engine->Search.RouteFilter.CorridorBox.x2, 20009);
  EXPECT_EQ(engine->Search.RouteFilter.Test(MakeObjectId(99, 0)), 0);
}

TEST_F(CorridorTest, ARouteOfOnePointPassesOnlySmallObjectsWithinTheRadius) {
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  RoutesOf(engine.get())->points = {{10000, 10000}};
  EXPECT_EQ(Passing(engine.get(), 150), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Passing(engine.get(), 300), (std::vector<int>{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Passing(engine.get(), 9), (std::vector<int>{0, 0, 0, 0, 0, 0}));
}

// The radius is a world distance: with map units of half a metre the
// corridor is twice as many units wide.
TEST_F(CorridorTest, TheRadiusIsConvertedToMapUnits) {
  desc_.config.ScaleFactor = 0.5f;
  auto engine = Open();
  ASSERT_EQ(engine->Closed, 0);
  RoutesOf(engine.get())->points = {{10000, 10000}};
  EXPECT_EQ(Passing(engine.get(), 75), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(engine->Search.RouteFilter.Radius, 150);
}

}  // namespace
