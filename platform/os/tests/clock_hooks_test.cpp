// A replacement clock takes GetTickCount and Sleep; the system's clock stays
// reachable and comes back when the hooks are removed.
#include <gtest/gtest.h>

#include "platform/os/clock.h"

namespace {

DWORD g_now = 0;
DWORD g_slept = 0;

TEST(ClockHooks, ReplaceTickAndSleepAndCanBeRemoved) {
  static const ClockHooks hooks = {[] { return g_now; }, [](DWORD ms) { g_slept += ms; }};
  g_now = 0xFFFFFF00u;
  g_slept = 0;
  const ClockHooks* previous = SetClockHooks(&hooks);
  EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
  Sleep(500);  // returns at once
  EXPECT_EQ(g_slept, 500u);
  EXPECT_EQ(SetClockHooks(previous), &hooks);
  DWORD a = GetTickCount();
  DWORD b = SystemTickCount();
  EXPECT_LE(b - a, 1000u);
  EXPECT_NE(a, 0xFFFFFF00u);
}

TEST(ClockHooks, EmptyEntriesKeepTheSystemsCalls) {
  static const ClockHooks onlySleep = {nullptr, [](DWORD ms) { g_slept += ms; }};
  g_slept = 0;
  const ClockHooks* previous = SetClockHooks(&onlySleep);
  DWORD a = GetTickCount();
  EXPECT_LE(SystemTickCount() - a, 1000u);
  Sleep(7);
  EXPECT_EQ(g_slept, 7u);
  SetClockHooks(previous);
}

}  // namespace
