// Helpers shared by the menu files:
//   menu_items.cpp     menu objects and their items
//   menu_load.cpp      menus from menu resources
//   menu_popup.cpp     layout and drawing of an open popup
//   menu_tracking.cpp  popup menu tracking with its own loop
#pragma once

#include <vector>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// The live menu of a handle, or null.
Menu* GetMenuObject(HMENU menu);
// A new empty menu; null when no slot is left.
HMENU NewMenu(bool popup);

// One open popup of a tracked menu.
struct PopupLevel {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hot = -1;
  RECT rect{0, 0, 0, 0};  // screen
  std::vector<RECT> items;  // client coordinates
};

// Lays out the items of the level's menu (level->items) and returns the
// size of the popup.
SIZE MeasureLevel(PopupLevel* level);
// Draws the popup's items, the hot one highlighted, on its client area.
void PaintLevel(HWND hwnd, HDC dc, const PopupLevel& level);

}  // namespace wm::detail
