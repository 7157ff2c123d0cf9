// The viewport: the zoom within its limits, the engine of its holder, the
// map's size and pixel size on attaching, and the world window and
// transform it hands the drawing pass.
#include "mapdata/viewport.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapdata/draw_services.h"
#include "mapdata/engine_holder.h"
#include "mapdata/tests/engine_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

// Services that record what the viewport asks for: 0.25 mm pixels across,
// 0.5 mm down, the transform's arguments and the pass's arguments.
class RecordingServices : public DrawServices {
 public:
  double MmPerPixelX(CDC*) override { return 0.25; }
  double MmPerPixelY(CDC*) override { return 0.5; }
  int MakeTransform(const MapConfig* config, double zoom, double mmX, double mmY, double px, double py, double qx,
                    double qy, ScreenTransform* transform) override {
    transformArgs = {zoom, mmX, mmY, px, py, qx, qy};
    madeFor = config;
    if (refuseTransform) return -1;
    *transform = ScreenTransform{1.5, px, -1.5, py, 400000.0};
    return 0;
  }
  int DrawMapPass(MapEngine* engine, CDC* target, double x1, double y1, double x2, double y2, double zoom,
                  ScreenTransform transform, const RECT& client, const RECT& paint) override {
    ++passes;
    passEngine = engine;
    passTarget = target;
    window = {x1, y1, x2, y2};
    passZoom = zoom;
    passTransform = transform;
    passClient = client;
    passPaint = paint;
    return passResult;
  }

  std::vector<double> transformArgs;
  const MapConfig* madeFor = nullptr;
  bool refuseTransform = false;
  int passes = 0;
  MapEngine* passEngine = nullptr;
  CDC* passTarget = nullptr;
  std::vector<double> window;
  double passZoom = 0.0;
  ScreenTransform passTransform;
  RECT passClient{};
  RECT passPaint{};
  int passResult = 0;
};

class ViewportTest : public engine_fixture::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    previous_ = InstallService<DrawServices>(&services_);
  }
  void TearDown() override { InstallService<DrawServices>(previous_); }

  // A device context stand-in: the viewport only hands it on.
  CDC* Dc() { return reinterpret_cast<CDC*>(&dcStandIn_); }

  RecordingServices services_;
  DrawServices* previous_ = nullptr;
  int dcStandIn_ = 0;
};

TEST(MapViewport, TheZoomStaysWithinItsLimits) {
  struct Case {
    double asked;
    double kept;
  };
  const Case cases[] = {{1000.0, 256.0}, {256.0, 256.0}, {2.5, 2.5}, {1.0 / 127.0, 1.0 / 127.0},
                        {0.001, 1.0 / 127.0}, {-3.0, 1.0 / 127.0}};
  MapViewport view;
  for (const Case& c : cases) {
    EXPECT_EQ(view.SetZoom(c.asked), c.kept);
    EXPECT_EQ(view.GetZoom(), c.kept);
  }
  EXPECT_EQ(view.ZoomMin, 0.007874015748031496);
}

TEST(MapViewport, WithoutAnEngineEveryOperationAnswersAsNone) {
  EngineHolder holder(nullptr);
  MapViewport view(&holder);
  EXPECT_EQ(view.GetZoom(), 1.0);
  EXPECT_EQ(view.MapWidth, 2147483647.0);
  EXPECT_EQ(view.MapHeight, 2147483647.0);
  EXPECT_EQ(view.MetresPerPixelX, 1.0);
  EXPECT_EQ(view.GetEngine(), nullptr);
  double x = 7.0;
  EXPECT_EQ(view.GetObjectGeometry(MakeObjectId(1, 0), &x, &x, &x, &x), -1);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(view.GetObjectLayerScale(MakeObjectId(1, 0)), 1.0);
  EXPECT_EQ(view.MarkObject(MakeObjectId(1, 0)), -1);
  EXPECT_EQ(view.ClearMarks(), -1);
  int dc = 0;
  EXPECT_EQ(view.DrawMap(reinterpret_cast<CDC*>(&dc), RECT{0, 0, 240, 320}, RECT{0, 0, 240, 320}, 0.0, 0.0), -1);
  // Attaching to a holder without an engine keeps the map size.
  view.Attach(&holder, nullptr);
  EXPECT_EQ(holder.Viewport, &view);
  EXPECT_EQ(view.MapWidth, 2147483647.0);
}

TEST_F(ViewportTest, AttachTakesTheMapSizeAndPixelSizeFromTheMapSet) {
  desc_.config.ScaleNumber = 2000;
  desc_.config.ScaleFactor = 0.5f;
  desc_.config.SizeUnit = 100;
  desc_.config.SizeX = 40;
  desc_.config.SizeY = 30;
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  MapViewport view;
  view.Attach(&holder, Dc());
  EXPECT_EQ(view.Holder, &holder);
  EXPECT_EQ(holder.Viewport, &view);
  EXPECT_EQ(view.GetEngine(), holder.GetEngine());
  EXPECT_DOUBLE_EQ(view.MetresPerPixelX, 2000 * 0.25 * 0.001);
  EXPECT_DOUBLE_EQ(view.MetresPerPixelY, 2000 * 0.5 * 0.001);
  EXPECT_DOUBLE_EQ(view.MapWidth, 40 * 100 / 0.5);
  EXPECT_DOUBLE_EQ(view.MapHeight, 30 * 100 / 0.5);
}

TEST_F(ViewportTest, DrawMapHandsThePassTheWorldWindowOfTheView) {
  desc_.config.ScaleNumber = 2000;
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  MapViewport view(&holder);
  view.SetZoom(2.0);
  // One pixel is 2000 x 0.25 x 2 x 0.001 = 1 m across and 2 m down, so the
  // 240 x 320 client shows 240 m by 640 m.
  struct Case {
    double x, y;
    double left, bottom;
  };
  const Case cases[] = {
      {100.0, 1000.0, 100.0, 360.0},
      {-50.0, 1000.0, 0.0, 360.0},  // left of the map: from its left edge
      {100.0, 600.0, 100.0, 0.0},   // lower than the window: from its bottom edge
      {100.0, 640.0, 100.0, 0.0},
  };
  const RECT client{0, 0, 240, 320};
  const RECT paint{0, 0, 240, 320};
  for (const Case& c : cases) {
    services_.passes = 0;
    services_.passResult = 5;
    EXPECT_EQ(view.DrawMap(Dc(), paint, client, c.x, c.y), 5);
    ASSERT_EQ(services_.passes, 1);
    EXPECT_EQ(services_.passEngine, holder.GetEngine());
    EXPECT_EQ(services_.passTarget, Dc());
    EXPECT_EQ(services_.window, (std::vector<double>{c.left, c.bottom, c.left + 240.0, c.bottom + 640.0}));
    EXPECT_EQ(services_.passZoom, 2.0);
    // The window's lower-left corner lands on the client's lower-left pixel.
    EXPECT_EQ(services_.transformArgs, (std::vector<double>{2.0, 0.25, 0.5, c.left, c.bottom, 0.0, 320.0}));
    EXPECT_EQ(services_.madeFor, &holder.GetEngine()->Config);
    EXPECT_EQ(services_.passTransform.XOffset, c.left);
    EXPECT_EQ(services_.passClient.bottom, 320);
  }

  // Another client rectangle: its size and its own lower-left corner.
  const RECT shifted{10, 20, 130, 100};
  ASSERT_EQ(view.DrawMap(Dc(), paint, shifted, 100.0, 1000.0), 5);
  EXPECT_EQ(services_.window, (std::vector<double>{100.0, 840.0, 220.0, 1000.0}));
  EXPECT_EQ(services_.transformArgs[5], 10.0);
  EXPECT_EQ(services_.transformArgs[6], 100.0);
  EXPECT_EQ(services_.passPaint.right, 240);

  // No device context, or no transform: nothing is drawn.
  services_.passes = 0;
  EXPECT_EQ(view.DrawMap(nullptr, paint, client, 0.0, 0.0), -1);
  services_.refuseTransform = true;
  EXPECT_EQ(view.DrawMap(Dc(), paint, client, 0.0, 0.0), -1);
  EXPECT_EQ(services_.passes, 0);
}

TEST_F(ViewportTest, ObjectOperationsGoThroughTheEngine) {
  desc_.config.ScaleFactor = 2.0f;
  WriteTown();
  EngineHolder holder(&factories_);
  ASSERT_EQ(holder.Open(ConfigPath().c_str(), ProgramPath().c_str()), 0);
  MapViewport view(&holder);
  MapEngine* engine = holder.GetEngine();
  // The school sign of the sample town at (2750, 1250).
  const ObjectId school = mapset::ObjectIdOf(desc_, 4, 0);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(view.GetObjectGeometry(school, &x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(x1, 5500.0);
  EXPECT_EQ(y1, 2500.0);
  EXPECT_EQ(x2, 5500.0);
  // An id of a layer that is not loaded.
  EXPECT_EQ(view.GetObjectGeometry(MakeObjectId(99, 0), &x1, &y1, &x2, &y2), -1);
  EXPECT_EQ(view.GetObjectLayerScale(school), 257.0);

  EXPECT_GE(view.MarkObject(school), 0);
  EXPECT_NE(engine->GetObjectMark(school), 0);
  EXPECT_EQ(view.ClearMarks(), 0);
  EXPECT_EQ(engine->GetObjectMark(school), 0);
  EXPECT_EQ(view.MarkObject(MakeObjectId(99, 0)), -1);
}

}  // namespace
