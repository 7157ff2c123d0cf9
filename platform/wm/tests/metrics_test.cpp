// System metrics at the screen's resolution, the work area, the version
// record and the idle timer.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_surface.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;

namespace {

// Checks that system metrics, the work area and the version record follow the settings made
// through the window and drawing layers. The tests change a setting, then read it back through the
// Win32-style calls. These settings outlive a single call, so a test that depends on a starting
// value sets it or measures it first.
TEST(Metrics, SizesFollowTheResolutionAndTheScreen) {
  FakeDisplay display;
  struct Case {
    int width, height, dpi;
    int scroll, taskBar, menu;
  };
  // Bar sizes depend on the resolution alone: turning the screen at 96 dpi keeps 13 and 26, while
  // 192 dpi doubles them to 26 and 52.
  const Case cases[] = {
      {240, 320, 96, 13, 26, 26},
      {320, 240, 96, 13, 26, 26},
      {480, 640, 192, 26, 52, 52},
  };
  for (const Case& c : cases) {
    // Starts from the current record so that fields outside the table keep their values.
    gdi::ScreenMetrics m = gdi::GetScreenMetrics();
    m.width = c.width;
    m.height = c.height;
    m.dpiX = m.dpiY = c.dpi;
    gdi::SetScreenMetrics(m);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), c.scroll);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), c.scroll);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), c.menu);
    EXPECT_EQ(wm::TaskBarHeight(), c.taskBar);
    RECT wa{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
    EXPECT_EQ(wa.left, 0);
    // The task bar takes the top of the screen: 240 by 320 at 96 dpi leaves rows 26 to 319.
    EXPECT_EQ(wa.top, c.taskBar);
    EXPECT_EQ(wa.right, c.width);
    EXPECT_EQ(wa.bottom, c.height);
  }
  EXPECT_EQ(GetSystemMetrics(9999), 0);
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfoW(12345, 0, nullptr, 0));
}

TEST(Metrics, TheWorkAreaCanBeSetAndComesBackWithAScreenChange) {
  FakeDisplay display;
  RECT set{0, 0, 240, 300};
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWORKAREA, 0, &set, 0));
  RECT wa{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_EQ(wa.bottom, 300);
  // A new screen size replaces the area set above with the default one, so the bottom becomes 240
  // and not 300.
  wm::SetScreenSize(320, 240);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_EQ(wa.top, 26);
  EXPECT_EQ(wa.right, 320);
  EXPECT_EQ(wa.bottom, 240);
}

TEST(Metrics, TheVersionRecordNeedsItsSizeAndReportsTheHandheldPlatform) {
  OSVERSIONINFOW info{};
  // The size field is still zero, and the call refuses a record that does not state its size.
  EXPECT_FALSE(GetVersionExW(&info));
  EXPECT_FALSE(GetVersionExW(nullptr));
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));
  // Makes sure 4.20.0 is not what is reported already, or the checks after SetOsVersion would
  // prove nothing.
  EXPECT_FALSE(info.dwMajorVersion == 4 && info.dwMinorVersion == 20 && info.dwBuildNumber == 0);
  wm::SetOsVersion(4, 20, 0);
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 20u);
  EXPECT_EQ(info.dwBuildNumber, 0u);
  wm::SetOsVersion(5, 1, 0);
}

TEST(Metrics, IdleTimerResetsAreCounted) {
  // Earlier calls in the process may have counted too, so the difference is checked and not the
  // total.
  int before = wm::GetIdleTimerResetCount();
  SystemIdleTimerReset();
  SystemIdleTimerReset();
  EXPECT_EQ(wm::GetIdleTimerResetCount(), before + 2);
  EXPECT_TRUE(SystemParametersInfoW(SPI_SETBATTERYIDLETIMEOUT, 50, nullptr, 0));
}

}  // namespace
