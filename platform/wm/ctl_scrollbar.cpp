/*
 * Implements scroll bars of both kinds: the stand-alone control and the horizontal and vertical
 * bars in a window's non-client area. Both kinds share BarState, the geometry in MakeLayout, the
 * drawing in DrawBar and one global tracking record, g_track. A press starts tracking, timer ticks
 * and pen moves send WM_HSCROLL or WM_VSCROLL, and release or loss of capture ends it. The owner
 * must answer these messages by setting the position, since tracking itself changes only trackPos.
 * The public functions at the end edit the same state; the window layer reaches the window bars
 * through hooks that RegisterScrollBarClass installs.
 */
#include "platform/wm/ctl_scrollbar.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/text/resources.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/wm_platform.h"

namespace ctl {

namespace {

// The range min..max is inclusive at both ends, and page 0 means no page size was given. Normalise
// restores the limits on page and pos after a change. trackPos is where a dragged thumb is; it
// differs from pos until the owner accepts the drag by setting the position.
struct BarState {
  int min = 0;
  int max = 100;
  int page = 0;
  int pos = 0;
  int trackPos = 0;
  bool thumbTracking = false;
  // Holds ESB_DISABLE_* bits, so the initial value means that neither direction is disabled.
  UINT disabled = ESB_ENABLE_BOTH;
  bool keepShown = false;  // SIF_DISABLENOSCROLL was given
};

struct WindowBars {
  BarState horz;
  BarState vert;
};

// Bars of windows, by window (entries go when the window is destroyed).
std::unordered_map<HWND, WindowBars>& Bars() {
  // An unordered_map keeps its elements in place when it grows, so a BarState pointer from Find
  // survives entries being added for other windows. It dies when NcDestroyed erases the window's
  // entry, which can happen inside a SendMessageW.
  static std::unordered_map<HWND, WindowBars> bars;
  return bars;
}

struct ControlState {
  BarState bar;
};

// Counts both ends: 0..100 gives 101. The 64-bit type is needed because a range such as
// INT_MIN..INT_MAX has more values than an int can hold.
long long RangeSize(const BarState& b) { return static_cast<long long>(b.max) - b.min + 1; }

// The highest position at which the last page still ends at max: for 0..100 with page 10 it is 100
// - 9 = 91. It never goes below min, which the std::clamp calls rely on, as they need low <= high.
int MaxPos(const BarState& b) {
  long long top = static_cast<long long>(b.max) - (b.page > 0 ? b.page - 1 : 0);
  if (top < b.min) top = b.min;
  return static_cast<int>(top);
}

bool CanScroll(const BarState& b) {
  if (b.max <= b.min) return false;
  return b.page == 0 || b.page < RangeSize(b);
}

// The order matters, as each step relies on the one before: the page is limited by the corrected
// range and the position by the corrected page. For 0..100, page 500 and pos 50, the page becomes
// 101, MaxPos falls to 0 and so pos becomes 0.
void Normalise(BarState* b) {
  if (b->max < b->min) b->max = b->min;
  if (b->page < 0) b->page = 0;
  if (b->page > RangeSize(*b)) b->page = static_cast<int>(std::min<long long>(RangeSize(*b), 0x7FFFFFFF));
  b->pos = std::clamp(b->pos, b->min, MaxPos(*b));
}

// Guards Find from reading another class's window state as a ControlState. Only these three
// spellings of the class name are accepted.
bool IsScrollBarControl(HWND hwnd) {
  WCHAR name[16] = {};
  GetClassNameW(hwnd, name, 16);
  const std::u16string n(name);
  return n == u"SCROLLBAR" || n == u"ScrollBar" || n == u"scrollbar";
}

// Returns null for a dead window, an unknown bar or SB_CTL on a window of another class. With
// create, a window bar without an entry gets one with BarState's defaults; controls ignore create,
// as their state belongs to the control window. Look the state up again after sending a message
// rather than keeping the pointer.
BarState* Find(HWND hwnd, int bar, bool create) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
  if (bar == SB_CTL) {
    if (!IsScrollBarControl(hwnd)) return nullptr;
    ControlState* st = StateOf<ControlState>(hwnd);
    return st != nullptr ? &st->bar : nullptr;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  auto& bars = Bars();
  auto it = bars.find(hwnd);
  if (it == bars.end()) {
    if (!create) return nullptr;
    it = bars.emplace(hwnd, WindowBars{}).first;
  }
  return bar == SB_HORZ ? &it->second.horz : &it->second.vert;
}

// ---------------------------------------------------------------------------
// Geometry of one bar inside its rectangle.

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Pixel positions along the bar's long axis, in the coordinates of the rectangle given to
// MakeLayout. Ends are exclusive, so trackEnd is also the first pixel of the second arrow.
struct Layout {
  bool vertical;
  int start;       // first pixel along the bar
  int end;         // one past the last
  int arrow;       // length of each arrow
  int trackStart;  // after the first arrow
  int trackEnd;
  int thumbStart;
  int thumbLen;  // 0 when there is no thumb
};

Layout MakeLayout(const RECT& r, bool vertical, const BarState& b, int pos) {
  Layout l{};
  l.vertical = vertical;
  l.start = vertical ? r.top : r.left;
  l.end = vertical ? r.bottom : r.right;
  const int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  const int length = l.end - l.start;
  // On a short bar the arrows share the length: with length 20 and thickness 16 each gets 10,
  // which leaves no track and therefore no thumb.
  l.arrow = std::min(thickness, length / 2);
  l.trackStart = l.start + l.arrow;
  l.trackEnd = l.end - l.arrow;
  const int trackLen = l.trackEnd - l.trackStart;
  if (!CanScroll(b) || trackLen <= 0) {
    l.thumbStart = l.trackStart;
    l.thumbLen = 0;
    return l;
  }
  // Without a page the thumb is as long as the bar is thick.
  int thumb = thickness;
  if (b.page > 0) thumb = static_cast<int>(static_cast<long long>(trackLen) * b.page / RangeSize(b));
  // Keeps the thumb large enough to hit when the page is a tiny part of the range. The minimum
  // itself is capped by the track, so the thumb never sticks out of it.
  const int minThumb = std::max(ScaleY(8), thickness / 2);
  thumb = std::max(thumb, std::min(minThumb, trackLen));
  thumb = std::min(thumb, trackLen);
  l.thumbLen = thumb;
  const int span = MaxPos(b) - b.min;
  const int room = trackLen - thumb;
  const int at = std::clamp(pos, b.min, MaxPos(b)) - b.min;
  l.thumbStart = l.trackStart + (span > 0 ? static_cast<int>(static_cast<long long>(room) * at / span) : 0);
  return l;
}

// Each part owns its first pixel and not the one after its last. Without a thumb the track is
// split in the middle into the two page parts; Step still refuses to send when the bar cannot
// scroll.
Part HitTest(const Layout& l, int along) {
  if (along < l.start || along >= l.end) return Part::None;
  if (along < l.trackStart) return Part::LineUp;
  if (along >= l.trackEnd) return Part::LineDown;
  if (l.thumbLen == 0) return along < (l.trackStart + l.trackEnd) / 2 ? Part::PageUp : Part::PageDown;
  if (along < l.thumbStart) return Part::PageUp;
  if (along >= l.thumbStart + l.thumbLen) return Part::PageDown;
  return Part::Thumb;
}

// The position for a thumb whose start is at thumbStart.
int PosForThumb(const Layout& l, const BarState& b, int thumbStart) {
  // The inverse of the thumb placement in MakeLayout. With track 16..216, thumb 50 and positions
  // 0..75, a thumb start of 76 is offset 60 and gives (60 * 75 + 75) / 150 = 30. Adding room / 2
  // rounds to the nearest position, and the clamp lets the pen run past either end of the track.
  const int room = (l.trackEnd - l.trackStart) - l.thumbLen;
  const int span = MaxPos(b) - b.min;
  if (room <= 0 || span <= 0) return b.min;
  const int offset = std::clamp(thumbStart - l.trackStart, 0, room);
  return b.min + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

// ---------------------------------------------------------------------------
// Drawing

void Arrow(HDC dc, const RECT& r, bool vertical, bool towardsStart, bool enabled, bool pressed) {
  FillSolid(dc, r, pressed ? kShadow : kBarFace);
  FrameSolid(dc, r, kShadow);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const int cx = r.left + w / 2;
  const int cy = r.top + h / 2;
  // Half the width of the arrow's base. In a 16 by 16 cell s is 4; an upward arrow there has dy =
  // -2, so its base lies at y 10 and its tip at y 4.
  const int s = std::max(2, std::min(w, h) / 4);
  POINT p[3];
  if (vertical) {
    const int dy = towardsStart ? -s / 2 : s / 2;
    p[0] = POINT{cx - s, cy - dy};
    p[1] = POINT{cx + s, cy - dy};
    p[2] = POINT{cx, cy + dy + (towardsStart ? -s / 2 : s / 2)};
  } else {
    const int dx = towardsStart ? -s / 2 : s / 2;
    p[0] = POINT{cx - dx, cy - s};
    p[1] = POINT{cx - dx, cy + s};
    p[2] = POINT{cx + dx + (towardsStart ? -s / 2 : s / 2), cy};
  }
  const COLORREF color = enabled ? kText : kGrayText;
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, p, 3);
  // The old objects go back into the DC first, because a brush or pen must not be deleted while it
  // is selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Cuts the stretch from..to out of the bar at its full thickness, so that callers need not care
// about the direction.
RECT Span(const RECT& r, bool vertical, int from, int to) {
  return vertical ? RECT{r.left, from, r.right, to} : RECT{from, r.top, to, r.bottom};
}

void DrawBar(HDC dc, const RECT& r, bool vertical, const BarState& b, Part pressed) {
  // During a drag the thumb follows the pen even if the owner does not update pos until the drag
  // ends.
  const int shownPos = b.thumbTracking ? b.trackPos : b.pos;
  const Layout l = MakeLayout(r, vertical, b, shownPos);
  const bool scrollable = CanScroll(b);
  const bool upOn = scrollable && (b.disabled & ESB_DISABLE_LTUP) == 0;
  const bool downOn = scrollable && (b.disabled & ESB_DISABLE_RTDN) == 0;
  FillSolid(dc, Span(r, vertical, l.trackStart, l.trackEnd), RGB(232, 232, 232));
  if (pressed == Part::PageUp && l.thumbLen > 0) {
    FillSolid(dc, Span(r, vertical, l.trackStart, l.thumbStart), kShadow);
  }
  if (pressed == Part::PageDown && l.thumbLen > 0) {
    FillSolid(dc, Span(r, vertical, l.thumbStart + l.thumbLen, l.trackEnd), kShadow);
  }
  Arrow(dc, Span(r, vertical, l.start, l.trackStart), vertical, true, upOn, pressed == Part::LineUp);
  Arrow(dc, Span(r, vertical, l.trackEnd, l.end), vertical, false, downOn, pressed == Part::LineDown);
  // Drawn after the page highlights. With both directions disabled the bar shows no thumb, though
  // the layout still has one.
  if (l.thumbLen > 0 && (upOn || downOn)) {
    const RECT t = Span(r, vertical, l.thumbStart, l.thumbStart + l.thumbLen);
    FillSolid(dc, t, kBarFace);
    FrameSolid(dc, t, kShadow);
  }
}

// ---------------------------------------------------------------------------
// Pen tracking. While the pen is down on a bar, a hidden tracker window (for
// window bars) or the control itself holds the capture, repeats line and page
// steps on a timer and drags the thumb.

constexpr UINT_PTR kRepeatTimer = 1;
// The first repeat waits longer, so that a short press makes a single step; OnTimer then sets the
// shorter interval.
constexpr UINT kFirstDelayMs = 400;
constexpr UINT kRepeatMs = 100;

// There is at most one tracking at a time, and a null target means none. For the control, target
// and capture are the same window; for a window bar, capture is the tracker window made by
// NcPress, which ownTracker marks for destruction by EndTracking.
struct Tracking {
  HWND target = nullptr;   // the window whose bar it is (or the control)
  HWND capture = nullptr;  // the window holding the capture
  int bar = SB_VERT;
  Part part = Part::None;
  bool inside = false;  // the pen is over the pressed part
  int dragOffset = 0;   // pen position minus thumb start
  bool ownTracker = false;
  POINT last{};  // the pen, screen coordinates
};

Tracking g_track;

bool Vertical(HWND hwnd, int bar) {
  if (bar == SB_CTL) return (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0;
  return bar == SB_VERT;
}

// The bar's rectangle and a screen point in the same coordinates.
bool BarGeometry(HWND hwnd, int bar, POINT screen, RECT* rect, POINT* local) {
  // The control is measured in client coordinates, a window bar relative to the window's top left
  // corner. Rectangle and point must come from the same call, or hit tests would be off by the
  // window's position.
  if (bar == SB_CTL) {
    GetClientRect(hwnd, rect);
    *local = screen;
    ScreenToClient(hwnd, local);
    return true;
  }
  if (!wm::GetNonClientScrollBarRect(hwnd, bar, rect)) return false;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  *local = POINT{screen.x - wr.left, screen.y - wr.top};
  return true;
}

// A control reports to its parent with its own handle in lParam, a window bar to its window with
// lParam 0. The message carries only 16 bits of the position: 70000 arrives as 4464. During a drag
// the owner can read the full value through GetScrollInfo with SIF_TRACKPOS.
void Send(HWND hwnd, int bar, WORD code, int pos) {
  const UINT msg = Vertical(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL;
  const WPARAM wp = MAKEWPARAM(code, static_cast<WORD>(pos));
  if (bar == SB_CTL) {
    HWND parent = GetParent(hwnd);
    if (parent != nullptr) SendMessageW(parent, msg, wp, reinterpret_cast<LPARAM>(hwnd));
  } else {
    SendMessageW(hwnd, msg, wp, 0);
  }
}

void Redraw(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    wm::RedrawNonClient(hwnd);
  }
}

WORD CodeOf(Part p) {
  switch (p) {
    case Part::LineUp:
      return SB_LINEUP;
    case Part::LineDown:
      return SB_LINEDOWN;
    case Part::PageUp:
      return SB_PAGEUP;
    // Step turns away None and Thumb before it asks for a code, so only PageDown gets here.
    default:
      return SB_PAGEDOWN;
  }
}

// Whether the pen is over the pressed part, with the thumb where it is now
// (a page step stops once the thumb has come under the pen).
bool PenOverPart() {
  // Looked up on each call, because the owner may have changed the range or position in answer to
  // the last step.
  BarState* b = Find(g_track.target, g_track.bar, false);
  if (b == nullptr) return false;
  RECT r{};
  POINT p{};
  if (!BarGeometry(g_track.target, g_track.bar, g_track.last, &r, &p)) return false;
  if (!PtInRect(&r, p)) return false;
  const bool vertical = Vertical(g_track.target, g_track.bar);
  const Layout l = MakeLayout(r, vertical, *b, b->pos);
  return HitTest(l, vertical ? p.y : p.x) == g_track.part;
}

// Sends the step of the pressed part when the pen is still over it.
void Step() {
  if (g_track.part == Part::None || g_track.part == Part::Thumb) return;
  // When the pen is off the part, nothing is sent but the timer goes on, so the steps resume once
  // the pen comes back.
  g_track.inside = PenOverPart();
  if (!g_track.inside) return;
  BarState* b = Find(g_track.target, g_track.bar, false);
  if (b == nullptr || !CanScroll(*b)) return;
  const bool up = g_track.part == Part::LineUp || g_track.part == Part::PageUp;
  if ((b->disabled & (up ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN)) != 0) return;
  Send(g_track.target, g_track.bar, CodeOf(g_track.part), 0);
}

// Safe to call when nothing is tracked. With notify, the owner gets SB_ENDSCROLL, preceded by
// SB_THUMBPOSITION after a drag; without it, the tracking is dropped silently, as when the target
// is being destroyed.
void EndTracking(bool notify) {
  if (g_track.target == nullptr) return;
  // g_track is cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to
  // the capture window, and TrackMessage would otherwise call EndTracking again in the middle of
  // this one.
  Tracking t = g_track;
  g_track = Tracking{};
  KillTimer(t.capture, kRepeatTimer);
  BarState* b = IsWindow(t.target) ? Find(t.target, t.bar, false) : nullptr;
  if (GetCapture() == t.capture) ReleaseCapture();
  if (t.ownTracker && IsWindow(t.capture)) DestroyWindow(t.capture);
  if (b != nullptr) {
    const bool wasThumb = t.part == Part::Thumb && b->thumbTracking;
    // Copied before anything is sent, since the owner's handler may change the state or destroy
    // the window; b is not used after the first Send.
    const int track = b->trackPos;
    b->thumbTracking = false;
    if (notify) {
      if (wasThumb) Send(t.target, t.bar, SB_THUMBPOSITION, track);
      Send(t.target, t.bar, SB_ENDSCROLL, 0);
    }
    if (IsWindow(t.target)) Redraw(t.target, t.bar);
  }
}

void PointerMoved(POINT screen) {
  if (g_track.target == nullptr || !IsWindow(g_track.target)) return;
  g_track.last = screen;
  BarState* b = Find(g_track.target, g_track.bar, false);
  if (b == nullptr) return;
  RECT r{};
  POINT p{};
  if (!BarGeometry(g_track.target, g_track.bar, screen, &r, &p)) return;
  const bool vertical = Vertical(g_track.target, g_track.bar);
  const int along = vertical ? p.y : p.x;
  // A drag follows the pen only along the bar, so moving sideways off the bar does not stop it.
  if (g_track.part == Part::Thumb) {
    const Layout l = MakeLayout(r, vertical, *b, b->trackPos);
    const int pos = PosForThumb(l, *b, along - g_track.dragOffset);
    // Moves too small to change the position send nothing. trackPos is stored before the message
    // goes out, so that the owner's handler reads the new value from GetScrollInfo.
    if (pos != b->trackPos) {
      b->trackPos = pos;
      Redraw(g_track.target, g_track.bar);
      Send(g_track.target, g_track.bar, SB_THUMBTRACK, pos);
    }
    return;
  }
  // For arrows and page parts a move only updates the highlight; the steps come from the timer.
  const bool before = g_track.inside;
  g_track.inside = PenOverPart();
  if (g_track.inside != before) Redraw(g_track.target, g_track.bar);
}

// Takes over the tracker window when ownTracker is set: each early return must destroy it, and
// after success EndTracking does. An earlier tracking is dropped first, without notices.
void StartTracking(HWND target, int bar, HWND capture, bool ownTracker, POINT screen) {
  EndTracking(false);
  BarState* b = Find(target, bar, false);
  if (b == nullptr || !CanScroll(*b)) {
    if (ownTracker) DestroyWindow(capture);
    return;
  }
  RECT r{};
  POINT p{};
  if (!BarGeometry(target, bar, screen, &r, &p)) {
    if (ownTracker) DestroyWindow(capture);
    return;
  }
  const bool vertical = Vertical(target, bar);
  const Layout l = MakeLayout(r, vertical, *b, b->pos);
  const int along = vertical ? p.y : p.x;
  const Part part = HitTest(l, along);
  if (part == Part::None) {
    if (ownTracker) DestroyWindow(capture);
    return;
  }
  g_track.target = target;
  g_track.capture = capture;
  g_track.bar = bar;
  g_track.part = part;
  g_track.inside = true;
  g_track.ownTracker = ownTracker;
  g_track.last = screen;
  SetCapture(capture);
  if (part == Part::Thumb) {
    // Remembers where the thumb was gripped, so that it does not jump to the pen. Gripping at 86 a
    // thumb that starts at 76 gives 10; moving the pen to 96 then asks for a thumb start of 86.
    g_track.dragOffset = along - l.thumbStart;
    b->thumbTracking = true;
    b->trackPos = b->pos;
    Redraw(target, bar);
    return;
  }
  // The first step is sent at once. The owner's handler may end the tracking, hence the test
  // before the timer is started.
  Step();
  if (g_track.target != nullptr) SetTimer(capture, kRepeatTimer, kFirstDelayMs, nullptr);
}

void OnTimer(HWND capture) {
  // A tick may still arrive after its tracking has ended; it only stops the timer.
  if (g_track.target == nullptr || g_track.capture != capture) {
    KillTimer(capture, kRepeatTimer);
    return;
  }
  // Setting the same timer id replaces the first delay. This comes before Step, so that if the
  // handler ends the tracking, EndTracking kills the timer for good.
  SetTimer(capture, kRepeatTimer, kRepeatMs, nullptr);
  Step();
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &p);
  return p;
}

// Tracking messages of the capture window; true when handled.
bool TrackMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  // Only the window that holds the capture for the current tracking is served; its other messages
  // fall through to the caller's own handling.
  if (g_track.capture != hwnd) return false;
  switch (msg) {
    case WM_MOUSEMOVE:
      PointerMoved(ScreenPoint(hwnd, lParam));
      return true;
    case WM_LBUTTONUP:
      // The release point counts as a last move, so that SB_THUMBPOSITION reports where the pen
      // was lifted.
      PointerMoved(ScreenPoint(hwnd, lParam));
      EndTracking(true);
      return true;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the tracking like a release, with the notices
      // sent.
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndTracking(true);
      return true;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        OnTimer(hwnd);
        return true;
      }
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK TrackerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (TrackMessage(hwnd, msg, wParam, lParam)) return 0;
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

constexpr const char16_t* kTrackerClass = u"ScrollBarTracker";

// ---------------------------------------------------------------------------
// The window layer's non-client hooks.

void NcPaint(HWND hwnd, HDC dc, int bar, const RECT& rect) {
  // A bar shown by its style alone gets its entry here, with the range 0..100 and no page, so it
  // is drawn with a thumb and StartTracking can find it.
  BarState* b = Find(hwnd, bar, true);
  if (b == nullptr) return;
  const bool pressedHere = g_track.target == hwnd && g_track.bar == bar && g_track.inside;
  DrawBar(dc, rect, bar == SB_VERT, *b, pressedHere ? g_track.part : Part::None);
}

void NcPress(HWND hwnd, int bar, const RECT& rect, POINT point) {
  (void)rect;
  if (!EnsureClass(kTrackerClass, TrackerProc, 0, nullptr)) return;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  const POINT screen{point.x + wr.left, point.y + wr.top};
  // The tracker is an invisible window of zero size, made for one press. It takes the capture in
  // place of hwnd, so that the pen messages reach TrackerProc and not the window's own procedure.
  // WS_EX_NOACTIVATE keeps it from taking the activation.
  HWND tracker = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kTrackerClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tracker == nullptr) return;
  StartTracking(hwnd, bar, tracker, true, screen);
}

void NcDestroyed(HWND hwnd) {
  // Tracking ends first, as its redraw can come back to NcPaint, which makes an entry when there
  // is none; the erase then removes that too.
  if (g_track.target == hwnd) EndTracking(false);
  Bars().erase(hwnd);
}

// The window layer is given this table's address, so it must live as long as the program.
const wm::NonClientScrollBars kHooks = {NcPaint, NcPress, NcDestroyed};

void InstallHooks() { wm::SetNonClientScrollBars(&kHooks); }

// ---------------------------------------------------------------------------
// The control.

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // g_track is global and would go on naming this control after its state is gone, so a tracking
  // on it is ended without notices.
  const auto endTracking = [hwnd](ControlState*) {
    if (g_track.target == hwnd) EndTracking(false);
  };
  if (KeepState<ControlState>(hwnd, msg, wParam, lParam, &result, endTracking)) return result;
  ControlState* st = StateOf<ControlState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  // The control holds the capture itself, so its tracking messages are taken out before the
  // ordinary ones.
  if (TrackMessage(hwnd, msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_PAINT: {
      ControlPaint paint(hwnd);
      if (paint.dc != nullptr) {
        const bool pressedHere = g_track.target == hwnd && g_track.inside;
        DrawBar(paint.dc, paint.client, Vertical(hwnd, SB_CTL), st->bar, pressedHere ? g_track.part : Part::None);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      // DrawBar fills the whole client area, so erasing first would only cause flicker.
      return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS a quick second press arrives as a double click; it must count as a press, or
    // fast tapping on an arrow would lose steps.
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd)) StartTracking(hwnd, SB_CTL, hwnd, false, ScreenPoint(hwnd, lParam));
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

BOOL RegisterScrollBarClass() {
  InstallHooks();
  return EnsureClass(WC_SCROLLBARW, ScrollBarProc, CS_DBLCLKS, nullptr);
}

}  // namespace ctl

using ctl::BarState;

namespace {

bool HasStyleBar(HWND hwnd, int bar) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  return (style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void SetStyleBar(HWND hwnd, int bar, bool on) {
  // Leaves early when the style already matches. This also ends the recursion when a window sets
  // its bars again from the WM_SIZE that the style change caused.
  if (HasStyleBar(hwnd, bar) == on) return;
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  style = on ? (style | bit) : (style & ~bit);
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  // Makes sure the hooks are installed before a window bar is used, even if no scroll bar control
  // was ever created.
  ctl::RegisterScrollBarClass();
  if (info == nullptr) return 0;
  BarState* b = ctl::Find(hwnd, bar, true);
  if (b == nullptr) return 0;
  if ((info->fMask & SIF_RANGE) != 0) {
    b->min = info->nMin;
    b->max = info->nMax;
  }
  if ((info->fMask & SIF_PAGE) != 0) b->page = static_cast<int>(std::min<UINT>(info->nPage, 0x7FFFFFFFu));
  if ((info->fMask & SIF_POS) != 0) b->pos = info->nPos;
  // A call that sets only the position leaves this choice alone, while a new range or page without
  // SIF_DISABLENOSCROLL lets the bar hide again.
  if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) b->keepShown = (info->fMask & SIF_DISABLENOSCROLL) != 0;
  ctl::Normalise(b);
  // During a drag trackPos stays with the pen, whatever position the owner sets meanwhile.
  if (!b->thumbTracking) b->trackPos = b->pos;
  // Taken after Normalise, so the caller gets the position in force: asking for 95 in 0..100 with
  // page 10 returns 91.
  const int pos = b->pos;
  if (bar == SB_CTL) {
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
    return pos;
  }
  if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
    // Showing or hiding the bar changes the client area (WM_SIZE), where
    // the window may set its bars again: b is looked up anew afterwards.
    const bool show = ctl::CanScroll(*b) || b->keepShown;
    SetStyleBar(hwnd, bar, show);
  }
  // The style change above can run the window's own handlers, so the window is tested again before
  // it is redrawn.
  if (redraw && IsWindow(hwnd)) wm::RedrawNonClient(hwnd);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (info == nullptr) return FALSE;
  BarState* b = ctl::Find(hwnd, bar, false);
  if (b == nullptr) {
    // A window that never set its bar: an empty range.
    if (bar == SB_CTL || hwnd == nullptr || !IsWindow(hwnd)) return FALSE;
    BarState empty;
    empty.max = 0;
    if ((info->fMask & SIF_RANGE) != 0) {
      info->nMin = empty.min;
      info->nMax = empty.max;
    }
    if ((info->fMask & SIF_PAGE) != 0) info->nPage = 0;
    if ((info->fMask & SIF_POS) != 0) info->nPos = 0;
    if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = 0;
    return TRUE;
  }
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = b->min;
    info->nMax = b->max;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = static_cast<UINT>(b->page);
  if ((info->fMask & SIF_POS) != 0) info->nPos = b->pos;
  // Outside a drag the track position is simply the current one.
  if ((info->fMask & SIF_TRACKPOS) != 0) info->nTrackPos = b->thumbTracking ? b->trackPos : b->pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  BarState* b = ctl::Find(hwnd, bar, true);
  if (b == nullptr) return 0;
  // Read before the change, because SetScrollInfo returns the new position and this function the
  // old one.
  const int previous = b->pos;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  BarState* b = ctl::Find(hwnd, bar, false);
  return b != nullptr ? b->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  // Only the range is given, so the page size is kept and the position is clamped to the new
  // range. As SIF_DISABLENOSCROLL is absent, equal ends hide a window bar.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  if (ctl::Find(hwnd, bar, true) == nullptr) return FALSE;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  // Either output pointer may be null, and on failure neither output is written.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
  if (minPos != nullptr) *minPos = si.nMin;
  if (maxPos != nullptr) *maxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return FALSE;
  ctl::RegisterScrollBarClass();
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return FALSE;
  // Changes only the window style, not the range or page. A later SetScrollInfo with a range or
  // page decides anew whether the bar is shown.
  if (bar == SB_HORZ || bar == SB_BOTH) SetStyleBar(hwnd, SB_HORZ, show != 0);
  if (bar == SB_VERT || bar == SB_BOTH) SetStyleBar(hwnd, SB_VERT, show != 0);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  if (bar == SB_BOTH) {
    // Both calls are made before the results are combined; a direct && would skip the vertical bar
    // when the horizontal one fails.
    const BOOL a = EnableScrollBar(hwnd, SB_HORZ, arrows);
    const BOOL b = EnableScrollBar(hwnd, SB_VERT, arrows);
    return a && b;
  }
  BarState* b = ctl::Find(hwnd, bar, true);
  if (b == nullptr) return FALSE;
  // Replaces the earlier setting instead of adding to it, so ESB_ENABLE_BOTH turns both directions
  // on again.
  b->disabled = arrows & ESB_DISABLE_BOTH;
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, FALSE);
  } else {
    wm::RedrawNonClient(hwnd);
  }
  return TRUE;
}
