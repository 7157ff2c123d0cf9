// The stand-in taskbar at the top of the screen ("HHTaskBar"): it shows the
// title of the foreground window.
#include "platform/gdi/gdi_surface.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Draws a caption strip across the top of the screen with the foreground window's title.
// CreateTaskBar makes the window once and keeps its handle in the shared state; NotifyTitle and
// RepaintTaskBar only invalidate it, and the title is fetched anew in TaskBarProc when the paint
// arrives.
const WCHAR kTaskBarClass[] = u"HHTaskBar";

LRESULT CALLBACK TaskBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_ACTIVECAPTION));
    HWND fg = GetForegroundWindow();
    std::u16string title = fg != nullptr ? wm::GetWindowTitle(fg) : std::u16string();
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &ext);
    RECT clip = r;
    clip.left += ScaleToDpi(6);
    ExtTextOutW(dc, clip.left, (r.bottom - ext.cy) / 2, ETO_CLIPPED, &clip, title.c_str(),
                static_cast<UINT>(title.size()), nullptr);
    // The device context gets its earlier font back before EndPaint gives it up.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void RepaintTaskBar() {
  State& s = St();
  if (s.taskBar != nullptr) InvalidateRect(s.taskBar, nullptr, FALSE);
}

void NotifyTitle(HWND hwnd) {
  State& s = St();
  // The bar shows other windows' titles, so a change of its own needs no repaint.
  if (hwnd == s.taskBar) return;
  RepaintTaskBar();
  if (s.backend != nullptr) {
    Window* w = Get(hwnd);
    // Windows of system classes repaint the bar but are not reported to the display backend.
    if (w != nullptr && !w->cls->system) s.backend->TitleChanged(hwnd, w->text);
  }
}

}  // namespace wm::detail

namespace wm {

HWND CreateTaskBar() {
  using namespace detail;
  State& s = St();
  if (Get(s.taskBar) != nullptr) return s.taskBar;
  WNDCLASSW wc{};
  wc.lpfnWndProc = TaskBarProc;
  wc.lpszClassName = kTaskBarClass;
  if (detail::RegisterSystemClass(&wc) == 0) return nullptr;
  // WS_EX_NOACTIVATE keeps a tap on the bar from making it the foreground window, whose title it
  // would then show.
  HWND h = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kTaskBarClass, u"", WS_POPUP | WS_VISIBLE, 0, 0,
                           gdi::GetScreenMetrics().width, TaskBarHeight(), nullptr, nullptr, nullptr, nullptr);
  s.taskBar = h;
  return h;
}

}  // namespace wm
