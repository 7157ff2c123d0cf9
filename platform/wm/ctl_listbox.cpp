/*
 * Keeps the rows of a list box and answers its window messages. ListBoxProc turns each message
 * into a change of the window's ListState, which holds the items, the selection and the scroll
 * position. Changes that move the layout call UpdateBars, which clamps the position and settles
 * the bars, and then ask for a repaint; Paint draws from the same state later. The pen and the
 * keys reach Select as user actions and notify the parent, while selection messages from the
 * program go through Select silently.
 */
#include "platform/wm/ctl_listbox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"

namespace ctl {

namespace {

// One row. Its data value stays 0 until LB_SETITEMDATA stores one; Insert takes only a text.
struct Item {
  std::u16string text;
  LPARAM data = 0;
};

// What one list box remembers between messages. sel is LB_ERR or a position in items, so code that
// adds or removes rows must shift or clear it. top and hscroll may be out of range until
// ClampScroll next runs.
struct ListState {
  std::vector<Item> items;
  int sel = LB_ERR;
  int top = 0;
  int hscroll = 0;     // pixels scrolled to the left
  int extent = 0;      // LB_SETHORIZONTALEXTENT
  int itemHeight = 0;  // 0: from the font
  HFONT font = nullptr;
  // Kept from creation, because the live style bits change as SetScrollInfo shows and hides the
  // bars.
  bool allowV = false;  // created with WS_VSCROLL
  bool allowH = false;  // created with WS_HSCROLL
  bool tracking = false;
  bool redrawOff = false;  // WM_SETREDRAW FALSE: no painting, bars settled when it is back on
  int barsDepth = 0;       // re-entry of UpdateBars through WM_SIZE
};

// The most items a list takes (LB_INITSTORAGE refuses more).
constexpr std::size_t kMaxItems = 1u << 20;

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }

int Count(const ListState* st) { return static_cast<int>(st->items.size()); }

// A height set with LB_SETITEMHEIGHT wins over the font's. Visible and ItemAt divide by the
// result, so it must stay above 0.
int ItemHeight(const ListState* st) { return st->itemHeight > 0 ? st->itemHeight : LineHeight(st->font) + ScaleY(2); }

RECT Client(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

// Rows that fit whole, but at least 1, so that a very low box can still page. A client 100 pixels
// high with rows of 18 gives 5; one 10 pixels high gives 1.
int Visible(HWND hwnd, const ListState* st) {
  const RECT rc = Client(hwnd);
  const int n = (rc.bottom - rc.top) / ItemHeight(st);
  return n > 0 ? n : 1;
}

void Notify(HWND hwnd, WORD code) {
  if ((Style(hwnd) & LBS_NOTIFY) != 0) NotifyParent(hwnd, code);
}

// For changes of content and selection, which the style or WM_SETREDRAW may keep from repainting.
// Scrolling and resizing call InvalidateRect directly instead.
void Redraw(HWND hwnd, const ListState* st) {
  if ((Style(hwnd) & LBS_NOREDRAW) == 0 && !st->redrawOff) InvalidateRect(hwnd, nullptr, TRUE);
}

// Needed whenever rows go away, rows grow or the client area changes. With 20 items and 5 visible,
// top is at most 15; a list that fits goes back to 0.
void ClampScroll(HWND hwnd, ListState* st) {
  const int maxTop = std::max(0, Count(st) - Visible(hwnd, st));
  st->top = std::clamp(st->top, 0, maxTop);
  const RECT rc = Client(hwnd);
  const int maxH = std::max(0, st->extent - (rc.right - rc.left));
  st->hscroll = std::clamp(st->hscroll, 0, maxH);
}

void UpdateBars(HWND hwnd, ListState* st) {
  // Showing a bar narrows the client area, which may call for the other
  // bar; a few rounds settle it. While redrawing is off, a long fill does
  // this once at its end.
  if (st->barsDepth > 0 || st->redrawOff) return;
  // Showing a bar can send WM_SIZE, whose handler calls this function again. The counter makes
  // that inner call return at once and leaves the settling to this loop.
  ++st->barsDepth;
  for (int round = 0; round < 3; ++round) {
    // These bits tell which bars are shown; if a round leaves them alone, the client area has
    // settled.
    const UINT before = Style(hwnd) & (WS_HSCROLL | WS_VSCROLL);
    ClampScroll(hwnd, st);
    const UINT keep = (Style(hwnd) & LBS_DISABLENOSCROLL) != 0 ? SIF_DISABLENOSCROLL : 0u;
    if (st->allowV) {
      // The range includes its end: 20 items give 0 to 19, and with a page of 5 the last position
      // is 15, the same limit that ClampScroll uses.
      SCROLLINFO si{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS | keep,
                    0,
                    std::max(0, Count(st) - 1),
                    static_cast<UINT>(Visible(hwnd, st)),
                    st->top,
                    0};
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (st->allowH) {
      const RECT rc = Client(hwnd);
      SCROLLINFO si{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS | keep,
                    0,
                    std::max(0, st->extent - 1),
                    static_cast<UINT>(std::max(0L, static_cast<long>(rc.right - rc.left))),
                    st->hscroll,
                    0};
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
    if ((Style(hwnd) & (WS_HSCROLL | WS_VSCROLL)) == before) break;
  }
  // The last round may have resized the client area after its own clamp, so the position is
  // checked once more against the final size.
  ClampScroll(hwnd, st);
  --st->barsDepth;
}

// Scrolls no further than needed. With top 0 and 5 rows visible, index 7 gives top 3, so that rows
// 3 to 7 show. LB_ERR scrolls nothing.
void EnsureVisible(HWND hwnd, ListState* st, int index) {
  if (index < 0) return;
  const int visible = Visible(hwnd, st);
  if (index < st->top) st->top = index;
  if (index >= st->top + visible) st->top = index - visible + 1;
  UpdateBars(hwnd, st);
}

// Selects index (LB_ERR for none); notifies when the user changed it.
void Select(HWND hwnd, ListState* st, int index, bool byUser) {
  // Past the end means the last item. In an empty list that is -1, which the next line turns into
  // no selection.
  if (index >= Count(st)) index = Count(st) - 1;
  if (index < 0) index = LB_ERR;
  // An unchanged selection sends nothing, so dragging within one row does not repeat
  // LBN_SELCHANGE.
  if (index == st->sel) return;
  st->sel = index;
  EnsureVisible(hwnd, st, index);
  Redraw(hwnd, st);
  if (byUser) Notify(hwnd, LBN_SELCHANGE);
}

// The item under client y, or LB_ERR outside the client area and below the last row. With top 3
// and rows of 18 pixels, y 40 gives 3 + 2 = 5.
int ItemAt(HWND hwnd, const ListState* st, int y) {
  const RECT rc = Client(hwnd);
  if (y < rc.top || y >= rc.bottom) return LB_ERR;
  const int index = st->top + (y - rc.top) / ItemHeight(st);
  return index < Count(st) ? index : LB_ERR;
}

int Insert(HWND hwnd, ListState* st, int index, LPCWSTR text) {
  Item item;
  if (text != nullptr) item.text = text;
  // An index outside the list appends, which is what makes -1 mean the end for LB_INSERTSTRING.
  if (index < 0 || index > Count(st)) index = Count(st);
  st->items.insert(st->items.begin() + index, std::move(item));
  // Keeps the same item selected when the new row goes in at or above it. LB_ERR is less than
  // index here, so no selection stays none.
  if (st->sel >= index) ++st->sel;
  UpdateBars(hwnd, st);
  Redraw(hwnd, st);
  return index;
}

// Stops at the first item that sorts after the text, ignoring case, so equal texts keep the order
// they were added in. This relies on the list being in order already.
int SortedIndex(const ListState* st, LPCWSTR text) {
  const char16_t* t = text != nullptr ? text : u"";
  int i = 0;
  while (i < Count(st) && _wcsicmp(st->items[static_cast<std::size_t>(i)].text.c_str(), t) <= 0) ++i;
  return i;
}

// Finds the first item after start (wrapping round; -1 searches from the
// top) whose text begins with, or equals, the text ignoring case.
int FindItem(const ListState* st, int start, LPCWSTR text, bool exact) {
  const int n = Count(st);
  if (n == 0 || text == nullptr) return LB_ERR;
  const std::size_t len = wcslen(text);
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // With 4 items and start 2 the order is 3, 0, 1, 2: the start item itself is tried last.
    const int i = (start + k) % n;
    const std::u16string& s = st->items[static_cast<std::size_t>(i)].text;
    if (exact) {
      if (_wcsicmp(s.c_str(), text) == 0) return i;
    } else if (s.size() >= len && _wcsnicmp(s.c_str(), text, len) == 0) {
      return i;
    }
  }
  return LB_ERR;
}

void Paint(HWND hwnd, ListState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORLISTBOX);
  FillRect(dc, &rc, brush);
  // Read after ControlColor, since the parent may set the text colour on dc while answering
  // WM_CTLCOLORLISTBOX.
  const COLORREF textColor = IsWindowEnabled(hwnd) ? GetTextColor(dc) : kGrayText;
  const int h = ItemHeight(st);
  int y = rc.top;
  // Begins at the first row shown and stops at the bottom edge, so a long list costs no more to
  // paint than the rows in view.
  for (int i = st->top; i < Count(st) && y < rc.bottom; ++i, y += h) {
    RECT row{rc.left, y, rc.right, y + h};
    const bool selected = i == st->sel;
    if (selected) FillSolid(dc, row, kHighlight);
    const Item& item = st->items[static_cast<std::size_t>(i)];
    // The text alone moves with hscroll; the highlight spans the client width.
    RECT text{rc.left + ScaleX(2) - st->hscroll, y, rc.right, y + h};
    DrawLabel(dc, text, item.text.c_str(), static_cast<int>(item.text.size()), st->font,
              selected ? kHighlightText : textColor, Align::Left);
  }
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // KeepState sees the message first; when it returns true the message is finished and result is
  // the answer.
  if (KeepState<ListState>(hwnd, msg, wParam, lParam, &result, [hwnd](ListState*) { DropCapture(hwnd); })) {
    return result;
  }
  ListState* st = StateOf<ListState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // Taken from the creation data, before UpdateBars can alter the window's own style bits.
      const UINT style = cs != nullptr ? static_cast<UINT>(cs->style) : Style(hwnd);
      st->allowV = (style & WS_VSCROLL) != 0;
      st->allowH = (style & WS_HSCROLL) != 0;
      UpdateBars(hwnd, st);
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done, because Paint fills the whole client area itself.
      return 1;
    case WM_SIZE:
      UpdateBars(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      st->font = reinterpret_cast<HFONT>(wParam);
      UpdateBars(hwnd, st);
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_ADDSTRING: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // Sorting applies to this message only; LB_INSERTSTRING puts the item where it is told, even
      // with LBS_SORT.
      const int at = (Style(hwnd) & LBS_SORT) != 0 ? SortedIndex(st, text) : Count(st);
      return Insert(hwnd, st, at, text);
    }
    case LB_INSERTSTRING: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index > Count(st) || index < -1) return LB_ERR;
      return Insert(hwnd, st, index, reinterpret_cast<LPCWSTR>(lParam));
    }
    case LB_DELETESTRING: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return LB_ERR;
      st->items.erase(st->items.begin() + index);
      // Deleting the selected item leaves none selected. Deleting one above it moves the index up
      // with its item: selection 5 becomes 4 when item 2 goes.
      if (st->sel == index) {
        st->sel = LB_ERR;
      } else if (st->sel > index) {
        --st->sel;
      }
      UpdateBars(hwnd, st);
      Redraw(hwnd, st);
      return Count(st);
    }
    case LB_RESETCONTENT:
      st->items.clear();
      st->sel = LB_ERR;
      st->top = 0;
      UpdateBars(hwnd, st);
      Redraw(hwnd, st);
      return LB_OKAY;
    case LB_SETCURSEL: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Clearing returns LB_ERR although it succeeds, the same value as for a bad index.
      if (index == -1) {
        Select(hwnd, st, LB_ERR, false);
        return LB_ERR;
      }
      if (index < 0 || index >= Count(st)) return LB_ERR;
      Select(hwnd, st, index, false);
      return index;
    }
    case LB_GETCURSEL:
      return st->sel;
    case LB_GETTEXT: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      if (index < 0 || index >= Count(st) || buf == nullptr) return LB_ERR;
      const std::u16string& s = st->items[static_cast<std::size_t>(index)].text;
      // The size of buf is not passed, so the caller must provide LB_GETTEXTLEN plus one
      // characters for the terminator.
      std::copy(s.begin(), s.end(), buf);
      buf[s.size()] = 0;
      return static_cast<LRESULT>(s.size());
    }
    case LB_GETTEXTLEN: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return LB_ERR;
      return static_cast<LRESULT>(st->items[static_cast<std::size_t>(index)].text.size());
    }
    case LB_GETCOUNT:
      return Count(st);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return FindItem(st, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam),
                      msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      const int index =
          FindItem(st, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam), false);
      // A text that is not found leaves the selection as it was.
      if (index != LB_ERR) Select(hwnd, st, index, false);
      return index;
    }
    case LB_GETTOPINDEX:
      return st->top;
    case LB_SETTOPINDEX: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || (index >= Count(st) && Count(st) > 0)) return LB_ERR;
      // UpdateBars may pull this back: with 20 items and 5 visible, index 18 ends as top 15.
      st->top = index;
      UpdateBars(hwnd, st);
      Redraw(hwnd, st);
      return LB_OKAY;
    }
    case LB_GETHORIZONTALEXTENT:
      return st->extent;
    case LB_SETHORIZONTALEXTENT:
      // Capped before the cast, since WPARAM is unsigned and can exceed an int.
      st->extent = static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFF));
      UpdateBars(hwnd, st);
      Redraw(hwnd, st);
      return 0;
    case LB_GETITEMRECT: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (index < 0 || index >= Count(st) || r == nullptr) return LB_ERR;
      const RECT rc = Client(hwnd);
      // Items scrolled out of view still get a rectangle, outside the client area: with top 3 and
      // rows of 16 pixels, item 1 spans -32 to -16.
      const int h = ItemHeight(st);
      *r = RECT{rc.left, rc.top + (index - st->top) * h, rc.right, rc.top + (index - st->top + 1) * h};
      return LB_OKAY;
    }
    case LB_GETITEMDATA: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return LB_ERR;
      return st->items[static_cast<std::size_t>(index)].data;
    }
    case LB_SETITEMDATA: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return LB_ERR;
      st->items[static_cast<std::size_t>(index)].data = lParam;
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return ItemHeight(st);
    case LB_INITSTORAGE: {
      // Room for that many more items; the texts' bytes need no reserve.
      const std::size_t more = static_cast<std::size_t>(wParam);
      // more is tested alone first so that the sum after it cannot wrap round.
      if (more > kMaxItems || st->items.size() + more > kMaxItems) return LB_ERRSPACE;
      st->items.reserve(st->items.size() + more);
      return static_cast<LRESULT>(st->items.capacity());
    }
    case WM_SETREDRAW:
      st->redrawOff = wParam == 0;
      if (!st->redrawOff) {
        // top was not clamped while redrawing was off, so this has to come before the repaint.
        UpdateBars(hwnd, st);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case LB_SETITEMHEIGHT: {
      const int h = LOWORD(static_cast<std::uintptr_t>(lParam));
      // 0 is refused because ItemHeight reads it as a height from the font.
      if (h <= 0 || h > 255) return LB_ERR;
      st->itemHeight = h;
      UpdateBars(hwnd, st);
      Redraw(hwnd, st);
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      const int y = GET_Y_LPARAM(lParam);
      const int index = ItemAt(hwnd, st, y);
      if (index != LB_ERR) return MAKELONG(static_cast<WORD>(index), 0);
      // Off the items the answer is the last index, or 0 in an empty list, with 1 in the high word
      // to say so.
      const int last = Count(st) > 0 ? Count(st) - 1 : 0;
      return MAKELONG(static_cast<WORD>(last), 1);
    }
    case WM_VSCROLL: {
      const int code = LOWORD(wParam);
      if (code == SB_ENDSCROLL) return 0;
      const int visible = Visible(hwnd, st);
      st->top = ScrollTarget(code, HIWORD(wParam), st->top, 1, visible, Count(st));
      // Clamps the new position and moves the thumb to it.
      UpdateBars(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_HSCROLL: {
      const int code = LOWORD(wParam);
      if (code == SB_ENDSCROLL) return 0;
      const RECT rc = Client(hwnd);
      st->hscroll = ScrollTarget(code, HIWORD(wParam), st->hscroll, ScaleX(8), rc.right - rc.left, st->extent);
      UpdateBars(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      const int index = ItemAt(hwnd, st, GET_Y_LPARAM(lParam));
      if (index != LB_ERR) Select(hwnd, st, index, true);
      // Tracking starts even when the press missed the items, so a drag that moves onto one
      // selects it. The capture keeps the moves coming once the pen leaves the box.
      st->tracking = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->tracking) {
        const int index = ItemAt(hwnd, st, GET_Y_LPARAM(lParam));
        if (index != LB_ERR) Select(hwnd, st, index, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        // Cleared before the release, because losing the capture sends WM_CAPTURECHANGED back to
        // this procedure.
        st->tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      st->tracking = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int index = ItemAt(hwnd, st, GET_Y_LPARAM(lParam));
      if (index != LB_ERR) {
        // Selecting first lets the parent read the right item when LBN_DBLCLK arrives.
        Select(hwnd, st, index, true);
        Notify(hwnd, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const int n = Count(st);
      if (n == 0) return 0;
      const int next = ListKeyTarget(static_cast<UINT>(wParam), st->sel, n, Visible(hwnd, st));
      // A key that does not move the selection gets the default handling.
      if (next < 0) return DefWindowProcW(hwnd, msg, wParam, lParam);
      Select(hwnd, st, next, true);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      Redraw(hwnd, st);
      Notify(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Redraw(hwnd, st);
      Notify(hwnd, LBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and with it LBN_DBLCLK.
BOOL RegisterListBoxClass() { return EnsureClass(WC_LISTBOXW, ListBoxProc, CS_DBLCLKS, nullptr); }

}  // namespace ctl
