/*
 * Keeps a row of text panes, or one simple pane in their place, and draws them over a bar face.
 * StatusProc changes the StatusState and invalidates the window; Paint then gets each rectangle
 * from PaneRect, which SB_GETRECT uses too. Place computes the bar's position and height on
 * WM_CREATE and WM_SIZE, so a parent that changes size has to pass a WM_SIZE on for the bar to
 * follow.
 */
#include "platform/wm/ctl_statusbar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

struct Pane {
  int right = -1;  // -1: to the end of the bar
  std::u16string text;
  UINT type = 0;
};

// There is at least one pane at all times: the vector starts with one and SB_SETPARTS refuses a
// count below 1. WM_CREATE and WM_SETTEXT rely on this when they write to panes[0].
struct StatusState {
  HFONT font = nullptr;
  std::vector<Pane> panes = std::vector<Pane>(1);
  bool simple = false;
  Pane simplePane;
  int minHeight = 0;
  bool placing = false;
};

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }

int Height(const StatusState* st) { return std::max(StatusBarHeight(st->font), st->minHeight); }

// MoveWindow can send WM_SIZE, which calls Place again; the placing flag ends that inner call at
// once. It must be cleared on the way out, or the bar would not be placed again.
void Place(HWND hwnd, StatusState* st) {
  const UINT style = Style(hwnd);
  if ((style & CCS_NORESIZE) != 0 || st->placing) return;
  HWND parent = GetParent(hwnd);
  if (parent == nullptr || (style & WS_CHILD) == 0) return;
  st->placing = true;
  RECT pc{};
  GetClientRect(parent, &pc);
  const int h = Height(st);
  // Here the bar keeps its own position and width and only its height is set. GetWindowRect
  // answers screen coordinates, while a child is moved in its parent's client coordinates, hence
  // the conversion.
  if ((style & CCS_NOPARENTALIGN) != 0) {
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    POINT tl{wr.left, wr.top};
    ScreenToClient(parent, &tl);
    MoveWindow(hwnd, tl.x, tl.y, wr.right - wr.left, h, TRUE);
  } else {
    MoveWindow(hwnd, pc.left, pc.bottom - h, pc.right - pc.left, h, TRUE);
  }
  st->placing = false;
}

// A pane starts where the one before it ends, and is cut at the end of the bar. With right edges
// 100, 250 and -1 in a bar 400 wide, pane 1 spans 100 to 250 and pane 2 spans 250 to 400. In a bar
// 200 wide pane 1 ends at 200 and pane 2 becomes empty at 250, not inverted. Outside simple mode
// the index must be valid; callers check it.
RECT PaneRect(HWND hwnd, const StatusState* st, int index) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  if (st->simple) return RECT{rc.left, rc.top + ScaleY(2), rc.right, rc.bottom};
  const int left = index == 0 ? rc.left : std::max<int>(rc.left, st->panes[static_cast<std::size_t>(index - 1)].right);
  const int r = st->panes[static_cast<std::size_t>(index)].right;
  const int right = r < 0 ? rc.right : std::min<int>(r, rc.right);
  return RECT{left, rc.top + ScaleY(2), std::max(left, right), rc.bottom};
}

void DrawPane(HDC dc, const RECT& r, const Pane& pane, HFONT font) {
  if ((pane.type & SBT_NOBORDERS) == 0) {
    // The edge stops short of the pane's right end, which leaves a gap before the next pane.
    RECT frame{r.left, r.top, r.right - ScaleX(2), r.bottom - ScaleY(1)};
    Edge3D(dc, frame, (pane.type & SBT_POPOUT) != 0);
  }
  RECT t{r.left + ScaleX(3), r.top, r.right - ScaleX(3), r.bottom - ScaleY(1)};
  DrawLabel(dc, t, pane.text.c_str(), static_cast<int>(pane.text.size()), font, kText, Align::Left);
}

void Paint(HWND hwnd, StatusState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  PaintBarFace(dc, rc);
  if (st->simple) {
    DrawPane(dc, PaneRect(hwnd, st, 0), st->simplePane, st->font);
  } else {
    for (std::size_t i = 0; i < st->panes.size(); ++i) {
      DrawPane(dc, PaneRect(hwnd, st, static_cast<int>(i)), st->panes[i], st->font);
    }
  }
}

// The pointer leads into the state, so it holds only until SB_SETPARTS resizes the vector. Null
// means there is no such pane.
Pane* PaneOf(StatusState* st, int index) {
  if (index == SB_SIMPLEID) return &st->simplePane;
  if (index < 0 || index >= static_cast<int>(st->panes.size())) return nullptr;
  return &st->panes[static_cast<std::size_t>(index)];
}

LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepState<StatusState>(hwnd, msg, wParam, lParam, &result)) return result;
  StatusState* st = StateOf<StatusState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (FontMessage(hwnd, msg, wParam, lParam, &st->font, &result)) return result;
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (cs != nullptr && cs->lpszName != nullptr) st->panes[0].text = cs->lpszName;
      Place(hwnd, st);
      return 0;
    }
    case WM_SIZE:
      Place(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    // Paint lays the bar face over the client rectangle before the panes, so erasing first would
    // only add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      // The default procedure gets the text as well, so the window text and pane 0 agree after
      // this message. SB_SETTEXTW changes the pane alone.
      LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      st->panes[0].text = text != nullptr ? text : u"";
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case SB_SETTEXTW: {
      // The low byte of wParam is the pane and the next byte its drawing type: 0x0102 sets pane 2
      // without borders.
      Pane* pane = PaneOf(st, LOBYTE(wParam));
      if (pane == nullptr) return FALSE;
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      pane->text = text != nullptr ? text : u"";
      pane->type = static_cast<UINT>(wParam) & 0xFF00u;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      Pane* pane = PaneOf(st, static_cast<int>(LOBYTE(wParam)));
      if (pane == nullptr) return 0;
      if (msg == SB_GETTEXTW) {
        auto* buf = reinterpret_cast<LPWSTR>(lParam);
        if (buf != nullptr) {
          std::copy(pane->text.begin(), pane->text.end(), buf);
          buf[pane->text.size()] = 0;
        }
      }
      // The low word is the length without the terminator and the high word the type: five
      // characters with SBT_POPOUT answer 0x02000005.
      return MAKELONG(static_cast<WORD>(pane->text.size()), static_cast<WORD>(pane->type));
    }
    case SB_SETPARTS: {
      const int count = static_cast<int>(wParam);
      const auto* rights = reinterpret_cast<const int*>(lParam);
      if (count < 1 || count > 256 || rights == nullptr) return FALSE;
      // Panes that remain keep their text and type, added ones start empty, and those cut off are
      // lost.
      st->panes.resize(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) st->panes[static_cast<std::size_t>(i)].right = rights[i];
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(lParam);
      const int n = static_cast<int>(st->panes.size());
      if (rights != nullptr) {
        // wParam is the room in the caller's array. With three panes and room for two, two edges
        // are copied and the answer is still 3; a null array just asks for the count.
        const int m = std::min(n, static_cast<int>(wParam));
        for (int i = 0; i < m; ++i) rights[i] = st->panes[static_cast<std::size_t>(i)].right;
      }
      return n;
    }
    case SB_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int index = static_cast<int>(wParam);
      if (r == nullptr || index < 0 || index >= static_cast<int>(st->panes.size())) return FALSE;
      *r = PaneRect(hwnd, st, index);
      return TRUE;
    }
    case SB_GETBORDERS: {
      auto* b = reinterpret_cast<int*>(lParam);
      if (b == nullptr) return FALSE;
      // These match the drawing: no side border, the space PaneRect leaves at the top and the gap
      // DrawPane leaves between panes.
      b[0] = 0;
      b[1] = ScaleY(2);
      b[2] = ScaleX(2);
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Only recorded here; the bar takes the new height at the next WM_SIZE, through Place.
      st->minHeight = static_cast<int>(wParam);
      return 0;
    case SB_SIMPLE:
      st->simple = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int StatusBarHeight(HFONT font) { return LineHeight(font) + ScaleY(6); }

BOOL RegisterStatusBarClass() { return EnsureClass(STATUSCLASSNAMEW, StatusProc, 0, nullptr); }

}  // namespace ctl
