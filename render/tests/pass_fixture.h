// A fixture of the drawing-pass tests: a small map set written into a
// temporary folder and opened in an engine whose renderer is the working
// one with a log of the operations the passes call, and whose GPS receiver,
// route guidance, road graph, bookmarks and panels are fakes holding real
// data (a fix, a small graph with a route, a few bookmarks).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objtest_record.h"
#include "gps/gps_receiver.h"
#include "gps/route_guide.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "mapdata/tests/engine_fakes.h"
#include "mapdata/tests/map_fixture.h"
#include "platform/wm/cursor.h"
#include "render/map_renderer.h"
#include "render/render_factories.h"
#include "render/route_draw.h"
#include "render/tests/render_test_util.h"
#include "routing/route_net.h"
#include "search/bookmark_store.h"
#include "tools/mapset/mapset_writer.h"
#include "ui/screen_panel.h"

namespace pass_fixture {

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline void Note(const std::string& event) { Log().push_back(event); }

// The events that start with the prefix, in order.
inline std::vector<std::string> Events(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : Log()) {
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  }
  return out;
}
inline int CountOf(const std::string& prefix) { return static_cast<int>(Events(prefix).size()); }
// Index of the first event with the prefix, -1 when none.
inline int IndexOf(const std::string& prefix) {
  for (std::size_t i = 0; i < Log().size(); ++i) {
    if (Log()[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  }
  return -1;
}

inline std::string Hex(unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", v);
  return text;
}

// The object's own name (all fixture objects have one), "?" without.
inline std::string NameOf(const MapObjectRecord* record, std::size_t avail) {
  const std::uint8_t* text = nullptr;
  const int n = GetRecordText(reinterpret_cast<const std::uint8_t*>(record), avail, &text);
  return n > 0 && text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                                  : std::string("?");
}

// What the fakes show; reset by the fixture.
struct World {
  int gpsActive = 0;
  int follow = 0;
  int headingUp = 0;
  int hasFix = 0;
  GpsFix fix{};
  int fullWindow = 0;
  const LayerRecord* highlight = nullptr;  // the engine's highlight style
  std::uint8_t* cancelAfterObject = nullptr;  // set to 1 after the first object drawn
  int objectsUnderWaitCursor = 0;
};
inline World& State() {
  static World world;
  return world;
}

// The working renderer with a log of the calls the passes make.
class LoggingRenderer : public MapRenderer {
 public:
  static std::string StyleName(const LayerRecord* style) {
    if (style == nullptr) return "none";
    if (style == State().highlight) return "hl";
    return "L" + std::to_string(style->Id);
  }

  int SelectLayerStyle(CDC* dc, const LayerRecord* style) override {
    Note("style " + StyleName(style));
    return MapRenderer::SelectLayerStyle(dc, style);
  }
  int DrawObject(CDC* dc, int simplify, ScreenTransform transform, RECT clip, int highlight, COLORREF colour,
                 const MapObjectRecord* record, std::size_t avail, IntRect bounds, IntRect window,
                 const LayerRecord* style, int signCode, int width, int height) override {
    Note("obj " + NameOf(record, avail) + " hl" + std::to_string(highlight) + " sign" + std::to_string(signCode) +
         " c" + Hex(colour) + " " + StyleName(style));
    if (State().cancelAfterObject != nullptr) *State().cancelAfterObject = 1;
    if (GetCursor() == LoadCursorW(nullptr, IDC_WAIT)) ++State().objectsUnderWaitCursor;
    return MapRenderer::DrawObject(dc, simplify, transform, clip, highlight, colour, record, avail, bounds, window,
                                   style, signCode, width, height);
  }
  int DrawObjectRotated(CDC* dc, int simplify, RotatedTransform transform, RECT clip, int highlight,
                        COLORREF colour, const MapObjectRecord* record, std::size_t avail, const LayerRecord* style,
                        int signCode, int width, int height) override {
    Note("rot " + NameOf(record, avail) + " hl" + std::to_string(highlight) + " " + StyleName(style));
    return MapRenderer::DrawObjectRotated(dc, simplify, transform, clip, highlight, colour, record, avail, style,
                                          signCode, width, height);
  }
  int CreateLabelFont(const LOGFONTW* lf, CDC* dc, double factor, COLORREF colour) override {
    Note("font c" + Hex(colour) + " f" + std::to_string(factor));
    return MapRenderer::CreateLabelFont(lf, dc, factor, colour);
  }
  int DrawObjectLabels(CDC* dc, ScreenTransform transform, RECT clip, const MapObjectRecord* record,
                       std::size_t avail, const char* name) override {
    Note("label " + NameOf(record, avail));
    return MapRenderer::DrawObjectLabels(dc, transform, clip, record, avail, name);
  }
  int CreateSurfaces() override {
    Note("surfaces");
    return MapRenderer::CreateSurfaces();
  }
  int ClearSurface(int index) override {
    Note("clear " + std::to_string(index));
    return MapRenderer::ClearSurface(index);
  }
  int ClearSurfaceOutside(int index, const RECT& kept) override {
    Note("clear " + std::to_string(index) + " outside " + std::to_string(kept.left) + "," + std::to_string(kept.top) +
         "-" + std::to_string(kept.right) + "," + std::to_string(kept.bottom));
    return MapRenderer::ClearSurfaceOutside(index, kept);
  }
  int BlitSurface(int index, CDC* dst, int sx, int sy, int left, int top, int right, int bottom) override {
    Note("blit " + std::to_string(index) + " " + std::to_string(sx) + "," + std::to_string(sy));
    return MapRenderer::BlitSurface(index, dst, sx, sy, left, top, right, bottom);
  }
  double* SetViewWindow(const std::int32_t* window, double zoom) override {
    Note(window == nullptr ? std::string("view none")
                           : "view " + std::to_string(window[0]) + " " + std::to_string(window[1]) + " " +
                                 std::to_string(window[2]) + " " + std::to_string(window[3]));
    return MapRenderer::SetViewWindow(window, zoom);
  }
  int DrawCarMarker(CDC* dc, int kind, COLORREF fill, COLORREF outline, int left, int top, int right,
                    int bottom) override {
    Note("car " + std::to_string(kind) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
         std::to_string(right) + " " + std::to_string(bottom));
    return MapRenderer::DrawCarMarker(dc, kind, fill, outline, left, top, right, bottom);
  }
  int DrawOverlayItems(CDC* dc, ScreenTransform transform, int left, int top, int right, int bottom,
                       const OverlayItemArray* items) override {
    Note("items " + std::to_string(items != nullptr ? items->Count() : -1));
    return MapRenderer::DrawOverlayItems(dc, transform, left, top, right, bottom, items);
  }
  int DrawPointSign(CDC* dc, ScreenTransform transform, int code, COLORREF colour, const std::int32_t* point,
                    int width, int height) override {
    Note("sign " + std::to_string(code));
    return MapRenderer::DrawPointSign(dc, transform, code, colour, point, width, height);
  }
  int DrawPointSignRotated(CDC* dc, RotatedTransform transform, int code, COLORREF colour,
                           const std::int32_t* point, int width, int height) override {
    Note("rsign " + std::to_string(code));
    return MapRenderer::DrawPointSignRotated(dc, transform, code, colour, point, width, height);
  }
};

class PassGps : public GpsReceiver {
 public:
  int IsActive() override { return State().gpsActive; }
  void KeepLastDrawn() override { Note("gps.KeepLastDrawn"); }
  int DrawMark(CDC*, ScreenTransform) override {
    Note("gps.DrawMark");
    return 0;
  }
  int GetFollow() override { return State().follow; }
  int GetHeadingUp() override { return State().headingUp; }
  int HasFix() override { return State().hasFix; }
  const GpsFix* GetFix() override { return &State().fix; }
};

class PassGuide : public RouteGuide {
 public:
  int GetFullWindow() override { return State().fullWindow; }
  int DrawState(CDC* dc, MapRendererBase* renderer, int left, int top, int right, int bottom) override {
    Note("guide.DrawState " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
         std::to_string(bottom));
    // A mark of the screen where it is drawn.
    if (dc != nullptr) dc->FillSolidRect(left, top, right - left, bottom - top, rtest::kBlue);
    return renderer != nullptr ? 0 : -1;
  }
};

// A small road graph: a cross of four edges around node 0, and a route
// along two of them.
class PassRouteNet : public RouteNet {
 public:
  PassRouteNet() {
    nodes_[0] = RouteNode{2000, 2000, 0, 4};
    nodes_[1] = RouteNode{2000, 3000, 4, 0};
    nodes_[2] = RouteNode{3000, 2000, 4, 0};
    nodes_[3] = RouteNode{2000, 1000, 4, 0};
    nodes_[4] = RouteNode{1000, 2000, 4, 0};
    for (int k = 0; k < 4; ++k) {
      edges_[k] = RouteEdge{};
      edges_[k].target = k + 1;
      edges_[k].flags = 1;
      attrs_[k] = RouteEdgeAttr{};
    }
    NodeCount = 5;
    Nodes = nodes_;
    EdgeCount = 4;
    Edges = edges_;
    EdgeAttrs = attrs_;
    StartNode = 4;
    FinishNode = 1;
  }

  // The route through the given points (none: no route).
  void SetRoute(const std::vector<IntPoint>& points) {
    RoutePoints.count = 0;
    for (const IntPoint& p : points) RoutePoints.Add(p);
    ResultCount = static_cast<std::int32_t>(points.size());
  }

  int GetLoadStatus() override { return 0; }
  int GetRouteBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) override {
    if (RoutePoints.count < 1) return -1;
    IntRect b{RoutePoints.data[0].x, RoutePoints.data[0].y, RoutePoints.data[0].x, RoutePoints.data[0].y};
    for (int i = 1; i < RoutePoints.count; ++i) {
      const IntPoint& p = RoutePoints.data[i];
      b = IntRect{std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
    }
    if (x1 != nullptr) *x1 = b.x1;
    if (y1 != nullptr) *y1 = b.y1;
    if (x2 != nullptr) *x2 = b.x2;
    if (y2 != nullptr) *y2 = b.y2;
    return 0;
  }
  int GetRouteNodeCount() override { return RoutePoints.count; }
  int GetResultNodeCount() override { return RoutePoints.count; }
  const IntPoint* GetRoutePoints() override { return RoutePoints.count > 0 ? RoutePoints.data : nullptr; }
  int Draw(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
           ScreenTransform transform) override {
    Note("net.Draw");
    return DrawRoute(this, dc, style, clip, window, transform);
  }
  int DrawRotated(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
                  RotatedTransform transform) override {
    Note("net.DrawRotated");
    return DrawRouteRotated(this, dc, style, clip, window, transform);
  }

 private:
  RouteNode nodes_[5];
  RouteEdge edges_[4];
  RouteEdgeAttr attrs_[4];
};

inline PointRecord MakePoint(std::int32_t x, std::int32_t y, std::int16_t sign, const char* name) {
  PointRecord record;
  PointRecord::Init(&record);
  record.x = x;
  record.y = y;
  record.sign = sign;
  std::snprintf(record.name, sizeof record.name, "%s", name);
  return record;
}

class PassBookmarks : public BookmarkStore {
 public:
  int Load(const WCHAR*, const WCHAR*) override {
    points_.Free();
    points_.Append(MakePoint(1500, 2500, 1, "Home"));
    points_.Append(MakePoint(1000, 2000, 1027, "Start"));
    points_.Append(MakePoint(2000, 3000, 1028, "Finish"));
    return 0;
  }
};

// A panel that logs its drawing and marks its box.
class PassPanel : public ScreenPanel {
 public:
  explicit PassPanel(int type) {
    Type = type;
    X1 = 4;
    Y1 = 4 + 12 * type;
    DX = 8;
    DY = 8;
  }
  int Draw(CDC* dc, MapRendererBase*, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override {
    Note("panel " + std::to_string(Type) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
         std::to_string(c) + " " + std::to_string(d) + " z" + std::to_string(zoom) +
         (transform != nullptr ? " turned" : " plain"));
    if (dc != nullptr) dc->FillSolidRect(X1, Y1, DX, DY, rtest::kBlack);
    return 0;
  }
};

// The fixture's map set: three layers in list order signs, roads, areas
// (drawn areas first), every object named, in map units of one metre on a
// 4 x 4 grid over 0..3999, at scale 1:10000.
inline mapset::MapSetDesc SmallMap() {
  mapset::MapSetDesc d;
  MapConfig& c = d.config;
  c.ScaleNumber = 10000;
  c.ScaleFactor = 1.0f;
  c.SizeUnit = 100;
  c.SizeX = 40;
  c.SizeY = 40;
  c.ExtentX = 3999;
  c.ExtentY = 3999;
  c.GridColumns = 4;
  c.GridRows = 4;
  auto layer = [](std::int16_t id, const char16_t* stem) {
    mapset::LayerDesc l;
    l.record.Id = id;
    SetWideField(l.record.Name, 30, stem);
    SetWideField(l.record.FileStem, 9, stem);
    return l;
  };
  auto object = [](std::uint8_t type, std::vector<IntPoint> points, const char* name) {
    mapset::ObjectDesc o;
    o.type = type;
    o.points = std::move(points);
    o.name = name;
    return o;
  };
  mapset::LayerDesc signs = layer(10, u"signs");
  signs.record.SignCode = 1024;
  signs.record.LabelColour = RGB(0, 0, 128);
  signs.objects = {object(kObjPoint, {{500, 500}}, "P1"), object(kObjPoint, {{3500, 3500}}, "P2")};
  mapset::LayerDesc roads = layer(11, u"roads");
  roads.record.OutlineColour = RGB(200, 0, 0);
  roads.record.PenWidth = 3;
  roads.record.LabelColour = RGB(0, 0, 0);
  roads.objects = {object(kObjPolyline, {{100, 1000}, {3900, 1000}}, "R1"),
                   object(kObjPolyline, {{1000, 100}, {1000, 3900}}, "R2")};
  mapset::LayerDesc areas = layer(12, u"areas");
  areas.record.FillColour = RGB(0, 160, 0);
  areas.record.LabelColour = RGB(0, 90, 0);
  areas.objects = {object(kObjPolygon, {{200, 200}, {800, 200}, {800, 800}, {200, 800}}, "A1"),
                   object(kObjPolygon, {{2500, 2500}, {3300, 2500}, {3300, 3300}, {2500, 3300}}, "A2")};
  d.layers = {signs, roads, areas};
  return d;
}

class PassTest : public testing::Test {
 public:
  void SetUp() override {
    engine_fakes::ResetFakes();
    Log().clear();
    State() = World{};
    factories_ = engine_fakes::FakeFactories();
    InstallRenderFactories(&factories_);
    factories_.renderer = []() -> std::unique_ptr<MapRendererBase> {
      CacheScreenCaps();
      return std::make_unique<LoggingRenderer>();
    };
    factories_.gpsReceiver = [](MapEngine*) -> std::unique_ptr<GpsReceiver> { return std::make_unique<PassGps>(); };
    factories_.routeGuide = [](MapEngine*) -> std::unique_ptr<RouteGuide> { return std::make_unique<PassGuide>(); };
    factories_.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNet> { return std::make_unique<PassRouteNet>(); };
    factories_.bookmarks = [](MapEngine*) -> std::unique_ptr<BookmarkStore> {
      return std::make_unique<PassBookmarks>();
    };
    factories_.panel = [](MapEngine*, int type) -> std::unique_ptr<ScreenPanel> {
      return std::make_unique<PassPanel>(type);
    };
    desc_ = SmallMap();
  }

  std::u16string Folder() const { return temp_.Path("map") + u"\\"; }
  std::string Native(const std::string& name) const { return temp_.Native("map/" + name); }

  // Writes the description (with the lines of "set.txt" and "setglb.txt"
  // given) and opens it.
  std::unique_ptr<MapEngine> Open(const std::string& settings = "", const std::string& global = "") {
    if (mapset::WriteMapSet(desc_, Folder().c_str()) != 0) return nullptr;
    map_fixture::WriteText(Native("set.txt"), settings);
    map_fixture::WriteText(temp_.Native("setglb.txt"), global);
    auto engine = std::make_unique<MapEngine>(factories_);
    const std::u16string config = temp_.Path("map/config.cdf");
    const std::u16string program = temp_.Path("prog.exe");
    if (engine->LoadConfiguration(config.c_str(), program.c_str()) != 0) return nullptr;
    State().highlight = engine->GetStyleRecord0();
    Log().clear();
    return engine;
  }

  static LoggingRenderer* RendererOf(MapEngine* engine) {
    return static_cast<LoggingRenderer*>(engine->Renderer.get());
  }

  rtest::ScreenScope screen_{240, 320, 96};
  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  EngineFactories factories_;
  mapset::MapSetDesc desc_;
};

}  // namespace pass_fixture
