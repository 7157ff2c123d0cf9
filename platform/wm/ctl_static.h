// The static control ("STATIC"): a text or a picture, painted with the
// colours its parent answers to WM_CTLCOLORSTATIC.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Styles (the low five bits are the kind).
#define SS_LEFT 0x0000u
#define SS_CENTER 0x0001u
#define SS_RIGHT 0x0002u
#define SS_ICON 0x0003u
#define SS_LEFTNOWORDWRAP 0x000Cu
#define SS_BITMAP 0x000Eu
#define SS_TYPEMASK 0x001Fu
#define SS_NOPREFIX 0x0080u
#define SS_NOTIFY 0x0100u
#define SS_CENTERIMAGE 0x0200u
#define SS_REALSIZEIMAGE 0x0800u

// Messages. STM_SETIMAGE (IMAGE_BITMAP or IMAGE_ICON, handle) answers the
// previous image; the control does not own its image. A bitmap static
// without SS_CENTERIMAGE takes the size of its bitmap.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// Notifications (SS_NOTIFY).
#define STN_CLICKED 0
#define STN_DBLCLK 1

namespace ctl {
BOOL RegisterStaticClass();
}
