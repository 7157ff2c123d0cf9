// The status bar control: a strip of text panes along the bottom of its
// parent. Without CCS_NOPARENTALIGN / CCS_NORESIZE it places itself at the
// bottom of the parent's client area whenever it gets WM_SIZE.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/winuser.h"

#define SBARS_SIZEGRIP 0x0100u

// Messages. Panes are numbered from 0; SB_SETPARTS takes the count and an
// array of right edges (-1: to the end of the bar).
#define SB_SETTEXTW (WM_USER + 11)
#define SB_GETTEXTW (WM_USER + 13)
#define SB_GETTEXTLENGTHW (WM_USER + 12)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_GETBORDERS (WM_USER + 7)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_SETTEXT SB_SETTEXTW
#define SB_GETTEXT SB_GETTEXTW
#define SB_GETTEXTLENGTH SB_GETTEXTLENGTHW

// Drawing types, or'ed with the pane index in SB_SETTEXT's wParam.
#define SBT_NOBORDERS 0x0100u
#define SBT_POPOUT 0x0200u

#define SB_SIMPLEID 0x00FF

namespace ctl {
BOOL RegisterStatusBarClass();
// The height a status bar of that font takes.
int StatusBarHeight(HFONT font);
}  // namespace ctl
