// The headless display: the device screen as a bitmap, a virtual clock that
// drives GetTickCount and the timers (Sleep on the window thread advances it
// without waiting), input from a queue of events, and message boxes and
// popup menus answered from queues and written to the log.
#pragma once

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/script.h"
#include "platform/wm/wm_platform.h"

namespace display {

class HeadlessBackend : public wm::DisplayBackend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Makes this the display: window layer backend, clock, message-box and
  // popup-menu hooks. Uninstall puts back what was there.
  void Install();
  void Uninstall();
  static HeadlessBackend* Current();

  // When the queue is idle: lets the time of a running "wait" pass up to
  // the next timer, else runs the next event; with no events left, closes
  // the active window (then the main window) and at last posts WM_QUIT.
  void Wait(int timeoutMs) override;
  void Wake() override {}
  void Present(const gdi::Surface& screen) override { (void)screen; }
  void TitleChanged(HWND hwnd, const std::u16string& title) override;
  void Raised(HWND hwnd) override;
  void OtherProcessRaised(int pid, const std::u16string& title) override;

  // The virtual clock (milliseconds, starts at 10000).
  DWORD Now() const { return now_.load(); }
  void SetNow(DWORD ms) { now_.store(ms); }
  void Advance(DWORD ms) { now_.fetch_add(ms); }

  void Enqueue(const Event& event) { events_.push_back(event); }
  void Enqueue(const std::vector<Event>& events) { events_.insert(events_.end(), events.begin(), events.end()); }
  bool HasEvents() const { return !events_.empty() || waiting_; }
  // Does what the event says at once (a "wait" only starts; Wait lets the
  // time pass; a "tap" presses and leaves its release as the next event).
  // The caller pumps the queue.
  void Execute(const Event& event);

  // Answers of the next message boxes (by default the box's default
  // button) and popup menus (by default cancelled, 0).
  void QueueMessageBoxAnswer(int answer) { boxAnswers_.push_back(answer); }
  void QueuePopupAnswer(UINT id) { popupAnswers_.push_back(id); }
  struct MessageBoxRecord {
    std::u16string text;
    std::u16string caption;
    UINT type;
    int answer;
  };
  struct PopupRecord {
    std::vector<wm::MenuItemInfo> items;
    int x, y;
    UINT flags;
    UINT answer;
  };
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
  const std::vector<PopupRecord>& Popups() const { return popups_; }

  // Writes the composed device screen as a PNG file; 0 or -1.
  int Shot(const std::string& path);

 private:
  static DWORD Tick();
  static void SleepFor(DWORD ms);
  static int AnswerMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
  static UINT AnswerPopup(HMENU menu, UINT flags, int x, int y, HWND owner);

  std::atomic<DWORD> now_{10000};
  std::thread::id thread_;
  std::deque<Event> events_;
  bool waiting_ = false;
  bool realPace_ = false;  // the wait is a pause: real time passes with it
  DWORD waitUntil_ = 0;
  int closeRounds_ = 0;
  std::deque<int> boxAnswers_;
  std::deque<UINT> popupAnswers_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<PopupRecord> popups_;
  bool installed_ = false;
  wm::DisplayBackend* previousBackend_ = nullptr;
  const void* previousClock_ = nullptr;
  void* previousBoxHook_ = nullptr;
  wm::PopupMenuHook previousPopupHook_ = nullptr;
  const void* previousSoundHost_ = nullptr;
  void* previousStartLog_ = nullptr;
};

}  // namespace display
