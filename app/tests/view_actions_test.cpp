// The action dispatcher and the keys: every action's observable effect on
// the town, the actions' states for the buttons, the popup menus of the
// main menu and the route ends, and the hardware keys bound, registered,
// stored and run on their release, never on their hot key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "mapdata/map_engine.h"
#include "platform/fw/menu.h"
#include "platform/os/registry.h"
#include "platform/wm/wm_platform.h"
#include "res/command_ids.h"
#include "res/strings_app.h"
#include "routing/route_files.h"
#include "routing/route_net_base.h"
#include "ui/hard_keys.h"
#include "ui/panels.h"

using namespace viewtest;

namespace {

class ViewActions : public ViewTestBase<CMainFrame> {
 protected:
  void SetUp() override {
    GetService<EngineFactories>().gpsReceiver = makeGps;
    GetService<EngineFactories>().routeGuide = &MakeScreenGuide;
    NameApplicationKeys(4);
    Start();
    view->SetZoom(4.0);
    view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
  }
  void TearDown() override { Close(); }

  ScreenPanelBase* Panel(int type) { return Engine()->Panels->Find(type, 0); }
  FakeGps* Receiver() { return static_cast<FakeGps*>(Engine()->Gps.get()); }

  std::unique_ptr<GpsReceiverBase> (*makeGps)(MapEngine*) = &MakeFakeGps;
};

// ---------------------------------------------------------------------------
// RunAction

TEST_F(ViewActions, CodesOutsideTheTableAreRefusedAndNoneDoesNothing) {
  const double x = view->X, zoom = view->Zoom;
  EXPECT_EQ(view->RunAction(60, nullptr), -1);
  EXPECT_EQ(view->RunAction(-1, nullptr), -1);
  EXPECT_EQ(view->RunAction(0, nullptr), 0);
  EXPECT_EQ(view->X, x);
  EXPECT_EQ(view->Zoom, zoom);
  // Every code is answered, also when its target is not there.
  for (int code = 0; code <= 59; ++code) {
    if (code == 39 || code == 44 || code == 7) continue;  // exit, minimise, full screen
    EXPECT_EQ(view->RunAction(code, nullptr), 0) << code;
  }
}

TEST_F(ViewActions, ZoomAndMoveSteps) {
  struct Case {
    int code;
    double zoom;
    double dx, dy;  // of the centre, in page widths and heights
  } cases[] = {{1, 2.0, 0, 0},     {2, 8.0, 0, 0},     {3, 4.0, 0, 0.85},
               {4, 4.0, 0, -0.85}, {5, 4.0, -0.85, 0}, {6, 4.0, 0.85, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    view->SetZoom(4.0);
    view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
    const double cx = view->GetCentreX(), cy = view->GetCentreY();
    ASSERT_EQ(view->RunAction(c.code, nullptr), 0);
    EXPECT_DOUBLE_EQ(view->Zoom, c.zoom);
    EXPECT_NEAR(view->GetCentreX(), cx + c.dx * view->PageW, 1e-6);
    EXPECT_NEAR(view->GetCentreY(), cy + c.dy * view->PageH, 1e-6);
  }
}

TEST_F(ViewActions, PanelsAreShownHiddenAndArranged) {
  struct Case {
    int code;
    int type;
  } cases[] = {{29, kPanelZoomSlider}, {33, kPanelGpsGauge}, {34, kPanelScaleBar}, {35, kPanelTextLine}};
  for (const Case& c : cases) {
    ScreenPanelBase* p = Panel(c.type);
    ASSERT_NE(p, nullptr) << c.type;
    const int shown = p->Show;
    view->RunAction(c.code, nullptr);
    EXPECT_EQ(p->Show, 1 - shown) << c.code;
    view->RunAction(c.code, nullptr);
    EXPECT_EQ(p->Show, shown) << c.code;
  }
  PanelListBase* list = Engine()->Panels.get();
  const int buttons = list->ShowButPanel;  // the screen mode's choice
  view->RunAction(36, nullptr);
  EXPECT_EQ(list->ShowButPanel, 1 - buttons);
  view->RunAction(36, nullptr);
  EXPECT_EQ(list->ShowButPanel, buttons);
  for (int shown : {0, 1}) {
    list->ShowAllPanel = shown;
    view->RunAction(37, nullptr);
    EXPECT_EQ(list->ShowAllPanel, 1) << "never hides";
  }
  // Shown again, a panel outside the window comes into it and to the top.
  ScreenPanelBase* bar = Panel(kPanelScaleBar);
  bar->Show = 0;
  bar->X1 = 900;
  view->ShowPanelPage(kPanelScaleBar, 0, 3);
  RECT client{};
  view->GetClientRect(&client);
  EXPECT_EQ(bar->Show, 1);
  EXPECT_EQ(bar->X1, client.right - bar->DX);
  EXPECT_EQ(list->At(0), bar);
  view->ShowPanelPage(kPanelScaleBar, 0, 0);
  EXPECT_EQ(bar->Show, 0);
  // 59: every panel inside and movable.
  ScreenPanelBase* line = Panel(kPanelTextLine);
  line->Y1 = 2000;
  view->RunAction(59, nullptr);
  EXPECT_EQ(line->Y1, client.bottom - line->DY);
  for (ScreenPanelBase* p : *list) EXPECT_EQ(p->Move, 1);
}

TEST_F(ViewActions, TrackingModesAndTheirToggles) {
  struct Step {
    int code;
    int mode;
  } steps[] = {{8, 1},  {50, 2}, {50, 0}, {49, 1}, {32, 2}, {32, 1}, {32, 2}, {51, 3},
               {32, 2}, {32, 0}, {52, 1}, {10, 3}, {52, 0}, {9, 2},  {11, 0}};
  for (const Step& s : steps) {
    view->RunAction(s.code, nullptr);
    EXPECT_EQ(view->GetTrackingMode(), s.mode) << "after " << s.code;
  }
}

// A road graph that notes the route ends it was given.
struct Ends {
  std::int32_t start[2] = {0, 0};
  std::int32_t finish[2] = {0, 0};
};
Ends& PlacedEnds() {
  static Ends e;
  return e;
}
class EndsNet : public RouteNetBase {
 public:
  int LoadGraph(const WCHAR* /*path*/) override { return 0; }
  int GetLoadStatus() override { return 0; }
  int InsertStartPoint(std::int32_t x, std::int32_t y, const char* /*name*/, const char* /*text*/) override {
    PlacedEnds().start[0] = x;
    PlacedEnds().start[1] = y;
    return 0;
  }
  int AppendFinishPoint(std::int32_t x, std::int32_t y, const char* /*name*/, const char* /*text*/) override {
    PlacedEnds().finish[0] = x;
    PlacedEnds().finish[1] = y;
    return 0;
  }
  std::int32_t GetStartX() override { return PlacedEnds().start[0]; }
  std::int32_t GetFinishX() override { return PlacedEnds().finish[0]; }
  SavedRouteListBase* GetSavedRoutes() override { return &saved; }
  SavedRouteBase* GetCurrentRoute() override { return &current; }

  SavedRoute current;
  SavedRouteList saved;
};
std::unique_ptr<RouteNetBase> MakeEndsNet(MapEngine*) { return std::make_unique<EndsNet>(); }

class ViewEndActions : public ViewActions {
 protected:
  void SetUp() override {
    GetService<EngineFactories>().routeNet = &MakeEndsNet;
    PlacedEnds() = Ends{};
    ViewActions::SetUp();
  }
};

TEST_F(ViewEndActions, TheGpsActionsPlaceTheirOwnRouteEnd) {
  ASSERT_NE(view->GetRouteNet(), nullptr);
  const double inverse = Engine()->InverseScale();
  auto units = [&](double metres) { return static_cast<std::int32_t>(std::trunc(metres * inverse)); };
  Gps().hasFix = 1;
  Gps().fix.x = view->GetCentreX() + 40;
  Gps().fix.y = view->GetCentreY() - 30;
  view->RunAction(20, nullptr);
  EXPECT_EQ(PlacedEnds().start[0], units(Gps().fix.x));
  EXPECT_EQ(PlacedEnds().start[1], units(Gps().fix.y));
  EXPECT_EQ(PlacedEnds().finish[0], 0) << "the start only";
  Gps().fix.x += 100;
  view->RunAction(19, nullptr);
  EXPECT_EQ(PlacedEnds().finish[0], units(Gps().fix.x));
  EXPECT_EQ(PlacedEnds().start[0], units(Gps().fix.x - 100));
}

TEST_F(ViewEndActions, SaveTheRouteRecordsItUnderTheNextFreeMadeUpName) {
  auto* net = dynamic_cast<EndsNet*>(view->GetRouteNet());
  ASSERT_NE(net, nullptr);
  const std::u16string file = folder.Path("town/cdf.pmr");
  net->saved.Load(file.c_str());
  RoutePoint p{};
  p.Set(100, 100, "a", nullptr);
  net->current.Add(&p);
  p.Set(900, 400, "b", nullptr);
  net->current.Add(&p);
  // Without both route ends there is nothing to record.
  view->RunAction(53, nullptr);
  EXPECT_EQ(net->saved.Routes().Count(), 0);
  PlacedEnds().start[0] = 100;
  PlacedEnds().finish[0] = 900;
  EXPECT_EQ(view->RunAction(53, nullptr), 0);
  EXPECT_EQ(view->RunAction(53, nullptr), 0);
  // Nothing asked: the file holds both under the first free numbers.
  SavedRouteList kept;
  ASSERT_EQ(kept.Load(file.c_str()), 0);
  ASSERT_EQ(kept.Routes().Count(), 2);
  auto name = [](const SavedRoute* r) {
    WCHAR wide[260] = {};
    ToWide(r->Name, static_cast<int>(std::strlen(r->Name)), wide, 260);
    return Utf16ToUtf8(wide);
  };
  EXPECT_EQ(name(kept.Routes()[0]), "Маршрут N   1");
  EXPECT_EQ(name(kept.Routes()[1]), "Маршрут N   2");
  EXPECT_EQ(kept.Routes()[1]->Count(), 2);
}

TEST_F(ViewActions, TheEndMenusPlaceTheirPopupAtTheButtonOrTheViewsBottomLeft) {
  ScreenPanelBase button;
  button.X1 = 100;
  button.Y1 = 150;
  view->RunAction(31, &button);
  ASSERT_EQ(driver.Popups().size(), 1u);
  POINT corner{100, 150};
  view->ClientToScreen(&corner);
  EXPECT_EQ(driver.Popups()[0].x, corner.x);
  EXPECT_EQ(driver.Popups()[0].y, corner.y);
  EXPECT_EQ(view->HoldSuppression, 1);
  const std::vector<UINT> finish = {cmd::kFinishAtTap,    cmd::kFinishAddress, cmd::kFinishObject,
                                    cmd::kFinishBookmark, cmd::kFinishCoords,  cmd::kFinishGps};
  std::vector<UINT> ids;
  for (const wm::MenuItemInfo& item : driver.Popups()[0].items) ids.push_back(item.id);
  EXPECT_EQ(ids, finish);
  EXPECT_EQ(Utf16ToUtf8(driver.Popups()[0].items[0].text), Utf16ToUtf8(txt::kEndOnMap.fallback));

  // From a key: the view's bottom left; the start's commands.
  view->RunAction(38, nullptr);
  ASSERT_EQ(driver.Popups().size(), 2u);
  RECT client{};
  view->GetClientRect(&client);
  POINT bottomLeft{0, client.bottom};
  view->ClientToScreen(&bottomLeft);
  EXPECT_EQ(driver.Popups()[1].x, bottomLeft.x);
  EXPECT_EQ(driver.Popups()[1].y, bottomLeft.y);
  EXPECT_EQ(driver.Popups()[1].items[5].id, cmd::kStartGps);
  EXPECT_EQ(driver.Popups()[1].flags & TPM_RETURNCMD, 0u) << "a choice comes as a command";
}

TEST_F(ViewActions, TheMainMenuIsTheFirstDropDownOfTheMenuBar) {
  view->RunAction(30, nullptr);
  ASSERT_EQ(driver.Popups().size(), 1u);
  CMenu* bar = frame->GetCommandBar().GetMenu();
  ASSERT_NE(bar, nullptr);
  CMenu* first = bar->GetSubMenu(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<int>(driver.Popups()[0].items.size()), first->GetMenuItemCount());
}

TEST_F(ViewActions, AChosenItemOfAnEndMenuRunsItsCommand) {
  // The finish menu's "GPS": the chosen item is answered as a menu command.
  driver.QueuePopupAnswer(cmd::kFinishGps);
  view->RunAction(31, nullptr);
  driver.PumpUntilIdle();
  ASSERT_EQ(driver.Popups().size(), 1u);
  EXPECT_EQ(driver.Popups()[0].answer, cmd::kFinishGps);
}

TEST_F(ViewActions, NextInterfaceViewPassesTheThreeScreenModes) {
  ASSERT_EQ(view->ScreenModes.Current, 0);
  struct Step {
    int mode, fullScreen, buttons;
  } steps[] = {{1, 1, 1}, {2, 1, 0}, {0, 0, 0}, {1, 1, 1}};
  for (const Step& s : steps) {
    EXPECT_EQ(view->RunAction(46, nullptr), 0);
    EXPECT_EQ(view->ScreenModes.Current, s.mode);
    EXPECT_EQ(view->FullScreen, s.fullScreen) << s.mode;
    EXPECT_EQ(Engine()->Panels->ShowButPanel, s.buttons) << s.mode;
  }
}

// A receiver with its table of scales by speed, which counts how often its
// settings were written.
struct ScaleScript {
  SpeedScaleTable table;
  GpsStatus status{};
  int saves = 0;
};
ScaleScript& Scales() {
  static ScaleScript script;
  return script;
}
class ScaleGps : public FakeGps {
 public:
  SpeedScaleTable* GetSpeedScale() override { return &Scales().table; }
  const GpsStatus* GetStatus() override { return &Scales().status; }
  int SaveSettings() override {
    ++Scales().saves;
    return 0;
  }
};
std::unique_ptr<GpsReceiverBase> MakeScaleGps(MapEngine*) { return std::make_unique<ScaleGps>(); }

// Its port switched on, as following the position needs.
class SwitchedOnPort : public GpsTickAccess {
 public:
  SwitchedOnPort() {
    port.SetDefaults();
    port.switchedOn = 1;
  }
  ComPortSettings* GetPortSettings() override { return &port; }
  ComPortSettings port{};
};
GpsTickAccess* ProvidePort(MapEngine*) {
  static SwitchedOnPort port;
  return &port;
}
GpsTickAccessProvider g_switchedOn{&ProvidePort};

class ViewScaleActions : public ViewActions {
 protected:
  void SetUp() override {
    Scales().table.SetDefaults();
    Scales().status = GpsStatus{};
    Scales().saves = 0;
    InstallService<GpsTickAccessProvider>(&g_switchedOn);
    makeGps = &MakeScaleGps;
    ViewActions::SetUp();
  }
};

TEST_F(ViewScaleActions, AutomaticScaleOnAndOff) {
  Gps().active = 1;
  Gps().hasFix = 1;
  Scales().status.Speed = 45;
  view->SetTrackingMode(1);
  view->SetZoom(1.0);
  ASSERT_EQ(Scales().table.Use, 0);
  // On: kept at once, and the scale of the speed taken at once.
  EXPECT_EQ(view->RunAction(54, nullptr), 0);
  EXPECT_EQ(Scales().table.Use, 1);
  EXPECT_EQ(Scales().saves, 1);
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  // Off: kept; the scale stays as it is.
  view->SetZoom(1.0);
  EXPECT_EQ(view->RunAction(54, nullptr), 0);
  EXPECT_EQ(Scales().table.Use, 0);
  EXPECT_EQ(Scales().saves, 2);
  EXPECT_DOUBLE_EQ(view->Zoom, 1.0);
}

// ---------------------------------------------------------------------------
// RunStateAction

TEST_F(ViewActions, StatesTellTheButtonsWhatIsOn) {
  struct Case {
    int code;
    int result, enabled, active;
  } cases[] = {
      {0, 0, 0, 0},   {1, -1, 0, 0},  {2, -1, 0, 0},  {27, 0, 0, 0},  {28, 0, 1, 0},  {29, 0, 1, 1},
      {30, 0, 1, 1},  {31, 0, 1, 0},  {38, 0, 1, 0},  {39, 0, 1, 1},  {52, 0, 1, 1},  {32, 0, 1, 0},
      {49, 0, 1, 1},  {50, 0, 1, 0},  {51, 0, 1, 0},  {41, 0, 1, 0},  {48, 0, 1, 0},  {59, -1, 0, 0},
      {60, -1, 0, 0}, {-1, -1, 0, 0}, {46, -1, 0, 0}, {53, -1, 0, 0}, {54, -1, 0, 0},
  };
  view->SetTrackingMode(1);
  for (const Case& c : cases) {
    int e = 7, a = 7;
    EXPECT_EQ(view->RunStateAction(c.code, &e, &a), c.result) << c.code;
    EXPECT_EQ(e, c.enabled) << c.code;
    EXPECT_EQ(a, c.active) << c.code;
  }
  // A tap-mode action is on while its mode is.
  view->Mode = kTapFragment;
  int fe = 0, fa = 0;
  EXPECT_EQ(view->RunStateAction(48, &fe, &fa), 0);
  EXPECT_EQ(fa, 1);
  view->Mode = kTapMoveMap;
  // Hidden, the zoom slider's button shows off; without panels neither is
  // available.
  Panel(kPanelZoomSlider)->Show = 0;
  int e = 0, a = 0;
  view->RunStateAction(29, &e, &a);
  EXPECT_EQ(a, 0);
  Engine()->Panels->ShowAllPanel = 0;
  view->RunStateAction(29, &e, &a);
  EXPECT_EQ(e, 0);
}

// ---------------------------------------------------------------------------
// Keys

TEST_F(ViewActions, ApplicationKeysAreHotKeysAndActOnTheirRelease) {
  // The four named keys and their defaults are hot keys of the view.
  std::vector<UINT> keys;
  for (const wm::HotKeyInfo& k : wm::GetHotKeys()) {
    EXPECT_EQ(k.hwnd, view->GetSafeHwnd());
    EXPECT_EQ(k.modifiers, MOD_WIN);
    keys.push_back(k.vk);
  }
  EXPECT_EQ(keys, (std::vector<UINT>{0xC1, 0xC2, 0xC3, 0xC4}));
  // The press is the hot key's and runs nothing; the release zooms.
  driver.KeyDown(VK_APP1);
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
  driver.KeyUp(VK_APP1);
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  driver.Key(VK_APP2);
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
  // A hot key message alone runs nothing.
  view->SendMessage(WM_HOTKEY, 2, MAKELPARAM(MOD_WIN, VK_APP1));
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
  // A release without its transition flags is no release.
  view->RunKeyAction(VK_APP1, 1, 0);
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
}

TEST_F(ViewActions, CursorKeysMoveTheMapThroughTheirDefaults) {
  view->SetFocus();
  const double cx = view->GetCentreX();
  driver.Key(VK_LEFT);
  EXPECT_NEAR(view->GetCentreX(), cx - 0.85 * view->PageW, 1e-6);
  driver.Key(VK_RIGHT);
  EXPECT_NEAR(view->GetCentreX(), cx, 1e-6);
}

TEST_F(ViewActions, SwitchedOffNoKeyRunsAnythingAndTheBindingsAreStored) {
  auto* table = dynamic_cast<HardKeyTable*>(Engine()->HardKeys.get());
  ASSERT_NE(table, nullptr);
  table->Enabled = 0;
  table->At(0)->Action = 2;  // APP1 zooms out
  view->RegisterHotKeys();
  EXPECT_TRUE(wm::GetHotKeys().empty());
  view->RunKeyAction(VK_APP1, 1, HIWORD(KF_PREVIOUS_STATE | KF_TRANSITION));
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
  Close();
  const std::string settings = folder.ReadText("setglb.txt");
  EXPECT_EQ(SettingValue(settings, "HardKeyOnOff"), "0");
  EXPECT_EQ(SettingValue(settings, "HardKey00C1"), "2");
  EXPECT_EQ(SettingValue(settings, "HardKey0025"), "5");
  Reopen();
  auto* again = dynamic_cast<HardKeyTable*>(Engine()->HardKeys.get());
  EXPECT_EQ(again->Enabled, 0);
  EXPECT_EQ(again->Find(0xC1)->Action, 2);
}

// ---------------------------------------------------------------------------
// Panel settings

TEST_F(ViewActions, PanelsKeepTheirPlacesAndStackingOverTenRuns) {
  ScreenPanelBase* bar = Panel(kPanelScaleBar);
  bar->X1 = 17;
  bar->Y1 = 23;
  Engine()->Panels->BringToFront(bar);
  for (int run = 0; run < 10; ++run) {
    Close();
    Reopen();
  }
  bar = Panel(kPanelScaleBar);
  EXPECT_EQ(bar->X1, 17);
  EXPECT_EQ(bar->Y1, 23);
  EXPECT_EQ(Engine()->Panels->At(0), bar);
  const std::string settings = folder.ReadText("setglb.txt");
  EXPECT_EQ(SettingValue(settings, "Pan004_000X1"), "17");
  EXPECT_EQ(SettingValue(settings, "Pan003_000DY"), "180");
  EXPECT_EQ(SettingValue(settings, "Pan006_005Val"), "30") << "the first button";
}

}  // namespace

namespace {

TEST_F(ViewActions, StatusTextsAreShownInTheTextLineAtOnce) {
  auto* line = dynamic_cast<TextLinePanel*>(Panel(kPanelTextLine));
  ASSERT_NE(line, nullptr);
  // In the window, where the scroll bars leave room for it.
  line->Y1 = 100;
  view->ShowStatusText(u"Речная улица", 0, 0);
  EXPECT_EQ(std::u16string(line->Text), u"Речная улица");
  // Drawn on the window without a paint: the box's grey is there.
  EXPECT_EQ(ViewPixel(line->X1 + line->DX / 2, line->Y1 + 2), line->Color1);
  // Not while the guidance screen is shown, nor while the line is hidden.
  view->SetTrackingMode(3);
  view->SetPanelText(u"другая");
  EXPECT_EQ(std::u16string(line->Text), u"Речная улица");
  // A new mode clears the status line, and the text line with it.
  view->SetTrackingMode(0);
  EXPECT_EQ(line->Text[0], 0);
  line->Show = 0;
  view->SetPanelText(u"другая");
  EXPECT_EQ(line->Text[0], 0);
}

}  // namespace
