/*
 * Shows a keyboard-like panel docked at the bottom of the screen; it draws the keys but handles no
 * presses on them. The window is made on the first show and afterwards only hidden and shown
 * again, with g_panel as the shared record of it. Every real change of visibility is announced to
 * the other top-level windows, which can then ask for the panel's rectangle and state.
 */
#include "platform/wm/input_panel.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/wm/wm_internal.h"
#include "platform/wm/wm_platform.h"

namespace wm {

namespace {

using detail::ScaleToDpi;

const WCHAR kPanelClass[] = u"InputPanel";

HWND g_panel = nullptr;  // the panel window once made; cleared when it goes

// Keys of the rows, top first; the last row is two keys, the space bar and
// two keys.
constexpr int kRowKeys[] = {12, 12, 11};

void DrawKey(HDC dc, const RECT& r) {
  // Below 3 pixels there is no room for a face inside the one-pixel frame.
  if (r.right - r.left < 3 || r.bottom - r.top < 3) return;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  FillRect(dc, &face, GetSysColorBrush(COLOR_WINDOW));
}

void PaintPanel(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int gap = std::max(1, ScaleToDpi(3));
  const int rows = static_cast<int>(std::size(kRowKeys)) + 1;
  const int width = client.right - client.left;
  // There is a gap above each row and one below the last: 4 rows with a gap of 3 in a height of 75
  // leave (75 - 15) / 4 = 15 for each row.
  const int rowHeight = (client.bottom - client.top - gap * (rows + 1)) / rows;
  if (rowHeight < 3) return;
  const int pitch = (width - gap) / kRowKeys[0];  // one key and its gap
  for (int row = 0; row < rows; ++row) {
    int top = client.top + gap + row * (rowHeight + gap);
    if (row < rows - 1) {
      int keys = kRowKeys[row];
      // Centres the row. With width 240 and gap 3 the pitch is 19, so 11 keys start at 3 + (237 -
      // 209) / 2 = 17 and end at 223, leaving 17 on both sides.
      int left = client.left + gap + (width - gap - keys * pitch) / 2;
      for (int k = 0; k < keys; ++k) {
        DrawKey(dc, RECT{left + k * pitch, top, left + (k + 1) * pitch - gap, top + rowHeight});
      }
      continue;
    }
    int left = client.left + gap;
    for (int k = 0; k < 2; ++k, left += pitch) DrawKey(dc, RECT{left, top, left + pitch - gap, top + rowHeight});
    int right = client.right - gap;
    for (int k = 0; k < 2; ++k, right -= pitch) DrawKey(dc, RECT{right - pitch + gap, top, right, top + rowHeight});
    // Both loops have moved their edge past two keys, so the space bar takes what remains between
    // them.
    DrawKey(dc, RECT{left + gap, top, right - gap, top + rowHeight});
  }
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintPanel(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // PaintPanel fills the whole client area, so erasing first would only add flicker.
      return 1;
    case WM_SETTINGCHANGE:
      if (wParam == SETTINGCHANGE_RESET) {
        RECT r = GetInputPanelRect();
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_NCDESTROY:
      // Lets a later show make a new window instead of using a dead handle.
      if (g_panel == hwnd) g_panel = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND MakePanel() {
  if (g_panel != nullptr && IsWindow(g_panel)) return g_panel;
  WNDCLASSW wc{};
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  if (RegisterSystemClass(&wc) == 0) return nullptr;
  RECT r = GetInputPanelRect();
  // Made without WS_VISIBLE; ShowInputPanel shows it. WS_EX_NOACTIVATE keeps a tap on the panel
  // from taking the activation away from the window in use.
  g_panel = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPanelClass, u"", WS_POPUP | WS_BORDER, r.left, r.top,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
  return g_panel;
}

}  // namespace

RECT GetInputPanelRect() {
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  // Docked above the command bar strip; never more than half the screen.
  int bottom = std::max(0, m.height - TaskBarHeight());
  // On a screen 320 high with a task bar of 26 and a scaled height of 80, the panel runs from 214
  // to 294.
  int height = std::min(ScaleToDpi(80), m.height / 2);
  return RECT{0, std::max(0, bottom - height), m.width, bottom};
}

bool IsInputPanelShown() { return g_panel != nullptr && IsWindowVisible(g_panel); }

bool ShowInputPanel(bool show) {
  // False means that nothing changed, either because the state was already as asked or because the
  // window could not be made.
  if (show == IsInputPanelShown()) return false;
  if (show) {
    HWND panel = MakePanel();
    if (panel == nullptr) return false;
    // Computed again on each show, since the screen may have changed while the panel was hidden.
    RECT r = GetInputPanelRect();
    SetWindowPos(panel, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(g_panel, SW_HIDE);
  }
  // Handlers of the message may create or destroy windows, so the loop walks its own list and
  // checks each handle before sending.
  std::vector<HWND> tops = GetTopLevelWindows();
  for (HWND t : tops) {
    if (t != g_panel && IsWindow(t)) SendMessageW(t, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  }
  return true;
}

}  // namespace wm
