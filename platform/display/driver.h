// The test driver of the headless display: the same events a script has, done
// at once and followed by pumping the queue until it is idle, plus the
// virtual clock, the screen, the modal answers and the log.
#pragma once

#include <string>
#include <vector>

#include "platform/display/headless.h"
#include "platform/display/script.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace display {

class HeadlessDriver {
 public:
  // Installs a headless display with a device screen of that size and
  // resolution and the stand-in taskbar. Unless FWR_RUNTIME_DIR is set, the
  // process gets a runtime folder of its own (published windows and named
  // mutexes stay among the test's processes). The destructor destroys every
  // window (wm::Shutdown), then puts back the previous display and screen.
  explicit HeadlessDriver(int width = 240, int height = 320, int dpi = 96);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Press, pump, release, pump, as the stylus does.
  void Tap(int x, int y);
  void Press(int x, int y);
  void Move(int x, int y);
  void Release(int x, int y);
  void Key(UINT vk);  // down and up
  void KeyDown(UINT vk);
  void KeyUp(UINT vk);
  void Char(WCHAR ch);
  void Command(UINT id);
  // Runs one event or a script's events in order; false (with the reason
  // in error) for a script that does not parse, before anything runs.
  void Run(const Event& event);
  bool RunScript(const std::string& text, std::string* error = nullptr);

  // Lets ms of virtual time pass: every timer due on the way fires in its
  // turn, through the message loop.
  void AdvanceTime(DWORD ms);
  // False when WM_QUIT was posted.
  bool PumpUntilIdle();
  DWORD Now() const { return backend_.Now(); }
  void SetNow(DWORD ms) { backend_.SetNow(ms); }

  // The composed device screen (after pumping).
  const gdi::Surface& Screen();
  COLORREF Pixel(int x, int y);
  int Shot(const std::string& path);

  void QueueMessageBoxAnswer(int answer) { backend_.QueueMessageBoxAnswer(answer); }
  void QueuePopupAnswer(UINT id) { backend_.QueuePopupAnswer(id); }
  const std::vector<HeadlessBackend::MessageBoxRecord>& MessageBoxes() const { return backend_.MessageBoxes(); }
  const std::vector<HeadlessBackend::PopupRecord>& Popups() const { return backend_.Popups(); }
  std::vector<std::string> Log() const;
  HeadlessBackend& Backend() { return backend_; }

 private:
  HeadlessBackend backend_;
  int oldWidth_, oldHeight_, oldDpiX_, oldDpiY_;
};

}  // namespace display
