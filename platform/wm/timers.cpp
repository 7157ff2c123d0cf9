// Window timers and the thread's timers.
#include <algorithm>

#include "platform/os/clock.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Shortest period in milliseconds; SetTimer raises smaller ones, 0 included, so a timer can't be
// due again at once.
constexpr UINT kMinimumElapse = 10;

// The signed difference survives the wrap of the 32-bit tick count: due 5 and now 0xFFFFFFFF give
// -6, not due yet. It holds while the two lie less than 2^31 ms apart.
bool Due(DWORD due, DWORD now) { return static_cast<std::int32_t>(now - due) >= 0; }

}  // namespace

// Hands out the earliest due timer as a WM_TIMER message. With remove false the timer stays due
// and the next call finds it again.
bool TakeDueTimer(HWND filter, MSG* out, bool remove) {
  State& s = St();
  DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (!Due(t.due, now)) continue;
    if (filter != nullptr) {
      if (t.hwnd == nullptr) {
        // A window filter takes timers of that window and its descendants; thread timers pass only
        // with no filter or with the filter -1.
        if (filter != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) continue;
      } else if (!IsDescendant(filter, t.hwnd)) {
        continue;
      }
    }
    if (t.hwnd != nullptr && Get(t.hwnd) == nullptr) continue;
    // Strictly earlier wins, so of two timers due at the same tick the one first in the list is
    // taken.
    if (best == nullptr || static_cast<std::int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (best == nullptr) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = now;
  // Missed periods are not caught up.
  if (remove) best->due = now + best->elapse;
  return true;
}

void RemoveWindowTimers(HWND hwnd) {
  State& s = St();
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 s.timers.end());
}

// Thread timers are looked up with a null hwnd, so they never match a window's timer with the same
// id.
bool TimerAlive(HWND hwnd, UINT_PTR id) {
  for (const Timer& t : St().timers) {
    if (t.hwnd == hwnd && t.id == id) return true;
  }
  return false;
}

}  // namespace wm::detail

using namespace wm::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  State& s = St();
  HWND h = StripForm(hwnd);
  if (h != nullptr && Get(h) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  NoteWindowThread();
  if (elapseMs < kMinimumElapse) elapseMs = kMinimumElapse;
  DWORD now = GetTickCount();
  if (h == nullptr) {
    // A thread timer: an id of an existing one replaces it, else a new id.
    for (Timer& t : s.timers) {
      // An id that names no existing thread timer is not adopted; the caller gets a fresh one and
      // must use the returned value.
      if (t.hwnd == nullptr && id != 0 && t.id == id) {
        t.elapse = elapseMs;
        t.due = now + elapseMs;
        t.proc = proc;
        return id;
      }
    }
    UINT_PTR newId;
    do {
      newId = ++s.nextThreadTimerId;
      // Steps over 0 when the counter wraps, since 0 reports failure.
      if (newId == 0) newId = ++s.nextThreadTimerId;
    } while (TimerAlive(nullptr, newId));
    s.timers.push_back(Timer{nullptr, newId, elapseMs, now + elapseMs, proc});
    return newId;
  }
  for (Timer& t : s.timers) {
    if (t.hwnd == h && t.id == id) {
      t.elapse = elapseMs;
      t.due = now + elapseMs;
      t.proc = proc;
      // Id 0 is allowed for a window and stored as 0, but reported as 1 because 0 would read as
      // failure.
      return id == 0 ? 1 : id;
    }
  }
  s.timers.push_back(Timer{h, id, elapseMs, now + elapseMs, proc});
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  State& s = St();
  HWND h = StripForm(hwnd);
  auto it = std::find_if(s.timers.begin(), s.timers.end(), [h, id](const Timer& t) { return t.hwnd == h && t.id == id; });
  if (it == s.timers.end()) return FALSE;
  s.timers.erase(it);
  return TRUE;
}

namespace wm {

// Wait time for the message loop: -1 without timers, 0 when one is overdue.
int MillisecondsToNextTimer() {
  State& s = St();
  if (s.timers.empty()) return -1;
  DWORD now = GetTickCount();
  std::int64_t best = -1;
  for (const Timer& t : s.timers) {
    std::int32_t left = static_cast<std::int32_t>(t.due - now);
    std::int64_t v = left < 0 ? 0 : left;
    if (best < 0 || v < best) best = v;
  }
  return static_cast<int>(best);
}

std::vector<TimerInfo> GetTimers() {
  std::vector<TimerInfo> out;
  for (const Timer& t : St().timers) out.push_back(TimerInfo{t.hwnd, t.id, t.elapse, t.due, t.proc});
  return out;
}

}  // namespace wm
