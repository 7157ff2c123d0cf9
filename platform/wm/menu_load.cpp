// Menus from menu resources.
#include <algorithm>

#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "platform/wm/menu_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Builds a menu from template items [pos, count); a popup's items end at the
// item flagged MF_END. Returns false on a malformed template.
bool BuildLevel(HMENU menu, const MENUTEMPLATE& t, std::size_t* pos, int depth) {
  // Levels 0 to 16 are allowed, which stays inside the depth that DestroyMenuTree can free.
  if (depth > 16) return false;
  Menu* m = GetMenuObject(menu);
  while (*pos < t.count) {
    const MENUTEMPLATEITEM& src = t.items[*pos];
    ++*pos;
    MenuItem item;
    item.flags = src.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    if (src.text != nullptr && (src.flags & MF_SEPARATOR) == 0) {
      // "&Open" becomes "Open". A tab stays in the text, since SplitText later divides the label
      // from the accelerator there.
      std::u16string text = Utf8ToUtf16(src.text);
      text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
      item.text = text;
    }
    if (src.flags & MF_POPUP) {
      HMENU sub = NewMenu(true);
      if (sub == nullptr) return false;
      item.sub = sub;
      item.id = static_cast<UINT>(-1);
      m = GetMenuObject(menu);
      // The submenu is attached before it is filled, so if a deeper level fails, LoadMenuW frees
      // it with the whole tree.
      m->items.push_back(item);
      // The position is shared by all levels, so on return the loop goes on behind the submenu's
      // last item.
      if (!BuildLevel(sub, t, pos, depth + 1)) return false;
      m = GetMenuObject(menu);
    } else {
      item.id = (src.flags & MF_SEPARATOR) ? 0 : src.id;
      m->items.push_back(item);
    }
    // Tested on the source flags, as the mask above drops MF_END. A popup item with MF_END still
    // gets its own items first, then ends this level.
    if (src.flags & MF_END) return true;
  }
  // Only the outermost level may end with the table.
  return depth == 0;
}

}  // namespace

}  // namespace wm::detail

using namespace wm::detail;

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  (void)instance;
  // Menus are found by integer id; a string name gives null.
  if (!IS_INTRESOURCE(name)) return nullptr;
  int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  const ResourceItem* res = FindResourceItem(ResKind::Menu, id);
  if (res == nullptr || res->data == nullptr) return nullptr;
  const MENUTEMPLATE* t = static_cast<const MENUTEMPLATE*>(res->data);
  if (t->items == nullptr && t->count != 0) return nullptr;
  HMENU menu = CreateMenu();
  if (menu == nullptr) return nullptr;
  std::size_t pos = 0;
  if (!BuildLevel(menu, *t, &pos, 0)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}
