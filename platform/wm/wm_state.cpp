// The window layer's state: the one instance, the window thread, views of
// the state and the reset of everything (Shutdown).
#include <algorithm>

#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Keeps the window layer's single state, made on first use and never deleted, and answers queries
// from it. The first caller of NoteWindowThread claims the window thread; until then
// OnWindowThread is true on any thread. Shutdown empties the state but keeps the object and the
// system classes, and drops the claim so that another thread can take it.
State& St() {
  static State* state = new State;  // outlives static destructors of callers
  return *state;
}

bool OnWindowThread() {
  State& s = St();
  return !s.windowThreadSet || s.windowThread == std::this_thread::get_id();
}

void NoteWindowThread() {
  State& s = St();
  if (!s.windowThreadSet) {
    s.windowThread = std::this_thread::get_id();
    s.windowThreadSet = true;
  }
}

}  // namespace wm::detail

using namespace wm::detail;

namespace wm {

void SetMainWindow(HWND hwnd) { St().mainWindow = StripForm(hwnd); }

HWND GetMainWindow() {
  State& s = St();
  // A set handle whose window is gone doesn't count: the search below then picks a window, without
  // storing it.
  if (Get(s.mainWindow) != nullptr) return s.mainWindow;
  for (HWND t : s.topLevels) {
    Window* w = Get(t);
    if (w == nullptr || w->cls->system || w->owner != nullptr || (w->style & WS_VISIBLE) == 0) continue;
    return t;
  }
  return nullptr;
}

std::vector<HWND> GetTopLevelWindows() { return St().topLevels; }

std::u16string GetWindowTitle(HWND hwnd) {
  Window* w = Get(StripForm(hwnd));
  return w == nullptr ? std::u16string() : w->text;
}

std::u16string GetClassName(HWND hwnd) {
  // GetAny also finds remote proxies, whose cls is null by default, hence the separate
  // remoteClass.
  Window* w = GetAny(StripForm(hwnd));
  if (w == nullptr) return std::u16string();
  return w->remote ? w->remoteClass : w->cls->name;
}

void Shutdown() {
  State& s = St();
  // Iterates over a copy, so changes to the list during DestroyWindow can't upset the loop.
  std::vector<HWND> tops = s.topLevels;
  for (HWND t : tops) DestroyWindow(t);
  // Windows left over (children whose parents went first) and proxies.
  for (std::size_t i = 0; i < s.slots.size(); ++i) {
    if (s.slots[i]) {
      // Copied first, since the slot's Window may not outlive the call that frees it.
      HWND h = s.slots[i]->handle;
      if (!s.slots[i]->remote) FreeSurface(s.slots[i].get());
      FreeWindowSlot(h);
    }
  }
  s.topLevels.clear();
  s.activationHistory.clear();
  s.active = s.focus = s.capture = s.mainWindow = s.taskBar = nullptr;
  DestroyAllTimersAndHotKeys();
  DestroyAllMenus();
  // Must follow the window teardown: each Window holds a raw pointer to its class.
  s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [](const auto& c) { return !c->system; }),
                  s.classes.end());
  for (auto& c : s.classes) c->windows = 0;
  ClearQueue();
  s.leftDown = s.rightDown = false;
  s.lastClickWindow = nullptr;
  std::fill(std::begin(s.keyDown), std::end(s.keyDown), 0);
  std::fill(std::begin(s.keyTakenByHotKey), std::end(s.keyTakenByHotKey), TakenKey{});
  s.windowThreadSet = false;
  s.menuTracking = false;
  s.menuEndRequested = false;
  s.idleHandler = nullptr;
}

}  // namespace wm
