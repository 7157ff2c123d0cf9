/*
 * Runs the up-down control and the hook through which its buddy's arrow keys work it. Pen, repeat
 * timer and buddy keys all meet in Step, which asks the parent, moves, rewrites the buddy and
 * tells the parent. With UDS_SETBUDDYINT the buddy's text counts as the position and is read again
 * before a step and when the position is set or asked for, so pos can lie outside the range until
 * it is clamped. SetBuddy places and hooks a buddy; changing it or releasing the control's state
 * undoes the hook.
 */
#include "platform/wm/ctl_updown.h"

#include <algorithm>
#include <string>

#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;
// The thousands separator of the buddy's text: a no-break space.
constexpr char16_t kThousands = u'\u00A0';

// Of a buddy with the arrow keys: its procedure before, and the up-down.
constexpr const char16_t* kBuddyProcProp = u"UpDownBuddyProc";
// Kept apart from the saved procedure because the two end at different times: the owner goes as
// soon as the buddy is given up, the procedure stays while BuddyProc is still in the chain.
constexpr const char16_t* kBuddyOwnerProp = u"UpDownOwner";

// The two bounds may stand in either order, and the order says which way the up arrow counts; Low
// and High give them sorted. pressed and inside belong to one pen press.
struct UpDownState {
  HWND buddy = nullptr;
  int lower = 100;  // as made: the up arrow counts down from 100 to 0
  int upper = 0;
  int pos = 0;
  int base = 10;
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) arrow, 0 none
  bool inside = false;  // the pen is over the pressed arrow
};

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Horizontal(HWND hwnd) { return (Style(hwnd) & UDS_HORZ) != 0; }
int Low(const UpDownState* st) { return std::min(st->lower, st->upper); }
int High(const UpDownState* st) { return std::max(st->lower, st->upper); }

// Hexadecimal shows the bit pattern, so 26 gives 0x1A and -1 gives 0xFFFFFFFF. The loops run at
// least once so that 0 has a digit.
std::u16string Format(int value, int base, bool thousands) {
  if (base == 16) {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string s;
    auto v = static_cast<unsigned>(value);
    do {
      s.insert(s.begin(), kDigits[v % 16]);
      v /= 16;
    } while (v != 0);
    return u"0x" + s;
  }
  const bool negative = value < 0;
  long long v = value;
  if (negative) v = -v;
  std::u16string digits;
  int n = 0;
  do {
    // Digits come from the right, so a separator goes in before the fourth, the seventh and so on:
    // 1234567 is grouped as 1, 234 and 567.
    if (thousands && n > 0 && n % 3 == 0) digits.insert(digits.begin(), kThousands);
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
    ++n;
  } while (v != 0);
  return negative ? u"-" + digits : digits;
}

// A number as Format writes it (separators may be missing, blanks around
// it are ignored); false for any other text.
bool Parse(const std::u16string& text, int base, int* out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == kThousands)) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (base == 16 && i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
  long long v = 0;
  bool any = false;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    int d = -1;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    if (d >= 0) {
      v = v * base + d;
      // Checked after each digit, so v stays small enough for the next multiplication however long
      // the text is.
      if (v > 0x7FFFFFFFLL) return false;
      any = true;
      continue;
    }
    if (base == 10 && (c == kThousands || c == u',')) continue;
    // A blank may only be followed by more blanks: 12 with blanks behind it is 12, but 12 3 is no
    // number.
    if (c == u' ') {
      while (i < n && text[i] == u' ') ++i;
      if (i < n) return false;
      break;
    }
    return false;
  }
  if (!any) return false;
  *out = static_cast<int>(negative ? -v : v);
  return true;
}

bool BuddyInt(HWND hwnd, const UpDownState* st) {
  return st->buddy != nullptr && IsWindow(st->buddy) && (Style(hwnd) & UDS_SETBUDDYINT) != 0;
}

// Takes the buddy's number as the position; false when it shows none.
bool ReadBuddy(HWND hwnd, UpDownState* st) {
  if (!BuddyInt(hwnd, st)) return false;
  int v = 0;
  if (!Parse(WindowText(st->buddy), st->base, &v)) return false;
  // Stored as read, without clamping; when the text is no number, pos stays as it was.
  st->pos = v;
  return true;
}

void WriteBuddy(HWND hwnd, const UpDownState* st) {
  if (!BuddyInt(hwnd, st)) return;
  const std::u16string text = Format(st->pos, st->base, (Style(hwnd) & UDS_NOTHOUSANDS) == 0);
  SetWindowTextW(st->buddy, text.c_str());
}

void Notify(HWND hwnd, UINT msg, WORD code, int pos) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  SendMessageW(parent, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
}

void NotifyEnd(HWND hwnd, const UpDownState* st) {
  Notify(hwnd, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, SB_ENDSCROLL, st->pos);
}

bool Alive(HWND hwnd, const UpDownState* st) { return IsWindow(hwnd) && StateOf<UpDownState>(hwnd) == st; }

// One step of an arrow: +1 the up (right) one, -1 the other.
void Step(HWND hwnd, UpDownState* st, int arrow) {
  ReadBuddy(hwnd, st);
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
  nm.iPos = st->pos;
  // With lower 100 and upper 0 the up arrow gives -1, so it moves toward upper in either order of
  // the bounds.
  nm.iDelta = st->upper >= st->lower ? arrow : -arrow;
  HWND parent = GetParent(hwnd);
  // The parent can forbid the step with a nonzero answer or change iDelta in place, which is why
  // the delta is read back from nm below.
  if (parent != nullptr &&
      SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm)) != 0) {
    return;
  }
  if (!Alive(hwnd, st)) return;
  const long long lo = Low(st);
  const long long hi = High(st);
  long long next = static_cast<long long>(st->pos) + nm.iDelta;
  const bool wrap = (Style(hwnd) & UDS_WRAP) != 0;
  // Wrapping needs a start within the range and a delta that points outward. In 0 to 10, 10 + 1
  // wraps to 0, and so does 9 + 3, as the excess is not carried over; from 15, typed into the
  // buddy, the up arrow comes back to 10 instead.
  if (next > hi) next = wrap && st->pos <= hi && nm.iDelta > 0 ? lo : hi;
  if (next < lo) next = wrap && st->pos >= lo && nm.iDelta < 0 ? hi : lo;
  const bool moved = next != st->pos;
  st->pos = static_cast<int>(next);
  if (!moved) return;
  WriteBuddy(hwnd, st);
  Notify(hwnd, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, SB_THUMBPOSITION, st->pos);
}

// The arrow under a client point: +1, -1, or 0 outside the control.
int ArrowAt(HWND hwnd, POINT p) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  if (!PtInRect(&rc, p)) return 0;
  if (Horizontal(hwnd)) return p.x >= (rc.left + rc.right) / 2 ? 1 : -1;
  return p.y < (rc.top + rc.bottom) / 2 ? 1 : -1;
}

// Sized by the shorter side. For the up arrow, an area of 15 by 9 gives half 3: a base from cx - 3
// to cx + 3 on row cy + 1 and the tip at cy - 2.
void PaintTriangle(HDC dc, const RECT& r, bool horizontal, int arrow, COLORREF color) {
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  const int span = std::min<int>(r.right - r.left, r.bottom - r.top);
  const int half = std::max(1, span / 3);
  POINT pts[3];
  if (horizontal) {
    const int tip = arrow > 0 ? cx + half / 2 + 1 : cx - half / 2 - 1;
    const int back = arrow > 0 ? cx - half / 2 : cx + half / 2;
    pts[0] = {back, cy - half};
    pts[1] = {back, cy + half};
    pts[2] = {tip, cy};
  } else {
    const int tip = arrow > 0 ? cy - half / 2 - 1 : cy + half / 2 + 1;
    const int back = arrow > 0 ? cy + half / 2 : cy - half / 2;
    pts[0] = {cx - half, back};
    pts[1] = {cx + half, back};
    pts[2] = {cx, tip};
  }
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, pts, 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void Paint(HWND hwnd, UpDownState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  const bool horizontal = Horizontal(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  RECT halves[2] = {rc, rc};  // [0] the up (right) arrow, [1] the other
  if (horizontal) {
    const int mid = (rc.left + rc.right) / 2;
    halves[0].left = mid;
    halves[1].right = mid;
  } else {
    const int mid = (rc.top + rc.bottom) / 2;
    halves[0].bottom = mid;
    halves[1].top = mid;
  }
  for (int i = 0; i < 2; ++i) {
    const int arrow = i == 0 ? 1 : -1;
    const bool down = st->pressed == arrow && st->inside;
    FillSolid(dc, halves[i], down ? kShadow : kBarFace);
    FrameSolid(dc, halves[i], kFrame);
    RECT inner{halves[i].left + 1, halves[i].top + 1, halves[i].right - 1, halves[i].bottom - 1};
    Edge3D(dc, inner, !down);
    PaintTriangle(dc, inner, horizontal, arrow, enabled ? kText : kGrayText);
  }
}

// Places the control at the buddy's edge, the buddy narrowed by the
// control's width.
void Align(HWND hwnd, HWND buddy) {
  const UINT style = Style(hwnd);
  if ((style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) == 0) return;
  HWND parent = GetParent(hwnd);
  // MoveWindow takes parent coordinates, and one conversion serves both windows, so they must
  // share the parent.
  if (parent == nullptr || GetParent(buddy) != parent) return;
  RECT br{};
  GetWindowRect(buddy, &br);
  POINT tl{br.left, br.top};
  POINT bottomRight{br.right, br.bottom};
  ScreenToClient(parent, &tl);
  ScreenToClient(parent, &bottomRight);
  RECT own{};
  GetWindowRect(hwnd, &own);
  int w = own.right - own.left;
  if (w <= 0) w = GetSystemMetrics(SM_CXVSCROLL);
  // A buddy at x 10 and 100 wide with a control of 17 becomes 83 wide, and UDS_ALIGNRIGHT puts the
  // control at 93. A buddy narrower than the control ends at width 0.
  const int bw = std::max(0, static_cast<int>(bottomRight.x - tl.x) - w);
  const int h = bottomRight.y - tl.y;
  if ((style & UDS_ALIGNRIGHT) != 0) {
    MoveWindow(buddy, tl.x, tl.y, bw, h, TRUE);
    MoveWindow(hwnd, tl.x + bw, tl.y, w, h, TRUE);
  } else {
    MoveWindow(buddy, tl.x + w, tl.y, bw, h, TRUE);
    MoveWindow(hwnd, tl.x, tl.y, w, h, TRUE);
  }
}

HWND OwnerOfBuddy(HWND buddy) {
  HWND owner = reinterpret_cast<HWND>(GetPropW(buddy, kBuddyOwnerProp));
  return owner != nullptr && IsWindow(owner) ? owner : nullptr;
}

LRESULT CALLBACK BuddyProc(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam);

// The buddy's up and down keys (UDS_ARROWKEYS) go through BuddyProc, which
// stays in the buddy's chain when something has subclassed the buddy since;
// it then only passes the messages on.
void HookBuddy(HWND hwnd, HWND buddy) {
  // A hooked buddy keeps its first saved procedure. Saving again could record BuddyProc itself, or
  // one that leads back to it, and the chain would run in a circle. A new owner just replaces the
  // old.
  if (GetPropW(buddy, kBuddyProcProp) == nullptr) {
    SetPropW(buddy, kBuddyProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(buddy, GWL_WNDPROC)));
    SetWindowLongPtrW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
  }
  SetPropW(buddy, kBuddyOwnerProp, reinterpret_cast<HANDLE>(hwnd));
}

void UnhookBuddy(HWND hwnd, HWND buddy) {
  // Another up-down may have taken this buddy since; its hook is left alone.
  if (buddy == nullptr || !IsWindow(buddy) || OwnerOfBuddy(buddy) != hwnd) return;
  RemovePropW(buddy, kBuddyOwnerProp);
  // Put back only while BuddyProc is on top. Otherwise a later subclass would be cut off, so the
  // saved procedure stays and BuddyProc goes on passing messages to it.
  if (GetWindowLongPtrW(buddy, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc)) {
    SetWindowLongPtrW(buddy, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RemovePropW(buddy, kBuddyProcProp)));
  }
}

LRESULT CALLBACK BuddyProc(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto before = reinterpret_cast<WNDPROC>(GetPropW(buddy, kBuddyProcProp));
  if (before == nullptr) return DefWindowProcW(buddy, msg, wParam, lParam);
  HWND owner = OwnerOfBuddy(buddy);
  UpDownState* st = owner != nullptr ? StateOf<UpDownState>(owner) : nullptr;
  // Without an enabled owner that still names this window as its buddy, everything falls through
  // to the procedure before.
  if (st != nullptr && st->buddy == buddy && IsWindowEnabled(owner)) {
    const bool arrow = wParam == VK_UP || wParam == VK_DOWN;
    if (msg == WM_KEYDOWN && arrow) {
      Step(owner, st, wParam == VK_UP ? 1 : -1);
      return 0;
    }
    if (msg == WM_KEYUP && arrow) {
      NotifyEnd(owner, st);
      return 0;
    }
    // Added to the buddy's own answer, so that a dialog leaves it the arrows without losing what
    // it asked for itself.
    if (msg == WM_GETDLGCODE) return CallWindowProcW(before, buddy, msg, wParam, lParam) | DLGC_WANTARROWS;
  }
  return CallWindowProcW(before, buddy, msg, wParam, lParam);
}

HWND SetBuddy(HWND hwnd, UpDownState* st, HWND buddy) {
  HWND old = st->buddy;
  if (buddy != nullptr && !IsWindow(buddy)) buddy = nullptr;
  // Also keeps Align from narrowing the same buddy a second time.
  if (buddy == old) return old;
  UnhookBuddy(hwnd, old);
  st->buddy = buddy;
  if (buddy == nullptr) return old;
  Align(hwnd, buddy);
  if ((Style(hwnd) & UDS_ARROWKEYS) != 0) HookBuddy(hwnd, buddy);
  return old;
}

void EndPress(HWND hwnd, UpDownState* st, bool notify) {
  if (st->pressed == 0) return;
  // Cleared before the capture is dropped, as the WM_CAPTURECHANGED that follows comes back here
  // and must find no press.
  st->pressed = 0;
  st->inside = false;
  KillTimer(hwnd, kRepeatTimer);
  DropCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (notify) NotifyEnd(hwnd, st);
}

int Clamped(const UpDownState* st, long long v) { return static_cast<int>(std::clamp<long long>(v, Low(st), High(st))); }

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  const auto release = [hwnd](UpDownState* st) {
    DropCapture(hwnd);
    // The buddy can outlive the control, so its hook is taken off here.
    if (st != nullptr) UnhookBuddy(hwnd, st->buddy);
  };
  if (KeepState<UpDownState>(hwnd, msg, wParam, lParam, &result, release)) return result;
  UpDownState* st = StateOf<UpDownState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      // Takes the window before this one in the z-order, in a dialog usually the control created
      // just ahead of it.
      if ((Style(hwnd) & UDS_AUTOBUDDY) != 0) SetBuddy(hwnd, st, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      if (wParam == 0) EndPress(hwnd, st, true);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int arrow = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (arrow == 0 || !IsWindowEnabled(hwnd)) return 0;
      st->pressed = arrow;
      st->inside = true;
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      Step(hwnd, st, arrow);
      if (Alive(hwnd, st) && st->pressed != 0) SetTimer(hwnd, kRepeatTimer, kFirstDelayMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->pressed != 0) {
        const bool inside = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == st->pressed;
        if (inside != st->inside) {
          st->inside = inside;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam != kRepeatTimer) return 0;
      if (st->pressed == 0) {
        KillTimer(hwnd, kRepeatTimer);
        return 0;
      }
      // Set before the step, so that a press ended by the parent during the step leaves no timer
      // running. The timer goes on while the pen is off the arrow, and stepping resumes when it
      // returns.
      SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
      if (st->inside) Step(hwnd, st, st->pressed);
      return 0;
    case WM_LBUTTONUP:
      EndPress(hwnd, st, true);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndPress(hwnd, st, true);
      return 0;
    case UDM_SETRANGE:
      // The upper bound is in the low word and the lower in the high one, both signed 16 bits;
      // UDM_SETRANGE32 takes the lower first.
      st->upper = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      st->lower = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      st->pos = Clamped(st, st->pos);
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->upper), static_cast<WORD>(st->lower)));
    case UDM_SETRANGE32:
      st->lower = static_cast<int>(static_cast<INT_PTR>(wParam));
      st->upper = static_cast<int>(lParam);
      st->pos = Clamped(st, st->pos);
      return 0;
    case UDM_GETRANGE32:
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = st->lower;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = st->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      // Read first so that the value returned is what the buddy showed, typed numbers included.
      ReadBuddy(hwnd, st);
      const int old = st->pos;
      const long long want =
          msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))) : static_cast<int>(lParam);
      st->pos = Clamped(st, want);
      WriteBuddy(hwnd, st);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      if (BuddyInt(hwnd, st)) error = !ReadBuddy(hwnd, st);
      // With 0 to 10 and 15 typed, the caller gets 10 and the error mark; text that is no number
      // gives the last position, also marked.
      if (st->pos < Low(st) || st->pos > High(st)) error = true;
      const int pos = Clamped(st, st->pos);
      if (msg == UDM_GETPOS32) {
        if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return pos;
      }
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos), static_cast<WORD>(error ? 1 : 0)));
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(hwnd, st, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(st->buddy);
    case UDM_SETBASE: {
      if (wParam != 10 && wParam != 16) return 0;
      const int old = st->base;
      // Read in the old base before it changes, so 255 becomes 0xFF. Read after the change, 255
      // would be taken as hexadecimal, which is 597.
      ReadBuddy(hwnd, st);
      st->base = static_cast<int>(wParam);
      WriteBuddy(hwnd, st);
      return old;
    }
    case UDM_GETBASE:
      return st->base;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterUpDownClass() { return EnsureClass(UPDOWN_CLASSW, UpDownProc, 0, nullptr); }

}  // namespace ctl

HWND CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                         HWND buddy, int upper, int lower, int pos) {
  if (!ctl::RegisterUpDownClass()) return nullptr;
  HWND h = CreateWindowExW(0, UPDOWN_CLASSW, u"", style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<UINT>(id))), instance,
                           nullptr);
  if (h == nullptr) return nullptr;
  // A null buddy is not sent, as that would drop one that UDS_AUTOBUDDY found during creation.
  if (buddy != nullptr) SendMessageW(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  // The range goes before the position: as made it is 0 to 100, and a position of 300 set first
  // would be cut to 100. The buddy is set by then, so UDM_SETPOS can write the number into it.
  SendMessageW(h, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
  SendMessageW(h, UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0));
  return h;
}
