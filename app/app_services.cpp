/*
 * Connects the lower layers to the application by filling the factory tables and answering objects
 * and putting each into its service slot. InstallAppServices completes a table before it installs
 * it. The slots are given addresses of objects at file level, which last as long as the program.
 * The shell answers and the status sink look up the application and the main frame at each call,
 * so they can be installed before the frame exists.
 */
#include "app/app_services.h"

#include <memory>

#include "app/main_frame.h"
#include "app/quor_app.h"
#include "core/fileutil.h"
#include "core/frame_fonts.h"
#include "core/service_slot.h"
#include "core/shell_services.h"
#include "dialogkit/common_dialogs.h"
#include "dialogkit/keyboard_edit.h"
#include "gps/gps_factories.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide.h"
#include "gps/sound_player.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/draw_services.h"
#include "mapdata/engine_factories.h"
#include "render/draw_pass.h"
#include "render/map_renderer.h"
#include "render/render_factories.h"
#include "routing/graph_files.h"
#include "routing/my_routes.h"
#include "routing/route_net.h"
#include "routing/upi_receiver.h"
#include "search/bookmark_store.h"
#include "search/dialogs/addr_search_dialog.h"
#include "search/dialogs/search_dialog_factories.h"
#include "ui/actions.h"
#include "ui/dialogs/common_dialog_set.h"
#include "ui/dialogs/keyboard_dialog.h"
#include "ui/dialogs/layer_setup_dialog.h"
#include "ui/dialogs/panel_setup_dialog.h"
#include "ui/ui_factories.h"

namespace {

// The shell's answers from the running application and its main frame.
class AppShellServices : public ShellServices {
 public:
  int IsSmallScreen() override {
    CQuorApp* app = GetQuorApp();
    // Without an application object the answer is 0, the same as for a screen that is not small.
    return app != nullptr ? app->GetSmallScreen() : 0;
  }
  int GetOsMajorVersion() override {
    CQuorApp* app = GetQuorApp();
    return app != nullptr ? app->GetOsMajor() : 0;
  }
  FrameFonts* GetFrameFonts() override {
    CMainFrame* frame = GetMainFrame();
    // The pointer leads into the frame object itself, so it must not be kept beyond the frame's
    // life.
    return frame != nullptr ? &frame->GetFonts() : nullptr;
  }
  int ApplyFrameFont() override {
    CMainFrame* frame = GetMainFrame();
    // Only a missing frame window gives -1; an empty font slot is skipped and the result is still
    // 0.
    if (frame == nullptr || frame->m_hWnd == nullptr) return -1;
    FrameFonts& fonts = frame->GetFonts();
    if (HFONT font = fonts.fonts[2].Get()) {
      frame->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      WCHAR caption[256];
      frame->GetWindowText(caption, 256);
      // The caption is written back unchanged, so that the title is set once more after the font
      // change.
      frame->SetWindowText(caption);
    }
    if (HFONT font = fonts.fonts[1].Get()) {
      if (frame->GetStatusBar().m_hWnd != nullptr) {
        frame->GetStatusBar().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      }
    }
    return 0;
  }
};

// The user's own routes, read from "gmar.cdf" by the loader.
std::unique_ptr<MyRoutesStoreBase> MakeMyRoutes(MapEngine* /*engine*/) { return std::make_unique<MyRoutesStore>(); }

// The bookmarks play their voice notes through the sound player.
std::unique_ptr<BookmarkStoreBase> MakeBookmarkStore(MapEngine* /*engine*/) {
  // The store gets the function that creates a player, not a player, so none is made here.
  return std::make_unique<BookmarkStore>(&CreateSoundPlayer);
}

// The engine parameter only satisfies the factory's signature; the net is built without it.
std::unique_ptr<RouteNetBase> MakeRouteNet(MapEngine* /*engine*/) { return std::make_unique<RouteNet>(); }

std::unique_ptr<UpiReceiverBase> MakeTrafficReceiver(const WCHAR* mapFolder, SettingsPair* settings) {
  return UpiReceiver::Create(mapFolder, settings);
}

// The drawing pass's status texts go to the frame's status line.
void ShowMapStatusOnFrame(const WCHAR* text, int step) {
  // Interval 0 switches off the frame's throttling, so no step's text is dropped for coming too
  // soon. Without a frame the text goes nowhere.
  if (CMainFrame* frame = GetMainFrame()) frame->ShowStatusText(text, step, 0);
}

EngineFactories g_engineFactories;
DialogFactories g_dialogFactories;
AppShellServices g_shell;
MapStatusSink g_statusSink{&ShowMapStatusOnFrame};
ActionIconSource g_actionIcons{&GetActionIconLarge, &GetActionIconSmall};
VirtualKeyboard g_keyboard{&RunKeyboard};

}  // namespace

void InstallAppServices() {
  // Starting from an empty table keeps entries of an earlier call from surviving. The single
  // assignments follow the group installers, so they win wherever both set the same member.
  g_engineFactories = EngineFactories{};
  InstallRenderFactories(&g_engineFactories);
  InstallUiFactories(&g_engineFactories);
  InstallPanelAndKeyFactories(&g_engineFactories);
  InstallGpsFactories(&g_engineFactories);
  g_engineFactories.routeGuide = &CreateRouteGuide;
  g_engineFactories.myRoutes = &MakeMyRoutes;
  g_engineFactories.bookmarks = &MakeBookmarkStore;
  g_engineFactories.routeNet = &MakeRouteNet;
  g_engineFactories.importGraph = &ImportGraph;
  g_engineFactories.trafficReceiver = &MakeTrafficReceiver;
  InstallService<EngineFactories>(&g_engineFactories);

  // The dialog table is rebuilt the same way: emptied, filled by the search dialogs' installer,
  // then completed by hand.
  g_dialogFactories = DialogFactories{};
  InstallSearchDialogFactories(&g_dialogFactories);
  g_dialogFactories.addrSearch = &MakeAddrSearchDialog;
  g_dialogFactories.layerSetup = &MakeLayerSetupDialog;
  g_dialogFactories.panelSetup = &RunPanelSetup;
  InstallService<DialogFactories>(&g_dialogFactories);
  InstallService<VirtualKeyboard>(&g_keyboard);

  InstallService<CommonDialogs>(InterfaceCommonDialogs());
  InstallService<ShellServices>(&g_shell);
  InstallService<DrawServices>(DrawPassServices());
  InstallService<MapStatusSink>(&g_statusSink);
  InstallService<ActionIconSource>(&g_actionIcons);
  InstallService<GpsTickAccessProvider>(GpsTickProvider());
  InstallService<ScreenDCSource>(nullptr);
}
