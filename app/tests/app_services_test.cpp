// The one install point: every slot the lower folders call up through is
// filled by the application, and the ones it leaves empty are said.
#include "app/app_services.h"

#include <gtest/gtest.h>

#include "core/fileutil.h"
#include "core/service_slot.h"
#include "core/shell_services.h"
#include "dialogkit/keyboard_edit.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/draw_services.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_config.h"
#include "mapdata/transform_records.h"
#include "render/draw_pass.h"
#include "render/map_renderer.h"

namespace {

TEST(AppServices, EverySlotIsFilled) {
  InstallAppServices();
  const EngineFactories& engine = GetService<EngineFactories>();
  EXPECT_NE(engine.renderer, nullptr);
  EXPECT_NE(engine.mapBuffer, nullptr);
  EXPECT_NE(engine.labelCache, nullptr);
  EXPECT_NE(engine.panelList, nullptr);
  EXPECT_NE(engine.buttons, nullptr);
  EXPECT_NE(engine.keyboard, nullptr);
  EXPECT_NE(engine.routeGuide, nullptr);
  EXPECT_NE(engine.gpsReceiver, nullptr);
  EXPECT_NE(engine.routeNet, nullptr);
  EXPECT_NE(engine.importGraph, nullptr);
  EXPECT_NE(engine.bookmarks, nullptr);
  EXPECT_NE(engine.trafficReceiver, nullptr);
  // Not built yet: panels and keys.
  EXPECT_EQ(engine.panel, nullptr);

  EXPECT_NE(GetService<DialogFactories>().addrSearch, nullptr);
  EXPECT_EQ(GetService<DialogFactories>().layerSetup, nullptr);  // not built yet
  EXPECT_NE(GetService<VirtualKeyboard>().run, nullptr);
  EXPECT_NE(GetService<MapStatusSink>().Show, nullptr);
  EXPECT_NE(GetService<ActionIconSource>().Large, nullptr);
  EXPECT_NE(GetService<ActionIconSource>().Small, nullptr);
  EXPECT_NE(GetService<GpsTickAccessProvider>().ForEngine, nullptr);
  EXPECT_EQ(GetService<ScreenDCSource>().Get, nullptr);

  // The drawing pass answers the viewport: a transform can be made.
  EXPECT_EQ(&GetService<DrawServices>(), DrawPassServices());
  MapConfig config;
  config.ScaleNumber = 10000;
  config.ScaleFactor = 1.0f;
  ScreenTransform transform;
  EXPECT_EQ(GetService<DrawServices>().MakeTransform(&config, 1.0, 0.25, 0.25, 0.0, 0.0, 0.0, 0.0, &transform), 0);

  // The shell answers from the application: none runs here.
  EXPECT_EQ(GetFrameFonts(), nullptr);
  EXPECT_EQ(IsSmallScreen(), 0);
}

}  // namespace
