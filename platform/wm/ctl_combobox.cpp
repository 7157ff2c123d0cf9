/*
 * Runs a combo box as a field plus a list box window, with an edit window for the kinds whose text
 * can be typed. The items live in the list box, while ComboState holds the chosen index, so the
 * two are brought back together whenever the list closes or items shift. A press or key goes
 * through Drop, which gives the list the capture; DroppedListProc then moves the pointed item and
 * ends in CloseUp, which commits or cancels and tells the parent. Parent notifications are sent
 * synchronously and may destroy the box, so code that goes on using the state after one has to
 * check that it still exists. The list and edit find their box through a window property.
 */
#include "platform/wm/ctl_combobox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/resources.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"

namespace ctl {

namespace {

// The combo box that a dropped list or an inner edit belongs to.
constexpr const char16_t* kOwnerProp = u"ComboBoxOwner";

// One per box, reached from the box, the dropped list and the inner edit. While dropped, sel and
// the list's own selection may differ: sel is the committed choice and the list holds the
// candidate. CloseUp makes them agree again.
struct ComboState {
  UINT kind = CBS_DROPDOWNLIST;
  HWND edit = nullptr;  // CBS_DROPDOWN and CBS_SIMPLE
  HWND list = nullptr;  // a popup, or for CBS_SIMPLE a child under the edit
  HFONT font = nullptr;
  int sel = CB_ERR;         // the chosen item; while dropped the list shows what the pen points at
  int fieldHeight = 0;      // 0: from the font
  int dropHeight = 0;       // the list's height as the control was made
  int droppedWidth = 0;     // 0: the field's width
  bool dropped = false;
  bool focus = false;       // the focus is on the box or its edit
  bool listTracking = false;  // the pen is down in (or was put down to drop) the list
  bool scrolling = false;     // the dropped list's own scroll bar has the pen
  bool settingEdit = false;   // the box sets the edit's text: no edit notifications
  bool sizing = false;
  int setHeight = -1;         // the height the box last gave itself
};

// Works on any window; WM_DESTROY also uses it on the list to tell a popup from a child.
UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }

// Gives the procedure to hand messages on to. The callers keep the result in a static, so the
// class must be registered before their first message, or DefWindowProcW would stay as the base
// for good.
WNDPROC ClassProc(LPCWSTR name) {
  WNDCLASSW wc{};
  return GetClassInfoW(nullptr, name, &wc) ? wc.lpfnWndProc : DefWindowProcW;
}

// Every message the box sends its list goes through here, so a list that was never made or is
// already destroyed answers LB_ERR instead of being touched.
LRESULT List(const ComboState* st, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return st->list != nullptr && IsWindow(st->list) ? SendMessageW(st->list, msg, wParam, lParam) : LB_ERR;
}

// Gives -1, not 0, when there is no list; index checks of the form index < Count then refuse each
// index from 0 up.
int Count(const ComboState* st) { return static_cast<int>(List(st, LB_GETCOUNT)); }

// Can be -1 without a list, so callers that divide by it first raise it to at least 1.
int ItemHeight(const ComboState* st) { return static_cast<int>(List(st, LB_GETITEMHEIGHT)); }

// The full height of the closed box, frame included. A height set by CB_SETITEMHEIGHT wins over
// the one derived from the font.
int FieldHeight(const ComboState* st) {
  return st->fieldHeight > 0 ? st->fieldHeight : LineHeight(st->font) + ScaleY(6);
}

// Asks for the length first, since LB_GETTEXT writes without knowing the buffer's size. The length
// leaves out the terminating null, hence the extra element. A bad index gives an empty string.
std::u16string ItemText(const ComboState* st, int index) {
  const int n = static_cast<int>(List(st, LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  if (n < 0) return std::u16string();
  std::vector<WCHAR> buf(static_cast<std::size_t>(n) + 1, 0);
  List(st, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
  return std::u16string(buf.data());
}

// In client coordinates, one pixel inside the frame. With a client width of 100 and a scroll bar
// width of 17 the button runs from x = 82 to 99. Painting, hit testing and the edit's width all
// rely on this one rectangle.
RECT ButtonRect(HWND hwnd, const ComboState* st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int w = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max<int>(rc.left + 1, rc.right - 1 - w), 1, rc.right - 1, FieldHeight(st) - 1};
}

// The edit's text, set by the box itself (no edit notifications reach the
// parent); the whole text is selected.
void SetEditText(ComboState* st, const std::u16string& text) {
  if (st->edit == nullptr) return;
  // The edit sends EN_UPDATE and EN_CHANGE from inside SetWindowTextW. Without the flag OnCommand
  // would take that for typing and clear the choice that Choose has just stored.
  st->settingEdit = true;
  SetWindowTextW(st->edit, text.c_str());
  SendMessageW(st->edit, EM_SETSEL, 0, -1);
  st->settingEdit = false;
}

// Makes index the chosen item and shows it in the field.
void Choose(HWND hwnd, ComboState* st, int index) {
  // An index out of range becomes "no choice". No CBN_SELCHANGE is sent here: callers send it for
  // the user's changes and leave it out for changes made by message.
  st->sel = index >= 0 && index < Count(st) ? index : CB_ERR;
  // While dropped the list's selection is the candidate under the pen, so it is left alone. The
  // cast through INT_PTR keeps -1 as -1 at full width, which clears the list's selection.
  if (!st->dropped) List(st, LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(st->sel)));
  if (st->edit != nullptr) SetEditText(st, st->sel >= 0 ? ItemText(st, st->sel) : std::u16string());
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The screen rectangle of the dropped list: under the field, or over it when
// there is no room below; as many items as fit in the height the control was
// made with (at least five when it was made shorter), and not more than there
// are.
RECT DropRect(HWND hwnd, const ComboState* st) {
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  // Both heights below are used as divisors or counts, so an item is at least one pixel high.
  const int ih = std::max(1, ItemHeight(st));
  const int frame = 2;
  // With items 20 high and a drop height of 90, room is max(90, 102) = 102 and fits is 100 / 20 =
  // 5. Three items then give a list 3 * 20 + 2 = 62 high, and an empty list still shows one row.
  const int room = std::max(st->dropHeight, 5 * ih + frame);
  const int fits = std::max(1, (room - frame) / ih);
  const int items = std::clamp(Count(st), 1, fits);
  int h = items * ih + frame;
  const int w = std::max<int>(wr.right - wr.left, st->droppedWidth);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  int y = wr.bottom;
  // Below is preferred, then above. When neither side has room the list stays below and is cut to
  // what is left of the screen, but never under one item.
  if (y + h > screenH) {
    if (wr.top - h >= 0) {
      y = wr.top - h;
    } else {
      h = std::max(ih + frame, screenH - y);
    }
  }
  int x = wr.left;
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  // A list wider than the box moves left to stay on the screen; one wider than the screen itself
  // starts at 0.
  if (x + w > screenW) x = std::max(0, screenW - w);
  return RECT{x, y, x + w, y + h};
}

// Opens the list; byPen tells that a press opened it and the pen is still down. CBS_SIMPLE has its
// list always in view, so there is nothing to drop.
void Drop(HWND hwnd, ComboState* st, bool byPen) {
  if (st->dropped || st->kind == CBS_SIMPLE || st->list == nullptr) return;
  // Sent before anything is measured, so items the parent adds in its handler count towards the
  // search and the rectangle below. The handler may also destroy the box, hence the check that
  // follows.
  NotifyParent(hwnd, CBN_DROPDOWN);
  if (!IsWindow(hwnd) || StateOf<ComboState>(hwnd) != st) return;
  int show = st->sel;
  if (st->kind == CBS_DROPDOWN) {
    // The list points at the item the edit's text names.
    const std::u16string text = WindowText(st->edit);
    // An exact match is tried first, then the first item that begins with the text. Starting at -1
    // searches from the top of the list.
    show = static_cast<int>(List(st, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    if (show == LB_ERR && !text.empty()) {
      show = static_cast<int>(List(st, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    }
  }
  const RECT r = DropRect(hwnd, st);
  // Must be set before the list is shown and captures the pen, because DroppedListProc acts as a
  // plain list box until it is.
  st->dropped = true;
  // Lets the press that opened the list slide into it and choose on release, without a second
  // press.
  st->listTracking = byPen;
  st->scrolling = false;
  SetWindowPos(st->list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // From the top, scrolled only as far as the item needs.
  List(st, LB_SETTOPINDEX, 0);
  List(st, LB_SETCURSEL, static_cast<WPARAM>(-1));
  List(st, LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(show)));
  // With the capture, presses outside the list also arrive at DroppedListProc, which is how they
  // can close it.
  SetCapture(st->list);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes the dropped list; with ok the item it points at becomes the chosen
// one (CBN_SELCHANGE when that is a change), otherwise nothing changes.
void CloseUp(HWND hwnd, ComboState* st, bool ok) {
  if (!st->dropped) return;
  // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to the list at
  // once, and with the flag still set that would enter CloseUp again as a cancel.
  st->dropped = false;
  st->listTracking = false;
  st->scrolling = false;
  // Read before anything else happens to the list; this is the candidate that ok commits.
  const int pointed = static_cast<int>(List(st, LB_GETCURSEL));
  if (GetCapture() == st->list) ReleaseCapture();
  if (IsWindow(st->list)) ShowWindow(st->list, SW_HIDE);
  InvalidateRect(hwnd, nullptr, TRUE);
  // The parent sees CBN_SELENDOK or CBN_SELENDCANCEL first, then CBN_SELCHANGE if the choice
  // changed, then CBN_CLOSEUP. The first and second may each destroy the box, so both are followed
  // by a check.
  NotifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(hwnd) || StateOf<ComboState>(hwnd) != st) return;
  if (ok && pointed >= 0) {
    // Compared before Choose overwrites sel. As dropped is already false, Choose also sets the
    // list's selection.
    const bool changed = pointed != st->sel;
    Choose(hwnd, st, pointed);
    if (changed) NotifyParent(hwnd, CBN_SELCHANGE);
    if (!IsWindow(hwnd) || StateOf<ComboState>(hwnd) != st) return;
  } else {
    // Puts the list back on the committed choice, since the pen or keys may have moved it. This
    // also covers ok with nothing pointed at.
    List(st, LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(st->sel)));
  }
  NotifyParent(hwnd, CBN_CLOSEUP);
}

// A key that moves the choice: while dropped it moves what the list points
// at, otherwise it chooses at once.
bool MoveKey(HWND hwnd, ComboState* st, UINT vk) {
  const int n = Count(st);
  const int cur = st->dropped ? static_cast<int>(List(st, LB_GETCURSEL)) : st->sel;
  // A page is the number of rows the dropped list shows: a list 102 high with items of 20 gives 5.
  // Closed, the height counts as 0 and the page is one item.
  const int page = std::max(1, (st->dropped ? DropRect(hwnd, st).bottom - DropRect(hwnd, st).top : 0) /
                                   std::max(1, ItemHeight(st)));
  // A trial call with a single item, only to learn whether the key moves at all. It comes before
  // the empty test so that other keys are still refused when the list has no items.
  if (ListKeyTarget(vk, 0, 1, page) < 0) return false;  // not a movement key
  // A movement key in an empty box counts as handled, though there is nowhere to go.
  if (n == 0) return true;
  const int next = ListKeyTarget(vk, cur, n, page);
  if (st->dropped) {
    List(st, LB_SETCURSEL, static_cast<WPARAM>(next));
  } else if (next != st->sel) {
    Choose(hwnd, st, next);
    NotifyParent(hwnd, CBN_SELCHANGE);
  }
  return true;
}

// Keys of the box (a drop-down list has the focus itself; the edit of the
// other kinds hands these on). True when handled.
bool OnKey(HWND hwnd, ComboState* st, UINT vk) {
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // Toggles the list. Closing it this way accepts the pointed item, as Return does; only Escape
  // cancels by key.
  if (vk == VK_F4 || (alt && (vk == VK_UP || vk == VK_DOWN))) {
    if (st->dropped) {
      CloseUp(hwnd, st, true);
    } else {
      Drop(hwnd, st, false);
    }
    return true;
  }
  if (st->dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    CloseUp(hwnd, st, vk == VK_RETURN);
    return true;
  }
  // With an edit and a closed list, Home and End belong to the caret, not to the choice.
  if (st->edit != nullptr && (vk == VK_HOME || vk == VK_END) && !st->dropped) return false;
  return MoveKey(hwnd, st, vk);
}

// Places the child windows inside the field; it must run after each change of the field's height
// or the box's size. A drop-down list has no child to place.
void Layout(HWND hwnd, ComboState* st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int fh = FieldHeight(st);
  if (st->kind == CBS_SIMPLE) {
    if (st->edit != nullptr) MoveWindow(st->edit, 1, 1, std::max(0, static_cast<int>(rc.right) - 2), fh - 2, TRUE);
    if (st->list != nullptr) {
      MoveWindow(st->list, 0, fh, rc.right, std::max(0, static_cast<int>(rc.bottom) - fh), TRUE);
    }
    return;
  }
  if (st->edit != nullptr) {
    const RECT b = ButtonRect(hwnd, st);
    // The edit ends one pixel before the button, where Paint draws the dividing line. With the
    // button at x = 82 the edit covers 1 to 80 and the line is at 81. The width never goes below
    // zero in a very narrow box.
    MoveWindow(st->edit, 1, 1, std::max(0, static_cast<int>(b.left) - 2), fh - 2, TRUE);
  }
}

// Drop-down kinds keep the field's height; a height given to them is the
// dropped list's.
void KeepFieldHeight(HWND hwnd, ComboState* st) {
  // SetWindowPos below sends WM_SIZE, which calls this method again; sizing stops that inner call.
  if (st->kind == CBS_SIMPLE || st->sizing) return;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  const int h = wr.bottom - wr.top;
  const int fh = FieldHeight(st);
  // A box made 200 high with a field of 24 gets a drop height of 176 and shrinks to 24. If a
  // smaller font later makes the field 20, the window is still 24 high, equal to setHeight, so
  // those 4 extra pixels are not taken for a new drop height.
  if (h != st->setHeight && h > fh) st->dropHeight = h - fh;
  st->setHeight = fh;
  if (h == fh) return;
  st->sizing = true;
  SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, fh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  st->sizing = false;
}

// Draws a filled triangle pointing down in the middle of the button. For a button 17 wide, half is
// 4, so the top edge spans 8 pixels at cy - 2 and the tip is at cy + 3.
void PaintArrow(HDC dc, const RECT& b, COLORREF color) {
  const int cx = (b.left + b.right) / 2;
  const int cy = (b.top + b.bottom) / 2;
  const int half = std::max(2, static_cast<int>(b.right - b.left) / 4);
  const POINT pts[3] = {{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2 + 1}};
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Polygon(dc, pts, 3);
  // The old objects go back into the DC first, because a brush or pen must not be deleted while it
  // is selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Draws the field, and for the drop-down kinds the button. The chosen item's text is drawn only
// for CBS_DROPDOWNLIST; in the other kinds the edit window shows it.
void Paint(HWND hwnd, ComboState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  // Limited to the field's height, because in a CBS_SIMPLE box the list takes the rest of the
  // client area.
  const RECT field{paint.client.left, paint.client.top, paint.client.right,
                   std::min<int>(paint.client.bottom, FieldHeight(st))};
  HBRUSH brush = ControlColor(hwnd, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  FillRect(dc, &field, brush);
  // Read after ControlColor, since handling a WM_CTLCOLOR message is what may set the DC's text
  // color. A disabled box ignores that color and uses gray.
  const COLORREF textColor = enabled ? GetTextColor(dc) : kGrayText;
  FrameSolid(dc, field, kFrame);
  if (st->kind == CBS_SIMPLE) return;
  const RECT b = ButtonRect(hwnd, st);
  FillSolid(dc, b, kBarFace);
  Edge3D(dc, b, !st->dropped);
  FillSolid(dc, RECT{b.left - 1, b.top, b.left, b.bottom}, kFrame);
  PaintArrow(dc, b, enabled ? kText : kGrayText);
  if (st->kind != CBS_DROPDOWNLIST) return;
  RECT t{field.left + 2, field.top + 2, b.left - 2, field.bottom - 2};
  // While dropped the highlight is in the list, so the field shows its item plainly.
  const bool highlight = st->focus && !st->dropped && enabled;
  if (highlight) FillSolid(dc, t, kHighlight);
  if (st->sel >= 0) {
    const std::u16string text = ItemText(st, st->sel);
    RECT label{t.left + ScaleX(1), t.top, t.right, t.bottom};
    DrawLabel(dc, label, text.c_str(), static_cast<int>(text.size()), st->font,
              highlight ? kHighlightText : textColor, Align::Left);
  }
}

// To be asked after a call that can run the parent's code. It compares st without reading through
// it, so it may be called with a pointer whose state is gone.
bool Alive(HWND hwnd, const ComboState* st) { return IsWindow(hwnd) && StateOf<ComboState>(hwnd) == st; }

// Finds the box of a list or edit through the property set in Create. Gives null when the property
// is missing or the box no longer exists; *combo is written in either case.
ComboState* OwnerState(HWND child, HWND* combo) {
  *combo = reinterpret_cast<HWND>(GetPropW(child, kOwnerProp));
  return *combo != nullptr && IsWindow(*combo) ? StateOf<ComboState>(*combo) : nullptr;
}

// The dropped list: the pen chooses in it, and a tap outside it (the
// list holds the capture while dropped) closes it.
LRESULT CALLBACK DroppedListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  static const WNDPROC base = ClassProc(WC_LISTBOXW);
  HWND combo = nullptr;
  ComboState* st = OwnerState(list, &combo);
  // The list may be destroyed before the box; forgetting it here keeps later calls from using a
  // dead handle.
  if (msg == WM_NCDESTROY && st != nullptr && st->list == list) {
    st->dropped = false;
    st->list = nullptr;
  }
  // Closed, it behaves as an ordinary list box, so messages from the box such as LB_ADDSTRING pass
  // straight through.
  if (st == nullptr || !st->dropped) return CallWindowProcW(base, list, msg, wParam, lParam);
  RECT rc{};
  GetClientRect(list, &rc);
  // Only meaningful for pen messages, where the coordinates are relative to the list's client
  // area. They are read as signed, since under capture the pen can be left of or above the list.
  const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Moves the list's selection to the item under the pen and tells whether there is one.
  // LB_ITEMFROMPOINT gives the index in the low word and a nonzero high word when the point is on
  // no item.
  const auto pointAt = [&]() {
    const LRESULT hit = CallWindowProcW(base, list, LB_ITEMFROMPOINT, 0, lParam);
    if (HIWORD(static_cast<std::uintptr_t>(hit)) == 0) {
      CallWindowProcW(base, list, LB_SETCURSEL, LOWORD(static_cast<std::uintptr_t>(hit)), 0);
      return true;
    }
    return false;
  };
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (PtInRect(&rc, p)) {
        st->listTracking = true;
        pointAt();
        return 0;
      }
      // Outside the client area there are two cases: the list's own scroll bar or border, and the
      // rest of the screen. Window rectangle and hit test both work in screen coordinates, so the
      // point is converted first.
      POINT screen = p;
      ClientToScreen(list, &screen);
      RECT wr{};
      GetWindowRect(list, &wr);
      if (PtInRect(&wr, screen)) {
        const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
        const LRESULT hit = SendMessageW(list, WM_NCHITTEST, 0, at);
        if (hit == HTVSCROLL || hit == HTHSCROLL) {
          // The scroll bar tracks the pen itself and gives the capture back
          // at its SB_ENDSCROLL.
          st->scrolling = true;
          // The capture delivers the press as a client message, so it is passed on as the
          // non-client press that the scroll bar expects.
          CallWindowProcW(base, list, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
          return 0;
        }
        // A tap on the border neither chooses nor closes.
        return 0;
      }
      CloseUp(combo, st, false);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The selection follows the pen only while it is down; plain hovering changes nothing.
      if (st->listTracking && PtInRect(&rc, p)) pointAt();
      return 0;
    case WM_LBUTTONUP:
      // Releasing over an item commits it. Releasing elsewhere only ends the tracking, so a tap on
      // the field opens the list and leaves it open for a second tap.
      if (st->listTracking) {
        st->listTracking = false;
        if (PtInRect(&rc, p) && pointAt()) CloseUp(combo, st, true);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window taking the capture cancels the drop. The list taking it again itself, or
      // its scroll bar at work, does not.
      if (!st->scrolling && reinterpret_cast<HWND>(lParam) != list) CloseUp(combo, st, false);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const LRESULT r = CallWindowProcW(base, list, msg, wParam, lParam);
      // The base procedure runs first and may call out, so the box and the dropped state are
      // checked again. Then the list takes the capture back, or a tap outside would no longer
      // reach it.
      if (LOWORD(wParam) == SB_ENDSCROLL && st->scrolling && Alive(combo, st) && st->dropped) {
        st->scrolling = false;
        SetCapture(list);
      }
      return r;
    }
    default:
      return CallWindowProcW(base, list, msg, wParam, lParam);
  }
}

// The inner edit hands the keys that move the choice or drop the list to
// the box, and wants every key while the list is dropped.
LRESULT CALLBACK InnerEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  static const WNDPROC base = ClassProc(WC_EDITW);
  HWND combo = nullptr;
  ComboState* st = OwnerState(edit, &combo);
  if (st == nullptr) return CallWindowProcW(base, edit, msg, wParam, lParam);
  switch (msg) {
    case WM_KEYDOWN: {
      const UINT vk = static_cast<UINT>(wParam);
      // Up, Down, the page keys and F4 are always the box's. Return, Escape, Home and End are
      // taken only while the list is dropped; closed, they keep their meaning in the edit.
      const bool mine = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4 ||
                        (st->dropped && (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_HOME || vk == VK_END));
      if (mine && st->kind != CBS_SIMPLE) {
        OnKey(combo, st, vk);
        return 0;
      }
      // With the list always in view there is nothing to drop, so F4 goes to the edit and the
      // other keys move the choice directly.
      if (mine && st->kind == CBS_SIMPLE && vk != VK_F4) {
        if (MoveKey(combo, st, vk)) return 0;
      }
      return CallWindowProcW(base, edit, msg, wParam, lParam);
    }
    case WM_GETDLGCODE: {
      LRESULT code = CallWindowProcW(base, edit, msg, wParam, lParam);
      // Keeps a dialog from taking Return and Escape for its default and cancel buttons while they
      // are needed to close the list.
      if (st->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    default:
      return CallWindowProcW(base, edit, msg, wParam, lParam);
  }
}

// Narrowing to int yields -1 whether the caller widened it with its sign or passed 0xFFFFFFFF.
int Arg(WPARAM w) { return static_cast<int>(static_cast<INT_PTR>(w)); }

// Keeps the chosen item on its item when items come and go before it.
void ItemInserted(ComboState* st, int at) {
  // With item 2 chosen, an insert at 1 makes it 3 and an insert at 3 leaves it. A failed insert
  // has a negative index and changes nothing, and "no choice" (-1) is never moved.
  if (at >= 0 && st->sel >= at) ++st->sel;
}

// Makes the list and, where the kind has one, the edit, both of size zero. KeepFieldHeight and
// then Layout give them their place, in that order, since the layout depends on the final size.
void Create(HWND hwnd, ComboState* st, const CREATESTRUCTW* cs) {
  UINT style = Style(hwnd);
  st->kind = style & CBS_TYPEMASK;
  // No kind bits at all counts as CBS_SIMPLE.
  if (st->kind == 0) st->kind = CBS_SIMPLE;
  const bool hbar = (style & WS_HSCROLL) != 0;
  // The scroll bar styles are the list's, not the box's.
  if ((style & (WS_VSCROLL | WS_HSCROLL)) != 0) {
    style &= ~(WS_VSCROLL | WS_HSCROLL);
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
  }
  const UINT listStyle = LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | (hbar ? WS_HSCROLL : 0u) |
                         ((style & CBS_SORT) != 0 ? LBS_SORT : 0u) |
                         ((style & CBS_DISABLENOSCROLL) != 0 ? LBS_DISABLENOSCROLL : 0u);
  HINSTANCE inst = GetModuleHandleW(nullptr);
  if (st->kind == CBS_SIMPLE) {
    // Only this list asks for LBS_NOTIFY, as OnCommand follows its selection. The popup below is
    // watched by DroppedListProc instead.
    st->list = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | listStyle, 0, 0,
                               0, 0, hwnd, nullptr, inst, nullptr);
  } else {
    // Not owned by the box's window, whose owned windows go before it does:
    // the items stay as long as the box.
    st->list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, WC_LISTBOXW, u"",
                               WS_POPUP | WS_BORDER | listStyle, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
    if (st->list != nullptr) {
      // The property goes on before the procedure is replaced, so DroppedListProc can find the box
      // from its first message.
      SetPropW(st->list, kOwnerProp, reinterpret_cast<HANDLE>(hwnd));
      SetWindowLongPtrW(st->list, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DroppedListProc));
    }
  }
  if (st->kind != CBS_DROPDOWNLIST) {
    const UINT editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0u) |
                           ((style & CBS_UPPERCASE) != 0 ? ES_UPPERCASE : 0u) |
                           ((style & CBS_LOWERCASE) != 0 ? ES_LOWERCASE : 0u);
    // The box's window text becomes the edit's starting text; no item is chosen to match it.
    st->edit = CreateWindowExW(0, WC_EDITW, cs != nullptr ? cs->lpszName : u"", editStyle, 0, 0, 0, 0, hwnd,
                               reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(IDC_COMBOEDIT)), inst, nullptr);
    if (st->edit != nullptr) {
      SetPropW(st->edit, kOwnerProp, reinterpret_cast<HANDLE>(hwnd));
      SetWindowLongPtrW(st->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&InnerEditProc));
    }
  }
  // Turns the height given at creation into the dropped list's height.
  KeepFieldHeight(hwnd, st);
  Layout(hwnd, st);
}

// The font is stored but not deleted here; it stays the caller's. The children get it first, then
// the field is measured anew, because its height may depend on the font.
void SetFont(HWND hwnd, ComboState* st, HFONT font, BOOL redraw) {
  st->font = font;
  if (st->edit != nullptr) SendMessageW(st->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  if (st->list != nullptr) SendMessageW(st->list, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  KeepFieldHeight(hwnd, st);
  Layout(hwnd, st);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Turns notifications of the inner edit and the CBS_SIMPLE list into the box's own CBN_
// notifications.
LRESULT OnCommand(HWND hwnd, ComboState* st, WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  const WORD code = HIWORD(wParam);
  if (from != nullptr && from == st->edit) {
    switch (code) {
      case EN_SETFOCUS:
        // The focus flag makes one CBN_SETFOCUS of each arrival, even if the focus goes round
        // within the box.
        if (!st->focus) {
          st->focus = true;
          NotifyParent(hwnd, CBN_SETFOCUS);
        }
        break;
      case EN_KILLFOCUS: {
        const HWND to = GetFocus();
        // Focus passing to the box itself or another of its children is not a loss. A real one
        // first cancels the dropped list, whose notifications may end the box.
        if (to != hwnd && !IsChild(hwnd, to) && st->focus) {
          st->focus = false;
          CloseUp(hwnd, st, false);
          if (Alive(hwnd, st)) NotifyParent(hwnd, CBN_KILLFOCUS);
        }
        break;
      }
      case EN_UPDATE:
        if (!st->settingEdit) NotifyParent(hwnd, CBN_EDITUPDATE);
        break;
      case EN_CHANGE:
        if (st->settingEdit) break;
        // Typing leaves no item chosen; a dropped list points at the first
        // item the text begins.
        st->sel = CB_ERR;
        if (st->dropped) {
          const std::u16string text = WindowText(st->edit);
          const int at = text.empty() ? LB_ERR
                                      : static_cast<int>(List(st, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(text.c_str())));
          List(st, LB_SETCURSEL, static_cast<WPARAM>(static_cast<INT_PTR>(at)));
        } else {
          List(st, LB_SETCURSEL, static_cast<WPARAM>(-1));
        }
        // Sent last, so a parent that asks for the selection already finds CB_ERR.
        NotifyParent(hwnd, CBN_EDITCHANGE);
        break;
      default:
        break;
    }
    return 0;
  }
  if (from != nullptr && from == st->list && st->kind == CBS_SIMPLE) {
    if (code == LBN_SELCHANGE) {
      const int pointed = static_cast<int>(List(st, LB_GETCURSEL));
      // Skips the notice when the item is already chosen, such as after a second tap on it.
      if (pointed != st->sel) {
        Choose(hwnd, st, pointed);
        NotifyParent(hwnd, CBN_SELCHANGE);
      }
    } else if (code == LBN_DBLCLK) {
      NotifyParent(hwnd, CBN_DBLCLK);
    } else if (code == LBN_SETFOCUS && st->edit != nullptr) {
      // The focus stays in the edit.
      SetFocus(st->edit);
    }
  }
  return 0;
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Final clean-up of the list. One that is a child of the box is left to the system, which
  // destroys children with their parent; a popup has no such parent and must be destroyed here if
  // it still exists.
  const auto release = [hwnd](ComboState* st) {
    if (st == nullptr) return;
    if (st->list != nullptr && IsWindow(st->list) && GetParent(st->list) != hwnd) DestroyWindow(st->list);
  };
  // KeepState comes before the lookup, so messages it answers fully never reach the switch.
  // Messages without a state go to the default procedure.
  if (KeepState<ComboState>(hwnd, msg, wParam, lParam, &result, release)) return result;
  ComboState* st = StateOf<ComboState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      Create(hwnd, st, reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return 0;
    case WM_DESTROY:
      if (st->dropped) {
        // Cleared before the release, as in CloseUp, but without notices to the parent while the
        // box is going away.
        st->dropped = false;
        if (GetCapture() == st->list) ReleaseCapture();
      }
      // Only the popup is destroyed by hand; a CBS_SIMPLE list goes with its parent.
      if (st->list != nullptr && IsWindow(st->list) && (Style(st->list) & WS_CHILD) == 0) {
        DestroyWindow(st->list);
        st->list = nullptr;
      }
      return 0;
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint fills the field itself, which avoids flicker.
      return 1;
    case WM_SETFONT:
      SetFont(hwnd, st, reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(st->font);
    case WM_SIZE:
      KeepFieldHeight(hwnd, st);
      Layout(hwnd, st);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      // The children are windows of their own and would go on taking input if only the box were
      // disabled.
      if (st->edit != nullptr) EnableWindow(st->edit, wParam != 0);
      if (st->kind == CBS_SIMPLE && st->list != nullptr) EnableWindow(st->list, wParam != 0);
      if (wParam == 0) CloseUp(hwnd, st, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      // Passing the focus on makes the edit send EN_SETFOCUS, and OnCommand reports it. Notifying
      // here as well would tell the parent twice.
      if (st->edit != nullptr) {
        SetFocus(st->edit);
        return 0;
      }
      st->focus = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Boxes with an edit report the loss from EN_KILLFOCUS instead.
      if (st->edit != nullptr) return 0;
      st->focus = false;
      CloseUp(hwnd, st, false);
      if (!Alive(hwnd, st)) return 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (st->kind == CBS_SIMPLE) return 0;
      const HWND focus = GetFocus();
      if (focus != hwnd && (st->edit == nullptr || focus != st->edit)) SetFocus(hwnd);
      // Moving the focus runs other windows' code, which may have destroyed the box.
      if (!Alive(hwnd, st)) return 0;
      const RECT b = ButtonRect(hwnd, st);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A drop-down list opens from anywhere in the field; with an edit only the button opens it,
      // as the rest is for the text.
      if (st->kind == CBS_DROPDOWNLIST || PtInRect(&b, p)) Drop(hwnd, st, true);
      return 0;
    }
    case WM_KEYDOWN:
      if (OnKey(hwnd, st, static_cast<UINT>(wParam))) return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      if (st->kind == CBS_DROPDOWNLIST && wParam >= 0x20) {
        // A character chooses the next item that begins with it.
        const char16_t text[2] = {static_cast<char16_t>(wParam), 0};
        // The search begins after this item and wraps round, so typing the same letter again steps
        // through the items that begin with it.
        const int start = st->dropped ? static_cast<int>(List(st, LB_GETCURSEL)) : st->sel;
        const int at = static_cast<int>(
            List(st, LB_FINDSTRING, static_cast<WPARAM>(static_cast<INT_PTR>(start)), reinterpret_cast<LPARAM>(text)));
        if (at >= 0) {
          if (st->dropped) {
            List(st, LB_SETCURSEL, static_cast<WPARAM>(at));
          } else if (at != st->sel) {
            Choose(hwnd, st, at);
            NotifyParent(hwnd, CBN_SELCHANGE);
          }
        }
      }
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (st->dropped) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_COMMAND:
      return OnCommand(hwnd, st, wParam, lParam);
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      const std::u16string t = text != nullptr ? text : u"";
      // Without an edit the text can only be that of an item: an exact match is chosen, and any
      // other text is refused with CB_ERR.
      if (st->edit == nullptr) {
        const int at = static_cast<int>(
            List(st, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str())));
        if (at < 0) return CB_ERR;
        Choose(hwnd, st, at);
        return TRUE;
      }
      // The chosen item stays only when the text is its own.
      if (st->sel >= 0 && ItemText(st, st->sel) != t) {
        st->sel = CB_ERR;
        if (!st->dropped) List(st, LB_SETCURSEL, static_cast<WPARAM>(-1));
      }
      SetEditText(st, t);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (st->edit != nullptr) return SendMessageW(st->edit, msg, wParam, lParam);
      const std::u16string t = st->sel >= 0 ? ItemText(st, st->sel) : std::u16string();
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      auto* buf = reinterpret_cast<LPWSTR>(lParam);
      const int max = Arg(wParam);
      if (buf == nullptr || max <= 0) return 0;
      // One place is kept for the null. A text of 5 characters with max 4 copies 3 and returns 3.
      const int n = std::min(static_cast<int>(t.size()), max - 1);
      std::copy(t.begin(), t.begin() + n, buf);
      buf[n] = 0;
      return n;
    }
    case CB_ADDSTRING: {
      const int at = static_cast<int>(List(st, LB_ADDSTRING, 0, lParam));
      // In a sorted list the new item may land before the chosen one, so the index the list
      // returns is used.
      ItemInserted(st, at);
      return at;
    }
    case CB_INSERTSTRING: {
      const int index = Arg(wParam);
      // -1 is let through and appends; an index equal to the count also means the end.
      if (index < -1 || index > Count(st)) return CB_ERR;
      const int at = static_cast<int>(List(st, LB_INSERTSTRING, wParam, lParam));
      ItemInserted(st, at);
      return at;
    }
    case CB_DELETESTRING: {
      const int index = Arg(wParam);
      if (index < 0 || index >= Count(st)) return CB_ERR;
      const LRESULT left = List(st, LB_DELETESTRING, wParam);
      // Deleting the chosen item leaves no choice, though an edit keeps its text. With item 3
      // chosen, deleting item 1 makes it 2, the same item as before.
      if (st->sel == index) {
        st->sel = CB_ERR;
        InvalidateRect(hwnd, nullptr, TRUE);
      } else if (st->sel > index) {
        --st->sel;
      }
      return left;
    }
    case CB_RESETCONTENT:
      // Closing comes first, while the items still exist; its notices may destroy the box, hence
      // the check.
      CloseUp(hwnd, st, false);
      if (!Alive(hwnd, st)) return CB_OKAY;
      List(st, LB_RESETCONTENT);
      st->sel = CB_ERR;
      if (st->edit != nullptr) SetEditText(st, u"");
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count(st);
    case CB_GETCURSEL:
      return st->sel;
    case CB_SETCURSEL: {
      const int index = Arg(wParam);
      // Clearing the choice works, yet returns CB_ERR just as a bad index does, so the result
      // alone does not tell the two apart.
      if (index == -1) {
        Choose(hwnd, st, CB_ERR);
        return CB_ERR;
      }
      if (index < 0 || index >= Count(st)) return CB_ERR;
      // While dropped this changes the field but not the pointed item; a later cancel moves the
      // list to the new choice, and an accept replaces it.
      Choose(hwnd, st, index);
      return index;
    }
    case CB_GETLBTEXT:
      if (lParam == 0) return CB_ERR;
      return List(st, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return List(st, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
      return List(st, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return List(st, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      const int at = static_cast<int>(List(st, LB_FINDSTRING, wParam, lParam));
      if (at >= 0) Choose(hwnd, st, at);
      return at;
    }
    case CB_GETITEMDATA:
      return List(st, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return List(st, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
      if (wParam != 0) {
        Drop(hwnd, st, false);
      } else {
        CloseUp(hwnd, st, false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return st->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return CB_ERR;
      // The simple list has a real place on screen. For the others the rectangle is worked out, so
      // it is available while closed too.
      if (st->kind == CBS_SIMPLE) {
        GetWindowRect(st->list, r);
      } else {
        *r = DropRect(hwnd, st);
      }
      return CB_OKAY;
    }
    case CB_SETITEMHEIGHT: {
      const int h = static_cast<int>(lParam);
      if (h <= 0 || h > 255) return CB_ERR;
      // -1 means the field; any other index sets the height shared by the list's items.
      if (Arg(wParam) == -1) {
        st->fieldHeight = h;
        KeepFieldHeight(hwnd, st);
        Layout(hwnd, st);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
      }
      return List(st, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(h), 0));
    }
    case CB_GETITEMHEIGHT:
      return Arg(wParam) == -1 ? FieldHeight(st) : ItemHeight(st);
    case CB_LIMITTEXT:
      if (st->edit == nullptr) return CB_ERR;
      SendMessageW(st->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (st->edit == nullptr) return CB_ERR;
      // Each half is read as a signed 16-bit number, so 0xFFFF reaches the edit as -1, which
      // EM_SETSEL treats specially, and not as position 65535.
      SendMessageW(st->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)))),
                   static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      return TRUE;
    case CB_GETEDITSEL:
      if (st->edit == nullptr) return CB_ERR;
      return SendMessageW(st->edit, EM_GETSEL, wParam, lParam);
    case CB_GETTOPINDEX:
      return List(st, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return List(st, LB_SETTOPINDEX, wParam);
    case CB_GETHORIZONTALEXTENT:
      return List(st, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT:
      List(st, LB_SETHORIZONTALEXTENT, wParam);
      return 0;
    case CB_GETDROPPEDWIDTH: {
      RECT wr{};
      GetWindowRect(hwnd, &wr);
      // The same rule as in DropRect: never narrower than the box.
      return std::max<int>(wr.right - wr.left, st->droppedWidth);
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return st->edit != nullptr ? SendMessageW(st->edit, msg, wParam, lParam) : 0;
    case CB_SETDROPPEDWIDTH:
      // Negative widths become 0, which means the box's own width. A list already open keeps its
      // size until it is next dropped.
      st->droppedWidth = std::max(0, Arg(wParam));
      return st->droppedWidth;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// The list box and edit classes come first, because Create makes windows of both and the two
// subclass procedures look up their base only once. CS_DBLCLKS makes a quick second press arrive
// as WM_LBUTTONDBLCLK, which the box handles like a first one.
BOOL RegisterComboBoxClass() {
  if (!RegisterListBoxClass() || !RegisterEditClass()) return FALSE;
  return EnsureClass(WC_COMBOBOXW, ComboBoxProc, CS_DBLCLKS, nullptr);
}

}  // namespace ctl
