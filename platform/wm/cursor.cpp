/*
 * Hands out the addresses of four fixed objects as cursor handles, so loading allocates nothing
 * and a loaded handle stays valid for the program's life. One atomic slot holds the current
 * handle.
 */
#include "platform/wm/cursor.h"

#include <atomic>
#include <cstdint>

namespace {

// The standard cursors are fixed objects; their handles are their addresses.
struct StandardCursor {
  int shape;
};

StandardCursor g_cursors[] = {{32512}, {32513}, {32514}, {32515}};

HCURSOR HandleOf(StandardCursor* c) { return reinterpret_cast<HCURSOR>(c); }

std::atomic<HCURSOR>& Current() {
  static std::atomic<HCURSOR> current{HandleOf(&g_cursors[0])};
  return current;
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name) {
  // The name must be a number in pointer form, because the cast below takes the pointer's value as
  // the id.
  if (module != nullptr || !IS_INTRESOURCE(name)) return nullptr;
  int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  for (StandardCursor& c : g_cursors) {
    if (c.shape == id) return HandleOf(&c);
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) { return Current().exchange(cursor); }

HCURSOR GetCursor() { return Current().load(); }

int GetCursorShape(HCURSOR cursor) {
  for (StandardCursor& c : g_cursors) {
    if (HandleOf(&c) == cursor) return c.shape;
  }
  return 0;
}
