/*
 * Runs a headless session synchronously: a call is turned into an Event, and Run hands it to the
 * backend between two drains of the message queue, so the program has reacted by the time the call
 * returns. The constructor sets the screen metrics before the backend and the taskbar come up, and
 * the destructor takes the windows down first and restores the metrics last. Time passes through
 * AdvanceTime, which moves the backend's clock from timer to timer.
 */
#include "platform/display/driver.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/display/log.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/wm/wm_platform.h"

namespace display {

namespace {

// Runs at exit, where a handler gets no arguments, so the path is read back from the environment.
// Subfolders are not descended into: if one is there, rmdir fails and the folder stays.
void RemoveOwnRuntimeFolder() {
  const char* f = std::getenv("FWR_RUNTIME_DIR");
  if (f == nullptr) return;
  std::string folder = f;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (struct dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") ::unlink((folder + "/" + n).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(folder.c_str());
}

void UseOwnRuntimeFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* set = std::getenv("FWR_RUNTIME_DIR");
  // A variable that is set but empty counts as unset.
  if (set != nullptr && set[0] != 0) return;
  char tmpl[] = "/tmp/fwr-run-XXXXXX";
  if (::mkdtemp(tmpl) == nullptr) return;
  ::setenv("FWR_RUNTIME_DIR", tmpl, 1);
  // Registered just for a folder made here, so one named by the caller is left alone.
  std::atexit(RemoveOwnRuntimeFolder);
}

// Puts the given screen size and resolution in force and leaves the ones it
// replaced in the same variables.
void SwapScreen(int* width, int* height, int* dpiX, int* dpiY) {
  // Swapping makes the same call its own undo: pass 480 while 240 is in force and the variable
  // then holds 240, ready to be passed back.
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  std::swap(m.width, *width);
  std::swap(m.height, *height);
  std::swap(m.dpiX, *dpiX);
  std::swap(m.dpiY, *dpiY);
  gdi::SetScreenMetrics(m);
}

// A pen event at a point of the screen.
Event PointerEvent(Event::Kind kind, int x, int y) {
  Event e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

// A key's press, release or both.
Event KeyEvent(UINT vk, bool down, bool up) {
  Event e;
  e.kind = Event::Kind::Key;
  e.vk = vk;
  e.down = down;
  e.up = up;
  return e;
}

}  // namespace

HeadlessDriver::HeadlessDriver(int width, int height, int dpi) {
  UseOwnRuntimeFolder();
  // These hold the new values just until SwapScreen; from then on they keep the previous ones for
  // the destructor.
  oldWidth_ = width;
  oldHeight_ = height;
  oldDpiX_ = oldDpiY_ = dpi;
  SwapScreen(&oldWidth_, &oldHeight_, &oldDpiX_, &oldDpiY_);
  ClearLog();
  backend_.Install();
  wm::CreateTaskBar();
  PumpUntilIdle();
}

HeadlessDriver::~HeadlessDriver() {
  // The windows must go while the backend is still installed, since closing them can still reach
  // it.
  wm::Shutdown();
  backend_.Uninstall();
  SwapScreen(&oldWidth_, &oldHeight_, &oldDpiX_, &oldDpiY_);
}

void HeadlessDriver::Run(const Event& event) {
  if (event.kind == Event::Kind::Wait) {
    // Execute would merely start the wait and leave the clock where it is.
    AdvanceTime(event.ms);
    return;
  }
  if (event.kind == Event::Kind::Tap) {
    // As the stylus does: the press is handled before the release comes
    // (a scroll bar's tracking must see its release).
    Run(PointerEvent(Event::Kind::Press, event.x, event.y));
    Run(PointerEvent(Event::Kind::Release, event.x, event.y));
    return;
  }
  // Messages posted earlier are handled before the new input arrives.
  PumpUntilIdle();
  backend_.Execute(event);
  PumpUntilIdle();
}

bool HeadlessDriver::RunScript(const std::string& text, std::string* error) {
  std::vector<Event> events;
  if (!ParseScript(text, &events, error)) return false;
  for (const Event& e : events) Run(e);
  return true;
}

void HeadlessDriver::Tap(int x, int y) { Run(PointerEvent(Event::Kind::Tap, x, y)); }

void HeadlessDriver::Press(int x, int y) { Run(PointerEvent(Event::Kind::Press, x, y)); }

void HeadlessDriver::Move(int x, int y) { Run(PointerEvent(Event::Kind::Move, x, y)); }

void HeadlessDriver::Release(int x, int y) { Run(PointerEvent(Event::Kind::Release, x, y)); }

void HeadlessDriver::Key(UINT vk) { Run(KeyEvent(vk, true, true)); }

void HeadlessDriver::KeyDown(UINT vk) { Run(KeyEvent(vk, true, false)); }

void HeadlessDriver::KeyUp(UINT vk) { Run(KeyEvent(vk, false, true)); }

void HeadlessDriver::Char(WCHAR ch) {
  Event e;
  e.kind = Event::Kind::Char;
  e.ch = ch;
  Run(e);
}

void HeadlessDriver::Command(UINT id) {
  Event e;
  e.kind = Event::Kind::Command;
  e.id = id;
  Run(e);
}

void HeadlessDriver::AdvanceTime(DWORD ms) {
  DWORD target = backend_.Now() + ms;
  PumpUntilIdle();
  // With a timer every 30 ms and ms = 100, the clock stops at 30, 60 and 90; the next stop would
  // exceed the 10 left, so the loop ends and SetNow covers the rest.
  for (int guard = 0; guard < 10000000; ++guard) {
    int next = wm::MillisecondsToNextTimer();
    // The signed difference holds across the counter's wrap: target 5 and now 0xFFFFFFFB give 10.
    std::int32_t left = static_cast<std::int32_t>(target - backend_.Now());
    if (next < 0 || next > left) break;
    backend_.Advance(static_cast<DWORD>(next > 0 ? next : 0));
    // After a quit the clock stays where it is, short of the target.
    if (!PumpUntilIdle()) return;
    if (next == 0 && wm::MillisecondsToNextTimer() == 0) backend_.Advance(1);  // a timer that cannot fire
  }
  backend_.SetNow(target);
  PumpUntilIdle();
}

bool HeadlessDriver::PumpUntilIdle() { return wm::PumpUntilIdle(); }

const gdi::Surface& HeadlessDriver::Screen() {
  PumpUntilIdle();
  return wm::ComposeScreen();
}

COLORREF HeadlessDriver::Pixel(int x, int y) {
  const gdi::Surface& s = Screen();
  if (s.pixels == nullptr || x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  // The stride counts pixels, not bytes. A pixel holds red in its high colour byte while COLORREF
  // holds it in the lowest: 0xFF8000 becomes 0x0080FF.
  std::uint32_t p = s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x];
  return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF), static_cast<BYTE>(p & 0xFF));
}

int HeadlessDriver::Shot(const std::string& path) {
  PumpUntilIdle();
  return backend_.Shot(path);
}

std::vector<std::string> HeadlessDriver::Log() const { return LogLines(); }

}  // namespace display
