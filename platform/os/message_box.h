// Message boxes.
//
// Until the window layer draws them, a box goes through a replaceable hook:
// the window layer installs its own, tests install one that records the box
// and answers. Without a hook the box is written as one UTF-8 line to stderr
// and answered with its default button (IDOK for an OK-only box).
//
// The window layer uses the same button ids for its dialogs' OK and Cancel
// buttons; it includes this header instead of defining them again.
#pragma once

#include "platform/text/wintypes.h"

// Buttons (low four bits of the type).
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu

// Icons.
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u

// Default button.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u

// Modality and placement.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

// Results (also the control ids of the dialogs' standard buttons).
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Shows a box and returns the id of the button that closed it.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

using MessageBoxHook = int (*)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Installs the hook that shows every box (null: the stderr default);
// returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The id of the default button of a box of that type.
int DefaultMessageBoxResult(UINT type);
