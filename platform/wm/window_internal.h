// Helpers shared by the files that define windows (window_*.cpp): slots,
// classes, z-order and the geometry notifications. Window thread only.
//   window_handles.cpp    handles, slots, remote proxies
//   window_classes.cpp    classes
//   window_lifetime.cpp   creation and destruction
//   window_long.cpp       long values and properties
//   window_relations.cpp  parents, owners, siblings, dialog items
//   window_text.cpp       text
//   window_geometry.cpp   frames, client areas, coordinates, hit testing
//   window_placement.cpp  position, size, z-order, visibility, enabling
//   rects.cpp             rectangles
//   wm_state.cpp          the state, its views and Shutdown
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Puts the window in a free slot and gives it its handle; null when no slot
// is left.
HWND NewSlot(std::unique_ptr<Window> w);
// The class of that name (case-insensitive) or atom, or null.
WindowClass* FindClass(LPCWSTR name);

// Places a top-level window at the top of its group (topmost windows stay
// above), with the windows it owns above it.
void RaiseTopLevel(HWND h, int depth = 0);
// Puts a top-level window at the bottom of its group.
void LowerTopLevel(HWND h);
// The list the window is in: its parent's children or the top-level windows.
std::vector<HWND>& SiblingList(Window* w);
// WM_SIZE / WM_MOVE after a change of the window's rectangle or frame.
void NotifyGeometry(HWND h, bool moved);

inline void RemoveFrom(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

}  // namespace wm::detail
