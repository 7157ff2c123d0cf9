/*
 * Runs a list of items with text columns on top of a per-window ListState. ListViewProc hands each
 * message to a helper; drawing, hit tests and rectangle queries work out positions from the same
 * geometry functions, so they agree. Notifications go to the parent through SendMessageW, and its
 * handler may change the list or destroy the window before returning. Code that notifies therefore
 * fetches the state again through Live and checks its index before going on, and must not use an
 * older reference to an item.
 */
#include "platform/wm/ctl_listview.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"

namespace ctl {

namespace {

constexpr COLORREF kGrid = RGB(192, 192, 192);
// Applied wherever a width is stored, which keeps the sums in ColumnLeft small: 256 columns of
// 32767 come to 8,388,352 pixels.
constexpr int kMaxColumnWidth = 32767;
// Limits that keep every row and column position within an int: at most
// 2^19 rows of at most 2048 pixels, 256 columns of at most 32767.
constexpr int kMaxItems = 1 << 19;
// With kMaxItems this bounds a row's offset to 2^19 * 2^11 = 2^30, about half of what an int
// holds.
constexpr int kMaxRowHeight = 2048;
constexpr int kMaxColumns = 256;
// Characters, terminator included, that the parent may write when it supplies a callback text.
constexpr int kCallbackBuffer = 260;

// One cell's text. With callback set, text stays empty and CellText asks the parent at each use,
// so nothing is cached.
struct Text {
  std::u16string text;
  bool callback = false;  // LPSTR_TEXTCALLBACKW: the parent gives it
};

// One row. texts holds at least one entry, since code here reads texts[0] without a check, but it
// may be shorter than the column list; CellText gives an empty text for what lies past its end.
struct Item {
  std::vector<Text> texts;  // [0] the item's own, then the sub-items
  int image = -1;
  LPARAM data = 0;
  // Selection and focus bits, with the number of the state image in the bits under
  // LVIS_STATEIMAGEMASK; 0 there means no state image.
  UINT state = 0;
  int indent = 0;
};

// A report column. A cell's text is found by the column's position in the vector, so inserting or
// deleting a column also has to shift the texts of the items.
struct Column {
  std::u16string text;
  int fmt = LVCFMT_LEFT;
  int width = 0;
  int subItem = 0;
  int image = -1;
  int order = 0;
};

// What one list view remembers between messages. The pen fields describe a press under way:
// pressedColumn is set for the header, tracking and the down fields for the rows, and losing the
// capture cancels either kind.
struct ListState {
  std::vector<Column> columns;
  std::vector<Item> items;
  int top = 0;      // first row shown
  int hscroll = 0;  // pixels scrolled to the left
  // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE.
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  COLORREF back = kFace;
  COLORREF text = kText;
  // CLR_NONE leaves the list's background showing behind the texts.
  COLORREF textBack = CLR_NONE;
  DWORD exStyle = 0;
  HFONT font = nullptr;
  // The pen: a press on a row (the item and column under it, where) or on
  // a header cell.
  bool tracking = false;
  bool clickPending = false;  // an NM_CLICK is due when the pen comes up
  // -1 when the press missed the items; NM_CLICK then reports -1 as well.
  int downItem = -1;
  int downColumn = 0;
  POINT downAt{0, 0};
  int pressedColumn = -1;
  int barsDepth = 0;  // re-entry of UpdateBars through WM_SIZE
};

// ---------------------------------------------------------------------------
// Geometry

UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool Report(HWND hwnd) { return (Style(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }
int Count(const ListState* st) { return static_cast<int>(st->items.size()); }
bool ValidItem(const ListState* st, int i) { return i >= 0 && i < Count(st); }

RECT Client(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc;
}

// The state pointer while the window lives (a notification may have
// destroyed it).
ListState* Live(HWND hwnd) { return IsWindow(hwnd) ? StateOf<ListState>(hwnd) : nullptr; }

// A missing list measures 0 by 0, so the layout code can add the sizes without asking whether
// there are images.
SIZE ImageSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (list == nullptr || !ImageList_GetIconSize(list, &cx, &cy)) return SIZE{0, 0};
  return SIZE{cx, cy};
}

// The images of the rows: the small ones, or the normal ones in icon view.
HIMAGELIST RowImages(HWND hwnd, const ListState* st) {
  return (Style(hwnd) & LVS_TYPEMASK) == LVS_ICON ? st->images[LVSIL_NORMAL] : st->images[LVSIL_SMALL];
}

int CheckBoxSize() { return ScaleX(13); }

bool HasStateImages(const ListState* st) {
  return st->images[LVSIL_STATE] != nullptr || (st->exStyle & LVS_EX_CHECKBOXES) != 0;
}

// A state image list decides the size when there is one; the drawn check box counts only without
// it. PaintItem chooses between them in the same order.
SIZE StateSize(const ListState* st) {
  if (st->images[LVSIL_STATE] != nullptr) return ImageSize(st->images[LVSIL_STATE]);
  if ((st->exStyle & LVS_EX_CHECKBOXES) != 0) return SIZE{CheckBoxSize(), CheckBoxSize()};
  return SIZE{0, 0};
}

// 0 outside the report view or with LVS_NOCOLUMNHEADER, so callers can add it without a test and
// the rows then start at the top edge.
int HeaderHeight(HWND hwnd, const ListState* st) {
  if (!Report(hwnd) || (Style(hwnd) & LVS_NOCOLUMNHEADER) != 0) return 0;
  return LineHeight(st->font) + ScaleY(4);
}

// The tallest of the text line, the row image and the state image. All rows share this height,
// which is what lets positions be found by multiplying and dividing.
int RowHeight(HWND hwnd, const ListState* st) {
  int h = LineHeight(st->font) + ScaleY(2);
  h = std::max(h, static_cast<int>(ImageSize(RowImages(hwnd, st)).cy));
  h = std::max(h, static_cast<int>(StateSize(st).cy));
  return std::min(h, kMaxRowHeight);
}

// Rows that fit wholly under the header.
int FullRows(HWND hwnd, const ListState* st) {
  const RECT rc = Client(hwnd);
  // A client 200 pixels high with a header of 20 and rows of 18 gives 10. The result is 0 when not
  // one row fits, for instance when the header is taller than the client area.
  return std::max(0, static_cast<int>(rc.bottom - rc.top - HeaderHeight(hwnd, st)) / RowHeight(hwnd, st));
}

// At least 1, so that paging and EnsureVisible still move in a window too low for a whole row.
int PageRows(HWND hwnd, const ListState* st) { return std::max(1, FullRows(hwnd, st)); }

// Columns as shown: the report view's, or one as wide as the client area.
int ColumnCount(HWND hwnd, const ListState* st) { return Report(hwnd) ? static_cast<int>(st->columns.size()) : 1; }

// In the report view c must be a valid column, as it is not checked here. The other views have a
// single column that follows the client width.
int ColumnWidth(HWND hwnd, const ListState* st, int c) {
  if (!Report(hwnd)) return Client(hwnd).right;
  return st->columns[static_cast<std::size_t>(c)].width;
}

// Left edge of column c in row coordinates (before horizontal scrolling).
int ColumnLeft(HWND hwnd, const ListState* st, int c) {
  int x = 0;
  // c may equal the number of columns; the sum is then the full width, which TotalWidth relies on.
  for (int i = 0; i < c; ++i) x += ColumnWidth(hwnd, st, i);
  return x;
}

int TotalWidth(HWND hwnd, const ListState* st) { return ColumnLeft(hwnd, st, ColumnCount(hwnd, st)); }

// The column under client x, -1 for none.
int ColumnAt(HWND hwnd, const ListState* st, int x) {
  // With hscroll 30 and widths 100 and 50, column 0 covers x from -30 to 69 and column 1 from 70
  // to 119. A column of width 0 is never hit.
  int left = -st->hscroll;
  for (int c = 0; c < ColumnCount(hwnd, st); ++c) {
    const int w = ColumnWidth(hwnd, st, c);
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return -1;
}

// The rectangle in client coordinates. Rows above top get a negative y, and the width is that of
// the columns, not of the window.
RECT RowRect(HWND hwnd, const ListState* st, int i) {
  const int h = RowHeight(hwnd, st);
  const int y = HeaderHeight(hwnd, st) + (i - st->top) * h;
  return RECT{-st->hscroll, y, TotalWidth(hwnd, st) - st->hscroll, y + h};
}

RECT CellRect(HWND hwnd, const ListState* st, int i, int c) {
  const RECT row = RowRect(hwnd, st, i);
  const int left = ColumnLeft(hwnd, st, c) - st->hscroll;
  return RECT{left, row.top, left + ColumnWidth(hwnd, st, c), row.bottom};
}

// The parts of an item's first cell: state image, image, label.
struct FirstCell {
  RECT state;
  RECT icon;
  RECT label;
};

// Lays the parts out from left to right: margin, indent in image widths, state image, image,
// label. With a margin of 2, indent 1, images 16 wide and a check box of 13, the state part runs
// from 18 to 31, the image to 47, and the label takes the rest.
FirstCell PartsOf(HWND hwnd, const ListState* st, int i) {
  const RECT cell = CellRect(hwnd, st, i, 0);
  FirstCell p{};
  int x = cell.left + ScaleX(2);
  const SIZE image = ImageSize(RowImages(hwnd, st));
  x += st->items[static_cast<std::size_t>(i)].indent * image.cx;
  const SIZE state = StateSize(st);
  p.state = RECT{x, cell.top, x + state.cx, cell.bottom};
  x += state.cx;
  p.icon = RECT{x, cell.top, x + image.cx, cell.bottom};
  x += image.cx;
  // In a narrow column the images may pass its right edge; the label then becomes empty rather
  // than inverted.
  p.label = RECT{std::min<LONG>(x, cell.right), cell.top, cell.right, cell.bottom};
  return p;
}

// ---------------------------------------------------------------------------
// Notifications

LRESULT Send(HWND hwnd, NMHDR* hdr, UINT code) {
  // Without a parent the answer is 0, which for LVN_ITEMCHANGING means that the change is allowed.
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return 0;
  hdr->hwndFrom = hwnd;
  hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  hdr->code = code;
  return SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

// Returns the parent's answer. The callers in this list that ask permission treat anything but 0
// as a refusal; the others ignore it.
LRESULT ListNote(HWND hwnd, UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed, LPARAM data,
                 POINT at = POINT{0, 0}) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = data;
  nm.ptAction = at;
  return Send(hwnd, &nm.hdr, code);
}

void Activation(HWND hwnd, UINT code, int item, int subItem, POINT at) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = at;
  Send(hwnd, &nm.hdr, code);
}

void Plain(HWND hwnd, UINT code) {
  NMHDR hdr{};
  Send(hwnd, &hdr, code);
}

// The text of item i, column c (the parent's for callback texts).
std::u16string CellText(HWND hwnd, int i, int c) {
  // The text comes back as a copy, so it outlives whatever the parent does to the list. Bad rows
  // and columns give an empty text.
  ListState* st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i) || c < 0) return std::u16string();
  const Item& item = st->items[static_cast<std::size_t>(i)];
  if (static_cast<std::size_t>(c) >= item.texts.size()) return std::u16string();
  const Text& t = item.texts[static_cast<std::size_t>(c)];
  if (!t.callback) return t.text;
  WCHAR buf[kCallbackBuffer] = {};
  NMLVDISPINFOW di{};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.iSubItem = c;
  di.item.pszText = buf;
  di.item.cchTextMax = kCallbackBuffer;
  di.item.lParam = item.data;
  // The item's data was put in before this call. Afterwards neither st nor item is read, as both
  // may be gone.
  Send(hwnd, &di.hdr, LVN_GETDISPINFOW);
  // The parent may point at a text of its own instead of filling the buffer.
  LPCWSTR s = di.item.pszText != nullptr && di.item.pszText != LPSTR_TEXTCALLBACKW ? di.item.pszText : buf;
  // The parent may have filled the buffer to its end without a terminator.
  if (s == buf) buf[kCallbackBuffer - 1] = 0;
  return std::u16string(s);
}

// ---------------------------------------------------------------------------
// Scrolling

void ClampScroll(HWND hwnd, ListState* st) {
  // Uses FullRows, so the last item can be scrolled wholly into view: 50 items with 10 full rows
  // allow top up to 40. A list that fits goes back to 0.
  st->top = std::clamp(st->top, 0, std::max(0, Count(st) - FullRows(hwnd, st)));
  const RECT rc = Client(hwnd);
  st->hscroll = std::clamp(st->hscroll, 0, std::max(0, TotalWidth(hwnd, st) - static_cast<int>(rc.right)));
}

void UpdateBars(HWND hwnd, ListState* st) {
  // A bar narrows the client area, which may call for the other bar; a few
  // rounds settle it.
  if (st->barsDepth > 0) return;
  // SetScrollInfo can resize the client area and send WM_SIZE, which leads back here through
  // Changed. The inner call returns at the test above, and this loop does the settling.
  ++st->barsDepth;
  // With LVS_NOSCROLL the loop is skipped, but the position is still clamped below.
  const bool bars = (Style(hwnd) & LVS_NOSCROLL) == 0;
  for (int round = 0; round < 3 && bars; ++round) {
    const UINT before = Style(hwnd) & (WS_HSCROLL | WS_VSCROLL);
    ClampScroll(hwnd, st);
    // The range includes its end, hence Count - 1: 10 items with a page of 10 give 0 to 9, which
    // fits the page and needs no bar.
    SCROLLINFO v{sizeof(SCROLLINFO),
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(0, Count(st) - 1),
                 static_cast<UINT>(FullRows(hwnd, st)),
                 st->top,
                 0};
    SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
    const RECT rc = Client(hwnd);
    SCROLLINFO h{sizeof(SCROLLINFO),
                 SIF_RANGE | SIF_PAGE | SIF_POS,
                 0,
                 std::max(0, TotalWidth(hwnd, st) - 1),
                 static_cast<UINT>(std::max(0L, static_cast<long>(rc.right))),
                 st->hscroll,
                 0};
    SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
    // Both bars stayed as they were, so the client area kept its size and the figures just set are
    // right.
    if ((Style(hwnd) & (WS_HSCROLL | WS_VSCROLL)) == before) break;
  }
  // The last round may have shown or hidden a bar after its own clamp.
  ClampScroll(hwnd, st);
  --st->barsDepth;
}

// For changes that move the layout. A change inside one row needs only InvalidateItem.
void Changed(HWND hwnd, ListState* st) {
  UpdateBars(hwnd, st);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void InvalidateItem(HWND hwnd, const ListState* st, int i) {
  RECT r = RowRect(hwnd, st, i);
  // Widened to the client area, because the columns may end before its right edge or begin left of
  // it.
  r.left = 0;
  r.right = Client(hwnd).right;
  InvalidateRect(hwnd, &r, TRUE);
}

// Scrolls so that row i is wholly shown (or, with partial, at least in part).
void EnsureVisible(HWND hwnd, ListState* st, int i, bool partial) {
  if (!ValidItem(st, i)) return;
  const int full = PageRows(hwnd, st);
  // With partial, the row just below the last whole one is accepted too, as the bottom edge may be
  // cutting it.
  if (partial && i >= st->top && i <= st->top + FullRows(hwnd, st)) return;
  const int before = st->top;
  if (i < st->top) st->top = i;
  // With top 5 and 10 full rows, item 15 gives top 6, which makes it the last whole row.
  if (i >= st->top + full) st->top = i - full + 1;
  if (st->top != before) Changed(hwnd, st);
}

void Scroll(HWND hwnd, ListState* st, int bar, int code) {
  if (code == SB_ENDSCROLL) return;
  // The thumb position is fetched here because the scroll message carries only 16 bits of it, too
  // few for lists of more than 65535 rows.
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &si);
  if (bar == SB_VERT) {
    st->top = ScrollTarget(code, si.nTrackPos, st->top, 1, PageRows(hwnd, st), Count(st));
  } else {
    const RECT rc = Client(hwnd);
    st->hscroll = ScrollTarget(code, si.nTrackPos, st->hscroll, ScaleX(8), std::max(1L, static_cast<long>(rc.right)),
                               TotalWidth(hwnd, st));
  }
  // The new position is clamped here, and the thumb is moved to match it.
  Changed(hwnd, st);
}

// ---------------------------------------------------------------------------
// State changes

// Changes the state bits of item i under mask, with LVN_ITEMCHANGING (which
// may refuse it) and LVN_ITEMCHANGED. Gaining the focus takes it from the
// item that had it; with LVS_SINGLESEL gaining the selection takes it from
// the others. False when refused, or the item is gone.
bool ChangeState(HWND hwnd, int i, UINT state, UINT mask) {
  // Works in a fixed order: ask the parent, take bits from other items, look the item up again,
  // store, report. Each step that notifies may invalidate st, so the order and the lookups belong
  // together.
  ListState* st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i)) return false;
  const UINT old = st->items[static_cast<std::size_t>(i)].state;
  // Bits outside mask are kept. An item that is selected, given state LVIS_FOCUSED under a mask of
  // both bits, ends up focused and no longer selected.
  const UINT now = (old & ~mask) | (state & mask);
  // Nothing to change counts as success and sends no notification.
  if (now == old) return true;
  const LPARAM data = st->items[static_cast<std::size_t>(i)].data;
  if (ListNote(hwnd, LVN_ITEMCHANGING, i, 0, now, old, LVIF_STATE, data) != 0) return false;
  const UINT gained = now & ~old;
  const bool single = (Style(hwnd) & LVS_SINGLESEL) != 0;
  const bool takes = (gained & LVIS_FOCUSED) != 0 || ((gained & LVIS_SELECTED) != 0 && single);
  // The state is fetched again at each turn, since every drop below notifies the parent.
  for (int j = 0; takes && (st = Live(hwnd)) != nullptr && j < Count(st); ++j) {
    if (j == i) continue;
    const UINT other = st->items[static_cast<std::size_t>(j)].state;
    UINT drop = 0;
    if ((gained & LVIS_FOCUSED) != 0 && (other & LVIS_FOCUSED) != 0) drop |= LVIS_FOCUSED;
    if ((gained & LVIS_SELECTED) != 0 && single && (other & LVIS_SELECTED) != 0) drop |= LVIS_SELECTED;
    // Clearing bits gains none, so the inner call does not search for others to clear and the
    // recursion stops there.
    if (drop != 0) ChangeState(hwnd, j, 0, drop);
  }
  st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i)) return false;
  Item& item = st->items[static_cast<std::size_t>(i)];
  const UINT before = item.state;
  // Worked out again from the present state rather than taken from now, so that other bits a
  // handler changed meanwhile are not lost.
  item.state = (before & ~mask) | (state & mask);
  const UINT after = item.state;
  InvalidateItem(hwnd, st, i);
  // The last use of item; the parent may remove it while handling this.
  ListNote(hwnd, LVN_ITEMCHANGED, i, 0, after, before, LVIF_STATE, item.data);
  return true;
}

// The first item with the focus bit, -1 for none. It is searched for on each call, so there is no
// stored index to keep in step when rows move.
int Focused(const ListState* st) {
  for (int i = 0; i < Count(st); ++i) {
    if ((st->items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) != 0) return i;
  }
  return -1;
}

// The user chose item i: it alone is selected, and it has the focus.
void ChooseOnly(HWND hwnd, int i) {
  // The others are cleared before i is selected. The end of the list is tested afresh at each turn
  // because ChangeState notifies the parent, who may delete items.
  for (int j = 0;; ++j) {
    ListState* st = Live(hwnd);
    if (st == nullptr || j >= Count(st)) break;
    if (j != i && (st->items[static_cast<std::size_t>(j)].state & LVIS_SELECTED) != 0) {
      ChangeState(hwnd, j, 0, LVIS_SELECTED);
    }
  }
  // -1 comes from a press beside the items: it clears the selection but leaves the focus where it
  // was.
  if (i < 0) return;
  ChangeState(hwnd, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (ListState* st = Live(hwnd)) EnsureVisible(hwnd, st, i, false);
}

// A check box item's state image goes between 1 (clear) and 2 (checked).
void ToggleCheck(HWND hwnd, int i) {
  ListState* st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i) || (st->exStyle & LVS_EX_CHECKBOXES) == 0) return;
  // The number sits above the low 12 bits: state 0x2000 gives 2, which turns into 1, and both 0
  // and 1 turn into 2.
  const UINT image = (st->items[static_cast<std::size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12;
  ChangeState(hwnd, i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
}

// ---------------------------------------------------------------------------
// Items

int TextOrder(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()); }

// LPSTR_TEXTCALLBACKW is a marker, not the address of a string, so it has to be recognised before
// s is read. A null s gives an empty text.
Text TextFrom(LPCWSTR s) {
  Text t;
  if (s == LPSTR_TEXTCALLBACKW) {
    t.callback = true;
  } else if (s != nullptr) {
    t.text = s;
  }
  return t;
}

// Grows texts as needed, leaving empty texts in between. c must be checked by the caller; SetItem
// holds it below kMaxColumns.
void SetText(Item* item, int c, LPCWSTR s) {
  if (item->texts.size() <= static_cast<std::size_t>(c)) item->texts.resize(static_cast<std::size_t>(c) + 1);
  item->texts[static_cast<std::size_t>(c)] = TextFrom(s);
}

int InsertItem(HWND hwnd, ListState* st, const LVITEMW* lv) {
  // Sub-items are not inserted but set later with SetItem. A full list or a negative position also
  // gives -1.
  if (lv == nullptr || lv->iSubItem != 0 || lv->iItem < 0 || Count(st) >= kMaxItems) return -1;
  Item item;
  item.texts.resize(1);
  if ((lv->mask & LVIF_TEXT) != 0) item.texts[0] = TextFrom(lv->pszText);
  if ((lv->mask & LVIF_IMAGE) != 0) item.image = lv->iImage;
  if ((lv->mask & LVIF_PARAM) != 0) item.data = lv->lParam;
  // Bounded because PartsOf multiplies it by the image width.
  if ((lv->mask & LVIF_INDENT) != 0) item.indent = std::clamp(lv->iIndent, 0, 64);
  if ((lv->mask & LVIF_STATE) != 0) item.state = lv->state & lv->stateMask;
  // With check boxes on, an item that brings no state image starts out clear, as SetExtendedStyle
  // does for items already there.
  if ((st->exStyle & LVS_EX_CHECKBOXES) != 0 && (item.state & LVIS_STATEIMAGEMASK) == 0) {
    item.state |= INDEXTOSTATEIMAGEMASK(1);
  }
  // A position past the end appends.
  int at = std::min(lv->iItem, Count(st));
  const UINT sort = Style(hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
  // A callback text is not known here, so such an item stays at the position asked for, even in a
  // sorted list.
  if (sort != 0 && !item.texts[0].callback) {
    const bool up = (sort & LVS_SORTASCENDING) != 0;
    at = 0;
    while (at < Count(st)) {
      const int order = TextOrder(st->items[static_cast<std::size_t>(at)].texts[0].text, item.texts[0].text);
      // Only a strictly later text stops the search, so equal ones follow those already there:
      // adding "Pear" to "apple", "pear" in ascending order gives position 2.
      if (up ? order > 0 : order < 0) break;
      ++at;
    }
  }
  const UINT gained = item.state & (LVIS_SELECTED | LVIS_FOCUSED);
  st->items.insert(st->items.begin() + at, std::move(item));
  // One focused item, and one selected with LVS_SINGLESEL.
  const bool single = (Style(hwnd) & LVS_SINGLESEL) != 0;
  for (int j = 0; gained != 0 && j < Count(st); ++j) {
    if (j == at) continue;
    // The bits are taken away directly, so unlike ChangeState this sends no notifications for the
    // items that lose them.
    UINT& s = st->items[static_cast<std::size_t>(j)].state;
    if ((gained & LVIS_FOCUSED) != 0) s &= ~LVIS_FOCUSED;
    if ((gained & LVIS_SELECTED) != 0 && single) s &= ~LVIS_SELECTED;
  }
  Changed(hwnd, st);
  // Sent once the item is in place and the bars are settled, so that the parent can already work
  // with it. st is not used afterwards.
  ListNote(hwnd, LVN_INSERTITEM, at, 0, 0, 0, 0, 0);
  return at;
}

// Sets what lv says of item lv->iItem (sub-items: only their text).
bool SetItem(HWND hwnd, const LVITEMW* lv) {
  ListState* st = Live(hwnd);
  if (st == nullptr || lv == nullptr || !ValidItem(st, lv->iItem) || lv->iSubItem < 0 || lv->iSubItem >= kMaxColumns) {
    return false;
  }
  const int i = lv->iItem;
  if (lv->iSubItem > 0) {
    // A sub-item call without a text succeeds only if it asked for nothing beyond the image, and
    // it changes nothing.
    if ((lv->mask & LVIF_TEXT) == 0) return (lv->mask & ~(LVIF_TEXT | LVIF_IMAGE)) == 0;
    // A sub-item's text is replaced without asking or telling the parent.
    SetText(&st->items[static_cast<std::size_t>(i)], lv->iSubItem, lv->pszText);
    InvalidateItem(hwnd, st, i);
    return true;
  }
  // The state is left out because ChangeState, called last, sends its own pair of notifications.
  const UINT changed = lv->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
  if (changed != 0) {
    const LPARAM data = st->items[static_cast<std::size_t>(i)].data;
    // A refusal ends the whole call, so a state change in the same request is not made either.
    if (ListNote(hwnd, LVN_ITEMCHANGING, i, 0, 0, 0, changed, data) != 0) return false;
    st = Live(hwnd);
    if (st == nullptr || !ValidItem(st, i)) return false;
    Item& item = st->items[static_cast<std::size_t>(i)];
    if ((lv->mask & LVIF_TEXT) != 0) SetText(&item, 0, lv->pszText);
    if ((lv->mask & LVIF_IMAGE) != 0) item.image = lv->iImage;
    if ((lv->mask & LVIF_PARAM) != 0) item.data = lv->lParam;
    if ((lv->mask & LVIF_INDENT) != 0) item.indent = std::clamp(lv->iIndent, 0, 64);
    InvalidateItem(hwnd, st, i);
    ListNote(hwnd, LVN_ITEMCHANGED, i, 0, 0, 0, changed, item.data);
  }
  // Goes by index, since the notification above may have moved or removed the item; ChangeState
  // checks it again.
  if ((lv->mask & LVIF_STATE) != 0) return ChangeState(hwnd, i, lv->state, lv->stateMask);
  return true;
}

// Copies a text into the caller's buffer of max characters; the length copied.
int CopyText(const std::u16string& s, LPWSTR buf, int max) {
  if (buf == nullptr || max <= 0) return 0;
  // One place is kept for the terminator: a text of 8 characters with max 5 copies 4 and returns
  // 4.
  const int n = std::min(static_cast<int>(s.size()), max - 1);
  std::copy(s.begin(), s.begin() + n, buf);
  buf[n] = 0;
  return n;
}

bool GetItem(HWND hwnd, LVITEMW* lv) {
  ListState* st = Live(hwnd);
  if (st == nullptr || lv == nullptr || !ValidItem(st, lv->iItem) || lv->iSubItem < 0) return false;
  const Item& item = st->items[static_cast<std::size_t>(lv->iItem)];
  // Sub-items have no image of their own, so they report -1.
  if ((lv->mask & LVIF_IMAGE) != 0) lv->iImage = lv->iSubItem == 0 ? item.image : -1;
  if (lv->iSubItem == 0) {
    if ((lv->mask & LVIF_PARAM) != 0) lv->lParam = item.data;
    if ((lv->mask & LVIF_STATE) != 0) lv->state = item.state & lv->stateMask;
    if ((lv->mask & LVIF_INDENT) != 0) lv->iIndent = item.indent;
  }
  // Comes last, because CellText may ask the parent and item must not be read after that.
  if ((lv->mask & LVIF_TEXT) != 0) CopyText(CellText(hwnd, lv->iItem, lv->iSubItem), lv->pszText, lv->cchTextMax);
  return true;
}

bool DeleteItem(HWND hwnd, int i) {
  ListState* st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i)) return false;
  // Sent while the item still exists, so the parent can look it up and release what its data value
  // refers to.
  ListNote(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, st->items[static_cast<std::size_t>(i)].data);
  st = Live(hwnd);
  // The parent may have deleted rows itself meanwhile; an index that is no longer valid stops the
  // call here.
  if (st == nullptr || !ValidItem(st, i)) return false;
  st->items.erase(st->items.begin() + i);
  Changed(hwnd, st);
  return true;
}

void DeleteAll(HWND hwnd) {
  ListState* st = Live(hwnd);
  if (st == nullptr || st->items.empty()) return;
  // An answer other than 0 means the parent wants no LVN_DELETEITEM for the single items.
  const bool quiet = ListNote(hwnd, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) != 0;
  for (int i = 0; !quiet; ++i) {
    st = Live(hwnd);
    if (st == nullptr || i >= Count(st)) break;
    ListNote(hwnd, LVN_DELETEITEM, i, 0, 0, 0, 0, st->items[static_cast<std::size_t>(i)].data);
  }
  // The notifications run with the items still in place; they are removed together only now.
  st = Live(hwnd);
  if (st == nullptr) return;
  st->items.clear();
  st->top = 0;
  Changed(hwnd, st);
}

// Sorts with the caller's comparison of data values (or indexes). The list
// is left alone while the comparisons run, so a comparison that reads the
// list sees it whole; one that changes it cancels the sort.
bool Sort(HWND hwnd, PFNLVCOMPARE compare, LPARAM sortParam, bool byIndex) {
  ListState* st = Live(hwnd);
  if (st == nullptr || compare == nullptr) return false;
  const int n = Count(st);
  // The values to compare are copied out first, so the sort itself does not read the items while
  // the caller's function runs.
  std::vector<LPARAM> keys(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    keys[static_cast<std::size_t>(i)] = byIndex ? i : st->items[static_cast<std::size_t>(i)].data;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Sorts positions, not items: data values 30, 10, 20 give the order 1, 2, 0. Being stable, it
  // leaves items that compare equal in their present order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return compare(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)], sortParam) < 0;
  });
  st = Live(hwnd);
  // With a different count, order could point past the end or miss rows, so the list is left as it
  // is.
  if (st == nullptr || Count(st) != n) return false;
  std::vector<Item> sorted;
  sorted.reserve(static_cast<std::size_t>(n));
  // order names each position exactly once, so no item is moved from twice. State bits travel with
  // their items, which keeps selection and focus on the same ones.
  for (int k : order) sorted.push_back(std::move(st->items[static_cast<std::size_t>(k)]));
  st->items = std::move(sorted);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

int NextItem(const ListState* st, int start, UINT flags) {
  const UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  // An item must have all the wanted bits; with none wanted, each item matches.
  const auto matches = [&](int i) { return (st->items[static_cast<std::size_t>(i)].state & want) == want; };
  // Rows have no neighbours to the left or right in this one-dimensional list.
  if ((flags & (LVNI_TOLEFT | LVNI_TORIGHT)) != 0) return -1;
  if ((flags & LVNI_ABOVE) != 0) {
    // Searches upwards from the row before start. The limit holds a start past the end within the
    // list.
    for (int i = std::min(start, Count(st)) - 1; i >= 0; --i) {
      if (matches(i)) return i;
    }
    return -1;
  }
  // Searches downwards from the row after start, so -1 begins with row 0 and passing the last
  // result back finds the next one.
  for (int i = std::max(start + 1, 0); i < Count(st); ++i) {
    if (matches(i)) return i;
  }
  return -1;
}

int FindItem(HWND hwnd, int start, const LVFINDINFOW* fi) {
  ListState* st = Live(hwnd);
  if (st == nullptr || fi == nullptr) return -1;
  const int n = Count(st);
  if (start < -1 || start >= n) start = -1;
  // With 5 items and start 1, the plain search takes 3 steps (2, 3, 4) and the wrapping one 5 (2,
  // 3, 4, 0, 1). An empty list gives 0 steps either way, so the remainder below never divides by
  // 0.
  const int steps = (fi->flags & LVFI_WRAP) != 0 ? n : n - 1 - start;
  const std::u16string want = fi->psz != nullptr ? fi->psz : u"";
  for (int k = 1; k <= steps; ++k) {
    const int i = (start + k) % n;
    st = Live(hwnd);
    // CellText may have called the parent on the previous turn, so the list is looked at afresh.
    if (st == nullptr || i >= Count(st)) return -1;
    // A search by data value takes precedence; the text flags are then ignored.
    if ((fi->flags & LVFI_PARAM) != 0) {
      if (st->items[static_cast<std::size_t>(i)].data == fi->lParam) return i;
      continue;
    }
    if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) == 0) continue;
    const std::u16string text = CellText(hwnd, i, 0);
    if ((fi->flags & LVFI_PARTIAL) != 0) {
      if (text.size() >= want.size() && _wcsnicmp(text.c_str(), want.c_str(), want.size()) == 0) return i;
    } else if (_wcsicmp(text.c_str(), want.c_str()) == 0) {
      return i;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Columns

int InsertColumn(HWND hwnd, ListState* st, int at, const LVCOLUMNW* lc) {
  // At most kMaxColumns columns, and no negative position; either gives -1.
  if (lc == nullptr || at < 0 || static_cast<int>(st->columns.size()) >= kMaxColumns) return -1;
  Column col;
  if ((lc->mask & LVCF_FMT) != 0) col.fmt = lc->fmt;
  if ((lc->mask & LVCF_WIDTH) != 0) col.width = std::clamp(lc->cx, 0, kMaxColumnWidth);
  if ((lc->mask & LVCF_TEXT) != 0 && lc->pszText != nullptr) col.text = lc->pszText;
  if ((lc->mask & LVCF_IMAGE) != 0) col.image = lc->iImage;
  // A position past the end appends, and this corrected value serves as the default for subItem
  // and order.
  at = std::min(at, static_cast<int>(st->columns.size()));
  col.subItem = (lc->mask & LVCF_SUBITEM) != 0 ? lc->iSubItem : at;
  col.order = (lc->mask & LVCF_ORDER) != 0 ? lc->iOrder : at;
  st->columns.insert(st->columns.begin() + at, std::move(col));
  // Sub-items follow their columns.
  if (st->columns.size() > 1) {
    // Skipped for the very first column, which takes over the texts the items already have.
    // Otherwise a column put in at 1 turns the texts "a", "b" into "a", "", "b"; items with fewer
    // texts need no shift.
    for (Item& item : st->items) {
      if (item.texts.size() > static_cast<std::size_t>(at)) item.texts.insert(item.texts.begin() + at, Text{});
    }
  }
  Changed(hwnd, st);
  return at;
}

bool DeleteColumn(HWND hwnd, ListState* st, int c) {
  if (c < 0 || c >= static_cast<int>(st->columns.size())) return false;
  st->columns.erase(st->columns.begin() + c);
  for (Item& item : st->items) {
    if (item.texts.size() > static_cast<std::size_t>(c)) item.texts.erase(item.texts.begin() + c);
    // Deleting the only column would leave an item without texts, and texts[0] must exist.
    if (item.texts.empty()) item.texts.resize(1);
  }
  Changed(hwnd, st);
  return true;
}

// The width that shows the longest text of column c. c must be valid on entry, and the caller has
// to fetch the state again afterwards, as callback texts are asked from the parent on the way.
int AutoWidth(HWND hwnd, int c, bool withHeading) {
  ListState* st = Live(hwnd);
  if (st == nullptr) return 0;
  const int pad = ScaleX(12);
  int w = 0;
  if (withHeading) {
    const std::u16string& h = st->columns[static_cast<std::size_t>(c)].text;
    w = TextWidth(st->font, h.c_str(), static_cast<int>(h.size())) + pad;
  }
  // The first column also holds the state image and the image ahead of its text.
  const int extra = c == 0 ? ScaleX(2) + StateSize(st).cx + ImageSize(RowImages(hwnd, st)).cx : 0;
  for (int i = 0;; ++i) {
    // The text is fetched before the end of the list is tested, as fetching may change the list.
    // One past the end gives an empty text, and the loop then stops.
    const std::u16string t = CellText(hwnd, i, c);
    st = Live(hwnd);
    if (st == nullptr || i >= Count(st)) break;
    w = std::max(w, extra + TextWidth(st->font, t.c_str(), static_cast<int>(t.size())) + pad);
  }
  if (withHeading && st != nullptr && c == static_cast<int>(st->columns.size()) - 1) {
    // Sized by its heading, the last column also reaches to the right edge: in a client 300 wide,
    // a column that begins at 220 gets at least 80.
    w = std::max(w, static_cast<int>(Client(hwnd).right) - ColumnLeft(hwnd, st, c));
  }
  return std::min(w, kMaxColumnWidth);
}

bool SetColumnWidth(HWND hwnd, int c, int width) {
  ListState* st = Live(hwnd);
  if (st == nullptr || !Report(hwnd) || c < 0 || c >= static_cast<int>(st->columns.size())) return false;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    // The two special widths are negative, so they must be replaced before the clamp below would
    // turn them into 0.
    width = AutoWidth(hwnd, c, width == LVSCW_AUTOSIZE_USEHEADER);
    st = Live(hwnd);
    if (st == nullptr || c >= static_cast<int>(st->columns.size())) return false;
  }
  st->columns[static_cast<std::size_t>(c)].width = std::clamp(width, 0, kMaxColumnWidth);
  Changed(hwnd, st);
  return true;
}

// ---------------------------------------------------------------------------
// Hit tests and rectangles

int HitTest(HWND hwnd, ListState* st, LVHITTESTINFO* info, bool subItem) {
  if (info == nullptr) return -1;
  const RECT rc = Client(hwnd);
  const POINT p = info->pt;
  info->flags = 0;
  info->iItem = -1;
  info->iSubItem = 0;
  if (p.y < rc.top) info->flags |= LVHT_ABOVE;
  if (p.y >= rc.bottom) info->flags |= LVHT_BELOW;
  if (p.x < rc.left) info->flags |= LVHT_TOLEFT;
  if (p.x >= rc.right) info->flags |= LVHT_TORIGHT;
  // A point outside the client area gets only its direction flags, possibly two of them at a
  // corner, and no item.
  if (info->flags != 0) return -1;
  const int header = HeaderHeight(hwnd, st);
  const int column = ColumnAt(hwnd, st, p.x);
  // A point on the header counts as no row. With a header of 20, rows of 18 and top 4, y 60 gives
  // 4 + 40 / 18 = 6.
  const int i = p.y < header ? -1 : st->top + (p.y - header) / RowHeight(hwnd, st);
  if (column < 0 || !ValidItem(st, i)) {
    info->flags = LVHT_NOWHERE;
    return -1;
  }
  const FirstCell parts = PartsOf(hwnd, st, i);
  // The parts are tested from left to right. Whatever is not on an image counts as the label, the
  // margin and the other columns included.
  if (column == 0 && HasStateImages(st) && p.x >= parts.state.left && p.x < parts.state.right) {
    info->flags = LVHT_ONITEMSTATEICON;
  } else if (column == 0 && p.x >= parts.icon.left && p.x < parts.icon.right) {
    info->flags = LVHT_ONITEMICON;
  } else {
    info->flags = LVHT_ONITEMLABEL;
  }
  info->iItem = i;
  // A plain hit test leaves iSubItem at 0.
  if (subItem) info->iSubItem = column;
  return i;
}

// code picks the part wanted. For a row scrolled out of view the rectangle lies outside the client
// area; an unknown code leaves out untouched.
bool ItemRect(HWND hwnd, ListState* st, int i, int code, RECT* out) {
  if (out == nullptr || !ValidItem(st, i)) return false;
  const FirstCell parts = PartsOf(hwnd, st, i);
  switch (code) {
    case LVIR_BOUNDS:
      *out = RowRect(hwnd, st, i);
      return true;
    case LVIR_ICON:
      *out = parts.icon;
      return true;
    case LVIR_LABEL:
      *out = parts.label;
      return true;
    case LVIR_SELECTBOUNDS:
      // What the highlight may cover: the whole row, or the first cell from its image on, without
      // the state image.
      if ((st->exStyle & LVS_EX_FULLROWSELECT) != 0) {
        *out = RowRect(hwnd, st, i);
      } else {
        *out = RECT{parts.icon.left, parts.label.top, parts.label.right, parts.label.bottom};
      }
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Drawing

// Fills r limited to clip.
void FillIn(HDC dc, RECT r, const RECT& clip, COLORREF color) {
  r.left = std::max(r.left, clip.left);
  r.top = std::max(r.top, clip.top);
  r.right = std::min(r.right, clip.right);
  r.bottom = std::min(r.bottom, clip.bottom);
  // Where r and clip do not meet, the limits cross and nothing is drawn.
  if (r.left < r.right && r.top < r.bottom) FillSolid(dc, r, color);
}

// A dotted frame just inside r, limited to clip.
void DottedFrame(HDC dc, const RECT& r, const RECT& clip, COLORREF color) {
  const auto dot = [&](int x, int y) {
    // Each dot is tested by itself, so a frame that is partly scrolled out keeps its pattern and
    // does not spill onto the header.
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) SetPixel(dc, x, y, color);
  };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

// The check box of state image 1 (clear) or 2 (checked), centred in r.
void CheckBox(HDC dc, const RECT& r, const RECT& clip, bool checked, COLORREF ink) {
  // Drawn from plain fills that are each limited to clip, so that a narrow column cuts the box
  // cleanly.
  const int s = CheckBoxSize();
  const int x = r.left + (r.right - r.left - s) / 2;
  const int y = r.top + (r.bottom - r.top - s) / 2;
  const RECT box{x, y, x + s, y + s};
  FillIn(dc, box, clip, kFace);
  FillIn(dc, RECT{box.left, box.top, box.right, box.top + 1}, clip, ink);
  FillIn(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, clip, ink);
  FillIn(dc, RECT{box.left, box.top, box.left + 1, box.bottom}, clip, ink);
  FillIn(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, clip, ink);
  if (!checked) return;
  // A tick: down from the left third to the bottom middle, then up to the
  // top right, two pixels thick.
  const int t = std::max(1, s / 7);
  // For a box of 13 pixels the tick goes from (3, 6) down to (5, 9) and up to (9, 3), counted from
  // the box's corner.
  const int ax = x + s / 4, ay = y + s / 2;
  const int bx = x + s * 2 / 5, by = y + s * 3 / 4;
  const int cx = x + s * 3 / 4, cy = y + s / 4;
  for (int px = ax; px <= bx; ++px) {
    // The height on the straight line between the two ends. The divisor is held at 1 or more for
    // boxes so small that the ends share a column.
    const int py = ay + (px - ax) * (by - ay) / std::max(1, bx - ax);
    FillIn(dc, RECT{px, py - t, px + 1, py + t}, clip, ink);
  }
  for (int px = bx; px <= cx; ++px) {
    const int py = by - (px - bx) * (by - cy) / std::max(1, cx - bx);
    FillIn(dc, RECT{px, py - t, px + 1, py + t}, clip, ink);
  }
}

Align AlignOf(int fmt) {
  // fmt may carry other flags beside the alignment, so they are masked off first.
  switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      return Align::Right;
    case LVCFMT_CENTER:
      return Align::Center;
    default:
      return Align::Left;
  }
}

void PaintHeader(HDC dc, HWND hwnd, const ListState* st, const RECT& rc) {
  const int h = HeaderHeight(hwnd, st);
  if (h <= 0) return;
  const RECT area{rc.left, rc.top, rc.right, rc.top + h};
  FillSolid(dc, area, kBarFace);
  int left = -st->hscroll;
  const int pad = ScaleX(4);
  for (int c = 0; c < static_cast<int>(st->columns.size()); ++c) {
    const Column& col = st->columns[static_cast<std::size_t>(c)];
    const RECT cell{left, area.top, left + col.width, area.bottom};
    left += col.width;
    // left has already moved on, so skipping a hidden column does not shift those after it.
    if (cell.right <= area.left || cell.left >= area.right || col.width <= 0) continue;
    const bool pressed = c == st->pressedColumn;
    Edge3D(dc, cell, !pressed);
    // A pressed heading has its edge sunk and its text moved by one pixel.
    const int shift = pressed ? 1 : 0;
    const RECT text{cell.left + pad + shift, cell.top + shift, cell.right - pad + shift, cell.bottom + shift};
    if (text.right > text.left) {
      DrawLabel(dc, text, col.text.c_str(), static_cast<int>(col.text.size()), st->font, kText, AlignOf(col.fmt));
    }
  }
  // The strip right of the last column is drawn as one more raised, empty heading.
  if (left < area.right) Edge3D(dc, RECT{std::max<LONG>(left, area.left), area.top, area.right, area.bottom}, true);
}

void PaintItem(HDC dc, HWND hwnd, int i, const RECT& rows, bool focused) {
  ListState* st = Live(hwnd);
  if (st == nullptr || !ValidItem(st, i)) return;
  // The texts first: those of callback items come from the parent.
  const int columns = ColumnCount(hwnd, st);
  std::vector<std::u16string> texts(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) texts[static_cast<std::size_t>(c)] = CellText(hwnd, i, c);
  st = Live(hwnd);
  // Fetching the texts may have changed the list. If the number of columns differs, texts no
  // longer fits it, and this row is left out. From here on the parent is not asked again, so item
  // stays valid.
  if (st == nullptr || !ValidItem(st, i) || ColumnCount(hwnd, st) != columns) return;

  const Item& item = st->items[static_cast<std::size_t>(i)];
  const UINT style = Style(hwnd);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool selected = (item.state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
  // Without the focus the selection shows only with LVS_SHOWSELALWAYS; a drop target is
  // highlighted in either case.
  const bool showSel =
      selected && (focused || (style & LVS_SHOWSELALWAYS) != 0 || (item.state & LVIS_DROPHILITED) != 0);
  const COLORREF selBack = focused ? kHighlight : kBarFace;
  const COLORREF selText = focused ? kHighlightText : kText;
  const COLORREF normalText = enabled ? st->text : kGrayText;
  const bool fullRow = (st->exStyle & LVS_EX_FULLROWSELECT) != 0;
  const RECT row = RowRect(hwnd, st, i);
  const FirstCell parts = PartsOf(hwnd, st, i);
  const int pad = ScaleX(2);

  // Filled before the cells, so that their texts and images come out on top.
  if (showSel && fullRow) FillIn(dc, row, rows, selBack);
  RECT focusBox = row;
  for (int c = 0; c < columns; ++c) {
    const RECT cell = CellRect(hwnd, st, i, c);
    // Cells beside the window, or of no width, cost nothing to draw.
    if (cell.right <= rows.left || cell.left >= rows.right || cell.right <= cell.left) continue;
    const std::u16string& s = texts[static_cast<std::size_t>(c)];
    const RECT label = c == 0 ? parts.label : cell;
    if (c == 0 && !fullRow) {
      // The highlight covers the text, as far as the column goes.
      const int w = TextWidth(st->font, s.c_str(), static_cast<int>(s.size())) + 2 * pad;
      // This box also becomes the focus frame, so frame and highlight cover the same area.
      focusBox = RECT{label.left, label.top, std::min<LONG>(label.left + w, label.right), label.bottom};
      if (showSel) FillIn(dc, focusBox, rows, selBack);
    }
    const bool inverse = showSel && (fullRow || c == 0);
    // The text background must not paint over the highlight, and it is not needed when it equals
    // the list's background.
    if (!inverse && st->textBack != CLR_NONE && st->textBack != st->back) FillIn(dc, label, rows, st->textBack);
    const RECT text{label.left + pad, label.top, label.right - pad, label.bottom};
    if (text.right > text.left && !s.empty()) {
      // The other views show one column even when no column has been inserted, so columns may only
      // be indexed in the report view.
      const int fmt = Report(hwnd) ? st->columns[static_cast<std::size_t>(c)].fmt : LVCFMT_LEFT;
      DrawLabel(dc, text, s.c_str(), static_cast<int>(s.size()), st->font, inverse ? selText : normalText,
                AlignOf(fmt));
    }
    if (c != 0) continue;
    // The state image and the image, cut at the column's right edge.
    const int right = std::min(cell.right, rows.right);
    const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
    if (stateImage > 0 && parts.state.left < right) {
      if (st->images[LVSIL_STATE] != nullptr) {
        const SIZE sz = ImageSize(st->images[LVSIL_STATE]);
        const int y = parts.state.top + (parts.state.bottom - parts.state.top - sz.cy) / 2;
        // State images count from 1 and the image list from 0, hence the minus one. The width is
        // cut so that the image does not run into the next column.
        ImageList_DrawEx(st->images[LVSIL_STATE], static_cast<int>(stateImage) - 1, dc, parts.state.left, y,
                         std::min<int>(sz.cx, right - parts.state.left), 0, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
      } else if ((st->exStyle & LVS_EX_CHECKBOXES) != 0) {
        const RECT clip{std::max(rows.left, cell.left), rows.top, right, rows.bottom};
        CheckBox(dc, parts.state, clip, stateImage == 2, enabled ? kText : kGrayText);
      }
    }
    HIMAGELIST images = RowImages(hwnd, st);
    if (images != nullptr && item.image >= 0 && parts.icon.left < right) {
      const SIZE sz = ImageSize(images);
      const int y = parts.icon.top + (parts.icon.bottom - parts.icon.top - sz.cy) / 2;
      // The image is tinted only along with the strong highlight, not with the grey one used
      // without the focus.
      const UINT blend = showSel && focused ? ILD_SELECTED : 0u;
      ImageList_DrawEx(images, item.image, dc, parts.icon.left, y, std::min<int>(sz.cx, right - parts.icon.left), 0,
                       CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT | blend);
    }
  }
  if (focused && (item.state & LVIS_FOCUSED) != 0) {
    // The frame is drawn last, in a colour that shows against the highlight if there is one.
    DottedFrame(dc, focusBox, rows, showSel ? kHighlightText : kText);
  }
}

void PaintGrid(HDC dc, HWND hwnd, const ListState* st, const RECT& rows) {
  const int h = RowHeight(hwnd, st);
  // Lines lie on the last pixel of each row and go on below the last item to the bottom edge. With
  // rows beginning at 20 and a height of 18, the first is at 37.
  for (int y = rows.top + h - 1; y < rows.bottom; y += h) {
    FillIn(dc, RECT{rows.left, y, rows.right, y + 1}, rows, kGrid);
  }
  int x = -st->hscroll;
  for (int c = 0; c < ColumnCount(hwnd, st); ++c) {
    x += ColumnWidth(hwnd, st, c);
    FillIn(dc, RECT{x - 1, rows.top, x, rows.bottom}, rows, kGrid);
  }
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  ListState* st = Live(hwnd);
  if (dc == nullptr || st == nullptr) return;
  const RECT rc = paint.client;
  const bool focused = GetFocus() == hwnd;
  const RECT rows{rc.left, rc.top + HeaderHeight(hwnd, st), rc.right, rc.bottom};
  // Fills the area under the header whether or not rows cover it, which is why WM_ERASEBKGND has
  // nothing to do.
  FillSolid(dc, rows, st->back == CLR_NONE ? kFace : st->back);
  PaintHeader(dc, hwnd, st, rc);
  const int h = RowHeight(hwnd, st);
  // The state is fetched for each row, as drawing a callback text runs the parent's code.
  for (int i = st->top; (st = Live(hwnd)) != nullptr && i < Count(st); ++i) {
    if (HeaderHeight(hwnd, st) + (i - st->top) * h >= rows.bottom) break;
    PaintItem(dc, hwnd, i, rows, focused);
  }
  st = Live(hwnd);
  // The grid goes over the rows, so highlights do not hide it.
  if (st != nullptr && Report(hwnd) && (st->exStyle & LVS_EX_GRIDLINES) != 0) PaintGrid(dc, hwnd, st, rows);
}

// ---------------------------------------------------------------------------
// Pen and keys

void PenDown(HWND hwnd, LPARAM lParam, bool doubleTap) {
  // Taking the focus notifies the parent, so the state is fetched only after it.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  ListState* st = Live(hwnd);
  if (st == nullptr) return;
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  SetCapture(hwnd);
  if (p.y < HeaderHeight(hwnd, st)) {
    const int c = ColumnAt(hwnd, st, p.x);
    // With LVS_NOSORTHEADER the headings do not act as buttons: the press is dropped and no
    // LVN_COLUMNCLICK follows.
    if (c >= 0 && (Style(hwnd) & LVS_NOSORTHEADER) == 0) {
      st->pressedColumn = c;
      InvalidateRect(hwnd, nullptr, FALSE);
    }
    return;
  }
  LVHITTESTINFO hit{p, 0, -1, 0};
  const int i = HitTest(hwnd, st, &hit, true);
  st->tracking = true;
  // The second press of a double tap sends NM_DBLCLK itself and must not cause another NM_CLICK
  // when the pen comes up.
  st->clickPending = !doubleTap;
  st->downItem = i;
  st->downColumn = hit.iSubItem;
  st->downAt = p;
  // The press is fully recorded by now. From here on the calls notify the parent, and st must not
  // be used again.
  if (i >= 0 && (hit.flags & LVHT_ONITEMSTATEICON) != 0 && !doubleTap) ToggleCheck(hwnd, i);
  ChooseOnly(hwnd, i);
  if (doubleTap) Activation(hwnd, NM_DBLCLK, i, hit.iSubItem, p);
}

void PenUp(HWND hwnd, LPARAM lParam) {
  ListState* st = Live(hwnd);
  if (st == nullptr) return;
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The press is copied and cleared before the capture goes, because WM_CAPTURECHANGED resets the
  // same fields and the notifications below may end the window.
  const int column = st->pressedColumn;
  const bool click = st->tracking && st->clickPending;
  const int item = st->downItem, sub = st->downColumn;
  const POINT at = st->downAt;
  st->pressedColumn = -1;
  st->tracking = false;
  st->clickPending = false;
  DropCapture(hwnd);
  if (column >= 0) {
    InvalidateRect(hwnd, nullptr, FALSE);
    st = Live(hwnd);
    // Lifting the pen away from the pressed heading cancels the click.
    if (st != nullptr && p.y >= 0 && p.y < HeaderHeight(hwnd, st) && ColumnAt(hwnd, st, p.x) == column) {
      ListNote(hwnd, LVN_COLUMNCLICK, -1, column, 0, 0, 0, 0, p);
    }
    return;
  }
  // Reports where the pen went down, not where it came up.
  if (click) Activation(hwnd, NM_CLICK, item, sub, at);
}

void KeyDown(HWND hwnd, WPARAM vk) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(vk);
  // The parent hears of the key first, and its answer is not looked at. The state is fetched
  // afterwards, so the key acts on the list as the parent left it.
  Send(hwnd, &kd.hdr, LVN_KEYDOWN);
  ListState* st = Live(hwnd);
  if (st == nullptr) return;
  const int n = Count(st);
  // These scroll sideways instead of moving the focus, so they work in an empty list too.
  if (vk == VK_LEFT || vk == VK_RIGHT) {
    Scroll(hwnd, st, SB_HORZ, vk == VK_LEFT ? SB_LINEUP : SB_LINEDOWN);
    return;
  }
  if (n == 0) return;
  const int cur = Focused(st);
  if (vk == VK_SPACE) {
    if (cur >= 0) {
      // ToggleCheck does nothing without check boxes; the item is selected either way.
      ToggleCheck(hwnd, cur);
      ChooseOnly(hwnd, cur);
    }
    return;
  }
  // Moves from the focused item, or from -1 when none has the focus. A negative answer means the
  // key does not move it.
  const int next = ListKeyTarget(static_cast<UINT>(vk), cur, n, PageRows(hwnd, st));
  if (next >= 0) ChooseOnly(hwnd, next);
}

// ---------------------------------------------------------------------------
// Image lists and styles

HIMAGELIST SetImageList(HWND hwnd, ListState* st, WPARAM which, HIMAGELIST list) {
  // which is unsigned, so this one test also turns away negative values.
  if (which > LVSIL_STATE) return nullptr;
  HIMAGELIST old = st->images[which];
  st->images[which] = list;
  Changed(hwnd, st);
  // The old list is handed back undestroyed; ReleaseImages deals only with the lists still in the
  // slots.
  return old;
}

void ReleaseImages(HWND hwnd, ListState* st) {
  if (st == nullptr) return;
  // With LVS_SHAREIMAGELISTS the lists belong to the program and outlive the window.
  if ((Style(hwnd) & LVS_SHAREIMAGELISTS) == 0) {
    for (HIMAGELIST& list : st->images) {
      // One list may serve twice; it goes once.
      if (list != nullptr) ImageList_Destroy(list);
      list = nullptr;
    }
  }
}

DWORD SetExtendedStyle(HWND hwnd, ListState* st, DWORD mask, DWORD style) {
  const DWORD old = st->exStyle;
  // A mask of 0 stands for all bits, so style then replaces the old value entirely. Otherwise only
  // the masked bits change.
  if (mask == 0) mask = 0xFFFFFFFFu;
  st->exStyle = (old & ~mask) | (style & mask);
  // Items without a state image get the clear box at the moment check boxes are turned on; those
  // that have one keep it.
  if ((st->exStyle & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
    for (Item& item : st->items) {
      if ((item.state & LVIS_STATEIMAGEMASK) == 0) item.state |= INDEXTOSTATEIMAGEMASK(1);
    }
  }
  Changed(hwnd, st);
  return old;
}

// Brings back the sign of an index passed as unsigned, so that a caller's -1 arrives as -1.
int Index(WPARAM wParam) { return static_cast<int>(static_cast<INT_PTR>(wParam)); }

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // KeepState sees the message first, and true means it has been dealt with. The callback gives up
  // the capture and the image lists.
  if (KeepState<ListState>(hwnd, msg, wParam, lParam, &result, [hwnd](ListState* st) {
        DropCapture(hwnd);
        ReleaseImages(hwnd, st);
      })) {
    return result;
  }
  ListState* st = StateOf<ListState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      UpdateBars(hwnd, st);
      return 0;
    case WM_DESTROY:
      // Emptied through DeleteAll, since that is what offers the parent a last look at each item's
      // data.
      DeleteAll(hwnd);
      return 0;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Changed(hwnd, st);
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
    case WM_STYLECHANGED:
      // The style decides the view, the header and whether there are bars, so the whole layout is
      // worked out again.
      Changed(hwnd, st);
      return 0;
    case WM_VSCROLL:
      Scroll(hwnd, st, SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      Scroll(hwnd, st, SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      PenDown(hwnd, lParam, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      PenUp(hwnd, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // A pressed heading has to be drawn raised again. No click is reported, as the press did not
      // end with the pen coming up.
      if (st->pressedColumn >= 0) InvalidateRect(hwnd, nullptr, FALSE);
      st->tracking = false;
      st->clickPending = false;
      st->pressedColumn = -1;
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, wParam);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      Plain(hwnd, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;

    case LVM_GETITEMCOUNT:
      return Count(st);
    case LVM_SETITEMCOUNT:
      // Only room: items still come one by one (there are no virtual lists).
      if (wParam <= 0x10000) st->items.reserve(wParam);
      return TRUE;
    case LVM_INSERTITEMW:
      return InsertItem(hwnd, st, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
      return SetItem(hwnd, reinterpret_cast<const LVITEMW*>(lParam)) ? TRUE : FALSE;
    case LVM_GETITEMW:
      return GetItem(hwnd, reinterpret_cast<LVITEMW*>(lParam)) ? TRUE : FALSE;
    // Builds its own request, so that the caller's mask and item number are ignored and only text
    // and sub-item count.
    case LVM_SETITEMTEXTW: {
      auto* lv = reinterpret_cast<const LVITEMW*>(lParam);
      if (lv == nullptr) return FALSE;
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = Index(wParam);
      item.iSubItem = lv->iSubItem;
      item.pszText = lv->pszText;
      return SetItem(hwnd, &item) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW: {
      auto* lv = reinterpret_cast<LVITEMW*>(lParam);
      if (lv == nullptr || !ValidItem(st, Index(wParam)) || lv->iSubItem < 0) return 0;
      return CopyText(CellText(hwnd, Index(wParam), lv->iSubItem), lv->pszText, lv->cchTextMax);
    }
    case LVM_DELETEITEM:
      return DeleteItem(hwnd, Index(wParam)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS:
      DeleteAll(hwnd);
      return TRUE;
    case LVM_SETITEMSTATE: {
      auto* lv = reinterpret_cast<const LVITEMW*>(lParam);
      if (lv == nullptr) return FALSE;
      const int i = Index(wParam);
      // -1 applies the change to each item in turn, and TRUE is returned even if the parent
      // refuses some of them.
      if (i != -1) return ChangeState(hwnd, i, lv->state, lv->stateMask) ? TRUE : FALSE;
      // Copied before the loop, so that every item gets the same change whatever the handlers do
      // meanwhile.
      const UINT state = lv->state, mask = lv->stateMask;
      for (int j = 0;; ++j) {
        st = Live(hwnd);
        if (st == nullptr || j >= Count(st)) break;
        ChangeState(hwnd, j, state, mask);
      }
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      const int i = Index(wParam);
      if (!ValidItem(st, i)) return 0;
      return st->items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam);
    }
    case LVM_GETNEXTITEM:
      return NextItem(st, Index(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)));
    case LVM_GETSELECTEDCOUNT:
      // Counted on each call rather than kept, so no code that changes states has to maintain a
      // total.
      return std::count_if(st->items.begin(), st->items.end(),
                           [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_FINDITEMW:
      return FindItem(hwnd, Index(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
      // lParam is the comparison function and wParam the value passed through to it.
      // LVM_SORTITEMSEX compares row numbers from before the sort instead of data values.
      return Sort(hwnd, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam), msg == LVM_SORTITEMSEX)
                 ? TRUE
                 : FALSE;

    case LVM_INSERTCOLUMNW:
      return InsertColumn(hwnd, st, Index(wParam), reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(hwnd, st, Index(wParam)) ? TRUE : FALSE;
    case LVM_SETCOLUMNW: {
      const int c = Index(wParam);
      auto* lc = reinterpret_cast<const LVCOLUMNW*>(lParam);
      if (lc == nullptr || c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
      Column& col = st->columns[static_cast<std::size_t>(c)];
      // Fields whose mask bit is missing keep their value.
      if ((lc->mask & LVCF_FMT) != 0) col.fmt = lc->fmt;
      if ((lc->mask & LVCF_WIDTH) != 0) col.width = std::clamp(lc->cx, 0, kMaxColumnWidth);
      if ((lc->mask & LVCF_TEXT) != 0) col.text = lc->pszText != nullptr ? lc->pszText : u"";
      if ((lc->mask & LVCF_SUBITEM) != 0) col.subItem = lc->iSubItem;
      if ((lc->mask & LVCF_IMAGE) != 0) col.image = lc->iImage;
      if ((lc->mask & LVCF_ORDER) != 0) col.order = lc->iOrder;
      Changed(hwnd, st);
      return TRUE;
    }
    case LVM_GETCOLUMNW: {
      const int c = Index(wParam);
      auto* lc = reinterpret_cast<LVCOLUMNW*>(lParam);
      if (lc == nullptr || c < 0 || c >= static_cast<int>(st->columns.size())) return FALSE;
      const Column& col = st->columns[static_cast<std::size_t>(c)];
      if ((lc->mask & LVCF_FMT) != 0) lc->fmt = col.fmt;
      if ((lc->mask & LVCF_WIDTH) != 0) lc->cx = col.width;
      if ((lc->mask & LVCF_TEXT) != 0) CopyText(col.text, lc->pszText, lc->cchTextMax);
      if ((lc->mask & LVCF_SUBITEM) != 0) lc->iSubItem = col.subItem;
      if ((lc->mask & LVCF_IMAGE) != 0) lc->iImage = col.image;
      if ((lc->mask & LVCF_ORDER) != 0) lc->iOrder = col.order;
      return TRUE;
    }
    case LVM_SETCOLUMNWIDTH:
      // The width is the low word taken as signed, so that -1 and -2, the automatic sizes, survive
      // being packed.
      return SetColumnWidth(hwnd, Index(wParam), static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))))
                 ? TRUE
                 : FALSE;
    case LVM_GETCOLUMNWIDTH: {
      const int c = Index(wParam);
      if (!Report(hwnd)) return c == 0 ? ColumnWidth(hwnd, st, 0) : 0;
      if (c < 0 || c >= static_cast<int>(st->columns.size())) return 0;
      return st->columns[static_cast<std::size_t>(c)].width;
    }
    case LVM_GETSTRINGWIDTHW: {
      auto* s = reinterpret_cast<LPCWSTR>(lParam);
      if (s == nullptr) return 0;
      return TextWidth(st->font, s, static_cast<int>(wcslen(s)));
    }

    case LVM_SETIMAGELIST:
      return reinterpret_cast<LRESULT>(SetImageList(hwnd, st, wParam, reinterpret_cast<HIMAGELIST>(lParam)));
    case LVM_GETIMAGELIST:
      return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(st->images[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(SetExtendedStyle(hwnd, st, static_cast<DWORD>(wParam), static_cast<DWORD>(lParam)));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return static_cast<LRESULT>(st->exStyle);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
      // Picks the field to set by reference, so the three messages share one store and one
      // repaint.
      COLORREF& slot = msg == LVM_SETBKCOLOR ? st->back : msg == LVM_SETTEXTCOLOR ? st->text : st->textBack;
      slot = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETBKCOLOR:
      return static_cast<LRESULT>(st->back);
    case LVM_GETTEXTCOLOR:
      return static_cast<LRESULT>(st->text);
    case LVM_GETTEXTBKCOLOR:
      return static_cast<LRESULT>(st->textBack);

    case LVM_ENSUREVISIBLE:
      if (!ValidItem(st, Index(wParam))) return FALSE;
      EnsureVisible(hwnd, st, Index(wParam), lParam != 0);
      return TRUE;
    case LVM_GETTOPINDEX:
      return st->top;
    case LVM_GETCOUNTPERPAGE:
      // May be 0, unlike the page that keys and scrolling use.
      return FullRows(hwnd, st);
    case LVM_SCROLL: {
      const int dx = Index(wParam);
      const int dy = static_cast<int>(lParam);
      const long long h = RowHeight(hwnd, st);
      // Pixels are rounded away from 0 to whole rows, as the list scrolls by rows: with rows of
      // 20, dy 1 gives 1, 41 gives 3 and -25 gives -2.
      const long long rows = dy >= 0 ? (dy + h - 1) / h : -((-static_cast<long long>(dy) + h - 1) / h);
      // Added in 64 bits so that a large request cannot overflow; Changed then brings both
      // positions within the real range.
      st->hscroll = static_cast<int>(std::clamp(static_cast<long long>(st->hscroll) + dx, 0LL, 0x7FFFFFFFLL));
      st->top = static_cast<int>(std::clamp(static_cast<long long>(st->top) + rows, 0LL, 0x7FFFFFFFLL));
      Changed(hwnd, st);
      return TRUE;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return FALSE;
      // On entry left holds the code of the part wanted. It is passed by value, so writing the
      // result over it does no harm.
      return ItemRect(hwnd, st, Index(wParam), r->left, r) ? TRUE : FALSE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int i = Index(wParam);
      if (r == nullptr || !ValidItem(st, i)) return FALSE;
      // On entry top holds the sub-item and left the part wanted. Sub-item 0 goes to ItemRect; for
      // the others the part is ignored and the cell is returned.
      const int sub = r->top;
      if (sub == 0) return ItemRect(hwnd, st, i, r->left, r) ? TRUE : FALSE;
      if (sub < 0 || sub >= ColumnCount(hwnd, st)) return FALSE;
      *r = CellRect(hwnd, st, i, sub);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
      return HitTest(hwnd, st, reinterpret_cast<LVHITTESTINFO*>(lParam), msg == LVM_SUBITEMHITTEST);
    case LVM_REDRAWITEMS: {
      // Both ends are held within the list, and a range that ends before it begins redraws
      // nothing.
      const int first = std::max(0, Index(wParam));
      const int last = std::min(static_cast<int>(lParam), Count(st) - 1);
      for (int i = first; i <= last; ++i) InvalidateItem(hwnd, st, i);
      return TRUE;
    }
    case LVM_UPDATE:
      if (!ValidItem(st, Index(wParam))) return FALSE;
      InvalidateItem(hwnd, st, Index(wParam));
      return TRUE;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and so send no NM_DBLCLK.
BOOL RegisterListViewClass() { return EnsureClass(WC_LISTVIEWW, ListViewProc, CS_DBLCLKS, nullptr); }

}  // namespace ctl
