// Input state and routing: capture, focus, activation, pointer and key input.
#include <algorithm>
#include <cstdlib>

#include "platform/os/clock.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

bool Activatable(HWND h) {
  Window* w = Get(h);
  return w != nullptr && (w->style & WS_CHILD) == 0 && (w->style & WS_VISIBLE) && !w->minimized &&
         (w->style & WS_DISABLED) == 0 && (w->exStyle & WS_EX_NOACTIVATE) == 0 && !w->destroying;
}

// The first window that top owns and that can take the activation (a modal
// dialog); windows that never take it, such as a command bar or a hint, are
// passed over.
HWND ActivatableOwnedWindow(HWND top) {
  for (HWND t : St().topLevels) {
    Window* o = Get(t);
    if (o != nullptr && t != top && o->owner == top && Activatable(t)) return t;
  }
  return nullptr;
}

void RememberFocus(HWND focus) {
  if (focus == nullptr) return;
  Window* top = Get(TopLevelOf(focus));
  if (top != nullptr) top->lastFocus = focus;
}

}  // namespace

void ActivateWindow(HWND hwnd, int how) {
  State& s = St();
  HWND top = TopLevelOf(hwnd);
  Window* w = Get(top);
  if (w == nullptr) return;
  // Raise it and the windows it owns above it.
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (s.active == top) return;
  HWND old = s.active;
  if (old != nullptr && s.focus != nullptr && IsDescendant(old, s.focus)) RememberFocus(s.focus);
  s.active = top;
  s.activationHistory.erase(std::remove(s.activationHistory.begin(), s.activationHistory.end(), top),
                            s.activationHistory.end());
  s.activationHistory.push_back(top);
  if (old != nullptr && Get(old) != nullptr) {
    Get(old)->ncDirty = true;
    Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, Get(old)->minimized ? 1 : 0), reinterpret_cast<LPARAM>(top));
  }
  w = Get(top);
  if (w == nullptr || s.active != top) return;
  w->ncDirty = true;
  Send(top, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(how), w->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
  RepaintTaskBar();
}

void ActivateNextAfter(HWND leaving) {
  State& s = St();
  HWND next = nullptr;
  Window* lw = Get(leaving);
  if (lw != nullptr && lw->owner != nullptr && lw->owner != leaving && Activatable(lw->owner)) next = lw->owner;
  for (auto it = s.activationHistory.rbegin(); next == nullptr && it != s.activationHistory.rend(); ++it) {
    if (*it != leaving && Activatable(*it)) next = *it;
  }
  for (HWND t : s.topLevels) {
    if (next != nullptr) break;
    if (t != leaving && Activatable(t)) next = t;
  }
  if (next != nullptr) {
    ActivateWindow(next, WA_ACTIVE);
    return;
  }
  HWND old = s.active;
  s.active = nullptr;
  if (s.focus != nullptr) SetFocus(nullptr);
  if (old != nullptr && Get(old) != nullptr) Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  RepaintTaskBar();
}

HWND InputOwnerOf(HWND top) {
  // The bound only guards against an ownership loop.
  for (int step = 0; step < 16; ++step) {
    Window* w = Get(top);
    if (w == nullptr || (w->exStyle & WS_EX_NOACTIVATE) == 0 || w->owner == nullptr || w->owner == top ||
        Get(w->owner) == nullptr) {
      break;
    }
    top = w->owner;
  }
  return top;
}

void ForgetInputState(HWND hwnd) {
  State& s = St();
  if (s.capture == hwnd) s.capture = nullptr;
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  if (s.lastClickWindow == hwnd) s.lastClickWindow = nullptr;
}

}  // namespace wm::detail

using namespace wm::detail;

HWND SetCapture(HWND hwnd) {
  State& s = St();
  HWND h = StripForm(hwnd);
  HWND old = s.capture;
  if (Get(h) == nullptr) return old;
  if (old == h) return old;
  s.capture = h;
  if (old != nullptr && Get(old) != nullptr) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
  return old;
}

BOOL ReleaseCapture() {
  State& s = St();
  HWND old = s.capture;
  s.capture = nullptr;
  if (old != nullptr && Get(old) != nullptr) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return St().capture; }

HWND SetFocus(HWND hwnd) {
  State& s = St();
  HWND h = StripForm(hwnd);
  HWND old = s.focus;
  if (h != nullptr) {
    Window* w = Get(h);
    if (w == nullptr) return nullptr;
    HWND top = TopLevelOf(h);
    if (s.active != top && Get(top) != nullptr && (Get(top)->exStyle & WS_EX_NOACTIVATE) == 0) {
      ActivateWindow(top, WA_ACTIVE);
      old = s.focus;
    }
  }
  if (old == h) return old;
  s.focus = h;
  if (old != nullptr && Get(old) != nullptr) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (h != nullptr && Get(h) != nullptr && s.focus == h) {
    RememberFocus(h);
    Send(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() { return St().focus; }

HWND SetActiveWindow(HWND hwnd) {
  State& s = St();
  HWND old = s.active;
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) return old;
  ActivateWindow(h, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return St().active; }

BOOL SetForegroundWindow(HWND hwnd) {
  HWND h = StripForm(hwnd);
  Window* any = GetAny(h);
  if (any == nullptr) return FALSE;
  if (any->remote) return RaiseRemote(any) ? TRUE : FALSE;
  HWND top = TopLevelOf(h);
  Window* w = Get(top);
  if (w == nullptr) return FALSE;
  if (w->minimized || (w->style & WS_VISIBLE) == 0) ShowWindow(top, SW_RESTORE);
  // A window it owns that takes the activation (a modal dialog) comes
  // forward with it.
  HWND owned = ActivatableOwnedWindow(top);
  ActivateWindow(top, WA_ACTIVE);
  if (owned != nullptr && Get(owned) != nullptr) ActivateWindow(owned, WA_ACTIVE);
  if (St().backend != nullptr) St().backend->Raised(top);
  return TRUE;
}

HWND GetForegroundWindow() { return St().active; }

UINT GetDoubleClickTime() { return 500; }

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return St().keyDown[vk] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

namespace wm {

namespace {

WPARAM ButtonState() {
  State& s = St();
  WPARAM k = 0;
  if (s.leftDown) k |= MK_LBUTTON;
  if (s.rightDown) k |= MK_RBUTTON;
  if (s.keyDown[VK_SHIFT]) k |= MK_SHIFT;
  if (s.keyDown[VK_CONTROL]) k |= MK_CONTROL;
  return k;
}

LPARAM PointParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

UINT NonClientMessage(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return WM_NCLBUTTONDOWN;
    case WM_LBUTTONUP:
      return WM_NCLBUTTONUP;
    case WM_MOUSEMOVE:
      return WM_NCMOUSEMOVE;
    default:
      return 0;
  }
}

HWND FocusTarget() {
  State& s = St();
  if (s.focus != nullptr && Get(s.focus) != nullptr) return s.focus;
  if (s.active != nullptr && Get(s.active) != nullptr) return s.active;
  return nullptr;
}

// The window the pointer reaches below one that lets it through
// (HTTRANSPARENT: a group box, a label): the deepest window under the point
// among the later siblings (further down the z-order), else the parent; none
// for a top-level window.
HWND WindowBelow(HWND window, POINT screen) {
  Window* w = Get(window);
  Window* parent = w != nullptr && w->parent != nullptr ? Get(w->parent) : nullptr;
  if (parent == nullptr) return nullptr;
  const POINT origin = ClientOriginOnScreen(parent);
  const POINT p{screen.x - origin.x, screen.y - origin.y};
  const std::vector<HWND>& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), window);
  if (at == siblings.end()) return w->parent;
  for (++at; at != siblings.end(); ++at) {
    Window* cw = Get(*at);
    if (cw == nullptr || (cw->style & WS_VISIBLE) == 0) continue;
    if (p.x < cw->rect.left || p.x >= cw->rect.right || p.y < cw->rect.top || p.y >= cw->rect.bottom) continue;
    if (cw->style & WS_DISABLED) return w->parent;
    const RECT cr = ClientRectIn(cw);
    const POINT inner{p.x - cw->rect.left - cr.left, p.y - cw->rect.top - cr.top};
    if (inner.x < 0 || inner.y < 0 || inner.x >= cr.right - cr.left || inner.y >= cr.bottom - cr.top) return *at;
    return DeepestChildAt(*at, inner);
  }
  return w->parent;
}

}  // namespace

void InjectPointer(UINT message, int x, int y) {
  NoteWindowThread();
  State& s = St();
  s.pointerPos = POINT{x, y};
  bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
  if (message == WM_LBUTTONDOWN) s.leftDown = true;
  if (message == WM_LBUTTONUP) s.leftDown = false;
  if (message == WM_RBUTTONDOWN) s.rightDown = true;
  if (message == WM_RBUTTONUP) s.rightDown = false;
  WPARAM keys = ButtonState();
  if (s.capture != nullptr && Get(s.capture) != nullptr) {
    POINT p{x, y};
    ScreenToClient(s.capture, &p);
    PostInput(s.capture, message, keys, PointParam(p.x, p.y));
    return;
  }
  HWND top = TopLevelAt(POINT{x, y});
  if (top == nullptr) return;
  Window* tw = Get(top);
  const HWND ruler = InputOwnerOf(top);
  if ((tw->style & WS_DISABLED) || (Get(ruler)->style & WS_DISABLED)) {
    // A click on a window behind a modal one, or on a bar of that window,
    // brings the modal one forward.
    if (press) {
      HWND owned = ActivatableOwnedWindow((tw->style & WS_DISABLED) ? top : ruler);
      if (owned != nullptr) ActivateWindow(owned, WA_ACTIVE);
    }
    return;
  }
  if (press && s.active != top && (tw->exStyle & WS_EX_NOACTIVATE) == 0) {
    ActivateWindow(top, WA_CLICKACTIVE);
    if (Get(top) == nullptr) return;
  }
  HWND target = WindowFromPoint(POINT{x, y});
  if (target == nullptr) return;
  LRESULT hit = Send(target, WM_NCHITTEST, 0, PointParam(x, y));
  if (Get(target) == nullptr) return;
  // Each step goes further down the z-order or up to the parent, so the
  // walk ends; the bound only guards against a window tree changed meanwhile.
  for (int step = 0; hit == HTTRANSPARENT && step < 256; ++step) {
    HWND below = WindowBelow(target, POINT{x, y});
    if (below == nullptr) break;
    target = below;
    hit = Send(target, WM_NCHITTEST, 0, PointParam(x, y));
    if (Get(target) == nullptr) return;
  }
  if (hit != HTCLIENT) {
    UINT nc = NonClientMessage(message);
    if (nc != 0 && hit != HTNOWHERE) PostInput(target, nc, static_cast<WPARAM>(hit), PointParam(x, y));
    return;
  }
  POINT p{x, y};
  ScreenToClient(target, &p);
  UINT out = message;
  if (message == WM_LBUTTONDOWN) {
    Window* w = Get(target);
    DWORD now = GetTickCount();
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    bool dbl = w != nullptr && (w->cls->wc.style & CS_DBLCLKS) && !s.lastWasDoubleClick &&
               s.lastClickWindow == target && now - s.lastClickTime <= GetDoubleClickTime() &&
               std::abs(x - s.lastClickPoint.x) <= cx && std::abs(y - s.lastClickPoint.y) <= cy;
    if (dbl) {
      out = WM_LBUTTONDBLCLK;
      s.lastWasDoubleClick = true;
    } else {
      s.lastWasDoubleClick = false;
    }
    s.lastClickWindow = target;
    s.lastClickTime = now;
    s.lastClickPoint = POINT{x, y};
  }
  PostInput(target, out, keys, PointParam(p.x, p.y));
}

namespace {

// The window that gets the release of a key whose press a hot key took: the
// hot key's window while the focus is in its top-level window (the view gets
// the release of its keys even when its frame has the focus), else the focus
// window as for any key.
HWND HotKeyReleaseTarget(HWND hotKeyWindow) {
  HWND sink = FocusTarget();
  if (Get(hotKeyWindow) == nullptr) return sink;
  if (sink == nullptr || TopLevelOf(sink) == TopLevelOf(hotKeyWindow)) return hotKeyWindow;
  return sink;
}

void PostKey(HWND target, UINT vk, bool down, bool wasDown) {
  if (target == nullptr) return;
  LPARAM flags = 1;
  if (down) {
    if (wasDown) flags |= static_cast<LPARAM>(KF_PREVIOUS_STATE);
  } else {
    flags |= static_cast<LPARAM>(KF_PREVIOUS_STATE | KF_TRANSITION);
  }
  PostInput(target, down ? WM_KEYDOWN : WM_KEYUP, vk, flags);
}

}  // namespace

void InjectKey(UINT vk, bool down) {
  NoteWindowThread();
  State& s = St();
  vk &= 0xFF;
  bool wasDown = s.keyDown[vk] != 0;
  s.keyDown[vk] = down ? 1 : 0;
  UINT mods = 0;
  if (s.keyDown[VK_MENU]) mods |= MOD_ALT;
  if (s.keyDown[VK_CONTROL]) mods |= MOD_CONTROL;
  if (s.keyDown[VK_SHIFT]) mods |= MOD_SHIFT;
  if (s.keyDown[VK_LWIN] || s.keyDown[VK_RWIN]) mods |= MOD_WIN;
  // The application buttons come with the Windows key, as on the device.
  if (vk >= 0xC0 && vk <= 0xCF) mods |= MOD_WIN;
  TakenKey& taken = s.keyTakenByHotKey[vk];
  for (const HotKeyInfo& hk : s.hotKeys) {
    if (hk.vk != vk || (hk.modifiers & ~MOD_KEYUP) != mods) continue;
    if (down) {
      taken = TakenKey{true, (hk.modifiers & MOD_KEYUP) == 0, hk.hwnd};
      PostInput(hk.hwnd, WM_HOTKEY, static_cast<WPARAM>(hk.id),
                MAKELPARAM(static_cast<WORD>(hk.modifiers & ~MOD_KEYUP), static_cast<WORD>(vk)));
      return;
    }
    if (hk.modifiers & MOD_KEYUP) {
      taken = TakenKey{};
      PostInput(hk.hwnd, WM_HOTKEY, static_cast<WPARAM>(hk.id),
                MAKELPARAM(static_cast<WORD>(hk.modifiers), static_cast<WORD>(vk)));
      return;
    }
  }
  if (!down && taken.taken) {
    // A hot key took the press as WM_HOTKEY; the release comes as the key's
    // WM_KEYUP, which is what the window acts on.
    TakenKey was = taken;
    taken = TakenKey{};
    if (was.releaseAsKeyUp) PostKey(HotKeyReleaseTarget(was.window), vk, false, wasDown);
    return;
  }
  PostKey(FocusTarget(), vk, down, wasDown);
}

void InjectChar(WCHAR ch) {
  NoteWindowThread();
  HWND target = FocusTarget();
  if (target == nullptr) return;
  PostInput(target, WM_CHAR, ch, 1);
}

}  // namespace wm
