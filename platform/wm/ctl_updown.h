// The up-down control ("msctls_updown32"): a pair of arrow buttons that step
// a position within a range, usually beside a buddy edit that shows it.
//
// A press on an arrow (and every repeat while it is held) first asks the
// parent with WM_NOTIFY / UDN_DELTAPOS (an NMUPDOWN whose iDelta the parent
// may change; a nonzero answer refuses the step), then moves the position
// by the delta, stopping at the range's ends (or wrapping round with
// UDS_WRAP), and tells the parent with WM_VSCROLL (WM_HSCROLL for
// UDS_HORZ): SB_THUMBPOSITION with the position after each step, SB_ENDSCROLL
// when the arrow is let go, the control's handle in lParam. The up (right)
// arrow moves toward the range's upper end.
//
// With UDS_SETBUDDYINT the buddy's text follows the position ("%d", with a
// thousands separator unless UDS_NOTHOUSANDS) and is read back before each
// step, so a value typed into the buddy is where the next step starts; the
// range limits the arrows only, a typed value outside it stays in the buddy.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/winuser.h"

#define UPDOWN_CLASSW u"msctls_updown32"

// Styles.
#define UDS_WRAP 0x0001u
#define UDS_SETBUDDYINT 0x0002u
#define UDS_ALIGNRIGHT 0x0004u  // placed at the buddy's right edge, the buddy narrowed to make room
#define UDS_ALIGNLEFT 0x0008u
#define UDS_AUTOBUDDY 0x0010u   // the buddy is the window made just before
#define UDS_ARROWKEYS 0x0020u   // the buddy's up and down keys step too
#define UDS_HORZ 0x0040u
#define UDS_NOTHOUSANDS 0x0080u

// Messages.
#define UDM_SETRANGE (WM_USER + 101)    // (0, MAKELONG(upper, lower))
#define UDM_GETRANGE (WM_USER + 102)    // -> MAKELONG(upper, lower)
#define UDM_SETPOS (WM_USER + 103)      // (0, MAKELONG(pos, 0)) -> previous
#define UDM_GETPOS (WM_USER + 104)      // -> MAKELONG(pos, error); error: the buddy shows no number in the range
#define UDM_SETBUDDY (WM_USER + 105)    // (buddy) -> previous
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETBASE (WM_USER + 109)     // (10 or 16) -> previous, 0 for another base
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)  // (lower, upper)
#define UDM_GETRANGE32 (WM_USER + 112)  // (int* lower, int* upper)
#define UDM_SETPOS32 (WM_USER + 113)    // (0, pos) -> previous
#define UDM_GETPOS32 (WM_USER + 114)    // (0, BOOL* error) -> pos

#define UD_MAXVAL 0x7FFF
#define UD_MINVAL (-UD_MAXVAL)

// Notifications (WM_NOTIFY, wParam the control id).
#define UDN_FIRST (-721)
#define UDN_DELTAPOS (UDN_FIRST - 1)

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;    // the position before the step
  int iDelta;  // the step; the parent may change it
};

// Makes an up-down control with its buddy (may be null), range and
// position set; null when it could not be made.
HWND CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                         HWND buddy, int upper, int lower, int pos);

namespace ctl {
BOOL RegisterUpDownClass();
}
