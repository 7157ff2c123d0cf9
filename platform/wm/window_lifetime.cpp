// Creation and destruction of windows.
#include <memory>
#include <vector>

#include "platform/os/error.h"
#include "platform/wm/window_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Creates windows and takes them down in two passes. Creation fills a window, gives it a slot,
// links it into its parent's children or the top-level list, and then sends WM_NCCREATE and
// WM_CREATE. Destruction first runs DestroyTree, which destroys owned windows and sends WM_DESTROY
// from parent to children, then FinishTree, which sends WM_NCDESTROY from the leaves up and
// releases what the windows held. Message handlers may destroy windows themselves, so pointers are
// fetched again by handle after a Send.
void DestroyTree(HWND h, bool top) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  if (top) {
    // Owned windows go first.
    std::vector<HWND> owned;
    for (HWND t : s.topLevels) {
      Window* o = Get(t);
      if (o != nullptr && o->owner == h) owned.push_back(t);
    }
    for (HWND o : owned) DestroyWindow(o);
    w = Get(h);
    if (w == nullptr) return;
  }
  Send(h, WM_DESTROY, 0, 0);
  w = Get(h);
  if (w == nullptr) return;
  // A copy, because handlers run during the loop can change the child list; children already being
  // destroyed are skipped.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Window* cw = Get(c);
    if (cw != nullptr && !cw->destroying) {
      cw->destroying = true;
      DestroyTree(c, false);
    }
  }
}

void FinishTree(HWND h) {
  State& s = St();
  Window* w = Get(h);
  if (w == nullptr) return;
  // Each finished child removes itself from w->children, so the loop needs a copy.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FinishTree(c);
  w = Get(h);
  if (w == nullptr) return;
  Send(h, WM_NCDESTROY, 0, 0);
  w = Get(h);
  if (w == nullptr) return;
  if (s.ncScroll != nullptr && s.ncScroll->destroyed != nullptr) s.ncScroll->destroyed(h);
  RemoveWindowTimers(h);
  RemoveWindowHotKeys(h);
  ForgetInputState(h);
  Unpublish(w);
  FreeSurface(w);
  if (w->cls != nullptr) w->cls->windows--;
  if (w->style & WS_CHILD) {
    Window* p = Get(w->parent);
    if (p != nullptr) RemoveFrom(p->children, h);
  } else {
    RemoveFrom(s.topLevels, h);
  }
  RemoveFrom(s.activationHistory, h);
  if (s.mainWindow == h) s.mainWindow = nullptr;
  if (s.taskBar == h) s.taskBar = nullptr;
  // Other windows may still name this one as owner or last focus; those links are cleared before
  // the slot is given up.
  for (auto& o : s.slots) {
    if (o && !o->remote && o->owner == h) o->owner = nullptr;
    if (o && !o->remote && o->lastFocus == h) o->lastFocus = nullptr;
  }
  FreeWindowSlot(h);
}

}  // namespace

}  // namespace wm::detail

using namespace wm::detail;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  NoteWindowThread();
  State& s = St();
  WindowClass* cls = FindClass(className);
  if (cls == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  if (parent != nullptr) {
    parentWindow = Get(StripForm(parent));
    if (parentWindow == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if ((style & WS_CHILD) && parentWindow == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto w = std::make_unique<Window>();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // The visible bit is held back until WM_CREATE has succeeded; ShowWindow at the end sets it,
  // with the messages and activation that go with it.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
  w->text = ToU16(windowName);
  if (style & WS_CHILD) {
    w->parent = parentWindow->handle;
    // For a child the menu argument carries its numeric id. A parent given to a non-child window
    // becomes its owner instead, taken at top level.
    w->id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menu));
  } else if (parentWindow != nullptr) {
    w->owner = TopLevelOf(parentWindow->handle);
  }
  // CW_USEDEFAULT in x also replaces y: both come from the corner of the work area, or are 0 for a
  // child. The width decides for the height in the same way.
  if (x == CW_USEDEFAULT) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    if (style & WS_CHILD) wa = RECT{0, 0, 0, 0};
    x = wa.left;
    y = wa.top;
  }
  if (width == CW_USEDEFAULT) {
    RECT wa{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    width = (style & WS_CHILD) ? 0 : wa.right - wa.left;
    height = (style & WS_CHILD) ? 0 : wa.bottom - wa.top;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  w->rect = RECT{x, y, x + width, y + height};
  // Kept because NewSlot takes ownership of w; the slot holds the same object, so the address
  // stays good.
  Window* raw = w.get();
  HWND h = NewSlot(std::move(w));
  if (h == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Balanced by the decrement in FinishTree; UnregisterClassW relies on this count.
  cls->windows++;
  if (style & WS_CHILD) {
    parentWindow->children.push_back(h);  // new children go below their siblings
  } else {
    s.topLevels.push_back(h);
    RaiseTopLevel(h);
    ResizeSurface(raw);
    EnsureProvider();
  }

  CREATESTRUCTW cs{.lpCreateParams = param, .hInstance = instance, .hMenu = menu, .hwndParent = parent,
                   .cy = height, .cx = width, .y = y, .x = x, .style = static_cast<LONG>(style), .lpszName = windowName,
                   .lpszClass = className, .dwExStyle = exStyle};
  // A window refused here skips DestroyTree, so it gets WM_NCDESTROY but no WM_DESTROY. Setting
  // destroying first makes a DestroyWindow call from that handler return at once. A -1 from
  // WM_CREATE takes the full DestroyWindow path.
  if (Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    if (Get(h) != nullptr) {
      Get(h)->destroying = true;
      FinishTree(h);
    }
    return nullptr;
  }
  if (Get(h) == nullptr) return nullptr;
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (Get(h) == nullptr) return nullptr;
  NotifyGeometry(h, true);
  Window* made = Get(h);
  if (made == nullptr) return nullptr;
  if ((made->style & WS_CHILD) == 0 && !made->cls->system) Publish(made);
  if (style & WS_VISIBLE) {
    ShowWindow(h, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  return Get(h) != nullptr ? h : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  hwnd = StripForm(hwnd);
  Window* w = Get(hwnd);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A handler that destroys the same window again during teardown gets TRUE here, which stops the
  // recursion.
  if (w->destroying) return TRUE;
  w->destroying = true;
  State& s = St();
  bool top = (w->style & WS_CHILD) == 0;
  bool wasActive = top && s.active == hwnd;
  if (w->style & WS_VISIBLE) {
    if (!top) {
      InvalidateParentArea(w);
    }
    w->style &= ~WS_VISIBLE;
  }
  if (top && s.active == hwnd) ActivateNextAfter(hwnd);
  DestroyTree(hwnd, top);
  if (s.active == hwnd) s.active = nullptr;
  FinishTree(hwnd);
  // Activation was already offered to another window before teardown; if none is active now, it is
  // tried once more.
  if (wasActive && s.active == nullptr) ActivateNextAfter(nullptr);
  RepaintTaskBar();
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  hwnd = StripForm(hwnd);
  Window* w = GetAny(hwnd);
  if (w == nullptr) return FALSE;
  if (w->remote) return RemoteAlive(w) ? TRUE : FALSE;
  return TRUE;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(hwnd, msg, wParam, lParam);
}
