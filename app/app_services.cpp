// The application's answers to the lower subsystems and the program's
// engine factory table.
#include <memory>

#include "app/main_frame.h"
#include "app/quor_app.h"
#include "gps/route_guide.h"
#include "mapdata/engine_factories.h"
#include "render/draw_pass.h"
#include "render/map_renderer.h"
#include "render/render_factories.h"
#include "routing/graph_files.h"
#include "routing/route_network.h"
#include "ui/actions.h"

int AppShellServices::IsSmallScreen() {
  CQuorApp* app = GetQuorApp();
  return app != nullptr ? app->GetSmallScreen() : 0;
}

int AppShellServices::GetOsMajorVersion() {
  CQuorApp* app = GetQuorApp();
  return app != nullptr ? app->GetOsMajor() : 0;
}

FrameFonts* AppShellServices::GetFrameFonts() {
  CMainFrame* frame = GetMainFrame();
  return frame != nullptr ? &frame->GetFonts() : nullptr;
}

int AppShellServices::ApplyFrameFont() {
  CMainFrame* frame = GetMainFrame();
  if (frame == nullptr || frame->m_hWnd == nullptr) return -1;
  FrameFonts& fonts = frame->GetFonts();
  if (HFONT font = fonts.fonts[2].Get()) {
    frame->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    WCHAR caption[256];
    frame->GetWindowText(caption, 256);
    frame->SetWindowText(caption);
  }
  if (HFONT font = fonts.fonts[1].Get()) {
    if (frame->GetStatusBar().m_hWnd != nullptr) {
      frame->GetStatusBar().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  return 0;
}

namespace {

// The map set's loader opens nothing without a guide: until the guidance is
// built, one that shows nothing lets the map sets open.
std::unique_ptr<RouteGuide> MakePlainRouteGuide(MapEngine* /*engine*/) { return std::make_unique<RouteGuide>(); }

std::unique_ptr<RouteNet> MakeRouteNet(MapEngine* /*engine*/) { return std::make_unique<RouteNetImpl>(); }

// The drawing pass's status texts go to the frame's status line.
void ShowMapStatusOnFrame(const WCHAR* text, int step) {
  if (CMainFrame* frame = GetMainFrame()) frame->ShowStatusText(text, step, 0);
}

}  // namespace

void InstallAppFactories() {
  EngineFactories& factories = GetEngineFactories();
  InstallRenderFactories(&factories);
  if (factories.routeGuide == nullptr) factories.routeGuide = &MakePlainRouteGuide;
  if (factories.routeNet == nullptr) factories.routeNet = &MakeRouteNet;
  if (factories.importGraph == nullptr) factories.importGraph = &ImportGraph;
  SetActionIconSource(ActionIconSource{&GetActionIconLarge, &GetActionIconSmall});
  SetMapStatusSink(&ShowMapStatusOnFrame);
}
