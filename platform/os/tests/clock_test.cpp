/*
 * Checks the tick count, the calendar clocks and the conversions between SYSTEMTIME and FILETIME.
 * The clock tests compare against the C library's time functions, while the conversion tests use
 * fixed dates and a day-by-day walk. Time builds the calendar inputs and Value joins the two
 * halves of a FILETIME for comparison.
 */
#include "platform/os/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/os/error.h"

namespace {

TEST(Clock, TickNeverGoesBack) {
  DWORD a = GetTickCount();
  Sleep(2);
  DWORD b = GetTickCount();
  // The unsigned difference stays right across a wrap of the count: from 0xFFFFFFFF to 1 gives 2.
  EXPECT_GE(static_cast<DWORD>(b - a), 2u);
  Sleep(0);
}

TEST(Clock, SystemTimeIsUtcCalendar) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    SYSTEMTIME st;
    GetSystemTime(&st);
    std::time_t after = std::time(nullptr);
    // Both readings must share a second, or st could belong to either one; three straddled
    // attempts end the test without a comparison.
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

std::uint64_t Value(const FILETIME& f) { return (static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }

SYSTEMTIME Time(int y, int mo, int d, int h, int mi, int s, int ms) {
  // wDayOfWeek stays 0, so the conversion has to accept a weekday that does not match the date.
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  t.wMilliseconds = static_cast<WORD>(ms);
  return t;
}

TEST(Clock, FileTimeOfKnownDates) {
  struct Case {
    const char* name;
    SYSTEMTIME time;
    std::uint64_t value;
    int dayOfWeek;
  };
  // Values count 100 ns steps from 1601: the Unix epoch is 134774 days x 864000000000 =
  // 116444736000000000.
  const Case cases[] = {
      {"epoch of the count", Time(1601, 1, 1, 0, 0, 0, 0), 0, 1},
      {"Unix epoch", Time(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ull, 4},
      {"leap day", Time(2000, 2, 29, 12, 30, 15, 250), 125963010152500000ull, 2},
      {"last moment of a year", Time(2023, 12, 31, 23, 59, 59, 999), 133485407999990000ull, 0},
      {"last year", Time(30827, 12, 31, 23, 59, 59, 999), 9223149887999990000ull, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &f));
    EXPECT_EQ(Value(f), c.value);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    // Compared with the table, not the input, whose weekday is 0: the way back must work it out
    // from the date.
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
  }
}

TEST(Clock, FileTimeAgreesWithTheCalendarOverCenturies) {
  // Every day's start from 1601 to 2500 counts on by exactly one day.
  SYSTEMTIME t = Time(1601, 1, 1, 0, 0, 0, 0);
  std::uint64_t expected = 0;
  // The 900 years hold 328718 days, below the bound of 329400, so the year ends the loop; the
  // bound stops it if the date fails to advance.
  for (int i = 0; i < 900 * 366 && t.wYear <= 2500; ++i) {
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
    ASSERT_EQ(Value(f), expected);
    expected += 864000000000ull;
    f.dwLowDateTime = static_cast<DWORD>(expected & 0xFFFFFFFFu);
    f.dwHighDateTime = static_cast<DWORD>(expected >> 32);
    // The converted date is the next round's input, so an error in either direction shows up at
    // the day where it occurs.
    ASSERT_TRUE(FileTimeToSystemTime(&f, &t));
  }
  EXPECT_EQ(t.wYear, 2501);
}

TEST(Clock, FileTimeRefusesWhatIsNoDate) {
  const SYSTEMTIME bad[] = {
      Time(1600, 12, 31, 0, 0, 0, 0), Time(30828, 1, 1, 0, 0, 0, 0), Time(2023, 0, 1, 0, 0, 0, 0),
      Time(2023, 13, 1, 0, 0, 0, 0),  Time(2023, 2, 29, 0, 0, 0, 0),  Time(1900, 2, 29, 0, 0, 0, 0),
      Time(2023, 4, 31, 0, 0, 0, 0),  Time(2023, 1, 0, 0, 0, 0, 0),   Time(2023, 1, 1, 24, 0, 0, 0),
      Time(2023, 1, 1, 0, 60, 0, 0),  Time(2023, 1, 1, 0, 0, 60, 0),  Time(2023, 1, 1, 0, 0, 0, 1000),
  };
  for (const SYSTEMTIME& t : bad) {
    FILETIME f{7, 7};
    // Cleared each round so that the code left by the previous case cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&t, &f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The high half alone makes this 2^63, one above the largest signed 64-bit value.
  const FILETIME tooLarge{0, 0x80000000u};
  SYSTEMTIME t{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &t));
}

}  // namespace
