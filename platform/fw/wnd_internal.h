// What the parts of CWnd share (wnd_*.cpp): the default procedures of the
// library's classes, the object being created and the message being handled.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

class CWnd;

namespace fw::detail {

// The procedure that does the default processing of a window of a class
// registered through the library (DefWindowProcW for other classes).
WNDPROC SuperProcOf(HWND hwnd);
// Whether the class's windows route through AfxWndProc from their first
// message.
bool IsLibraryClass(LPCWSTR className);

// A CWnd being created: it takes over its window at the window's first
// message.
struct CreateHook {
  CWnd* wnd;
  bool fired;
  CreateHook* previous;
};
inline thread_local CreateHook* g_createHook = nullptr;

// The message being handled, for Default().
struct CurrentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  CurrentMessage* previous;
};
inline thread_local CurrentMessage* g_currentMessage = nullptr;

}  // namespace fw::detail
