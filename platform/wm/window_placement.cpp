// Placement of windows: position and size, z-order, visibility and
// enabling.
#include <algorithm>
#include <vector>

#include "platform/os/error.h"
#include "platform/wm/window_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Changes a window's position, size, stacking, visibility and enabled state, and tells the window
// about it. Z-order lists run front to back, and raising or lowering a top-level window keeps it
// within its topmost or ordinary group. SetWindowPos stores the new rectangle, restacks, marks
// repaints and then lets NotifyGeometry send WM_SIZE and WM_MOVE. ShowWindow sets the visible and
// minimized state and moves focus and activation along with it. Handlers may destroy the window,
// so it is looked up again after messages.
SIZE ClientSize(const Window* w) {
  RECT c = ClientRectIn(w);
  return SIZE{c.right - c.left, c.bottom - c.top};
}

}  // namespace

// Takes the window out and puts it back at the front of its group: with T1 and T2 topmost, raising
// B in [T1, T2, A, B] gives [T1, T2, B, A]. The depth limit ends the recursion if owners form a
// loop.
void RaiseTopLevel(HWND h, int depth) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr || depth > 16) return;
  RemoveFrom(s.topLevels, h);
  std::size_t pos = 0;
  if ((w->exStyle & WS_EX_TOPMOST) == 0) {
    while (pos < s.topLevels.size()) {
      Window* o = Get(s.topLevels[pos]);
      if (o == nullptr || (o->exStyle & WS_EX_TOPMOST) == 0) break;
      ++pos;
    }
  }
  s.topLevels.insert(s.topLevels.begin() + static_cast<std::ptrdiff_t>(pos), h);
  std::vector<HWND> owned;
  // Collected from back to front, so raising them in turn leaves the owned windows in the order
  // they had.
  for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
    Window* o = Get(*it);
    if (o != nullptr && o->owner == h && *it != h) owned.push_back(*it);
  }
  for (HWND o : owned) RaiseTopLevel(o, depth + 1);
}

// A topmost window goes behind the last topmost one, not to the end of the list: lowering T1 in
// [T1, T2, A] gives [T2, T1, A].
void LowerTopLevel(HWND h) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  RemoveFrom(s.topLevels, h);
  if (w->exStyle & WS_EX_TOPMOST) {
    std::size_t pos = 0;
    while (pos < s.topLevels.size()) {
      Window* o = Get(s.topLevels[pos]);
      if (o == nullptr || (o->exStyle & WS_EX_TOPMOST) == 0) break;
      ++pos;
    }
    s.topLevels.insert(s.topLevels.begin() + static_cast<std::ptrdiff_t>(pos), h);
  } else {
    s.topLevels.push_back(h);
  }
}

// The reference is to the live list, so edits take effect at once; for a child it dies with the
// parent window.
std::vector<HWND>& SiblingList(Window* w) {
  if (w->style & WS_CHILD) {
    Window* p = Get(w->parent);
    if (p != nullptr) return p->children;
  }
  return St().topLevels;
}

void NotifyGeometry(HWND h, bool moved) {
  Window* w = Get(h);
  if (w == nullptr) return;
  SIZE cs = ClientSize(w);
  bool sized = cs.cx != w->lastClientSize.cx || cs.cy != w->lastClientSize.cy;
  if (sized) {
    // Recorded before sending, so a nested call from the WM_SIZE handler does not announce the
    // same size again.
    w->lastClientSize = cs;
    if ((w->style & WS_CHILD) == 0) ResizeSurface(w);
    Send(h, WM_SIZE, w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(cs.cx), static_cast<WORD>(cs.cy)));
  }
  w = Get(h);
  if (w == nullptr) return;
  if (moved) {
    // WM_MOVE reports the client corner, on the screen for a top-level window and in the parent's
    // client area for a child. Negative positions survive as 16-bit values: -5 travels as 0xFFFB.
    RECT c = ClientRectIn(w);
    int x = w->rect.left + c.left;
    int y = w->rect.top + c.top;
    Send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y))));
  }
}

// The window and each ancestor up to the top-level one must be shown and not minimized; a parent
// that cannot be found counts as hidden.
bool ReallyVisible(const Window* w) {
  while (w != nullptr) {
    if ((w->style & WS_VISIBLE) == 0 || w->minimized) return false;
    if ((w->style & WS_CHILD) == 0) return true;
    w = Get(w->parent);
  }
  return false;
}

}  // namespace wm::detail

using namespace wm::detail;

BOOL ShowWindow(HWND hwnd, int command) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return FALSE;
  State& s = St();
  bool wasVisible = (w->style & WS_VISIBLE) != 0 && !w->minimized;
  bool top = (w->style & WS_CHILD) == 0;
  switch (command) {
    case SW_HIDE: {
      if ((w->style & WS_VISIBLE) == 0) return FALSE;
      Send(h, WM_SHOWWINDOW, FALSE, 0);
      w = Get(h);
      if (w == nullptr) return TRUE;
      if (!top) InvalidateParentArea(w);
      w->style &= ~WS_VISIBLE;
      // Focus inside a window being hidden is dropped; a top-level window first remembers it in
      // lastFocus.
      if (s.focus != nullptr && IsDescendant(h, s.focus)) {
        if (top) {
          w->lastFocus = s.focus;
        }
        SetFocus(nullptr);
      }
      if (top && s.active == h) ActivateNextAfter(h);
      RepaintTaskBar();
      return TRUE;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      if (!top) return wasVisible;
      if (w->minimized) return wasVisible;
      w->minimized = true;
      // A minimized window keeps WS_VISIBLE; the minimized flag is what makes ReallyVisible and
      // TopLevelAt pass it over.
      w->style |= WS_VISIBLE;
      if (s.focus != nullptr && IsDescendant(h, s.focus)) w->lastFocus = s.focus;
      if (s.active == h) ActivateNextAfter(h);
      w = Get(h);
      if (w == nullptr) return wasVisible;
      LowerTopLevel(h);
      RECT c = ClientRectIn(w);
      // Minimizing leaves the rectangle alone, so NotifyGeometry would see no change of size; the
      // message is sent directly, as it is on restore.
      Send(h, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
      RepaintTaskBar();
      return wasVisible;
    }
    default: {
      bool activate = top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                      (w->exStyle & WS_EX_NOACTIVATE) == 0;
      bool restored = false;
      if (w->minimized) {
        w->minimized = false;
        restored = true;
      }
      if ((w->style & WS_VISIBLE) == 0) {
        Send(h, WM_SHOWWINDOW, TRUE, 0);
        w = Get(h);
        if (w == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
        w->ncDirty = true;
        InvalidateRect(h, nullptr, TRUE);
      }
      if (restored) {
        RECT c = ClientRectIn(w);
        Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
        InvalidateRect(h, nullptr, TRUE);
      }
      if (top && Get(h) != nullptr) {
        if (activate) {
          ActivateWindow(h, WA_ACTIVE);
        } else if (restored || !wasVisible) {
          // Reached with an ordinary show command by windows that have WS_EX_NOACTIVATE: they come
          // to the front without being activated.
          if (command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) RaiseTopLevel(h);
        }
      }
      RepaintTaskBar();
      return wasVisible;
    }
  }
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return (w != nullptr && ReallyVisible(w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return (w != nullptr && w->minimized) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool top = (w->style & WS_CHILD) == 0;
  RECT old = w->rect;
  RECT r = old;
  // Moving keeps the size and resizing keeps the corner, so the size step works from r.left and
  // r.top as just updated.
  if ((flags & SWP_NOMOVE) == 0) {
    r.right = x + (r.right - r.left);
    r.bottom = y + (r.bottom - r.top);
    r.left = x;
    r.top = y;
  }
  if ((flags & SWP_NOSIZE) == 0) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  bool moved = r.left != old.left || r.top != old.top;
  bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
  // Called before the rectangle changes, while w still describes the area the child is leaving.
  if ((moved || sized) && !top && (w->style & WS_VISIBLE)) InvalidateParentArea(w);
  w->rect = r;
  if ((flags & SWP_NOZORDER) == 0) {
    if (top) {
      if (insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~WS_EX_TOPMOST;
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_TOP) {
        RaiseTopLevel(h);
      } else if (insertAfter == HWND_BOTTOM) {
        LowerTopLevel(h);
      } else if (Get(insertAfter) != nullptr && Get(insertAfter) != w) {
        State& s = St();
        // Removed first, then inserted directly behind insertAfter: placing C after A in [A, B, C]
        // gives [A, B], then [A, C, B].
        RemoveFrom(s.topLevels, h);
        auto it = std::find(s.topLevels.begin(), s.topLevels.end(), insertAfter);
        s.topLevels.insert(it == s.topLevels.end() ? it : it + 1, h);
      }
    } else {
      std::vector<HWND>& list = SiblingList(w);
      RemoveFrom(list, h);
      if (insertAfter == HWND_BOTTOM) {
        list.push_back(h);
      } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // Child lists have no topmost group, so these three values all mean the front.
        list.insert(list.begin(), h);
      } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        // If insertAfter is not among the siblings, the window goes to the front.
        list.insert(it == list.end() ? list.begin() : it + 1, h);
      }
      InvalidateRect(h, nullptr, TRUE);
    }
  }
  if (flags & SWP_FRAMECHANGED) w->ncDirty = true;
  if ((moved || sized || (flags & SWP_FRAMECHANGED)) && (flags & SWP_NOREDRAW) == 0) {
    w->ncDirty = true;
    // A top-level window that has merely moved is not invalidated here, while a moved child is.
    if (sized || (flags & SWP_FRAMECHANGED) || !top) InvalidateRect(h, nullptr, TRUE);
  }
  NotifyGeometry(h, moved);
  if (Get(h) == nullptr) return TRUE;
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was disabled before the call, and sends WM_ENABLE only when the state
// changes.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(h, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Set before focus and capture are released, so code that runs during those steps already sees
    // the window as disabled.
    w->style |= WS_DISABLED;
    State& s = St();
    if (s.focus != nullptr && IsDescendant(h, s.focus)) SetFocus(nullptr);
    // The capture of a bar that is a part of the window (a pressed
    // command bar button) ends with it, as that of its children.
    if (s.capture != nullptr && (IsDescendant(h, s.capture) || InputOwnerOf(TopLevelOf(s.capture)) == h)) {
      ReleaseCapture();
    }
    Send(h, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return (w != nullptr && (w->style & WS_DISABLED) == 0) ? TRUE : FALSE;
}
