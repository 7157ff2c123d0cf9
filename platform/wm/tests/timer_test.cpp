// Timers: window and thread timers, their ids and procedures, no catching
// up, and firing inside other message loops.
#include <gtest/gtest.h>

#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Recorder;

namespace {

// One call of a timer procedure, kept with its tick so a test can check the time as well as the
// count.
struct Call {
  HWND hwnd;
  UINT msg;
  UINT_PTR id;
  DWORD tick;
};
// Global because a timer procedure gets no user pointer; SetUp empties it so calls don't leak from
// one test to the next.
std::vector<Call> g_calls;

void CALLBACK Record(HWND hwnd, UINT msg, UINT_PTR id, DWORD tick) { g_calls.push_back(Call{hwnd, msg, id, tick}); }

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  // Lets ms pass on the fake clock, firing what comes due on the way.
  void Advance(DWORD ms) {
    DWORD target = display.now + ms;
    // Fires what is due already, so the loop starts from timers that lie in the future.
    FakeDisplay::Pump();
    for (;;) {
      int next = wm::MillisecondsToNextTimer();
      // Compares with the time still left, so the clock never passes target. With a period of 1100
      // and ms of 5000 it stops at 1100, 2200, 3300 and 4400, then leaves with 600 to go.
      if (next < 0 || static_cast<DWORD>(next) > target - display.now) break;
      display.now += static_cast<DWORD>(next);
      FakeDisplay::Pump();
    }
    display.now = target;
    FakeDisplay::Pump();
  }
  FakeDisplay display;
  Recorder rec;
};

TEST_F(TimerTest, ThreadTimerGetsANewIdAndItsProcedureTheTick) {
  UINT_PTR id = SetTimer(nullptr, 0, 1100, Record);
  ASSERT_NE(id, 0u);
  UINT_PTR second = SetTimer(nullptr, 0, 500, Record);
  EXPECT_NE(second, id);
  // Killed before the clock moves, so it adds no calls to the count below.
  KillTimer(nullptr, second);
  DWORD start = display.now;
  Advance(5000);
  ASSERT_EQ(g_calls.size(), 4u);
  for (std::size_t i = 0; i < g_calls.size(); ++i) {
    EXPECT_EQ(g_calls[i].hwnd, nullptr);
    EXPECT_EQ(g_calls[i].msg, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(g_calls[i].id, id);
    EXPECT_EQ(g_calls[i].tick, start + 1100 * (i + 1));
  }
  EXPECT_TRUE(KillTimer(nullptr, id));
  EXPECT_FALSE(KillTimer(nullptr, id));
  Advance(5000);
  EXPECT_EQ(g_calls.size(), 4u);
}

TEST_F(TimerTest, WindowTimersPostWmTimerAndReplaceTheSameId) {
  HWND h = rec.Top(0, 0, 10, 10);
  EXPECT_EQ(SetTimer(h, 2, 500, nullptr), 2u);
  EXPECT_EQ(SetTimer(h, 2, 300, nullptr), 2u);  // replaces, new interval
  EXPECT_EQ(wm::GetTimers().size(), 1u);
  rec.Clear();
  // The 300 ms period fires at 300, 600 and 900; the replaced 500 ms one would have given two
  // messages.
  Advance(1000);
  auto timers = rec.Of(WM_TIMER);
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_EQ(timers[0].wParam, 2u);
  // lParam carries the timer's procedure, null here.
  EXPECT_EQ(timers[0].lParam, 0);
  DestroyWindow(h);
  EXPECT_TRUE(wm::GetTimers().empty());
  EXPECT_EQ(SetTimer(h, 3, 10, nullptr), 0u);
}

TEST_F(TimerTest, MissedPeriodsAreNotCaughtUp) {
  SetTimer(nullptr, 0, 100, Record);
  display.now += 1000;  // a long blocking operation
  FakeDisplay::Pump();
  // Ten periods passed but one call came, and the next is due 100 after it: 99 more is too early,
  // 100 is enough.
  EXPECT_EQ(g_calls.size(), 1u);
  display.now += 99;
  FakeDisplay::Pump();
  EXPECT_EQ(g_calls.size(), 1u);
  display.now += 1;
  FakeDisplay::Pump();
  EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(TimerTest, KilledTimerWhoseMessageIsAlreadyTakenDoesNotCall) {
  UINT_PTR id = SetTimer(nullptr, 0, 100, Record);
  display.now += 100;
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  ASSERT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  // The taken message still holds the id and the procedure, so dispatching must notice that the
  // timer is gone.
  KillTimer(nullptr, id);
  DispatchMessageW(&m);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(TimerTest, TimersFireInsideAModalMessageBoxLoop) {
  // The box's loop waits for input; the thread timer ends the box with Enter.
  static int fired = 0;
  // A lambda without captures is needed to convert to a TIMERPROC, hence the static count; the
  // reset covers repeated runs in one process.
  fired = 0;
  SetTimer(nullptr, 0, 1100, [](HWND, UINT, UINT_PTR, DWORD) {
    if (++fired == 3) {
      wm::InjectKey(VK_RETURN, true);
      wm::InjectKey(VK_RETURN, false);
    }
  });
  int answer = wm::ShowModalMessageBox(nullptr, u"Объект не найден", u"Ошибка", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(fired, 3);
  // A wait with no timer and no action would count as a stall and post a quit message, so zero
  // shows that Enter ended the box.
  EXPECT_EQ(display.stalls, 0);
}

}  // namespace
