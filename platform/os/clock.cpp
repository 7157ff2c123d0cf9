#include "platform/os/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {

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

std::atomic<const ClockHooks*> g_hooks{nullptr};

}  // namespace

const ClockHooks* SetClockHooks(const ClockHooks* hooks) { return g_hooks.exchange(hooks); }

void Sleep(DWORD milliseconds) {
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
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

DWORD SystemTickCount() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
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
