// Threads: their handles, waiting for their end and their results.
#include "platform/os/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/os/mutex.h"

namespace {

// A routine that runs until it is let go, noting its own id.
struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> ran{false};
  std::atomic<DWORD> id{0};
};

DWORD GatedRoutine(LPVOID p) {
  auto* gate = static_cast<Gate*>(p);
  gate->id = GetCurrentThreadId();
  while (!gate->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  gate->ran = true;
  return 42;
}

TEST(Thread, WaitsForTheEndAndGivesTheResult) {
  Gate gate;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, &GatedRoutine, &gate, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);

  // Still running: a look and a short wait both time out.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  gate.open = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(gate.ran);
  EXPECT_EQ(gate.id.load(), id);
  EXPECT_NE(GetCurrentThreadId(), id);
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  // An ended thread stays signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, ClosingTheHandleLetsTheThreadRunOn) {
  Gate gate;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, &GatedRoutine, &gate, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  gate.open = true;
  for (int i = 0; i < 2000 && !gate.ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(gate.ran);
  // The closed handle is no thread any more.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Thread, RefusesWhatItCannotRunOrWaitFor) {
  Gate gate;
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, &gate, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreateThread(nullptr, 0, &GatedRoutine, &gate, 4 /* suspended */, nullptr), nullptr);
  EXPECT_FALSE(gate.ran);

  DWORD code = 0;
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_FALSE(GetExitCodeThread(INVALID_HANDLE_VALUE, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // A handle of another kind of object cannot be waited for.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(mutex);
}

}  // namespace
