// The track bar control ("msctls_trackbar32"): a thumb that slides along a
// channel over a range of positions, horizontal (the minimum at the left) or
// with TBS_VERT vertical (the minimum at the top), with tick marks below
// (right of) the channel, above (left of) it with TBS_TOP (TBS_LEFT), on
// both sides with TBS_BOTH, at every TBM_SETTICFREQ step with
// TBS_AUTOTICKS (else at the ends only) and none with TBS_NOTICKS.
//
// The pen drags the thumb (TB_THUMBTRACK at each new position, TB_THUMBPOSITION
// when let go) or, put down beside it, pages toward the pen (TB_PAGEUP or
// TB_PAGEDOWN, repeated while held until the thumb reaches the pen); the
// arrows, Page Up/Down, Home and End step it (TB_LINEUP, TB_LINEDOWN,
// TB_PAGEUP, TB_PAGEDOWN, TB_TOP, TB_BOTTOM). Each is told to the parent with
// WM_HSCROLL (WM_VSCROLL when vertical) after the position moved, the
// position in the high word of wParam for the two thumb codes, the control's
// handle in lParam; TB_ENDTRACK follows when the pen or key is let go.
// Messages that set the position or the range tell nothing.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

#define TRACKBAR_CLASSW u"msctls_trackbar32"

// Styles.
#define TBS_AUTOTICKS 0x0001u
#define TBS_VERT 0x0002u
#define TBS_HORZ 0x0000u
#define TBS_TOP 0x0004u
#define TBS_BOTTOM 0x0000u
#define TBS_LEFT 0x0004u
#define TBS_RIGHT 0x0000u
#define TBS_BOTH 0x0008u
#define TBS_NOTICKS 0x0010u
#define TBS_NOTHUMB 0x0080u

// Messages. The redraw flag in wParam of the setters is accepted; they
// always redraw.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)        // (redraw, pos), kept within the range
#define TBM_SETRANGE (WM_USER + 6)      // (redraw, MAKELONG(min, max))
#define TBM_SETRANGEMIN (WM_USER + 7)   // (redraw, min)
#define TBM_SETRANGEMAX (WM_USER + 8)   // (redraw, max)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_SETTICFREQ (WM_USER + 20)   // (frequency)
#define TBM_SETPAGESIZE (WM_USER + 21)  // (0, size) -> previous
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)  // (0, size) -> previous
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)    // (0, RECT*) client coordinates
#define TBM_GETCHANNELRECT (WM_USER + 26)  // (0, RECT*)

// Notification codes (low word of WM_HSCROLL / WM_VSCROLL wParam).
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

namespace ctl {
BOOL RegisterTrackBarClass();
}
