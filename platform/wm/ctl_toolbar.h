// The toolbar control: a row of image buttons (push, check and check-group
// buttons, separators) sending WM_COMMAND (id, BN_CLICKED, toolbar) to the
// window it notifies (its parent, or its owner when it is a top-level bar).
// Holding the pen on a button shows the button's tooltip; letting go on the
// button still clicks it. A toolbar may hold menu buttons: a tap opens the
// menu (TrackPopupMenu, owner the notified window).
#pragma once

#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Toolbar styles (low word of the window style).
#define TBSTYLE_TOOLTIPS 0x0100u
#define TBSTYLE_WRAPABLE 0x0200u
#define TBSTYLE_ALTDRAG 0x0400u
#define TBSTYLE_FLAT 0x0800u
#define TBSTYLE_LIST 0x1000u

// Button styles.
#define TBSTYLE_BUTTON 0x00u
#define TBSTYLE_SEP 0x01u
#define TBSTYLE_CHECK 0x02u
#define TBSTYLE_GROUP 0x04u
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x08u
#define TBSTYLE_AUTOSIZE 0x10u

// Button states.
#define TBSTATE_CHECKED 0x01u
#define TBSTATE_PRESSED 0x02u
#define TBSTATE_ENABLED 0x04u
#define TBSTATE_HIDDEN 0x08u
#define TBSTATE_INDETERMINATE 0x10u
#define TBSTATE_WRAP 0x20u

struct TBBUTTON {
  int iBitmap;    // image index; for a separator its width (0: the default)
  int idCommand;  // 0 for separators
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[2];
  UINT_PTR dwData;
  INT_PTR iString;
};

// TB_ADDBITMAP: hInst null takes nID as an HBITMAP (not owned); the
// program's module takes nID as a bitmap resource id. Images are a strip of
// bitmap-sized cells; the colours 0xC0C0C0 and 0xFF00FF and pixels with
// alpha below 128 are transparent.
struct TBADDBITMAP {
  HINSTANCE hInst;
  UINT_PTR nID;
};

// Messages. Where a message takes an id, LOWORD(lParam) != 0 means on.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_ADDBUTTONS (WM_USER + 20)
#define TB_INSERTBUTTON (WM_USER + 21)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_GETRECT (WM_USER + 51)
#define TB_SETSTYLE (WM_USER + 56)
#define TB_GETSTYLE (WM_USER + 57)
#define TB_GETBUTTONSIZE (WM_USER + 58)
// wParam the count, lParam an array of that many text pointers: text i
// belongs to the i-th button that is not a separator. The texts are copied.
#define TB_SETTOOLTIPS (WM_USER + 81)

namespace ctl {

BOOL RegisterToolbarClasses();

// Inserts a button at index (-1 or beyond the end: at the end) that opens
// menu; with owned the menu is destroyed with the button.
BOOL InsertMenuButton(HWND toolbar, int index, HMENU menu, bool owned);
// The menu of the menu button at index, null for other buttons.
HMENU GetMenuButtonMenu(HWND toolbar, int index);
// The tooltip window while a tooltip shows, else null (its window text is
// the tip).
HWND GetToolbarTipWindow(HWND toolbar);

// The toolbar's procedure (the command bar's class is a toolbar too).
LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace ctl
