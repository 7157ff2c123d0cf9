#include "routing/route_net.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/modal_guard.h"
#include "core/codepage.h"
#include "routing/tests/routing_fixture.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"
#include "routing/tests/graph_fixture.h"
#include "search/bookmark_store_base.h"
#include "ui/screen_panel_base.h"

namespace {

using routing_fixture::FileTest;
using routing_fixture::FullDisk;
using routing_fixture::Messages;
using graph_fixture::Edge;
using graph_fixture::Nodes;
using graph_fixture::Road;

// What the net tells the view, and an edge dialog that doubles the length
// of what it is shown.
class Host : public MapHost {
 public:
  // Kept in order of arrival, so a test can compare the whole sequence or just the last state.
  void RouteStatus(int state) override { statuses.push_back(state); }
  // Returning 0 accepts the edit and -1 leaves the dialog; edits counts both. The two edges get
  // different changes, so a test can tell which one was written where. Both pointers are used
  // unchecked, so the edge picked must have a reverse.
  int EditEdge(RouteEdge* edge, RouteEdge* reverse) override {
    ++edits;
    if (accept) {
      // The product is computed as int and cut back to 16 bits: 100 becomes 200, and a length
      // above 32767 would wrap.
      edge->costs[0] = static_cast<std::uint16_t>(edge->costs[0] * 2);
      reverse->flags = 0;
    }
    return accept ? 0 : -1;
  }
  std::vector<int> statuses;
  int edits = 0;
  bool accept = true;
};

// Counts how often planning resets the prompts, without any guidance behind it.
class Guide : public RouteGuideBase {
 public:
  int ResetPrompts() override {
    ++resets;
    return 0;
  }
  int resets = 0;
};

// The bookmark pointer's 66-byte target: 64 bytes of a point record, its
// role, a spare byte.
class Arrow : public ScreenPanelBase {
 public:
  // Exposes the raw bytes, so a test can set the role at index 64 and later compare the first 64
  // bytes with a mark.
  PanelTarget* GetTarget() override { return reinterpret_cast<PanelTarget*>(target); }
  BYTE target[66] = {};
};

// A street grid of 4 x 3 crossings 100 units apart, all two-way, with the
// row y = 100 one-way eastwards; every row and column its own street.
//   8  9 10 11    y 200
//   4  5  6  7    y 100 (one way east)
//   0  1  2  3    y 0
mapset::RoadGraphDesc Grid() {
  mapset::RoadGraphDesc d;
  for (int y = 0; y < 3; ++y) {
    // Row by row, so a node's index is y * 4 + x: node 5 is x 1, y 1 and lies at (1100, 1100).
    for (int x = 0; x < 4; ++x) d.nodes.push_back({1000 + 100 * x, 1000 + 100 * y});
  }
  // Streets 0 to 2 are the rows and 3 to 6 the columns, so column 3 is street 6.
  for (int s = 0; s < 7; ++s) d.names.push_back({"street " + std::to_string(s), 0, 0});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x + 1 < 4; ++x) {
      const int a = y * 4 + x;
      if (y == 1) {
        // A single directed edge with no way back, which is what makes the row one-way.
        d.edges.push_back(Edge(a, a + 1, 100, 10, 10, static_cast<std::uint32_t>(y)));
      } else {
        Road(&d, a, a + 1, 100, static_cast<std::uint32_t>(y));
      }
    }
  }
  for (int x = 0; x < 4; ++x) {
    // With Road giving two edges each, the grid has 31: 12 in the outer rows, 3 in the middle row,
    // 16 in the columns.
    for (int y = 0; y + 1 < 3; ++y) Road(&d, y * 4 + x, (y + 1) * 4 + x, 100, static_cast<std::uint32_t>(3 + x));
  }
  return d;
}

// The engine owns the guide and the pointer panel; guide_ and arrow_ are only views into it, good
// for as long as the engine keeps those objects.
class RouteNetworkTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // The guard's count is shared by the whole process, so it is reset here; otherwise a count
    // left by one test would upset the checks for zero in another.
    ModalGuard::Reset();
    SetLangSet(1);
    engine_.Bookmarks = std::make_unique<BookmarkStoreBase>();
    auto guide = std::make_unique<Guide>();
    // Taken before the move, because the unique_ptr is null afterwards.
    guide_ = guide.get();
    engine_.Guide = std::move(guide);
    auto arrow = std::make_unique<Arrow>();
    arrow_ = arrow.get();
    engine_.ArrowDial = std::move(arrow);
    // The folder is stored with its trailing backslash. lstrcpynW copies at most 259 characters
    // and then the terminator.
    lstrcpynW(engine_.DataFolder, (P() + u"\\").c_str(), 260);
    // Both factors are 2 rather than 1, so a length or coordinate that was left unscaled shows up
    // in the checks.
    engine_.Config.ScaleFactor = 2.0f;
    net_.SetEngine(&engine_, 2.0);
    net_.SetListener(&host_);
  }
  void Load(const mapset::RoadGraphDesc& desc) {
    // The bytes are built twice, once for the pointer and once for the size. The temporary behind
    // data() lives to the end of the whole call, so the string is copied in time.
    dir_.Write("cdf.grf", std::string(reinterpret_cast<const char*>(mapset::DeviceGraphBytes(desc).data()),
                                      mapset::DeviceGraphBytes(desc).size()));
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_EQ(net_.LoadGraph(P("cdf.grf").c_str()), 0);
  }
  // The current route made of the points.
  void Route(const std::vector<IntPoint>& points) {
    // This is the net's own route, changed in place, which is why CalcRoute(nullptr) then plans
    // these points.
    SavedRoute* route = static_cast<SavedRoute*>(net_.GetCurrentRoute());
    route->Empty();
    for (std::size_t i = 0; i < points.size(); ++i) {
      RoutePoint p;
      // Cleared first, so that anything Set does not fill is zero rather than stack contents.
      std::memset(&p, 0, sizeof p);
      p.Set(points[i].x, points[i].y, ("p" + std::to_string(i)).c_str(), "t");
      route->Add(&p);
    }
  }
  std::vector<std::int32_t> ResultNodes() {
    std::vector<std::int32_t> nodes;
    // Start to finish over all legs joined, with repeated via nodes left in.
    for (std::int32_t i = 0; i < net_.GetResultNodeCount(); ++i) nodes.push_back(net_.ResultEntries[i].node);
    return nodes;
  }
  // Gives the marks in store order. The pointers come from the store, so tests ask again after
  // each step that may add or remove marks.
  std::vector<const PointRecord*> Marks(int role) {
    std::vector<const PointRecord*> marks;
    PointRecordArray& points = engine_.Bookmarks->Points();
    for (int i = 0; i < points.Count(); ++i) {
      if (points.At(i)->role == role) marks.push_back(points.At(i));
    }
    return marks;
  }

  MapEngine engine_{EngineFactories{}};
  Guide* guide_ = nullptr;
  Arrow* arrow_ = nullptr;
  Host host_;
  // Declared last and so destroyed first, while the engine and the host it was given still exist.
  RouteNet net_;
};

TEST_F(RouteNetworkTest, LoadAndUnload) {
  EXPECT_EQ(net_.GetLoadStatus(), -1);
  EXPECT_EQ(net_.LoadGraph(P("missing.grf").c_str()), -1);
  // A file that exists but holds no graph must fail like a missing one and leave no nodes or
  // streets behind.
  dir_.Write("bad.grf", std::string(40, '\x05'));
  EXPECT_EQ(net_.LoadGraph(P("bad.grf").c_str()), -1);
  EXPECT_EQ(net_.Nodes, nullptr);
  EXPECT_EQ(net_.GetStreetCount(), 0);
  Load(Grid());
  EXPECT_EQ(net_.GetLoadStatus(), 0);
  EXPECT_EQ(net_.NodeCount, 12);
  EXPECT_NE(net_.EdgeAttrs, nullptr);
  EXPECT_EQ(net_.StartNode, 13) << "node count + 1: none";
  EXPECT_EQ(net_.GetStreetCount(), 7);
  EXPECT_STREQ(net_.GetStreetRecord(6)->name, "street 6");
  EXPECT_EQ(net_.GetStreetRecord(7), nullptr);
  RouteEdge e;
  // EdgeCount is one past the last valid index.
  EXPECT_EQ(net_.GetEdge(&e, net_.EdgeCount), -1);
  ASSERT_EQ(net_.GetEdge(&e, 0), 0);
  EXPECT_EQ(e.costs[0], 100);
  EXPECT_EQ(net_.UnloadGraph(), 0);
  EXPECT_EQ(net_.GetLoadStatus(), -1);
  // Without a graph the start is -1, unlike the 13 that means "none" while one is loaded.
  EXPECT_EQ(net_.StartNode, -1);
  EXPECT_EQ(net_.Nodes, nullptr);
  EXPECT_EQ(net_.GetEdge(&e, 0), -1);
  EXPECT_EQ(net_.ExportGraph(P("kdf.grf").c_str(), 1.0), -1);
}

TEST_F(RouteNetworkTest, EndsAndTheirMarks) {
  Load(Grid());
  // The state is 0 with no ends, 1 once both are set, and 2 after a successful plan.
  EXPECT_EQ(net_.GetRouteState(), 0);
  // The start near node 5, named: its mark sits on the node.
  net_.InsertStartPoint(1095, 1110, "home", nullptr);
  // The point is 5 and 10 units off node 5 at (1100, 1100); the mark takes the node's position,
  // not the point's.
  EXPECT_EQ(net_.StartNode, 5);
  EXPECT_EQ(net_.IsStartNodeValid(), 1);
  ASSERT_EQ(Marks(1).size(), 1u);
  EXPECT_EQ(Marks(1)[0]->x, 1100);
  EXPECT_EQ(Marks(1)[0]->sign, 1027);
  char start[8];
  // The mark bears a fixed word in the byte code page, while the name passed in comes back from
  // GetStartName.
  FromWide(u"Старт", 5, start, 8);
  EXPECT_STREQ(Marks(1)[0]->name, start);
  EXPECT_STREQ(net_.GetStartName(), "home");
  // The finish, with the bookmark pointer on finish marks.
  arrow_->target[64] = 2;
  // Snaps to node 11 at (1300, 1200), 10 and 5 units away.
  net_.AppendFinishPoint(1290, 1205, "f", nullptr);
  EXPECT_EQ(net_.FinishNode, 11);
  ASSERT_EQ(Marks(2).size(), 1u);
  EXPECT_EQ(Marks(2)[0]->sign, 1028);
  EXPECT_EQ(std::memcmp(arrow_->target, Marks(2)[0], 64), 0) << "the pointer follows the finish mark";
  EXPECT_EQ(net_.GetRouteState(), 1);
  EXPECT_EQ(net_.GetCurrentRoute() != nullptr, true);
  auto* route = static_cast<SavedRoute*>(net_.GetCurrentRoute());
  EXPECT_EQ(route->Count(), 2);
  EXPECT_EQ(route->FirstIsStart, 1);
  EXPECT_EQ(route->LastIsFinish, 1);
  // Placing the start again overwrites the route's first point.
  net_.InsertStartPoint(1000, 1000, "again", "text");
  // Still 2, so the start was replaced, not inserted before the old one; the pointer fetched
  // earlier still shows the current route.
  EXPECT_EQ(route->Count(), 2);
  EXPECT_STREQ(route->At(0)->name, "again");
  EXPECT_STREQ(net_.GetStartText(), "text");
  // Clearing the start removes the start and via marks.
  PointRecord via;
  PointRecord::Init(&via);
  via.role = 1;
  engine_.Bookmarks->Points().Add(&via);
  ASSERT_EQ(Marks(1).size(), 2u);
  // An x of 0 means that the end is not set, so SetRouteStart clears it and drops the name.
  net_.SetStartX(0);
  net_.SetRouteStart("ignored");
  // The start mark and the via mark share role 1 and go together; the finish mark has role 2 and
  // stays.
  EXPECT_TRUE(Marks(1).empty());
  EXPECT_EQ(net_.StartNode, 13);
  EXPECT_STREQ(net_.GetStartName(), "") << "no name while the start is not set";
  EXPECT_EQ(Marks(2).size(), 1u);
  // Puts the pointer on finish marks again, the case in which clearing the finish must also clear
  // its target.
  arrow_->target[64] = 2;
  net_.SetFinishX(0);
  net_.SetRouteFinish(nullptr);
  EXPECT_EQ(arrow_->target[0], 0) << "the pointer's target coordinates cleared";
  // Without a graph nothing is snapped.
  net_.UnloadGraph();
  net_.SetStartX(5);
  net_.SetRouteStart("x");
  EXPECT_EQ(net_.IsStartNodeValid(), 0);
}

TEST_F(RouteNetworkTest, PlansThroughViaPointsAndTellsTheView) {
  Load(Grid());
  // Two legs: nodes 0 to 3 along row 0, then 3 to 11 up column 3. Node 3 ends one leg and begins
  // the next, which makes 4 + 3 = 7 entries.
  Route({{1000, 1000}, {1300, 1000}, {1300, 1200}});
  ASSERT_EQ(net_.CalcRoute(nullptr), 0);
  EXPECT_EQ(ModalGuard::Count(), 0);
  EXPECT_EQ(ResultNodes(), (std::vector<std::int32_t>{0, 1, 2, 3, 3, 7, 11})) << "the via node twice";
  EXPECT_EQ(net_.GetRouteState(), 2);
  EXPECT_EQ(net_.GetRouteNodeCount(), 7);
  EXPECT_EQ(net_.RoutePoints.count, 7);
  // A failed plan ends on 1 too, so this state tells the view that planning is over, not that a
  // route was found.
  EXPECT_EQ(host_.statuses, (std::vector<int>{0, 1}));
  EXPECT_GE(guide_->resets, 2);
  auto* route = static_cast<SavedRoute*>(net_.GetCurrentRoute());
  EXPECT_EQ(route->FirstIsStart, 1);
  EXPECT_EQ(route->LastIsFinish, 1);
  EXPECT_EQ(net_.StartNode, 0) << "the ends are the first and last points again";
  EXPECT_EQ(net_.FinishNode, 11);
  ASSERT_EQ(Marks(1).size(), 2u) << "the start mark and one via mark";
  // Index 1 is the via mark; its sign 1046 tells it from the start mark, whose sign is 1027.
  const PointRecord* mark = Marks(1)[1];
  EXPECT_EQ(mark->sign, 1046);
  EXPECT_EQ(mark->x, 1300);
  char name[40];
  // Sixteen characters, with three blanks before the number.
  FromWide(u"Точка маршр.   1", 16, name, 40);
  EXPECT_STREQ(mark->name, name);
  // Metres: 500 units times the factor 2.
  EXPECT_DOUBLE_EQ(net_.GetRouteLength(), 1000.0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(net_.GetNodeExtent(&x1, &y1, &x2, &y2), 0);
  // The smallest x, 1000, and the largest y, 1200, each times 2.
  EXPECT_DOUBLE_EQ(x1, 2000.0);
  EXPECT_DOUBLE_EQ(y2, 2400.0);
  EXPECT_EQ(net_.CountRouteStreets(), 2) << "row 0, then column 3 from the via node";
  EXPECT_EQ(net_.IsNearRoute(1150, 1050, 10), 1);

  // The one-way row cannot be driven westwards: around it.
  Route({{1300, 1100}, {1000, 1100}});
  ASSERT_EQ(net_.CalcRoute(nullptr), 0);
  // Westward travel is possible only on rows 0 and 2. Going 7, 3, 2, 1, 0, 4 or 7, 11, 10, 9, 8, 4
  // costs the same 500 units, so either second node is accepted.
  EXPECT_EQ(ResultNodes().size(), 6u);
  EXPECT_EQ(net_.ResultEntries[1].node == 3 || net_.ResultEntries[1].node == 11, true);
}

TEST_F(RouteNetworkTest, LegsOnOneNodeAndFailures) {
  Load(Grid());
  // A via point on the start's node: that leg is skipped.
  Route({{1000, 1000}, {1001, 1001}, {1100, 1000}});
  // The search itself fails when start and finish are the same node, so this leg must be left out
  // for the plan to succeed.
  ASSERT_EQ(net_.CalcRoute(nullptr), 0);
  EXPECT_EQ(ResultNodes(), (std::vector<std::int32_t>{0, 1}));
  // Every leg on one node: the route is that node, length 0.
  Route({{1000, 1000}, {1002, 1002}});
  ASSERT_EQ(net_.CalcRoute(nullptr), 0);
  EXPECT_EQ(ResultNodes(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(net_.GetRouteState(), 2);
  EXPECT_DOUBLE_EQ(net_.GetRouteLength(), 0.0);
  // No way: lorries may not use any edge.
  for (std::int32_t e = 0; e < net_.EdgeCount; ++e) net_.Attributes()[e].flags |= 4;
  // Flag 4 shuts out vehicle kind 1 only; kind 0 could still use these edges.
  net_.VehicleKind = 1;
  // Emptied so that the last status checked below belongs to this plan.
  host_.statuses.clear();
  Route({{1000, 1000}, {1300, 1200}});
  EXPECT_NE(net_.CalcRoute(nullptr), 0);
  EXPECT_EQ(net_.GetResultNodeCount(), 0);
  EXPECT_EQ(net_.GetRouteState(), 1) << "both ends, no route";
  EXPECT_EQ(host_.statuses.back(), 1);
  // One point: it becomes the start and nothing is planned.
  net_.VehicleKind = 0;
  Route({{1200, 1200}});
  EXPECT_NE(net_.CalcRoute(nullptr), 0);
  auto* route = static_cast<SavedRoute*>(net_.GetCurrentRoute());
  EXPECT_EQ(route->FirstIsStart, 1);
  EXPECT_EQ(route->LastIsFinish, 0);
  EXPECT_EQ(net_.StartNode, 10);
  // Clearing the route.
  EXPECT_EQ(net_.ClearRoute(), 0);
  // The route object is emptied in place, so the pointer taken above stays usable.
  EXPECT_EQ(route->Count(), 0);
  EXPECT_EQ(ModalGuard::Count(), 0);
  // A saved route planned becomes the current route.
  SavedRoute other;
  RoutePoint a, b;
  a.Set(1000, 1200, "a", nullptr);
  b.Set(1300, 1200, "b", nullptr);
  other.Add(&a);
  other.Add(&b);
  ASSERT_EQ(net_.CalcRoute(&other), 0);
  // route is the net's own, so the two points seen here came over from the other route.
  EXPECT_EQ(route->Count(), 2);
  EXPECT_EQ(route->LastIsFinish, 1);
  EXPECT_EQ(net_.GetRouteState(), 2);
}

TEST_F(RouteNetworkTest, StreetUnderAPoint) {
  // Two parallel roads 500 apart and only two street names, so street index 9 used below has no
  // record.
  mapset::RoadGraphDesc d = Nodes({{0, 0}, {1000, 0}, {0, 500}, {1000, 500}}, 2);
  d.names[1].name = "";
  d.edges.push_back(Edge(0, 1, 1000, 10, 10, 0));
  d.edges.push_back(Edge(1, 0, 1000, 10, 10, 0));
  d.edges.push_back(Edge(2, 3, 1000, 10, 10, 1));  // its street has an empty name
  d.edges.push_back(Edge(3, 2, 1000, 10, 10, 9));  // no record
  Load(d);
  WCHAR text[64];
  EXPECT_STREQ(net_.StreetNameNear(500, 30, 100, text, 64), "street 0");
  EXPECT_EQ(std::u16string(text), u"street 0");
  EXPECT_EQ(net_.StreetNameNear(500, 470, 100, text, 64), nullptr) << "neither direction has a name";
  // The buffer still held "street 0" from the hit before; a miss must empty it.
  EXPECT_EQ(text[0], 0);
  // Halfway between the roads, 250 from each, with a reach of 100.
  EXPECT_EQ(net_.StreetNameNear(500, 250, 100, text, 64), nullptr) << "nothing within reach";
  EXPECT_EQ(net_.GetEdgeStreetName(99, text, 64), nullptr);
}

TEST_F(RouteNetworkTest, EditedEdgesAreSavedAndExported) {
  Load(Grid());
  net_.EditEdgeAt(1050, 1005, 20.0, &host_);
  EXPECT_EQ(host_.edits, 1);
  // Entries 0 and 2 are the x values of the edge's two ends, nodes 0 and 1.
  EXPECT_EQ(net_.SelectedEdge[0], 1000);
  EXPECT_EQ(net_.SelectedEdge[2], 1100);
  EXPECT_EQ(net_.SelectedEdgeShown, 1);
  EXPECT_EQ(net_.EditsPending, 1);
  RouteEdge e;
  ASSERT_EQ(net_.GetEdge(&e, 0), 0);
  EXPECT_EQ(e.costs[0], 200) << "the attributes are what readers see";
  // No edge within reach, or a dialog left: nothing changes.
  net_.EditEdgeAt(1050, 1050, 20.0, &host_);
  // The middle of a block is 50 units from each street around it, beyond the reach of 20, so the
  // dialog is not opened.
  EXPECT_EQ(host_.edits, 1);
  host_.accept = false;
  net_.EditEdgeAt(1150, 1005, 20.0, &host_);
  // The dialog was opened and left: it counts as shown, but its edge keeps its values.
  EXPECT_EQ(host_.edits, 2);

  // Unloading writes the edits back and exports the graph first.
  ASSERT_EQ(net_.UnloadGraph(), 0);
  EXPECT_EQ(net_.EditsPending, 0);
  EXPECT_TRUE(dir_.Exists("export/kdf.grf"));
  // The same file is read again, so the edits must have been written into it and not only into the
  // export.
  ASSERT_EQ(net_.LoadGraph(P("cdf.grf").c_str()), 0);
  ASSERT_EQ(net_.GetEdge(&e, 0), 0);
  EXPECT_EQ(e.costs[0], 200);
  EXPECT_EQ(e.flags, 1);
  std::int32_t reverse = -1;
  // Looked up by its end nodes, so the test does not depend on where the reverse edge stands in
  // the array.
  for (std::int32_t i = 0; i < net_.EdgeCount; ++i) {
    if (net_.Edges[i].fromNode == 1 && net_.Edges[i].toNode == 0) reverse = i;
  }
  ASSERT_EQ(net_.GetEdge(&e, reverse), 0);
  EXPECT_EQ(e.flags, 0) << "the reverse edge as the dialog left it";
  // After a save the graph is not usable until it is loaded again.
  EXPECT_EQ(net_.SaveGraphEdits(), 0);
  EXPECT_EQ(net_.GetLoadStatus(), -1);
  EXPECT_EQ(net_.Nodes, nullptr);
  EXPECT_TRUE(Messages().empty());
  // The first save has dropped the graph, so the second finds none, fails and shows one message.
  EXPECT_EQ(net_.SaveGraphEdits(), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Невозможно сохранить изменения маршрутной сети");
}

}  // namespace
