// Scroll bars: the non-client bars of windows with WS_HSCROLL / WS_VSCROLL
// and the scroll bar control ("SCROLLBAR"). Both keep a range, a page and a
// position, draw arrows, track and thumb, and report the pen as WM_HSCROLL
// and WM_VSCROLL (SB_LINE*, SB_PAGE*, SB_THUMBTRACK while the thumb is
// dragged, SB_THUMBPOSITION when it is let go, then SB_ENDSCROLL). The bars
// never move their position themselves: the window that gets the messages
// sets it.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Scroll bar control styles.
#define SBS_HORZ 0x0000u
#define SBS_VERT 0x0001u

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;  // while the thumb is dragged: where it is
};
#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

// EnableScrollBar.
#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_LTUP 0x0001u
#define ESB_DISABLE_RTDN 0x0002u
#define ESB_DISABLE_BOTH 0x0003u

// bar: SB_HORZ or SB_VERT for a window's own bars, SB_CTL for a scroll bar
// control. The page is kept within the range's size and the position within
// min .. max - page + 1. A window bar that cannot scroll (the page covers the
// range) is hidden, unless SIF_DISABLENOSCROLL keeps it shown and disabled;
// one that can is shown. Answers the new position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// Adds or removes a window's bars (SB_BOTH for both); SB_CTL shows or
// hides the control.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);

namespace ctl {
// Registers the control class and makes the window layer draw and operate
// the non-client bars through this code.
BOOL RegisterScrollBarClass();
}  // namespace ctl
