/*
 * Runs routines on detached POSIX threads and lets handles wait for their end and read their
 * result. CreateThread puts a shared ThreadObject in the handle table and passes a second
 * reference to the new thread, where ThreadMain calls Run. Run stores the result under the
 * object's lock and wakes the waiters; WaitForSingleObject and GetExitCodeThread reach the same
 * object by looking up the handle. Thread ids come from one counter, shared by created threads and
 * those that merely ask for their id.
 */
#include "platform/os/thread.h"

#include <limits.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

#include "platform/os/error.h"
#include "platform/os/handle_table.h"

namespace {

std::atomic<DWORD> g_nextId{1};

DWORD NewThreadId() {
  DWORD id = g_nextId.fetch_add(1);
  if (id == 0) id = g_nextId.fetch_add(1);  // after a wrap: 0 is never an id
  return id;
}

thread_local DWORD t_threadId = 0;

// A thread's end as its handles see it. The running thread holds the object
// too, so it outlives every handle while the routine runs.
class ThreadObject : public KernelObject {
 public:
  ThreadObject(LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD id)
      : routine_(routine), parameter_(parameter), id_(id) {}

  void Run() {
    // Set before the routine starts, so GetCurrentThreadId inside it gives the id CreateThread
    // reported instead of drawing a new one.
    t_threadId = id_;
    const DWORD result = routine_(parameter_);
    // Taken only after the routine has returned, so waits can time out and exit codes be read
    // while it runs.
    std::lock_guard<std::mutex> guard(lock_);
    exitCode_ = result;
    ended_ = true;
    endedCv_.notify_all();
  }

  // True when the routine has returned within the time (INFINITE: no limit).
  bool WaitEnd(DWORD milliseconds) {
    std::unique_lock<std::mutex> guard(lock_);
    // Taken as a plain number, INFINITE would be 4294967295 ms, a limit of about 49.7 days.
    if (milliseconds == INFINITE) {
      endedCv_.wait(guard, [this] { return ended_; });
      return true;
    }
    return endedCv_.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return ended_; });
  }

  DWORD ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    return ended_ ? exitCode_ : STILL_ACTIVE;
  }

 private:
  LPTHREAD_START_ROUTINE routine_;
  LPVOID parameter_;
  DWORD id_;
  std::mutex lock_;
  std::condition_variable endedCv_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
};

// The new thread's own reference to its object.
struct StartBlock {
  std::shared_ptr<ThreadObject> object;
};

void* ThreadMain(void* p) {
  std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(p));
  block->object->Run();
  return nullptr;
}

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES* attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE routine,
                    LPVOID parameter, DWORD flags, DWORD* threadId) {
  (void)attributes;
  if (routine == nullptr || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const DWORD id = NewThreadId();
  auto object = std::make_shared<ThreadObject>(routine, parameter, id);
  HANDLE handle = InsertHandle(object);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* block = new (std::nothrow) StartBlock{object};
  pthread_attr_t attr;
  if (block == nullptr || pthread_attr_init(&attr) != 0) {
    delete block;
    RemoveHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Nothing joins the thread; its end is reported through ThreadObject, so the system may free its
  // resources by itself.
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  // A stack below the system's least is raised to it; one the system refuses
  // keeps the default.
  if (stackSize != 0) {
    if (stackSize < static_cast<std::size_t>(PTHREAD_STACK_MIN)) stackSize = PTHREAD_STACK_MIN;
    pthread_attr_setstacksize(&attr, stackSize);
  }
  pthread_t thread;
  // Once this succeeds the block belongs to ThreadMain, which may already have freed it; only on
  // failure is it deleted here.
  const int error = pthread_create(&thread, &attr, &ThreadMain, block);
  pthread_attr_destroy(&attr);
  if (error != 0) {
    delete block;
    RemoveHandle(handle);
    SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(error));
    return nullptr;
  }
  if (threadId != nullptr) *threadId = id;
  SetLastError(ERROR_SUCCESS);
  return handle;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  // The shared reference keeps the object alive through the wait, even if another thread closes
  // the handle meanwhile.
  std::shared_ptr<ThreadObject> thread = LookupHandleAs<ThreadObject>(handle);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return thread->WaitEnd(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  std::shared_ptr<ThreadObject> thread = LookupHandleAs<ThreadObject>(handle);
  if (!thread || exitCode == nullptr) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = NewThreadId();
  return t_threadId;
}
