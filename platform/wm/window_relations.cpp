// Relations of windows: parents, owners, siblings, dialog items, finding
// windows by class and title.
#include <algorithm>
#include <vector>

#include "platform/text/wstr.h"
#include "platform/wm/window_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Follows the links between Window records to answer who contains, owns or precedes whom. WS_CHILD
// picks the link that counts: climbs go up through parent only while the window has that style, so
// they never cross to an owner. Public calls that take a handle run it through StripForm before
// the lookup, while the two helpers here compare and look up handles as given. Dialog calls that
// take an id share GetDlgItem.
HWND TopLevelOf(HWND hwnd) {
  Window* w = Get(hwnd);
  while (w != nullptr && (w->style & WS_CHILD)) {
    Window* p = Get(w->parent);
    if (p == nullptr) break;
    w = p;
  }
  return w != nullptr ? w->handle : nullptr;
}

bool IsDescendant(HWND ancestor, HWND hwnd) {
  Window* w = Get(hwnd);
  while (w != nullptr) {
    if (w->handle == ancestor) return true;
    if ((w->style & WS_CHILD) == 0) return false;
    w = Get(w->parent);
  }
  return false;
}

}  // namespace wm::detail

using namespace wm::detail;

HWND GetParent(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return nullptr;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  Window* p = Get(StripForm(parent));
  // IsDescendant also matches the window itself, so this refuses both a window as its own parent
  // and a move below its own child, either of which would make the climbs through parent loop.
  if (w == nullptr || (w->style & WS_CHILD) == 0 || p == nullptr || IsDescendant(h, p->handle)) return nullptr;
  HWND old = w->parent;
  // Leaves the sibling order alone; going on would move the window to the front.
  if (old == p->handle) return old;
  // Must run before w->parent changes, as the call gets only w to find the old area from.
  InvalidateParentArea(w);
  Window* op = Get(old);
  if (op != nullptr) RemoveFrom(op->children, h);
  w->parent = p->handle;
  // The front of the list is the top of the z-order, so GW_CHILD of the new parent now gives h.
  p->children.insert(p->children.begin(), h);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  // With siblings {A, B, C}, GW_HWNDNEXT of B gives C and of C gives null.
  std::vector<HWND>& list = SiblingList(w);
  auto it = std::find(list.begin(), list.end(), h);
  if (it == list.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return (it + 1) == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == list.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  HWND p = StripForm(parent);
  HWND h = StripForm(hwnd);
  // Equal handles are ruled out here because IsDescendant would accept them.
  if (p == h || Get(p) == nullptr) return FALSE;
  return IsDescendant(p, h) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
  Window* p = Get(StripForm(parent));
  if (p == nullptr) return nullptr;
  // Searches direct children only; with duplicate ids the topmost wins.
  for (HWND c : p->children) {
    Window* w = Get(c);
    if (w != nullptr && w->id == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || (w->style & WS_CHILD) == 0) return 0;
  return w->id;
}

LRESULT SendDlgItemMessageW(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) return 0;
  return SendMessageW(item, msg, wParam, lParam);
}

BOOL SetDlgItemTextW(HWND parent, int id, LPCWSTR text) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) return FALSE;
  return SetWindowTextW(item, text);
}

UINT GetDlgItemTextW(HWND parent, int id, LPWSTR buf, int max) {
  HWND item = GetDlgItem(parent, id);
  if (item == nullptr) {
    // A missing item reads as empty text.
    if (buf != nullptr && max > 0) buf[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(item, buf, max));
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  State& s = St();
  for (HWND t : s.topLevels) {
    Window* w = Get(t);
    if (w == nullptr || w->destroying) continue;
    if (className != nullptr) {
      if (IS_INTRESOURCE(className)) {
        if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(className))) continue;
      } else if (_wcsicmp(w->cls->name.c_str(), className) != 0) {
        continue;
      }
    }
    // Titles must match exactly, case included, unlike class names.
    if (windowName != nullptr && w->text != windowName) continue;
    return t;
  }
  // An atom is a number in a pointer's place, so it must not reach ToU16, which would read it as a
  // string.
  if (className != nullptr && IS_INTRESOURCE(className)) return nullptr;
  std::u16string cls = ToU16(className);
  std::u16string title = ToU16(windowName);
  // Null keeps "any" distinct from an empty string.
  return FindRemoteWindow(className != nullptr ? &cls : nullptr, windowName != nullptr ? &title : nullptr);
}
