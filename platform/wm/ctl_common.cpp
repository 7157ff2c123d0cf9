/*
 * Gives the control classes their common ground: registration, one interface font, scaling,
 * drawing, and the message handling they would otherwise repeat. Controls call in from their
 * window procedures; the handlers answer true when they have dealt with a message and leave the
 * result in *result. The font and the measuring DC are shared by the whole program, so code that
 * selects something into a DC puts the old object back before it returns. Scroll and list helpers
 * only compute a target and leave it to the caller to store it and repaint.
 */
#include "platform/wm/ctl_common.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/text/resources.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_commandbar.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_listview.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/ctl_statusbar.h"
#include "platform/wm/ctl_tab.h"
#include "platform/wm/ctl_toolbar.h"
#include "platform/wm/ctl_trackbar.h"
#include "platform/wm/ctl_updown.h"
#include "platform/wm/wm_internal.h"

BOOL RegisterControlClasses() {
  // The results are joined with &= and not &&, so one failed class does not stop the later ones
  // from being registered.
  BOOL ok = TRUE;
  ok &= ctl::RegisterStaticClass();
  ok &= ctl::RegisterButtonClass();
  ok &= ctl::RegisterListBoxClass();
  ok &= ctl::RegisterListViewClass();
  ok &= ctl::RegisterScrollBarClass();
  ok &= ctl::RegisterStatusBarClass();
  ok &= ctl::RegisterToolbarClasses();
  ok &= ctl::RegisterCommandBarClass();
  ok &= ctl::RegisterEditClass();
  ok &= ctl::RegisterComboBoxClass();
  ok &= ctl::RegisterUpDownClass();
  ok &= ctl::RegisterTrackBarClass();
  ok &= ctl::RegisterTabControlClass();
  return ok ? TRUE : FALSE;
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  // dwSize guards against a structure of another layout. dwICC is not looked at: the full set is
  // registered whatever it asks for.
  if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  return RegisterControlClasses();
}

void InitCommonControls() { RegisterControlClasses(); }

namespace ctl {

namespace {

// Adding 48, half of 96, rounds to the nearest percent: 96 dpi gives 100, and 120 dpi gives 12048
// / 96 = 125.
int Percent(int dpi) { return (dpi * 100 + 48) / 96; }

// A memory DC for measuring text; kept for the life of the program.
HDC MeasureDc() {
  static HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

}  // namespace

// The font is remade when the vertical resolution differs from the one it was made for. If
// creation fails, font stays null and the next call tries again.
HFONT InterfaceFont() {
  // One font per resolution, so a changed screen gets a matching one.
  static int dpi = 0;
  static HFONT font = nullptr;
  const int now = gdi::GetScreenMetrics().dpiY;
  if (font == nullptr || now != dpi) {
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading. At 96 dpi it is
    // -11, at 120 dpi (1320 + 48) / 96 = 14, so -14. An unknown resolution counts as 96.
    lf.lfHeight = -((11 * (now > 0 ? now : 96) + 48) / 96);
    lf.lfWeight = FW_NORMAL;
    const char16_t face[] = u"Tahoma";
    // The array size counts the closing null, so the loop copies that too.
    for (std::size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i) lf.lfFaceName[i] = face[i];
    // The old font may still be selected somewhere; it is kept.
    font = CreateFontIndirectW(&lf);
    dpi = now;
  }
  return font;
}

// The division drops the fraction: 26 at 120 dpi is 26 * 125 / 100 = 32.
int ScaleY(int pixels96) { return pixels96 * Percent(gdi::GetScreenMetrics().dpiY) / 100; }

int ScaleX(int pixels96) { return pixels96 * Percent(gdi::GetScreenMetrics().dpiX) / 100; }

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF color) {
  // An empty rectangle has no inside; its edge strips would land outside it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

void Edge3D(HDC dc, const RECT& r, bool raised) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const COLORREF light = RGB(255, 255, 255);
  const COLORREF dark = kShadow;
  const COLORREF tl = raised ? light : dark;
  const COLORREF br = raised ? dark : light;
  FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, tl);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
  // Drawn after the light or dark top and left strips, the bottom and right strips win the two
  // corners they share with them.
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

void PaintBarFace(HDC dc, const RECT& r) {
  FillSolid(dc, r, kBarFace);
  FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, kShadow);
}

int LineHeight(HFONT font) {
  HDC dc = MeasureDc();
  // The measuring DC is shared, so the font goes in for this call and the previous one is put
  // back.
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  // Callers divide by the line height, so it is at least 1 even when the metrics could not be
  // read.
  return tm.tmHeight > 0 ? tm.tmHeight : 1;
}

int TextWidth(HFONT font, LPCWSTR text, int length) {
  if (text == nullptr || length <= 0) return 0;
  HDC dc = MeasureDc();
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  SelectObject(dc, old);
  return size.cx;
}

// Measures the text in the target DC itself, places it, and then restores the DC's mode, colour
// and font for the caller's further drawing.
void DrawLabel(HDC dc, const RECT& r, LPCWSTR text, int length, HFONT font, COLORREF color, Align align) {
  if (text == nullptr || length <= 0) return;
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  const COLORREF oldColor = SetTextColor(dc, color);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  int x = r.left;
  // Text wider than r gives a negative offset, so it overhangs on both sides and the clipping
  // trims each end.
  if (align == Align::Center) x = r.left + (r.right - r.left - size.cx) / 2;
  if (align == Align::Right) x = r.right - size.cx;
  const int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
  ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, text, static_cast<UINT>(length), nullptr);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, old);
}

// Each round finds how many characters go on one line, draws them and moves on past the break. It
// stops at the end of the text or once a line would start at or below r.bottom.
int DrawWrapped(HDC dc, const RECT& r, LPCWSTR text, int length, HFONT font, COLORREF color, Align align) {
  if (text == nullptr || length <= 0) return 0;
  const int width = r.right - r.left;
  const int line = LineHeight(font);
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  const COLORREF oldColor = SetTextColor(dc, color);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  int y = r.top;
  int at = 0;
  while (at < length && y < r.bottom) {
    // One line: up to a line feed, cut at the last blank that fits.
    int end = at;
    while (end < length && text[end] != u'\n') ++end;
    int take = end - at;
    if (width > 0 && take > 0) {
      int fit = 0;
      SIZE size{};
      GetTextExtentExPointW(dc, text + at, take, width, &fit, nullptr, &size);
      if (fit < take) {
        // The search starts at the character just after those that fit, so a word ending exactly
        // at the edge stays whole: "one two" with 3 fitting cuts at index 3, the blank.
        int cut = fit;
        while (cut > 0 && text[at + cut] != u' ') --cut;
        // A word with no blank before the edge is cut where it stops fitting. At least one
        // character is taken, or a very narrow r would keep the loop from advancing.
        take = cut > 0 ? cut : (fit > 0 ? fit : 1);
      }
    }
    // The carriage return of a "\r\n" pair counts as consumed but is not drawn.
    int shown = take;
    while (shown > 0 && text[at + shown - 1] == u'\r') --shown;
    if (shown > 0) {
      SIZE size{};
      GetTextExtentPoint32W(dc, text + at, shown, &size);
      int x = r.left;
      if (align == Align::Center) x = r.left + (width - size.cx) / 2;
      if (align == Align::Right) x = r.right - size.cx;
      ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, text + at, static_cast<UINT>(shown), nullptr);
    }
    y += line;
    at += take;
    // Skip the line feed or the blanks where the line was cut.
    if (at < length && text[at] == u'\n') {
      // One line feed is skipped per round, so empty lines keep their height: "a\n\nb" takes three
      // lines.
      ++at;
    } else {
      while (at < length && text[at] == u' ') ++at;
    }
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColor);
  SelectObject(dc, old);
  // The last line counts in full, so the result can exceed the height of r.
  return y - r.top;
}

std::u16string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return std::u16string();
  std::vector<WCHAR> buf(static_cast<std::size_t>(n) + 1);
  const int got = GetWindowTextW(hwnd, buf.data(), n + 1);
  // The length asked for beforehand only sizes the buffer; the count really copied sets the
  // string's length.
  return std::u16string(buf.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

// The result is not clamped: a page up from 2 with a page of 5 gives -3, and the caller has to
// bring it into range.
int ScrollTarget(int code, int pos, int current, int line, int page, int last) {
  switch (code) {
    case SB_LINEUP:
      return current - line;
    case SB_LINEDOWN:
      return current + line;
    case SB_PAGEUP:
      return current - page;
    case SB_PAGEDOWN:
      return current + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return pos;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return last;
    default:
      return current;
  }
}

int ListKeyTarget(UINT vk, int current, int count, int page) {
  int next;
  switch (vk) {
    case VK_UP:
      next = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
      next = current < 0 ? 0 : current + 1;
      break;
    case VK_PRIOR:
      next = current < 0 ? 0 : current - page;
      break;
    case VK_NEXT:
      next = current < 0 ? 0 : current + page;
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_END:
      next = count - 1;
      break;
    default:
      return -1;
  }
  // Clamping lets page steps overshoot: from item 7 of 10 with a page of 5 the target is 12, which
  // becomes 9. An empty list has no valid index and answers -1.
  return count > 0 ? std::clamp(next, 0, count - 1) : -1;
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == nullptr) return;
  // SendMessageW returns after the parent has handled the notification, so its handler runs in the
  // middle of the caller and may change the control.
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlColor(HWND control, HDC dc, UINT message) {
  // The defaults are set before the parent is asked, so colours it sets in the DC stay in force,
  // even if it answers no brush.
  SetTextColor(dc, kText);
  SetBkColor(dc, kFace);
  HWND parent = GetParent(control);
  if (parent != nullptr) {
    LRESULT r = SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    if (r != 0) return reinterpret_cast<HBRUSH>(r);
  }
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

bool FontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT* font, LRESULT* result) {
  switch (msg) {
    case WM_SETFONT:
      *font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the caller's redraw flag. The font handle is stored as it is and
      // stays the caller's to delete.
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      *result = 0;
      return true;
    case WM_GETFONT:
      *result = reinterpret_cast<LRESULT>(*font);
      return true;
    default:
      return false;
  }
}

bool TextControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT* font, LRESULT* result) {
  switch (msg) {
    case WM_ERASEBKGND:
      *result = 1;
      return true;
    case WM_SETTEXT:
      *result = DefWindowProcW(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      *result = 0;
      return true;
    default:
      return FontMessage(hwnd, msg, wParam, lParam, font, result);
  }
}

BOOL EnsureClass(LPCWSTR name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASSW wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  // Room for the one state pointer that StateOf and SetState keep at offset 0.
  wc.cbWndExtra = static_cast<int>(sizeof(void*));
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  // The window layer's own classes: never published to other processes,
  // kept over the layer's Shutdown.
  return wm::detail::RegisterSystemClass(&wc) != 0 ? TRUE : FALSE;
}

}  // namespace ctl
