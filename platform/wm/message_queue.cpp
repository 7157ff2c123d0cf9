// The window thread's message queue: posting and sending, the retrieval
// order, dispatching, and the wait through the display backend.
#include <algorithm>
#include <chrono>

#include "platform/os/clock.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Zero for both bounds turns the range test off. Otherwise the bounds are inclusive, so first 0
// with last 5 accepts messages 0 to 5.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (first != 0 || last != 0) {
    if (m.message < first || m.message > last) return false;
  }
  if (filter == nullptr) return true;
  // A filter of -1 selects only messages that carry no window.
  if (filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) return m.hwnd == nullptr;
  return m.hwnd == filter || IsDescendant(filter, m.hwnd);
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Runs the messages other threads sent.
void RunSent() {
  State& s = St();
  for (;;) {
    std::shared_ptr<SentMessage> item;
    {
      // The lock covers only the pop. The window procedure runs without it because it may post
      // messages itself, which takes the same non-recursive mutex.
      std::lock_guard<std::mutex> guard(s.queueLock);
      if (s.sent.empty()) return;
      item = s.sent.front();
      s.sent.pop_front();
    }
    LRESULT r = Send(item->hwnd, item->msg, item->wParam, item->lParam);
    // Setting the value releases the thread blocked in SendMessageW. Send yields 0 for a window
    // that no longer exists, so that thread gets an answer then too.
    item->result.set_value(r);
  }
}

void Present() {
  State& s = St();
  if (s.backend == nullptr) return;
  s.backend->Present(ComposeScreen());
}

// Retry means a raise request was consumed and the queue may have changed, so Retrieve starts
// again from the sent messages.
enum class Take { Message, Retry, None };

Take TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = St();
  std::unique_lock<std::mutex> lock(s.queueLock);
  for (auto it = s.posted.begin(); it != s.posted.end();) {
    // Raise requests reached by the scan are carried out whatever the filter, and even when the
    // caller only peeks.
    if (it->kind == QueuedMessage::Kind::Raise) {
      std::uint64_t value = it->msg.wParam;
      s.posted.erase(it);
      // Once the lock is released other threads can change the deque, so the scan cannot go on
      // with its iterator and ends with Retry.
      lock.unlock();
      HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
      if (Get(h) != nullptr) SetForegroundWindow(h);
      return Take::Retry;
    }
    if (it->msg.hwnd != nullptr && it->msg.hwnd != HWND_BROADCAST && Get(it->msg.hwnd) == nullptr) {
      it = s.posted.erase(it);  // the window is gone
      continue;
    }
    if (Matches(it->msg, filter, first, last)) {
      *out = it->msg;
      if (remove) s.posted.erase(it);
      // Set on a peek as well as on removal. Quit and paint results built here leave it unchanged.
      s.messageTime = out->time;
      return Take::Message;
    }
    ++it;
  }
  // Quit is a flag, not a queue entry, so it is reported only when no posted message matches. The
  // message range applies to it, but the window filter does not.
  if (s.quitPosted && InRange(WM_QUIT, first, last)) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(s.quitCode);
    out->time = GetTickCount();
    if (remove) s.quitPosted = false;
    return Take::Message;
  }
  return Take::None;
}

// The order is sent messages, posted messages, quit, paint, then timers. A paint is therefore held
// back while matching posted messages remain.
bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool wait) {
  NoteWindowThread();
  State& s = St();
  filter = StripForm(filter);
  for (;;) {
    RunSent();
    Take t = TakePosted(out, filter, first, last, remove);
    if (t == Take::Message) return true;
    if (t == Take::Retry) continue;
    if (InRange(WM_PAINT, first, last)) {
      HWND h = FindWindowToPaint(filter == reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)) ? nullptr : filter);
      if (h != nullptr && filter != reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1))) {
        *out = MSG{};
        out->hwnd = h;
        out->message = WM_PAINT;
        out->time = GetTickCount();
        out->pt = s.pointerPos;
        return true;
      }
    }
    if (InRange(WM_TIMER, first, last) && TakeDueTimer(filter, out, remove)) {
      out->pt = s.pointerPos;
      return true;
    }
    if (!wait) return false;
    // Shows what earlier messages have drawn before the thread goes to sleep.
    Present();
    int timeout = MillisecondsToNextTimer();
    if (s.backend != nullptr) {
      s.backend->Wait(timeout);
    } else {
      std::unique_lock<std::mutex> lock(s.queueLock);
      // Tested under queueLock, so a message posted just before the wait is not missed and a
      // spurious wakeup does not end it. A negative timeout waits without limit; 50 returns after
      // about 50 ms so that timers are looked at again.
      auto ready = [&s] { return !s.posted.empty() || !s.sent.empty() || s.quitPosted; };
      if (timeout < 0) {
        s.queueSignal.wait(lock, ready);
      } else {
        s.queueSignal.wait_for(lock, std::chrono::milliseconds(timeout), ready);
      }
    }
  }
}

}  // namespace

// Calls the procedure directly on the current thread. The window is not touched after the call, so
// the procedure may destroy it.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

// Signals both places where Retrieve can sleep: the condition variable and the backend's own wait.
void Wake() {
  State& s = St();
  s.queueSignal.notify_all();
  DisplayBackend* b = s.backend;
  if (b != nullptr) b->Wake();
}

void Post(const MSG& msg) {
  State& s = St();
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    QueuedMessage q;
    q.msg = msg;
    s.posted.push_back(q);
  }
  Wake();
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = St();
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = s.pointerPos;
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    // Moves not yet taken are replaced by the newest one.
    if (message == WM_MOUSEMOVE && !s.posted.empty()) {
      QueuedMessage& back = s.posted.back();
      // Only the last entry is replaced, so order against other input is kept: move, button down,
      // move stays three entries. No wake is needed, as the replaced entry already caused one.
      if (back.kind == QueuedMessage::Kind::Post && back.msg.message == WM_MOUSEMOVE && back.msg.hwnd == hwnd) {
        back.msg = m;
        return;
      }
    }
    QueuedMessage q;
    q.msg = m;
    s.posted.push_back(q);
  }
  Wake();
}

void PostRaise(std::uint64_t handleValue) {
  State& s = St();
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    QueuedMessage q;
    q.kind = QueuedMessage::Kind::Raise;
    // The handle travels in wParam, where TakePosted reads it back and checks that the window
    // still exists.
    q.msg.wParam = static_cast<WPARAM>(handleValue);
    s.posted.push_back(q);
  }
  Wake();
}

void ClearQueue() {
  State& s = St();
  std::deque<std::shared_ptr<SentMessage>> sent;
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    s.posted.clear();
    sent.swap(s.sent);
    s.quitPosted = false;
    s.quitCode = 0;
  }
  // Each waiting sender gets 0. It holds its own reference to the item, so merely dropping the
  // queue would leave it blocked.
  for (auto& item : sent) item->result.set_value(0);
}

}  // namespace wm::detail

using namespace wm::detail;

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (msg == nullptr) return FALSE;
  Retrieve(msg, hwnd, first, last, true, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  MSG local{};
  MSG* out = msg != nullptr ? msg : &local;
  return Retrieve(out, hwnd, first, last, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

// Leaves the found message in place for a later retrieval. Sent messages and raise requests are
// handled inside without ending the wait.
BOOL WaitMessage() {
  MSG m{};
  Retrieve(&m, nullptr, 0, 0, false, true);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
  WCHAR ch = 0;
  switch (msg->wParam) {
    case VK_RETURN:
      ch = u'\r';
      break;
    case VK_BACK:
      ch = 8;
      break;
    case VK_TAB:
      ch = u'\t';
      break;
    case VK_ESCAPE:
      ch = 27;
      break;
    default:
      return FALSE;
  }
  // The character keeps the window, lParam, time and position of its key message.
  MSG m = *msg;
  m.message = WM_CHAR;
  m.wParam = ch;
  // The character goes ahead of later input.
  State& s = St();
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    QueuedMessage q;
    q.msg = m;
    s.posted.push_front(q);
  }
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // The timer may have been killed between retrieval and dispatch; its callback must not run
    // then.
    if (!TimerAlive(msg->hwnd, msg->wParam)) return 0;
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (msg->hwnd == HWND_BROADCAST) {
    // Iterates over a copy because a window procedure may create or destroy top-level windows.
    std::vector<HWND> tops = St().topLevels;
    for (HWND t : tops) Send(t, msg->message, msg->wParam, msg->lParam);
    return 0;
  }
  Window* w = Get(msg->hwnd);
  if (w == nullptr) return 0;
  if (msg->message == WM_PAINT) {
    int serial = w->paintSerial;
    LRESULT r = Send(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
    // Looked up again because the procedure may have destroyed the window, leaving the old pointer
    // dangling.
    w = Get(msg->hwnd);
    if (w != nullptr && w->paintSerial == serial) {
      // Not painted through BeginPaint: take the update as done.
      w->hasUpdate = false;
      w->erase = false;
    }
    return r;
  }
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = StripForm(hwnd);
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  // Quit becomes the flag instead of a queue entry: wParam 3 gives exit code 3, and the window is
  // ignored.
  if (message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(wParam));
    return TRUE;
  }
  Post(m);
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND h = StripForm(hwnd);
  State& s = St();
  if (!OnWindowThread()) {
    auto item = std::make_shared<SentMessage>();
    item->hwnd = h;
    item->msg = msg;
    item->wParam = wParam;
    item->lParam = lParam;
    std::future<LRESULT> result = item->result.get_future();
    {
      std::lock_guard<std::mutex> guard(s.queueLock);
      s.sent.push_back(item);
    }
    Wake();
    // Blocks until the window thread next retrieves messages and runs the item, or until
    // ClearQueue answers it.
    return result.get();
  }
  if (h == HWND_BROADCAST) {
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops) Send(t, msg, wParam, lParam);
    return 0;
  }
  return Send(h, msg, wParam, lParam);
}

// Repeated calls before retrieval yield a single WM_QUIT with the last exit code.
void PostQuitMessage(int exitCode) {
  State& s = St();
  {
    std::lock_guard<std::mutex> guard(s.queueLock);
    s.quitPosted = true;
    s.quitCode = exitCode;
  }
  Wake();
}

DWORD GetMessageTime() { return St().messageTime; }

namespace wm {

// Returns the previous backend so the caller can restore it; nothing is deleted here. With null,
// Retrieve waits on the condition variable instead.
DisplayBackend* SetDisplayBackend(DisplayBackend* backend) {
  State& s = St();
  DisplayBackend* old = s.backend;
  s.backend = backend;
  return old;
}

DisplayBackend* GetDisplayBackend() { return St().backend; }

IdleHandler SetIdleHandler(IdleHandler handler) {
  State& s = St();
  IdleHandler old = s.idleHandler;
  s.idleHandler = handler;
  return old;
}

bool PumpUntilIdle() {
  // Bounded, so that a window that invalidates itself while painting, or
  // idle work that always asks for more, cannot hold the caller for ever.
  long idleCount = 0;
  for (int i = 0; i < 1000000; ++i) {
    MSG m{};
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      IdleHandler idle = St().idleHandler;
      // The handler runs at most 100 times per call, receiving 0 to 99.
      if (idle == nullptr || idleCount >= 100) return true;
      bool more = idle(idleCount++);
      // The handler may have posted messages even though it wants no more turns, so the queue is
      // checked again.
      if (!more && IsIdle()) return true;
      continue;
    }
    if (m.message == WM_QUIT) {
      // Retrieval cleared the flag, so quit is posted again for the caller's own message loop to
      // see.
      PostQuitMessage(static_cast<int>(m.wParam));
      return false;
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return true;
}

bool IsIdle() {
  MSG m{};
  return PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE) == FALSE;
}

bool QuitPosted(int* exitCode) {
  State& s = St();
  std::lock_guard<std::mutex> guard(s.queueLock);
  // The code is written even when no quit is pending, and the flag is left set for retrieval.
  if (exitCode != nullptr) *exitCode = s.quitCode;
  return s.quitPosted;
}

}  // namespace wm
