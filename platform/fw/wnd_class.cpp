// The window classes of the library: registration and the default
// procedure each class keeps for its windows.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/fw/wnd.h"
#include "platform/fw/wnd_internal.h"
#include "platform/text/resources.h"

namespace {

// The default procedures of the classes registered through the library.
std::unordered_map<std::u16string, WNDPROC>& SuperProcs() {
  // Built on first use, so a class registered during static initialisation still finds the map
  // ready.
  static std::unordered_map<std::u16string, WNDPROC> procs;
  return procs;
}

std::u16string ClassOf(HWND hwnd) {
  WCHAR name[256] = {};
  const int n = GetClassNameW(hwnd, name, 256);
  // A failed call yields an empty name.
  return std::u16string(name, static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace

namespace fw::detail {

WNDPROC SuperProcOf(HWND hwnd) {
  auto it = SuperProcs().find(ClassOf(hwnd));
  // A class that was not registered through AfxRegisterClass has no entry, so its windows fall
  // back to DefWindowProcW.
  return it != SuperProcs().end() && it->second != nullptr ? it->second : DefWindowProcW;
}

bool IsLibraryClass(LPCWSTR className) {
  if (className == nullptr) return false;
  WNDCLASSW wc{};
  // The test is the procedure, not the name: AfxRegisterClass puts AfxWndProc into each class it
  // registers.
  return GetClassInfoW(nullptr, className, &wc) && wc.lpfnWndProc == AfxWndProc;
}

}  // namespace fw::detail

BOOL AfxRegisterClass(WNDCLASSW* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr) return FALSE;
  WNDCLASSW existing{};
  // Returns before the map is touched, so a repeated registration keeps the first procedure.
  if (GetClassInfoW(wc->hInstance, wc->lpszClassName, &existing)) return TRUE;
  // Must be saved here: the registered copy carries AfxWndProc instead, and SuperProcOf later
  // looks the procedure up by class name.
  SuperProcs()[std::u16string(wc->lpszClassName)] = wc->lpfnWndProc != nullptr ? wc->lpfnWndProc : DefWindowProcW;
  WNDCLASSW copy = *wc;
  copy.lpfnWndProc = AfxWndProc;
  if (copy.hInstance == nullptr) copy.hInstance = AfxGetInstanceHandle();
  return RegisterClassW(&copy) != 0 ? TRUE : FALSE;
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static std::set<std::u16string> names;
  char buf[128];
  // The name encodes all four arguments, so equal ones share a class: style 3 with null handles
  // gives "Afx:3:0:0:0".
  std::snprintf(buf, sizeof buf, "Afx:%x:%llx:%llx:%llx", classStyle,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(cursor)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(background)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(icon)));
  std::u16string name;
  for (const char* p = buf; *p != 0; ++p) name += static_cast<char16_t>(*p);
  // Set elements never move, so the returned pointer outlives this call; a repeated name yields
  // the string already kept.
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
