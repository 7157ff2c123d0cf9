// The tab control ("SysTabControl32"): one row of tabs, each a text with a
// data value, one of them selected, along the top of the control (or the
// bottom with TCS_BOTTOM), and under (over) the row the display area, the
// place of what the selected tab shows. The control paints the display area
// with its parent's background (WM_CTLCOLORSTATIC) inside a frame; what is
// shown there (property pages) is best made a child of the control, so that
// it is painted after it.
//
// A tap on a tab other than the selected one, or the left and right arrow
// keys, select it: the parent gets WM_NOTIFY with TCN_SELCHANGING first (an
// answer of TRUE keeps the old selection), then TCN_SELCHANGE.
// TCM_SETCURSEL selects without notifying. Tabs are as wide as their texts;
// when the row is too narrow for all of them they are narrowed alike and
// their texts cut.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/winuser.h"

#define WC_TABCONTROLW u"SysTabControl32"

// Styles.
#define TCS_BOTTOM 0x0002u

// TCITEMW masks: which members are meant.
#define TCIF_TEXT 0x0001u
#define TCIF_PARAM 0x0008u

struct TCITEMW {
  UINT mask;
  DWORD dwState;      // not kept
  DWORD dwStateMask;  // not kept
  LPWSTR pszText;     // TCM_GETITEM: the buffer of cchTextMax characters
  int cchTextMax;
  int iImage;  // not kept
  LPARAM lParam;
};
using TCITEM = TCITEMW;

// TCM_HITTEST.
#define TCHT_NOWHERE 0x0001u
#define TCHT_ONITEMICON 0x0002u
#define TCHT_ONITEMLABEL 0x0004u
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
struct TCHITTESTINFO {
  POINT pt;  // client coordinates
  UINT flags;
};

// Messages. Tabs are numbered from 0; -1 answers a failure.
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
// wParam the tab, lParam a RECT (client coordinates).
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
// Answers the previous selection, -1 for a tab that does not exist.
#define TCM_SETCURSEL (TCM_FIRST + 12)
// lParam a TCHITTESTINFO; answers the tab under the point or -1.
#define TCM_HITTEST (TCM_FIRST + 13)
// wParam FALSE: the window rectangle in lParam becomes its display area;
// TRUE: a display area becomes the window rectangle that has it.
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
// wParam the place (beyond the end: at the end); answers the new tab's
// index. The first tab of an empty control is selected.
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

// Notifications (WM_NOTIFY codes).
#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1u)
#define TCN_SELCHANGING (TCN_FIRST - 2u)

namespace ctl {
BOOL RegisterTabControlClass();
}  // namespace ctl
