// The action dispatcher: every action of a button, a hardware key or a popup
// ends here; the actions' states for the buttons; the main menu and the
// route-end menus as popups; the panels shown, hidden and arranged; the
// tracking mode's toggles.
#include <iterator>

#include "app/main_frame.h"
#include "app/view/quor_view.h"
#include "app/view/view_tick.h"
#include "core/modal_guard.h"
#include "core/resstring.h"
#include "gps/gps_receiver_base.h"
#include "gps/route_guide_base.h"
#include "mapdata/map_engine.h"
#include "platform/fw/control_bars.h"
#include "platform/fw/menu.h"
#include "platform/wm/winuser.h"
#include "res/command_ids.h"
#include "res/strings_app.h"
#include "routing/route_net_base.h"
#include "ui/panel_list.h"

namespace {

// The actions that run a command of the view, as a menu command would but
// without its update rule.
struct CommandAction {
  int action;
  // No row may hold 0 here, because CommandOf returns 0 for an action it does not find.
  UINT command;
};

// RunAction searches this table before its switch, so a number listed here must not also get a
// case there: that case would never run. Action 12, for instance, sends cmd::kGeneralSearch and
// returns.
constexpr CommandAction kCommandActions[] = {
    {12, cmd::kGeneralSearch},    {13, cmd::kAddressSearch}, {14, cmd::kDatabaseSearch}, {15, cmd::kBookmarkSearch},
    {16, cmd::kHardKeys},         {21, cmd::kCoordSearch},   {23, cmd::kTrafficPort},    {24, cmd::kJamDisplay},
    {25, cmd::kGuidanceSettings}, {26, cmd::kGpsSetup},      {27, cmd::kDeleteRoute},    {40, cmd::kHelp},
    {41, cmd::kAddBookmark},      {42, cmd::kStartAtTap},    {43, cmd::kFinishAtTap},    {45, cmd::kViewDialog},
    {47, cmd::kEditEdge},         {48, cmd::kCutFragment},   {55, cmd::kAddRoutePoint},
};

// The actions whose state is that of their command.
constexpr CommandAction kStateCommands[] = {
    {41, cmd::kAddBookmark}, {42, cmd::kStartAtTap},  {43, cmd::kFinishAtTap},
    {47, cmd::kEditEdge},    {48, cmd::kCutFragment}, {55, cmd::kAddRoutePoint},
};

// The search runs from the front, so the first row would win if an action were listed twice. The
// callers test the result in an if, where 0 sends them on to their other cases.
UINT CommandOf(const CommandAction* table, std::size_t count, int action) {
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].action == action) return table[i].command;
  }
  return 0;
}

// The six ways to place a route end: text, then the command for the start
// and for the finish.
struct EndItem {
  // Only the address of the text entry is kept; ShowEndMenu loads the string each time it builds
  // the menu.
  const TextEntry* text;
  UINT start;
  UINT finish;
};

// The order of the rows is the order of the items in the popup.
constexpr EndItem kEndItems[] = {
    {&txt::kEndOnMap, cmd::kStartAtTap, cmd::kFinishAtTap},
    {&txt::kEndAtAddress, cmd::kStartAddress, cmd::kFinishAddress},
    {&txt::kEndAtObject, cmd::kStartObject, cmd::kFinishObject},
    {&txt::kEndAtBookmark, cmd::kStartBookmark, cmd::kFinishBookmark},
    {&txt::kEndAtCoords, cmd::kStartCoords, cmd::kFinishCoords},
    {&txt::kEndAtGps, cmd::kStartGps, cmd::kFinishGps},
};

// The panel type that an action shows or hides.
int PanelTypeOf(int action) {
  switch (action) {
    case 29:
      return kPanelZoomSlider;
    case 33:
      return kPanelGpsGauge;
    case 34:
      return kPanelScaleBar;
    case 35:
      return kPanelTextLine;
    case 36:
      return kPanelButton;
    default:
      return 0;
  }
}

}  // namespace

// Gives -1 only for a number outside 0 to 59; an accepted number gives 0 even when its work could
// not be done. The panel matters only to actions 30, 31 and 38, which open a popup at its corner,
// and it may be null.
int CQuorView::RunAction(int action, ScreenPanelBase* panel) {
  if (action < 0 || action > 59) return -1;
  const double cx = GetCentreX();
  const double cy = GetCentreY();
  // A pan moves the centre by 85 percent of the page, so consecutive pictures overlap by 15
  // percent: with PageW at 1000 the step is 850 and 150 stay in sight.
  const double stepX = PageW * 0.85;
  const double stepY = PageH * 0.85;
  if (const UINT command = CommandOf(kCommandActions, std::size(kCommandActions), action)) {
    // The command is offered to the frame first, so that handlers outside the view can take it
    // too; without a frame the view routes it itself. The answer of OnCmdMsg is dropped, so an
    // unhandled command also ends in 0.
    CMainFrame* frame = ::GetMainFrame();
    if (frame != nullptr) {
      frame->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    } else {
      OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
    }
    return 0;
  }
  switch (action) {
    case 1:
      ZoomIn();
      break;
    case 2:
      ZoomOut();
      break;
    case 3:
      // Map y grows upwards, as FollowPosition also takes it, so action 3 adds the step and action
      // 4 subtracts it.
      MoveMapStep(cx, cy + stepY);
      RedrawNow();
      break;
    case 4:
      MoveMapStep(cx, cy - stepY);
      RedrawNow();
      break;
    case 5:
      MoveMapStep(cx - stepX, cy);
      RedrawNow();
      break;
    case 6:
      MoveMapStep(cx + stepX, cy);
      RedrawNow();
      break;
    case 7:
      ToggleFullScreen();
      break;
    case 8:
      SetTrackingMode(1);
      break;
    case 9:
      SetTrackingMode(2);
      break;
    case 10:
      SetTrackingMode(3);
      break;
    case 11:
      SetTrackingMode(0);
      break;
    case 17:
    case 18:
      // In this pair and the next the higher number passes 1 and the lower 0.
      SetRouteEndByBookmark(action == 18 ? 1 : 0);
      break;
    case 19:
    case 20:
      SetRouteEndAtGps(action == 20 ? 1 : 0);
      break;
    case 22:
      FitRoute();
      break;
    case 28:
      ToggleTurnPanel();
      break;
    case 29:
    case 33:
    case 34:
    case 35:
    case 36:
      // The value -1 makes ShowPanelPage flip the present state instead of setting a given one.
      ShowPanelPage(PanelTypeOf(action), 0, -1);
      break;
    case 37:
      ShowPanelPage(-1, 0, 0);
      break;
    case 30:
      ShowMainMenu(panel);
      break;
    case 31:
      ShowEndMenu(0, panel);
      break;
    case 38:
      ShowEndMenu(1, panel);
      break;
    case 32:
      ToggleHeadingUp();
      break;
    case 39:
      Exit();
      break;
    case 44:
      Minimise();
      break;
    case 49:
      // Actions 49 to 51 fall back to mode 0 when their mode is already on, whereas 8 to 11 set
      // theirs outright.
      ToggleTrackingMode(1);
      break;
    case 50:
      ToggleTrackingMode(2);
      break;
    case 51:
      ToggleTrackingMode(3);
      break;
    case 52:
      CycleTrackingMode();
      break;
    case 46:
      CycleScreenMode();
      break;
    case 53:
      RecordRoute(0);
      break;
    case 54:
      ToggleAutoScale();
      break;
    case 56:
      FitToRoute();
      break;
    case 58:
      ApplyGpsSetting();
      break;
    case 57:
      AddBookmark();
      break;
    case 59:
      LayoutButtonPanel();
      RedrawNow();
      break;
    default:
      // 0: nothing.
      break;
  }
  return 0;
}

// Either output pointer may be null. An action without a state gives -1, and the outputs are still
// written, as 0, so a caller never reads stale values.
int CQuorView::RunStateAction(int action, int* enabled, int* active) {
  int e = 0, a = 0, result = 0;
  MapEngine* engine = GetEngine();
  PanelListBase* panels = engine != nullptr ? engine->Panels.get() : nullptr;
  switch (action) {
    case 0:
      break;
    case 27:
      if (engine != nullptr && engine->Routes != nullptr && engine->Routes->GetLoadStatus() == 0) {
        // One placed end is enough: a start X of 5 with a finish X of 0 gives 1.
        a = engine->Routes->GetStartX() > 0 || engine->Routes->GetFinishX() > 0 ? 1 : 0;
      }
      break;
    case 28:
    case 29:
      // While ShowAllPanel is 0 both states stay 0, whatever the panel's own Show says.
      if (panels != nullptr && panels->ShowAllPanel != 0) {
        e = 1;
        const ScreenPanelBase* p = panels->Find(action == 28 ? kPanelGuide : kPanelZoomSlider, 0);
        a = p != nullptr && p->Show != 0 ? 1 : 0;
      }
      break;
    case 30:
    case 39:
    case 40:
    case 44:
    case 45:
    case 52:
      e = a = 1;
      break;
    case 31:
    case 38:
      e = 1;
      break;
    case 32:
    case 49:
    case 50:
    case 51:
      if (engine != nullptr && engine->Gps != nullptr) {
        e = 1;
        // Subtracting 48 turns 49, 50 and 51 into modes 1, 2 and 3. Action 32 is the heading-up
        // toggle and so shares mode 2 with action 50.
        const int mode = action == 32 ? 2 : action - 48;
        a = GetTrackingMode() == mode ? 1 : 0;
      }
      break;
    default:
      if (const UINT command = CommandOf(kStateCommands, std::size(kStateCommands), action)) {
        if (engine != nullptr) {
          BOOL on = FALSE;
          int checked = 0;
          // The results start as off, and any non-zero answer is reduced to 1 for the caller.
          QueryCommand(command, &on, &checked);
          e = on ? 1 : 0;
          a = checked != 0 ? 1 : 0;
        }
      } else {
        result = -1;
      }
      break;
  }
  if (enabled != nullptr) *enabled = e;
  if (active != nullptr) *active = a;
  return result;
}

// ---------------------------------------------------------------------------
// Popup menus

void CQuorView::TrackPopupAt(CMenu* menu, ScreenPanelBase* panel) {
  POINT point{0, 0};
  if (panel != nullptr) {
    // The panel's corner is in client coordinates, like the fallback below, so the single
    // ClientToScreen call serves both.
    point = POINT{panel->X1, panel->Y1};
  } else if (m_hWnd != nullptr) {
    RECT client{};
    GetClientRect(&client);
    point = POINT{client.left, client.bottom};
  }
  if (m_hWnd != nullptr) CWnd::ClientToScreen(&point);
  // The stylus release that follows is the popup's.
  HoldSuppression = 1;
  // The owner receives the WM_COMMAND of the chosen item, so the frame is preferred and the view
  // stands in only without one.
  CWnd* owner = ::GetMainFrame();
  // The call returns only once the popup is closed, which lets ShowEndMenu keep its menu in a
  // local variable.
  menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, point.x, point.y, owner != nullptr ? owner : this);
}

void CQuorView::ShowMainMenu(ScreenPanelBase* panel) {
  CMainFrame* frame = ::GetMainFrame();
  if (frame == nullptr || frame->GetCommandBar().m_hWnd == nullptr) return;
  // The submenu belongs to the command bar's menu and is only borrowed here, so it must not be
  // destroyed.
  CMenu* bar = frame->GetCommandBar().GetMenu();
  CMenu* first = bar != nullptr ? bar->GetSubMenu(0) : nullptr;
  if (first == nullptr) return;
  TrackPopupAt(first, panel);
}

// A non-zero which builds the menu for the start, 0 the one for the finish; the texts are the same
// and only the commands differ.
void CQuorView::ShowEndMenu(int which, ScreenPanelBase* panel) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const EndItem& item : kEndItems) {
    ResString text;
    text.Load(*item.text);
    // AppendMenu copies the string, so the text may go out of scope at the end of each round.
    menu.AppendMenu(MF_STRING, which != 0 ? item.start : item.finish, text.GetText());
  }
  TrackPopupAt(&menu, panel);
}

// ---------------------------------------------------------------------------
// Panels

void CQuorView::ShowPanelPage(int type, int index, int value) {
  // A negative value flips the state; otherwise its lowest bit decides, so 3 shows and 2 hides.
  // Type -1 ignores both index and value and can only switch the panels on.
  MapEngine* engine = GetEngine();
  PanelListBase* list = engine != nullptr ? engine->Panels.get() : nullptr;
  if (list == nullptr) return;
  if (type == -1) {
    list->ShowAllPanel = 1;
  } else if (type == kPanelButton) {
    list->ShowButPanel = value < 0 ? (list->ShowButPanel != 0 ? 0 : 1) : (value & 1);
  } else {
    ScreenPanelBase* panel = list->Find(type, index);
    if (panel == nullptr) return;
    // Taking 1 away and keeping the lowest bit flips the flag: 1 becomes 0, and 0 becomes -1,
    // whose lowest bit is 1.
    panel->Show = value < 0 ? ((panel->Show - 1) & 1) : (value & 1);
    // A panel coming into view is put in front and pulled inside the client area, since the window
    // may have changed size while it was hidden.
    if (panel->Show != 0) {
      list->BringToFront(panel);
      RECT client{0, 0, 0, 0};
      if (m_hWnd != nullptr) GetClientRect(&client);
      ClampPanelInto(panel, client.left, client.top, client.right, client.bottom);
    }
  }
  RedrawNow();
}

void CQuorView::LayoutButtonPanel() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->GetSettings() == nullptr || engine->Panels == nullptr) return;
  // This area is used only while the view has no window to measure.
  RECT area{0, 0, 240, 240};
  if (m_hWnd != nullptr) GetClientRect(&area);
  engine->Panels->ClampAll(area.left, area.top, area.right, area.bottom);
  engine->Panels->SetMoveAll(1);
}

void CQuorView::ToggleTurnPanel() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Guide == nullptr) return;
  // The panel belongs to the guide, not to the engine's list, so ShowPanelPage is not used for it.
  if (ScreenPanelBase* panel = engine->Guide->GetPanel()) panel->Show = panel->Show != 0 ? 0 : 1;
  RedrawNow();
}

// ---------------------------------------------------------------------------
// GPS

void CQuorView::ApplyGpsSetting() {
  // Enter and Leave must stay paired, so the code between them has no early return.
  ModalGuard::Enter();
  MapEngine* engine = GetEngine();
  GpsReceiverBase* gps = engine != nullptr ? engine->Gps.get() : nullptr;
  GpsPortSettings* settings = gps != nullptr ? gps->GetPortSettings() : nullptr;
  if (settings != nullptr) {
    if (settings->Port.switchedOn == 0) {
      // A replay that is already running is left alone; with ReplayOn at 0 GpsOn is called even if
      // the receiver is active, so that changed settings take effect.
      gps->Close();
    } else if (settings->ReplayOn == 0 || gps->IsActive() == 0) {
      GpsOn(GetGpsTickAccess(engine));
    }
    Invalidate();
  }
  ModalGuard::Leave();
}

// ---------------------------------------------------------------------------
// Tracking mode

void CQuorView::ToggleTrackingMode(int k) {
  const int present = GetTrackingMode();
  // With mode 2 present, k = 2 gives 0 and k = 3 gives 3; a k outside 1 to 3 also gives 0.
  const int mode = k >= 1 && k <= 3 && present != k ? k : 0;
  SetTrackingMode(mode);
  RedrawNow();
}

void CQuorView::CycleTrackingMode() {
  int mode = GetTrackingMode() + 1;
  // The cycle runs 0, 1, 2, 3 and back to 0.
  if (mode < 0 || mode > 3) mode = 0;
  SetTrackingMode(mode);
  RedrawNow();
}

void CQuorView::ToggleHeadingUp() {
  int mode = 2;
  if (GetTrackingMode() == 2) {
    // SetTrackingMode stored this value when the present mode was set. Coming from 1 the toggle
    // returns to 1; a stored 3, or a 2 left by setting mode 2 twice, leads to 0.
    mode = PrevTrackingMode;
    if (mode == -1 || mode == 2 || mode == 3) mode = 0;
  }
  SetTrackingMode(mode);
  RedrawNow();
}
