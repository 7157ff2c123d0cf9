/*
 * Binds CWnd objects to window handles and turns window messages into virtual calls. AfxWndProc
 * finds the object in the permanent map, and WindowProc lets OnWndMsg unpack the message for a
 * handler; what stays unhandled goes to the procedure in m_pfnSuper. A window being created joins
 * its object through g_hook at WM_NCCREATE, and WM_NCDESTROY parts them again and ends in
 * PostNcDestroy. Handles without an object get temporary wrappers, which last until DeleteTempMap
 * or Attach drops them. The message in progress is kept in g_current, so that base handlers can
 * pass it on unchanged through Default.
 */
#include "platform/fw/wnd.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/fw/controls.h"
#include "platform/fw/dialog.h"
#include "platform/fw/frame_wnd.h"
#include "platform/fw/menu.h"
#include "platform/fw/win_app.h"
#include "platform/text/resources.h"
#include "platform/text/wformat.h"

namespace {

// Every CWnd object that exists.
std::unordered_set<const CWnd*>& Live() {
  // A local static is made at its first use, so CWnd objects constructed during static
  // initialisation can register themselves too.
  static std::unordered_set<const CWnd*> live;
  return live;
}

// Windows with the object that Attach gave them. The map does not own the objects: Detach or the
// destructor takes the entry out.
std::unordered_map<HWND, CWnd*>& Permanent() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Wrappers made by FromHandle for windows without an object of their own. This map owns them.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& Temporary() {
  static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

// The default procedures of the classes registered through the library.
std::unordered_map<std::u16string, WNDPROC>& SuperProcs() {
  // Needed because AfxRegisterClass registers the class with AfxWndProc, after which the class no
  // longer tells its original procedure.
  static std::unordered_map<std::u16string, WNDPROC> procs;
  return procs;
}

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[256] = {};
  const int n = GetClassNameW(hwnd, name, 256);
  // A failed query gives an empty name, which the length check keeps from being built with a
  // negative size.
  return std::u16string(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

WNDPROC SuperProcOf(HWND hwnd) {
  auto it = SuperProcs().find(ClassOf(hwnd));
  // Classes that did not go through AfxRegisterClass fall back to DefWindowProcW.
  return it != SuperProcs().end() && it->second != nullptr ? it->second : DefWindowProcW;
}

// A CWnd being created: it takes over its window at the window's first
// message.
struct CreateHook {
  CWnd* wnd;
  // Set once the window has taken the object. CreateEx reads it to learn whether the clean-up in
  // OnNcDestroy has had its turn.
  bool fired;
  // Creations nest when a handler such as OnCreate makes child windows; the outer hook is put back
  // afterwards.
  CreateHook* previous;
};
// Per thread, because a window's creation messages arrive on the thread that creates it.
thread_local CreateHook* g_hook = nullptr;

// The message being handled, for Default().
struct CurrentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Handling one message often sends another. The chain lets the outer message become current
  // again when the inner one is done.
  CurrentMessage* previous;
};
thread_local CurrentMessage* g_current = nullptr;

// Decides how CreateEx joins window and object: windows of a library class do it through the hook,
// others are subclassed after creation.
bool IsLibraryClass(LPCWSTR className) {
  if (className == nullptr) return false;
  WNDCLASSW wc{};
  return GetClassInfoW(nullptr, className, &wc) && wc.lpfnWndProc == AfxWndProc;
}

}  // namespace

// ---------------------------------------------------------------------------
// Classes

BOOL AfxRegisterClass(WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr) return FALSE;
  WNDCLASSW existing{};
  // A class that is already registered counts as success, and the procedure remembered for it
  // stays as it was.
  if (GetClassInfoW(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
  // Remembered under the class name before AfxWndProc takes its place; SuperProcOf looks it up
  // here.
  SuperProcs()[std::u16string(wc->lpszClassName)] = wc->lpfnWndProc != nullptr ? wc->lpfnWndProc : DefWindowProcW;
  WNDCLASSW copy = *wc;
  copy.lpfnWndProc = AfxWndProc;
  if (copy.hInstance == nullptr) copy.hInstance = AfxGetInstanceHandle();
  return RegisterClassW(&copy) != 0 ? TRUE : FALSE;
}

// Builds the class name from the arguments, so equal arguments share one class. Style 8 with
// background 0x10 and neither cursor nor icon gives "Afx:8:0:10:0".
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::set<std::u16string> names;
  char buf[128];
  std::snprintf(buf, sizeof buf, "Afx:%x:%llx:%llx:%llx", classStyle,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(cursor)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(background)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(icon)));
  std::u16string name;
  for (const char* p = buf; *p != 0; ++p) name += static_cast<char16_t>(*p);
  // Set elements do not move when others are inserted, so the pointer returned stays valid for
  // later callers.
  const std::u16string& kept = *names.insert(name).first;
  WNDCLASSW wc{};
  wc.style = classStyle;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = icon;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.lpszClassName = kept.c_str();
  AfxRegisterClass(&wc);
  return kept.c_str();
}

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

HINSTANCE AfxGetResourceHandle() { return GetModuleHandleW(nullptr); }

// ---------------------------------------------------------------------------
// The procedure

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  // The window being made announces itself with its first message.
  if (wnd == nullptr && message == WM_NCCREATE && g_hook != nullptr && !g_hook->fired &&
      g_hook->wnd->m_hWnd == nullptr) {
    // Marked at once, so that a window created during this message cannot claim the same object.
    g_hook->fired = true;
    wnd = g_hook->wnd;
    wnd->Attach(hwnd);
    // For a library class CreateEx does not set the default procedure itself, so it has to be
    // known before the object handles this first message.
    wnd->m_pfnSuper = SuperProcOf(hwnd);
  }
  // Windows without an object, and messages that come before WM_NCCREATE, get the class's own
  // procedure.
  if (wnd == nullptr) return CallWindowProcW(SuperProcOf(hwnd), hwnd, message, wParam, lParam);
  CurrentMessage current{hwnd, message, wParam, lParam, g_current};
  g_current = &current;
  // The object may delete itself while it handles the message.
  const LRESULT r = wnd->WindowProc(message, wParam, lParam);
  // Reads the record on the stack and not the object, which may be gone by now.
  g_current = current.previous;
  return r;
}

// ---------------------------------------------------------------------------
// Objects and handles

CWnd::CWnd() { Live().insert(this); }

CWnd::~CWnd() {
  Live().erase(this);
  // A temporary wrapper does not own its window, and an object without a window has nothing more
  // to undo.
  if (temporary_ || m_hWnd == nullptr) return;
  HWND h = m_hWnd;
  if (subclassed_ && IsWindow(h) && m_pfnSuper != nullptr) {
    // The former procedure goes back first, so that the window no longer depends on this object.
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  auto it = Permanent().find(h);
  if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  m_hWnd = nullptr;
  // The map entry is gone by now, so WM_DESTROY and WM_NCDESTROY find no object. That keeps
  // handlers from running on a half-destroyed object, and PostNcDestroy from deleting it a second
  // time.
  if (IsWindow(h)) ::DestroyWindow(h);
}

// Compares the address without reading through it, so a pointer whose object may have been deleted
// can be passed.
bool CWnd::IsLive(const CWnd* wnd) { return wnd != nullptr && Live().count(wnd) != 0; }

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  // Null for a window known only through a temporary wrapper; callers use this when they need the
  // program's own object.
  if (hwnd == nullptr) return nullptr;
  auto it = Permanent().find(hwnd);
  return it != Permanent().end() ? it->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  if (CWnd* w = FromHandlePermanent(hwnd)) return w;
  if (!::IsWindow(hwnd)) return nullptr;
  // One wrapper per handle: repeated calls give the same pointer until the wrapper is dropped.
  std::unique_ptr<CWnd>& slot = Temporary()[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    // Tells the destructor to leave the window alone.
    slot->temporary_ = true;
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

void CWnd::DeleteTempMap() {
  // With the handle cleared, deleting the wrappers cannot touch the windows they stood for.
  for (auto& [h, w] : Temporary()) w->m_hWnd = nullptr;
  Temporary().clear();
}

BOOL CWnd::Attach(HWND hwnd) {
  // Keeps the pairing one to one: neither an object that has a window nor a window that has an
  // object can be attached again.
  if (hwnd == nullptr || m_hWnd != nullptr) return FALSE;
  if (FromHandlePermanent(hwnd) != nullptr) return FALSE;
  m_hWnd = hwnd;
  Permanent()[hwnd] = this;
  // A temporary wrapper made before would shadow nothing now.
  auto t = Temporary().find(hwnd);
  if (t != Temporary().end()) {
    // Pointers to this wrapper that were handed out before become invalid here.
    t->second->m_hWnd = nullptr;
    Temporary().erase(t);
  }
  return TRUE;
}

// Parts object and window but leaves the window alive and its procedure as it is. UnsubclassWindow
// is the call that also puts the old procedure back.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h != nullptr) {
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  subclassed_ = false;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) return FALSE;
  const auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // The window already runs AfxWndProc, so nothing is swapped. subclassed_ stays false, and no
  // procedure is put back later.
  if (old == AfxWndProc) {
    m_pfnSuper = SuperProcOf(hwnd);
    return TRUE;
  }
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  // The former procedure now does the default processing, so a subclassed edit control goes on
  // behaving like one.
  m_pfnSuper = old;
  subclassed_ = true;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  // Finds the control by its identifier; a dialog without such a control gives FALSE.
  HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  return item != nullptr && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  if (subclassed_ && m_pfnSuper != nullptr) {
    // Restored while the handle is still known, since Detach clears it along with subclassed_.
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  m_pfnSuper = nullptr;
  return Detach();
}

// ---------------------------------------------------------------------------
// Creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_WINDOW));
  return TRUE;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
  // WS_CHILD is added below, and a child window cannot exist without a parent window.
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  // The hMenu argument carries the identifier for a child window. For a top-level window it would
  // mean a menu, so the identifier is dropped there.
  HMENU idOrMenu = (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)) : nullptr;
  // The rectangle becomes a position and a size: left 10 and right 110 give x 10 and width 100.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent != nullptr ? parent->m_hWnd : nullptr, idOrMenu, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs{.lpCreateParams = param, .hInstance = AfxGetInstanceHandle(), .hMenu = idOrMenu, .hwndParent = parent,
                  .cy = height, .cx = width, .y = y, .x = x, .style = static_cast<LONG>(style), .lpszName = windowName,
                  .lpszClass = className, .dwExStyle = exStyle};
  if (!PreCreateWindow(cs)) {
    // A refused creation ends in PostNcDestroy too, so objects that delete themselves there are
    // freed. The caller must not use such an object after this FALSE.
    PostNcDestroy();
    return FALSE;
  }
  // Asked after PreCreateWindow, which may have filled in or replaced the class name.
  const bool library = IsLibraryClass(cs.lpszClass);
  CreateHook hook{this, false, g_hook};
  if (library) g_hook = &hook;
  HWND h = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                             cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // The hook is a local, so this works even when the object deleted itself during a failed
  // creation.
  if (library) g_hook = hook.previous;
  if (h == nullptr) {
    // A window that got messages was destroyed, and with it the object's
    // clean-up ran; otherwise it runs now.
    if (!hook.fired) PostNcDestroy();
    return FALSE;
  }
  // A window of another class, such as a built-in control, has had its creation messages by now,
  // so its object gets no OnCreate call.
  if (!library && !SubclassWindow(h)) {
    ::DestroyWindow(h);
    // The object was not attached, so destroying the window did not reach its clean-up.
    PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  // OnNcDestroy runs inside this call, so an object that deletes itself is gone when it returns.
  return ::DestroyWindow(m_hWnd);
}

// The last call an object gets from its window. Classes that own themselves delete themselves
// here, as CView does; the base leaves the object to its owner.
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG* msg) {
  (void)msg;
  return FALSE;
}

// Offers the message to the objects from the innermost window outwards until one answers TRUE.
// Windows without a permanent object are passed over.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (msg == nullptr) return FALSE;
  for (HWND h = msg->hwnd; h != nullptr; h = ::GetParent(h)) {
    if (CWnd* w = FromHandlePermanent(h)) {
      if (w->PreTranslateMessage(msg)) return TRUE;
    }
    // For a popup window GetParent answers the owner, so the walk ends at the first window that is
    // not a child. A dialog's keys thus do not reach its owner from here.
    if (h == stop || (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return FALSE;
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The result counts only when OnWndMsg answers TRUE; otherwise the default procedure supplies
  // it.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // After Detach there is no window left to process a message for.
  if (m_hWnd == nullptr) return 0;
  return CallWindowProcW(m_pfnSuper != nullptr ? m_pfnSuper : ::DefWindowProcW, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Only for this window's own message (a handler called directly for
  // another window has nothing to pass on).
  if (g_current == nullptr || m_hWnd == nullptr || g_current->hwnd != m_hWnd) return 0;
  // Passes the message on as it arrived, so changes a handler makes to its own arguments do not
  // reach the default procedure.
  return DefWindowProc(g_current->message, g_current->wParam, g_current->lParam);
}

namespace {

// The halves are read as signed numbers, because a captured mouse can be left of or above the
// client area: 0x0014FFFB gives (-5, 20).
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

UINT CtlColorKind(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
      return CTLCOLOR_MSGBOX;
    case WM_CTLCOLOREDIT:
      return CTLCOLOR_EDIT;
    case WM_CTLCOLORLISTBOX:
      return CTLCOLOR_LISTBOX;
    case WM_CTLCOLORBTN:
      return CTLCOLOR_BTN;
    case WM_CTLCOLORDLG:
      return CTLCOLOR_DLG;
    case WM_CTLCOLORSCROLLBAR:
      return CTLCOLOR_SCROLLBAR;
    default:
      // WM_CTLCOLORSTATIC lands here, the one message of the group in OnWndMsg without a case of
      // its own.
      return CTLCOLOR_STATIC;
  }
}

CScrollBar* ScrollBarOf(LPARAM lParam) {
  // Null for the window's own scroll bars, whose messages carry a zero lParam, and for a control
  // without a CScrollBar object.
  return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
}

}  // namespace

// Unpacks a message's parameters and calls the matching handler. TRUE means that the handler's
// answer stands in *result; FALSE leaves *result untouched and sends the message to the default
// procedure.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  switch (message) {
    case WM_CREATE:
      // An answer of -1 makes the system destroy the window, and CreateWindowExW then returns
      // null.
      r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_NCDESTROY:
      // PostNcDestroy may have deleted the object when this returns, so the code after it, here
      // and in WindowProc, must not touch a member.
      OnNcDestroy();
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_ERASEBKGND:
      r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      break;
    case WM_SIZE:
      // Width and height are not negative, so the halves are taken unsigned, unlike the position
      // in WM_MOVE.
      OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_MOVE:
      // Positions can be negative, as on a screen to the left of the main one: -8 arrives as
      // 0xFFF8, and the cast to SHORT brings it back.
      OnMove(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
             static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      break;
    case WM_TIMER:
      OnTimer(wParam);
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_SHOWWINDOW:
      OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
      break;
    case WM_ACTIVATE:
      // The low word tells how the window is activated, the high word whether it is minimised.
      OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
      break;
    case WM_SETFOCUS:
      OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_KILLFOCUS:
      OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      break;
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam));
      break;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), ScrollBarOf(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_KEYDOWN:
      // The low word is the repeat count; the high word holds the scan code and the key's state
      // bits.
      OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_KEYUP:
      OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
              HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
             HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // Seven messages share one handler, which learns from the last argument what kind of control
      // asks. The brush it answers becomes the message's result.
      r = reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),
                                               CtlColorKind(message)));
      break;
    case WM_SETTINGCHANGE:
      OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));
      break;
    case WM_HELP:
      r = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
      break;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)) != 0);
      break;
    case WM_HOTKEY:
      OnHotKey(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_SYSCOLORCHANGE:
      OnSysColorChange();
      break;
    case WM_CANCELMODE:
      OnCancelMode();
      break;
    case WM_DRAWITEM:
      OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      // Tells the sender that the item was drawn, whichever route OnDrawItem took.
      r = TRUE;
      break;
    case WM_COMMAND:
      // A command that nobody handled goes on to the default procedure.
      if (!OnCommand(wParam, lParam)) return FALSE;
      break;
    default:
      return FALSE;
  }
  *result = r;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  // No control handle means that the command comes from a menu or an accelerator, not from a
  // control's notification.
  if (control == nullptr) {
    if (id == 0) return FALSE;
    // A command that has become disabled is not run.
    CCmdUI state;
    state.m_nID = id;
    // Asks the command route for the command's present state. An accelerator could otherwise start
    // a command whose menu item has not been refreshed since it became disabled.
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // TRUE counts as handled, so the refused command does not reach the default procedure either.
    if (!state.m_bEnabled) return TRUE;
    // The high word is 0 from a menu and 1 from an accelerator; both become CN_COMMAND, so one
    // handler serves the two.
    code = CN_COMMAND;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

// Lets a control handle a message that was sent to its parent, such as WM_DRAWITEM. FALSE makes
// the parent carry on itself.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)message;
  (void)wParam;
  (void)lParam;
  (void)result;
  return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Operations

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text != nullptr ? text : u""); }

int CWnd::GetWindowText(LPWSTR buf, int max) const { return ::GetWindowTextW(m_hWnd, buf, max); }

void CWnd::GetWindowText(CString& text) const {
  const int n = ::GetWindowTextLengthW(m_hWnd);
  LPWSTR buf = text.GetBufferSetLength(n);
  // The count passed includes the terminator: a title of five characters gives n = 5 and a limit
  // of 6.
  const int got = ::GetWindowTextW(m_hWnd, buf, n + 1);
  // Sets the string to the length really copied, which can be below the one announced; a failure
  // leaves it empty.
  text.ReleaseBuffer(got > 0 ? got : 0);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }

void CWnd::SetFont(CFont* font, BOOL redraw) {
  // A null font selects the system font. The window keeps just the handle, so the font has to
  // exist for as long as the window uses it.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? static_cast<HFONT>(*font) : nullptr),
              MAKELPARAM(static_cast<WORD>(redraw ? 1 : 0), 0));
}

CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  // Null means that the window draws with the system font.
  return f != nullptr ? CFont::FromHandle(f) : nullptr;
}

void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }

// A control without an object gives a temporary wrapper, valid for the current message but not for
// keeping.
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// Answers whether the window was disabled before the call, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT* rect, BOOL repaint) {
  if (rect != nullptr) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // A null insertAfter means the top of the Z order, unless the flags contain SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, insertAfter != nullptr ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ClientToScreen(RECT* rect) const {
  // The rectangle is passed as its two corner points, hence the count of 2.
  if (rect == nullptr) return;
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(RECT* rect) const {
  if (rect == nullptr) return;
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  RECT mine{};
  GetWindowRect(&mine);
  const int w = mine.right - mine.left;
  const int h = mine.bottom - mine.top;
  RECT area{};
  // The work area leaves out the taskbar. It is the fallback to centre on as well as the limit at
  // the end.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const bool child = (GetStyle() & WS_CHILD) != 0;
  HWND centre = alternateOwner != nullptr ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  // A child is centred in its parent's client area, in the parent's coordinates; alternateOwner
  // plays no part.
  if (child) {
    HWND parent = ::GetParent(m_hWnd);
    RECT pc{};
    ::GetClientRect(parent, &pc);
    // A child 100 wide in a client area 400 wide gets x = 150.
    const int x = (pc.right - pc.left - w) / 2;
    const int y = (pc.bottom - pc.top - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT over = area;
  // A hidden or minimised owner has no useful place on the screen, so the work area is used
  // instead.
  if (centre != nullptr && ::IsWindowVisible(centre) && !::IsIconic(centre)) ::GetWindowRect(centre, &over);
  // An owner from 100 to 500 and a window 200 wide give x = 100 + (400 - 200) / 2 = 200.
  int x = over.left + (over.right - over.left - w) / 2;
  int y = over.top + (over.bottom - over.top - h) / 2;
  // Kept inside the work area.
  x = std::max<int>(area.left, std::min<int>(x, area.right - w));
  // The upper limit is applied first, so a window taller than the work area starts at its top
  // edge: for heights 768 and 900 the limit is -132, and the outer max lifts y to 0.
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - h));
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::InvalidateRect(const RECT* rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

// Has to be paired with ReleaseDC on the same window once the drawing is done.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) {
  if (dc == nullptr) return 0;
  return ::ReleaseDC(m_hWnd, dc->m_hDC);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND h = ::GetParent(m_hWnd);
  while (h != nullptr) {
    // Looks at permanent objects only, since a temporary wrapper is a plain CWnd and cannot be a
    // frame. The search starts at the parent, so a frame does not find itself.
    if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
    h = ::GetParent(h);
  }
  return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND h = m_hWnd;
  while ((::GetWindowLongW(h, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(h) != nullptr) h = ::GetParent(h);
  // The climb stops at the first window that is not a child, so owners are not followed, and a
  // top-level window answers itself.
  return FromHandle(h);
}

// Answers the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd != nullptr && ::IsChild(m_hWnd, wnd->m_hWnd); }

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  const DWORD style = GetStyle();
  // Bits are removed before others are added, so a bit in both masks ends up set: style 5 with
  // remove 1 and add 2 gives 6.
  const DWORD next = (style & ~remove) | add;
  // FALSE also means that nothing had to change, not just that there is no window.
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
  // The system caches frame data, so a change to borders or scroll bars shows after a call with
  // SWP_FRAMECHANGED in the flags. Size, place and Z order are held.
  if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  if (m_hWnd == nullptr) return FALSE;
  const DWORD style = GetExStyle();
  const DWORD next = (style & ~remove) | add;
  if (next == style) return FALSE;
  ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
  // As in ModifyStyle, zero flags change the bits without refreshing the frame.
  if (flags != 0) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
  if (info == nullptr) return FALSE;
  // The system rejects the structure without its size, so callers need not fill it in. The mask
  // stays the caller's task here, while GetScrollInfo sets it too.
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  if (info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, bar, minPos, maxPos); }

void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  // DoDataExchange returns nothing, so it reports a failed exchange through m_bFailed.
  DoDataExchange(&dx);
  return dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange* dx) { (void)dx; }

// ---------------------------------------------------------------------------
// Handlers' default processing

int CWnd::OnCreate(LPCREATESTRUCT cs) {
  (void)cs;
  // Keeps a -1 from the default procedure, so that it still stops the creation.
  return static_cast<int>(Default());
}

void CWnd::OnDestroy() { Default(); }

// Ends the pairing of object and window at the window's last message. The order matters: Default
// needs the handle, Detach clears it, and PostNcDestroy comes last because it may delete the
// object.
void CWnd::OnNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The main window is gone: the program ends.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  Default();
  if (subclassed_ && m_hWnd != nullptr && m_pfnSuper != nullptr) {
    // Put back only now, so that the object took part up to the window's last message.
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  }
  Detach();
  PostNcDestroy();
}

// An override has to create a CPaintDC or call this version; otherwise the area stays invalid and
// WM_PAINT keeps coming.
void CWnd::OnPaint() { Default(); }

BOOL CWnd::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  // Nonzero means that the background has been erased.
  return static_cast<BOOL>(Default());
}

void CWnd::OnSize(UINT type, int cx, int cy) {
  (void)type;
  (void)cx;
  (void)cy;
  // The unpacked arguments are not needed, since Default repeats the message recorded by
  // AfxWndProc. The other handlers here that ignore theirs rely on the same record.
  Default();
}

void CWnd::OnMove(int x, int y) {
  (void)x;
  (void)y;
  Default();
}

void CWnd::OnTimer(UINT_PTR id) {
  (void)id;
  Default();
}

// The default processing destroys the window, so an override that leaves this call out keeps the
// window open.
void CWnd::OnClose() { Default(); }

void CWnd::OnShowWindow(BOOL show, UINT status) {
  (void)show;
  (void)status;
  Default();
}

void CWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  (void)state;
  (void)other;
  (void)minimized;
  Default();
}

void CWnd::OnSetFocus(CWnd* old) {
  (void)old;
  Default();
}

void CWnd::OnKillFocus(CWnd* next) {
  (void)next;
  Default();
}

void CWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)code;
  (void)pos;
  (void)bar;
  Default();
}

void CWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)code;
  (void)pos;
  (void)bar;
  Default();
}

void CWnd::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  // For a subclassed control this call is what brings the click to the control's own procedure;
  // without it a button would not react.
  Default();
}

void CWnd::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnRButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnRButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnMouseMove(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
}

void CWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  (void)vk;
  (void)repeat;
  (void)flags;
  Default();
}

void CWnd::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  (void)vk;
  (void)repeat;
  (void)flags;
  Default();
}

void CWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
  (void)ch;
  (void)repeat;
  (void)flags;
  // An override can filter typing: characters for which it skips this call do not reach an edit
  // control.
  Default();
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  (void)dc;
  (void)wnd;
  (void)ctlColor;
  // The caller goes on using the brush after this returns, so an override has to answer one that
  // outlives the call.
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnSettingChange(UINT flags, LPCWSTR section) {
  (void)flags;
  (void)section;
  Default();
}

BOOL CWnd::OnHelpInfo(HELPINFO* info) {
  (void)info;
  return static_cast<BOOL>(Default());
}

void CWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
  (void)popup;
  (void)index;
  (void)sysMenu;
  Default();
}

void CWnd::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  (void)id;
  (void)modifiers;
  (void)vk;
  Default();
}

void CWnd::OnSysColorChange() { Default(); }

void CWnd::OnCancelMode() { Default(); }

void CWnd::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  (void)id;
  // Owner-drawn controls draw themselves (reflected to their CWnd).
  if (dis != nullptr) {
    if (CWnd* control = FromHandlePermanent(dis->hwndItem)) {
      LRESULT r = 0;
      // The current message is the WM_DRAWITEM being handled, so its wParam is passed on; 0 stands
      // in when the handler is called outside a message.
      if (control->OnChildNotify(WM_DRAWITEM, g_current != nullptr ? g_current->wParam : 0,
                                 reinterpret_cast<LPARAM>(dis), &r)) {
        return;
      }
    }
  }
  // Reached when the item has no control object, or when that object answered FALSE.
  Default();
}

// ---------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) {
  // The handle is kept here because the destructor has to name the same window to EndPaint.
  paintWnd_ = wnd != nullptr ? wnd->m_hWnd : nullptr;
  // BeginPaint also marks the area as painted, which is what ends the WM_PAINT messages.
  Attach(::BeginPaint(paintWnd_, &m_ps));
}

CPaintDC::~CPaintDC() {
  // Lets go of the device context before EndPaint gives it back to the system, so that the base
  // class does not still hold it afterwards.
  Detach();
  ::EndPaint(paintWnd_, &m_ps);
}
