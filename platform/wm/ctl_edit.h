// The edit control ("EDIT"): one line of text, or several with ES_MULTILINE
// (lines end with "\r\n"; without ES_AUTOHSCROLL long lines wrap at blanks
// to the control's width). A selection runs from its anchor to the caret;
// the pen and the keys (arrows, Home, End, with Shift to extend) move it,
// characters replace it. The parent hears of changes through WM_COMMAND
// (EN_UPDATE, then EN_CHANGE, for the user's edits, EM_REPLACESEL and, on
// one-line edits, WM_SETTEXT) and is asked for the colours with
// WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while the edit is read-only or
// disabled.
//
// What the user may type is limited by the text limit (EM_LIMITTEXT, 30000
// at first), by the width of a one-line edit without ES_AUTOHSCROLL and by
// the height of a multi-line edit without ES_AUTOVSCROLL or WS_VSCROLL;
// what goes past a limit is cut and the parent gets EN_MAXTEXT. WM_SETTEXT
// is never limited.
#pragma once

#include <string>

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

#define WC_EDITW u"EDIT"

// Styles.
#define ES_LEFT 0x0000u
#define ES_CENTER 0x0001u
#define ES_RIGHT 0x0002u
#define ES_MULTILINE 0x0004u
#define ES_UPPERCASE 0x0008u
#define ES_LOWERCASE 0x0010u
#define ES_PASSWORD 0x0020u  // one-line edits: shows the password character ('*' at first)
#define ES_AUTOVSCROLL 0x0040u
#define ES_AUTOHSCROLL 0x0080u
#define ES_NOHIDESEL 0x0100u  // the selection stays shown without the focus
#define ES_READONLY 0x0800u
#define ES_WANTRETURN 0x1000u  // multi-line edits in dialogs: Enter breaks the line
#define ES_NUMBER 0x2000u      // typing and pasting take digits only

// Messages. Character positions count UTF-16 units; "\r\n" counts two.
#define EM_GETSEL 0x00B0  // (DWORD* start, DWORD* end) -> MAKELONG(start, end)
#define EM_SETSEL 0x00B1  // (anchor, caret); -1 as anchor clears, -1 as caret is the end
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5  // (SB_LINEUP.. SB_PAGEDOWN) -> MAKELONG(lines, TRUE)
#define EM_LINESCROLL 0x00B6  // (characters, lines)
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB   // (line; -1 the caret's) -> first position, -1 past the last line
#define EM_LINELENGTH 0x00C1  // (position; -1 the lines of the selection, less what is selected)
#define EM_REPLACESEL 0x00C2  // (can undo, text)
#define EM_GETLINE 0x00C4     // (line, buffer whose first WORD is its size) -> copied, not terminated
#define EM_LIMITTEXT 0x00C5   // (limit; 0 none)
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9  // (position; -1 the selection's start)
#define EM_SETPASSWORDCHAR 0x00CC  // (character; 0 shows the text)
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_GETLIMITTEXT 0x00D5
#define EM_POSFROMCHAR 0x00D6   // (position) -> MAKELONG(x, y) of its cell, -1 past the last character
#define EM_CHARFROMPOS 0x00D7   // (0, MAKELPARAM(x, y)) -> MAKELONG(position, line)

// Clipboard and undo messages (any window may answer them; the edit does).
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304

// Notifications (WM_COMMAND to the parent).
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

namespace ctl {
BOOL RegisterEditClass();

// The process's clipboard: the text that WM_CUT and WM_COPY put there and
// WM_PASTE inserts. Shared by every edit of the process.
std::u16string ClipboardText();
void SetClipboardText(const std::u16string& text);
}  // namespace ctl
