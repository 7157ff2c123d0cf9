/*
 * Keeps the taskbar's handle once found, so later calls act at once; the handle is reused
 * unchecked until ForgetTaskBar clears it.
 */
#include "app/taskbar.h"

#include "platform/os/clock.h"
#include "platform/wm/winuser.h"

namespace {
HWND g_taskBar = nullptr;
}  // namespace

void ShowTaskBar(int show) {
  if (g_taskBar == nullptr) {
    g_taskBar = FindWindowW(u"HHTaskBar", u"");
    Sleep(500);
    if (g_taskBar == nullptr) return;
  }
  ShowWindow(g_taskBar, show != 0 ? SW_SHOW : SW_HIDE);
}

HWND GetTaskBarHandle() { return g_taskBar; }

void ForgetTaskBar() { g_taskBar = nullptr; }
