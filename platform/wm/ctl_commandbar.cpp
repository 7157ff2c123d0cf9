/*
 * Builds the handheld's bottom bar out of the toolbar control. Its window class runs ToolbarProc,
 * so a bar is a toolbar in a popup window, and the functions here turn their arguments into
 * toolbar messages or window calls. CommandBar_Create comes first, as it registers the classes and
 * yields the handle the others take. They answer a null handle with a failure value or do nothing.
 * No state is kept here; buttons, images and menus live in the toolbar.
 */
#include "platform/wm/ctl_commandbar.h"

#include <algorithm>

#include "platform/text/resources.h"
#include "platform/wm/ctl_common.h"

namespace ctl {

BOOL RegisterCommandBarClass() { return EnsureClass(WC_COMMANDBARW, ToolbarProc, CS_DBLCLKS, nullptr); }

}  // namespace ctl

HWND CommandBar_Create(HINSTANCE instance, HWND frame, int id) {
  if (!ctl::RegisterToolbarClasses() || !ctl::RegisterCommandBarClass()) return nullptr;
  RECT work{};
  // Without a work area the bar falls back to the bottom of the whole screen.
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int h = ctl::ScaleY(26);
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, WC_COMMANDBARW, u"", WS_POPUP | WS_VISIBLE, work.left,
                             work.bottom - h, work.right - work.left, h, frame, nullptr,
                             instance != nullptr ? instance : GetModuleHandleW(nullptr), nullptr);
  if (bar == nullptr) return nullptr;
  // For a popup window the menu argument of CreateWindowExW is a menu handle and not a control id,
  // so the id is set once the window exists.
  SetWindowLongW(bar, GWL_ID, id);
  return bar;
}

BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD button) {
  HMENU menu = LoadMenuW(instance != nullptr ? instance : GetModuleHandleW(nullptr), MAKEINTRESOURCEW(menuId));
  if (menu == nullptr) return FALSE;
  if (!CommandBar_InsertMenubarEx(bar, menu, button)) {
    // The bar owns the menu only after a successful insert; until then the loaded menu has to be
    // destroyed here.
    DestroyMenu(menu);
    return FALSE;
  }
  return TRUE;
}

BOOL CommandBar_InsertMenubarEx(HWND bar, HMENU menu, WORD button) {
  if (bar == nullptr || menu == nullptr) return FALSE;
  const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
  // A position past the end becomes an append: 5 on a bar with 2 buttons gives 2.
  const int index = static_cast<int>(button) > count ? count : static_cast<int>(button);
  return ctl::InsertMenuButton(bar, index, menu, true);
}

HMENU CommandBar_GetMenu(HWND bar, WORD button) {
  if (bar == nullptr) return nullptr;
  return ctl::GetMenuButtonMenu(bar, button);
}

int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int images, int width, int height) {
  if (bar == nullptr) return -1;
  // The cell size goes in before the bitmap, so the toolbar knows it when the images arrive.
  SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  TBADDBITMAP add{instance != nullptr ? instance : GetModuleHandleW(nullptr), static_cast<UINT_PTR>(bitmapId)};
  return static_cast<int>(SendMessageW(bar, TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)));
}

BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons) {
  if (bar == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessageW(bar, TB_ADDBUTTONS, count, reinterpret_cast<LPARAM>(buttons)));
}

BOOL CommandBar_InsertButton(HWND bar, int index, const TBBUTTON* button) {
  if (bar == nullptr) return FALSE;
  return static_cast<BOOL>(
      SendMessageW(bar, TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
}

BOOL CommandBar_AddToolTips(HWND bar, UINT count, const LPCWSTR* tips) {
  if (bar == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessageW(bar, TB_SETTOOLTIPS, count, reinterpret_cast<LPARAM>(tips)));
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
  if (bar == nullptr) return FALSE;
  // SW_SHOWNA shows the bar without activating it, so the frame stays the active window.
  ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL CommandBar_IsVisible(HWND bar) { return bar != nullptr && IsWindowVisible(bar) ? TRUE : FALSE; }

int CommandBar_Height(HWND bar) {
  RECT r{};
  if (bar == nullptr || !GetWindowRect(bar, &r)) return 0;
  return r.bottom - r.top;
}

void CommandBar_Destroy(HWND bar) {
  if (bar != nullptr && IsWindow(bar)) DestroyWindow(bar);
}
