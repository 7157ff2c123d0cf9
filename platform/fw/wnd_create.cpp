// Making and destroying the window of a CWnd.
#include <cstdint>

#include "platform/fw/wnd.h"
#include "platform/fw/wnd_internal.h"

using fw::detail::CreateHook;
using fw::detail::g_createHook;

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The default class asks for CS_DBLCLKS because a window gets double-click messages only when
  // its class has that style.
  if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_WINDOW));
  return TRUE;
}

// Makes child windows only: WS_CHILD is added whatever the caller passes, so a parent that already
// has its window is required.
BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  // CreateWindowExW uses one parameter for both menu and child id, so a window that is not a child
  // loses its id here.
  HMENU idOrMenu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)) : nullptr;
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr, idOrMenu, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // This refusal leaves the object as it was and does not run PostNcDestroy, unlike the failures
  // below.
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs{.lpCreateParams = param, .hInstance = AfxGetInstanceHandle(), .hMenu = idOrMenu, .hwndParent = parent,
                  .cy = height, .cx = width, .y = y, .x = x, .style = static_cast<LONG>(style), .lpszName = windowName,
                  .lpszClass = className, .dwExStyle = exStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Asked after PreCreateWindow, which may have replaced the class name.
  const bool library = fw::detail::IsLibraryClass(cs.lpszClass);
  // The hook lives on this stack frame and links to the one before, so a window created inside
  // another's creation gives the outer hook back.
  CreateHook hook{this, false, g_createHook};
  if (library) g_createHook = &hook;
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  if (library) g_createHook = hook.previous;
  // From here on only the hook is read on failure, since PostNcDestroy may already have deleted
  // the object.
  if (h == nullptr) {
    // A window that got messages was destroyed, and with it the object's
    // clean-up ran; otherwise it runs now.
    if (!hook.fired) PostNcDestroy();
    return FALSE;
  }
  // Windows of other classes reach AfxWndProc only after this call, so OnCreate does not run for
  // them.
  if (!library && !SubclassWindow(h)) {
    ::DestroyWindow(h);
    PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Last call made on an object whose window is gone or could not be made. An override may delete
// the object, so callers touch no member afterwards.
void CWnd::PostNcDestroy() {}
