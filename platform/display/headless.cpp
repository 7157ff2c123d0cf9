/*
 * Stands in for a desktop by hooking the clock, message boxes, popup menus, sounds and program
 * starts, and by feeding input whenever the message loop has nothing to do. Wait is the engine: a
 * call lets part of a running wait pass, or executes the next queued event, or, when the input has
 * run out, works towards closing the program. The hooks are static functions that reach the
 * installed object through g_current, and what they answer goes to the log and to the records a
 * test can read. Install must come before the clock and the answers take effect, and Uninstall
 * restores the hooks it replaced.
 */
#include "platform/display/headless.h"

#include <cstdio>

#include "platform/audio/sound_host.h"
#include "platform/display/log.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/input_panel.h"

namespace display {

namespace {

// The hooks are plain function pointers with no context argument, so they find their object here.
// When it is null they fall back to the system clock and the default answers.
HeadlessBackend* g_current = nullptr;

// Real time a pause lets pass between two looks at the message queue.
constexpr int kPauseStepMs = 20;

std::string Hex(UINT v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

}  // namespace

HeadlessBackend::HeadlessBackend() : thread_(std::this_thread::get_id()) {}

// Does nothing more if Uninstall was already called.
HeadlessBackend::~HeadlessBackend() { Uninstall(); }

HeadlessBackend* HeadlessBackend::Current() { return g_current; }

DWORD HeadlessBackend::Tick() {
  HeadlessBackend* b = g_current;
  return b != nullptr ? b->now_.load() : SystemTickCount();
}

void HeadlessBackend::SleepFor(DWORD ms) {
  HeadlessBackend* b = g_current;
  // Only the window thread lives on the virtual clock; other threads wait
  // for real.
  if (b != nullptr && std::this_thread::get_id() == b->thread_) {
    // A sleep of 500 returns at once with the clock 500 further on. Timers that came due meanwhile
    // are not fired here; they wait for the message loop.
    b->now_.fetch_add(ms);
  } else {
    SystemSleep(ms);
  }
}

void HeadlessBackend::Install() {
  // A second pass would save this object's own hooks as the previous ones, and Uninstall could
  // then no longer get rid of them.
  if (installed_) return;
  static const ClockHooks hooks = {&HeadlessBackend::Tick, &HeadlessBackend::SleepFor};
  // The installing thread counts as the window thread, even if another one constructed the object.
  thread_ = std::this_thread::get_id();
  g_current = this;
  previousClock_ = SetClockHooks(&hooks);
  previousBackend_ = wm::SetDisplayBackend(this);
  previousBoxHook_ = reinterpret_cast<void*>(SetMessageBoxHook(&HeadlessBackend::AnswerMessageBox));
  previousPopupHook_ = wm::SetPopupMenuHook(&HeadlessBackend::AnswerPopup);
  // Sounds are written to the log and play on the virtual clock only.
  static const audio::SoundHost sounds = {&Log, true};
  previousSoundHost_ = audio::SetSoundHost(&sounds);
  // Programs the system starts (the help viewer) are logged, not run.
  previousStartLog_ = reinterpret_cast<void*>(shell::SetStartLogHook(&Log));
  installed_ = true;
}

void HeadlessBackend::Uninstall() {
  if (!installed_) return;
  // Cleared first, so the destructor's call after an explicit one returns at once.
  installed_ = false;
  SetClockHooks(static_cast<const ClockHooks*>(previousClock_));
  wm::SetDisplayBackend(previousBackend_);
  SetMessageBoxHook(reinterpret_cast<MessageBoxHook>(previousBoxHook_));
  wm::SetPopupMenuHook(previousPopupHook_);
  audio::SetSoundHost(static_cast<const audio::SoundHost*>(previousSoundHost_));
  shell::SetStartLogHook(reinterpret_cast<shell::StartLogHook>(previousStartLog_));
  if (g_current == this) g_current = nullptr;
}

// Does one step per call and returns to the message loop, so that due timers and posted messages
// are handled between steps. A negative timeout means that no timer limits the step.
void HeadlessBackend::Wait(int timeoutMs) {
  if (waiting_) {
    DWORD now = now_.load();
    std::int32_t left = static_cast<std::int32_t>(waitUntil_ - now);
    // A pause lets real time pass in short steps, so that the program sees
    // what arrives from outside meanwhile.
    if (realPace_ && (timeoutMs < 0 || timeoutMs > kPauseStepMs)) timeoutMs = kPauseStepMs;
    // The step ends at the timeout or at the end of the wait, whichever comes first. A wait of 100
    // with a timer due in 30 moves the clock by 30 and stays running; a pause of 50 without timers
    // passes as 20, 20 and 10.
    const DWORD step = timeoutMs >= 0 && timeoutMs < left ? static_cast<DWORD>(timeoutMs) : static_cast<DWORD>(left);
    if (realPace_ && left > 0) SystemSleep(step);
    // A timeout equal to the time left takes the other branch, so the wait ends at the very moment
    // the timer is due.
    if (timeoutMs >= 0 && timeoutMs < left) {
      now_.store(now + step);
    } else {
      now_.store(waitUntil_);
      waiting_ = false;
    }
    return;
  }
  if (!events_.empty()) {
    // Taken off the queue before it runs, because a tap puts its release at the front and a later
    // pop would remove that instead.
    Event e = events_.front();
    events_.pop_front();
    Execute(e);
    return;
  }
  // The input has run out: the program is closed.
  ++closeRounds_;
  // Closing may take several rounds, for instance when one window closes and another becomes
  // active. The count is not reset, so from the fourth round on the program is told to quit.
  if (closeRounds_ <= 3) {
    // A menu on the screen is put away first, as a user would: closing the
    // window under it would end the window while the menu's owner still
    // works in its loop.
    if (EndMenu()) {
      Log("end of input: close the menu");
      return;
    }
    HWND target = GetActiveWindow();
    // Without an active window the main window is asked to close.
    if (target == nullptr) target = wm::GetMainWindow();
    if (target != nullptr) {
      Log("end of input: close \"" + Utf16ToUtf8(wm::GetWindowTitle(target)) + "\"");
      PostMessageW(target, WM_CLOSE, 0, 0);
      return;
    }
  }
  Log("end of input: quit");
  PostQuitMessage(0);
}

void HeadlessBackend::Execute(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Tap: {
      // The release becomes the next event, so that the press is handled
      // before it comes.
      wm::InjectPointer(WM_LBUTTONDOWN, e.x, e.y);
      Event release = e;
      release.kind = Event::Kind::Release;
      // At the front, ahead of what is already queued: "tap" followed by "key" runs as press,
      // release, key.
      events_.push_front(release);
      break;
    }
    case Event::Kind::Press:
      wm::InjectPointer(WM_LBUTTONDOWN, e.x, e.y);
      break;
    case Event::Kind::Move:
      wm::InjectPointer(WM_MOUSEMOVE, e.x, e.y);
      break;
    case Event::Kind::Release:
      wm::InjectPointer(WM_LBUTTONUP, e.x, e.y);
      break;
    case Event::Kind::Key:
      // With both flags set, as they are by default, the press goes in before the release.
      if (e.down) wm::InjectKey(e.vk, true);
      if (e.up) wm::InjectKey(e.vk, false);
      break;
    case Event::Kind::Char:
      wm::InjectChar(e.ch);
      break;
    case Event::Kind::Command: {
      HWND main = wm::GetMainWindow();
      Log("command " + std::to_string(e.id));
      // Posted rather than sent, so the command is handled in its turn by the message loop. The
      // zero high word marks it as coming from a menu.
      if (main != nullptr) PostMessageW(main, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(e.id), 0), 0);
      break;
    }
    case Event::Kind::Wait:
    case Event::Kind::Pause:
      // A wait of 0 starts nothing, so the next call goes straight on to the next event.
      waiting_ = e.ms > 0;
      realPace_ = e.kind == Event::Kind::Pause;
      // The sum may wrap past the counter's end; Wait compares by signed difference, which allows
      // for that.
      waitUntil_ = now_.load() + e.ms;
      break;
    case Event::Kind::Shot:
      Shot(e.path);
      break;
    case Event::Kind::Sip:
      Log(e.up ? "sip up" : "sip down");
      wm::ShowInputPanel(e.up);
      break;
    case Event::Kind::Rotate:
      wm::TurnScreen();
      Log("rotate " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
          std::to_string(GetSystemMetrics(SM_CYSCREEN)));
      break;
    case Event::Kind::Popup:
      popupAnswers_.push_back(e.up ? kShowPopup : e.id);
      break;
  }
}

int HeadlessBackend::Shot(const std::string& path) {
  const gdi::Surface& screen = wm::ComposeScreen();
  // A missing bitmap and a failed write are reported alike. Execute ignores the result, so a
  // script carries on after a failed shot.
  if (screen.pixels == nullptr || gdi::SavePng(screen, path.c_str()) != 0) {
    Log("shot failed " + path);
    return -1;
  }
  Log("shot " + path);
  return 0;
}

void HeadlessBackend::TitleChanged(HWND hwnd, const std::u16string& title) {
  (void)hwnd;
  Log("title " + Utf16ToUtf8(title));
}

void HeadlessBackend::Raised(HWND hwnd) { Log("raise \"" + Utf16ToUtf8(wm::GetWindowTitle(hwnd)) + "\""); }

void HeadlessBackend::OtherProcessRaised(int pid, const std::u16string& title) {
  Log("raise other process " + std::to_string(pid) + " \"" + Utf16ToUtf8(title) + "\"");
}

// Returns without blocking: the oldest queued answer is used up, or the box's default is given
// when none is queued.
int HeadlessBackend::AnswerMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  (void)owner;
  HeadlessBackend* b = g_current;
  int answer = DefaultMessageBoxResult(type);
  if (b != nullptr && !b->boxAnswers_.empty()) {
    answer = b->boxAnswers_.front();
    b->boxAnswers_.pop_front();
  }
  // Building a string from a null pointer is undefined, so null becomes an empty text.
  std::u16string t = text != nullptr ? std::u16string(text) : std::u16string();
  std::u16string c = caption != nullptr ? std::u16string(caption) : std::u16string();
  if (b != nullptr) b->boxes_.push_back(MessageBoxRecord{t, c, type, answer});
  Log("message box \"" + Utf16ToUtf8(c) + "\": \"" + Utf16ToUtf8(t) + "\" " + Hex(type) + " -> " +
      std::to_string(answer));
  return answer;
}

UINT HeadlessBackend::AnswerPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
  HeadlessBackend* b = g_current;
  UINT answer = 0;
  // Without a queued answer the 0 stands, which means cancelled.
  if (b != nullptr && !b->popupAnswers_.empty()) {
    answer = b->popupAnswers_.front();
    b->popupAnswers_.pop_front();
  }
  const bool shown = answer == kShowPopup;
  std::vector<wm::MenuItemInfo> items = wm::DescribeMenu(menu);
  std::string list;
  // Builds a one-line picture of the menu for the log, such as "Open | - | Save (grayed)".
  for (const wm::MenuItemInfo& it : items) {
    if (!list.empty()) list += " | ";
    list += it.separator ? std::string("-") : Utf16ToUtf8(it.text);
    if (it.grayed) list += " (grayed)";
    if (it.checked) list += " (checked)";
  }
  if (shown) {
    // On the screen, tracked with the script's input that follows.
    Log("popup menu at " + std::to_string(x) + "," + std::to_string(y) + ": " + list + " shown");
    answer = wm::TrackPopupOnScreen(menu, flags, x, y, owner);
  }
  if (b != nullptr) b->popups_.push_back(PopupRecord{items, x, y, flags, answer});
  Log("popup menu at " + std::to_string(x) + "," + std::to_string(y) + ": " + list + " -> " + std::to_string(answer));
  return answer;
}

}  // namespace display
