// The program on the demo town, in this process: the town's current route is
// planned when the map set opens and its length stands in the status line;
// a route is placed and planned from the view; the route file keeps it when
// the map set closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/main_frame.h"
#include "app/quor_app.h"
#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "platform/text/utf.h"
#include "routing/route_net_base.h"
#include "routing/route_files.h"
#include "tools/mapset/demo_town.h"

using namespace viewtest;

namespace {

class E2eRoute : public ::testing::Test {
 protected:
  E2eRoute() : driver(240, 320, 96) {}

  // Starts the program on the demo town and finds its view.
  void Start(CQuorApp* app) {
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    driver.PumpUntilIdle();
    frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<CQuorView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetRouteNet(), nullptr) << "the road graph is loaded";
  }
  void Stop(CQuorApp* app) {
    frame->PostMessage(WM_CLOSE);
    driver.PumpUntilIdle();
    app->ExitInstance();
  }
  std::string Status() { return Utf16ToUtf8(std::u16string(frame->GetStatusBar().GetPaneText(0).GetString())); }

  display::HeadlessDriver driver;
  ProgramFolder folder;
  CMainFrame* frame = nullptr;
  CQuorView* view = nullptr;
  char label_[64] = {};
};

TEST_F(E2eRoute, TheDemoTownsRouteIsPlannedShownAndKept) {
  std::filesystem::create_directories(folder.Native("town"));
  ASSERT_EQ(mapset::WriteDemoTown((folder.Path("town") + u"\\").c_str()), 0);
  folder.WriteText("setglb.txt", "KestPath = " + Utf16ToUtf8(folder.Path("town") + u"\\config.cdf") + "\r\n");
  const std::string route = folder.ReadText("town/marp.pmr");
  {
    CQuorApp app;
    Start(&app);
    if (HasFatalFailure()) return;
    RouteNetBase* net = view->GetRouteNet();
    EXPECT_EQ(net->GetRouteState(), 2);
    EXPECT_EQ(Status(), " Длина маршрута: 5 км 850 м");
    // The whole route in view: its box fits the visible area.
    view->ShowWholeRoute();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(net->GetNodeExtent(&x1, &y1, &x2, &y2), 0);
    EXPECT_LE(x2 - x1 + 50.0, view->PageW);
    EXPECT_LE(y2 - y1 + 50.0, view->PageH);
    EXPECT_NEAR(view->GetCentreX(), (x1 + x2) / 2, 1.0);

    // A new finish at the next crossing, 350 m along the street.
    FromWide(u"Финиш: здесь", 12, label_, 64);
    ASSERT_EQ(view->SetRouteEnd(0, 2500, 1200, label_, 1), 0);
    EXPECT_EQ(Status(), " Длина маршрута: 350 м");
    EXPECT_STREQ(net->GetFinishName(), label_);
    Stop(&app);
  }
  // The closed map set kept the new finish in its current route.
  SavedRoute kept;
  ASSERT_EQ(kept.Load((folder.Path("town") + u"\\marp.pmr").c_str()), 0);
  ASSERT_EQ(kept.Count(), 2);
  EXPECT_EQ(kept.At(1)->x, 2500);
  EXPECT_STREQ(kept.At(1)->name, label_);
  EXPECT_EQ(kept.FirstIsStart, 1);
  EXPECT_EQ(kept.LastIsFinish, 1);
  EXPECT_NE(folder.ReadText("town/marp.pmr"), route);
}

}  // namespace
