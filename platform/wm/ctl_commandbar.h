// The command bar: the handheld's bar along the bottom of the work area
// holding the menu (one menu button that opens the menu bar's drop-downs)
// and the toolbar buttons. It is a toolbar (every TB_ message applies; its
// first button is the menu button once one is inserted) in a top-level
// window owned by the frame, so it lies outside the frame's rectangle;
// its commands and the menu's WM_INITMENUPOPUP go to the frame.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/winuser.h"

// Creates the bar for the frame: the full width of the work area at its
// bottom, 26 pixels high at 96 dpi (more for larger buttons). id is its
// control id.
HWND CommandBar_Create(HINSTANCE instance, HWND frame, int id);
// Inserts the menu bar of menu resource menuId as a menu button at
// position button (beyond the end: at the end).
BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD button);
// The same for a menu the caller made; the bar then owns it.
BOOL CommandBar_InsertMenubarEx(HWND bar, HMENU menu, WORD button);
// The menu of the menu button at position button (0 for the usual bar).
HMENU CommandBar_GetMenu(HWND bar, WORD button);
// Adds images from bitmap resource bitmapId (images cells of width x
// height); answers the index of the first, -1 on failure.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int images, int width, int height);
BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons);
BOOL CommandBar_InsertButton(HWND bar, int index, const TBBUTTON* button);
BOOL CommandBar_AddToolTips(HWND bar, UINT count, const LPCWSTR* tips);
BOOL CommandBar_Show(HWND bar, BOOL show);
BOOL CommandBar_IsVisible(HWND bar);
int CommandBar_Height(HWND bar);
void CommandBar_Destroy(HWND bar);

namespace ctl {
BOOL RegisterCommandBarClass();
}
