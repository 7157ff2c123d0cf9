// The built commands' enabled and checked states in the program's frame,
// for each world state (no map set, a map set, the guidance screen or
// heading-up shown, no stores, a road graph with a route) and each place the
// state shows (a menu item, a toolbar button); every command of the menu
// and the toolbars enabled in one of them; the dialog and settings commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/settings.h"
#include "gps/dialogs/gps_dialogs.h"
#include "gps/dialogs/guidance_dialogs.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "platform/display/log.h"
#include "platform/fw/afx_ids.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/menu.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/os/registry.h"
#include "platform/os/tests/pty_port.h"
#include "platform/shell/shell.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listview.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "render/map_renderer_base.h"
#include "routing/route_files.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/bookmark_dialogs.h"
#include "testkit/engine_fakes.h"
#include "tools/mapset/demo_town.h"
#include "ui/dialogs/auto_scale_dialog.h"
#include "ui/dialogs/colour_dialog.h"
#include "ui/dialogs/hard_keys_dialog.h"
#include "ui/hard_keys.h"
#include "ui/panel_list_base.h"
#include "ui/screen_panel_base.h"

using namespace viewtest;

namespace {

// Whether the guides made from now on have a turn panel.
bool& GuidesHaveTurnPanel() {
  static bool with = false;
  return with;
}
class TurnPanel : public ScreenPanelBase {
 public:
  TurnPanel() { Type = kPanelGuide; }
};

class FullWindowGuide : public RouteGuideBase {
 public:
  ScreenPanelBase* GetPanel() override { return withTurnPanel ? &turnPanel : nullptr; }
  int GetFullWindow() override { return full; }
  void SetFullWindow(int on) override { full = on; }
  int IsPanelShown() override { return panel; }
  void ShowPanel(int show) override { panel = show; }
  int GetVoiceSwitch() override { return voice; }
  void SetVoiceSwitch(int on) override { voice = on; }
  int GetReplanSwitch() override { return replan; }
  void SetReplanSwitch(int on) override { replan = on; }
  GuideParams* GetParams() override { return &params; }
  int full = 0;
  int panel = 1;
  int voice = 1;
  int replan = 0;
  GuideParams params;
  bool withTurnPanel = GuidesHaveTurnPanel();
  TurnPanel turnPanel;
};
std::unique_ptr<RouteGuideBase> MakeGuide(MapEngine* /*engine*/) { return std::make_unique<FullWindowGuide>(); }
std::unique_ptr<BookmarkStoreBase> MakeBookmarks(MapEngine* /*engine*/) {
  return std::make_unique<BookmarkStoreBase>();
}

// A receiver with a speed-to-scale table that counts its settings' saves.
struct TableGpsScript {
  int saves = 0;
  int withTable = 1;
  SpeedScaleTable table;
};
TableGpsScript& TableScript() {
  static TableGpsScript script;
  return script;
}
class TableGps final : public viewtest::FakeGps {
 public:
  SpeedScaleTable* GetSpeedScale() override { return TableScript().withTable != 0 ? &TableScript().table : nullptr; }
  int SaveSettings() override {
    ++TableScript().saves;
    return 0;
  }
};
std::unique_ptr<GpsReceiverBase> MakeTableGps(MapEngine* /*engine*/) { return std::make_unique<TableGps>(); }

class BarRecorder : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TB_ENABLEBUTTON && wParam == id) enabled = LOWORD(lParam);
    if (message == TB_CHECKBUTTON && wParam == id) checked = LOWORD(lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  WPARAM id = 0;
  int enabled = -1;  // -1: not sent
  int checked = -1;
};

// The world states a command's state depends on: no map set; the test
// town (no road graph) with the receiver off; the receiver on with the
// guidance screen or heading-up; the test town without the bookmark and own
// route stores; the demo town with its road graph, a planned route, a saved
// route and the receiver on with a fix.
enum World { kNoMap, kMap, kGuidance, kHeadingUp, kNoStore, kGraph, kWorldCount };
const char* const kWorldNames[] = {"no map set", "map set",  "guidance screen",
                                   "heading-up", "no store", "road graph"};

class CommandStates : public ViewTestBase<CMainFrame, CQuorApp> {
 protected:
  void SetUp() override {
    GetService<EngineFactories>().gpsReceiver = &MakeTableGps;
    TableScript().saves = 0;
    TableScript().withTable = 1;
    TableScript().table.SetDefaults();
    GetService<EngineFactories>().routeGuide = &MakeGuide;
    GetService<EngineFactories>().bookmarks = &MakeBookmarks;
  }
  void TearDown() override {
    Close();
    GuidesHaveTurnPanel() = false;
  }

  // Enters the world state; a world of another map set or other parts
  // opens it afresh. The parts are the factories set when the first world
  // is entered.
  void Enter(World world) {
    if (opening_ < 0) ownFactories_ = GetService<EngineFactories>();
    const int opening = world == kNoMap ? 0 : world == kNoStore ? 1 : world == kGraph ? 2 : 3;
    if (view == nullptr || opening != opening_) {
      EngineFactories& factories = GetService<EngineFactories>();
      factories = ownFactories_;
      if (opening == 1) {
        factories.bookmarks = nullptr;
        factories.myRoutes = nullptr;
      }
      GuidesHaveTurnPanel() = opening == 2;
      std::u16string config;
      if (opening == 2) {
        const std::u16string demo = folder.Path("demo") + u"\\";
        std::filesystem::create_directories(folder.Native("demo"));
        EXPECT_EQ(mapset::WriteMapSet(mapset::DemoTown(), demo.c_str()), 0);
        config = demo + u"config.cdf";
      } else if (opening != 0) {
        config = folder.WriteTown();
      }
      // The program starts without a map set; the world's opens afresh.
      if (view == nullptr) Start(false);
      if (opening != 0 || opening_ > 0) {
        Close();
        MapToOpen() = config;
        Reopen();
      }
      opening_ = opening;
    }
    Gps().active = world == kGuidance || world == kHeadingUp || world == kGraph ? 1 : 0;
    Gps().hasFix = world == kGraph ? 1 : 0;
    if (world == kNoMap) return;
    view->SetZoom(1.0);
    view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
    view->SetTrackingMode(world == kGuidance ? 3 : world == kHeadingUp ? 2 : 0);
    if (world == kGraph) PlanDemoRoute();
  }

  // A route across the demo town, kept once among the saved routes.
  void PlanDemoRoute() {
    RouteNetBase* net = view->GetRouteNet();
    ASSERT_NE(net, nullptr) << "the demo town's road graph";
    if (net->GetRouteState() != 2) {
      view->SetRouteEnd(1, 2150, 1250, "a", 1);
      view->SetRouteEnd(0, 4450, 2250, "b", 1);
    }
    ASSERT_EQ(net->GetRouteState(), 2);
    auto* saved = dynamic_cast<SavedRouteList*>(net->GetSavedRoutes());
    ASSERT_NE(saved, nullptr);
    if (saved->Routes().Count() == 0) view->RecordRoute(0);
    ASSERT_GT(saved->Routes().Count(), 0);
  }

  // The state of the command as a menu item shows it.
  void FromMenu(UINT id, BOOL* enabled, int* checked) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, id, u"x"));
    CCmdUI ui;
    ui.m_nID = id;
    ui.m_pMenu = &menu;
    ui.m_nIndex = 0;
    ui.m_nIndexMax = 1;
    ui.DoUpdate(frame, TRUE);
    const UINT state = menu.GetMenuState(0, MF_BYPOSITION);
    *enabled = (state & MF_GRAYED) == 0 ? TRUE : FALSE;
    *checked = (state & MF_CHECKED) != 0 ? 1 : 0;
    EXPECT_EQ(ui.m_bEnabled, *enabled) << "the item shows what the handler decided";
    menu.DestroyMenu();
  }

  // The state as a toolbar button's update gives it; a handler that sets
  // the button itself must agree.
  void FromToolbar(UINT id, BOOL* enabled, int* checked) {
    BarRecorder bar;
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD, 0, 0, 10, 10, frame->GetSafeHwnd(), nullptr));
    bar.id = id;
    ToolbarUI ui;
    ui.m_nID = id;
    ui.m_pOther = &bar;
    ui.DoUpdate(frame, TRUE);
    *enabled = ui.m_bEnabled;
    *checked = ui.m_nCheck;
    if (bar.enabled != -1) {
      EXPECT_EQ(bar.enabled != 0, ui.m_bEnabled != FALSE);
    }
    if (bar.checked != -1) {
      EXPECT_EQ(bar.checked, ui.m_nCheck);
    }
    bar.DestroyWindow();
  }

 private:
  EngineFactories ownFactories_;
  int opening_ = -1;
};

TEST_F(CommandStates, EveryBuiltCommandInEveryWorldFromMenuAndToolbar) {
  constexpr BOOL T = TRUE, F = FALSE;
  struct Row {
    UINT id;
    // No map set, map set, guidance screen, heading-up, no store, road graph.
    BOOL enabled[kWorldCount];
    int checked[kWorldCount] = {0, 0, 0, 0, 0, 0};
  } rows[] = {
      {32771, {F, T, F, T, T, T}},  // zoom out, not over the guidance screen
      {32772, {F, T, F, T, T, T}},  // zoom in
      {cmd::kOpenMapSet, {T, T, T, T, T, T}},
      {32818, {F, F, F, F, F, F}},  // the toolbar switch, never
      {ID_APP_ABOUT, {T, T, T, T, T, T}},
      {32887, {T, T, T, T, T, T}},                                    // minimise
      {cmd::kGpsOnOff, {F, T, T, T, T, T}, {0, 0, 1, 1, 0, 1}},       // checked while the receiver is active
      {cmd::kAddressSearch, {F, T, T, T, T, T}},
      {cmd::kGeneralSearch, {F, T, F, F, F, T}},   // with the bookmarks, not heading-up or over the guidance
      {cmd::kBookmarkSearch, {F, T, T, T, F, T}},  // with the bookmarks
      {cmd::kGpsCorrection, {F, F, F, F, F, T}},   // an active receiver with a fix, north up
      {cmd::kHelp, {T, T, T, T, T, T}},
      {cmd::kCoordSearch, {F, T, T, T, T, T}},
      {cmd::kGpsSetup, {F, T, T, T, T, T}},
      {cmd::kGpsInfo, {F, T, T, T, T, T}},
      {cmd::kGpsMarker, {F, T, T, T, T, T}},  // with a receiver
      {cmd::kObjectsGps, {F, T, T, T, T, T}},
      {cmd::kGuidanceSettings, {F, T, T, T, T, T}},  // with a guide and a receiver
      {cmd::kAutoScale, {F, T, T, T, T, T}},         // with the receiver's speed table
      {cmd::kCentreMap, {T, T, F, F, T, T}},         // tap modes: not heading-up or over the guidance
      {cmd::kCutFragment, {T, T, F, F, T, T}},
      {cmd::kAddBookmark, {F, T, F, F, F, T}},    // and the bookmarks
      {cmd::kAddRoutePoint, {F, T, F, F, F, T}},  // and the own routes
      {cmd::kEditEdge, {F, F, F, F, F, T}},       // and a road graph
      {cmd::kMyRoutes, {F, T, T, T, F, T}},       // with the own routes
      {cmd::kMyRoutesDisplay, {F, T, T, T, F, T}},
      {cmd::kClearMarks, {T, T, T, T, T, T}},
      {cmd::kFirstZoomStep + 3, {T, T, T, T, T, T}},                        // "0.5"
      {cmd::kFirstZoomStep + 4, {T, T, T, T, T, T}, {1, 1, 1, 1, 1, 1}},    // "1", the zoom shown
      {cmd::kFirstZoomStep, {F, F, F, F, F, F}},       // "0.05", below the least zoom
      {cmd::kFirstZoomStep + 12, {F, F, F, F, F, F}},  // "256", above any fit
      {cmd::kLayers, {T, T, T, T, T, T}},              // without a map set the list is empty
      {cmd::kMarkedObjects, {F, T, T, T, T, T}},
      {cmd::kBookmarkStyle, {F, T, T, T, T, T}},  // with the layer setup dialog
      {cmd::kAddLayer, {F, T, T, T, T, T}},
      {cmd::kDeleteLayer, {F, T, T, T, T, T}},
      {cmd::kLangFonts, {F, T, T, T, T, T}},  // with the frame's fonts
      {kCmdObjectInfo, {F, T, T, T, T, T}},   // with the database
      {cmd::kBackgroundColour, {F, T, T, T, T, T}},  // with the renderer
      {cmd::kCreateShortcuts, {F, T, T, T, T, T}},
      // The route commands need the road graph.
      {cmd::kStartAddress, {F, F, F, F, F, T}},
      {cmd::kFinishBookmark, {F, F, F, F, F, T}},
      {cmd::kStartGps, {F, F, F, F, F, T}},  // and a receiver with a fix
      {cmd::kReverseRoute, {F, F, F, F, F, T}},  // and a computed route
      {cmd::kRouteStreets, {F, F, F, F, F, T}},
      {cmd::kDeleteRoute, {F, F, F, F, F, T}},
      {cmd::kRecordRoute, {F, F, F, F, F, T}},
      {cmd::kChooseRoute, {F, F, F, F, F, T}},  // and a saved route
      {cmd::kCostDistance, {F, F, F, F, F, T}, {0, 0, 0, 0, 0, 1}},  // checked in its mode
      {cmd::kCostDayTime, {F, F, F, F, F, T}},
      {cmd::kVehicleCar, {F, F, F, F, F, T}, {0, 0, 0, 0, 0, 1}},
      {cmd::kAvoidJams, {F, F, F, F, F, T}},
      {cmd::kRouteNetDisplay, {F, F, F, F, F, T}},
      {cmd::kJamDisplay, {F, T, T, T, T, T}},  // with the traffic receiver
      {cmd::kHardKeys, {F, T, T, T, T, T}},   // with the key table
      {cmd::kPanelZoom, {F, T, T, T, T, T}},  // the panels' settings, while the panel is listed
      {cmd::kPanelScaleBar, {F, T, T, T, T, T}},
      {cmd::kPanelTurn, {F, F, F, F, F, T}},  // only the road-graph world's guide has a turn panel
      {cmd::kPanelGpsGauge, {F, T, T, T, T, T}},
      {cmd::kPanelHelp, {F, T, T, T, T, T}},
      {cmd::kPanelBookmark, {F, T, T, T, T, T}},
      {cmd::kViewDialog, {F, T, T, T, T, T}},   // with an engine
      {cmd::kSoftButtons, {F, T, T, T, T, T}},  // with the buttons and the renderer's icons
  };
  for (World world : {kMap, kGuidance, kHeadingUp, kGraph, kNoStore, kNoMap}) {
    Enter(world);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Engine() != nullptr, world != kNoMap);
    ASSERT_EQ(view->IsGuidanceActive(), world == kGuidance ? 1 : 0);
    ASSERT_EQ(view->IsHeadingUpActive(), world == kHeadingUp ? 1 : 0);
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(kWorldNames[world]) + ", command " + std::to_string(r.id));
      BOOL enabled = -1;
      int checked = -1;
      FromMenu(r.id, &enabled, &checked);
      EXPECT_EQ(enabled, r.enabled[world]) << "menu";
      EXPECT_EQ(checked, r.checked[world]) << "menu";
      FromToolbar(r.id, &enabled, &checked);
      EXPECT_EQ(enabled, r.enabled[world]) << "toolbar";
      EXPECT_EQ(checked, r.checked[world]) << "toolbar";
    }
  }
}

// Every command of menu 128 and of the toolbars is enabled in one of the
// worlds at least, except those that their own rules never enable.
const UINT kNeverEnabled[] = {
    cmd::kToolbarToggle,      // the toolbar switch
    cmd::kFirstZoomStep,      // "0.05", "0.1", "0.25": below the least zoom
    cmd::kFirstZoomStep + 1,
    cmd::kFirstZoomStep + 2,
    cmd::kFirstZoomStep + 12,  // "256": above the largest fit
};

void CollectMenuIds(CMenu* menu, std::vector<UINT>* ids) {
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (CMenu* sub = menu->GetSubMenu(i)) {
      CollectMenuIds(sub, ids);
      continue;
    }
    const UINT id = menu->GetMenuItemID(i);
    if (id != 0 && id != static_cast<UINT>(-1)) ids->push_back(id);
  }
}

TEST_F(CommandStates, EveryMenuAndToolbarCommandIsEnabledInSomeWorld) {
  std::vector<UINT> ids;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  CollectMenuIds(&menu, &ids);
  menu.DestroyMenu();
  ASSERT_GT(ids.size(), 80u);
  std::vector<UINT> toolbar(std::begin(cmd::kToolbarButtons), std::end(cmd::kToolbarButtons));
  toolbar.push_back(cmd::kAppExit);
  ids.insert(ids.end(), toolbar.begin(), toolbar.end());
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  std::map<UINT, std::string> enabledIn;  // id: a letter per world it is enabled in
  for (World world : {kMap, kGuidance, kHeadingUp, kGraph, kNoStore, kNoMap}) {
    Enter(world);
    ASSERT_NE(view, nullptr);
    for (UINT id : ids) {
      BOOL enabled = FALSE;
      int checked = -1;
      FromMenu(id, &enabled, &checked);
      const bool onToolbar = std::find(toolbar.begin(), toolbar.end(), id) != toolbar.end();
      if (onToolbar) {
        BOOL fromBar = FALSE;
        FromToolbar(id, &fromBar, &checked);
        EXPECT_EQ(fromBar, enabled) << kWorldNames[world] << ", command " << id << ": menu and toolbar agree";
      }
      if (enabled) enabledIn[id] += static_cast<char>('0' + world);
    }
  }
  for (UINT id : ids) {
    const bool never = std::find(std::begin(kNeverEnabled), std::end(kNeverEnabled), id) != std::end(kNeverEnabled);
    if (never) {
      EXPECT_EQ(enabledIn[id], "") << "command " << id;
    } else {
      EXPECT_NE(enabledIn[id], "") << "command " << id << " is never enabled";
    }
  }
}

// Command 32819 with the program's receiver: the port missing at the start,
// then there; the command opens the receiver and closes it again.
class GpsCommand : public CommandStates {
 protected:
  void SetUp() override {}
};

TEST_F(GpsCommand, SwitchesTheReceiverOnAndOff) {
  Start();
  GpsReceiverBase* gps = view->GetGpsReceiver();
  ASSERT_NE(gps, nullptr);
  EXPECT_EQ(gps->IsActive(), 0);
  BOOL enabled = FALSE;
  int checked = -1;
  FromMenu(cmd::kGpsOnOff, &enabled, &checked);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(checked, 0);

  ostest::PtyPort pty(1);
  ASSERT_TRUE(pty.ok());
  frame->SendMessage(WM_COMMAND, cmd::kGpsOnOff, 0);
  EXPECT_EQ(gps->IsActive(), 1);
  FromMenu(cmd::kGpsOnOff, &enabled, &checked);
  EXPECT_EQ(checked, 1);
  frame->SendMessage(WM_COMMAND, cmd::kGpsOnOff, 0);
  EXPECT_EQ(gps->IsActive(), 0);
  FromMenu(cmd::kGpsOnOff, &enabled, &checked);
  EXPECT_EQ(checked, 0);
}

// "Масштаб": the step checked is the one the zoom shows; a step sets its
// zoom.
TEST_F(CommandStates, ZoomStepsSetTheirZoomAndCheckTheStepShown) {
  Enter(kMap);
  BOOL enabled = FALSE;
  int checked = -1;
  struct Case {
    double zoom;
    UINT checkedStep;
  } cases[] = {{0.7, 3}, {0.75, 4}, {1.4, 4}, {1.5, 5}, {3.0, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    ASSERT_DOUBLE_EQ(view->SetZoom(c.zoom), c.zoom);
    for (UINT step = 0; step < 13; ++step) {
      FromMenu(cmd::kFirstZoomStep + step, &enabled, &checked);
      EXPECT_EQ(checked, step == c.checkedStep ? 1 : 0) << step;
    }
  }
  frame->SendMessage(WM_COMMAND, cmd::kFirstZoomStep + 5, 0);
  EXPECT_DOUBLE_EQ(view->GetZoom(), 2.0);
  // Steps above the fit zoom are not offered.
  const double fit = view->GetFitZoom();
  for (UINT step = 0; step < 13; ++step) {
    const double zoom[] = {0.05, 0.1, 0.25, 0.5, 1, 2, 4, 8, 16, 32, 64, 128, 256};
    FromMenu(cmd::kFirstZoomStep + step, &enabled, &checked);
    EXPECT_EQ(enabled != FALSE, zoom[step] >= 0.5 && zoom[step] <= fit) << step;
  }
}

// The tap-mode commands: the centre mode is set, the others toggle.
TEST_F(CommandStates, TapModeCommandsSetOrToggleTheTapMode) {
  Enter(kMap);
  view->Mode = kTapMoveMap;
  frame->SendMessage(WM_COMMAND, cmd::kCentreMap, 0);
  frame->SendMessage(WM_COMMAND, cmd::kCentreMap, 0);
  EXPECT_EQ(view->Mode, kTapCentre) << "set, not toggled";
  EXPECT_EQ(view->ModeBak, kTapCentre);
  frame->SendMessage(WM_COMMAND, cmd::kCutFragment, 0);
  EXPECT_EQ(view->Mode, kTapFragment);
  EXPECT_EQ(view->ModeBak, kTapCentre);
  BOOL enabled = FALSE;
  int checked = -1;
  FromToolbar(cmd::kCutFragment, &enabled, &checked);
  EXPECT_EQ(checked, 1);
  frame->SendMessage(WM_COMMAND, cmd::kCutFragment, 0);
  EXPECT_EQ(view->Mode, kTapMoveMap) << "toggled back";
  frame->SendMessage(WM_COMMAND, cmd::kAddBookmark, 0);
  EXPECT_EQ(view->Mode, kTapAddBookmark);
  FromMenu(cmd::kAddBookmark, &enabled, &checked);
  EXPECT_EQ(checked, 1);
  frame->SendMessage(WM_COMMAND, cmd::kAddBookmark, 0);
  EXPECT_EQ(view->Mode, kTapMoveMap);
}

// Command 32821: the tap mode of the GPS correction and back.
TEST_F(CommandStates, GpsCorrectionTogglesItsTapModeWhileTheReceiverHasAFix) {
  Enter(kMap);
  BOOL enabled = TRUE;
  int checked = -1;
  Gps().active = 1;
  Gps().hasFix = 1;
  FromMenu(cmd::kGpsCorrection, &enabled, &checked);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(checked, 0);
  view->Mode = kTapMoveMap;
  view->ModeBak = kTapCentre;
  frame->SendMessage(WM_COMMAND, cmd::kGpsCorrection, 0);
  EXPECT_EQ(view->Mode, kTapGpsCorrection);
  EXPECT_EQ(view->ModeBak, kTapMoveMap);
  FromMenu(cmd::kGpsCorrection, &enabled, &checked);
  EXPECT_EQ(checked, 1);
  frame->SendMessage(WM_COMMAND, cmd::kGpsCorrection, 0);
  EXPECT_EQ(view->Mode, kTapMoveMap) << "back to the mode before";
  // Both modes the correction: back to moving the map.
  view->Mode = kTapGpsCorrection;
  view->ModeBak = kTapGpsCorrection;
  frame->SendMessage(WM_COMMAND, cmd::kGpsCorrection, 0);
  EXPECT_EQ(view->Mode, kTapMoveMap);
  EXPECT_EQ(view->ModeBak, kTapGpsCorrection);
  // Without a fix, switched off in the settings, or while heading up: not
  // offered.
  Gps().hasFix = 0;
  FromMenu(cmd::kGpsCorrection, &enabled, &checked);
  EXPECT_FALSE(enabled);
  Gps().hasFix = 1;
  SetSettingInt(Engine()->GetSettings(), "CorectOnOff", 0, kSettingsByKey);
  FromMenu(cmd::kGpsCorrection, &enabled, &checked);
  EXPECT_FALSE(enabled);
  SetSettingInt(Engine()->GetSettings(), "CorectOnOff", 1, kSettingsByKey);
  view->SetTrackingMode(3);
  FromMenu(cmd::kGpsCorrection, &enabled, &checked);
  EXPECT_FALSE(enabled);
  Gps().active = 0;
  const int mode = view->Mode;
  frame->SendMessage(WM_COMMAND, cmd::kGpsCorrection, 0);
  EXPECT_EQ(view->Mode, mode) << "no receiver active: nothing";
}

// Command 32822 and the frame's help: the map set's own help document,
// else the program's, opened where it lies; the headless display logs the
// viewer instead of starting it.
TEST_F(CommandStates, HelpOpensTheFirstHelpFolderFoundInPlace) {
  Enter(kMap);
  const std::string town = folder.Native("town");
  const std::string program = folder.Native();
  struct Case {
    const char* what;
    std::vector<std::string> files;  // relative to the program folder
    std::string opened;              // "" nothing
  } cases[] = {
      {"no help anywhere", {}, ""},
      {"the program's help", {"HelpCE/kestrom.htm"}, program + "/HelpCE/kestrom.htm"},
      {"the map set's help first", {"HelpCE/kestrom.htm", "town/HelpCE/kestrom.htm"}, town + "/HelpCE/kestrom.htm"},
      {"the other name when the first is missing", {"town/HelpCE/kestrom.htc"}, town + "/HelpCE/kestrom.htc"},
      {"a map set's folder without the document", {"town/HelpCE/Help.lnk", "HelpCE/kestrom.htm"},
       town + "/HelpCE/kestrom.htc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove_all(folder.Native("HelpCE"), ec);
    std::filesystem::remove_all(folder.Native("town/HelpCE"), ec);
    for (const std::string& f : c.files) {
      std::filesystem::create_directories(std::filesystem::path(folder.Native(f)).parent_path());
      folder.WriteText(f, "<html></html>");
    }
    shell::ResetShellState();
    display::ClearLog();
    frame->SendMessage(WM_COMMAND, cmd::kHelp, 0);
    const std::vector<shell::StartedProcess> started = shell::GetStartedProcesses();
    if (c.opened.empty()) {
      EXPECT_TRUE(started.empty());
      continue;
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].argv, (std::vector<std::string>{"xdg-open", c.opened}));
    EXPECT_EQ(started[0].pid, 0) << "logged, not started";
    const std::vector<std::string> log = display::LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "start xdg-open " + c.opened), log.end());
  }
  // The frame's help key goes the same way.
  shell::ResetShellState();
  frame->SendMessage(WM_HELP, 0, 0);
  EXPECT_EQ(shell::GetStartedProcesses().size(), 1u);
  // Nothing was copied anywhere: the program folder holds what it held.
  EXPECT_FALSE(std::filesystem::exists(folder.Native("Windows")));
}

// The GPS and guidance dialogs run from their commands, answered here.
std::function<int(CDialog*, UINT)>& DialogAnswer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int DialogHook(CDialog* dialog, UINT id) { return DialogAnswer() ? DialogAnswer()(dialog, id) : IDCANCEL; }

// A receiver with port settings that records what the view does with it.
struct PortGpsScript {
  GpsPortSettings settings{};
  int active = 0;
  std::vector<std::string> calls;
};
PortGpsScript& PortScript() {
  static PortGpsScript script;
  return script;
}
class PortGps final : public viewtest::FakeGps {
 public:
  int IsActive() override { return PortScript().active; }
  GpsPortSettings* GetPortSettings() override { return &PortScript().settings; }
  int Open() override {
    PortScript().calls.push_back("open");
    PortScript().active = 1;
    return 0;
  }
  int Close() override {
    PortScript().calls.push_back("close");
    PortScript().active = 0;
    return 0;
  }
  int SaveSettings() override {
    PortScript().calls.push_back("save");
    return 0;
  }
};
std::unique_ptr<GpsReceiverBase> MakePortGps(MapEngine* /*engine*/) { return std::make_unique<PortGps>(); }

class DialogCommands : public CommandStates {
 protected:
  void SetUp() override {
    CommandStates::SetUp();
    previous_ = SetModalDialogHook(&DialogHook);
  }
  void TearDown() override {
    CommandStates::TearDown();
    SetModalDialogHook(previous_);
    DialogAnswer() = nullptr;
  }
  // Sends the command with the answer; the templates of the dialogs run.
  std::vector<UINT> Send(UINT id, std::function<int(CDialog*, UINT)> answer) {
    std::vector<UINT> opened;
    DialogAnswer() = [&](CDialog* d, UINT t) {
      opened.push_back(t);
      return answer(d, t);
    };
    frame->SendMessage(WM_COMMAND, id, 0);
    DialogAnswer() = nullptr;
    return opened;
  }
  void Check(CDialog* d, int id, bool on) { d->GetDlgItem(id)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : 0, 0); }

 private:
  ModalDialogHook previous_ = nullptr;
};

TEST_F(DialogCommands, GpsInfoStoresTheModeAndEmptiesTheStatusLineWhenItChanged) {
  Enter(kMap);
  view->ShowStatusGPS = 1;
  view->statuses.clear();
  EXPECT_EQ(Send(cmd::kGpsInfo,
                 [&](CDialog* d, UINT) {
                   Check(d, DlgGpsInfo::kHint, false);
                   Check(d, DlgGpsInfo::kState, true);
                   return IDCANCEL;
                 }),
            (std::vector<UINT>{DlgGpsInfo::kTemplateId}));
  EXPECT_EQ(view->ShowStatusGPS, 1) << "cancel";
  EXPECT_TRUE(view->statuses.empty());
  Send(cmd::kGpsInfo, [&](CDialog*, UINT) { return IDOK; });
  EXPECT_EQ(view->ShowStatusGPS, 1);
  EXPECT_TRUE(view->statuses.empty()) << "unchanged: the status line stays";
  Send(cmd::kGpsInfo, [&](CDialog* d, UINT) {
    Check(d, DlgGpsInfo::kHint, false);
    Check(d, DlgGpsInfo::kState, true);
    return IDOK;
  });
  EXPECT_EQ(view->ShowStatusGPS, 2);
  ASSERT_EQ(view->statuses.size(), 1u);
  EXPECT_EQ(view->statuses[0].text, "");
}

TEST_F(DialogCommands, GpsMarkerCopiesTheStyleBackOnlyOnOk) {
  Enter(kMap);
  Engine()->CarMark.SetDefaults();
  for (int reply : {IDCANCEL, IDOK}) {
    const int redraws = view->redraws;
    Send(cmd::kGpsMarker, [&](CDialog* raw, UINT) {
      auto* d = static_cast<DlgGpsMarker*>(raw);
      d->KindList.SetCurSel(0);
      return reply;
    });
    EXPECT_EQ(Engine()->CarMark.Kind, reply == IDOK ? 2 : 1);
    EXPECT_EQ(view->redraws > redraws, reply == IDOK);
  }
}

TEST_F(DialogCommands, GuidanceSettingsGoToTheGuideTheBookmarksAndTheView) {
  Enter(kMap);
  auto* guide = static_cast<FullWindowGuide*>(Engine()->Guide.get());
  Engine()->Bookmarks->AlertOn = 1;
  Engine()->Config.ScaleFactor = 1.0f;
  view->SetTrackingMode(0);
  auto answer = [&](int reply) {
    return [reply, this](CDialog* d, UINT t) {
      if (t == DlgReroute::kTemplateId) {
        static_cast<DlgReroute*>(d)->Fields[0].SetWindowText(u"120");
        return IDOK;
      }
      Check(d, DlgGuidance::kTurns, false);
      Check(d, DlgGuidance::kBookmarks, false);
      Check(d, DlgGuidance::kReplan, true);
      Check(d, DlgGuidance::kTurnPanel, false);
      Check(d, DlgGuidance::kModeOff, false);
      Check(d, DlgGuidance::kModeOff + 1, true);
      d->PressButton(DlgGuidance::kReroute);
      return reply;
    };
  };
  EXPECT_EQ(Send(cmd::kGuidanceSettings, answer(IDCANCEL)),
            (std::vector<UINT>{DlgGuidance::kTemplateId, DlgReroute::kTemplateId}));
  EXPECT_EQ(guide->voice, 1);
  EXPECT_EQ(guide->params.DeltaRoute, 70);
  EXPECT_EQ(view->GetTrackingMode(), 0);
  Send(cmd::kGuidanceSettings, answer(IDOK));
  EXPECT_EQ(guide->voice, 0);
  EXPECT_EQ(guide->replan, 1);
  EXPECT_EQ(guide->panel, 0);
  EXPECT_EQ(guide->params.DeltaRoute, 120);
  EXPECT_EQ(Engine()->Bookmarks->AlertOn, 0);
  EXPECT_EQ(view->GetTrackingMode(), 1);
}

class GpsSetupCommand : public DialogCommands {
 protected:
  void SetUp() override {
    DialogCommands::SetUp();
    GetService<EngineFactories>().gpsReceiver = &MakePortGps;
    PortScript() = PortGpsScript{};
    PortScript().settings.SetDefaults();
  }
};

TEST_F(GpsSetupCommand, SwitchesOffReopensOrLeavesARunningReplay) {
  Enter(kMap);
  struct Case {
    const char* name;
    int activeBefore;
    int replayBefore;
    bool switchOn, replayOn;
    const char16_t* replayFile;
    std::vector<std::string> calls;
  } cases[] = {
      {"switched off", 1, 0, false, false, u"", {"close", "save"}},
      {"switched on", 0, 0, true, false, u"", {"save", "open"}},
      {"same replay runs on", 1, 1, true, true, u"PLAYGPS.LOG", {"save"}},
      {"another replay", 1, 1, true, true, u"other.log", {"save", "open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortScript().calls.clear();
    PortScript().active = c.activeBefore;
    PortScript().settings.ReplayOn = c.replayBefore;
    std::memcpy(PortScript().settings.ReplayFile, u"playgps.log", 12 * sizeof(WCHAR));
    Send(cmd::kGpsSetup, [&](CDialog* raw, UINT) {
      auto* d = static_cast<DlgGpsSetup*>(raw);
      Check(d, DlgGpsSetup::kOnOff, c.switchOn);
      Check(d, DlgGpsSetup::kReplayOn, c.replayOn);
      // No log in the town's folder: the replay list is empty and the
      // dialog keeps its copy's name, set here as a user would pick one.
      if (c.replayFile[0] != 0) wcscpy(d->Settings.ReplayFile, c.replayFile);
      return IDOK;
    });
    EXPECT_EQ(PortScript().calls, c.calls);
    EXPECT_EQ(PortScript().settings.Port.switchedOn, c.switchOn ? 1 : 0);
  }
  PortScript().calls.clear();
  Send(cmd::kGpsSetup, [&](CDialog*, UINT) { return IDCANCEL; });
  EXPECT_TRUE(PortScript().calls.empty()) << "cancel changes nothing";
}

TEST_F(DialogCommands, ObjectsCommandSavesTheObjectList) {
  Enter(kMap);
  std::strcpy(Engine()->BaseObjects.NewLine(), "School");
  EXPECT_EQ(Send(cmd::kObjectsGps, [&](CDialog*, UINT) { return IDOK; }),
            (std::vector<UINT>{DlgObjectsGps::kTemplateId}));
  const std::string path = Utf16ToUtf8(Engine()->BaseObjects.Path());
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.find("baseobj.txt"), std::string::npos);
}


// ---------------------------------------------------------------------------
// The settings commands: the automatic scale's dialog, the background
// colour, the shortcuts.


class SettingsCommands : public DialogCommands {
 protected:
  void SetUp() override {
    DialogCommands::SetUp();
  }
};

TEST_F(SettingsCommands, TheAutomaticScaleDialogEditsTheReceiversTableAndSavesItAfterOk) {
  Enter(kMap);
  SpeedScaleTable& table = TableScript().table;
  auto typeFourthRow = [&](int reply) {
    return [reply](CDialog* d, UINT) {
      d->SetDlgItemText(DlgAutoScale::kFirstRow + 6, u"150");
      d->GetDlgItem(DlgAutoScale::kUse)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
      return reply;
    };
  };
  EXPECT_EQ(Send(cmd::kAutoScale, typeFourthRow(IDCANCEL)), (std::vector<UINT>{DlgAutoScale::kTemplateId}));
  EXPECT_EQ(table.At(3)->Speed, 120);
  EXPECT_EQ(table.Use, 0);
  EXPECT_EQ(TableScript().saves, 0) << "cancel saves nothing";

  Send(cmd::kAutoScale, typeFourthRow(IDOK));
  EXPECT_EQ(table.At(3)->Speed, 150);
  EXPECT_EQ(table.Use, 1);
  EXPECT_EQ(TableScript().saves, 1);
}

TEST_F(SettingsCommands, TheBackgroundColourIsSetOnlyOnOkAndStoredWithTheView) {
  Enter(kMap);
  MapRendererBase* renderer = Engine()->Renderer.get();
  ASSERT_NE(renderer, nullptr);
  const COLORREF before = renderer->GetBackColor();
  COLORREF shown = CLR_INVALID;
  auto pick = [&](int reply) {
    return [&shown, reply](CDialog* d, UINT) {
      auto* dialog = static_cast<DlgColour*>(d);
      shown = dialog->GetColour();
      dialog->SetColour(RGB(0x20, 0x40, 0x60));
      return reply;
    };
  };
  int redraws = view->redraws;
  EXPECT_EQ(Send(cmd::kBackgroundColour, pick(IDCANCEL)), (std::vector<UINT>{DlgColour::kTemplateId}));
  EXPECT_EQ(shown, before) << "the dialog starts from the renderer's colour";
  EXPECT_EQ(renderer->GetBackColor(), before);
  EXPECT_EQ(view->redraws, redraws) << "cancel does not redraw";

  Send(cmd::kBackgroundColour, pick(IDOK));
  EXPECT_EQ(renderer->GetBackColor(), RGB(0x20, 0x40, 0x60));
  EXPECT_GT(view->redraws, redraws);
  // The map's empty parts show the colour.
  driver.PumpUntilIdle();
  const std::vector<COLORREF> pixels = ViewPixels();
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), RGB(0x20, 0x40, 0x60)), pixels.end());

  Close();
  EXPECT_EQ(SettingValue(folder.ReadText("town/set.txt"), "BGColor"), "204060") << "red, green, blue";
}

// With the whole-map buffer the map is drawn from the buffer: it takes the
// new colour as well.
TEST_F(SettingsCommands, TheBackgroundColourReachesTheWholeMapBuffer) {
  folder.WriteText("setglb.txt", "MaxSizeBMPBuf = 4096\r\n");
  Enter(kMap);
  ASSERT_NE(Engine()->ImageCache.Buffer, nullptr);
  // A zoom at which the buffer holds the whole map, the view inside it.
  view->SetZoom(8.0);
  view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
  view->RedrawNow();
  driver.PumpUntilIdle();
  ASSERT_DOUBLE_EQ(Engine()->ImageCache.Buffer->GetScale(), 8.0) << "drawn from the buffer";
  constexpr COLORREF kPicked = RGB(0x20, 0x40, 0x60);
  std::vector<COLORREF> pixels = ViewPixels();
  ASSERT_EQ(std::find(pixels.begin(), pixels.end(), kPicked), pixels.end());
  Send(cmd::kBackgroundColour, [&](CDialog* d, UINT) {
    static_cast<DlgColour*>(d)->SetColour(kPicked);
    return IDOK;
  });
  driver.PumpUntilIdle();
  pixels = ViewPixels();
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), kPicked), pixels.end());
}

TEST_F(SettingsCommands, ShortcutsNameTheProgramInBothFoldersAndAreWrittenAfresh) {
  Enter(kMap);
  WCHAR module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u16string target = u"\"" + std::u16string(module) + u"\"";
  const std::string programs = folder.Native("Start Menu/Programs/Fellwayrover.lnk");
  const std::string startMenu = folder.Native("Start Menu/Fellwayrover.lnk");
  // An older shortcut elsewhere is replaced.
  std::filesystem::create_directories(folder.Native("Start Menu"));
  folder.WriteText("Start Menu/Fellwayrover.lnk", "target=\\old\\place\n");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    frame->SendMessage(WM_COMMAND, cmd::kCreateShortcuts, 0);
    for (const std::string& file : {programs, startMenu}) {
      EXPECT_EQ(ReadShortcutTarget(SystemPathFromNative(file).c_str()), target) << file;
    }
    int lnk = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Native("Start Menu"))) {
      if (entry.path().extension() == ".lnk") ++lnk;
    }
    EXPECT_EQ(lnk, 2) << "one in each folder";
  }
}

TEST_F(SettingsCommands, UpdateRulesFollowWhatEachCommandNeeds) {
  struct Case {
    const char* name;
    int withTable;
    bool withRenderer;
    bool map;
    BOOL autoScale, background, shortcuts;
  } cases[] = {
      {"everything", 1, true, true, TRUE, TRUE, TRUE},
      {"no speed table", 0, true, true, FALSE, TRUE, TRUE},
      {"no renderer", 1, false, true, TRUE, FALSE, TRUE},
      {"no map set", 1, true, false, FALSE, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableScript().withTable = c.withTable;
    GetService<EngineFactories>().renderer = c.withRenderer ? savedFactories.renderer : nullptr;
    Close();
    MapToOpen() = c.map ? folder.WriteTown() : std::u16string();
    if (view == nullptr && frame == nullptr && doc == nullptr && app.m_pMainWnd == nullptr) {
      Start(c.map);
    } else {
      Reopen();
    }
    ASSERT_EQ(Engine() != nullptr, c.map);
    BOOL enabled = -1;
    int checked = -1;
    FromMenu(cmd::kAutoScale, &enabled, &checked);
    EXPECT_EQ(enabled, c.autoScale);
    FromMenu(cmd::kBackgroundColour, &enabled, &checked);
    EXPECT_EQ(enabled, c.background);
    FromMenu(cmd::kCreateShortcuts, &enabled, &checked);
    EXPECT_EQ(enabled, c.shortcuts);
    // A disabled command sent all the same does nothing.
    if (!c.autoScale) {
      EXPECT_TRUE(Send(cmd::kAutoScale, [](CDialog*, UINT) { return IDOK; }).empty());
    }
    if (!c.background) {
      EXPECT_TRUE(Send(cmd::kBackgroundColour, [](CDialog*, UINT) { return IDOK; }).empty());
    }
  }
}


// The commands that no menu sends still do their work.
TEST_F(CommandStates, CommandsNoMenuSendsStillRun) {
  Enter(kGraph);
  auto* guide = static_cast<FullWindowGuide*>(Engine()->Guide.get());
  ASSERT_NE(guide, nullptr);
  // Nothing at all.
  view->Mode = kTapCentre;
  const int invalidates = view->invalidates, redraws = view->redraws;
  for (UINT id : {cmd::kNothing1, cmd::kNothing2, cmd::kNothing3}) frame->SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(view->Mode, kTapCentre);
  EXPECT_EQ(view->invalidates, invalidates);
  EXPECT_EQ(view->redraws, redraws);

  frame->SendMessage(WM_COMMAND, cmd::kMoveMapMode, 0);
  EXPECT_EQ(view->Mode, kTapMoveMap);
  EXPECT_EQ(view->ModeBak, kTapCentre);

  // Each switch turns over from what the view's settings gave the guide.
  const int voice = guide->voice, replan = guide->replan;
  for (int round : {1, 2}) {
    frame->SendMessage(WM_COMMAND, cmd::kVoiceSwitch, 0);
    frame->SendMessage(WM_COMMAND, cmd::kReplanSwitch, 0);
    EXPECT_EQ(guide->voice, round == 1 ? 1 - voice : voice);
    EXPECT_EQ(guide->replan, round == 1 ? 1 - replan : replan);
  }

  // New ends given to the net without planning: the command plans.
  RouteNetBase* net = view->GetRouteNet();
  ASSERT_NE(net, nullptr);
  net->ClearRoute();
  net->InsertStartPoint(2150, 1250, "a", nullptr);
  net->AppendFinishPoint(3650, 1550, "b", nullptr);
  ASSERT_EQ(net->GetRouteState(), 1);
  frame->SendMessage(WM_COMMAND, cmd::kPlanRoute, 0);
  EXPECT_EQ(net->GetRouteState(), 2);

  frame->SendMessage(WM_COMMAND, cmd::kExportRouteNet, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.Native("demo/export/kdf.grf")));

  // Every panel shown and full screen; then back.
  Engine()->Panels->ShowAllPanel = 0;
  frame->SendMessage(WM_COMMAND, cmd::kAutoPanel, 0);
  EXPECT_EQ(view->FullScreen, 1);
  EXPECT_EQ(Engine()->Panels->ShowAllPanel, 1);
  frame->SendMessage(WM_COMMAND, cmd::kAutoPanel, 0);
  EXPECT_EQ(view->FullScreen, 0);
}

// ---------------------------------------------------------------------------
// The panels' settings and the hardware keys

// A guide whose turn panel keeps a small size of its own.
class TurnPanelGuide : public RouteGuideBase {
 public:
  ScreenPanelBase* GetPanel() override { return &panel; }
  engine_fakes::TurnPanel panel;
};
std::unique_ptr<RouteGuideBase> MakeTurnPanelGuide(MapEngine* /*engine*/) {
  return std::make_unique<TurnPanelGuide>();
}

class PanelCommands : public DialogCommands {
 protected:
  void SetUp() override {
    DialogCommands::SetUp();
    GetService<EngineFactories>().routeGuide = &MakeTurnPanelGuide;
  }
};

TEST_F(PanelCommands, EachCommandOpensItsPanelsDialogAndOkRedraws) {
  Enter(kMap);
  struct Case {
    UINT command;
    int type;
    UINT dialog;
  } cases[] = {
      {cmd::kPanelZoom, kPanelScaleBar, 374},  {cmd::kPanelScaleBar, kPanelZoomSlider, 373},
      {cmd::kPanelTurn, kPanelGuide, 344},     {cmd::kPanelGpsGauge, kPanelGpsGauge, 376},
      {cmd::kPanelHelp, kPanelTextLine, 375},  {cmd::kPanelBookmark, kPanelArrow, 437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ScreenPanelBase* panel = Engine()->Panels->Find(c.type, 0);
    ASSERT_NE(panel, nullptr);
    BOOL enabled = FALSE;
    int checked = -1;
    FromMenu(c.command, &enabled, &checked);
    EXPECT_TRUE(enabled);
    for (int reply : {IDCANCEL, IDOK}) {
      const std::int32_t move = panel->Move;
      const int redraws = view->redraws, invalidates = view->invalidates;
      EXPECT_EQ(Send(c.command,
                     [&](CDialog* d, UINT) {
                       Check(d, 1242, move == 0);  // "Двигать:"
                       return reply;
                     }),
                (std::vector<UINT>{c.dialog}));
      EXPECT_EQ(panel->Move, reply == IDOK ? (move == 0 ? 1 : 0) : move);
      EXPECT_EQ(view->redraws > redraws, reply == IDOK);
      EXPECT_GT(view->invalidates, invalidates) << "repainted in any case";
    }
  }
  auto* guide = static_cast<TurnPanelGuide*>(Engine()->Guide.get());
  Send(cmd::kPanelTurn, [&](CDialog* d, UINT) {
    d->GetDlgItem(1235)->SetWindowText(u"70");
    return IDOK;
  });
  EXPECT_EQ(guide->panel.smallDX, 70) << "the turn panel's small size";
}

TEST_F(PanelCommands, WithoutItsPanelTheCommandIsOffAndOpensNothing) {
  Enter(kMap);
  Engine()->Panels->Remove(Engine()->Panels->Find(kPanelGpsGauge, 0));
  BOOL enabled = TRUE;
  int checked = -1;
  FromMenu(cmd::kPanelGpsGauge, &enabled, &checked);
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(Send(cmd::kPanelGpsGauge, [](CDialog*, UINT) { return IDOK; }).empty());
}

TEST_F(PanelCommands, TheBookmarkPointerTakesTheChosenBookmarkOnlyOnOk) {
  Enter(kMap);
  PointRecord home;
  PointRecord::Init(&home);
  home.x = 1234;
  home.y = 2345;
  std::strcpy(home.name, "Home");
  ASSERT_EQ(Engine()->Bookmarks->Points().Add(home), 0);
  PanelTarget* target = Engine()->Panels->Find(kPanelArrow, 0)->GetTarget();
  ASSERT_NE(target, nullptr);
  for (int reply : {IDCANCEL, IDOK}) {
    target->x = 5;
    const std::vector<UINT> opened = Send(cmd::kPanelBookmark, [&](CDialog* d, UINT t) {
      if (t == DlgBookmarks::kTemplateId) {
        static_cast<DlgBookmarks*>(d)->List.SetCurSel(0);
        return IDOK;
      }
      d->PressButton(1000);  // "Закладка"
      return reply;
    });
    EXPECT_EQ(opened, (std::vector<UINT>{437, DlgBookmarks::kTemplateId}));
    EXPECT_EQ(target->x, reply == IDOK ? 1234 : 5);
  }
  EXPECT_EQ(target->y, 2345);
  EXPECT_STREQ(target->name, "Home");
}

// The key dialog binds APP3 and switches the keys: the engine's table, its
// hot keys and, at the close, the settings file.
class HardKeyCommand : public DialogCommands {
 protected:
  void SetUp() override {
    DialogCommands::SetUp();
    NameApplicationKeys(3);
  }
  HardKeyTable* Keys() { return dynamic_cast<HardKeyTable*>(Engine()->HardKeys.get()); }
  // The view's hot key of the virtual key, or -1.
  int HotKeyOf(UINT vk) {
    for (const wm::HotKeyInfo& k : wm::GetHotKeys()) {
      if (k.hwnd == view->GetSafeHwnd() && k.vk == vk) return k.id;
    }
    return -1;
  }
  // Binds APP3 (the third row) to the action and sets the switch.
  std::function<int(CDialog*, UINT)> Bind(int action, bool use, int reply) {
    return [=, this](CDialog* raw, UINT) {
      auto* d = static_cast<DlgHardKeys*>(raw);
      d->List.SetItemState(2, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
      for (int i = 0; i < d->Actions.GetCount(); ++i) {
        if (static_cast<int>(d->Actions.GetItemData(i)) == action) d->Actions.SetCurSel(i);
      }
      d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgHardKeys::kActions, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(d->Actions.m_hWnd));
      Check(d, DlgHardKeys::kUseKeys, use);
      return reply;
    };
  }
};

TEST_F(HardKeyCommand, OkBindsRegistersAndStoresCancelLeavesEverything) {
  Enter(kMap);
  ASSERT_NE(Keys(), nullptr);
  ASSERT_EQ(Keys()->At(2)->Key, 0xC3);
  EXPECT_EQ(Keys()->At(2)->Action, 45) << "APP3's default";
  const int hotKey = HotKeyOf(0xC3);
  EXPECT_NE(hotKey, -1);

  EXPECT_EQ(Send(cmd::kHardKeys, Bind(12, false, IDCANCEL)), (std::vector<UINT>{DlgHardKeys::kTemplateId}));
  EXPECT_EQ(Keys()->At(2)->Action, 45);
  EXPECT_EQ(Keys()->Enabled, 1);
  EXPECT_EQ(HotKeyOf(0xC3), hotKey) << "Cancel leaves the hot keys";

  Send(cmd::kHardKeys, Bind(12, false, IDOK));
  EXPECT_EQ(Keys()->At(2)->Action, 12);
  EXPECT_EQ(Keys()->Enabled, 0);
  EXPECT_EQ(HotKeyOf(0xC1), -1) << "switched off: every application key given back";
  EXPECT_EQ(HotKeyOf(0xC3), -1);

  Send(cmd::kHardKeys, Bind(12, true, IDOK));
  EXPECT_NE(HotKeyOf(0xC3), -1);
  EXPECT_NE(HotKeyOf(0xC1), -1);
  // Action 16 opens the same dialog.
  std::vector<UINT> opened;
  DialogAnswer() = [&](CDialog*, UINT t) {
    opened.push_back(t);
    return IDCANCEL;
  };
  view->RunAction(16, nullptr);
  DialogAnswer() = nullptr;
  EXPECT_EQ(opened, (std::vector<UINT>{DlgHardKeys::kTemplateId}));
  Close();
  const std::string settings = folder.ReadText("setglb.txt");
  EXPECT_EQ(SettingValue(settings, "HardKey00C3"), "12");
  EXPECT_EQ(SettingValue(settings, "HardKeyOnOff"), "1");
}

}  // namespace
