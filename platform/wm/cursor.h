// Cursors: the system's standard shapes and the one current cursor, which
// the display shows.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)

// A standard cursor (module null and one of the IDC_ ids); null for others,
// which are not supported.
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);

// Makes the cursor current (null: no cursor shown); returns the cursor that
// was current. The program starts with the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The IDC_ number of a standard cursor (32512 for the arrow), 0 for none.
int GetCursorShape(HCURSOR cursor);
