// System metrics, the work area, the version record and the idle timer.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gdi/gdi_surface.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

// Scales a 96-dpi pixel count to the screen's dpi. Adding 48, half the divisor, rounds to the
// nearest pixel: 13 at 144 dpi gives (1872 + 48) / 96 = 20, and at 120 dpi gives 16. A dpi of zero
// or less counts as 96, which leaves the size as it was.
int ScaleToDpi(int pixels96) {
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  int dpi = m.dpiY > 0 ? m.dpiY : 96;
  return (pixels96 * dpi + 48) / 96;
}

}  // namespace wm::detail

using namespace wm::detail;

namespace {

struct Version {
  DWORD major = 5;
  DWORD minor = 1;
  DWORD build = 0;
};

// Guards the record behind TheVersion(). That function hands out a reference, so the lock has to
// be held for as long as its fields are read or written.
std::mutex& VersionLock() {
  static std::mutex m;
  return m;
}

Version& TheVersion() {
  // The lambda runs on the first call only, so the environment is read once and a later change to
  // it has no effect. SetOsVersion writes to this same object.
  static Version v = [] {
    Version r;
    const char* env = std::getenv("FWR_OSVERSION");
    if (env != nullptr && *env != 0) {
      unsigned long parts[3] = {0, 0, 0};
      int n = 0;
      const char* p = env;
      bool ok = true;
      while (n < 3 && ok) {
        char* end = nullptr;
        // Reads up to three numbers parted by dots. Parts left out become 0, not the defaults, so
        // "6" gives 6.0.0 and "5.2" gives 5.2.0.
        parts[n++] = std::strtoul(p, &end, 10);
        // A part without digits rejects the whole string: "5." fails on its second part and the
        // defaults of Version stay in force.
        if (end == p) ok = false;
        if (*end == '.') {
          p = end + 1;
        } else {
          break;
        }
      }
      if (ok) {
        r.major = static_cast<DWORD>(parts[0]);
        r.minor = static_cast<DWORD>(parts[1]);
        r.build = static_cast<DWORD>(parts[2]);
      }
    }
    return r;
  }();
  return v;
}

// Atomic, so that resets from several threads are counted without a lock.
std::atomic<int> g_idleResets{0};

}  // namespace

int GetSystemMetrics(int index) {
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  // Sizes given for 96 dpi go through ScaleToDpi; the screen size is in real pixels already.
  switch (index) {
    case SM_CXSCREEN:
      return m.width;
    case SM_CYSCREEN:
      return m.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return ScaleToDpi(13);
    case SM_CYCAPTION:
      return ScaleToDpi(20);
    case SM_CXBORDER:
    case SM_CYBORDER:
      // Not scaled: PaintNonClient draws frame lines one pixel thick at any dpi.
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE:
      return ScaleToDpi(2);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return ScaleToDpi(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
      return ScaleToDpi(16);
    case SM_CYMENU:
      return ScaleToDpi(26);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return ScaleToDpi(8);
    default:
      // An unknown index reads as 0, with no error set.
      return 0;
  }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni) {
  (void)uiParam;
  (void)winIni;
  State& s = St();
  switch (action) {
    case SPI_GETWORKAREA: {
      if (pvParam == nullptr) return FALSE;
      RECT r;
      if (s.workAreaSet) {
        r = s.workArea;
      } else {
        gdi::ScreenMetrics m = gdi::GetScreenMetrics();
        // The default is worked out on each query, so it follows the screen size and dpi:
        // everything below the taskbar.
        r = RECT{0, wm::TaskBarHeight(), m.width, m.height};
      }
      *static_cast<RECT*>(pvParam) = r;
      return TRUE;
    }
    case SPI_SETWORKAREA: {
      if (pvParam == nullptr) {
        // A null rectangle drops the set area and brings the default back.
        s.workAreaSet = false;
        return TRUE;
      }
      s.workArea = *static_cast<const RECT*>(pvParam);
      s.workAreaSet = true;
      return TRUE;
    }
    // Accepted without effect, so that callers see success.
    case SPI_SETBATTERYIDLETIMEOUT:
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  // The caller must fill in the structure's size before the call; another size is refused before
  // anything is written.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Held over all three reads, so that they come from one and the same SetOsVersion call.
  std::lock_guard<std::mutex> guard(VersionLock());
  const Version& v = TheVersion();
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_CE;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

void SystemIdleTimerReset() { g_idleResets.fetch_add(1); }

BOOL MessageBeep(UINT type) {
  (void)type;
  return TRUE;
}

namespace wm {

void SetOsVersion(DWORD major, DWORD minor, DWORD build) {
  std::lock_guard<std::mutex> guard(VersionLock());
  // The first use parses the environment before the fields are overwritten, so a version set here
  // is not replaced by it later.
  Version& v = TheVersion();
  v.major = major;
  v.minor = minor;
  v.build = build;
}

int GetIdleTimerResetCount() { return g_idleResets.load(); }

int TaskBarHeight() { return ScaleToDpi(26); }

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The new screen metrics, the work area back to its default and the taskbar
// across the top.
void ChangeScreen(int width, int height) {
  // Starts from the current metrics so that the dpi survives the change of size.
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  m.width = width;
  m.height = height;
  gdi::SetScreenMetrics(m);
  State& s = St();
  // An area set for the old size need not fit the new one.
  s.workAreaSet = false;
  if (s.taskBar != nullptr) {
    // Runs after the new metrics are in place, as the width and the height are both taken from
    // them.
    MoveWindow(s.taskBar, 0, 0, gdi::GetScreenMetrics().width, TaskBarHeight(), TRUE);
  }
}

// Every top-level window hears of the change; then everything is repainted.
void AnnounceScreen() {
  // A copy, because a handler may create or destroy windows and so change the list during the
  // loop.
  std::vector<HWND> tops = St().topLevels;
  for (HWND t : tops) SendMessageW(t, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
  InvalidateRect(nullptr, nullptr, TRUE);
}

}  // namespace

// Apart from the taskbar, windows keep their rectangles here; TurnScreen is the one that refits
// them.
void SetScreenSize(int width, int height) {
  ChangeScreen(width, height);
  AnnounceScreen();
}

// Swaps width and height and refits the windows that followed the old screen or work area. With a
// 26-pixel taskbar on 240x320, a window at (0, 26, 240, 294) has gap 26; after the turn the work
// area is (0, 26, 320, 240) and the window becomes (0, 26, 320, 214).
void TurnScreen() {
  const gdi::ScreenMetrics before = gdi::GetScreenMetrics();
  const RECT oldScreen{0, 0, before.width, before.height};
  RECT oldWork{};
  // Has to be read before ChangeScreen, which resets the work area.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &oldWork, 0);
  State& s = St();
  // The windows that fill the screen, or the work area from its top down
  // to some distance above its bottom, and that distance.
  struct Follower {
    HWND hwnd;
    bool screen;
    LONG gap;
  };
  std::vector<Follower> followers;
  for (HWND t : s.topLevels) {
    // The taskbar is left out because ChangeScreen places it.
    if (t == s.taskBar || !IsWindowVisible(t)) continue;
    RECT r{};
    GetWindowRect(t, &r);
    if (SameRect(r, oldScreen)) {
      followers.push_back({t, true, 0});
    } else if (r.left == oldWork.left && r.top == oldWork.top && r.right == oldWork.right &&
               r.bottom <= oldWork.bottom && r.bottom > r.top) {
      followers.push_back({t, false, oldWork.bottom - r.bottom});
    }
  }
  ChangeScreen(before.height, before.width);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (const Follower& f : followers) {
    // Moving one window can run handlers that destroy another one in the list.
    if (!IsWindow(f.hwnd)) continue;
    if (f.screen) {
      MoveWindow(f.hwnd, 0, 0, before.height, before.width, TRUE);
    } else {
      // A gap that would leave no height is dropped: with work area 26 to 240 and gap 230 the
      // bottom would be 10, so the window fills the area down to 240.
      const LONG bottom = work.bottom - f.gap > work.top ? work.bottom - f.gap : work.bottom;
      MoveWindow(f.hwnd, work.left, work.top, work.right - work.left, bottom - work.top, TRUE);
    }
  }
  AnnounceScreen();
}

}  // namespace wm
