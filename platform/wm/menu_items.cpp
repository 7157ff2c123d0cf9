// Menu objects and their items.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/wm/menu_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Stores menus in slots of the shared state and lets callers build, change, query and destroy them
// through opaque handles. A handle packs a slot number with a generation, and GetMenuObject turns
// it back into a Menu or null, so a handle to a destroyed menu stops resolving. Items name their
// submenus by handle, not by pointer. The item calls go through FindItem or RemoveItem, which take
// a position in one menu or a command id that may lie in a submenu. MakeItem builds new items
// before a menu is touched.
constexpr std::uint32_t kMenuIndexBits = 20;

// Bits 0-3 hold the tag 8, the next 20 bits the index plus one, and the 12 bits above them the
// generation. Index 0 with generation 1 gives 0x1000018; after the slot is reused, generation 2
// gives 0x2000018.
HMENU MakeMenuHandle(std::uint32_t index, std::uint32_t generation) {
  std::uintptr_t v = ((static_cast<std::uintptr_t>(generation & 0xFFF) << kMenuIndexBits) | (index + 1)) << 4 | 0x8;
  return reinterpret_cast<HMENU>(v);
}

}  // namespace

// Undoes MakeMenuHandle: 0x1000018 has tag 8, and 0x100001 remains after the shift, so the index
// is 0 and the generation 1. A wrong tag, an empty slot or a stale generation gives null. The
// pointer is good until that menu is freed.
Menu* GetMenuObject(HMENU menu) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(menu);
  if ((v & 0xF) != 0x8) return nullptr;
  v >>= 4;
  std::uintptr_t i = v & ((1u << kMenuIndexBits) - 1);
  if (i == 0) return nullptr;
  std::uint32_t index = static_cast<std::uint32_t>(i - 1);
  std::uint32_t generation = static_cast<std::uint32_t>((v >> kMenuIndexBits) & 0xFFF);
  State& s = St();
  if (index >= s.menuSlots.size() || !s.menuSlots[index]) return nullptr;
  if ((s.menuGenerations[index] & 0xFFF) != generation) return nullptr;
  return s.menuSlots[index].get();
}

HMENU NewMenu(bool popup) {
  State& s = St();
  std::uint32_t index;
  // A freed slot is reused first. Its generation was already raised by FreeMenu, so the new handle
  // differs from the old one.
  if (!s.menuFree.empty()) {
    index = s.menuFree.back();
    s.menuFree.pop_back();
  } else {
    // Keeps index + 1 within the 20 index bits, so that it cannot spill into the generation.
    if (s.menuSlots.size() >= (1u << kMenuIndexBits) - 2) return nullptr;
    index = static_cast<std::uint32_t>(s.menuSlots.size());
    s.menuSlots.emplace_back();
    s.menuGenerations.push_back(1);
  }
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  m->handle = MakeMenuHandle(index, s.menuGenerations[index]);
  HMENU h = m->handle;
  s.menuSlots[index] = std::move(m);
  return h;
}

namespace {

// Frees this one menu and not its submenus; DestroyMenuTree walks those.
void FreeMenu(HMENU menu) {
  State& s = St();
  for (std::size_t i = 0; i < s.menuSlots.size(); ++i) {
    if (s.menuSlots[i] && s.menuSlots[i]->handle == menu) {
      s.menuSlots[i].reset();
      s.menuGenerations[i] = (s.menuGenerations[i] + 1) & 0xFFF;
      // The generation wraps from 0xFFF to 1, skipping 0.
      if (s.menuGenerations[i] == 0) s.menuGenerations[i] = 1;
      s.menuFree.push_back(static_cast<std::uint32_t>(i));
      return;
    }
  }
}

void DestroyMenuTree(HMENU menu, int depth) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || depth > 32) return;
  // The submenu handles are copied first, because FreeMenu destroys the items that hold them. With
  // the parent freed before its submenus, a menu that contains itself no longer resolves on the
  // second visit, and the recursion ends.
  std::vector<HMENU> subs;
  for (const MenuItem& it : m->items) {
    if (it.sub != nullptr) subs.push_back(it.sub);
  }
  FreeMenu(menu);
  for (HMENU sub : subs) DestroyMenuTree(sub, depth + 1);
}

// The item addressed by position or command id (searching submenus).
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, int depth = 0) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || depth > 32) return nullptr;
  // A position counts within this menu alone; submenus are searched just for ids. The returned
  // pointer points into the items vector, so adding or removing items there invalidates it.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    return &m->items[item];
  }
  // This menu's own items are tried before those of its submenus, so with duplicate ids the
  // shallower one on a path wins. Popup items and separators never match by id.
  for (MenuItem& it : m->items) {
    if (it.sub == nullptr && (it.flags & MF_SEPARATOR) == 0 && it.id == item) return &it;
  }
  for (MenuItem& it : m->items) {
    if (it.sub != nullptr) {
      MenuItem* found = FindItem(it.sub, item, flags, depth + 1);
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

// Fills an item from the arguments of the Win32 calls. For MF_POPUP the item argument is a submenu
// handle, which must be live, and the id becomes -1. On false the output may be half filled, so
// callers drop it.
bool MakeItem(UINT flags, UINT_PTR item, LPCWSTR text, MenuItem* out) {
  out->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK);
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(item);
    if (GetMenuObject(sub) == nullptr) return false;
    out->sub = sub;
    out->id = static_cast<UINT>(-1);
  } else if (flags & MF_SEPARATOR) {
    out->id = 0;
  } else {
    out->id = static_cast<UINT>(item);
  }
  if ((flags & MF_SEPARATOR) == 0 && text != nullptr) out->text = text;
  return true;
}

}  // namespace

void DestroyAllMenus() {
  State& s = St();
  // The three vectors share their indexes and must be emptied together.
  s.menuSlots.clear();
  s.menuGenerations.clear();
  s.menuFree.clear();
}

}  // namespace wm::detail

using namespace wm::detail;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  if (GetMenuObject(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  DestroyMenuTree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return GetMenuObject(menu) != nullptr ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr) return FALSE;
  MenuItem it;
  if (!MakeItem(flags, item, text, &it)) return FALSE;
  m->items.push_back(it);
  return TRUE;
}

// By position, a place past the end appends. By id, this menu's own items are searched but not its
// submenus, and no match also appends.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr) return FALSE;
  MenuItem it;
  if (!MakeItem(flags, item, text, &it)) return FALSE;
  std::size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m->items.size()) at = position;
  } else {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      if (m->items[i].sub == nullptr && m->items[i].id == position) {
        at = i;
        break;
      }
    }
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), it);
  return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem* target = FindItem(menu, position, flags);
  if (target == nullptr) return FALSE;
  MenuItem it;
  // The new item is built before the old submenu is destroyed, so a bad submenu handle leaves the
  // old item as it was.
  if (!MakeItem(flags, item, text, &it)) return FALSE;
  // An item that keeps the same submenu must not destroy it.
  if (target->sub != nullptr && target->sub != it.sub) DestroyMenu(target->sub);
  *target = it;
  return TRUE;
}

namespace {

BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy, int depth = 0) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || depth > 32) return FALSE;
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    bool hit = (flags & MF_BYPOSITION) ? i == position
                                       : (m->items[i].sub == nullptr && (m->items[i].flags & MF_SEPARATOR) == 0 &&
                                          m->items[i].id == position);
    if (hit) {
      // The item leaves the vector before its submenu is destroyed, so the menu never holds a dead
      // handle in between.
      HMENU sub = m->items[i].sub;
      m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
      if (destroy && sub != nullptr) DestroyMenu(sub);
      return TRUE;
    }
  }
  if ((flags & MF_BYPOSITION) == 0) {
    std::vector<HMENU> subs;
    for (const MenuItem& it : m->items) {
      if (it.sub != nullptr) subs.push_back(it.sub);
    }
    for (HMENU sub : subs) {
      if (RemoveItem(sub, position, flags, destroy, depth + 1)) return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// A submenu taken out this way stays alive, and the caller must attach it elsewhere or destroy it.
// DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so flags with neither of them enable the item. The old bits
  // are returned, or -1 if there is no such item.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr) return -1;
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  if (it.sub != nullptr) return static_cast<UINT>(-1);
  return it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<std::size_t>(position)].sub;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) return static_cast<UINT>(-1);
  UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  if (it->sub != nullptr) {
    Menu* sub = GetMenuObject(it->sub);
    // The item count of a submenu goes into bits 8-15: three items add 0x300.
    state |= static_cast<UINT>(sub != nullptr ? sub->items.size() & 0xFF : 0) << 8;
  }
  return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buf, int max, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) {
    if (buf != nullptr && max > 0) buf[0] = 0;
    return 0;
  }
  if (buf == nullptr || max <= 0) return static_cast<int>(it->text.size());
  // Leaves room for the terminator: "Delete" with max 4 copies "Del" and returns 3. Without a
  // buffer the full length is returned instead.
  int n = std::min<int>(static_cast<int>(it->text.size()), max - 1);
  std::memcpy(buf, it->text.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
  buf[n] = 0;
  return n;
}

namespace wm {

// Copies one level of the menu. For a deeper level, call it again with the submenu handle of an
// entry.
std::vector<MenuItemInfo> DescribeMenu(HMENU menu) {
  std::vector<MenuItemInfo> out;
  Menu* m = GetMenuObject(menu);
  if (m == nullptr) return out;
  for (const MenuItem& it : m->items) {
    MenuItemInfo info;
    info.id = it.sub != nullptr ? static_cast<UINT>(-1) : it.id;
    info.text = it.text;
    info.separator = (it.flags & MF_SEPARATOR) != 0;
    info.grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    info.checked = (it.flags & MF_CHECKED) != 0;
    info.submenu = it.sub;
    out.push_back(info);
  }
  return out;
}

}  // namespace wm
