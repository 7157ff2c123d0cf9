// Hot keys: registered (modifiers, key) pairs that post WM_HOTKEY.
#include <algorithm>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Compares with the stored handles, which RegisterHotKey has passed through StripForm, so the
// caller must give the handle in that form.
void RemoveWindowHotKeys(HWND hwnd) {
  State& s = St();
  s.hotKeys.erase(std::remove_if(s.hotKeys.begin(), s.hotKeys.end(),
                                 [hwnd](const HotKeyInfo& k) { return k.hwnd == hwnd; }),
                  s.hotKeys.end());
}

void DestroyAllTimersAndHotKeys() {
  State& s = St();
  s.timers.clear();
  s.hotKeys.clear();
}

}  // namespace wm::detail

using namespace wm::detail;
using wm::HotKeyInfo;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  State& s = St();
  HWND h = StripForm(hwnd);
  // A null window is accepted and stored as such; only a non-null handle must name an existing
  // window.
  if (h != nullptr && Get(h) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  vk &= 0xFF;
  // MOD_KEYUP is left out of the comparison, so two entries that differ only in that flag still
  // clash.
  UINT keyMods = modifiers & ~MOD_KEYUP;
  for (const HotKeyInfo& k : s.hotKeys) {
    // The entry being replaced cannot clash with itself. All others are checked before anything is
    // changed, so a refused call leaves the earlier registration in force.
    if (k.hwnd == h && k.id == id) continue;
    if (k.vk == vk && (k.modifiers & ~MOD_KEYUP) == keyMods) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  }
  for (HotKeyInfo& k : s.hotKeys) {
    if (k.hwnd == h && k.id == id) {
      k.modifiers = modifiers;
      k.vk = vk;
      return TRUE;
    }
  }
  s.hotKeys.push_back(HotKeyInfo{h, id, modifiers, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  State& s = St();
  HWND h = StripForm(hwnd);
  auto it = std::find_if(s.hotKeys.begin(), s.hotKeys.end(),
                         [h, id](const HotKeyInfo& k) { return k.hwnd == h && k.id == id; });
  if (it == s.hotKeys.end()) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
  }
  s.hotKeys.erase(it);
  return TRUE;
}

namespace wm {

// Returns a copy, which later registrations do not alter.
std::vector<HotKeyInfo> GetHotKeys() { return St().hotKeys; }

}  // namespace wm
