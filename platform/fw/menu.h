// The class library's menu: a wrapper of an HMENU.
#pragma once

#include "platform/fw/cstring.h"
#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

class CWnd;

class CMenu {
 public:
  CMenu() = default;
  // Destroys the menu it holds (not one obtained through FromHandle).
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;

  operator HMENU() const { return m_hMenu; }  // NOLINT: as in the class library
  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL Attach(HMENU menu);
  HMENU Detach();

  // A wrapper for a menu nothing wraps yet; valid until DeleteTempMap.
  static CMenu* FromHandle(HMENU menu);
  static void DeleteTempMap();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // Menu resource id.
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();

  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  // A temporary wrapper of the submenu, null when the item has none.
  CMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr);

 private:
  bool temporary_ = false;
};
