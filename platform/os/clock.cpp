/*
 * Supplies sleeping, a millisecond tick counter, the wall-clock time and conversions between
 * calendar fields and 64-bit counts of 100 ns ticks since 1 January 1601. Sleep and GetTickCount
 * consult a shared, replaceable hook table and fall back to SystemSleep and SystemTickCount, which
 * never look at it. The wall-clock readers ignore the hooks too. Both conversions go through a day
 * number based on years that start in March, and they must stay exact inverses in that step.
 */
#include "platform/os/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/os/error.h"

namespace {

// Converts the offsets of struct tm: tm_year 124 and tm_mon 0 become 2024 and 1. Nanoseconds are
// truncated, so 999999999 gives 999 ms.
void Fill(const struct tm& t, long nanoseconds, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(t.tm_year + 1900);
  out->wMonth = static_cast<WORD>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out->wDay = static_cast<WORD>(t.tm_mday);
  out->wHour = static_cast<WORD>(t.tm_hour);
  out->wMinute = static_cast<WORD>(t.tm_min);
  // A leap second shows as second 59.
  out->wSecond = static_cast<WORD>(t.tm_sec > 59 ? 59 : t.tm_sec);
  out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

// Only the pointer is kept, so the table must outlive its use by any thread that may have loaded
// it.
std::atomic<const ClockHooks*> g_hooks{nullptr};

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; the caller tests the month first.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from 1 January 1601 to the date (proleptic Gregorian calendar).
std::int64_t DaysFrom1601(int y, int m, int d) {
  // Shift the year to start in March so that the leap day comes last.
  const std::int64_t yy = m <= 2 ? y - 1 : y;
  // An era is 400 years, or 146097 days, after which the leap pattern repeats.
  const std::int64_t era = yy / 400;  // years here are never negative
  const std::int64_t yoe = yy - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  // Months count from March = 0, and (153 * mp + 2) / 5 is the number of days before month mp: 31
  // for April, 61 for May. For 1 January 1601, yy is 1600, era 4, mp 10 and doy 306, so the result
  // is 4 * 146097 + 306 - 584694 = 0.
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 584694: days from 1 March of year 0 to 1 January 1601.
  return era * 146097 + doe - 584694;
}

}  // namespace

// Returns the previous table so that a caller can put it back; null restores the system clock.
const ClockHooks* SetClockHooks(const ClockHooks* hooks) { return g_hooks.exchange(hooks); }

void Sleep(DWORD milliseconds) {
  // Loaded once, so the null test and the call use the same table even if another thread swaps it.
  // Either hook may be null on its own.
  const ClockHooks* hooks = g_hooks.load();
  if (hooks != nullptr && hooks->sleep != nullptr) {
    hooks->sleep(milliseconds);
    return;
  }
  SystemSleep(milliseconds);
}

DWORD GetTickCount() {
  const ClockHooks* hooks = g_hooks.load();
  if (hooks != nullptr && hooks->tickCount != nullptr) return hooks->tickCount();
  return SystemTickCount();
}

void SystemSleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    ::sched_yield();
    return;
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(milliseconds / 1000);
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  // An interrupted nanosleep writes the remaining time back into ts, so the loop sleeps only the
  // rest.
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

DWORD SystemTickCount() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; intervals need unsigned
  // subtraction.
  return static_cast<DWORD>(ms & 0xFFFFFFFFu);
}

void GetLocalTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  ::localtime_r(&ts.tv_sec, &t);
  Fill(t, ts.tv_nsec, time);
}

void GetSystemTime(SYSTEMTIME* time) {
  if (time == nullptr) return;
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  ::gmtime_r(&ts.tv_sec, &t);
  Fill(t, ts.tv_nsec, time);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out) {
  if (time == nullptr || out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SYSTEMTIME& t = *time;
  // The month is tested before DaysInMonth uses it as an index. The year limit keeps the tick
  // count within a signed 64-bit value. wDayOfWeek is not consulted, and a rejected time leaves
  // out untouched.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
      t.wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::int64_t value = DaysFrom1601(t.wYear, t.wMonth, t.wDay) * kTicksPerDay +
                             ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * kTicksPerSecond +
                             static_cast<std::int64_t>(t.wMilliseconds) * 10000;
  out->dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
  out->dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(value) >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out) {
  if (time == nullptr || out == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::uint64_t raw = (static_cast<std::uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
  // With the top bit clear the signed value cannot be negative, so the division and remainder
  // below split it into whole days and a time of day.
  if (raw >> 63 != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::int64_t value = static_cast<std::int64_t>(raw);
  const std::int64_t days = value / kTicksPerDay;
  std::int64_t rest = value % kTicksPerDay;
  // Back from days since 1601 to the date (the inverse of DaysFrom1601).
  const std::int64_t z = days + 584694;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, so the last day of a leap year does not spill
  // into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Turns March-based months back: mp 10 is January, which belongs to the following calendar year.
  // Day 0 gives doe 306, yoe 0, mp 10 and d 1, hence 1 January 1601.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  out->wYear = static_cast<WORD>(y);
  out->wMonth = static_cast<WORD>(m);
  out->wDay = static_cast<WORD>(d);
  // 1 January 1601 was a Monday.
  out->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
  out->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  out->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  out->wSecond = static_cast<WORD>(rest / kTicksPerSecond);
  // Ticks below a millisecond are dropped, so a round trip can lose up to 9999 of them.
  out->wMilliseconds = static_cast<WORD>(rest % kTicksPerSecond / 10000);
  return TRUE;
}
