// The class library's base objects and command routing.
//
// Every command target carries a command table: per command id (or range
// of ids) an execute handler and an update handler, and optionally the
// control notification code the execute handler is for. A class lists its
// own entries and chains to its base class's table:
//
//   const CommandTable* CQuorView::GetCommandTable() const {
//     static const CommandEntry entries[] = {
//         Command(32772, &CQuorView::ZoomIn, &CQuorView::OnUpdateZoomIn),
//         CommandRange(32830, 32842, &CQuorView::OnZoomStep, &CQuorView::OnUpdateZoomStep),
//     };
//     static const CommandTable table{entries, std::size(entries), ScrollXY::GetCommandTable()};
//     return &table;
//   }
//
// (ScrollXY::GetCommandTable() names the base version explicitly.)
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;
struct NMHDR;

// ---------------------------------------------------------------------------
// Objects and their run-time classes (the document template makes the
// document, frame and view from these).

class CObject {
 public:
  virtual ~CObject() = default;
};

struct CRuntimeClass {
  const char* m_lpszClassName;
  CObject* (*m_pfnCreateObject)();
  CObject* CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }
};

template <class T>
CObject* CreateObjectOf() {
  return new T;
}

// The run-time class of T, which must be default-constructible.
template <class T>
CRuntimeClass* RuntimeClassOf() {
  static CRuntimeClass rc{"", &CreateObjectOf<T>};
  return &rc;
}
#define RUNTIME_CLASS(T) RuntimeClassOf<T>()

// ---------------------------------------------------------------------------
// Command tables

// Codes of OnCmdMsg: a command (also BN_CLICKED), an update query; other
// values are control notification codes of WM_COMMAND, or NotifyCode(code)
// for those of WM_NOTIFY (whose codes are negative and would meet the
// update query's).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)
constexpr int NotifyCode(UINT code) { return static_cast<int>(0x004E0000u | (code & 0xFFFFu)); }

// What OnCmdMsg's extra points to for a WM_NOTIFY code: the notification
// and where its handler puts the answer.
struct NotifyInfo {
  NMHDR* header;
  LRESULT* result;
};

// Filled by OnCmdMsg instead of calling the handler, when asked to probe.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

using CmdExecuteFn = void (CCmdTarget::*)();
using CmdExecuteIdFn = void (CCmdTarget::*)(UINT id);
using CmdUpdateFn = void (CCmdTarget::*)(CCmdUI* ui);
using CmdNotifyFn = void (CCmdTarget::*)(NMHDR* header, LRESULT* result);

struct CommandEntry {
  UINT first;
  UINT last;
  int code;                  // CN_COMMAND or a notification code
  CmdExecuteFn execute;      // may be null
  CmdExecuteIdFn executeId;  // takes the id; may be null
  CmdUpdateFn update;        // may be null
  CmdNotifyFn notify;        // a WM_NOTIFY handler; may be null
};

struct CommandTable {
  const CommandEntry* entries;
  std::size_t count;
  const CommandTable* base;  // the base class's table, or null
};

// One command id with its execute and update handlers (either may be null).
template <class T>
CommandEntry Command(UINT id, void (T::*execute)(), void (T::*update)(CCmdUI*) = nullptr) {
  return CommandEntry{
      id, id, CN_COMMAND, static_cast<CmdExecuteFn>(execute), nullptr, static_cast<CmdUpdateFn>(update), nullptr};
}
// Only an update handler.
template <class T>
CommandEntry CommandUpdate(UINT id, void (T::*update)(CCmdUI*)) {
  return CommandEntry{id, id, CN_COMMAND, nullptr, nullptr, static_cast<CmdUpdateFn>(update), nullptr};
}
// A range of ids whose execute handler gets the id; the update handler
// reads it from CCmdUI::m_nID.
template <class T>
CommandEntry CommandRange(UINT first, UINT last, void (T::*execute)(UINT), void (T::*update)(CCmdUI*) = nullptr) {
  return CommandEntry{
      first,  last, CN_COMMAND, nullptr, static_cast<CmdExecuteIdFn>(execute), static_cast<CmdUpdateFn>(update),
      nullptr};
}
// A control notification (LBN_DBLCLK, BN_SETFOCUS, ...) from control id.
template <class T>
CommandEntry ControlNotify(UINT id, int code, void (T::*execute)()) {
  return CommandEntry{id, id, code, static_cast<CmdExecuteFn>(execute), nullptr, nullptr, nullptr};
}
// A WM_NOTIFY notification (TCN_SELCHANGE, NM_CLICK, ...) from control id;
// the handler may set *result, the answer to the control (0 unless set).
template <class T>
CommandEntry Notification(UINT id, UINT code, void (T::*handler)(NMHDR*, LRESULT*)) {
  return CommandEntry{id, id, NotifyCode(code), nullptr, nullptr, nullptr, static_cast<CmdNotifyFn>(handler)};
}

class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Looks id up in this object's tables: for CN_UPDATE_COMMAND_UI runs the
  // update handler with extra as the CCmdUI; otherwise the execute handler
  // of that code. With handlerInfo only reports the target that would
  // handle it. TRUE when handled. Routing classes (view, frame) override it
  // to pass the command on.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

  virtual const CommandTable* GetCommandTable() const { return nullptr; }
};

// ---------------------------------------------------------------------------
// Update interface of one command: where it shows (a menu item, a toolbar
// button through m_pOther, a status pane) or none (a scratch query).

class CCmdUI {
 public:
  enum class Source { Scratch, Menu, Toolbar, StatusBar };

  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  CMenu* m_pMenu = nullptr;     // the menu of a menu item
  CMenu* m_pSubMenu = nullptr;  // the item opens this submenu
  CWnd* m_pOther = nullptr;     // the toolbar (or status bar) of a button (pane)
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  // What the update handler decided (also recorded for menus and bars).
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;

  virtual Source GetSource() const { return m_pMenu != nullptr ? Source::Menu : Source::Scratch; }
  bool IsToolbar() const { return GetSource() == Source::Toolbar; }

  void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate.
  void SetCheck(int check = 1);
  void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  void SetText(LPCWSTR text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Runs target's update handler for m_nID. With disableIfNoHandler and
  // when the handler did not decide, the command is enabled exactly when an
  // execute handler exists. TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

 protected:
  virtual void ApplyEnable(BOOL on);
  virtual void ApplyCheck(int check);
  virtual void ApplyText(LPCWSTR text);
};

// The state of command id as target's update handler gives it, without
// any menu or bar: TRUE when some handler (update or execute) exists.
BOOL QueryCommandState(CCmdTarget* target, UINT id, BOOL* enabled, int* checked, BOOL disableIfNoHandler = TRUE);
