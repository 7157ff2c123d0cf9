// The map drawing pass: which picture it draws, when the map image is
// drawn again and when it is reused, the whole-map buffer, the order of the
// composition and the heading-up geometry.
#include "render/draw_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "render/map_buffer.h"
#include "render/tests/pass_fixture.h"
#include "res/strings_mapdata.h"

namespace {

using pass_fixture::Answers;
using pass_fixture::CountOf;
using pass_fixture::Events;
using pass_fixture::IndexOf;
using pass_fixture::Log;
using pass_fixture::State;

// The same size as target_, which Pixels and GreenBox also take for granted with their fixed 240
// and 320.
constexpr RECT kClient{0, 0, 240, 320};

// The sink holds a plain function pointer, so the texts are collected outside the fixture; SetUp
// empties the list for each test.
std::vector<std::u16string>& StatusTexts() {
  static std::vector<std::u16string> texts;
  return texts;
}
void KeepStatus(const WCHAR* text, int step) {
  // A null text is stored as a marker, because building a string from a null pointer is undefined.
  StatusTexts().push_back(text != nullptr ? text : u"(none)");
  EXPECT_EQ(step, 0);
}

// Runs single passes against a small canvas. The tests read the event log to learn which steps ran
// and the canvas to see the result; a test clears the log between two passes so that the counts
// belong to the second one.
class DrawPassTest : public pass_fixture::PassTest {
 public:
  void SetUp() override {
    PassTest::SetUp();
    StatusTexts().clear();
    // The earlier sink is kept so that TearDown can put it back, as the service slot outlives the
    // test.
    previous_ = InstallService<MapStatusSink>(&sink_);
  }
  void TearDown() override { InstallService<MapStatusSink>(previous_); }

  // One pass for the view whose top-left corner lies at (left, top) metres,
  // as the viewport works it out.
  int Pass(MapEngine* engine, double left, double top, double zoom, const RECT& client = kClient) {
    const double mm = GetMmPerPixelX(target_.dc());
    // Metres per pixel. With a scale number of 10000 and 96 dpi, a pixel of 25.4 / 96 = 0.2646 mm
    // stands for about 2.646 m at zoom 1, so the 240 pixels of the client span 635 m.
    const double s = engine->Config.ScaleNumber * mm * zoom * 0.001;
    const double width = s * (client.right - client.left);
    const double height = s * (client.bottom - client.top);
    const double bottom = top - height;
    ScreenTransform t = kIdentityTransform;
    // The transform ties the view's bottom-left corner in metres to the client's bottom-left
    // pixel, so bottom has to be worked out from top first.
    EXPECT_EQ(MakeScreenTransform(&engine->Config, zoom, mm, mm, left, bottom, client.left, client.bottom, &t), 0);
    return DrawMapPass(engine, target_.dc(), left, bottom, left + width, bottom + height, zoom, t, client, client);
  }
  // The target's pixels.
  std::vector<COLORREF> Pixels() const {
    // Row by row, so pixel (x, y) lies at index y * 240 + x; GreenBox relies on this order.
    std::vector<COLORREF> out;
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 240; ++x) out.push_back(target_.At(x, y));
    }
    return out;
  }
  // Tells whether the north-up layers were drawn. Turned layers are logged as "rot" instead, so
  // this stays false for a heading-up map.
  static bool LayersDrawn() { return CountOf("obj ") > 0; }

  rtest::Canvas target_{240, 320, rtest::kGreen};
  MapStatusSink sink_{&KeepStatus};
  MapStatusSink* previous_ = nullptr;
};

TEST_F(DrawPassTest, SurfacesSmallerThanTheClientAreMadeAnew) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_EQ(CountOf("surfaces"), 0);
  Log().clear();
  // Ten rows more than the surfaces have. Making them anew loses the map image, so the layers have
  // to be drawn again too.
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0, RECT{0, 0, 240, 330}), 0);
  EXPECT_EQ(CountOf("surfaces"), 1);
  EXPECT_TRUE(LayersDrawn());
}

TEST_F(DrawPassTest, TheGuidanceScreenNeedsAnOpenSourceAGuideAndItsFlag) {
  struct Case {
    int active;
    bool guide;
    int fullWindow;
  };
  // The first case meets all three conditions; each of the others drops exactly one, and the
  // ordinary map must come back.
  for (const Case& c : {Case{1, true, 1}, Case{0, true, 1}, Case{1, false, 1}, Case{1, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.guide) + std::to_string(c.fullWindow));
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    if (!c.guide) engine->Guide.reset();
    Answers().gpsActive = c.active;
    Answers().guideFullWindow = c.fullWindow;
    ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
    const bool guidance = c.active != 0 && c.guide && c.fullWindow != 0;
    EXPECT_EQ(CountOf("guide.DrawState 0 0 240 320"), guidance ? 1 : 0);
    EXPECT_EQ(CountOf("blit 1 0,0"), guidance ? 1 : 0);
    EXPECT_EQ(LayersDrawn(), !guidance);
    // The guidance screen replaces the whole composition, so the five panels of the map view are
    // missing there.
    EXPECT_EQ(CountOf("panel"), guidance ? 0 : 5);
    EXPECT_EQ(target_.At(120, 160), guidance ? rtest::kBlue : target_.At(120, 160));
  }
}

TEST_F(DrawPassTest, TheSameViewDrawsTheLayersOnceAndRecomposesTheOverlays) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_TRUE(LayersDrawn());
  // Kept to prove that composing again over the reused image gives the same picture, with no
  // overlay left over or drawn twice.
  const std::vector<COLORREF> first = Pixels();
  Log().clear();
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_FALSE(LayersDrawn());
  // Surface 0 holds the map image and must survive the second pass; the overlays are composed on
  // surface 2, which is then copied to the window.
  EXPECT_EQ(CountOf("clear 0"), 0);
  EXPECT_EQ(CountOf("net.Draw"), 1);
  EXPECT_EQ(CountOf("items"), 2);
  EXPECT_EQ(CountOf("panel"), 5);
  EXPECT_EQ(CountOf("blit 2 0,0"), 1);
  EXPECT_EQ(Pixels(), first);

  // The engine dropping the image draws it again.
  engine->InvalidateRendererWindow();
  Log().clear();
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_TRUE(LayersDrawn());
}

TEST_F(DrawPassTest, EveryChangeOfThePixelOriginOrZoomDrawsTheLayersAgain) {
  // At this zoom one map unit (a metre) covers about seven pixels, so a
  // pan of less than a unit leaves the map-unit window as it was.
  const double zoom = 0.05;
  struct Case {
    const char* what;
    double dx, dy, zoom;
    bool drawn;
  };
  // At zoom 0.05 a pixel is about 0.132 m, so a pan of 0.4 m moves the picture by 3 pixels. A
  // reuse test that compared whole map units would miss that and show the old image in the wrong
  // place.
  const Case cases[] = {
      {"unchanged", 0.0, 0.0, zoom, false},
      {"a fraction of a unit across", 0.4, 0.0, zoom, true},
      {"a fraction of a unit down", 0.0, -0.4, zoom, true},
      {"one unit across", 1.0, 0.0, zoom, true},
      {"one unit up", 0.0, 1.0, zoom, true},
      {"another zoom", 0.0, 0.0, zoom * 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so that no image from the case before can be reused.
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(Pass(engine.get(), 480.0, 540.0, zoom), 0);
    Log().clear();
    ASSERT_EQ(Pass(engine.get(), 480.0 + c.dx, 540.0 + c.dy, c.zoom), 0);
    EXPECT_EQ(LayersDrawn(), c.drawn);
    // What the window shows is what a fresh drawing of that view shows.
    const std::vector<COLORREF> shown = Pixels();
    // Dropping the image forces a full drawing of the same view, which serves as the reference for
    // what was shown.
    engine->InvalidateRendererWindow();
    ASSERT_EQ(Pass(engine.get(), 480.0 + c.dx, 540.0 + c.dy, c.zoom), 0);
    EXPECT_EQ(shown, Pixels());
  }
}

TEST_F(DrawPassTest, TheOverlaysAreComposedInOrderOverTheMapImage) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  Answers().gpsActive = 1;
  // At zoom 8 the client spans about 5080 by 6773 m, so the whole 4000 m map is in view and the
  // route and its signs take part.
  ASSERT_EQ(Pass(engine.get(), 0.0, 3999.0, 8.0), 0);
  const char* order[] = {"obj ", "clear 2", "net.Draw", "sign 1", "items", "gps.DrawMark", "panel", "blit 2 0,0"};
  // Starts below the first log index. Each step must then come later than the one before it,
  // judged by its first appearance.
  int previous = -1;
  for (const char* step : order) {
    const int at = IndexOf(step);
    EXPECT_GT(at, previous) << step;
    previous = at;
  }
  // The first overlay list before the second, then the GPS mark once.
  EXPECT_EQ(Events("items"), (std::vector<std::string>{"items 0", "items 0"}));
  EXPECT_EQ(CountOf("gps.DrawMark"), 1);
  // The panels get the paint rectangle and no turn.
  for (const std::string& e : Events("panel")) EXPECT_NE(e.find(" 0 0 240 320 z8.000000 plain"), std::string::npos);

  // The same view again with the GPS source closed: the mark must go although the map image itself
  // is still valid.
  Answers().gpsActive = 0;
  Log().clear();
  ASSERT_EQ(Pass(engine.get(), 0.0, 3999.0, 8.0), 0);
  EXPECT_EQ(CountOf("gps.DrawMark"), 0);
}

TEST_F(DrawPassTest, AFailingLayerPassStillComposesTheOverlays) {
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  // With one entry missing from the layer list the layer pass fails. The error is reported as -1,
  // but the panels and the copy to the window still happen.
  engine->LayerDataList.RemoveAt(2);
  EXPECT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), -1);
  EXPECT_EQ(CountOf("panel"), 5);
  EXPECT_EQ(CountOf("blit 2 0,0"), 1);

  // Without a renderer there are no surfaces to draw on, so the pass ends before it logs anything.
  engine->Renderer.reset();
  Log().clear();
  EXPECT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), -1);
  EXPECT_TRUE(Log().empty());
}

TEST_F(DrawPassTest, AMapImageRestoredFromTheDisplayCacheServesTheViewItWasSavedFor) {
  {
    // The inner block ends this engine's life, so the engines opened later can get the image from
    // the saved file alone.
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    ASSERT_EQ(engine->SaveDisplayCache(), 0);
  }
  const std::vector<COLORREF> saved = Pixels();
  struct Case {
    double left;
    bool drawn;
  };
  // A shift of 1 m is less than half a pixel at zoom 1, yet the restored image may serve only the
  // exact view it was saved for.
  for (const Case& c : {Case{1000.0, false}, Case{1001.0, true}}) {
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->LoadDisplayCache(), 0);
    Log().clear();
    ASSERT_EQ(Pass(engine.get(), c.left, 2000.0, 1.0), 0);
    // The image is drawn anew when the view memory is set again.
    EXPECT_EQ(CountOf("view "), c.drawn ? 1 : 0);
    if (!c.drawn) {
      EXPECT_EQ(Pixels(), saved);
    }
  }
}

TEST_F(DrawPassTest, AHeadingUpPassWithoutAFixLeavesNoNorthUpImageForTheDisplayCache) {
  {
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    Answers().gpsActive = 1;
    Answers().gpsFollow = 1;
    Answers().gpsHeadingUp = 1;
    Answers().gpsHasFix = 0;
    // Without a fix this pass clears surface 0, the surface that the display cache saves. The view
    // is the same as before, so a record left standing would describe an image that is gone.
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    // The result is not checked, here or at the load below: refusing to save and failing to load
    // are both acceptable, as long as the last pass draws the layers.
    engine->SaveDisplayCache();
  }
  pass_fixture::ResetWorld();
  auto engine = Open();
  ASSERT_NE(engine, nullptr);
  engine->LoadDisplayCache();
  State().highlight = engine->GetStyleRecord0();
  Log().clear();
  ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
  EXPECT_TRUE(LayersDrawn());
}

class BufferPassTest : public DrawPassTest {
 public:
  // The box of the area colour's pixels (right and bottom exclusive).
  static RECT GreenBox(const std::vector<COLORREF>& pixels) {
    // Starts inside out, so the first matching pixel sets all four sides. If no pixel matches, the
    // width stays at -240 and the size checks of the caller fail.
    RECT box{240, 320, 0, 0};
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 240; ++x) {
        if (pixels[static_cast<std::size_t>(y) * 240 + x] != RGB(0, 160, 0)) continue;
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  // The setting gives the engine a whole-map buffer; the tests still check that it exists before
  // they use it.
  std::unique_ptr<MapEngine> OpenWithBuffer() { return Open("", "MaxSizeBMPBuf = 4096\r\n"); }
};

TEST_F(BufferPassTest, AZoomChangeRebuildsTheBufferOnceThenPansOnlyCopy) {
  auto engine = OpenWithBuffer();
  ASSERT_NE(engine, nullptr);
  MapBufferBase* buffer = engine->ImageCache.Buffer.get();
  ASSERT_NE(buffer, nullptr);
  const HCURSOR before = GetCursor();
  State().objectsUnderWaitCursor = 0;
  ASSERT_EQ(Pass(engine.get(), 0.0, 3999.0, 8.0), 0);
  // The first pass at a zoom renders the whole map into the buffer; passes at the same zoom then
  // copy a part of it.
  EXPECT_TRUE(LayersDrawn());
  // The rebuild runs under the wait cursor and puts the old one back.
  EXPECT_EQ(State().objectsUnderWaitCursor, CountOf("obj "));
  EXPECT_EQ(GetCursor(), before);
  EXPECT_EQ(buffer->GetScale(), 8.0);
  const CachedView& view = engine->ImageCache.Views[0];
  EXPECT_EQ(view.Zoom, 8.0);
  // The whole map in map units, then its size in buffer pixels.
  EXPECT_EQ(view.Values[2], 4000);
  // 4000 m at about 21.17 m per pixel gives 188.98, cut down to 188 pixels.
  EXPECT_EQ(view.Values[4], static_cast<int>(4000.0 / (10000 * (25.4 / 96) * 8 * 0.001)));
  EXPECT_EQ(view.Values[6], 0);

  // 300 m is about 14 pixels and 1.5 m is less than one. Neither pan may draw a layer, since the
  // buffer already holds the whole map at this zoom.
  for (double left : {0.0, 300.0, 301.5}) {
    Log().clear();
    ASSERT_EQ(Pass(engine.get(), left, 3500.0, 8.0), 0);
    EXPECT_FALSE(LayersDrawn());
    EXPECT_EQ(CountOf("blit 2 0,0"), 1);
  }
  Log().clear();
  // The buffer holds one zoom at a time, so doubling it means drawing the whole map again.
  ASSERT_EQ(Pass(engine.get(), 0.0, 3999.0, 16.0), 0);
  EXPECT_TRUE(LayersDrawn());
  EXPECT_EQ(buffer->GetScale(), 16.0);
}

TEST_F(BufferPassTest, ABufferTooSmallForTheZoomGivesWayToTheDirectDrawing) {
  auto engine = OpenWithBuffer();
  ASSERT_NE(engine, nullptr);
  MapBufferBase* buffer = engine->ImageCache.Buffer.get();
  ASSERT_NE(buffer, nullptr);
  // The whole map at zoom 1 is 1500 pixels across: more than the buffer.
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_TRUE(LayersDrawn());
  // A scale of -1.0 shows that the buffer holds no picture for this zoom.
  EXPECT_EQ(buffer->GetScale(), -1.0);
  // The logged view is in map units, cut to the map: 240 pixels reach 635 m across, and 320 pixels
  // down from 800 m would end near -47 m, which becomes 0.
  EXPECT_EQ(CountOf("view 0 0 635 800"), 1);
  // Drawn directly, it is reused like any direct image.
  Log().clear();
  ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
  EXPECT_FALSE(LayersDrawn());
}

TEST_F(BufferPassTest, ThePartOfTheViewBeyondTheMapShowsTheBackground) {
  // The areas cover the whole map, so every map pixel is green.
  desc_.layers[2].objects.push_back(
      mapset::ObjectDesc{kObjPolygon, {{0, 0}, {3999, 0}, {3999, 3999}, {0, 3999}}, "all", true, 12});
  auto engine = OpenWithBuffer();
  ASSERT_NE(engine, nullptr);
  ASSERT_EQ(Pass(engine.get(), 0.0, 3999.0, 8.0), 0);
  ASSERT_EQ(target_.At(120, 160), RGB(0, 160, 0));
  // Now the view reaches 1000 m above the map's top (outside the buffer's
  // bitmap) and past its right edge: what lies there is the background,
  // not the last image.
  ASSERT_EQ(Pass(engine.get(), 3500.0, 4999.0, 8.0), 0);
  // This pixel lies at about (6040, 4787) m, beyond the top and the right edge. It was green in
  // the first pass, so leftovers of that image would show here.
  EXPECT_EQ(target_.At(120, 10), rtest::kWhite);
  // Past the right edge and below the map, at about (8368, -1351) m.
  EXPECT_EQ(target_.At(230, 300), rtest::kWhite);
  // About (3712, 2882) m, still on the map, so the copied part must land in its proper place
  // beside the background.
  EXPECT_EQ(target_.At(10, 100), RGB(0, 160, 0));
}

TEST_F(BufferPassTest, WithMapUnitsOfTwoMetresTheBufferShowsWhatTheDirectDrawingShows) {
  desc_.config.ScaleFactor = 2.0f;
  // Twice the size in metres for twice the unit keeps the map at 4000 units, so a mix-up of units
  // and metres shows as a factor of two.
  desc_.config.SizeX = 80;
  desc_.config.SizeY = 80;
  auto engine = OpenWithBuffer();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->ImageCache.Buffer, nullptr);
  // Map units 0..3999 are 0..7998 m; at zoom 8 the map is 377 pixels
  // across and the view shows the upper right quarter with the area A2.
  engine->ImageCache.Release();
  ASSERT_EQ(Pass(engine.get(), 4000.0, 7000.0, 8.0), 0);
  const std::vector<COLORREF> direct = Pixels();

  auto buffered = OpenWithBuffer();
  ASSERT_NE(buffered, nullptr);
  ASSERT_NE(buffered->ImageCache.Buffer, nullptr);
  Log().clear();
  ASSERT_EQ(Pass(buffered.get(), 4000.0, 7000.0, 8.0), 0);
  ASSERT_EQ(buffered->ImageCache.Buffer->GetScale(), 8.0);
  // The size is kept in map units, so it reads 4000 and not 8000 m.
  EXPECT_EQ(buffered->ImageCache.Views[0].Values[2], 4000);
  const std::vector<COLORREF> fromBuffer = Pixels();
  // The buffer is copied from whole pixels, so the picture may lie up to
  // one pixel off the direct drawing; the area stands where it stands there.
  const RECT a = GreenBox(direct);
  const RECT b = GreenBox(fromBuffer);
  // Checked before the comparison: two empty boxes would agree with each other and prove nothing.
  EXPECT_GT(a.right - a.left, 60);
  EXPECT_GT(a.bottom - a.top, 60);
  EXPECT_LE(std::abs(a.left - b.left), 1);
  EXPECT_LE(std::abs(a.top - b.top), 1);
  EXPECT_LE(std::abs(a.right - b.right), 1);
  EXPECT_LE(std::abs(a.bottom - b.bottom), 1);
}

TEST(HeadingUpGeometry, TheTurnPivotsOnThePaintCentreAndLandsItAtFourFifths) {
  // Scales and offsets that differ from one another, so that one copied into the wrong field of
  // the result is noticed.
  ScreenTransform t{0.5, 10.0, -0.5, 400.0, 400000.0};
  struct Case {
    RECT paint;
    double heading;
    double cx, cy, tx, ty, cos, sin;
  };
  const double pi = std::numbers::pi;
  // Headings count from east towards north, so pi / 2 is north and needs no turn: cosine 1, sine
  // 0. The last rectangle has odd sides and an offset to pin the rounding: its centre is 10 + 120
  // and 20 + 160, and four fifths of its height of 321 is 256.8, which puts the target at 20 + 257
  // = 277.
  const Case cases[] = {
      {{0, 0, 240, 320}, pi / 2, 120, 160, 120, 256, 1.0, 0.0},
      {{0, 0, 240, 320}, pi, 120, 160, 120, 256, 0.0, 1.0},
      {{0, 0, 240, 320}, 0.0, 120, 160, 120, 256, 0.0, -1.0},
      {{10, 20, 251, 341}, pi / 2, 130, 180, 130, 277, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    const RotatedTransform r = MakeHeadingUpTransform(t, c.paint, c.heading);
    EXPECT_EQ(r.XScale, t.XScale);
    EXPECT_EQ(r.XOffset, t.XOffset);
    EXPECT_EQ(r.YScale, t.YScale);
    EXPECT_EQ(r.YOffset, t.YOffset);
    EXPECT_EQ(r.CentreX, c.cx);
    EXPECT_EQ(r.CentreY, c.cy);
    EXPECT_EQ(r.TargetX, c.tx);
    EXPECT_EQ(r.TargetY, c.ty);
    // A tolerance, because the sine and cosine of multiples of pi are not exact in floating point.
    EXPECT_NEAR(r.Cos, c.cos, 1e-12);
    EXPECT_NEAR(r.Sin, c.sin, 1e-12);
  }
  // The car sits centred on the turn's target.
  struct Box {
    int kind;
    RECT box;
  };
  // The target is (120, 256). Kinds 0 and 1 are 16 by 27 pixels, so the top is 256 - 13 = 243;
  // kind 2 is 12 by 12 and starts 6 pixels left of and above the target.
  for (const Box& b : {Box{0, {112, 243, 128, 270}}, Box{1, {112, 243, 128, 270}}, Box{2, {114, 250, 126, 262}}}) {
    const RECT r = HeadingUpCarBox(RECT{0, 0, 240, 320}, b.kind);
    EXPECT_EQ(r.left, b.box.left);
    EXPECT_EQ(r.top, b.box.top);
    EXPECT_EQ(r.right, b.box.right);
    EXPECT_EQ(r.bottom, b.box.bottom);
  }
}

TEST_F(DrawPassTest, HeadingUpDrawsTheTurnedMapWithTheCarIntoSurfaceZero) {
  for (int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    auto engine = Open("TypeCar = " + std::to_string(kind) + "\r\n");
    ASSERT_NE(engine, nullptr);
    // With all other entries set to -1, the turned map is left with a single layer to draw, which
    // gives the counts of "rot" events below.
    for (std::int32_t& id : engine->OrthoLayerIds) id = -1;
    engine->OrthoLayerIds[0] = 12;
    Answers().gpsActive = 1;
    Answers().gpsFollow = 1;
    Answers().gpsHeadingUp = 1;
    Answers().gpsHasFix = 1;
    // North, so the turn changes nothing and the positions can be worked out by hand.
    Answers().fix.heading = std::numbers::pi / 2;
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    // Half the window more on every side.
    EXPECT_EQ(Events("view "), (std::vector<std::string>{"view 682 729 1952 2423"}));
    EXPECT_EQ(CountOf("gps.KeepLastDrawn"), 1);
    EXPECT_EQ(CountOf("rot A"), 1);
    EXPECT_EQ(CountOf("rot R"), 0);
    EXPECT_EQ(CountOf("obj "), 0);
    EXPECT_EQ(CountOf("label"), 0);
    EXPECT_GT(IndexOf("net.DrawRotated"), IndexOf("rot A"));
    EXPECT_GT(IndexOf("rsign 1"), IndexOf("net.DrawRotated"));
    const std::vector<std::string> car = Events("car ");
    ASSERT_EQ(car.size(), 1u);
    EXPECT_EQ(car[0], kind == 2 ? "car 2 114 250 126 262" : "car 0 112 243 128 270");
    EXPECT_GT(IndexOf("panel"), IndexOf("car "));
    for (const std::string& e : Events("panel")) EXPECT_NE(e.find(" turned"), std::string::npos);
    // A heading-up picture is composed on surface 0 itself and copied from there; surface 2 takes
    // no part.
    EXPECT_EQ(CountOf("blit 0 0,0"), 1);
    EXPECT_EQ(CountOf("blit 2"), 0);
    EXPECT_TRUE(StatusTexts().empty());
  }
}

TEST_F(DrawPassTest, HeadingUpWithoutAFixShowsWhyAndOnlyThePanels) {
  struct Case {
    int active;
    int hasFix;
    const char16_t* status;
  };
  // The second case has a fix but no open source: the closed source decides the message.
  for (const Case& c : {Case{1, 0, txt::kWaitingForGps.fallback}, Case{0, 1, txt::kCannotOpenGps.fallback}}) {
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    StatusTexts().clear();
    Answers().gpsActive = c.active;
    Answers().gpsFollow = 1;
    Answers().gpsHeadingUp = 1;
    Answers().gpsHasFix = c.hasFix;
    ASSERT_EQ(Pass(engine.get(), 0.0, 800.0, 1.0), 0);
    EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{c.status});
    EXPECT_EQ(CountOf("rot "), 0);
    // The old map is wiped, so the driver does not see a picture that no longer matches the
    // position; the panels are then drawn over the empty surface.
    EXPECT_EQ(CountOf("clear 0"), 1);
    EXPECT_EQ(CountOf("panel"), 5);
    for (const std::string& e : Events("panel")) EXPECT_NE(e.find(" plain"), std::string::npos);
    EXPECT_EQ(CountOf("blit 0 0,0"), 1);
  }
}

TEST_F(DrawPassTest, BackFromHeadingUpTheNorthUpMapIsDrawnAgain) {
  // With a fix, surface 0 ends up with the turned map; without one, it is cleared. Either way the
  // earlier north-up image is lost.
  for (int fix : {1, 0}) {
    SCOPED_TRACE(fix);
    auto engine = Open();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    pass_fixture::ResetWorld();
    State().highlight = engine->GetStyleRecord0();
    Answers().gpsActive = 1;
    Answers().gpsFollow = 1;
    Answers().gpsHeadingUp = 1;
    Answers().gpsHasFix = fix;
    Answers().fix.heading = 1.0;
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    // The view is the same as in the first pass and the GPS source stays open. Comparing the view
    // alone would therefore reuse what the heading-up pass left on surface 0.
    Answers().gpsHeadingUp = 0;
    Log().clear();
    ASSERT_EQ(Pass(engine.get(), 1000.0, 2000.0, 1.0), 0);
    EXPECT_TRUE(LayersDrawn());
  }
}

}  // namespace
