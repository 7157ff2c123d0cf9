// A second process finds the first one's main window by its class, raises it
// through the window layer, and sees the named mutex; once the first has
// ended, both are gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/handles.h"
#include "platform/os/mutex.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

namespace {

// Runs the single-instance protocol between two real processes. The parent test forks and starts
// this same test program again, filtered to the owner test, which creates the named mutex and a
// minimised window and then writes a ready file. The parent waits for that file, finds the mutex
// and the window, raises the window and waits for the owner to exit. The remaining tests write
// files into the runtime folder by hand, to check that lookup ignores records of dead processes
// and that publishing a window clears them away.
const char16_t kName[] = u"brel24_06_1999";

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

class RaiseWatcher : public wm::DisplayBackend {
 public:
  // Sleeps for at most 5 ms, whatever is asked: -1 (no limit) and 100 both give 5, and 2 gives 2.
  // Since the wait ends by itself so soon, Wake has nothing to do.
  void Wait(int timeoutMs) override { ::usleep(static_cast<useconds_t>(std::min(timeoutMs < 0 ? 5 : timeoutMs, 5)) * 1000); }
  void Wake() override {}
  void Present(const gdi::Surface&) override {}
  void Raised(HWND) override { raised = true; }
  bool raised = false;
};

// The first copy, run as a child process by the test below.
TEST(SingleInstanceOwner, RunsUntilRaised) {
  // The variable is set by the parent test alone; in an ordinary run of the program this test
  // skips itself.
  const char* ready = std::getenv("FWR_WM_TEST_READY");
  if (ready == nullptr) GTEST_SKIP() << "run by SingleInstance.SecondProcessFindsAndRaisesTheFirst";
  RaiseWatcher watcher;
  wm::SetDisplayBackend(&watcher);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
  ASSERT_NE(mutex, nullptr);
  // Success here means the mutex is new; an existing one would also return a handle, but with
  // ERROR_ALREADY_EXISTS.
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = kName;
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND frame = CreateWindowExW(0, kName, u"Fellwayrover", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  // Starts minimised so that being raised has a visible effect: the window must no longer be
  // iconic afterwards.
  ShowWindow(frame, SW_MINIMIZE);
  // Written last, because the parent begins its checks as soon as the file exists, and by then the
  // mutex and window have to be there.
  std::ofstream(ready) << "ready";
  auto start = std::chrono::steady_clock::now();
  // Pumping lets the raise request arrive. The 20 second limit ends this process even if the
  // request does not come.
  while (!watcher.raised && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    wm::PumpUntilIdle();
    ::usleep(2000);
  }
  EXPECT_TRUE(watcher.raised);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_EQ(GetForegroundWindow(), frame);
  // Shuts the window layer down while its backend still exists; the watcher is a local variable
  // and is detached after that.
  wm::Shutdown();
  wm::SetDisplayBackend(nullptr);
  CloseHandle(mutex);
}

TEST(SingleInstance, SecondProcessFindsAndRaisesTheFirst) {
  wmtest::FakeDisplay display;  // gives this process its own runtime folder
  std::string folder = wm::RuntimeFolder();
  ASSERT_FALSE(folder.empty());
  std::string ready = folder + "/owner-ready";
  ::unlink(ready.c_str());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Replaces the copied process with a fresh run of the program, so it inherits no window layer
  // state from the parent. Should the exec fail, _exit leaves at once, without running the rest of
  // the parent's tests a second time.
  if (child == 0) {
    ::setenv("FWR_WM_TEST_READY", ready.c_str(), 1);
    ::execl("/proc/self/exe", "single-instance-owner", "--gtest_filter=SingleInstanceOwner.RunsUntilRaised",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto start = std::chrono::steady_clock::now();
  while (!Exists(ready) && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) ::usleep(5000);
  ASSERT_TRUE(Exists(ready));

  HANDLE second = CreateMutexW(nullptr, FALSE, kName);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // This handle has to go: left open, it would keep the mutex alive after the owner ends, and the
  // third creation below would still find it.
  CloseHandle(second);

  HWND found = FindWindowW(kName, nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  EXPECT_EQ(wm::GetClassName(found), kName);
  // The class alone is not enough when a title is given; both have to match.
  EXPECT_EQ(FindWindowW(kName, u"another title"), nullptr);
  EXPECT_EQ(FindWindowW(kName, u"Fellwayrover"), found);
  // Sets the lowest bit of the handle, a Windows CE idiom for raising a running program's window.
  // The call has to reach the same window regardless.
  EXPECT_TRUE(SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(found) | 1)));

  int status = -1;
  pid_t done = 0;
  start = std::chrono::steady_clock::now();
  // Polls without blocking so that the 30 second limit can take effect. It is longer than the
  // owner's own 20 seconds, so an owner that was not raised gives up and reports first.
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
    ::usleep(5000);
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the first copy was not raised";
  }
  // The owner's expectations reach this process through its exit status; a failed one makes it
  // nonzero.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The first copy has ended: the mutex is free and its window is gone.
  EXPECT_FALSE(IsWindow(found));
  EXPECT_EQ(FindWindowW(kName, nullptr), nullptr);
  HANDLE third = CreateMutexW(nullptr, FALSE, kName);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(third);
}

TEST(SingleInstance, RecordsOfEndedProcessesAreIgnoredAndRemoved) {
  wmtest::FakeDisplay display;
  std::string folder = wm::RuntimeFolder();
  // A pid that cannot be running (above the kernel's limit).
  std::string stale = folder + "/999999999-1230.win";
  // Class and title are the ones searched for, so the dead pid is the sole reason for the lookup
  // to fail. The lookup also deletes the file.
  std::ofstream(stale) << "class=brel24_06_1999\ntitle=Fellwayrover\n";
  EXPECT_EQ(FindWindowW(kName, nullptr), nullptr);
  EXPECT_FALSE(Exists(stale));
  // Damaged records are skipped.
  std::string damaged = folder + "/1-zz.win";
  // Pid 1 is running, so this record does not count as stale; the lookup has to get past its
  // unusable content.
  std::ofstream(damaged) << "garbage";
  EXPECT_EQ(FindWindowW(kName, nullptr), nullptr);
  ::unlink(damaged.c_str());
}

// What killed runs left in the runtime folder goes when a process first
// publishes a window; entries of live processes and other files stay.
TEST(SingleInstance, EntriesOfKilledRunsAreRemovedAtStart) {
  std::string folder;
  {
    wmtest::FakeDisplay display;
    // Just the path is wanted. This display ends before the files are written, and the second one
    // below uses the same folder.
    folder = wm::RuntimeFolder();
  }
  // The parent process is certain to be alive during the test, so its entries must survive.
  const std::string live = std::to_string(::getppid());
  const std::vector<std::string> stale = {"999999998.sock", "999999998-1a2b.win", "999999998-1a2b.win.tmp"};
  // The dead pid with a .txt ending shows that a stale number is not enough for removal; the
  // ending has to be one of the layer's own.
  const std::vector<std::string> kept = {live + ".sock", live + "-77.win", "999999998-x.txt", "notes.txt"};
  for (const std::string& name : stale) std::ofstream(folder + "/" + name) << "x";
  for (const std::string& name : kept) std::ofstream(folder + "/" + name) << "x";
  {
    wmtest::FakeDisplay display;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"fwr_published";
    RegisterClassW(&wc);
    // Creating the window publishes it, and that triggers the clean-up; the files are checked
    // right after, without pumping.
    HWND w = CreateWindowExW(0, wc.lpszClassName, u"published", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    for (const std::string& name : stale) EXPECT_FALSE(Exists(folder + "/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(Exists(folder + "/" + name)) << name;
    DestroyWindow(w);
  }
  // The layer leaves these files alone, so the test removes them itself.
  for (const std::string& name : kept) ::unlink((folder + "/" + name).c_str());
}

}  // namespace
