// Window classes: registration, the window layer's own classes, queries.
#include <algorithm>
#include <cstring>

#include "platform/os/error.h"
#include "platform/text/wstr.h"
#include "platform/wm/window_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Keeps the table of window classes in the shared state and looks classes up by atom or by name,
// ignoring case. Registration checks the definition, stores a private copy under a fresh atom and
// refuses a name that is already taken. Windows point straight at these records and are counted in
// them, so a record can be removed only once its count is back to zero.
WindowClass* FindClass(LPCWSTR name) {
  State& s = St();
  if (name == nullptr) return nullptr;
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& c : s.classes) {
      if (c->atom == atom) return c.get();
    }
    return nullptr;
  }
  for (auto& c : s.classes) {
    if (_wcsicmp(c->name.c_str(), name) == 0) return c.get();
  }
  return nullptr;
}

}  // namespace wm::detail

using namespace wm::detail;

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& s = St();
  if (IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(wc->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // The extra bytes must lie in 0 to 1024, and registration stops once the next atom would be
  // 0xFFFF, so the counter cannot wrap onto atoms in use.
  if (wc->cbWndExtra < 0 || wc->cbWndExtra > 1024 || s.nextAtom == 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;  // the name lives in c->name
  c->wc.lpszMenuName = nullptr;
  c->atom = s.nextAtom++;
  ATOM atom = c->atom;
  s.classes.push_back(std::move(c));
  return atom;
}

namespace wm::detail {
// The window layer's own classes (taskbar, message box, menus).
ATOM RegisterSystemClass(const WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr) return 0;
  // Registering a name again returns the atom it already has and ignores the new definition.
  WindowClass* existing = FindClass(wc->lpszClassName);
  if (existing != nullptr) return existing->atom;
  ATOM atom = RegisterClassW(wc);
  if (atom != 0) FindClass(wc->lpszClassName)->system = true;
  return atom;
}

}  // namespace wm::detail

ATOM wm::RegisterSystemClass(const WNDCLASSW* wc) { return wm::detail::RegisterSystemClass(wc); }

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  (void)instance;
  State& s = St();
  WindowClass* c = FindClass(className);
  if (c == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Each window holds a raw pointer to its class, so erasing the record now would leave those
  // pointers dangling.
  if (c->windows > 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [c](const auto& p) { return p.get() == c; }),
                  s.classes.end());
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wc) {
  (void)instance;
  WindowClass* c = FindClass(className);
  if (c == nullptr || wc == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *wc = c->wc;
  // The returned name points into the class record, so it is valid until the class is
  // unregistered.
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buf, int max) {
  Window* w = GetAny(StripForm(hwnd));
  if (w == nullptr || buf == nullptr || max <= 0) return 0;
  const std::u16string& name = w->remote ? w->remoteClass : w->cls->name;
  // One element is kept for the terminator: with max 5 the name Button is cut to Butt and 4 is
  // returned.
  int n = std::min<int>(static_cast<int>(name.size()), max - 1);
  std::memcpy(buf, name.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
  buf[n] = 0;
  return n;
}
