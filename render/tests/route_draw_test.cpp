// Road graph and route drawing with a small graph, a route and traffic data,
// and the helpers that place the route's arrows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "mapdata/map_engine.h"
#include "render/route_draw.h"
#include "render/tests/render_test_util.h"
#include "routing/route_net_base.h"

namespace {

using gdi::DrawCall;
using gdi::DrawOp;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// ---------------------------------------------------------------------------
// Helpers

TEST(OctagonalLength, EstimatesWithoutASquareRoot) {
  struct Case {
    std::int64_t a, b, expected;
  };
  const Case cases[] = {
      {3, 4, 5},                                         // (3 + 4 + 8) / 3
      {-3, -4, 5},                                       // signs do not matter
      {10, 0, 10},                                       // along an axis it is exact
      {0, -7, 7},  {0, 0, 0}, {kMax, kMax, 2863311529},  // no overflow for the widest map
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OctagonalLength(c.a, c.b), c.expected) << c.a << ", " << c.b;
  }
  EXPECT_EQ(OctagonalDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(OctagonalDistance(10, 10, 7, 6), 5);
}

TEST(PointBufferTest, GrowsByItsStepAndFindsSources) {
  PointBuffer b;
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.Capacity(), 0);
  EXPECT_EQ(b.Step(), 5);
  EXPECT_EQ(b.FindBySource(0), -1);

  ASSERT_EQ(b.Allocate(2, 3), 0);
  EXPECT_EQ(b.Capacity(), 2);
  for (int i = 0; i < 4; ++i) {
    const PointEntry e{i * 10, i * 20, i * 2};
    ASSERT_EQ(b.Add(&e), 0);
  }
  EXPECT_EQ(b.Count(), 4);
  EXPECT_EQ(b.Capacity(), 5);  // 2, then 2 + 3
  EXPECT_EQ(b.At(3)->x, 30);
  EXPECT_EQ(b.At(3)->y, 60);
  EXPECT_EQ(b.FindBySource(4), 2);
  EXPECT_EQ(b.FindBySource(5), -1);
  EXPECT_EQ(b.At(4), nullptr);

  b.Free();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.Capacity(), 0);
  EXPECT_EQ(b.Step(), 5);

  // A step below 1 cannot grow: the full buffer refuses and stays as it is.
  ASSERT_EQ(b.Allocate(1, 0), 0);
  const PointEntry e{1, 2, 3};
  EXPECT_EQ(b.Add(&e), 0);
  EXPECT_EQ(b.Add(&e), 1);
  EXPECT_EQ(b.Count(), 1);
}

std::vector<std::int32_t> Sources(const PointBuffer& b) {
  std::vector<std::int32_t> s;
  for (int i = 0; i < b.Count(); ++i) s.push_back(b.At(i)->source);
  return s;
}

std::vector<std::int32_t> Simplified(const std::vector<IntPoint>& points, std::int32_t tolerance) {
  PointBuffer b;
  EXPECT_EQ(SimplifyPolyline(points.data(), static_cast<std::int32_t>(points.size()), &b, tolerance), 0);
  return Sources(b);
}

// A polyline of n steps of (dx, dy) from (x, y).
void Steps(std::vector<IntPoint>* p, std::int32_t dx, std::int32_t dy, int n) {
  for (int i = 0; i < n; ++i) {
    const IntPoint last = p->back();
    p->push_back(IntPoint{last.x + dx, last.y + dy});
  }
}

TEST(SimplifyPolylineTest, KeepsTheEndsOfShortLines) {
  EXPECT_EQ(Simplified({{100, 100}, {200, 100}}, 12), (std::vector<std::int32_t>{0, 1}));
  // Closer than the tolerance: the second point adds nothing.
  EXPECT_EQ(Simplified({{100, 100}, {105, 104}}, 12), (std::vector<std::int32_t>{0}));
  // One point with no tolerance is kept twice.
  EXPECT_EQ(Simplified({{7, 7}}, 0), (std::vector<std::int32_t>{0, 0}));

  PointBuffer b;
  const IntPoint p[2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(SimplifyPolyline(nullptr, 2, &b, 5), -1);
  EXPECT_EQ(SimplifyPolyline(p, 0, &b, 5), -1);
  EXPECT_EQ(SimplifyPolyline(p, 2, nullptr, 5), -1);
}

TEST(SimplifyPolylineTest, DropsPointsOnTheChordAndKeepsCorners) {
  // Straight: only the two ends.
  std::vector<IntPoint> straight{{0, 0}};
  Steps(&straight, 10, 5, 40);
  EXPECT_EQ(Simplified(straight, 12), (std::vector<std::int32_t>{0, 40}));

  // Points kept to one side of the chord for seven points are a bend,
  // however small their offsets.
  std::vector<IntPoint> bend;
  for (int i = 0; i <= 40; ++i) bend.push_back(IntPoint{i * 10, 1000 + (i % 2) * 3});
  const std::vector<std::int32_t> bent = Simplified(bend, 12);
  EXPECT_GT(bent.size(), 2u);
  EXPECT_EQ(bent[1], 7);

  // An L: the walk stops at the first point off the long chord, and the
  // corner region is kept.
  std::vector<IntPoint> corner{{0, 0}};
  Steps(&corner, 10, 0, 30);
  Steps(&corner, 0, 10, 30);
  const std::vector<std::int32_t> kept = Simplified(corner, 12);
  ASSERT_GE(kept.size(), 3u);
  EXPECT_EQ(kept.front(), 0);
  EXPECT_EQ(kept.back(), 60);
  bool nearCorner = false;
  for (std::int32_t s : kept) nearCorner = nearCorner || (s >= 28 && s <= 32);
  EXPECT_TRUE(nearCorner);
}

TEST(SimplifyPolylineTest, LargeCoordinatesGiveTheSameChoiceAsSmallOnes) {
  // The chord products exceed 32 bits at map scale: the same shape at a
  // thousand times the size keeps the same points.
  std::vector<IntPoint> small{{0, 0}};
  Steps(&small, 50, 50, 20);
  Steps(&small, 50, -50, 20);
  Steps(&small, 50, 50, 20);
  std::vector<IntPoint> large;
  for (const IntPoint& p : small) large.push_back(IntPoint{p.x * 1000 + 1000000, p.y * 1000 + 1000000});
  EXPECT_EQ(Simplified(large, 12000), Simplified(small, 12));
  const std::vector<std::int32_t> kept = Simplified(large, 12000);
  EXPECT_GE(kept.size(), 4u);
}

TEST(ArrowHeadTest, WingsOfFifteenPixelsBehindTheTip) {
  rtest::Recorder rec;
  EXPECT_TRUE(ArrowHead(rec.dc(), 0, 50, 100, 50));
  ASSERT_EQ(rec.Of(DrawOp::Polygon).size(), 1u);
  const DrawCall* c = rec.Of(DrawOp::Polygon)[0];
  ASSERT_EQ(c->points.size(), 4u);
  // Pointing right: wings at 100 - 15 cos 20, 50 -+ 15 sin 20.
  EXPECT_EQ(c->points[0].x, 86);
  EXPECT_EQ(c->points[0].y, 45);
  EXPECT_EQ(c->points[1].x, 100);
  EXPECT_EQ(c->points[1].y, 50);
  EXPECT_EQ(c->points[2].x, 86);
  EXPECT_EQ(c->points[2].y, 55);
  EXPECT_EQ(c->points[3].x, c->points[0].x);
  EXPECT_EQ(c->points[3].y, c->points[0].y);

  // Pointing up the screen: the wings hang below the tip.
  rec.Clear();
  ArrowHead(rec.dc(), 40, 100, 40, 20);
  const DrawCall* up = rec.Of(DrawOp::Polygon)[0];
  EXPECT_EQ(up->points[1].y, 20);
  EXPECT_EQ(up->points[0].y, 34);
  EXPECT_EQ(up->points[2].y, 34);
  EXPECT_EQ(up->points[0].x + up->points[2].x, 80);

  // No length, no direction: nothing.
  rec.Clear();
  EXPECT_FALSE(ArrowHead(rec.dc(), 7, 7, 7, 7));
  EXPECT_TRUE(rec.Calls().empty());
}

// ---------------------------------------------------------------------------
// A road graph
//
//   node 0 (100,100): e0 -> 1 (drivable), e1 -> 2 (drivable, jammed)
//   node 1 (200,100): e2 -> 0, e3 -> 5 (drivable, 14 px), e4 -> 2
//   node 2 (200,200): e5 -> 99 (no such node)
//   node 3 (5000,5000) outside the window: e6 -> 0
//   node 4 (150,150): edges from 100 on, past the edge array
//   node 5 (210,110): no edges

struct EdgeData {
  std::int32_t target;
  std::uint8_t flags;
  std::int16_t slot;
  std::int16_t level;
};

class FakeNet : public RouteNetBase {
 public:
  FakeNet() {
    nodes_ = {{100, 100, 0, 2},   {200, 100, 2, 3},   {200, 200, 5, 1},
              {5000, 5000, 6, 1}, {150, 150, 100, 2}, {210, 110, 0, 0}};
    const EdgeData data[] = {{1, 1, 0, 2}, {2, 3, 1, 3},  {0, 0, 3, 1}, {5, 1, 4, 2},
                             {2, 0, 2, 0}, {99, 1, 0, 2}, {0, 1, 0, 2}};
    for (const EdgeData& s : data) {
      RouteEdge e{};
      e.toNode = s.target;
      // The file's flags are stale; the attributes hold the edited ones.
      e.flags = 0;
      edges_.push_back(e);
      RouteEdgeAttr a{};
      a.flags = s.flags;
      a.trafficSlot = s.slot;
      a.trafficLevel = s.level;
      attrs_.push_back(a);
    }
    Attach();
  }
  void Attach() {
    Nodes = nodes_.data();
    NodeCount = static_cast<std::int32_t>(nodes_.size());
    Edges = edges_.data();
    EdgeCount = static_cast<std::int32_t>(edges_.size());
    EdgeAttrs = attrs_.data();
  }
  // A route through the given points, with the entries' marks.
  void SetRoute(const std::vector<IntPoint>& points, const std::vector<std::int16_t>& marks = {}) {
    RoutePoints.Free();
    entries_.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      RoutePoints.Add(points[i]);
      RouteNodeEntry e{};
      e.node = static_cast<std::int32_t>(i);
      e.mark = i < marks.size() ? marks[i] : 0;
      entries_.push_back(e);
    }
    ResultEntries = entries_.data();
    ResultCount = static_cast<std::int32_t>(entries_.size());
  }

  int GetLoadStatus() override { return loaded ? 0 : -1; }
  int GetJamKind() override { return jamKind; }
  int GetResultNodeCount() override { return ResultCount; }
  int GetEdge(RouteEdge* out, int index) override {
    if (index < 0 || index >= EdgeCount) return -1;
    *out = edges_[static_cast<std::size_t>(index)];
    out->flags = attrs_[static_cast<std::size_t>(index)].flags;
    return 0;
  }
  int Draw(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
           ScreenTransform transform) override {
    return DrawRoute(this, dc, style, clip, window, transform);
  }

  bool loaded = true;
  int jamKind = 0;
  std::vector<RouteNode> nodes_;
  std::vector<RouteEdge> edges_;
  std::vector<RouteEdgeAttr> attrs_;
  std::vector<RouteNodeEntry> entries_;
};

constexpr std::int32_t kWindow[4] = {0, 0, 1000, 1000};
constexpr std::int32_t kClip[4] = {0, 0, 240, 320};

struct Seg {
  POINT a, b;
};
bool operator==(const Seg& s, const Seg& t) {
  return s.a.x == t.a.x && s.a.y == t.a.y && s.b.x == t.b.x && s.b.y == t.b.y;
}

// Lines of one pen colour, in drawing order.
std::vector<Seg> LinesIn(const rtest::Recorder& rec, COLORREF colour, int width) {
  std::vector<Seg> out;
  for (const DrawCall* c : rec.Of(DrawOp::LineTo)) {
    if (c->pen.lopnColor == colour && c->pen.lopnWidth.x == width) out.push_back({c->points[0], c->points[1]});
  }
  return out;
}

std::vector<const DrawCall*> PolygonsIn(const rtest::Recorder& rec, COLORREF pen, COLORREF brush) {
  std::vector<const DrawCall*> out;
  for (const DrawCall* c : rec.Of(DrawOp::Polygon)) {
    if (c->pen.lopnColor == pen && c->brush.lbColor == brush) out.push_back(c);
  }
  return out;
}

class RouteDrawTest : public testing::Test {
 protected:
  RouteDrawTest() {
    style_.EdgeColour = 0x000011;
    style_.JammedColour = 0x000022;
    style_.SelectedColour = 0x000033;
    style_.RouteColour = 0x000044;
    style_.SecondRouteColour = 0x000055;
    style_.TrafficColour1 = 0x000066;
    style_.TrafficColour2 = 0x000077;
  }
  int Draw(ScreenTransform t = kIdentityTransform) { return DrawRoute(&net_, rec_.dc(), &style_, kClip, kWindow, t); }

  FakeNet net_;
  RouteNetStyle style_;
  rtest::Recorder rec_{1000, 1000};
};

TEST_F(RouteDrawTest, DrawsNothingWithoutAGraphOrAWindow) {
  net_.GraphShown = 1;
  net_.loaded = false;
  EXPECT_EQ(Draw(), -1);
  net_.loaded = true;
  const std::int32_t flat[4] = {0, 0, 1000, 0};
  const std::int32_t narrow[4] = {500, 0, 500, 1000};
  EXPECT_EQ(DrawRoute(&net_, rec_.dc(), &style_, kClip, flat, kIdentityTransform), -1);
  EXPECT_EQ(DrawRoute(&net_, rec_.dc(), &style_, kClip, narrow, kIdentityTransform), -1);
  EXPECT_EQ(DrawRoute(&net_, nullptr, &style_, kClip, kWindow, kIdentityTransform), -1);
  EXPECT_EQ(DrawRoute(nullptr, rec_.dc(), &style_, kClip, kWindow, kIdentityTransform), -1);
  EXPECT_TRUE(rec_.Calls().empty());
  // Loaded, but nothing switched on: nothing to draw.
  net_.GraphShown = 0;
  EXPECT_EQ(Draw(), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

TEST_F(RouteDrawTest, GraphPassesSkipBadIndexesAndNodesOutside) {
  net_.GraphShown = 1;
  ASSERT_EQ(Draw(), 0);
  // Pass 1: every edge of the nodes inside the window whose target exists.
  const std::vector<Seg> all = LinesIn(rec_, style_.EdgeColour, 2);
  const std::vector<Seg> expected = {{{100, 100}, {200, 100}},
                                     {{100, 100}, {200, 200}},
                                     {{200, 100}, {100, 100}},
                                     {{200, 100}, {210, 110}},
                                     {{200, 100}, {200, 200}}};
  EXPECT_EQ(all, expected);
  // Arrowheads on the drivable edges only, in the edge pen and brush.
  const auto heads = PolygonsIn(rec_, style_.EdgeColour, style_.EdgeColour);
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(heads[0]->points[1].x, 200);
  EXPECT_EQ(heads[1]->points[1].y, 200);
  EXPECT_EQ(heads[2]->points[1].x, 210);
  // Pass 2: the jammed edge again on top, with its arrowhead.
  const std::vector<Seg> jammed = LinesIn(rec_, style_.JammedColour, 2);
  EXPECT_EQ(jammed, (std::vector<Seg>{{{100, 100}, {200, 200}}}));
  EXPECT_EQ(PolygonsIn(rec_, style_.JammedColour, style_.JammedColour).size(), 1u);
  // The jammed pass comes after the whole first pass.
  std::size_t lastEdge = 0, firstJam = 0;
  for (std::size_t i = 0; i < rec_.Calls().size(); ++i) {
    const COLORREF c = rec_.Calls()[i].pen.lopnColor;
    if (c == style_.EdgeColour) lastEdge = i;
    if (c == style_.JammedColour && firstJam == 0) firstJam = i;
  }
  EXPECT_LT(lastEdge, firstJam);
}

TEST_F(RouteDrawTest, StartAndFinishCirclesInTheRoutePen) {
  net_.StartNode = 0;
  net_.FinishNode = 2;
  ASSERT_EQ(Draw(), 0);
  const auto circles = rec_.Of(DrawOp::Ellipse);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0]->rect.left, 97);
  EXPECT_EQ(circles[0]->rect.top, 97);
  EXPECT_EQ(circles[0]->rect.right, 103);
  EXPECT_EQ(circles[0]->rect.bottom, 103);
  EXPECT_EQ(circles[1]->rect.left, 197);
  EXPECT_EQ(circles[1]->rect.bottom, 203);
  EXPECT_EQ(circles[0]->pen.lopnColor, style_.RouteColour);

  // Unset ends (-1 before loading, the node count + 1 after) draw nothing.
  rec_.Clear();
  net_.StartNode = -1;
  net_.FinishNode = net_.NodeCount + 1;
  ASSERT_EQ(Draw(), 0);
  EXPECT_TRUE(rec_.Of(DrawOp::Ellipse).empty());
}

TEST_F(RouteDrawTest, MarkedRoutePartsUseTheSecondPen) {
  style_.ShowArrows = 0;
  net_.SetRoute({{10, 500}, {100, 500}, {200, 500}, {300, 500}, {400, 500}}, {0, 0, 5, 0, 0});
  ASSERT_EQ(Draw(), 0);
  const auto lines = rec_.Of(DrawOp::LineTo);
  ASSERT_EQ(lines.size(), 4u);
  const COLORREF colours[4] = {style_.RouteColour, style_.SecondRouteColour, style_.RouteColour, style_.RouteColour};
  const int widths[4] = {2, 3, 2, 2};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]->pen.lopnColor, colours[i]) << i;
    EXPECT_EQ(lines[i]->pen.lopnWidth.x, widths[i]) << i;
    EXPECT_EQ(lines[i]->points[0].x, i == 0 ? 10 : 100 * i);
    EXPECT_EQ(lines[i]->points[1].x, 100 * (i + 1));
  }
  // Without the arrows flag there are no arrows; one point draws nothing.
  EXPECT_TRUE(rec_.Of(DrawOp::Polygon).empty());
  rec_.Clear();
  net_.SetRoute({{10, 500}});
  ASSERT_EQ(Draw(), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

TEST_F(RouteDrawTest, ArrowsStandOnTheSimplifiedLineAtLeast31PixelsApart) {
  style_.ShowArrows = 1;
  std::vector<IntPoint> route{{20, 20}};
  Steps(&route, 10, 0, 30);
  Steps(&route, 0, 10, 30);
  Steps(&route, 10, 0, 3);  // a short last leg
  Steps(&route, 0, 10, 30);
  net_.SetRoute(route);
  ASSERT_EQ(Draw(), 0);

  PointBuffer kept;
  ASSERT_EQ(SimplifyPolyline(route.data(), static_cast<std::int32_t>(route.size()), &kept, 12), 0);
  const auto arrows = rec_.Of(DrawOp::Polygon);
  ASSERT_GE(arrows.size(), 2u);
  POINT last{20, 20};
  for (const DrawCall* a : arrows) {
    const POINT tip = a->points[1];
    bool onKept = false;
    for (int i = 1; i < kept.Count(); ++i) onKept = onKept || (kept.At(i)->x == tip.x && kept.At(i)->y == tip.y);
    EXPECT_TRUE(onKept) << tip.x << "," << tip.y;
    EXPECT_GT(OctagonalDistance(last.x, last.y, tip.x, tip.y), 30);
    last = tip;
    EXPECT_EQ(a->brush.lbColor, style_.RouteColour);
  }
  // The route line itself is the full polyline.
  EXPECT_EQ(rec_.Of(DrawOp::LineTo).size(), route.size() - 1);
}

TEST_F(RouteDrawTest, ACollapsedScaleStillGivesAFiniteTolerance) {
  // 1000 map units cover no pixel at all.
  style_.ShowArrows = 1;
  std::vector<IntPoint> route{{0, 0}};
  Steps(&route, 100000, 0, 20);
  net_.SetRoute(route);
  const ScreenTransform tiny{0.0000001, 5.0, 0.0000001, 5.0, 0.0};
  EXPECT_EQ(Draw(tiny), 0);
  EXPECT_EQ(rec_.Of(DrawOp::LineTo).size(), 20u);
}

TEST_F(RouteDrawTest, TheSelectedEdgeIsMappedThroughTheTransform) {
  net_.GraphShown = 1;
  net_.NodeCount = 0;  // only the selected edge
  net_.SelectedEdge[0] = 100;
  net_.SelectedEdge[1] = 100;
  net_.SelectedEdge[2] = 300;
  net_.SelectedEdge[3] = 100;
  const ScreenTransform half{0.5, 10.0, -0.5, 400.0, 0.0};
  ASSERT_EQ(Draw(half), 0);
  const std::vector<Seg> lines = LinesIn(rec_, style_.SelectedColour, 2);
  EXPECT_EQ(lines, (std::vector<Seg>{{{60, 350}, {160, 350}}}));
  const auto heads = PolygonsIn(rec_, style_.SelectedColour, style_.SelectedColour);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0]->points[1].x, 160);

  // x1 or x2 zero: no selection; nor without the graph shown.
  rec_.Clear();
  net_.SelectedEdge[0] = 0;
  ASSERT_EQ(Draw(half), 0);
  EXPECT_TRUE(rec_.Calls().empty());
  net_.SelectedEdge[0] = 100;
  net_.GraphShown = 0;
  ASSERT_EQ(Draw(half), 0);
  EXPECT_TRUE(rec_.Calls().empty());
}

TEST_F(RouteDrawTest, TrafficKindsPickTheirSlotsAndLevels) {
  struct Case {
    int kind;
    std::vector<Seg> colour1;  // level 2
    std::vector<Seg> colour2;  // level 3
    std::size_t triangles;
  };
  const Seg e0{{100, 100}, {200, 100}};
  const Seg e1{{100, 100}, {200, 200}};
  const Seg e3{{200, 100}, {210, 110}};
  const Case cases[] = {
      {0, {}, {}, 0},
      {1, {e0, e3}, {}, 1},    // even slots; the 14-pixel edge has no triangle
      {2, {}, {e1}, 1},        // odd slots; level 1 draws nothing
      {3, {e0, e3}, {e1}, 2},  // all; level 0 never
  };
  for (const Case& c : cases) {
    rec_.Clear();
    net_.jamKind = c.kind;
    ASSERT_EQ(Draw(), 0);
    EXPECT_EQ(LinesIn(rec_, style_.TrafficColour1, 3), c.colour1) << "kind " << c.kind;
    EXPECT_EQ(LinesIn(rec_, style_.TrafficColour2, 3), c.colour2) << "kind " << c.kind;
    EXPECT_EQ(rec_.Of(DrawOp::Polygon).size(), c.triangles) << "kind " << c.kind;
    // Only the two traffic colours are drawn.
    for (const DrawCall& call : rec_.Calls()) {
      EXPECT_TRUE(call.pen.lopnColor == style_.TrafficColour1 || call.pen.lopnColor == style_.TrafficColour2);
    }
  }
}

TEST_F(RouteDrawTest, TheTrafficTriangleSitsAtTheTargetEnd) {
  net_.jamKind = 2;
  ASSERT_EQ(Draw(), 0);
  const auto triangles = PolygonsIn(rec_, style_.TrafficColour2, style_.TrafficColour2);
  ASSERT_EQ(triangles.size(), 1u);
  const DrawCall* t = triangles[0];
  ASSERT_EQ(t->points.size(), 3u);
  EXPECT_EQ(t->points[1].x, 200);
  EXPECT_EQ(t->points[1].y, 200);
  // Both other corners lie back toward the node, about 15 pixels away.
  for (int i : {0, 2}) {
    EXPECT_LT(t->points[i].x, 200);
    EXPECT_LT(t->points[i].y, 200);
    const double d = std::hypot(200.0 - t->points[i].x, 200.0 - t->points[i].y);
    EXPECT_NEAR(d, 15.0, 1.5);
  }
}

TEST_F(RouteDrawTest, LeavesTheDcWithItsOwnPenAndBrush) {
  net_.GraphShown = 1;
  net_.StartNode = 0;
  net_.jamKind = 3;
  net_.SelectedEdge[0] = 100;
  net_.SelectedEdge[2] = 200;
  style_.ShowArrows = 1;
  net_.SetRoute({{10, 10}, {300, 10}, {300, 300}}, {0, 1, 0});
  HDC hdc = rec_.hdc();
  const HGDIOBJ pen = GetCurrentObject(hdc, OBJ_PEN);
  const HGDIOBJ brush = GetCurrentObject(hdc, OBJ_BRUSH);
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(GetCurrentObject(hdc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(hdc, OBJ_BRUSH), brush);
  EXPECT_FALSE(rec_.Calls().empty());
}

TEST_F(RouteDrawTest, HeadingUpMapsEveryPointThroughTheTurn) {
  net_.GraphShown = 1;
  net_.SetRoute({{100, 100}, {200, 100}});
  // A quarter turn about (500, 500): +x goes up the screen.
  RotatedTransform turn;
  turn.XScale = 1.0;
  turn.XOffset = 0.0;
  turn.YScale = 1.0;
  turn.YOffset = 0.0;
  turn.CentreX = 500.0;
  turn.CentreY = 500.0;
  turn.TargetX = 500.0;
  turn.TargetY = 500.0;
  turn.Cos = 0.0;
  turn.Sin = -1.0;
  ASSERT_EQ(DrawRouteRotated(&net_, rec_.dc(), &style_, kClip, kWindow, turn), 0);
  const std::vector<Seg> route = LinesIn(rec_, style_.RouteColour, 2);
  ASSERT_EQ(route.size(), 1u);
  const POINT a = ApplyRotatedTransform(turn, 100, 100);
  const POINT b = ApplyRotatedTransform(turn, 200, 100);
  EXPECT_EQ(route[0], (Seg{a, b}));
  EXPECT_EQ(route[0].a.x, route[0].b.x);  // vertical on the screen
  EXPECT_EQ(LinesIn(rec_, style_.EdgeColour, 2).size(), 5u);
}

TEST(RouteOverlay, DrawsTheEnginesNetInItsOwnStyle) {
  MapEngine engine{EngineFactories{}};
  rtest::Recorder rec(1000, 1000);
  // No net: nothing, and still 0.
  EXPECT_EQ(DrawRouteOverlay(&engine, rec.dc(), kWindow, kIdentityTransform, kClip), 0);
  auto net = std::make_unique<FakeNet>();
  net->GetNetStyle()->RouteColour = 0x123456;
  net->SetRoute({{10, 10}, {20, 20}});
  engine.Routes = std::move(net);
  EXPECT_EQ(DrawRouteOverlay(&engine, rec.dc(), kWindow, kIdentityTransform, kClip), 0);
  ASSERT_EQ(rec.Of(DrawOp::LineTo).size(), 1u);
  EXPECT_EQ(rec.Of(DrawOp::LineTo)[0]->pen.lopnColor, 0x123456u);
}

}  // namespace
