// Popup menu tracking with its own loop.
#include <algorithm>
#include <vector>

#include "platform/wm/menu_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

using namespace wm::detail;

namespace {

// Runs an open popup menu in a nested message loop until an item is chosen or the menu is
// cancelled. RunTracking puts a Tracking on its stack and points g_track at it; the window
// procedure and the input handlers reach the open popups through that pointer. The levels run from
// the root popup to the innermost one, which holds the capture. OnPointer and OnKey turn input
// into Choose, OpenLevel and CloseLevelsAfter, and Choose ends the loop by setting done.
// TrackPopupMenuEx wraps this with the owner's messages and an optional hook.
const WCHAR kMenuClass[] = u"#PopupMenu";

struct Tracking {
  HWND owner = nullptr;
  std::vector<PopupLevel> levels;
  // Stays 0 when the menu is cancelled, so 0 means no choice.
  UINT result = 0;
  bool done = false;
  bool sawPress = false;
  std::size_t levelsAtPress = 0;  // popups open when the stylus went down
};

// Set just while RunTracking runs, as it points to a local of that function.
Tracking* g_track = nullptr;

// The result points into the levels vector and is good until a popup opens or closes.
const PopupLevel* LevelOfWindow(HWND hwnd) {
  if (g_track == nullptr) return nullptr;
  for (const PopupLevel& l : g_track->levels) {
    if (l.window == hwnd) return &l;
  }
  return nullptr;
}

bool Selectable(const MenuItem& it) { return (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0; }

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const PopupLevel* level = LevelOfWindow(hwnd);
    if (level != nullptr) PaintLevel(hwnd, dc, *level);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // PaintLevel fills the whole client area, so erasing first would only add flicker.
  if (msg == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void CloseLevelsAfter(std::size_t keep) {
  while (g_track->levels.size() > keep) {
    HWND w = g_track->levels.back().window;
    // The level is dropped before its window is destroyed, so messages sent during destruction no
    // longer find it.
    g_track->levels.pop_back();
    if (w != nullptr) DestroyWindow(w);
  }
  // The capture returns to the innermost popup left. With keep = 0 there is none.
  if (!g_track->levels.empty()) SetCapture(g_track->levels.back().window);
}

bool OpenLevel(HMENU menu, int x, int y, UINT flags, const RECT* parentItem, int index) {
  // The owner hears of a submenu before it is measured, so items it changes now are laid out
  // correctly. The root passes -1, as TrackPopupMenuEx has already told the owner.
  if (index >= 0) SendMessageW(g_track->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(static_cast<WORD>(index), 0));
  // The owner's handler ran in between and may have ended the tracking.
  if (g_track == nullptr || g_track->done) return false;
  PopupLevel level;
  level.menu = menu;
  SIZE size = MeasureLevel(&level);
  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  if (parentItem != nullptr) {
    // A submenu opens to the right of its item, else to the left, else against the right edge of
    // the screen. On a screen 240 wide, with an item from 40 to 160 and a popup 100 wide, 159 +
    // 100 is too far, 40 - 100 + 1 = -59 is too, so x becomes 140.
    x = parentItem->right - 1;
    y = parentItem->top - 1;
    if (x + size.cx > sw) x = parentItem->left - size.cx + 1;
    if (x < 0) x = sw - size.cx;
  } else {
    if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN) x -= size.cx;
    if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  }
  // If the popup is larger than the screen, its top left corner wins.
  x = std::max(0, std::min(x, sw - size.cx));
  y = std::max(0, std::min(y, sh - size.cy));
  level.rect = RECT{x, y, x + size.cx, y + size.cy};
  level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, u"", WS_POPUP | WS_BORDER, x, y,
                                 size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
  if (level.window == nullptr) return false;
  g_track->levels.push_back(level);
  ShowWindow(level.window, SW_SHOWNA);
  SetCapture(level.window);
  return true;
}

void Redraw(PopupLevel& level) { InvalidateRect(level.window, nullptr, FALSE); }

// Moves the highlight of the innermost popup by one selectable item.
void Step(int direction) {
  PopupLevel& level = g_track->levels.back();
  Menu* m = GetMenuObject(level.menu);
  if (m == nullptr || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = level.hot;
  for (int k = 0; k < n; ++k) {
    // With nothing highlighted, down starts at the first item and up at the last. Otherwise it
    // wraps: of 5 items, 4 goes to 0 on down, and 0 goes to 4 on up.
    i = (i < 0) ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if ((m->items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR) == 0) break;
  }
  level.hot = i;
  Redraw(level);
}

void Choose(std::size_t levelIndex, int item, bool open) {
  PopupLevel& level = g_track->levels[levelIndex];
  Menu* m = GetMenuObject(level.menu);
  if (m == nullptr || item < 0 || static_cast<std::size_t>(item) >= m->items.size()) return;
  // A copy, because OpenLevel lets the owner change the menu.
  const MenuItem it = m->items[static_cast<std::size_t>(item)];
  if (!Selectable(it)) return;
  if (it.sub != nullptr) {
    if (open) {
      // The rectangle is turned into screen coordinates and copied before OpenLevel, which grows
      // the levels vector and may move the level.
      RECT ir = level.items[static_cast<std::size_t>(item)];
      RECT screenItem{level.rect.left + ir.left, level.rect.top + ir.top, level.rect.left + ir.right,
                      level.rect.top + ir.bottom};
      OpenLevel(it.sub, 0, 0, 0, &screenItem, item);
    }
    return;
  }
  g_track->result = it.id;
  g_track->done = true;
}

void OnPointer(UINT message, POINT screen) {
  int found = -1;
  // Popups overlap, so the innermost one is tried first.
  for (int i = static_cast<int>(g_track->levels.size()) - 1; i >= 0; --i) {
    if (PtInRect(&g_track->levels[static_cast<std::size_t>(i)].rect, screen)) {
      found = i;
      break;
    }
  }
  if (message == WM_LBUTTONDOWN) {
    g_track->sawPress = true;
    // Counted before this press can open or close a popup. A press on a submenu item of the root
    // records 1; a release over the new popup, level 1, then fails 1 < 1 and chooses nothing.
    g_track->levelsAtPress = g_track->levels.size();
  }
  if (found < 0) {
    if (message == WM_LBUTTONDOWN) g_track->done = true;  // a tap outside cancels
    return;
  }
  std::size_t li = static_cast<std::size_t>(found);
  PopupLevel& level = g_track->levels[li];
  int item = -1;
  POINT local{screen.x - level.rect.left, screen.y - level.rect.top};
  for (std::size_t k = 0; k < level.items.size(); ++k) {
    if (PtInRect(&level.items[k], local)) item = static_cast<int>(k);
  }
  // Without the button held, moves do not change the highlight.
  if (message == WM_MOUSEMOVE && !St().leftDown) return;
  if (level.hot != item) {
    level.hot = item;
    Redraw(level);
  }
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE) {
    Menu* m = GetMenuObject(level.menu);
    bool opensSub = m != nullptr && item >= 0 && m->items[static_cast<std::size_t>(item)].sub != nullptr;
    bool alreadyOpen = li + 1 < g_track->levels.size() && opensSub &&
                       g_track->levels[li + 1].menu == m->items[static_cast<std::size_t>(item)].sub;
    // Moving or pressing on another item closes the popups beyond this one. The submenu of the
    // same item stays open.
    if (!alreadyOpen) CloseLevelsAfter(li + 1);
    if (opensSub && !alreadyOpen && message == WM_LBUTTONDOWN) Choose(li, item, true);
    return;
  }
  // A release chooses only in a popup that was open when the stylus went
  // down (not in one the press opened under it).
  if (message == WM_LBUTTONUP && g_track->sawPress && li < g_track->levelsAtPress) Choose(li, item, false);
}

void OnKey(UINT vk) {
  PopupLevel& level = g_track->levels.back();
  switch (vk) {
    case VK_UP:
      Step(-1);
      break;
    case VK_DOWN:
      Step(1);
      break;
    case VK_RIGHT: {
      // Right only opens a submenu.
      Menu* m = GetMenuObject(level.menu);
      if (m != nullptr && level.hot >= 0 && static_cast<std::size_t>(level.hot) < m->items.size() &&
          m->items[static_cast<std::size_t>(level.hot)].sub != nullptr)
        Choose(g_track->levels.size() - 1, level.hot, true);
      break;
    }
    case VK_RETURN:
      Choose(g_track->levels.size() - 1, level.hot, true);
      break;
    case VK_LEFT:
    case VK_ESCAPE:
      if (g_track->levels.size() > 1) {
        CloseLevelsAfter(g_track->levels.size() - 1);
      } else {
        g_track->done = true;
      }
      break;
    default:
      break;
  }
}

UINT RunTracking(HMENU menu, UINT flags, int x, int y, HWND owner) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MenuProc;
  wc.lpszClassName = kMenuClass;
  RegisterSystemClass(&wc);
  Tracking track;
  track.owner = owner;
  g_track = &track;
  State& s = St();
  // Clears a request left over from an earlier menu.
  s.menuEndRequested = false;
  HWND previousCapture = GetCapture();
  (void)previousCapture;
  if (!OpenLevel(menu, x, y, flags, nullptr, -1)) {
    g_track = nullptr;
    return 0;
  }
  while (!track.done) {
    if (s.menuEndRequested || (owner != nullptr && !IsWindow(owner))) break;
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // WM_QUIT is posted again so that the caller's own message loop sees it too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool mine = false;
    for (const PopupLevel& l : track.levels) {
      if (l.window == m.hwnd) mine = true;
    }
    // Mouse messages for other windows are dropped, so nothing behind the menu reacts while it is
    // open.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      if (mine) {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        ClientToScreen(m.hwnd, &p);
        // A fast second tap arrives as a double click and must count as a press.
        UINT kind = m.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : m.message;
        OnPointer(kind, p);
      }
      continue;
    }
    if (m.message == WM_KEYDOWN) {
      OnKey(static_cast<UINT>(m.wParam));
      continue;
    }
    if (m.message == WM_KEYUP || m.message == WM_CHAR) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  UINT result = track.done ? track.result : 0;
  // CloseLevelsAfter works through g_track, so it must point to this run.
  g_track = &track;
  CloseLevelsAfter(0);
  g_track = nullptr;
  if (GetCapture() != nullptr) {
    bool ours = false;
    Window* c = Get(GetCapture());
    if (c == nullptr || c->cls->name == kMenuClass) ours = true;
    if (ours) ReleaseCapture();
  }
  return result;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params) {
  (void)params;
  State& s = St();
  owner = StripForm(owner);
  if (GetMenuObject(menu) == nullptr || s.menuTracking) return FALSE;
  // Guards against a second menu being tracked from a message handler of the first.
  s.menuTracking = true;
  if (owner != nullptr) {
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  UINT chosen = 0;
  // A hook replaces the built-in loop and returns the chosen id, or 0 for none.
  if (s.popupHook != nullptr) {
    chosen = s.popupHook(menu, flags, x, y, owner);
  } else {
    chosen = RunTracking(menu, flags, x, y, owner);
  }
  s.menuTracking = false;
  // With TPM_RETURNCMD the id itself is returned and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  if (owner != nullptr) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2) {
  (void)reserved;
  (void)reserved2;
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  State& s = St();
  if (!s.menuTracking) return FALSE;
  s.menuEndRequested = true;
  // The loop may be waiting in GetMessageW; this message wakes it so that it sees the request.
  if (g_track != nullptr && !g_track->levels.empty()) PostMessageW(g_track->levels.front().window, WM_CANCELMODE, 0, 0);
  return TRUE;
}

namespace wm {

// Runs the built-in loop directly, without the hook or the owner's first WM_INITMENUPOPUP, and
// returns the id. It checks g_track rather than menuTracking, so a hook may call it while
// TrackPopupMenuEx is running.
UINT TrackPopupOnScreen(HMENU menu, UINT flags, int x, int y, HWND owner) {
  if (GetMenuObject(menu) == nullptr || g_track != nullptr) return 0;
  return RunTracking(menu, flags, x, y, StripForm(owner));
}

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) {
  State& s = St();
  PopupMenuHook old = s.popupHook;
  s.popupHook = hook;
  return old;
}

}  // namespace wm
