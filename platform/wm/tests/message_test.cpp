// The message queue: order, filters, WM_QUIT, posting and sending from
// other threads, translation and dispatch.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Recorder;

namespace {

// Drives the message queue through Win32-style calls, while a fake display supplies the clock and
// the waiting and a recorder creates the windows and logs what they receive. A typical test
// creates windows, pumps once so that creation traffic is out of the way, then posts or sends and
// compares what comes out. Two tests take the display backend away and use a second thread, so
// that the queue has to wake by itself; they hand the backend back at the end.
class MessageTest : public ::testing::Test {
 protected:
  FakeDisplay display;
  Recorder rec;
};

// Takes and dispatches messages until the queue is empty and returns their numbers in order.
// WM_QUIT is recorded but not dispatched, and ends the loop with later messages left in the queue.
// Dispatching matters: an update area that nobody paints keeps WM_PAINT pending.
std::vector<UINT> Drain() {
  std::vector<UINT> got;
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    got.push_back(m.message);
    if (m.message == WM_QUIT) break;
    DispatchMessageW(&m);
  }
  return got;
}

TEST_F(MessageTest, PostedComeBeforePaintAndPaintBeforeTimersAndQuitAfterPosted) {
  HWND h = rec.Top(0, 0, 50, 50);
  FakeDisplay::Pump();
  SetTimer(h, 7, 10, nullptr);
  // Moves the fake clock 20 past a timer period of 10, so the timer is due without real waiting.
  display.now += 20;
  InvalidateRect(h, nullptr, FALSE);
  PostMessageW(h, WM_USER + 1, 0, 0);
  // Posted between two messages, yet expected after both: quit waits until the posted messages are
  // taken.
  PostQuitMessage(3);
  PostMessageW(h, WM_USER + 2, 0, 0);
  MSG m;
  std::vector<UINT> got;
  // Stops after three messages so that the paint and the timer, both ready by now, are left for
  // Drain. It also leaves WM_QUIT in m, whose wParam is the exit code 3.
  for (int i = 0; i < 3 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    got.push_back(m.message);
    DispatchMessageW(&m);
  }
  std::vector<UINT> want = {WM_USER + 1, WM_USER + 2, WM_QUIT};
  EXPECT_EQ(got, want);
  EXPECT_EQ(m.wParam, 3u);
  got = Drain();
  want = {WM_PAINT, WM_TIMER};
  EXPECT_EQ(got, want);
}

TEST_F(MessageTest, FiltersSelectWindowAndRangeAndLeaveTheRest) {
  HWND a = rec.Top(0, 0, 10, 10);
  HWND b = rec.Top(0, 0, 10, 10);
  HWND child = rec.Child(a, 1, 0, 0, 5, 5);
  FakeDisplay::Pump();
  PostMessageW(b, WM_USER, 1, 0);
  PostMessageW(child, WM_USER, 2, 0);
  PostMessageW(a, WM_COMMAND, 3, 0);
  MSG m;
  // The window filter takes the window's children too.
  ASSERT_TRUE(PeekMessageW(&m, a, WM_USER, WM_USER, PM_REMOVE));
  EXPECT_EQ(m.hwnd, child);
  // The message for b is still queued, so this fails because of the window filter and not because
  // the queue is empty.
  EXPECT_FALSE(PeekMessageW(&m, a, WM_USER, WM_USER, PM_REMOVE));
  // PM_NOREMOVE leaves the message in place; the next call gets the same one, with wParam 1.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, b);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MessageTest, MessagesForDestroyedWindowsAreDropped) {
  HWND a = rec.Top(0, 0, 10, 10);
  FakeDisplay::Pump();
  PostMessageW(a, WM_USER, 0, 0);
  DestroyWindow(a);
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 0);
  EXPECT_EQ(DispatchMessageW(&m), 0);
}

TEST_F(MessageTest, GetMessageWaitsThroughTheDisplayAndReturnsFalseForQuit) {
  HWND h = rec.Top(0, 0, 10, 10);
  FakeDisplay::Pump();
  // The queue is empty after the pump, so GetMessageW has to wait, and these actions run from the
  // display during that wait.
  display.actions.push_back([h] { PostMessageW(h, WM_USER + 5, 0, 0); });
  display.actions.push_back([] { PostQuitMessage(4); });
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 4u);
  EXPECT_GE(display.presents, 2);
}

TEST_F(MessageTest, PostFromAnotherThreadWakesTheQueueWithoutADisplay) {
  wm::SetDisplayBackend(nullptr);
  HWND h = rec.Top(0, 0, 10, 10);
  FakeDisplay::Pump();
  std::thread poster([h] {
    for (int i = 0; i < 100; ++i) PostMessageW(h, WM_USER, static_cast<WPARAM>(i), 0);
    // Quit from the poster thread ends the loop on the main thread, so both threads feed one queue
    // here. On Windows it would go to the calling thread's own queue.
    PostQuitMessage(0);
  });
  std::vector<WPARAM> got;
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) got.push_back(m.wParam);
  poster.join();
  ASSERT_EQ(got.size(), 100u);
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i);
  wm::SetDisplayBackend(&display);
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheWindowThreadAndReturnsTheResult) {
  wm::SetDisplayBackend(nullptr);
  HWND h = rec.Top(0, 0, 10, 10);
  std::thread::id windowThread = std::this_thread::get_id();
  std::atomic<bool> onWindowThread{false};
  // Returning true means the handler answered and *r is the result; false leaves the message to
  // the usual handling.
  rec.handlers[h] = [&](HWND, UINT msg, WPARAM w, LPARAM, LRESULT* r) {
    if (msg != WM_USER + 9) return false;
    onWindowThread = std::this_thread::get_id() == windowThread;
    *r = static_cast<LRESULT>(w * 2);
    return true;
  };
  std::atomic<LRESULT> result{0};
  // SendMessageW blocks this thread until the loop below has run the handler. Quit is posted after
  // that, so the loop cannot end before the result, 21 * 2 = 42, is stored.
  std::thread sender([&] {
    result = SendMessageW(h, WM_USER + 9, 21, 0);
    PostQuitMessage(0);
  });
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
  sender.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_TRUE(onWindowThread.load());
  wm::SetDisplayBackend(&display);
}

TEST_F(MessageTest, TranslateGivesCharactersOnlyForControlKeys) {
  HWND h = rec.Top(0, 0, 10, 10);
  FakeDisplay::Pump();
  struct Case {
    UINT vk;
    int ch;  // -1: no WM_CHAR
  };
  const Case cases[] = {{VK_RETURN, '\r'}, {VK_BACK, 8}, {VK_ESCAPE, 27}, {VK_TAB, '\t'}, {'A', -1}, {VK_APP1, -1}};
  for (const Case& c : cases) {
    MSG key{};
    key.hwnd = h;
    key.message = WM_KEYDOWN;
    key.wParam = c.vk;
    key.lParam = 1;
    EXPECT_EQ(TranslateMessage(&key) != 0, c.ch >= 0);
    MSG m;
    bool got = PeekMessageW(&m, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE) != 0;
    EXPECT_EQ(got, c.ch >= 0) << c.vk;
    if (got) {
      EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.ch));
    }
  }
}

TEST_F(MessageTest, BroadcastReachesEveryTopLevelWindow) {
  HWND a = rec.Top(0, 0, 10, 10);
  HWND b = rec.Top(0, 0, 10, 10);
  rec.Clear();
  SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
  auto got = rec.Of(WM_SETTINGCHANGE);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE((got[0].hwnd == a && got[1].hwnd == b) || (got[0].hwnd == b && got[1].hwnd == a));
}

TEST_F(MessageTest, PumpUntilIdleStopsAtQuitAndLeavesItForTheLoop) {
  HWND h = rec.Top(0, 0, 10, 10);
  PostMessageW(h, WM_USER, 0, 0);
  PostQuitMessage(8);
  // False reports that quit stopped the pump. The quit stays queued for QuitPosted and
  // GetMessageW; once GetMessageW has taken it, pumping succeeds again.
  EXPECT_FALSE(wm::PumpUntilIdle());
  int code = 0;
  EXPECT_TRUE(wm::QuitPosted(&code));
  EXPECT_EQ(code, 8);
  MSG m;
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_TRUE(wm::PumpUntilIdle());
  EXPECT_TRUE(wm::IsIdle());
}

// Kept outside the test because the idle handler captures nothing.
std::vector<long> g_idle;

TEST_F(MessageTest, PumpUntilIdleRunsTheIdleHandlerAfterTheQueueIsEmpty) {
  HWND h = rec.Top(0, 0, 10, 10);
  g_idle.clear();
  static HWND target = nullptr;
  target = h;
  // The first idle call asks for more and posts; the pump takes the post and
  // goes on counting from there until the handler has nothing more to do.
  wm::SetIdleHandler([](long count) {
    g_idle.push_back(count);
    if (count == 0) PostMessageW(target, WM_USER + 3, 0, 0);
    // Counts 0 and 1 ask for another call and 2 does not, which gives 0, 1, 2 even though a
    // message is handled in between.
    return count < 2;
  });
  rec.Clear();
  EXPECT_TRUE(wm::PumpUntilIdle());
  EXPECT_EQ(g_idle, (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(rec.Of(WM_USER + 3).size(), 1u);
  // Idle work that never ends is cut off.
  wm::SetIdleHandler([](long) { return true; });
  EXPECT_TRUE(wm::PumpUntilIdle());
  wm::SetIdleHandler(nullptr);
}

}  // namespace
