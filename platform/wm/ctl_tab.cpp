/*
 * Runs a row of tabs above or below a framed display area. TabRects computes the layout anew from
 * the texts, the font and the client size whenever it is needed, so painting, hit testing and
 * TCM_GETITEMRECT agree and nothing cached can go stale. Mouse and arrow keys select through
 * Choose, which asks the parent first and informs it afterwards; the TCM_ messages change the
 * TabState directly and send no notification. Changes to tabs or selection invalidate only the row
 * and the frame line beside it.
 */
#include "platform/wm/ctl_tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

// The data value belongs to the caller: it is stored and handed back, and not interpreted here.
struct Tab {
  std::u16string text;
  LPARAM data = 0;
};

// sel is -1 for no selection or else a valid index into tabs. Code that adds or removes tabs has
// to adjust it in the same step.
struct TabState {
  std::vector<Tab> tabs;
  int sel = -1;
  HFONT font = nullptr;
};

bool AtBottom(HWND hwnd) { return (static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & TCS_BOTTOM) != 0; }

int Count(const TabState* st) { return static_cast<int>(st->tabs.size()); }

// Sizes: the row of tabs, how far the selected tab stands out of it, the
// blank on either side of a text, the first tab's distance from the edge and
// the space between the display area's frame and the display area.
int RowHeight(const TabState* st) { return LineHeight(st->font) + ScaleY(6); }
int Lift() { return ScaleY(2); }
int TextPad() { return ScaleX(6); }
int RowIndent() { return ScaleX(2); }
int AreaPad() { return ScaleX(2); }

RECT Client(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

// The strip of the row, in client coordinates.
RECT RowRect(HWND hwnd, const TabState* st) {
  const RECT rc = Client(hwnd);
  const int h = RowHeight(st);
  return AtBottom(hwnd) ? RECT{rc.left, rc.bottom - h, rc.right, rc.bottom}
                        : RECT{rc.left, rc.top, rc.right, rc.top + h};
}

// The frame around the display area: the client area without the row.
RECT FrameRect(HWND hwnd, const TabState* st) {
  RECT rc = Client(hwnd);
  const int h = RowHeight(st);
  if (AtBottom(hwnd)) {
    rc.bottom -= h;
  } else {
    rc.top += h;
  }
  // A client lower than the row gives an empty frame instead of an inverted one.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// The rectangles of the tabs as they stand in the row when not selected.
std::vector<RECT> TabRects(HWND hwnd, const TabState* st) {
  const RECT row = RowRect(hwnd, st);
  std::vector<int> widths;
  int total = 0;
  for (const Tab& t : st->tabs) {
    // The padding is counted twice, once for each side of the text.
    const int w = TextWidth(st->font, t.text.c_str(), static_cast<int>(t.text.size())) + 2 * TextPad();
    widths.push_back(w);
    total += w;
  }
  const int room = std::max(0, static_cast<int>(row.right - row.left) - 2 * RowIndent());
  if (total > room && total > 0) {
    // Tabs that do not fit shrink in proportion: widths 120 and 80 in a room of 150 become 90 and
    // 60. The product is formed in long long so that it cannot overflow int, and rounding down
    // keeps the sum within the room.
    for (int& w : widths) w = static_cast<int>(static_cast<long long>(w) * room / total);
  }
  const bool bottom = AtBottom(hwnd);
  // The row's outer edge keeps a strip of Lift() free, into which the selected tab rises.
  const int top = bottom ? row.top : row.top + Lift();
  const int bot = bottom ? row.bottom - Lift() : row.bottom;
  std::vector<RECT> out;
  int x = row.left + RowIndent();
  for (int w : widths) {
    out.push_back(RECT{x, top, x + w, bot});
    x += w;
  }
  return out;
}

// The selected tab stands out of the row on three sides and covers the
// frame line where it meets the display area.
RECT Raised(HWND hwnd, RECT r) {
  // With a lift of 2, a tab at the top with left 10, top 2, right 60 and bottom 22 becomes 8, 0,
  // 62 and 23. The extra pixel at the bottom lies on the frame line, so tab and display area
  // appear joined. With TCS_BOTTOM the vertical sides swap roles.
  const int lift = Lift();
  r.left -= lift;
  r.right += lift;
  if (AtBottom(hwnd)) {
    r.top -= 1;
    r.bottom += lift;
  } else {
    r.top -= lift;
    r.bottom += 1;
  }
  return r;
}

int HitTest(HWND hwnd, const TabState* st, POINT p) {
  const std::vector<RECT> rects = TabRects(hwnd, st);
  // The selected tab is tested first, in its raised shape, because it overlaps the edges of its
  // neighbours and a click there belongs to it. A point on no tab gives -1, which Choose ignores.
  if (st->sel >= 0 && st->sel < Count(st)) {
    const RECT r = Raised(hwnd, rects[static_cast<std::size_t>(st->sel)]);
    if (PtInRect(&r, p)) return st->sel;
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (PtInRect(&rects[i], p)) return static_cast<int>(i);
  }
  return -1;
}

// The row and the frame line beside it, which a change of the selection
// redraws.
void InvalidateRow(HWND hwnd, const TabState* st) {
  RECT r = RowRect(hwnd, st);
  if (AtBottom(hwnd)) {
    r.top -= 1;
  } else {
    r.bottom += 1;
  }
  InvalidateRect(hwnd, &r, TRUE);
}

// SendMessageW returns only after the parent has handled the notification, so the header can live
// on the stack. Without a parent the answer is 0, which Choose takes as consent to the change.
LRESULT Notify(HWND hwnd, UINT code) {
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return 0;
  NMHDR nm{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
  return SendMessageW(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// A selection by the user: the parent may refuse it.
void Choose(HWND hwnd, int index) {
  TabState* st = StateOf<TabState>(hwnd);
  // This range check also catches the -1 of a missed click and an arrow key pressed at the first
  // or last tab, so callers pass their index unchecked. Choosing the current tab again sends
  // nothing.
  if (st == nullptr || index < 0 || index >= Count(st) || index == st->sel) return;
  if (Notify(hwnd, TCN_SELCHANGING) != 0) return;
  // The parent may have changed the tabs, or destroyed the control.
  st = IsWindow(hwnd) ? StateOf<TabState>(hwnd) : nullptr;
  // The index was valid before the parent ran, but tabs may have been deleted since, so it is
  // checked once more.
  if (st == nullptr || index >= Count(st)) return;
  st->sel = index;
  InvalidateRow(hwnd, st);
  // The selection is stored first, so a parent that asks with TCM_GETCURSEL gets the new tab. The
  // state must not be touched after this call, as the handler may destroy the control.
  Notify(hwnd, TCN_SELCHANGE);
}

// Lines on the three sides of a tab that are not toward the display area.
void FrameTab(HDC dc, const RECT& r, bool bottom) {
  // A tab squeezed to nothing gets no lines; otherwise they would land outside its rectangle.
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, kFrame);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, kFrame);
  // The outer line is at the bottom for tabs below the display area and at the top for those
  // above.
  if (bottom) {
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, kFrame);
  } else {
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, kFrame);
  }
}

void Paint(HWND hwnd, TabState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const bool bottom = AtBottom(hwnd);
  HBRUSH back = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &paint.client, back);
  // The frame comes before the tabs: the raised tab is then filled with the same brush as the
  // background and wipes out the piece of the line it touches.
  FrameSolid(dc, FrameRect(hwnd, st), kFrame);
  const std::vector<RECT> rects = TabRects(hwnd, st);
  const COLORREF text = IsWindowEnabled(hwnd) ? kText : kGrayText;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const Tab& t = st->tabs[i];
    RECT r = rects[i];
    const bool selected = static_cast<int>(i) == st->sel;
    if (selected) {
      r = Raised(hwnd, r);
      FillRect(dc, &r, back);
    } else {
      FillSolid(dc, r, kBarFace);
    }
    FrameTab(dc, r, bottom);
    const RECT label{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    DrawLabel(dc, label, t.text.c_str(), static_cast<int>(t.text.size()), st->font, text, Align::Center);
    // The focus mark sits two pixels inside the tab, clear of its border lines.
    if (selected && GetFocus() == hwnd) {
      FrameSolid(dc, RECT{label.left + 1, label.top + 1, label.right - 1, label.bottom - 1}, kGrayText);
    }
  }
}

// The display area of a window rectangle, or (larger) the reverse.
void Adjust(HWND hwnd, const TabState* st, bool larger, RECT* r) {
  // An edge is the one pixel frame line plus the padding. With padding 2, a row 22 high and tabs
  // at the top, the window rectangle 0, 0, 200, 100 gives the display area 3, 25, 197, 97. With
  // larger set the signs turn and the same numbers lead back exactly.
  const int edge = 1 + AreaPad();
  const int row = RowHeight(st);
  const int sign = larger ? -1 : 1;
  r->left += sign * edge;
  r->right -= sign * edge;
  if (AtBottom(hwnd)) {
    r->top += sign * edge;
    r->bottom -= sign * (edge + row);
  } else {
    r->top += sign * (edge + row);
    r->bottom -= sign * edge;
  }
}

// KeepState runs before the state is looked up, and a message that arrives while there is no state
// goes to the default procedure. The cases below can therefore use st without a check.
LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepState<TabState>(hwnd, msg, wParam, lParam, &result)) return result;
  TabState* st = StateOf<TabState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (FontMessage(hwnd, msg, wParam, lParam, &st->font, &result)) return result;
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // Only the focus mark on the selected tab changes, so the row is enough.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRow(hwnd, st);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between controls, and WM_KEYDOWN
      // would not get them.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      Choose(hwnd, HitTest(hwnd, st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        // With no tab selected the arrow keys do nothing; there is no start to step from.
        if (st->sel >= 0) Choose(hwnd, st->sel + (wParam == VK_LEFT ? -1 : 1));
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case TCM_GETITEMCOUNT:
      return Count(st);
    case TCM_GETCURSEL:
      return st->sel;
    case TCM_SETCURSEL: {
      // The cast through a signed type lets a caller's -1 arrive as negative. It is then refused,
      // so this message cannot clear the selection.
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return -1;
      const int previous = st->sel;
      st->sel = index;
      if (previous != index) InvalidateRow(hwnd, st);
      return previous;
    }
    case TCM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (item == nullptr || index < 0) return -1;
      // An index beyond the end appends: 99 with three tabs inserts at 3, and the answer tells the
      // caller the real place.
      const int at = std::min(index, Count(st));
      Tab tab;
      if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr) tab.text = item->pszText;
      if ((item->mask & TCIF_PARAM) != 0) tab.data = item->lParam;
      st->tabs.insert(st->tabs.begin() + at, std::move(tab));
      // The first tab put into an empty control becomes selected. Otherwise the selection stays on
      // the same tab: with sel 2, an insertion at 1 moves it to 3. If nothing is selected among
      // several tabs, it stays that way.
      if (st->sel < 0 && Count(st) == 1) {
        st->sel = 0;
      } else if (st->sel >= at) {
        ++st->sel;
      }
      InvalidateRow(hwnd, st);
      return at;
    }
    case TCM_DELETEITEM: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= Count(st)) return FALSE;
      st->tabs.erase(st->tabs.begin() + index);
      // Deleting the selected tab leaves none selected, and no neighbour takes over. With sel 3,
      // deleting tab 1 makes it 2, still the same tab.
      if (st->sel == index) {
        st->sel = -1;
      } else if (st->sel > index) {
        --st->sel;
      }
      InvalidateRow(hwnd, st);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      st->tabs.clear();
      st->sel = -1;
      InvalidateRow(hwnd, st);
      return TRUE;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (item == nullptr || index < 0 || index >= Count(st)) return FALSE;
      const Tab& tab = st->tabs[static_cast<std::size_t>(index)];
      if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0) {
        // cchTextMax includes the terminator, so a buffer of 5 takes at most 4 characters and
        // longer text is cut. The check for a positive size keeps the subtraction from going below
        // zero.
        const std::size_t n = std::min<std::size_t>(tab.text.size(), static_cast<std::size_t>(item->cchTextMax - 1));
        std::copy(tab.text.begin(), tab.text.begin() + static_cast<std::ptrdiff_t>(n), item->pszText);
        item->pszText[n] = 0;
      }
      if ((item->mask & TCIF_PARAM) != 0) item->lParam = tab.data;
      return TRUE;
    }
    case TCM_SETITEMW: {
      const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (item == nullptr || index < 0 || index >= Count(st)) return FALSE;
      Tab& tab = st->tabs[static_cast<std::size_t>(index)];
      // Only fields named in the mask change. A null text with TCIF_TEXT set empties the label.
      if ((item->mask & TCIF_TEXT) != 0) tab.text = item->pszText != nullptr ? item->pszText : u"";
      if ((item->mask & TCIF_PARAM) != 0) tab.data = item->lParam;
      InvalidateRow(hwnd, st);
      return TRUE;
    }
    // Answers the plain place in the row, even for the selected tab, which is drawn larger.
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (r == nullptr || index < 0 || index >= Count(st)) return FALSE;
      *r = TabRects(hwnd, st)[static_cast<std::size_t>(index)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (info == nullptr) return -1;
      const int index = HitTest(hwnd, st, info->pt);
      info->flags = index >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
      return index;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      // A nonzero wParam turns a display area into the window rectangle it needs; zero goes the
      // other way.
      if (r != nullptr) Adjust(hwnd, st, wParam != 0, r);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is not requested, so the second press of a quick double click arrives as another
// WM_LBUTTONDOWN and selects like the first.
BOOL RegisterTabControlClass() { return EnsureClass(WC_TABCONTROLW, TabProc, 0, nullptr); }

}  // namespace ctl
