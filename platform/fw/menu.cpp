/*
 * Wraps native menus: an object that created, loaded or attached a menu destroys it in its
 * destructor, while FromHandle and GetSubMenu give non-owning wrappers kept in one shared map.
 * Owners are not entered in that map, so FromHandle on an owned menu gives a second, temporary
 * object. The item methods pass the held handle to the matching system call.
 */
#include "platform/fw/menu.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/fw/wnd.h"
#include "platform/text/resources.h"

namespace {

std::unordered_map<HMENU, std::unique_ptr<CMenu>>& TempMenus() {
  static std::unordered_map<HMENU, std::unique_ptr<CMenu>> menus;
  return menus;
}

}  // namespace

CMenu::~CMenu() {
  if (!temporary_ && m_hMenu != nullptr) ::DestroyMenu(m_hMenu);
}

BOOL CMenu::Attach(HMENU menu) {
  // Refusing null lets CreateMenu, CreatePopupMenu and LoadMenu report a failed system call as
  // FALSE.
  if (menu == nullptr || m_hMenu != nullptr) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

// Afterwards the destructor leaves the menu alone, so the caller must destroy it or hand it on,
// for example as a popup of another menu.
HMENU CMenu::Detach() {
  HMENU m = m_hMenu;
  m_hMenu = nullptr;
  return m;
}

CMenu* CMenu::FromHandle(HMENU menu) {
  if (menu == nullptr) return nullptr;
  std::unique_ptr<CMenu>& slot = TempMenus()[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->temporary_ = true;
    slot->m_hMenu = menu;
  }
  return slot.get();
}

// Ends the pointers FromHandle gave out; the menus themselves live on, as temporary wrappers do
// not destroy them.
void CMenu::DeleteTempMap() { TempMenus().clear(); }

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))); }

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  const BOOL ok = ::DestroyMenu(m_hMenu);
  // A temporary wrapper of a destroyed menu must not be found again.
  TempMenus().erase(m_hMenu);
  m_hMenu = nullptr;
  return ok;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) { return ::AppendMenuW(m_hMenu, flags, id, text); }

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ::InsertMenuW(m_hMenu, position, flags, id, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  return ::ModifyMenuW(m_hMenu, position, flags, id, text);
}

// Unlike DeleteMenu, this leaves a submenu of the item alive, to be reused or destroyed by the
// caller.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }

BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }

UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }

UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }

UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Room for 511 characters and the terminator; longer text is cut.
  std::vector<WCHAR> buf(512);
  const int n = ::GetMenuStringW(m_hMenu, item, buf.data(), static_cast<int>(buf.size()), flags);
  text = n > 0 ? CString(buf.data(), n) : CString();
  return n;
}

// An item without a submenu gives a null handle, which FromHandle turns into nullptr.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->GetSafeHwnd() : nullptr, rect);
}
