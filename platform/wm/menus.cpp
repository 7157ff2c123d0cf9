// Menus: menu objects and their items, menu resources, and popup menu
// tracking with its own loop.
#include <algorithm>
#include <cstring>

#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Holds menus from creation to choice: it stores them in slots behind handles, edits their items,
// builds them from resource tables and shows them as popups. Handles resolve through
// GetMenuObject, and submenus are linked by handle, so the tree can be walked without owning
// pointers. Tracking runs a message loop of its own in RunTracking, with its state on the stack
// and g_track pointing to it. Pointer and key input moves the highlight, opens and closes levels,
// and ends the loop through Choose. TrackPopupMenuEx then returns the result or posts it to the
// owner.
constexpr std::uint32_t kMenuIndexBits = 20;

// The low four bits are the tag 8, then come 20 bits of index plus one and 12 bits of generation.
// Index 2 with generation 5 packs to 0x500003 and gives the handle 0x5000038. Adding one keeps the
// index field from being zero, which GetMenuObject rejects.
HMENU MakeMenuHandle(std::uint32_t index, std::uint32_t generation) {
  std::uintptr_t v = ((static_cast<std::uintptr_t>(generation & 0xFFF) << kMenuIndexBits) | (index + 1)) << 4 | 0x8;
  return reinterpret_cast<HMENU>(v);
}

// Splits the handle again and accepts it only if the slot is filled and its generation matches:
// 0x5000038 needs slot 2 at generation 5. Null and stale handles give null, so callers test the
// result instead of the handle. Call it again after anything that could destroy the menu.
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

// Takes the slot freed last, or adds a new one at the end. The slot and generation vectors grow
// together, because one index serves both.
HMENU NewMenu(bool popup) {
  State& s = St();
  std::uint32_t index;
  if (!s.menuFree.empty()) {
    index = s.menuFree.back();
    s.menuFree.pop_back();
  } else {
    // The limit keeps index + 1 inside its 20 bits; a larger value would change the generation
    // field.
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

// Releases a single slot. The submenus stay, so a whole tree goes through DestroyMenuTree.
void FreeMenu(HMENU menu) {
  State& s = St();
  for (std::size_t i = 0; i < s.menuSlots.size(); ++i) {
    if (s.menuSlots[i] && s.menuSlots[i]->handle == menu) {
      s.menuSlots[i].reset();
      // Raising the generation makes old handles to this slot fail at once, even before it is used
      // again. After 0xFFF it goes on at 1.
      s.menuGenerations[i] = (s.menuGenerations[i] + 1) & 0xFFF;
      if (s.menuGenerations[i] == 0) s.menuGenerations[i] = 1;
      s.menuFree.push_back(static_cast<std::uint32_t>(i));
      return;
    }
  }
}

void DestroyMenuTree(HMENU menu, int depth) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || depth > 32) return;
  // The handles of the submenus must be gathered before FreeMenu, which destroys the item list.
  // Since the parent is gone by the time its submenus are visited, a loop in the tree meets a dead
  // handle and stops there.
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
  // With MF_BYPOSITION the item is an index into this menu and no submenu is searched. Callers may
  // write through the pointer but must not keep it across an insert or removal.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    return &m->items[item];
  }
  // The first pass covers this menu and the second goes down into submenus in item order, so an id
  // here hides the same id further down. Popup items carry the id -1 and are skipped, as are
  // separators.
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

// Shared by append, insert and modify. The flags decide how the item argument is read: MF_POPUP
// makes it a submenu handle, a separator ignores it, and otherwise it is the command id. A dead
// submenu handle is refused, with the output already partly written. MF_BYPOSITION is masked out,
// as it addresses an item and is no state of it.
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

// Builds a menu from template items [pos, count); a popup's items end at the
// item flagged MF_END. Returns false on a malformed template.
bool BuildLevel(HMENU menu, const MENUTEMPLATE& t, std::size_t* pos, int depth) {
  // The nesting limit bounds the recursion on a bad table and lies below the 32 levels that
  // DestroyMenuTree handles.
  if (depth > 16) return false;
  Menu* m = GetMenuObject(menu);
  while (*pos < t.count) {
    const MENUTEMPLATEITEM& src = t.items[*pos];
    ++*pos;
    MenuItem item;
    item.flags = src.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    if (src.text != nullptr && (src.flags & MF_SEPARATOR) == 0) {
      std::u16string text = Utf8ToUtf16(src.text);
      // The mnemonic marker is dropped: "&Edit" is stored as "Edit". Tabs are kept for SplitText.
      text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
      item.text = text;
    }
    if (src.flags & MF_POPUP) {
      HMENU sub = NewMenu(true);
      if (sub == nullptr) return false;
      item.sub = sub;
      item.id = static_cast<UINT>(-1);
      m = GetMenuObject(menu);
      // Linking the submenu to its parent before filling it gives the tree its ownership early:
      // when a later step fails, DestroyMenu on the root reaches this submenu too.
      m->items.push_back(item);
      // The nested call moves the shared position past the submenu's items. For File (popup),
      // Open, Exit (MF_END), Help (popup, MF_END), About (MF_END), the call for File takes Open
      // and Exit, and this loop resumes at Help.
      if (!BuildLevel(sub, t, pos, depth + 1)) return false;
      m = GetMenuObject(menu);
    } else {
      item.id = (src.flags & MF_SEPARATOR) ? 0 : src.id;
      m->items.push_back(item);
    }
    // Checked after the submenu has been read. In a table whose last top item is a popup with
    // MF_END, its items still follow it and belong to it.
    if (src.flags & MF_END) return true;
  }
  // Only the outermost level may end with the table.
  return depth == 0;
}

}  // namespace

// Empties the slots, generations and free list together, since the free list holds indexes into
// the other two.
void DestroyAllMenus() {
  State& s = St();
  s.menuSlots.clear();
  s.menuGenerations.clear();
  s.menuFree.clear();
}

}  // namespace wm::detail

using namespace wm::detail;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// Destroys the menu with its whole tree of submenus. It does not unlink the menu from a parent;
// there the dead handle simply stops resolving.
BOOL DestroyMenu(HMENU menu) {
  if (GetMenuObject(menu) == nullptr) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  DestroyMenuTree(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return GetMenuObject(menu) != nullptr ? TRUE : FALSE; }

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  // The name must be an integer id in pointer form, since menus are looked up by number.
  if (!IS_INTRESOURCE(name)) return nullptr;
  int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  const ResourceItem* res = FindResourceItem(ResKind::Menu, id);
  if (res == nullptr || res->data == nullptr) return nullptr;
  const MENUTEMPLATE* t = static_cast<const MENUTEMPLATE*>(res->data);
  // A table with a count but no items cannot be read. A count of 0 is valid and gives an empty
  // menu.
  if (t->items == nullptr && t->count != 0) return nullptr;
  HMENU menu = CreateMenu();
  if (menu == nullptr) return nullptr;
  std::size_t pos = 0;
  if (!BuildLevel(menu, *t, &pos, 0)) {
    // Frees what was built so far, including submenus already attached.
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr) return FALSE;
  MenuItem it;
  if (!MakeItem(flags, item, text, &it)) return FALSE;
  m->items.push_back(it);
  return TRUE;
}

// Inserts before the addressed item. With 3 items, position 1 puts the new one second, and
// position 7 puts it at the end. An id is looked up among the direct items of this menu, and an
// unknown one also means the end.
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

// The flags both address the old item and describe the new one. The replacement is complete, so
// text and state bits that are not passed again are lost.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
  MenuItem* target = FindItem(menu, position, flags);
  if (target == nullptr) return FALSE;
  MenuItem it;
  if (!MakeItem(flags, item, text, &it)) return FALSE;
  // The old submenu would have no owner left after the replacement, so it is destroyed, unless the
  // new item uses the same one.
  if (target->sub != nullptr && target->sub != it.sub) DestroyMenu(target->sub);
  *target = it;
  return TRUE;
}

namespace {

BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy, int depth = 0) {
  Menu* m = GetMenuObject(menu);
  if (m == nullptr || depth > 32) return FALSE;
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    // An id matches command items alone, so a popup item can be removed by position but not by id.
    bool hit = (flags & MF_BYPOSITION) ? i == position
                                       : (m->items[i].sub == nullptr && (m->items[i].flags & MF_SEPARATOR) == 0 &&
                                          m->items[i].id == position);
    if (hit) {
      HMENU sub = m->items[i].sub;
      // The erase comes first, so the menu no longer names the submenu when it is destroyed.
      m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(i));
      if (destroy && sub != nullptr) DestroyMenu(sub);
      return TRUE;
    }
  }
  // Only an id is looked for further down; a position that is out of range here fails at once.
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

// Detaches the item but leaves its submenu alive for the caller; DeleteMenu destroys the submenu
// as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Clears both bits before setting the ones passed, so passing neither enables the item again.
  // Other state, such as the check mark, is kept.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  // Only the check bit changes. The old one is returned so that a caller can restore it, and -1
  // means the item was not found.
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
  // A submenu has no command id, so it gives the same -1 as a bad position.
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
    // For a submenu, bits 8-15 carry its item count, cut to 8 bits: 5 items add 0x500 to the
    // flags. A submenu that is already gone counts as 0.
    state |= static_cast<UINT>(sub != nullptr ? sub->items.size() & 0xFF : 0) << 8;
  }
  return state;
}

// Copies at most max - 1 characters and terminates them: "Options" with max 5 gives "Opti" and 4.
// A null buffer or a max of 0 returns the full length, so callers can size a buffer first. A
// missing item gives 0 and an empty string.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buf, int max, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (it == nullptr) {
    if (buf != nullptr && max > 0) buf[0] = 0;
    return 0;
  }
  if (buf == nullptr || max <= 0) return static_cast<int>(it->text.size());
  int n = std::min<int>(static_cast<int>(it->text.size()), max - 1);
  std::memcpy(buf, it->text.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
  buf[n] = 0;
  return n;
}

// ---------------------------------------------------------------------------
// Tracking

namespace {

const WCHAR kMenuClass[] = u"#PopupMenu";

// One open popup. The window rectangle is in screen coordinates and the item rectangles are
// relative to it, so a hit test subtracts its left and top first. A hot of -1 means no highlight.
struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hot = -1;
  RECT rect{0, 0, 0, 0};  // screen
  std::vector<RECT> items;  // client coordinates
};

// The state of one tracking run. The levels go from the root to the innermost popup; done with a
// result of 0 means cancelled.
struct Tracking {
  HWND owner = nullptr;
  std::vector<Level> levels;
  UINT result = 0;
  bool done = false;
  bool sawPress = false;
  std::size_t levelsAtPress = 0;  // popups open when the stylus went down
};

// Lets the window procedure and input handlers find the current run. It points to a local of
// RunTracking, which clears it before returning.
Tracking* g_track = nullptr;

struct Layout {
  int itemHeight, separatorHeight, pad, check, arrow, gap;
};

// The distances are scaled on every call, so measuring and painting agree as long as the scale
// stays the same while a popup is open.
Layout MenuLayout() {
  return Layout{ScaleToDpi(20), ScaleToDpi(7), ScaleToDpi(4), ScaleToDpi(14), ScaleToDpi(12), ScaleToDpi(12)};
}

// Splits at the first tab: "Paste\tCtrl+V" gives "Paste" and "Ctrl+V". Text without a tab is all
// label.
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* accel) {
  std::size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos) {
    *label = text;
    accel->clear();
  } else {
    *label = text.substr(0, tab);
    *accel = text.substr(tab + 1);
  }
}

int TextWidth(HDC dc, const std::u16string& s) {
  SIZE ext{0, 0};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &ext);
  return ext.cx;
}

// Item rectangles and the size of a popup.
SIZE MeasureLevel(Level* level) {
  Layout l = MenuLayout();
  Menu* m = GetMenuObject(level->menu);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int labelW = 0, accelW = 0, height = 1;
  level->items.clear();
  if (m != nullptr) {
    for (const MenuItem& it : m->items) {
      std::u16string label, accel;
      SplitText(it.text, &label, &accel);
      labelW = std::max(labelW, TextWidth(dc, label));
      accelW = std::max(accelW, TextWidth(dc, accel));
    }
  }
  // From left to right: margin, padding, check column, label, gap and accelerator, arrow column,
  // padding, margin. Unscaled, a label of 70 without accelerators gives 1+4+14+70+12+4+1 = 106.
  // The gap counts only if some item has an accelerator.
  int width = 1 + l.pad + l.check + labelW + (accelW > 0 ? l.gap + accelW : 0) + l.arrow + l.pad + 1;
  width = std::max(width, ScaleToDpi(60));
  if (m != nullptr) {
    for (const MenuItem& it : m->items) {
      int h = (it.flags & MF_SEPARATOR) ? l.separatorHeight : l.itemHeight;
      // Each row begins where the last one ended, starting at 1, and spans the full width less a
      // pixel on either side. Clicks and painting both use these rectangles, in menu order.
      level->items.push_back(RECT{1, height, width - 1, height + h});
      height += h;
    }
  }
  height += 1;
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{width, height};
}

bool Selectable(const MenuItem& it) { return (it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0; }

void PaintLevel(HWND hwnd, HDC dc) {
  if (g_track == nullptr) return;
  Level* level = nullptr;
  // Finds the popup by its window. A window whose level has already been removed paints nothing.
  for (Level& l : g_track->levels) {
    if (l.window == hwnd) level = &l;
  }
  if (level == nullptr) return;
  Menu* m = GetMenuObject(level->menu);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  if (m == nullptr) return;
  Layout l = MenuLayout();
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // Stops at the shorter of the two lists, as the owner may have changed the menu after it was
  // measured.
  for (std::size_t i = 0; i < m->items.size() && i < level->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    RECT ir = level->items[i];
    if (it.flags & MF_SEPARATOR) {
      // A line one pixel high in the middle of the row: a row from 21 to 28 gets its line from 24
      // to 25.
      RECT line{ir.left + l.pad, (ir.top + ir.bottom) / 2, ir.right - l.pad, (ir.top + ir.bottom) / 2 + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    bool hot = static_cast<int>(i) == level->hot && (it.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    if (hot) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Grayed comes before hot, so a disabled item keeps its gray text. The check mark and the
    // arrow are drawn in this colour too.
    COLORREF textColour = (it.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                          : hot                                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                 : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, textColour);
    std::u16string label, accel;
    SplitText(it.text, &label, &accel);
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &ext);
    // Centres the label in its row: text 14 high in a row of 20 starts 3 pixels down. The
    // accelerator uses the same height, so both share a line.
    int ty = ir.top + (ir.bottom - ir.top - ext.cy) / 2;
    TextOutW(dc, ir.left + l.pad + l.check, ty, label.c_str(), static_cast<int>(label.size()));
    if (!accel.empty()) {
      int aw = TextWidth(dc, accel);
      // Accelerators are aligned at their right ends, just before the arrow column.
      TextOutW(dc, ir.right - l.pad - l.arrow - aw, ty, accel.c_str(), static_cast<int>(accel.size()));
    }
    HPEN pen = CreatePen(PS_SOLID, 1, textColour);
    HBRUSH brush = CreateSolidBrush(textColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    int cy = (ir.top + ir.bottom) / 2;
    if (it.flags & MF_CHECKED) {
      int x = ir.left + l.pad;
      int s = ScaleToDpi(3);
      // Two passes, the second a pixel lower, give the tick its weight.
      for (int k = 0; k < 2; ++k) {
        MoveToEx(dc, x + 1, cy - 1 + k, nullptr);
        LineTo(dc, x + 1 + s, cy - 1 + s + k);
        LineTo(dc, x + 1 + 3 * s, cy - 1 - s + k);
      }
    }
    if (it.sub != nullptr) {
      int x = ir.right - l.pad - l.arrow / 2;
      int s = ScaleToDpi(3);
      // A triangle pointing right. With s = 3 its corners are (x-1, cy-3), (x-1, cy+3) and (x+2,
      // cy).
      POINT tri[3] = {{x - s / 2, cy - s}, {x - s / 2, cy + s}, {x + s / 2 + 1, cy}};
      Polygon(dc, tri, 3);
    }
    // The pen and brush must be out of the DC before they can be deleted, and they are made anew
    // for each item.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK MenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    PaintLevel(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
  }
  // Reports the background as erased, since painting covers the whole client area itself.
  if (msg == WM_ERASEBKGND) return 1;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Closes popups from the innermost outwards until keep are left. Each level is removed before its
// window is destroyed, so a message sent during destruction cannot find it. The last popup left
// takes the capture again.
void CloseLevelsAfter(std::size_t keep) {
  while (g_track->levels.size() > keep) {
    HWND w = g_track->levels.back().window;
    g_track->levels.pop_back();
    if (w != nullptr) DestroyWindow(w);
  }
  if (!g_track->levels.empty()) SetCapture(g_track->levels.back().window);
}

bool OpenLevel(HMENU menu, int x, int y, UINT flags, const RECT* parentItem, int index) {
  // For a submenu, the owner may update its items here, so this must come before MeasureLevel. The
  // root popup has the index -1 and skips it, as its message is sent by TrackPopupMenuEx.
  if (index >= 0) SendMessageW(g_track->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(static_cast<WORD>(index), 0));
  // The message above runs the owner's code, after which the tracking may be over.
  if (g_track == nullptr || g_track->done) return false;
  Level level;
  level.menu = menu;
  SIZE size = MeasureLevel(&level);
  int sw = GetSystemMetrics(SM_CXSCREEN);
  int sh = GetSystemMetrics(SM_CYSCREEN);
  if (parentItem != nullptr) {
    // The submenu overlaps its parent by a pixel and flips to the left if it would leave the
    // screen. With a screen of 320, an item from 150 to 270 and a width of 100, 269 + 100 is too
    // far, so x becomes 150 - 100 + 1 = 51.
    x = parentItem->right - 1;
    y = parentItem->top - 1;
    if (x + size.cx > sw) x = parentItem->left - size.cx + 1;
    if (x < 0) x = sw - size.cx;
  } else {
    if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN) x -= size.cx;
    if (flags & TPM_VCENTERALIGN) y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN) y -= size.cy;
  }
  // Keeps the popup on the screen; one that is too large starts at 0.
  x = std::max(0, std::min(x, sw - size.cx));
  y = std::max(0, std::min(y, sh - size.cy));
  level.rect = RECT{x, y, x + size.cx, y + size.cy};
  level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, u"", WS_POPUP | WS_BORDER, x, y,
                                 size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
  if (level.window == nullptr) return false;
  g_track->levels.push_back(level);
  ShowWindow(level.window, SW_SHOWNA);
  // With the capture, the popup also hears taps outside it, which is how such a tap can cancel the
  // menu.
  SetCapture(level.window);
  return true;
}

void Redraw(Level& level) { InvalidateRect(level.window, nullptr, FALSE); }

// Moves the highlight of the innermost popup by one selectable item.
void Step(int direction) {
  Level& level = g_track->levels.back();
  Menu* m = GetMenuObject(level.menu);
  if (m == nullptr || m->items.empty()) return;
  int n = static_cast<int>(m->items.size());
  int i = level.hot;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the sum from going negative before the remainder: with 4 items, up from 0
    // gives (0 - 1 + 4) % 4 = 3. From no highlight, down takes the first item and up the last.
    i = (i < 0) ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
    if ((m->items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR) == 0) break;
  }
  level.hot = i;
  Redraw(level);
}

void Choose(std::size_t levelIndex, int item, bool open) {
  Level& level = g_track->levels[levelIndex];
  Menu* m = GetMenuObject(level.menu);
  if (m == nullptr || item < 0 || static_cast<std::size_t>(item) >= m->items.size()) return;
  // Copied, because opening a submenu runs the owner's code, which may edit this menu.
  const MenuItem it = m->items[static_cast<std::size_t>(item)];
  if (!Selectable(it)) return;
  if (it.sub != nullptr) {
    if (open) {
      // OpenLevel appends to the levels and may move them in memory, so the rectangle it needs is
      // worked out beforehand and the level is not touched afterwards.
      RECT ir = level.items[static_cast<std::size_t>(item)];
      RECT screenItem{level.rect.left + ir.left, level.rect.top + ir.top, level.rect.left + ir.right,
                      level.rect.top + ir.bottom};
      OpenLevel(it.sub, 0, 0, 0, &screenItem, item);
    }
    // A submenu item never ends the tracking. With open false, as on a release, nothing happens at
    // all.
    return;
  }
  g_track->result = it.id;
  g_track->done = true;
}

// Takes presses, moves and releases in screen coordinates. A press can open a submenu, a drag
// moves the highlight, and a release picks a command.
void OnPointer(UINT message, POINT screen) {
  int found = -1;
  for (int i = static_cast<int>(g_track->levels.size()) - 1; i >= 0; --i) {
    if (PtInRect(&g_track->levels[static_cast<std::size_t>(i)].rect, screen)) {
      found = i;
      break;
    }
  }
  if (message == WM_LBUTTONDOWN) {
    g_track->sawPress = true;
    // Remembers how many popups were open before this press acts. If it opens level 1 from the
    // root, the count is 1, and the release over level 1 is ignored.
    g_track->levelsAtPress = g_track->levels.size();
  }
  if (found < 0) {
    if (message == WM_LBUTTONDOWN) g_track->done = true;  // a tap outside cancels
    return;
  }
  std::size_t li = static_cast<std::size_t>(found);
  Level& level = g_track->levels[li];
  int item = -1;
  POINT local{screen.x - level.rect.left, screen.y - level.rect.top};
  for (std::size_t k = 0; k < level.items.size(); ++k) {
    if (PtInRect(&level.items[k], local)) item = static_cast<int>(k);
  }
  // Moves count only while the stylus is down.
  if (message == WM_MOUSEMOVE && !St().leftDown) return;
  if (level.hot != item) {
    level.hot = item;
    Redraw(level);
  }
  if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE) {
    Menu* m = GetMenuObject(level.menu);
    bool opensSub = m != nullptr && item >= 0 && m->items[static_cast<std::size_t>(item)].sub != nullptr;
    bool alreadyOpen = li + 1 < g_track->levels.size() && opensSub &&
                       g_track->levels[li + 1].menu == m->items[static_cast<std::size_t>(item)].sub;
    // Popups beyond this level belong to another item and are closed. If the pressed item's own
    // submenu is open, it is left alone.
    if (!alreadyOpen) CloseLevelsAfter(li + 1);
    if (opensSub && !alreadyOpen && message == WM_LBUTTONDOWN) Choose(li, item, true);
    return;
  }
  // A release chooses only in a popup that was open when the stylus went
  // down (not in one the press opened under it).
  if (message == WM_LBUTTONUP && g_track->sawPress && li < g_track->levelsAtPress) Choose(li, item, false);
}

void OnKey(UINT vk) {
  Level& level = g_track->levels.back();
  switch (vk) {
    case VK_UP:
      Step(-1);
      break;
    case VK_DOWN:
      Step(1);
      break;
    case VK_RIGHT: {
      // Right only opens a submenu.
      Menu* m = GetMenuObject(level.menu);
      if (m != nullptr && level.hot >= 0 && static_cast<std::size_t>(level.hot) < m->items.size() &&
          m->items[static_cast<std::size_t>(level.hot)].sub != nullptr)
        Choose(g_track->levels.size() - 1, level.hot, true);
      break;
    }
    case VK_RETURN:
      Choose(g_track->levels.size() - 1, level.hot, true);
      break;
    // Left and Escape both go back one popup, and on the root they cancel the menu.
    case VK_LEFT:
    case VK_ESCAPE:
      if (g_track->levels.size() > 1) {
        CloseLevelsAfter(g_track->levels.size() - 1);
      } else {
        g_track->done = true;
      }
      break;
    default:
      break;
  }
}

UINT RunTracking(HMENU menu, UINT flags, int x, int y, HWND owner) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MenuProc;
  wc.lpszClassName = kMenuClass;
  RegisterSystemClass(&wc);
  Tracking track;
  track.owner = owner;
  g_track = &track;
  State& s = St();
  // A request from an earlier run must not end this one.
  s.menuEndRequested = false;
  HWND previousCapture = GetCapture();
  (void)previousCapture;
  if (!OpenLevel(menu, x, y, flags, nullptr, -1)) {
    g_track = nullptr;
    return 0;
  }
  while (!track.done) {
    // Checked before each wait: EndMenu may have been called, or the owner destroyed, by a message
    // just dispatched.
    if (s.menuEndRequested || (owner != nullptr && !IsWindow(owner))) break;
    MSG m;
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      // GetMessageW returned 0 for WM_QUIT and took it off the queue; posting it again passes it
      // on to the outer loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    bool mine = false;
    for (const Level& l : track.levels) {
      if (l.window == m.hwnd) mine = true;
    }
    // Mouse input is never dispatched here. What is meant for a popup goes to OnPointer, and the
    // rest is discarded.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      if (mine) {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        // The popups sit at different places, so points are compared in screen coordinates.
        ClientToScreen(m.hwnd, &p);
        UINT kind = m.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : m.message;
        OnPointer(kind, p);
      }
      continue;
    }
    // Keys steer the menu whichever window they were sent to.
    if (m.message == WM_KEYDOWN) {
      OnKey(static_cast<UINT>(m.wParam));
      continue;
    }
    if (m.message == WM_KEYUP || m.message == WM_CHAR) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  // If the loop was broken off rather than finished, the result is 0.
  UINT result = track.done ? track.result : 0;
  // Closing the popups reads g_track, so it is set for that and cleared after it.
  g_track = &track;
  CloseLevelsAfter(0);
  g_track = nullptr;
  if (GetCapture() != nullptr) {
    bool ours = false;
    Window* c = Get(GetCapture());
    // The capture is released if its window is gone or is a popup; a capture taken by some other
    // window is left.
    if (c == nullptr || c->cls->name == kMenuClass) ours = true;
    if (ours) ReleaseCapture();
  }
  return result;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void* params) {
  (void)params;
  State& s = St();
  owner = StripForm(owner);
  if (GetMenuObject(menu) == nullptr || s.menuTracking) return FALSE;
  // Stays set through the owner's handler and the hook, so a nested call returns FALSE.
  s.menuTracking = true;
  if (owner != nullptr) {
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  }
  UINT chosen = 0;
  if (s.popupHook != nullptr) {
    chosen = s.popupHook(menu, flags, x, y, owner);
  } else {
    chosen = RunTracking(menu, flags, x, y, owner);
  }
  s.menuTracking = false;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  // Posted, not sent, so the owner handles the command after this call has returned. Only the low
  // 16 bits of the id are passed.
  if (owner != nullptr) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2) {
  (void)reserved;
  (void)reserved2;
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  State& s = St();
  if (!s.menuTracking) return FALSE;
  // The loop reads this flag at the top of each turn; the message posted below makes sure that a
  // waiting loop takes one.
  s.menuEndRequested = true;
  if (g_track != nullptr && !g_track->levels.empty()) PostMessageW(g_track->levels.front().window, WM_CANCELMODE, 0, 0);
  return TRUE;
}

namespace wm {

// Returns the old hook so that the caller can put it back. Null brings back the built-in loop.
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) {
  State& s = St();
  PopupMenuHook old = s.popupHook;
  s.popupHook = hook;
  return old;
}

// Returns copies, so the list stays usable after the menu changes. A dead handle gives an empty
// list, the same as an empty menu. Disabled items are reported as grayed.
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
