// Long values of windows (styles, ids, user data, the extra bytes) and
// window properties.
#include <cstring>

#include "platform/os/error.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

using namespace wm::detail;

// Reads and writes per-window values by index: negative indexes name fixed fields, the rest are
// byte offsets into the extra bytes whose size the class set. The LONG calls wrap the
// pointer-sized ones and narrow the result. Style changes are announced by a message before and
// after the store. Named properties live in a map on each window, apart from the indexed values.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWL_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
    default:
      break;
  }
  // A pointer-sized value is used where it fits, otherwise a LONG is tried: with 12 extra bytes
  // and 8-byte pointers, index 8 fails the first test as 8 + 8 > 12 but passes the second as 8 + 4
  // = 12. Copying with memcpy allows unaligned offsets.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    // Four-byte values at the end of a small extra area.
    if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
      LONG v;
      std::memcpy(&v, w->extra.data() + index, sizeof v);
      return v;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LONG_PTR v;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrW(h, index);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT:
      // A child's parent is left as it is; for other windows the new owner is resolved to its
      // top-level window.
      if ((w->style & WS_CHILD) == 0) w->owner = TopLevelOf(reinterpret_cast<HWND>(value));
      return old;
    case GWL_ID:
      w->id = static_cast<int>(value);
      return old;
    case GWL_USERDATA:
      w->userData = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      struct Change {
        DWORD oldStyle;
        DWORD newStyle;
      } change{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      // The handler gets a pointer to change, so it can edit newStyle before it is stored below.
      Send(h, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      w = Get(h);
      if (w == nullptr) return old;
      if (index == GWL_STYLE) {
        // These bits keep their current values. ShowWindow handles the visible bit with its
        // messages, and SiblingList picks a list by WS_CHILD, so flipping that here would have the
        // window looked for in the wrong list.
        DWORD keep = w->style & (WS_VISIBLE | WS_CHILD);
        w->style = (change.newStyle & ~(WS_VISIBLE | WS_CHILD)) | keep;
      } else {
        w->exStyle = change.newStyle;
      }
      w->ncDirty = true;
      Send(h, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
      return old;
    }
    default:
      break;
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  if (index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof v);
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  LONG_PTR v = value;
  // Going through DWORD avoids sign extension: WS_POPUP, 0x80000000, stays that value instead of
  // becoming 0xFFFFFFFF80000000 in 64 bits.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) v = static_cast<LONG_PTR>(static_cast<DWORD>(value));
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, v));
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return FALSE;
  w->props[name] = data;
  return TRUE;
}

// Null can mean a missing property, a bad argument or a stored null.
HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto it = w->props.find(name);
  return it == w->props.end() ? nullptr : it->second;
}

// Erases just the map entry and hands the value back; whatever it refers to is not freed here.
HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  auto it = w->props.find(name);
  if (it == w->props.end()) return nullptr;
  HANDLE v = it->second;
  w->props.erase(it);
  return v;
}
