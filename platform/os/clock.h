// Sleeping, the millisecond tick and the calendar time.
#pragma once

#include "platform/os/files.h"
#include "platform/text/wintypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1..12
  WORD wDayOfWeek;  // 0 Sunday .. 6 Saturday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// A replacement clock (a virtual one for scripted runs and tests): when set,
// GetTickCount and Sleep go to it. Null entries keep the system's call.
struct ClockHooks {
  DWORD (*tickCount)();
  void (*sleep)(DWORD milliseconds);
};
// Installs the hooks (null: the system clock); the table must stay valid
// while installed. Returns the previous table.
const ClockHooks* SetClockHooks(const ClockHooks* hooks);

// The system's own clock, whatever hook is installed.
DWORD SystemTickCount();
void SystemSleep(DWORD milliseconds);

// Suspends the calling thread; 0 gives up the rest of its time slice.
void Sleep(DWORD milliseconds);

// Milliseconds since an arbitrary start, from a monotonic clock; wraps
// around after 49.7 days like the system's tick.
DWORD GetTickCount();

// The current time in the local time zone and in UTC.
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);

// Calendar time to 100-nanosecond intervals since 1 January 1601 and back,
// with no change of zone. SystemTimeToFileTime refuses (FALSE,
// ERROR_INVALID_PARAMETER) a year outside 1601..30827, a month outside 1..12,
// a day the month lacks, hour, minute, second or millisecond out of range;
// the day of the week is ignored. FileTimeToSystemTime refuses a value of
// 2^63 or more and fills in the day of the week.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out);
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out);
