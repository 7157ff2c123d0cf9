// A fixture of the drawing-pass tests: a small map set written into a
// temporary folder and opened in an engine whose renderer is the working
// one with a log of the operations the passes call, and whose GPS receiver,
// route guidance, road graph, bookmarks and panels are the test kit's fakes
// (testkit/engine_fakes.h), logging into the same event log.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/map_object_record.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "platform/wm/cursor.h"
#include "render/map_renderer.h"
#include "render/render_factories.h"
#include "render/tests/render_test_util.h"
#include "search/bookmark_store_base.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace pass_fixture {

using engine_fakes::Answers;
using engine_fakes::CountOf;
using engine_fakes::Events;
using engine_fakes::IndexOf;
using engine_fakes::Log;

// The renderer's entries go through the same Record as those of the fakes, so one log holds both
// in the order in which they happened and a test can compare positions across them.
inline void Note(const std::string& event) { engine_fakes::Record(event); }

// At least six lower-case digits of the COLORREF as a number. Red is its lowest byte, so the text
// reads blue, green, red: RGB(200, 0, 0) gives "0000c8" and RGB(0, 0, 128) gives "800000". The
// eight digits of a full 32-bit value still fit the buffer.
inline std::string Hex(unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", v);
  return text;
}

// The object's own name (all fixture objects have one), "?" without.
inline std::string NameOf(const MapObjectRecord* record, std::size_t avail) {
  const std::uint8_t* text = nullptr;
  // The text comes back as a pointer and a length, so the string is built from exactly n bytes and
  // needs no terminator.
  const int n = GetRecordText(reinterpret_cast<const std::uint8_t*>(record), avail, &text);
  return n > 0 && text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n))
                                  : std::string("?");
}

// What the logging renderer keeps; reset by the fixture.
struct World {
  // Borrowed from the engine last opened and compared by address only. It is null until
  // PassTest::Open sets it.
  const LayerRecord* highlight = nullptr;  // the engine's highlight style
  // Borrowed, and null when nothing is to be cancelled. DrawObject writes 1 through it at each
  // call, DrawObjectRotated does not; the flag must outlive the drawing.
  std::uint8_t* cancelAfterObject = nullptr;  // set to 1 after the first object drawn
  // Counts the DrawObject calls that found the wait cursor set; rotated objects are not counted.
  int objectsUnderWaitCursor = 0;
};
// A static local of an inline function is one object for the whole program, whichever test file
// asks. It therefore outlasts a test and has to be reset for the next one.
inline World& State() {
  static World world;
  return world;
}

// The renderer's state and the fake receiver and guide back to their start:
// no source, no fix, north-up, no guidance screen.
inline void ResetWorld() {
  // This drops the highlight pointer too: until the next Open the highlight style is logged by its
  // id. The event log, the bookmarks and guidePanel stay as they are.
  State() = World{};
  Answers().gpsActive = 0;
  Answers().gpsFollow = 0;
  Answers().gpsHeadingUp = 0;
  Answers().gpsHasFix = 0;
  Answers().fix = GpsFix{};
  Answers().guideFullWindow = 0;
}

// The working renderer with a log of the calls the passes make.
class LoggingRenderer : public MapRenderer {
 public:
  // The null check comes first, since highlight may be null as well and a missing style would then
  // read "hl". The other styles get their id, such as "L11" for the roads.
  static std::string StyleName(const LayerRecord* style) {
    if (style == nullptr) return "none";
    if (style == State().highlight) return "hl";
    return "L" + std::to_string(style->Id);
  }

  // As in the other overrides, the entry is written before the base method runs, so whatever that
  // logs in turn comes after it. The base result is passed on unchanged.
  int SelectLayerStyle(CDC* dc, const LayerRecord* style) override {
    Note("style " + StyleName(style));
    return MapRenderer::SelectLayerStyle(dc, style);
  }
  int DrawObject(CDC* dc, int simplify, ScreenTransform transform, RECT clip, int highlight, COLORREF colour,
                 const MapObjectRecord* record, std::size_t avail, IntRect bounds, IntRect window,
                 const LayerRecord* style, int signCode, int width, int height) override {
    // An example: road R1 in its outline colour, without highlight or sign, gives "obj R1 hl0
    // sign0 c0000c8 L11".
    Note("obj " + NameOf(record, avail) + " hl" + std::to_string(highlight) + " sign" + std::to_string(signCode) +
         " c" + Hex(colour) + " " + StyleName(style));
    // Set before the base call, which still runs: the object in hand is drawn, and a pass can see
    // the flag only afterwards.
    if (State().cancelAfterObject != nullptr) *State().cancelAfterObject = 1;
    // With a null instance LoadCursorW returns the shared system cursor, so comparing handles is
    // enough and nothing has to be destroyed.
    if (GetCursor() == LoadCursorW(nullptr, IDC_WAIT)) ++State().objectsUnderWaitCursor;
    return MapRenderer::DrawObject(dc, simplify, transform, clip, highlight, colour, record, avail, bounds, window,
                                   style, signCode, width, height);
  }
  int DrawObjectRotated(CDC* dc, int simplify, RotatedTransform transform, RECT clip, int highlight,
                        COLORREF colour, const MapObjectRecord* record, std::size_t avail, const LayerRecord* style,
                        int signCode, int width, int height) override {
    // Shorter than the "obj" entry: the sign code and the colour are left out.
    Note("rot " + NameOf(record, avail) + " hl" + std::to_string(highlight) + " " + StyleName(style));
    return MapRenderer::DrawObjectRotated(dc, simplify, transform, clip, highlight, colour, record, avail, style,
                                          signCode, width, height);
  }
  int CreateLabelFont(const LOGFONTW* lf, CDC* dc, double factor, COLORREF colour) override {
    // std::to_string writes six decimals, so a factor of 1 is logged as "f1.000000".
    Note("font c" + Hex(colour) + " f" + std::to_string(factor));
    return MapRenderer::CreateLabelFont(lf, dc, factor, colour);
  }
  int DrawObjectLabels(CDC* dc, ScreenTransform transform, RECT clip, const MapObjectRecord* record,
                       std::size_t avail, const char* name) override {
    // The name logged is the record's own; the name argument only goes on to the base method.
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
  int BlitSurface(int index, CDC* dst, int sx, int sy, int left, int top, int right, int bottom) override {
    // Only the surface index, sx and sy are logged; a test of the target box needs another means.
    Note("blit " + std::to_string(index) + " " + std::to_string(sx) + "," + std::to_string(sy));
    return MapRenderer::BlitSurface(index, dst, sx, sy, left, top, right, bottom);
  }
  double* SetViewWindow(const std::int32_t* window, double zoom) override {
    // A null window is a valid argument with an entry of its own. Otherwise four values are read,
    // so the pointer must reach that many. The zoom is not logged.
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
    // -1 tells a missing list from an empty one, which gives 0.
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

// Init runs first, so the fields not set here have its start values. A name too long for the field
// is cut, with its terminator kept.
inline PointRecord MakePoint(std::int32_t x, std::int32_t y, std::int16_t sign, const char* name) {
  PointRecord record;
  PointRecord::Init(&record);
  record.x = x;
  record.y = y;
  record.sign = sign;
  std::snprintf(record.name, sizeof record.name, "%s", name);
  return record;
}

// The fixture's map set: three layers in list order signs, roads, areas
// (drawn areas first), every object named, in map units of one metre on a
// 4 x 4 grid over 0..3999, at scale 1:10000.
inline mapset::MapSetDesc SmallMap() {
  mapset::MapSetDesc d;
  MapConfig& c = d.config;
  // The figures belong together: 40 x 100 is 4000, one more than the highest coordinate 3999, and
  // a quarter of that makes each grid cell 1000 units wide. Changing one means changing the others
  // and the objects below.
  c.ScaleNumber = 10000;
  c.ScaleFactor = 1.0f;
  c.SizeUnit = 100;
  c.SizeX = 40;
  c.SizeY = 40;
  c.ExtentX = 3999;
  c.ExtentY = 3999;
  c.GridColumns = 4;
  c.GridRows = 4;
  // One stem serves as layer name and file stem, so it has to fit the shorter field of 9; the
  // stems used here have five letters.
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
  // P1 lies inside area A1, P2 outside A2, whose corner is at (3300, 3300). Both stand well inside
  // their cells, at opposite ends of the grid.
  signs.objects = {object(kObjPoint, {{500, 500}}, "P1"), object(kObjPoint, {{3500, 3500}}, "P2")};
  mapset::LayerDesc roads = layer(11, u"roads");
  roads.record.OutlineColour = RGB(200, 0, 0);
  roads.record.PenWidth = 3;
  roads.record.LabelColour = RGB(0, 0, 0);
  // The two roads cross at (1000, 1000), and each runs through all four cells of its direction.
  roads.objects = {object(kObjPolyline, {{100, 1000}, {3900, 1000}}, "R1"),
                   object(kObjPolyline, {{1000, 100}, {1000, 3900}}, "R2")};
  mapset::LayerDesc areas = layer(12, u"areas");
  areas.record.FillColour = RGB(0, 160, 0);
  areas.record.LabelColour = RGB(0, 90, 0);
  // The corners are listed without repeating the first. A1 lies within one grid cell; A2 spans the
  // line at 3000 both ways and so touches four.
  areas.objects = {object(kObjPolygon, {{200, 200}, {800, 200}, {800, 800}, {200, 800}}, "A1"),
                   object(kObjPolygon, {{2500, 2500}, {3300, 2500}, {3300, 3300}, {2500, 3300}}, "A2")};
  d.layers = {signs, roads, areas};
  return d;
}

// Each test gets a fresh folder, description and set of factories. A test changes desc_,
// factories_ or the answers of the fakes first, then calls Open, and keeps the returned engine
// itself.
class PassTest : public testing::Test {
 public:
  void SetUp() override {
    // First of all, because the answers set below have to stand on top of the reset ones.
    engine_fakes::ResetFakes();
    State() = World{};
    Answers().guidePanel = false;
    // Their codes 1, 1027 and 1028 differ from 1024 of the signs layer, so a "sign" entry in the
    // log tells which point was drawn.
    Answers().bookmarks = {MakePoint(1500, 2500, 1, "Home"), MakePoint(1000, 2000, 1027, "Start"),
                           MakePoint(2000, 3000, 1028, "Finish")};
    // The order matters: the fakes fill the whole structure, the render factories are put over
    // them, and the renderer entry is replaced last so that the logging one stays.
    factories_ = engine_fakes::FakeFactories();
    InstallRenderFactories(&factories_);
    factories_.renderer = []() -> std::unique_ptr<MapRendererBase> {
      // Runs at each creation of a renderer, ahead of its constructor, and not once in SetUp.
      CacheScreenCaps();
      return std::make_unique<LoggingRenderer>();
    };
    desc_ = SmallMap();
  }

  // The same folder in two forms: UTF-16 with a closing backslash for the map set writer, and a
  // native path for writing the text files.
  std::u16string Folder() const { return temp_.Path("map") + u"\\"; }
  std::string Native(const std::string& name) const { return temp_.Native("map/" + name); }

  // Writes the description (with the lines of "set.txt" and "setglb.txt"
  // given) and opens it.
  std::unique_ptr<MapEngine> Open(const std::string& settings = "", const std::string& global = "") {
    // Null means that writing or loading failed, so a test must check the result before using it.
    if (mapset::WriteMapSet(desc_, Folder().c_str()) != 0) return nullptr;
    // Both files must be in place before the configuration is loaded: set.txt in the map folder,
    // setglb.txt one level up, beside the program path. By default they are empty.
    map_fixture::WriteText(Native("set.txt"), settings);
    map_fixture::WriteText(temp_.Native("setglb.txt"), global);
    auto engine = std::make_unique<MapEngine>(factories_);
    const std::u16string config = temp_.Path("map/config.cdf");
    const std::u16string program = temp_.Path("prog.exe");
    if (engine->LoadConfiguration(config.c_str(), program.c_str()) != 0) return nullptr;
    // Only possible after loading, and valid for this engine alone. A second Open moves the mark
    // to the new engine's style.
    State().highlight = engine->GetStyleRecord0();
    // Cleared last, so the log a test reads begins with its own calls and not with those of the
    // loading.
    Log().clear();
    return engine;
  }

  static LoggingRenderer* RendererOf(MapEngine* engine) {
    // The cast holds because the factory set in SetUp builds a LoggingRenderer; a test that
    // installs another kind must not use this.
    return static_cast<LoggingRenderer*>(engine->Renderer.get());
  }

  // Declared first, so the screen is set before the other members exist and put back after they
  // are gone. An engine held in a test body is destroyed earlier still, while the folder is there.
  rtest::ScreenScope screen_{240, 320, 96};
  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  EngineFactories factories_;
  mapset::MapSetDesc desc_;
};

}  // namespace pass_fixture
