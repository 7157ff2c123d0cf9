// Start-up and shut-down of the application: the single instance, the
// device flags, the splash, the whole start on a map set and its quiet
// failures.
#include <functional>
#include <string>
#include <vector>

#include "app/startup_windows.h"
#include "app/tests/app_test_util.h"
#include "core/modal_guard.h"
#include "core/registry.h"
#include "core/shell_services.h"
#include "platform/os/clock.h"
#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/os/mutex.h"
#include "platform/wm/wm_platform.h"

using namespace apptest;

namespace {

// A clock of the test's own whose sleeps are counted and may act.
struct TestClock {
  // Time moves only when ClockSleep adds to it, so a call that never sleeps sees the same tick
  // throughout.
  DWORD now = 50000;
  std::vector<DWORD> sleeps;
  std::function<void(int)> onSleep;  // with the number of the sleep, from 1
};
// The hooks are plain functions with no context argument, so they reach the test's clock through
// this pointer. They read it without a null check, so it must be set while they are installed.
TestClock* g_clock = nullptr;
DWORD ClockTick() { return g_clock->now; }
// The sleep is recorded and the time advanced before onSleep runs, so the first call gets 1 and
// already sees the later tick.
void ClockSleep(DWORD ms) {
  g_clock->sleeps.push_back(ms);
  g_clock->now += ms;
  if (g_clock->onSleep) g_clock->onSleep(static_cast<int>(g_clock->sleeps.size()));
}

// Installs the counting clock for one block. The pointer is set before the hooks go in and cleared
// after the former hooks are back, so no hook runs on a null clock. Scopes must not nest, because
// the destructor clears g_clock instead of restoring an outer one.
class ClockScope {
 public:
  explicit ClockScope(TestClock* clock) {
    g_clock = clock;
    previous_ = SetClockHooks(&kHooks);
  }
  ~ClockScope() {
    SetClockHooks(previous_);
    g_clock = nullptr;
  }

 private:
  static constexpr ClockHooks kHooks = {&ClockTick, &ClockSleep};
  const ClockHooks* previous_;
};

// The class gets the name that the test also gives the mutex, since SingleInstance takes a single
// name for both. Without WS_VISIBLE the window starts hidden.
HWND MakeWindow(const WCHAR* className) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  return CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

class SingleInstanceTest : public AppTest {};

TEST_F(SingleInstanceTest, Attempts) {
  struct Case {
    const char* name;
    bool otherCopy;         // another copy holds the mutex
    bool window;            // its window can be found from the start
    int windowAtSleep;      // the window appears during this sleep (0: never)
    int copyEndsAtSleep;    // the other copy ends during this sleep (0: never)
    std::int32_t result;
    int found;
    std::size_t sleeps;
  } cases[] = {
      {"first copy", false, false, 0, 0, 0, 0, 0},
      {"running copy found at once", true, true, 0, 0, 0, 1, 0},
      {"window found at the second look", true, false, 1, 0, 0, 1, 1},
      {"nothing found: five attempts of 500 ms", true, false, 0, 0, kSingleInstanceFailed, 0, 5},
      {"the running copy ends meanwhile: this one starts", true, false, 0, 2, 0, 0, 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh name for each case keeps a window class or mutex of one case from being met by the
    // next.
    const std::u16string name = u"fwr_instance_test_" + Utf8ToUtf16(std::to_string(++n));
    // FALSE leaves the mutex unowned: it is the existence of the name, kept by the open handle,
    // that marks a running copy.
    HANDLE other = c.otherCopy ? CreateMutexW(nullptr, FALSE, name.c_str()) : nullptr;
    HWND window = c.window ? MakeWindow(name.c_str()) : nullptr;
    if (window != nullptr) ShowWindow(window, SW_HIDE);
    TestClock clock;
    // Captures by reference, because window and other change while SingleInstance is still
    // running. In the last case the handle closes during sleep 2, so the next attempt finds the
    // name free and the call ends with result 0, found 0 and two sleeps.
    clock.onSleep = [&](int count) {
      if (count == c.windowAtSleep) window = MakeWindow(name.c_str());
      if (count == c.copyEndsAtSleep && other != nullptr) {
        CloseHandle(other);
        other = nullptr;
      }
    };
    // Starts at -1, so an expected 0 shows that the call wrote it.
    int found = -1;
    std::int32_t result;
    {
      ClockScope scope(&clock);
      result = SingleInstance(name.c_str(), nullptr, &found);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(clock.sleeps, std::vector<DWORD>(c.sleeps, 500));
    if (c.found == 1) {
      // Raised: shown and made the foreground.
      EXPECT_TRUE(IsWindowVisible(window));
      EXPECT_EQ(GetForegroundWindow(), window);
    }
    // Result 0 alone is not enough, since a raised running copy gives it too; only with found 0
    // did this call take the mutex.
    if (c.result == 0 && c.found == 0) {
      // This copy holds the mutex now.
      HANDLE again = CreateMutexW(nullptr, FALSE, name.c_str());
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
      CloseHandle(again);
      ReleaseSingleInstance();
    }
    // Null when the callback has already closed it, which avoids a second close.
    if (other != nullptr) CloseHandle(other);
    if (window != nullptr) DestroyWindow(window);
  }
}

TEST_F(SingleInstanceTest, DeviceFlags) {
  struct Case {
    int width;
    DWORD major;
    int small;
  } cases[] = {{400, 4, 1}, {401, 4, 0}, {240, 5, 1}, {480, 3, 0}};
  for (const Case& c : cases) {
    wm::SetScreenSize(c.width, 320);
    wm::SetOsVersion(c.major, 20, 0);
    // A new object in each round starts with unread flags, and its end leaves the process without
    // an application for the checks after the loop.
    CQuorApp app;
    EXPECT_EQ(IsSmallScreen(), 0);  // nothing read yet
    app.ReadDeviceFlags();
    EXPECT_EQ(IsSmallScreen(), c.small) << c.width;
    EXPECT_EQ(GetOsMajorVersion(), static_cast<int>(c.major)) << c.width;
  }
  // A width of 240 counted as small in the loop, so the 0 expected below comes from the absent
  // application and not from the screen.
  wm::SetScreenSize(240, 320);
  wm::SetOsVersion(5, 1, 0);
  // Without an application object the lower subsystems hear 0.
  EXPECT_EQ(IsSmallScreen(), 0);
  EXPECT_EQ(GetOsMajorVersion(), 0);
}

class SplashTest : public AppTest {
 protected:
  using AppTest::AppTest;
  // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; on failure
  // the rectangle may stay all zero.
  RECT SplashRect() {
    SplashPicture splash;
    EXPECT_TRUE(splash.CreateSplash(nullptr));
    RECT r{};
    splash.GetWindowRect(&r);
    return r;
  }
};

TEST_F(SplashTest, CentredPictureOrAPlainSquare) {
  RECT r = SplashRect();
  // Integer division rounds down: left is 72 / 2 = 36 and top is 205 / 2 = 102.
  EXPECT_EQ(r.left, (240 - 168) / 2);
  EXPECT_EQ(r.top, (320 - 115) / 2);
  EXPECT_EQ(r.right - r.left, 168);
  EXPECT_EQ(r.bottom - r.top, 115);
  // Without the picture: 200 x 200 in the middle.
  static const char kBroken[] = "not a picture";
  const ResourceItem broken{ResKind::Bitmap, 547, kBroken, sizeof kBroken};
  // Registers unreadable bytes under the id of the splash bitmap, which forces the plain square:
  // (240 - 200) / 2 = 20 and (320 - 200) / 2 = 60.
  RegisterResources(&broken, 1);
  r = SplashRect();
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 200);
  RegisterAppResources();
}

class LargeSplashTest : public SplashTest {
 protected:
  // 192 dpi is twice the fixture's default of 96, so the 168 x 115 picture is expected at 336 x
  // 230.
  LargeSplashTest() : SplashTest(480, 640, 192) {}
};

TEST_F(LargeSplashTest, TwiceTheSizeAtTwiceTheResolution) {
  const RECT r = SplashRect();
  EXPECT_EQ(r.right - r.left, 336);
  EXPECT_EQ(r.bottom - r.top, 230);
  EXPECT_EQ(r.left, (480 - 336) / 2);
  EXPECT_EQ(r.top, (640 - 230) / 2);
}

TEST_F(SplashTest, ShownOnceAndRemoved) {
  CQuorApp app;
  app.InitApplication();
  const DWORD before = driver.Now();
  app.ShowSplash(nullptr);
  SplashPicture* splash = app.GetSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->IsWindowVisible());
  // The first showing pauses for 50 ms on the driver's clock; the repeated call below must add
  // nothing.
  EXPECT_EQ(driver.Now() - before, 50u);
  app.ShowSplash(nullptr);  // only made active again
  EXPECT_EQ(app.GetSplash(), splash);
  EXPECT_EQ(driver.Now() - before, 50u);
  // The handle is kept because the splash object can no longer be asked for it after HideSplash.
  const HWND hwnd = splash->m_hWnd;
  app.HideSplash();
  EXPECT_EQ(app.GetSplash(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  app.HideSplash();  // nothing to do
}

class StartUpTest : public AppTest {
 protected:
  // Runs before the app member and the base's driver are destroyed, so documents close and their
  // pending messages are handled while both still exist.
  ~StartUpTest() override {
    app.CloseAllDocuments(FALSE);
    driver.PumpUntilIdle();
  }
  CQuorApp app;
};

TEST_F(StartUpTest, StartsOnTheLastMapSetAndEndsGivingTheTaskbarBack) {
  WriteMapSet(storage + "/a", u"Тест 1");
  SetKestPath(storage + "/a/config.cdf");
  app.InitApplication();
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(wm::GetWindowTitle(frame->m_hWnd), u"Fellwayrover - Тест 1");
  EXPECT_EQ(app.GetSplash(), nullptr);
  EXPECT_EQ(app.m_pszRegistryKey, CString(u"Kestrom Application"));
  EXPECT_EQ(app.m_pszAppName, CString(u"trov"));
  // The mutex is this copy's.
  HANDLE again = CreateMutexW(nullptr, FALSE, kInstanceName);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(again);

  // A second start finds the running frame by its class and raises it.
  frame->ShowWindow(SW_HIDE);
  int found = 0;
  const DWORD before = driver.Now();
  // Called from the same process, yet the mutex name already exists, so it takes the path of a
  // second copy. An unchanged clock means the frame was found at the first look, with no 500 ms
  // wait.
  EXPECT_EQ(SingleInstance(kInstanceName, nullptr, &found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(driver.Now(), before);
  EXPECT_TRUE(frame->IsWindowVisible());

  // Exit gives the taskbar back whatever full screen did.
  ShowTaskBar(0);
  HWND taskBar = FindWindowW(u"HHTaskBar", u"");
  ASSERT_NE(taskBar, nullptr);
  EXPECT_FALSE(IsWindowVisible(taskBar));
  app.CloseAllDocuments(FALSE);
  app.ExitInstance();
  EXPECT_TRUE(IsWindowVisible(taskBar));
}

TEST_F(StartUpTest, AConfigurationOnTheCommandLineIsOpenedInsteadOfTheLastOne) {
  WriteMapSet(storage + "/a", u"Тест 1");
  WriteMapSet(storage + "/b", u"Тест 2");
  WriteTruncatedConfig(storage + "/bad");
  struct Case {
    const char* name;
    std::string arg;
    bool started;
    const char16_t* title;
  } cases[] = {
      {"a map set", storage + "/b/config.cdf", true, u"Fellwayrover - Тест 2"},
      {"a configuration that does not load ends start-up", storage + "/bad/config.cdf", false, nullptr},
      {"a missing file ends start-up", storage + "/none/config.cdf", false, nullptr},
  };
  app.InitApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last map set is valid in every case, so a fallback to it would give a frame, and the
    // failing cases expect none.
    SetKestPath(storage + "/a/config.cdf");
    // Cleared for each case; otherwise the path recorded by the first one would still be there
    // when a failed start expects it empty.
    RegSetProductString(u"MapPath", u"", -1);
    Answers().seen.clear();
    // argv needs writable characters, and these strings outlive the InitInstance call that
    // follows.
    std::string arg0 = "fellwayrover";
    std::string arg1 = c.arg;
    char* argv[] = {arg0.data(), arg1.data()};
    app.SetCommandLine(2, argv);
    EXPECT_EQ(app.InitInstance() != FALSE, c.started);
    EXPECT_TRUE(Answers().seen.empty()) << "neither the last map set nor the chooser";
    WCHAR recorded[261] = {};
    RegReadValue(u"\\SOFTWARE\\Dravolt\\Kestrom\\MapPath", nullptr, recorded, 261);
    if (c.started) {
      ASSERT_NE(GetMainFrame(), nullptr);
      EXPECT_EQ(wm::GetWindowTitle(GetMainFrame()->m_hWnd), c.title);
      EXPECT_EQ(std::u16string(recorded), Sys(c.arg));
    } else {
      EXPECT_EQ(GetMainFrame(), nullptr);
      EXPECT_EQ(std::u16string(recorded), u"");
    }
    EXPECT_EQ(ModalGuard::Count(), 0);
    app.CloseAllDocuments(FALSE);
    driver.PumpUntilIdle();
    // All cases share one app and one instance name. Without this release the next InitInstance
    // would meet the mutex of the previous case and act as a second copy.
    ReleaseSingleInstance();
  }
}

TEST_F(StartUpTest, EndsQuietlyWithoutAMapSet) {
  app.InitApplication();
  EXPECT_FALSE(app.InitInstance());
  // The chooser was offered (empty) and cancelled; nothing else was shown.
  EXPECT_EQ(Answers().seen, std::vector<UINT>{184});
  EXPECT_TRUE(driver.MessageBoxes().empty());
  EXPECT_EQ(GetMainFrame(), nullptr);
  EXPECT_EQ(app.GetSplash(), nullptr);
  EXPECT_EQ(ModalGuard::Count(), 0);
}

TEST_F(StartUpTest, SecondCopyEndsWhenTheFirstCannotBeRaised) {
  WriteMapSet(storage + "/a", u"Тест 1");
  SetKestPath(storage + "/a/config.cdf");
  // Only the mutex exists, with no frame window to raise, so every look fails and the wait runs
  // its full length: 5 x 500 + 50 = 2550 ms.
  HANDLE first = CreateMutexW(nullptr, FALSE, kInstanceName);
  app.InitApplication();
  const DWORD before = driver.Now();
  EXPECT_FALSE(app.InitInstance());
  // Five attempts of 500 ms, plus the splash's pause.
  EXPECT_EQ(driver.Now() - before, 5u * 500u + 50u);
  EXPECT_EQ(GetMainFrame(), nullptr);
  EXPECT_EQ(app.GetSplash(), nullptr);
  CloseHandle(first);
}

}  // namespace
