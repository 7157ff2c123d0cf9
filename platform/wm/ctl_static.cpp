/*
 * Shows one text, bitmap or icon in a child window. StaticProc offers each message first to
 * KeepState and then to TextControlMessage, and handles what they leave over on the StaticState
 * kept for the window. The image messages change that state and invalidate the window; Paint later
 * reads it together with the style bits, which are fetched afresh each time.
 */
#include "platform/wm/ctl_static.h"

#include <string>

#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

UINT Kind(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_TYPEMASK; }

// Draws nothing when GetObjectW cannot describe the handle. The bitmap is copied through a memory
// DC, and the DC's former object is selected back before the DC is deleted, so the bitmap is free
// for other use.
void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& client, bool centre) {
  BITMAP bm{};
  if (GetObjectW(bitmap, sizeof(bm), &bm) == 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  if (old != nullptr) {
    int x = 0;
    int y = 0;
    // A bitmap 40 wide in a client 100 wide starts at x = 30; one 140 wide starts at -20 and loses
    // the same amount on both sides.
    if (centre) {
      x = (client.right - client.left - bm.bmWidth) / 2;
      y = (client.bottom - client.top - bm.bmHeight) / 2;
    }
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
  }
  DeleteDC(mem);
}

void Paint(HWND hwnd, StaticState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &rc, brush);
  const UINT style = static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE));
  const UINT kind = style & SS_TYPEMASK;
  if (kind == SS_BITMAP) {
    if (st->image != nullptr && st->imageType == IMAGE_BITMAP) {
      DrawBitmap(dc, static_cast<HBITMAP>(st->image), rc, (style & SS_CENTERIMAGE) != 0);
    }
  } else if (kind == SS_ICON) {
    if (st->image != nullptr) DrawIconEx(dc, 0, 0, static_cast<HICON>(st->image), 0, 0, 0, nullptr, DI_NORMAL);
  } else {
    const std::u16string text = WindowText(hwnd);
    // Must come after ControlColor: the parent may set the text colour on this DC while it answers
    // WM_CTLCOLORSTATIC.
    const COLORREF color = IsWindowEnabled(hwnd) ? GetTextColor(dc) : kGrayText;
    const int n = static_cast<int>(text.size());
    if (kind == SS_LEFTNOWORDWRAP || (style & SS_CENTERIMAGE) != 0) {
      RECT line = rc;
      // Without SS_CENTERIMAGE the text gets one line's height at the top, cut to the client: a 16
      // high line in a 12 high client gets 12.
      if ((style & SS_CENTERIMAGE) == 0) line.bottom = rc.top + LineHeight(st->font);
      if (line.bottom > rc.bottom) line.bottom = rc.bottom;
      DrawLabel(dc, line, text.c_str(), n, st->font, color, Align::Left);
    } else {
      const Align align = kind == SS_CENTER ? Align::Center : kind == SS_RIGHT ? Align::Right : Align::Left;
      DrawWrapped(dc, rc, text.c_str(), n, st->font, color, align);
    }
  }
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepState<StaticState>(hwnd, msg, wParam, lParam, &result)) return result;
  StaticState* st = StateOf<StaticState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (TextControlMessage(hwnd, msg, wParam, lParam, &st->font, &result)) return result;
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE previous = st->image;
      // STM_SETICON carries the handle in wParam; STM_SETIMAGE carries the type there and the
      // handle in lParam.
      st->imageType = msg == STM_SETICON ? static_cast<UINT>(IMAGE_ICON) : static_cast<UINT>(wParam);
      st->image = msg == STM_SETICON ? reinterpret_cast<HANDLE>(wParam) : reinterpret_cast<HANDLE>(lParam);
      const UINT style = static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE));
      if (Kind(hwnd) == SS_BITMAP && st->imageType == IMAGE_BITMAP && st->image != nullptr &&
          (style & SS_CENTERIMAGE) == 0) {
        BITMAP bm{};
        if (GetObjectW(st->image, sizeof(bm), &bm) != 0) {
          SetWindowPos(hwnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(st->image);
    // Without SS_NOTIFY the mouse passes through to the window beneath, so a label does not block
    // it.
    case WM_NCHITTEST:
      if ((static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_NOTIFY) == 0) return HTTRANSPARENT;
      return HTCLIENT;
    case WM_LBUTTONUP:
      if ((static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_NOTIFY) != 0) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & SS_NOTIFY) != 0) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, and so for STN_DBLCLK, to occur.
BOOL RegisterStaticClass() { return EnsureClass(WC_STATICW, StaticProc, CS_DBLCLKS, nullptr); }

}  // namespace ctl
