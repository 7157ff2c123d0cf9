/*
 * Runs the button window class: push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn buttons share one window procedure and are told apart by the style bits. Mouse and
 * keyboard messages change a per-window ButtonState and invalidate the window; Paint later draws
 * from that state. A completed press ends in Click, which updates the check mark of the automatic
 * kinds and then tells the parent. The dialog helpers at the end reach buttons only through
 * messages, so they need no access to the state.
 */
#include "platform/wm/ctl_button.h"

#include <string>
#include <vector>

#include "platform/text/wstr.h"
#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

// Lives as long as its window and is fetched by StateOf for each message. pushed is only the look;
// tracking and spaceDown remember which input caused it, and a release counts as a click only when
// its own flag is set.
struct ButtonState {
  HFONT font = nullptr;
  int check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the pen went down on it and holds the capture
  bool spaceDown = false;
  // Reported by BM_GETSTATE and to owner-draw parents; the built-in looks do not show it.
  bool focus = false;
};

// Read afresh on each use, because BM_SETSTYLE can change the kind of a living button.
UINT Style(HWND hwnd) { return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)); }
UINT Kind(HWND hwnd) { return Style(hwnd) & BS_TYPEMASK; }

bool IsCheckKind(UINT kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadioKind(UINT kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// The low style bits mean different things in each window class, so RadioGroup needs this test
// before it trusts Kind of a sibling.
bool IsButtonWindow(HWND hwnd) {
  WCHAR name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return _wcsicmp(name, WC_BUTTONW) == 0;
}

// The other automatic radio buttons of the group: the siblings from the
// nearest WS_GROUP window at or before this one up to the next WS_GROUP.
std::vector<HWND> RadioGroup(HWND self) {
  std::vector<HWND> siblings;
  HWND parent = GetParent(self);
  if (parent == nullptr) return siblings;
  for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) siblings.push_back(w);
  std::size_t at = 0;
  while (at < siblings.size() && siblings[at] != self) ++at;
  // Without self in the list there is no group to speak of, so the result is empty.
  if (at == siblings.size()) return {};
  // The walk starts at self, so a button that carries WS_GROUP itself begins its own group. If no
  // sibling has the style, the group starts at the first child.
  std::size_t first = at;
  while (first > 0 && (GetWindowLongW(siblings[first], GWL_STYLE) & WS_GROUP) == 0) --first;
  std::vector<HWND> group;
  for (std::size_t i = first; i < siblings.size(); ++i) {
    // The first window's own WS_GROUP must not end the scan. With siblings A (group), B, C, D
    // (group) and self C, first is 0, the loop stops at D, and A and B are returned.
    if (i > first && (GetWindowLongW(siblings[i], GWL_STYLE) & WS_GROUP) != 0) break;
    if (siblings[i] != self && IsButtonWindow(siblings[i]) && Kind(siblings[i]) == BS_AUTORADIOBUTTON) {
      group.push_back(siblings[i]);
    }
  }
  return group;
}

// The kinds without automatic behaviour keep their check mark here; the parent is expected to
// change it with BM_SETCHECK when it gets BN_CLICKED.
void Click(HWND hwnd, ButtonState* st) {
  const UINT kind = Kind(hwnd);
  if (kind == BS_AUTOCHECKBOX) {
    st->check = st->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (kind == BS_AUTO3STATE) {
    // Cycles unchecked (0), checked (1), indeterminate (2) and back to unchecked.
    st->check = (st->check + 1) % 3;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (kind == BS_AUTORADIOBUTTON) {
    // The others are cleared before this one is set and before the parent hears of the click, so
    // the parent finds one checked button when it asks.
    for (HWND other : RadioGroup(hwnd)) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    st->check = BST_CHECKED;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Last: the parent may end the dialog that holds the button.
  NotifyParent(hwnd, BN_CLICKED);
}

void PaintPush(HDC dc, const RECT& rc, const std::u16string& text, HFONT font, bool down, bool enabled,
               bool isDefault) {
  // Pressed swaps the face and text colours; the label colour below follows suit.
  FillSolid(dc, rc, down ? kText : kFace);
  FrameSolid(dc, rc, kFrame);
  // A default button gets a second frame one pixel further in, which makes its border two pixels
  // thick.
  if (isDefault) {
    RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FrameSolid(dc, inner, kFrame);
  }
  const COLORREF color = !enabled ? kGrayText : down ? kFace : kText;
  RECT textRect{rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom - 1};
  DrawLabel(dc, textRect, text.c_str(), static_cast<int>(text.size()), font, color, Align::Center);
}

void PaintCheckOrRadio(HDC dc, const RECT& rc, const std::u16string& text, HFONT font, UINT style, int check, bool down,
                       bool enabled, COLORREF textColor) {
  const UINT kind = style & BS_TYPEMASK;
  // The vertical scale serves both width and height, so the box stays square when the two scales
  // differ.
  const int box = ScaleY(13);
  const bool leftText = (style & BS_LEFTTEXT) != 0;
  // Centres the box: in a control 21 high a box of 13 starts 4 below the top.
  const int top = rc.top + (rc.bottom - rc.top - box) / 2;
  const int left = leftText ? rc.right - box : rc.left;
  RECT b{left, top, left + box, top + box};
  const COLORREF inside = down ? kBarFace : kFace;
  if (IsRadioKind(kind)) {
    HBRUSH brush = CreateSolidBrush(inside);
    HPEN pen = CreatePen(PS_SOLID, 1, enabled ? kFrame : kGrayText);
    // The previous brush and pen are kept because a GDI object must not be deleted while it is
    // selected into a DC.
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, b.left, b.top, b.right, b.bottom);
    if (check == BST_CHECKED) {
      HBRUSH dot = CreateSolidBrush(enabled ? kText : kGrayText);
      SelectObject(dc, dot);
      // With a box of 13 the inset is 13 / 4 + 1 = 4, which leaves a dot 5 wide.
      const int inset = box / 4 + 1;
      Ellipse(dc, b.left + inset, b.top + inset, b.right - inset, b.bottom - inset);
      // Takes the dot brush out of the DC so that it can be deleted on the next line.
      SelectObject(dc, brush);
      DeleteObject(dot);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  } else {
    FillSolid(dc, b, check == BST_INDETERMINATE ? kBarFace : inside);
    FrameSolid(dc, b, enabled ? kFrame : kGrayText);
    // The indeterminate state gets the tick as well; only the fill chosen above sets it apart from
    // checked.
    if (check != BST_UNCHECKED) {
      HPEN pen = CreatePen(PS_SOLID, ScaleY(2) > 1 ? ScaleY(2) : 2, enabled ? kText : kGrayText);
      HGDIOBJ oldPen = SelectObject(dc, pen);
      const int u = box;
      // The tick is laid out on a 13-unit grid and scaled to the box: at 13 it runs through (3,6),
      // (5,9) and (10,3), at 26 through (6,12), (10,18) and (20,6).
      MoveToEx(dc, b.left + u * 3 / 13, b.top + u * 6 / 13, nullptr);
      LineTo(dc, b.left + u * 5 / 13, b.top + u * 9 / 13);
      LineTo(dc, b.left + u * 10 / 13, b.top + u * 3 / 13);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  const int gap = ScaleX(4);
  RECT t = rc;
  if (leftText) {
    // With the box on the right, the label ends a gap before it and is right-aligned, so it stays
    // next to the box.
    t.right = b.left - gap;
  } else {
    t.left = b.right + gap;
  }
  DrawLabel(dc, t, text.c_str(), static_cast<int>(text.size()), font, enabled ? textColor : kGrayText,
            leftText ? Align::Right : Align::Left);
}

void PaintGroup(HWND hwnd, HDC dc, const RECT& rc, const std::u16string& text, HFONT font, HBRUSH brush) {
  const int line = LineHeight(font);
  // The top edge runs through the middle of the label line: for a line height of 16 it lies 8
  // below the top of the control.
  RECT frame{rc.left, rc.top + line / 2, rc.right, rc.bottom};
  FrameSolid(dc, frame, kShadow);
  if (!text.empty()) {
    const int w = TextWidth(font, text.c_str(), static_cast<int>(text.size()));
    const int x = rc.left + ScaleX(6);
    RECT t{x, rc.top, x + w + ScaleX(4), rc.top + line};
    if (t.right > rc.right) t.right = rc.right;
    // Drawn after the frame to clear a gap in its top edge for the label. The rest of the interior
    // is not filled.
    FillRect(dc, &t, brush);
    // Half of the padding goes before the text. Unscaled, a label 50 wide clears 6 to 60 and its
    // text starts at 8.
    t.left += ScaleX(2);
    DrawLabel(dc, t, text.c_str(), static_cast<int>(text.size()), font,
              IsWindowEnabled(hwnd) ? GetTextColor(dc) : kGrayText, Align::Left);
  }
}

// Picks the look from the style and reads ButtonState without changing it.
void Paint(HWND hwnd, ButtonState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  const UINT style = Style(hwnd);
  const UINT kind = style & BS_TYPEMASK;
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const std::u16string text = ButtonLabel(WindowText(hwnd));
  if (kind == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (st->pushed ? ODS_SELECTED : 0u) | (enabled ? 0u : ODS_DISABLED) | (st->focus ? ODS_FOCUS : 0u);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = rc;
    HWND parent = GetParent(hwnd);
    // The parent does the whole drawing for this kind. SendMessageW returns only after the parent
    // has handled the message, so the structure can live on the stack.
    if (parent != nullptr) SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  } else if (kind == BS_GROUPBOX) {
    HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
    PaintGroup(hwnd, dc, rc, text, st->font, brush);
  } else if ((IsCheckKind(kind) || IsRadioKind(kind)) && (style & BS_PUSHLIKE) == 0) {
    HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
    // The colour is requested before drawing, so a text colour that the request leaves in the DC
    // is picked up by GetTextColor for the label.
    FillRect(dc, &rc, brush);
    PaintCheckOrRadio(dc, rc, text, st->font, style, st->check, st->pushed, enabled, GetTextColor(dc));
  } else {
    // The returned brush is not used, because PaintPush fills with its own colours.
    ControlColor(hwnd, dc, WM_CTLCOLORBTN);
    // A push-like check or radio button stays down while it is checked, even when nothing presses
    // it.
    const bool down = st->pushed || ((style & BS_PUSHLIKE) != 0 && st->check == BST_CHECKED);
    PaintPush(dc, rc, text, st->font, down, enabled, kind == BS_DEFPUSHBUTTON);
  }
}

void SetPushed(HWND hwnd, ButtonState* st, bool pushed) {
  // Mouse moves call this continually during a press; leaving early avoids a repaint for each one.
  if (st->pushed == pushed) return;
  st->pushed = pushed;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // KeepState sees every message first and can finish it. The callback gives up the mouse capture,
  // which a button may still hold from a press.
  if (KeepState<ButtonState>(hwnd, msg, wParam, lParam, &result, [hwnd](ButtonState*) { DropCapture(hwnd); })) {
    return result;
  }
  ButtonState* st = StateOf<ButtonState>(hwnd);
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (TextControlMessage(hwnd, msg, wParam, lParam, &st->font, &result)) return result;
  const UINT kind = Kind(hwnd);
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_NCHITTEST:
      // A group box lets the mouse through, so controls placed inside its frame can be hit.
      return kind == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick presses arrives as this
    // message; treating it as a press makes both count.
    case WM_LBUTTONDBLCLK:
      if (kind == BS_GROUPBOX) return 0;
      // Moving the focus sends messages at once, so it is done before the press is recorded.
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetCapture(hwnd);
      st->tracking = true;
      SetPushed(hwnd, st, true);
      return 0;
    case WM_MOUSEMOVE:
      if (st->tracking) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        // The capture keeps moves coming from outside the window, where coordinates can be
        // negative. The button looks pressed only while the pointer is over it, but tracking goes
        // on.
        SetPushed(hwnd, st, PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->tracking) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        const bool inside = PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds nothing to cancel.
        st->tracking = false;
        SetPushed(hwnd, st, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        // Releasing outside cancels the press. Click comes last because the parent's reaction may
        // destroy the window, and st must not be used after it.
        if (inside) Click(hwnd, st);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the press without a click.
      if (st->tracking) {
        st->tracking = false;
        SetPushed(hwnd, st, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
        // Key repeat sends this again and again; the repeats change nothing, and the click waits
        // for the key to come up.
        st->spaceDown = true;
        SetPushed(hwnd, st, true);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      // Without the flag, a space pressed in another window and released here would click this
      // button.
      if (wParam == VK_SPACE && st->spaceDown) {
        st->spaceDown = false;
        SetPushed(hwnd, st, false);
        Click(hwnd, st);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_CHAR:
      // The space was already dealt with as key down and key up.
      if (wParam == u' ') return 0;
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_SETFOCUS:
      st->focus = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      if ((Style(hwnd) & BS_NOTIFY) != 0) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st->focus = false;
      // A space press is dropped when the focus leaves, since the key-up will go elsewhere.
      if (st->spaceDown) {
        st->spaceDown = false;
        SetPushed(hwnd, st, false);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      if ((Style(hwnd) & BS_NOTIFY) != 0) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return (IsCheckKind(kind) || IsRadioKind(kind)) ? st->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      int check = static_cast<int>(wParam);
      // An out-of-range value counts as checked, so 5 becomes BST_CHECKED. The next line does the
      // same for the third state on kinds that lack it.
      if (check < BST_UNCHECKED || check > BST_INDETERMINATE) check = BST_CHECKED;
      if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE) check = BST_CHECKED;
      if (st->check != check) {
        st->check = check;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check state occupies the low two bits, so the flags can be added: checked (1) and
      // pushed (4) give 5.
      return st->check | (st->pushed ? BST_PUSHED : 0) | (st->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // Changes the look only; with neither tracking nor spaceDown set, no click follows from it.
      SetPushed(hwnd, st, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // Only the low 16 bits, the button styles, are replaced. The WS_ bits above stay: 0x50010000
      // with wParam 1 becomes 0x50010001.
      const UINT style = (Style(hwnd) & ~0xFFFFu) | (static_cast<UINT>(wParam) & 0xFFFFu);
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      // Clicks without the pressed look and without moving the focus.
      if (IsWindowEnabled(hwnd) && kind != BS_GROUPBOX) Click(hwnd, st);
      return 0;
    case WM_GETDLGCODE:
      // These codes tell the dialog's keyboard handling which buttons take arrow keys and which
      // can carry the default look.
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Makes the text to draw; the window text keeps its markers. "Save && E&xit" is shown as "Save &
// Exit".
std::u16string ButtonLabel(const std::u16string& text) {
  std::u16string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      // "&&" gives "&", "&x" gives "x"; an "&" at the end gives nothing.
      if (i + 1 < text.size()) shown.push_back(text[++i]);
      continue;
    }
    shown.push_back(text[i]);
  }
  return shown;
}

BOOL RegisterButtonClass() { return EnsureClass(WC_BUTTONW, ButtonProc, CS_DBLCLKS, nullptr); }

}  // namespace ctl

// Sets just this button: BM_SETCHECK leaves the other radio buttons of a group as they are.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return FALSE;
  SendMessageW(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // A missing control gives the same 0 as an unchecked button.
  if (button == nullptr) return 0;
  return static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}

// Works on the id range, both ends included, and not on WS_GROUP. Ids without a control are
// skipped, and a check outside the range clears all buttons found. The result is TRUE if at least
// one control existed.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  BOOL any = FALSE;
  for (int id = first; id <= last; ++id) {
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) continue;
    SendMessageW(button, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    any = TRUE;
  }
  return any;
}
