#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Clock, TickNeverGoesBack) {
  DWORD a = GetTickCount();
  Sleep(2);
  DWORD b = GetTickCount();
  EXPECT_GE(static_cast<DWORD>(b - a), 2u);
  Sleep(0);
}

TEST(Clock, SystemTimeIsUtcCalendar) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    SYSTEMTIME st;
    GetSystemTime(&st);
    std::time_t after = std::time(nullptr);
    if (before != after) continue;  // a second boundary passed
    std::tm t;
    gmtime_r(&before, &t);
    EXPECT_EQ(st.wYear, t.tm_year + 1900);
    EXPECT_EQ(st.wMonth, t.tm_mon + 1);
    EXPECT_EQ(st.wDay, t.tm_mday);
    EXPECT_EQ(st.wDayOfWeek, t.tm_wday);
    EXPECT_EQ(st.wHour, t.tm_hour);
    EXPECT_EQ(st.wMinute, t.tm_min);
    EXPECT_EQ(st.wSecond, t.tm_sec);
    EXPECT_LT(st.wMilliseconds, 1000);
    return;
  }
}

TEST(Clock, LocalTimeFollowsTheZone) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    SYSTEMTIME st;
    GetLocalTime(&st);
    std::time_t after = std::time(nullptr);
    if (before != after) continue;
    std::tm t;
    localtime_r(&before, &t);
    EXPECT_EQ(st.wHour, t.tm_hour);
    EXPECT_EQ(st.wMinute, t.tm_min);
    EXPECT_EQ(st.wDay, t.tm_mday);
    return;
  }
}

}  // namespace
