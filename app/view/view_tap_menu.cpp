// The tap-and-hold popup of frequent commands.
#include "app/main_frame.h"
#include "app/view/quor_view.h"
#include "core/resstring.h"
#include "platform/fw/menu.h"
#include "platform/wm/winuser.h"
#include "res/strings_app.h"

namespace {

// The kind decides how ShowTapMenu treats a row: kAlways is enabled and unchecked, kState is
// greyed or ticked as the command's update handler says, kIfEnabled is left out when disabled, and
// kDatabase is greyed when there is no database.
struct TapMenuItem {
  UINT command;  // 0: a separator
  const TextEntry* text;
  enum Kind { kAlways, kState, kIfEnabled, kDatabase } kind;
};

// Rows appear in this order. Separators have no text, so the command must be tested for 0 before
// the text is read.
constexpr TapMenuItem kTapMenu[] = {
    {kCmdObjectInfo, &txt::kTapObjectInfo, TapMenuItem::kDatabase},
    {0, nullptr, TapMenuItem::kAlways},
    {32797, &txt::kTipCutFragment, TapMenuItem::kState},
    {32848, &txt::kTapGeneralSearch, TapMenuItem::kIfEnabled},
    {32814, &txt::kTapSetBookmark, TapMenuItem::kState},
    {0, nullptr, TapMenuItem::kAlways},
    {32825, &txt::kTapStart, TapMenuItem::kState},
    {32826, &txt::kTapFinish, TapMenuItem::kState},
    {32809, &txt::kTapEditEdge, TapMenuItem::kState},
    {0, nullptr, TapMenuItem::kAlways},
    {32860, &txt::kTapGpsSetup, TapMenuItem::kState},
    {32853, &txt::kTapGuidance, TapMenuItem::kAlways},
    {0, nullptr, TapMenuItem::kAlways},
    {32886, &txt::kTapView, TapMenuItem::kAlways},
    {0, nullptr, TapMenuItem::kAlways},
    {32879, &txt::kTapHardKeys, TapMenuItem::kAlways},
    {0, nullptr, TapMenuItem::kAlways},
    {kCmdMinimise, &txt::kTapMinimise, TapMenuItem::kAlways},
    {kCmdExit, &txt::kTapExit, TapMenuItem::kAlways},
};

// After these the view hides the taskbar again when in full screen.
bool ReappliesFullScreen(UINT id) {
  return id == kCmdObjectInfo || id == 32848 || id == 32853 || id == 32860 || id == 32879 || id == 32886;
}

}  // namespace

void CQuorView::QueryCommand(UINT id, BOOL* enabled, int* checked) {
  CMainFrame* frame = ::GetMainFrame();
  // Asks from the main frame, where a chosen command is also sent, so the state shown comes from
  // the same route; without a frame both start at the view.
  CCmdTarget* target = frame != nullptr ? static_cast<CCmdTarget*>(frame) : static_cast<CCmdTarget*>(this);
  *enabled = FALSE;
  *checked = 0;
  QueryCommandState(target, id, enabled, checked, TRUE);
}

void CQuorView::ShowTapMenu(int x, int y) {
  POINT point{x, y};
  // Taps come in client coordinates, but TrackPopupMenu places the menu in screen coordinates.
  if (m_hWnd != nullptr) CWnd::ClientToScreen(&point);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const TapMenuItem& item : kTapMenu) {
    if (item.command == 0) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    BOOL enabled = TRUE;
    int checked = 0;
    if (item.kind == TapMenuItem::kDatabase) {
      enabled = GetAttrDatabase() != nullptr;
    } else if (item.kind != TapMenuItem::kAlways) {
      QueryCommand(item.command, &enabled, &checked);
      if (item.kind == TapMenuItem::kIfEnabled) {
        if (!enabled) continue;
        // A row of this kind never carries a tick, even if its handler sets one.
        checked = 0;
      }
    }
    ResString text;
    text.Load(*item.text);
    UINT flags = MF_STRING;
    if (!enabled) flags |= MF_GRAYED;
    if (checked != 0) flags |= MF_CHECKED;
    menu.AppendMenu(flags, item.command, text.GetText());
  }

  HoldSuppression = 1;
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is cancelled, instead of
  // posting WM_COMMAND. The flag around it is raised while the menu is open.
  const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, point.x,
                                                            point.y, this));
  HoldSuppression = 0;
  if (chosen == 0) {
    // The pen up that follows a cancelled menu is ignored.
    HoldSuppression = 1;
    return;
  }
  // Held at 0 while the command runs and then set to 1, whatever it was before.
  RestoreFullScreenOnFocus = 0;
  if (chosen == kCmdMinimise) {
    Minimise();
  } else if (chosen == kCmdExit) {
    Exit();
  } else {
    // The command goes the way a menu command goes: view, document, frame,
    // application.
    CMainFrame* frame = ::GetMainFrame();
    if (frame != nullptr) {
      // Sent rather than posted, so the command, with any modal dialog it opens, has finished
      // before the flag is set again and the full screen is reapplied.
      frame->SendMessage(WM_COMMAND, chosen, 0);
    } else {
      OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr);
    }
  }
  RestoreFullScreenOnFocus = 1;
  if (ReappliesFullScreen(chosen)) SetFullScreenSip();
}
