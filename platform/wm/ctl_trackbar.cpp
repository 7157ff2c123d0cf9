/*
 * Turns pen, key and message input for a track bar into a position, a picture and notifications to
 * the parent. One TrackState per window holds the range, the position and the current press. No
 * layout is stored: Measure works out a fresh Geometry from client size and style for painting,
 * hit tests and rectangle queries, and Along and PosAt convert between positions and pixels. A
 * press either drags or pages, and EndPen closes both. Notifications are sent synchronously, so
 * code that uses the state after one asks Alive first.
 */
#include "platform/wm/ctl_trackbar.h"

#include <algorithm>

#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;

// A range whose max is not above min counts as empty: the thumb then rests at the channel's start
// and pos at min.
struct TrackState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int page = 20;
  int line = 1;
  int freq = 1;
  bool dragging = false;
  int dragOffset = 0;  // pen minus thumb centre, along the channel
  int paging = 0;      // -1 toward the minimum, +1 toward the maximum, 0 not
  int penAlong = 0;    // while paging: the pen along the channel
  bool keyDown = false;
};

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Vertical(HWND hwnd) { return (Style(hwnd) & TBS_VERT) != 0; }

// The parts, in client coordinates: the channel and the thumb span the
// control's length between margins; across it the thumb and the tick rows
// are centred.
struct Geometry {
  int start = 0;  // the channel's first and last positions along
  int end = 0;
  int thumbLen = 0;    // along
  int thumbFrom = 0;   // across: the thumb's band
  int thumbTo = 0;
  int tick = 0;        // the length of a tick
  bool ticksBefore = false;  // above (left)
  bool ticksAfter = false;   // below (right)
};

Geometry Measure(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const UINT style = Style(hwnd);
  const bool vertical = (style & TBS_VERT) != 0;
  const int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
  const int across = vertical ? rc.right - rc.left : rc.bottom - rc.top;
  Geometry g;
  g.thumbLen = vertical ? ScaleY(11) : ScaleX(11);
  const int margin = vertical ? ScaleY(4) : ScaleX(4);
  // With 11 and 4 unscaled and a length of 200, start is 5 + 4 = 9 and end is 199 - 5 - 4 = 190,
  // so the whole thumb stays inside the client area at both ends.
  g.start = g.thumbLen / 2 + margin;
  g.end = std::max(g.start, length - 1 - g.thumbLen / 2 - margin);
  g.tick = vertical ? ScaleX(3) : ScaleY(3);
  const int gap = vertical ? ScaleX(2) : ScaleY(2);
  if ((style & TBS_NOTICKS) == 0) {
    g.ticksBefore = (style & (TBS_TOP | TBS_BOTH)) != 0;
    g.ticksAfter = (style & TBS_TOP) == 0 || (style & TBS_BOTH) != 0;
  }
  const int rows = (g.ticksBefore ? 1 : 0) + (g.ticksAfter ? 1 : 0);
  // The tick rows take their space first. Unscaled, 30 across with one row of 3 + 2 leaves 25, so
  // the thumb gets its full 21; with two rows it gets 20, from 5 to 25.
  const int thick = std::max(4, std::min(vertical ? ScaleX(21) : ScaleY(21), across - rows * (g.tick + gap)));
  const int total = thick + rows * (g.tick + gap);
  g.thumbFrom = std::max(0, (across - total) / 2) + (g.ticksBefore ? g.tick + gap : 0);
  g.thumbTo = g.thumbFrom + thick;
  return g;
}

// Rounds down: with the range 0 to 100 on a channel from 9 to 190, position 50 is at 9 + 50 * 181
// / 100 = 99. The test for an empty range also avoids dividing by zero.
int Along(const TrackState* st, const Geometry& g, int pos) {
  if (st->max <= st->min) return g.start;
  return g.start + static_cast<int>(static_cast<long long>(pos - st->min) * (g.end - g.start) / (st->max - st->min));
}

// The inverse of Along, rounded to the nearest position by adding half the span: pixel 99 gives
// (90 * 100 + 90) / 181 = 50. Pixels beyond the channel are clamped to its ends, so a drag that
// leaves the control stops at min or max.
int PosAt(const TrackState* st, const Geometry& g, int along) {
  if (st->max <= st->min || g.end <= g.start) return st->min;
  const long long span = g.end - g.start;
  const long long rel = std::clamp<long long>(along - g.start, 0, span);
  return st->min + static_cast<int>((rel * (st->max - st->min) + span / 2) / span);
}

RECT Oriented(HWND hwnd, int alongFrom, int alongTo, int acrossFrom, int acrossTo) {
  if (Vertical(hwnd)) return RECT{acrossFrom, alongFrom, acrossTo, alongTo};
  return RECT{alongFrom, acrossFrom, alongTo, acrossTo};
}

RECT ThumbRect(HWND hwnd, const TrackState* st, const Geometry& g) {
  const int c = Along(st, g, st->pos);
  const int from = c - g.thumbLen / 2;
  return Oriented(hwnd, from, from + g.thumbLen, g.thumbFrom, g.thumbTo);
}

RECT ChannelRect(HWND hwnd, const Geometry& g) {
  const int mid = (g.thumbFrom + g.thumbTo) / 2;
  const int half = std::max(1, Vertical(hwnd) ? ScaleX(2) : ScaleY(2));
  // The far edge is exclusive, so the channel is drawn one pixel beyond start and end.
  return Oriented(hwnd, g.start - 1, g.end + 2, mid - half, mid + half);
}

void Notify(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  const WORD high = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? static_cast<WORD>(pos) : 0;
  SendMessageW(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), high),
               reinterpret_cast<LPARAM>(hwnd));
}

// To be asked after a call that can run foreign code, such as a notification or SetFocus: the
// window may have been destroyed. Comparing the state also catches a handle that now belongs to
// another window.
bool Alive(HWND hwnd, const TrackState* st) { return IsWindow(hwnd) && StateOf<TrackState>(hwnd) == st; }

// std::clamp needs ordered bounds, hence the inner max: with min 200 and max 100 the result is
// 200.
int Clamp(const TrackState* st, long long v) {
  return static_cast<int>(std::clamp<long long>(v, st->min, std::max(st->min, st->max)));
}

// Moves to pos and tells the parent code (also when the thumb is already
// at an end).
void MoveAndNotify(HWND hwnd, TrackState* st, long long pos, int code) {
  const int next = Clamp(st, pos);
  if (next != st->pos) {
    st->pos = next;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  Notify(hwnd, code, st->pos);
}

// One page toward the pen, unless the thumb has come under it.
void PageStep(HWND hwnd, TrackState* st) {
  const Geometry g = Measure(hwnd);
  const int c = Along(st, g, st->pos);
  // The same edges as in ThumbRect. With a length of 11 and c at 99 the thumb covers 94 to 104, so
  // paging toward the minimum stops once the pen is at 94 or more.
  if (st->paging < 0 && st->penAlong >= c - g.thumbLen / 2) return;
  if (st->paging > 0 && st->penAlong < c - g.thumbLen / 2 + g.thumbLen) return;
  if (st->paging < 0) {
    MoveAndNotify(hwnd, st, static_cast<long long>(st->pos) - st->page, TB_PAGEUP);
  } else {
    MoveAndNotify(hwnd, st, static_cast<long long>(st->pos) + st->page, TB_PAGEDOWN);
  }
}

void EndPen(HWND hwnd, TrackState* st, bool notify) {
  if (!st->dragging && st->paging == 0) return;
  const bool dragged = st->dragging;
  // Cleared before the capture goes, since losing it brings WM_CAPTURECHANGED, which calls EndPen
  // again; the test at the top then returns and the parent is told once.
  st->dragging = false;
  st->paging = 0;
  KillTimer(hwnd, kRepeatTimer);
  DropCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!notify) return;
  if (dragged) Notify(hwnd, TB_THUMBPOSITION, st->pos);
  if (Alive(hwnd, st)) Notify(hwnd, TB_ENDTRACK, st->pos);
}

int AlongOf(HWND hwnd, LPARAM lParam) { return Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

void Paint(HWND hwnd, TrackState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &paint.client, brush);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const Geometry g = Measure(hwnd);
  const RECT channel = ChannelRect(hwnd, g);
  FillSolid(dc, channel, kFace);
  Edge3D(dc, channel, false);
  const UINT style = Style(hwnd);
  if (g.ticksBefore || g.ticksAfter) {
    const COLORREF color = enabled ? kText : kGrayText;
    const auto tickAt = [&](int pos) {
      const int c = Along(st, g, pos);
      if (g.ticksBefore) FillSolid(dc, Oriented(hwnd, c, c + 1, g.thumbFrom - 2 - g.tick, g.thumbFrom - 2), color);
      if (g.ticksAfter) FillSolid(dc, Oriented(hwnd, c, c + 1, g.thumbTo + 2, g.thumbTo + 2 + g.tick), color);
    };
    if ((style & TBS_AUTOTICKS) != 0 && st->freq > 0) {
      // v is wider than int so that adding freq near the top of int's range still ends the loop.
      // max gets its own tick below.
      for (long long v = st->min; v < st->max; v += st->freq) tickAt(static_cast<int>(v));
    } else {
      tickAt(st->min);
    }
    tickAt(st->max);
  }
  if ((style & TBS_NOTHUMB) != 0) return;
  const RECT thumb = ThumbRect(hwnd, st, g);
  FillSolid(dc, thumb, st->dragging ? kShadow : kBarFace);
  FrameSolid(dc, thumb, enabled ? kFrame : kGrayText);
  const RECT inner{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
  Edge3D(dc, inner, true);
}

LRESULT CALLBACK TrackBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepState<TrackState>(hwnd, msg, wParam, lParam, &result, [hwnd](TrackState*) { DropCapture(hwnd); })) {
    return result;
  }
  TrackState* st = StateOf<TrackState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
      if (msg == WM_ENABLE && wParam == 0) EndPen(hwnd, st, true);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(hwnd)) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!Alive(hwnd, st)) return 0;
      const Geometry g = Measure(hwnd);
      const RECT thumb = ThumbRect(hwnd, st, g);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int along = AlongOf(hwnd, lParam);
      SetCapture(hwnd);
      if (PtInRect(&thumb, p) && (Style(hwnd) & TBS_NOTHUMB) == 0) {
        st->dragging = true;
        // Keeps the grip: pressed at 102 with the centre at 99 the offset is 3, and a move to 112
        // then asks PosAt for 109, so the thumb does not jump to the pen.
        st->dragOffset = along - Along(st, g, st->pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      st->penAlong = along;
      // The direction is fixed for the whole press. A press level with the thumb but beside it
      // also comes here, and PageStep then leaves the thumb where it is.
      st->paging = along < Along(st, g, st->pos) ? -1 : 1;
      PageStep(hwnd, st);
      // The parent may have ended the press, or the control, during the step's notification; a
      // timer set then would have no press to serve.
      if (Alive(hwnd, st) && st->paging != 0) SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->dragging) {
        const int next = PosAt(st, Measure(hwnd), AlongOf(hwnd, lParam) - st->dragOffset);
        if (next != st->pos) {
          st->pos = next;
          InvalidateRect(hwnd, nullptr, TRUE);
          Notify(hwnd, TB_THUMBTRACK, next);
        }
      } else if (st->paging != 0) {
        st->penAlong = AlongOf(hwnd, lParam);
      }
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) return 0;
      if (st->paging == 0) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      // The same id replaces the 400 ms timer by the short one. It is set before the step so that
      // a press ended during the step's notification leaves no timer running.
      SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      PageStep(hwnd, st);
      return 0;
    case WM_LBUTTONUP:
      EndPen(hwnd, st, true);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window has taken the capture, so the button's release may not arrive here and the
      // press ends now.
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndPen(hwnd, st, true);
      return 0;
    case WM_KEYDOWN: {
      const long long pos = st->pos;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          MoveAndNotify(hwnd, st, pos - st->line, TB_LINEUP);
          break;
        case VK_RIGHT:
        case VK_DOWN:
          MoveAndNotify(hwnd, st, pos + st->line, TB_LINEDOWN);
          break;
        case VK_PRIOR:
          MoveAndNotify(hwnd, st, pos - st->page, TB_PAGEUP);
          break;
        case VK_NEXT:
          MoveAndNotify(hwnd, st, pos + st->page, TB_PAGEDOWN);
          break;
        case VK_HOME:
          MoveAndNotify(hwnd, st, st->min, TB_TOP);
          break;
        case VK_END:
          MoveAndNotify(hwnd, st, st->max, TB_BOTTOM);
          break;
        default:
          return DefWindowProcW(hwnd, msg, wParam, lParam);
      }
      if (Alive(hwnd, st)) st->keyDown = true;
      return 0;
    }
    case WM_KEYUP:
      if (st->keyDown) {
        st->keyDown = false;
        Notify(hwnd, TB_ENDTRACK, st->pos);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_KILLFOCUS:
      // The key's release now goes to another window, so it is no longer waited for.
      st->keyDown = false;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case TBM_GETPOS:
      return st->pos;
    case TBM_GETRANGEMIN:
      return st->min;
    case TBM_GETRANGEMAX:
      return st->max;
    case TBM_SETPOS:
      st->pos = Clamp(st, static_cast<int>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        st->min = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        st->max = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      } else if (msg == TBM_SETRANGEMIN) {
        st->min = static_cast<int>(lParam);
      } else {
        st->max = static_cast<int>(lParam);
      }
      // With 0 to 100 and pos 50, setting the minimum to 200 alone moves pos to 200; a maximum of
      // 300 set next leaves it there.
      st->pos = Clamp(st, st->pos);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_GETNUMTICS: {
      if ((Style(hwnd) & TBS_NOTICKS) != 0) return 0;
      if ((Style(hwnd) & TBS_AUTOTICKS) == 0 || st->freq <= 0 || st->max <= st->min) return st->max > st->min ? 2 : 1;
      // Rounded up to match Paint: 0 to 100 with freq 30 has ticks at 0, 30, 60 and 90, which is
      // 4, and one more at max.
      const long long steps = (static_cast<long long>(st->max) - st->min + st->freq - 1) / st->freq;
      return static_cast<LRESULT>(steps + 1);
    }
    case TBM_SETTICFREQ:
      st->freq = std::max(1, static_cast<int>(static_cast<INT_PTR>(wParam)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETPAGESIZE: {
      const int old = st->page;
      st->page = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE:
      return st->page;
    case TBM_SETLINESIZE: {
      const int old = st->line;
      st->line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE:
      return st->line;
    case TBM_GETTHUMBRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r != nullptr) *r = ThumbRect(hwnd, st, Measure(hwnd));
      return 0;
    }
    case TBM_GETCHANNELRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r != nullptr) *r = ChannelRect(hwnd, Measure(hwnd));
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterTrackBarClass() { return EnsureClass(TRACKBAR_CLASSW, TrackBarProc, 0, nullptr); }

}  // namespace ctl
