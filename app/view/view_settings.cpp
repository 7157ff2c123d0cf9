// The view's own settings keys: loaded once a map set is open, stored when
// it closes.
#include "app/main_frame.h"
#include "app/taskbar.h"
#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/settings.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/win_app.h"
#include "platform/shell/shell.h"
#include "render/map_renderer_base.h"
#include "routing/route_net_base.h"
#include "routing/traffic_jams.h"
#include "routing/traffic_receiver_base.h"
#include "ui/panel_list.h"
#include "ui/screen_modes.h"

namespace {

constexpr int kAuto = 0;  // file chosen by the global key table

int ReadInt(SettingsPair* pair, const char* key, int defaultValue) {
  return ReadIntKey(pair, key, nullptr, defaultValue, kAuto);
}

// The road graph's style keys in their order: a width or switch, or a
// colour.
struct StyleKey {
  const char* key;
  std::int32_t RouteNetStyle::*value;
  COLORREF RouteNetStyle::*colour;
};
constexpr StyleKey kStyleKeys[] = {
    {"Graf_Width", &RouteNetStyle::EdgeWidth, nullptr},
    {"Graf_Color", nullptr, &RouteNetStyle::EdgeColour},
    {"Graf_WidthProb", &RouteNetStyle::JammedWidth, nullptr},
    {"Graf_ColorProb", nullptr, &RouteNetStyle::JammedColour},
    {"Graf_WidthSel", &RouteNetStyle::SelectedWidth, nullptr},
    {"Graf_ColorSel", nullptr, &RouteNetStyle::SelectedColour},
    {"Graf_WidthMarsh", &RouteNetStyle::RouteWidth, nullptr},
    {"Graf_ColorMarsh", nullptr, &RouteNetStyle::RouteColour},
    {"ShowZaklGraf", &RouteNetStyle::ShowMarkSigns, nullptr},
    {"ShowTextZaklGraf", &RouteNetStyle::ShowMarkNames, nullptr},
    {"ShowStrelkaGraf", &RouteNetStyle::ShowArrows, nullptr},
};
constexpr const char* kUnusedEndKeys[] = {"Graf_SetXS", "Graf_SetYS", "Graf_SetXF", "Graf_SetYF"};

bool InRouterRange(int value) { return value >= 0 && value <= 2; }

// The road graph's display and the router's switches (the traffic keys are
// LoadSaveJamKeys').
void LoadRouteNetKeys(RouteNetBase* net, SettingsPair* pair, int tapMode) {
  if (tapMode == kTapEdgeEdit) net->SetShowNet(1);
  const int avoid = ReadInt(pair, "Graf_Prbka", 0) != 0 ? 1 : 0;
  for (const char* key : kUnusedEndKeys) ReadInt(pair, key, -1);
  const int cost = ReadInt(pair, "Graf_CritMarsh", 0);
  if (InRouterRange(cost)) net->CostMode = cost;
  const int vehicle = ReadInt(pair, "Graf_TypeTransp", 0);
  if (InRouterRange(vehicle)) net->VehicleKind = vehicle;
  RouteNetStyle* style = net->GetNetStyle();
  if (style != nullptr) {
    for (const StyleKey& k : kStyleKeys) {
      if (k.value != nullptr) {
        style->*k.value = ReadInt(pair, k.key, style->*k.value);
      } else {
        ReadColourKey(pair, k.key, &(style->*k.colour), style->*k.colour, kAuto);
      }
    }
  }
  net->SetAvoidJamFlag(avoid);
}

void StoreRouteNetKeys(RouteNetBase* net, SettingsPair* pair) {
  if (const RouteNetStyle* style = net->GetNetStyle()) {
    for (const StyleKey& k : kStyleKeys) {
      if (k.value != nullptr) {
        SetSettingInt(pair, k.key, style->*k.value, kAuto);
      } else {
        WriteColourKey(pair, k.key, style->*k.colour, kAuto);
      }
    }
  }
  SetSettingInt(pair, "Graf_Prbka", net->GetAvoidJamFlag() != 0 ? 1 : 0, kAuto);
  SetSettingInt(pair, "Graf_CritMarsh", net->CostMode, kAuto);
  SetSettingInt(pair, "Graf_TypeTransp", net->VehicleKind, kAuto);
}

}  // namespace

void CQuorView::LoadSettings(int flag) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;
  SettingsPair* pair = engine->GetSettings();
  if (pair == nullptr) return;
  if (flag != 0) {
    LoadViewSettings(engine, pair);
  } else {
    StoreViewSettings(engine, pair);
  }
}

void CQuorView::LoadViewSettings(MapEngine* engine, SettingsPair* pair) {
  DrawState = 0;

  ShowStatusGPS = GetSettingInt(pair, "ShowStatusGPS", ShowStatusGPS, 1, kAuto);
  TickShowStatusGPS = static_cast<DWORD>(
      GetSettingInt(pair, "TickShowStatusGPS", static_cast<int>(TickShowStatusGPS), 1, kAuto));
  Tracker.MaxMouseDelta = GetSettingInt(pair, "MaxMouseDelta", Tracker.MaxMouseDelta, 1, kAuto);
  if (Tracker.MaxMouseDelta < 1) Tracker.MaxMouseDelta = 1;
  SleepOff = GetSettingInt(pair, "SleepOff", 1, 1, kAuto);
  EnableDlgStreet = GetSettingInt(pair, "EnableDlgStreet", 1, 1, kAuto);
  EnableDlgRadioProb = GetSettingInt(pair, "EnableDlgRadioProb", 1, 1, kAuto);

  // Each read value becomes the tap mode and pushes the old one back.
  const int modeBak = ReadInt(pair, "CQuorView_ModeBak", kTapMoveMap);
  ModeBak = Mode;
  Mode = modeBak;
  const int mode = ReadInt(pair, "CQuorView_Mode", kTapMoveMap);
  ModeBak = Mode;
  Mode = mode;

  if (RouteNetBase* net = GetRouteNet()) LoadRouteNetKeys(net, pair, Mode);

  // The GPS switches; a receiver switched on is opened (it shows its own
  // message when it cannot be), and a failed open asks for a redraw.
  bool redraw = false;
  if (GpsReceiverBase* gps = engine->Gps.get()) {
    gps->SetFlagStartGPS(ReadInt(pair, "FlagStartGPS", 0));
    gps->SetFlagFinishGPS(ReadInt(pair, "FlagFinishGPS", 0));
    gps->SetOnOff(GetSettingInt(pair, "FlagOnOffGPS", 1, 1, kAuto));
    if (gps->GetOnOff() != 0 && gps->IsActive() == 0 && GpsOn(GetGpsTickAccess(engine)) != 0) redraw = true;
  }
  // The traffic receiver switched on opens its port; OpenPort says when it
  // cannot and always asks for the redraw.
  UpiReceiverBase* traffic = engine->TrafficReceiver.get();
  if (traffic != nullptr && traffic->IsEnabled() != 0 && traffic->OpenPort() != 0) redraw = true;
  if (redraw) RedrawNow();

  // The panels' places and switches, stacked as they were stored.
  if (engine->Panels != nullptr) {
    engine->Panels->Settings(pair, 1);
    engine->Panels->SortByZ();
  }
  // The guide's two switches.
  if (engine->Guide != nullptr) {
    engine->Guide->SetVoiceSwitch(ReadInt(pair, "FlagSpeekESC", 1));
    engine->Guide->SetReplanSwitch(ReadInt(pair, "FlagContrESC", 1));
  }

  engine->RefreshButtonPanels();

  const double mapX = GetSettingDouble(pair, "MapX", GetMapWidth() * 0.5, kAuto);
  const double mapY = GetSettingDouble(pair, "MapY", GetMapHeight() * 0.5, kAuto);
  const double mapScale = GetSettingDouble(pair, "MapScale", 1.0, kAuto);
  FullScreen = ReadInt(pair, "FullScreen", 0);
  ShowScrollBarFullScreen = ReadInt(pair, "ShowScrollBarFullScreen", 0);
  ShowScrollBar = ReadInt(pair, "ShowScrollBar", 1);
  ShowScrollBarBak = ReadInt(pair, "ShowScrollBarBak", 0);

  ApplyScrollBars();
  LayoutScrollBars();
  SetZoom(mapScale);

  CMainFrame* frame = ::GetMainFrame();
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->GetWindowRect(&frame->WorkArea);
  if (FullScreen != 1) {
    RedrawNow();
  } else if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
    HWND main = frame->GetSafeHwnd();
    frame->Invalidate(TRUE);
    frame->UpdateWindow();
    SHFullScreen(main, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
    ShowTaskBar(0);
    SHSipPreference(main, SIP_FORCEDOWN);
    SHFullScreen(main, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    RedrawNow();
    frame->SetFullScreen(0);
    LayoutScrollBars();
    SetZoom(mapScale);
  }

  double x = mapX;
  double y = mapY;
  ScrollXY::ScrollTo(x, y);

  SetTrackingMode(ReadInt(pair, "ModeMap", 1));
  PrevTrackingMode = ReadInt(pair, "ModeMapBak", 0);
  // The jam keys; the jams applied when they are shown or used.
  if (RouteNetBase* net = GetRouteNet(); net != nullptr && LoadSaveJamKeys(net, pair, 1) == 0) {
    if (net->GetJamKind() > 0 || net->GetUseJams() > 0) net->ApplyJams();
  }
  // The route net's current route: planned again, or its ends restored.
  // After the tracking mode, which empties the status line, so that the
  // route's length stays there.
  RestoreCurrentRoute();

  // The three screen modes, and the selected one made live.
  SyncButtonFlags();
  ViewLayout(&ScreenModes, pair, 1);
  ApplyScreenMode(PanelList::kAllPanels);

  DrawState = 1;
  Invalidate();
}

void CQuorView::StoreViewSettings(MapEngine* engine, SettingsPair* pair) {
  // The live state is the selected mode's before the modes are stored.
  CaptureScreenMode(-1);
  ViewLayout(&ScreenModes, pair, 0);
  if (engine->Renderer != nullptr) WriteColourKey(pair, "BGColor", engine->Renderer->GetBackColor(), kAuto);
  if (engine->Panels != nullptr) {
    engine->Panels->RenumberZ();
    engine->Panels->Settings(pair, 0);
  }
  SetSettingInt(pair, "ShowStatusGPS", ShowStatusGPS, kAuto);
  SetSettingInt(pair, "TickShowStatusGPS", static_cast<int>(TickShowStatusGPS), kAuto);
  SetSettingInt(pair, "MaxMouseDelta", Tracker.MaxMouseDelta, kAuto);
  SetSettingInt(pair, "FullScreen", FullScreen, kAuto);
  SetSettingInt(pair, "ShowScrollBar", ShowScrollBar, kAuto);
  SetSettingInt(pair, "ShowScrollBarBak", ShowScrollBarBak, kAuto);
  SetSettingInt(pair, "ShowScrollBarFullScreen", ShowScrollBarFullScreen, kAuto);
  SetSettingInt(pair, "CQuorView_ModeBak", ModeBak, kAuto);
  SetSettingInt(pair, "CQuorView_Mode", Mode, kAuto);
  if (AfxGetMainWnd() != nullptr) SetSettingInt(pair, "CarMode", 0, kAuto);
  SetSettingDouble(pair, "MapX", X, kAuto);
  SetSettingDouble(pair, "MapY", Y, kAuto);
  SetSettingDouble(pair, "MapScale", Zoom, kAuto);
  if (RouteNetBase* net = GetRouteNet()) StoreRouteNetKeys(net, pair);
  LoadSaveJamKeys(GetRouteNet(), pair, 0);
  if (GpsReceiverBase* gps = engine->Gps.get()) {
    SetSettingInt(pair, "FlagOnOffGPS", gps->GetOnOff(), kAuto);
    SetSettingInt(pair, "FlagStartGPS", gps->GetFlagStartGPS(), kAuto);
    SetSettingInt(pair, "FlagFinishGPS", gps->GetFlagFinishGPS(), kAuto);
    gps->SaveSettings();
  }
  if (engine->Guide != nullptr) {
    SetSettingInt(pair, "FlagSpeekESC", engine->Guide->GetVoiceSwitch(), kAuto);
    SetSettingInt(pair, "FlagContrESC", engine->Guide->GetReplanSwitch(), kAuto);
  }
  SetSettingInt(pair, "ModeMap", GetTrackingMode(), kAuto);
  SetSettingInt(pair, "ModeMapBak", PrevTrackingMode, kAuto);
}
