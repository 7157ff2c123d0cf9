// The button control ("BUTTON"): push buttons, check boxes, radio buttons,
// group boxes and owner-drawn buttons. A click (pen up inside the button,
// or the space key) sends WM_COMMAND with BN_CLICKED to the parent. In a
// label "&&" shows one ampersand and a single "&" (the mnemonic mark) is not
// shown.
#pragma once

#include <string>

#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

// Styles (the low four bits are the kind).
#define BS_PUSHBUTTON 0x0000u
#define BS_DEFPUSHBUTTON 0x0001u
#define BS_CHECKBOX 0x0002u
#define BS_AUTOCHECKBOX 0x0003u
#define BS_RADIOBUTTON 0x0004u
#define BS_3STATE 0x0005u
#define BS_AUTO3STATE 0x0006u
#define BS_GROUPBOX 0x0007u
#define BS_AUTORADIOBUTTON 0x0009u
#define BS_OWNERDRAW 0x000Bu
#define BS_TYPEMASK 0x000Fu
#define BS_LEFTTEXT 0x0020u
#define BS_PUSHLIKE 0x1000u
#define BS_MULTILINE 0x2000u
#define BS_NOTIFY 0x4000u

// Messages.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

// Check and push states (BM_GETCHECK, BM_GETSTATE).
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Notifications.
#define BN_CLICKED 0
#define BN_DBLCLK 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Owner drawing (WM_DRAWITEM to the parent, wParam the control id).
#define ODT_BUTTON 4
#define ODT_LISTBOX 2
#define ODA_DRAWENTIRE 0x0001u
#define ODA_SELECT 0x0002u
#define ODA_FOCUS 0x0004u
#define ODS_SELECTED 0x0001u
#define ODS_GRAYED 0x0002u
#define ODS_DISABLED 0x0004u
#define ODS_CHECKED 0x0008u
#define ODS_FOCUS 0x0010u

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  UINT_PTR itemData;
};

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks last..first's button id and unchecks the others of the range.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

namespace ctl {
// A label as the button shows it.
std::u16string ButtonLabel(const std::u16string& text);
BOOL RegisterButtonClass();
}
