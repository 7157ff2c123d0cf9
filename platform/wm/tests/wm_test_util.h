// Helpers of the window-manager tests: a fake display with its own clock, a
// window class that records the messages it gets, and the fixture of the
// control tests.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <functional>
#include <map>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/os/clock.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace wmtest {

// A display whose clock only moves when the queue waits (by the time to the
// next timer) or when a test moves it. Actions queued run one per wait, in
// order, as input would arrive. The screen is 240 x 320 at 96 dpi.
class FakeDisplay : public wm::DisplayBackend {
 public:
  FakeDisplay() {
    current() = this;
    // Windows published by this test process stay among themselves.
    static const std::string folder = [] {
      std::string f = "/tmp/fwr-wmtest-" + std::to_string(::getpid());
      ::mkdir(f.c_str(), 0700);
      ::setenv("FWR_RUNTIME_DIR", f.c_str(), 1);
      std::atexit(RemoveRuntimeFolder);
      return f;
    }();
    (void)folder;
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    saved_ = m;
    m.width = 240;
    m.height = 320;
    m.dpiX = m.dpiY = 96;
    gdi::SetScreenMetrics(m);
    static const ClockHooks hooks = {&FakeDisplay::Tick, &FakeDisplay::SleepFor};
    previousClock_ = SetClockHooks(&hooks);
    previous_ = wm::SetDisplayBackend(this);
  }
  ~FakeDisplay() override {
    wm::Shutdown();
    wm::SetDisplayBackend(previous_);
    SetClockHooks(previousClock_);
    gdi::SetScreenMetrics(saved_);
    current() = nullptr;
  }

  void Wait(int timeoutMs) override {
    ++waits;
    if (!actions.empty()) {
      auto a = actions.front();
      actions.pop_front();
      a();
      return;
    }
    if (timeoutMs >= 0) {
      now += static_cast<DWORD>(timeoutMs);
      return;
    }
    // Nothing can happen any more: end the loop that waits.
    ++stalls;
    PostQuitMessage(99);
  }
  void Wake() override {}
  void Present(const gdi::Surface& screen) override {
    (void)screen;
    ++presents;
  }
  void TitleChanged(HWND hwnd, const std::u16string& title) override {
    (void)hwnd;
    titles.push_back(title);
  }
  void Raised(HWND hwnd) override { raised.push_back(hwnd); }

  // Dispatches everything ready; the loop helpers of the tests.
  static void Pump() { wm::PumpUntilIdle(); }

  DWORD now = 50000;
  int waits = 0;
  int stalls = 0;
  int presents = 0;
  std::deque<std::function<void()>> actions;
  std::vector<std::u16string> titles;
  std::vector<HWND> raised;

  static void RemoveRuntimeFolder() {
    const char* f = std::getenv("FWR_RUNTIME_DIR");
    if (f == nullptr) return;
    if (DIR* d = ::opendir(f)) {
      while (struct dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") ::unlink((std::string(f) + "/" + n).c_str());
      }
      ::closedir(d);
    }
    ::rmdir(f);
  }

  static FakeDisplay*& current() {
    static FakeDisplay* c = nullptr;
    return c;
  }

 private:
  static DWORD Tick() { return current() != nullptr ? current()->now : 0; }
  static void SleepFor(DWORD ms) {
    if (current() != nullptr) current()->now += ms;
  }
  gdi::ScreenMetrics saved_{};
  const ClockHooks* previousClock_ = nullptr;
  wm::DisplayBackend* previous_ = nullptr;
};

struct Msg {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Windows of the class "Recorder" log every message; a handler set for a
// window answers first (return true when it handled the message).
class Recorder {
 public:
  using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

  Recorder() {
    self() = this;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Recorder::Proc;
    wc.cbWndExtra = 16;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"Recorder";
    RegisterClassW(&wc);
    WNDCLASSW plain = wc;
    plain.style = 0;
    plain.lpszClassName = u"PlainRecorder";
    RegisterClassW(&plain);
  }
  ~Recorder() { self() = nullptr; }

  HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr,
           const char16_t* title = u"top") {
    return CreateWindowExW(0, u"Recorder", title, style, x, y, w, h, owner, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowExW(0, u"Recorder", u"child", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  }

  std::vector<Msg> log;
  std::map<HWND, Handler> handlers;
  Handler all;  // for every window, before the per-window handler

  std::vector<Msg> Of(UINT msg) const {
    std::vector<Msg> out;
    for (const Msg& m : log) {
      if (m.msg == msg) out.push_back(m);
    }
    return out;
  }
  std::vector<UINT> Sequence(HWND hwnd, const std::vector<UINT>& interesting) const {
    std::vector<UINT> out;
    for (const Msg& m : log) {
      if (m.hwnd != hwnd) continue;
      for (UINT i : interesting) {
        if (m.msg == i) out.push_back(m.msg);
      }
    }
    return out;
  }
  void Clear() { log.clear(); }

 private:
  static Recorder*& self() {
    static Recorder* r = nullptr;
    return r;
  }
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Recorder* r = self();
    if (r != nullptr) {
      r->log.push_back(Msg{hwnd, msg, wParam, lParam});
      LRESULT result = 0;
      if (r->all && r->all(hwnd, msg, wParam, lParam, &result)) return result;
      auto it = r->handlers.find(hwnd);
      if (it != r->handlers.end() && it->second && it->second(hwnd, msg, wParam, lParam, &result)) return result;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
};

// The fixture of the control tests: the control classes registered and a
// recording top-level window, its client at (0, 26) of the screen, to hold
// the controls.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTop(WS_POPUP | WS_VISIBLE); }
  void OpenTop(DWORD style) {
    ASSERT_TRUE(RegisterControlClasses());
    top = rec.Top(0, 26, 240, 268, style);
    FakeDisplay::Pump();
  }

  // A visible child control of top, made and its first messages handled.
  HWND MakeControl(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, top,
                             reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    FakeDisplay::Pump();
    return c;
  }

  // The pen at a screen point, and what it caused handled.
  void Pen(UINT msg, int x, int y) {
    wm::InjectPointer(msg, x, y);
    FakeDisplay::Pump();
  }
  void Pen(UINT msg, POINT p) { Pen(msg, p.x, p.y); }

  FakeDisplay display;
  Recorder rec;
  HWND top = nullptr;
};

inline std::uint32_t PixelAt(const gdi::Surface& s, int x, int y) {
  return s.pixels[static_cast<std::ptrdiff_t>(y) * s.stride + x] & 0xFFFFFF;
}

}  // namespace wmtest
