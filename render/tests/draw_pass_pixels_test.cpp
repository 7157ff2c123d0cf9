// The map view's picture end to end: the sample town opened by the engine
// holder, drawn through the viewport and the working drawing services at
// three zooms north-up and heading-up, with a route and bookmarks, compared
// with reviewed pictures in tests/data. FWR_UPDATE_GOLDENS=1 writes the
// pictures anew instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "mapdata/draw_services.h"
#include "mapdata/engine_holder.h"
#include "mapdata/viewport.h"
#include "platform/gdi/gdi_surface.h"
#include "render/draw_pass.h"
#include "render/point_signs.h"
#include "render/tests/pass_fixture.h"
#include "res/app_resources.h"

namespace {

using pass_fixture::Answers;
using pass_fixture::State;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

std::string GoldenPath(const std::string& name) { return std::string(FWR_TEST_DATA_DIR) + "/" + name + ".png"; }

bool ReadImage(const std::string& path, gdi::Image* image) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !bytes.empty() && gdi::DecodeImage(bytes.data(), bytes.size(), image);
}

class PassPixelsTest : public pass_fixture::PassTest {
 public:
  void SetUp() override {
    PassTest::SetUp();
    // The program's pictures, and the sign set the main window loads.
    RegisterAppResources();
    ASSERT_EQ(LoadSignBitmapSet(&signs_, 207, 83, 0), 0);
    previous_ = InstallService<DrawServices>(DrawPassServices());
    factories_.panel = nullptr;
    desc_ = mapset::SampleTown();
    desc_.config.ScaleNumber = 10000;
    desc_.config.SizeUnit = 100;
    desc_.config.SizeX = 40;
    desc_.config.SizeY = 40;
  }
  void TearDown() override { InstallService<DrawServices>(previous_); }

  // Opens the town through a holder, with a route along two streets.
  bool OpenTown() {
    if (mapset::WriteMapSet(desc_, Folder().c_str()) != 0) return false;
    const std::u16string config = temp_.Path("map/config.cdf");
    const std::u16string program = temp_.Path("prog.exe");
    if (holder_.Open(config.c_str(), program.c_str()) != 0) return false;
    MapEngine* engine = holder_.GetEngine();
    State().highlight = engine->GetStyleRecord0();
    auto* net = static_cast<engine_fakes::FakeRouteNet*>(engine->Routes.get());
    net->GetNetStyle()->ShowArrows = 1;
    net->GetNetStyle()->ShowMarkSigns = 1;
    net->GetNetStyle()->ShowMarkNames = 1;
    net->SetRoute({{1000, 2000}, {1500, 2000}, {2000, 2000}, {2000, 2500}, {2000, 3000}});
    view_.Attach(&holder_, canvas_.dc());
    return true;
  }

  // Draws the view centred on (x, y) metres at the zoom into the canvas.
  int DrawCentredOn(double x, double y, double zoom) {
    view_.SetZoom(zoom);
    const double w = view_.MetresPerPixelX * zoom * kWidth;
    const double h = view_.MetresPerPixelY * zoom * kHeight;
    const RECT client{0, 0, kWidth, kHeight};
    return view_.DrawMap(canvas_.dc(), client, client, x - w / 2, y + h / 2);
  }

  // Compares the canvas with the named picture (or writes it).
  void ExpectPicture(const std::string& name) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const COLORREF c = canvas_.At(x, y);
        pixels[static_cast<std::size_t>(y) * kWidth + x] =
            (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      }
    }
    gdi::Surface surface{pixels.data(), kWidth, kHeight, kWidth};
    const char* update = std::getenv("FWR_UPDATE_GOLDENS");
    if (update != nullptr && update[0] == '1') {
      ASSERT_EQ(gdi::SavePng(surface, GoldenPath(name).c_str()), 0);
      return;
    }
    gdi::Image golden;
    ASSERT_TRUE(ReadImage(GoldenPath(name), &golden)) << GoldenPath(name);
    ASSERT_EQ(golden.width, kWidth);
    ASSERT_EQ(golden.height, kHeight);
    int differ = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) differ += (golden.argb[i] & 0xFFFFFF) != pixels[i] ? 1 : 0;
    if (differ != 0) {
      const std::string actual = temp_.Native(name + ".png");
      gdi::SavePng(surface, actual.c_str());
      ADD_FAILURE() << name << ": " << differ << " pixels differ; drawn: " << actual;
    }
  }

  SignSet signs_;
  EngineHolder holder_{&factories_};
  MapViewport view_;
  rtest::Canvas canvas_{kWidth, kHeight};
  DrawServices* previous_ = nullptr;
};

struct Shot {
  const char* name;
  double zoom;
};
const Shot kShots[] = {{"zoom_1", 1.0}, {"zoom_3", 3.0}, {"zoom_8", 8.0}};

TEST_F(PassPixelsTest, NorthUpAtThreeZooms) {
  ASSERT_TRUE(OpenTown());
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    ASSERT_EQ(DrawCentredOn(1800.0, 1700.0, shot.zoom), 0);
    ExpectPicture(std::string("north_up_") + shot.name);
  }
}

TEST_F(PassPixelsTest, HeadingUpAtThreeZooms) {
  ASSERT_TRUE(OpenTown());
  Answers().gpsActive = 1;
  Answers().gpsFollow = 1;
  Answers().gpsHeadingUp = 1;
  Answers().gpsHasFix = 1;
  Answers().fix.x = 1800.0;
  Answers().fix.y = 1700.0;
  // Driving north-east: the map turns by 45 degrees.
  Answers().fix.heading = 0.785398163397448;
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    ASSERT_EQ(DrawCentredOn(1800.0, 1700.0, shot.zoom), 0);
    ExpectPicture(std::string("heading_up_") + shot.name);
  }
}

}  // namespace
