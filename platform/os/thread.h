// Threads and waiting for them.
//
// CreateThread runs the routine on a new thread and gives a handle to it;
// the thread runs on whether or not the handle is kept: CloseHandle of a
// thread handle forgets the handle, it never stops the thread. The handle
// is signalled once the routine has returned; WaitForSingleObject on it
// returns then, and GetExitCodeThread gives the routine's result
// (STILL_ACTIVE before). Only thread handles can be waited for.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 0x00000103u

struct SECURITY_ATTRIBUTES;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// A new thread running routine(parameter). The stack size (0: the
// default) is a hint; flags must be 0 (a thread always starts at once).
// The thread's id goes to *threadId when given. Null with the last error
// set when the thread cannot be made.
HANDLE CreateThread(SECURITY_ATTRIBUTES* attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, DWORD* threadId);

// Waits until the thread of the handle has ended, at most milliseconds
// (INFINITE: no limit; 0: only looks). WAIT_OBJECT_0 when it has ended,
// WAIT_TIMEOUT when it still runs, WAIT_FAILED (ERROR_INVALID_HANDLE) for a
// handle that is not an open thread handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// The routine's result, or STILL_ACTIVE while it runs; FALSE with
// ERROR_INVALID_HANDLE for a handle that is not an open thread handle.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// The id of the calling thread: the id CreateThread gave it, or a number of
// its own for a thread not made there (never 0).
DWORD GetCurrentThreadId();
