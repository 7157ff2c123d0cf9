// The class library's window: CWnd wraps an HWND, receives its messages
// through WindowProc and hands the common ones to virtual handlers; a
// handler's base version does the default processing (Default()).
//
// Windows of classes registered through AfxRegisterClass or
// AfxRegisterWndClass reach their CWnd from their first message on; other
// windows (controls) are attached afterwards by SubclassWindow, which
// routes their messages through the CWnd and passes the rest on to the
// control's own procedure.
//
// Where the parts are: the classes in wnd_class.cpp, objects and handles in
// wnd_handles.cpp, creation in wnd_create.cpp, the procedure and message
// dispatch in wnd_messages.cpp, the operations in wnd_operations.cpp, the
// handlers' default processing in wnd_handlers.cpp, and UpdateData with the
// data exchange (data_exchange.cpp).
#pragma once

#include "platform/fw/cmd_target.h"
#include "platform/fw/cstring.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/afxtypes.h"
#include "platform/text/wintypes.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/winuser.h"

class CDataExchange;
class CFrameWnd;
class CMenu;
class CScrollBar;

using LPCREATESTRUCT = CREATESTRUCT*;

// OnCtlColor kinds.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Registers a class whose windows route through their CWnd; the class's
// own procedure (null: DefWindowProcW) does the default processing. TRUE
// when it is registered (also when it already was).
BOOL AfxRegisterClass(WNDCLASSW* wc);
// A class of that style, cursor, background and icon, registered once
// under a generated name; the name stays valid.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

class CWnd : public CCmdTarget {
 public:
  CWnd();
  // A window still attached is destroyed.
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }  // NOLINT: as in the class library
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The CWnd of a window: its own, or a temporary one (valid until
  // DeleteTempMap) for a window that has none.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  static void DeleteTempMap();
  // Whether the object still exists (windows may delete their object when
  // they are destroyed).
  static bool IsLive(const CWnd* wnd);

  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Routes the window's messages through this object.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation. Create makes a child (parent required); CreateEx any window.
  // param reaches WM_CREATE as lpCreateParams.
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  // May change the creation values; a class set here must be registered
  // through AfxRegisterClass or AfxRegisterWndClass for WM_CREATE to reach
  // this object (other classes are subclassed after their creation).
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // After the window's last message; objects that own themselves delete
  // themselves here.
  virtual void PostNcDestroy();
  // A message of this window (or a child) before it is dispatched; TRUE
  // when it was handled.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Offers the message to the PreTranslateMessage of its window and of
  // each parent up to and including stop; TRUE when one handled it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

  // Messages.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Hands the message to its handler; FALSE when there is none.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // WM_COMMAND: commands (menu, accelerator: disabled ones are dropped) and
  // control notifications go to OnCmdMsg; a notification is first offered
  // to the control's own object (OnChildNotify), which may keep it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // WM_NOTIFY (lParam the NMHDR): offered first to the control's own object
  // (OnChildNotify), then to the command tables as NotifyCode(code) of the
  // control's id. FALSE when nobody handled it; *result is the answer.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A message the parent passes back to its control (WM_DRAWITEM, WM_NOTIFY,
  // WM_COMMAND); TRUE when the control kept it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The default processing of the message being handled.
  LRESULT Default();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Text and font.
  void SetWindowText(LPCWSTR text);
  int GetWindowText(LPWSTR buf, int max) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  void SetDlgItemText(int id, LPCWSTR text);
  // A child by id: its own CWnd, or a temporary plain CWnd (not a control
  // class: bind a control with DDX_Control or SubclassDlgItem to use it as
  // one).
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;

  // Position and visibility.
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  // Centres over the owner (or alternate), else over the work area.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void BringWindowToTop();

  // Painting.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
  void ValidateRect(const RECT* rect);
  void UpdateWindow();
  // WM_SETREDRAW: FALSE stops the window's painting while it changes.
  void SetRedraw(BOOL redraw = TRUE);
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  // Relations and input.
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CFrameWnd* GetParentFrame() const;
  CWnd* GetTopLevelParent() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  CWnd* SetCapture();
  BOOL IsChild(const CWnd* wnd) const;

  // Styles.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  // Timers.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // The window's own scroll bars.
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  int GetScrollPos(int bar) const;
  void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int bar, int* minPos, int* maxPos) const;
  void ShowScrollBar(UINT bar, BOOL show = TRUE);

  // Data exchange of dialogs: DoDataExchange with saving set (controls to
  // members) or not; FALSE when a value failed.
  BOOL UpdateData(BOOL save = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);

  // Handlers. Each base version does the default processing.
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  // Detaches the object, then PostNcDestroy.
  virtual void OnNcDestroy();
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnClose();
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual void OnSetFocus(CWnd* old);
  virtual void OnKillFocus(CWnd* next);
  virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  virtual void OnSettingChange(UINT flags, LPCWSTR section);
  virtual BOOL OnHelpInfo(HELPINFO* info);
  virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  virtual void OnHotKey(UINT id, UINT modifiers, UINT vk);
  virtual void OnSysColorChange();
  virtual void OnCancelMode();
  virtual void OnDrawItem(int id, DRAWITEMSTRUCT* dis);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure that does the default processing
  bool subclassed_ = false;      // m_pfnSuper was the window's procedure before

  friend LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool temporary_ = false;
};

// The procedure of the classes the library registers.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
