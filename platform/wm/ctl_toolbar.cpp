/*
 * Runs a bar of image buttons and its tooltip window through two window procedures, ToolbarProc
 * and TipProc. ToolbarProc works on a ToolbarState held with the window, and the TB_ messages edit
 * its buttons, image strips and tip texts. No button positions are stored: painting, hit testing
 * and the rectangle queries work them out anew with ItemRect, so a change needs only a repaint. A
 * press sets the pressed index and the capture, moves update whether the pen is inside, and
 * Release ends it, with or without sending WM_COMMAND. The classes must be registered before a
 * toolbar or its tip can be created, and images are looked up by the index that TB_ADDBITMAP
 * answered.
 */
#include "platform/wm/ctl_toolbar.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/text/resources.h"
#include "platform/wm/ctl_common.h"

namespace ctl {

namespace {

constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipDelayMs = 500;

// One added strip of images, prepared for transparent drawing: the colour
// image with its transparent pixels black, and a mask (1 = transparent).
struct Strip {
  // Both bitmaps are made by MakeStrip and belong to the strip. There is no destructor, so copies
  // of a Strip share the handles, and ToolbarProc deletes them when the state is released.
  HBITMAP color = nullptr;
  HBITMAP mask = nullptr;
  int first = 0;  // index of its first image
  // The number the caller of TB_ADDBITMAP gave, not one measured from the bitmap; DrawImage checks
  // the real width before it draws a cell.
  int count = 0;  // images it holds
  int width = 0;  // pixels of the whole strip
  int height = 0;
};

// A plain value that the vector may copy and move. It has no destructor, so FreeButton must be
// called before a button is erased or an owned menu is left behind.
struct Button {
  TBBUTTON tb{};
  HMENU menu = nullptr;  // a menu button when set
  bool ownsMenu = false;
};

struct ToolbarState {
  std::vector<Button> buttons;
  std::vector<Strip> strips;
  // The index the next added strip starts at. It only grows, so the ranges of the strips follow
  // each other without overlap.
  int nextImage = 0;
  SIZE bitmap{16, 16};
  SIZE button{0, 0};  // 0: from the bitmap size
  std::vector<std::u16string> tips;
  // An index, not an id: inserting or deleting buttons before it has to shift it. -1 means that no
  // button is held.
  int pressed = -1;  // index of the button held by the pen
  // Whether the pen is over the pressed button now; it decides the sunken look, the tip and
  // whether letting go clicks.
  bool inside = false;
  HWND tip = nullptr;
};

bool IsSeparator(const Button& b) { return (b.tb.fsStyle & TBSTYLE_SEP) != 0; }
bool IsHidden(const Button& b) { return (b.tb.fsState & TBSTATE_HIDDEN) != 0; }
bool IsEnabled(const Button& b) { return (b.tb.fsState & TBSTATE_ENABLED) != 0; }

// A size set by TB_SETBUTTONSIZE wins; otherwise the size follows the bitmap cell plus a scaled
// margin, so TB_SETBITMAPSIZE changes it too.
SIZE ButtonSize(const ToolbarState* st) {
  if (st->button.cx > 0 && st->button.cy > 0) return st->button;
  return SIZE{st->bitmap.cx + ScaleX(7), st->bitmap.cy + ScaleY(6)};
}

int SeparatorWidth(const Button& b) { return b.tb.iBitmap > 0 ? b.tb.iBitmap : ScaleX(6); }

// Centres the row in the client height: 26 pixels with buttons of 22 give 2. A bar lower than its
// buttons would give a negative value, so the row then starts at 0 and is cut at the bottom.
int Top(HWND hwnd, const ToolbarState* st) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const int y = (rc.bottom - rc.top - ButtonSize(st).cy) / 2;
  return y > 0 ? y : 0;
}

// Adds up the widths before index. With buttons 24 wide, a separator of width 8 at index 1 puts
// the button at index 2 at x 32 to 56. An index outside the row gives an empty rectangle at the
// origin.
RECT ItemRect(HWND hwnd, const ToolbarState* st, int index) {
  const SIZE bs = ButtonSize(st);
  const int top = Top(hwnd, st);
  int x = 0;
  for (int i = 0; i < static_cast<int>(st->buttons.size()); ++i) {
    const Button& b = st->buttons[static_cast<std::size_t>(i)];
    if (IsHidden(b)) {
      // A hidden button takes no room, but still answers the place where it would stand, with zero
      // width.
      if (i == index) return RECT{x, top, x, top + bs.cy};
      continue;
    }
    const int w = IsSeparator(b) ? SeparatorWidth(b) : bs.cx;
    if (i == index) return RECT{x, top, x + w, top + bs.cy};
    x += w;
  }
  return RECT{0, 0, 0, 0};
}

int HitTest(HWND hwnd, const ToolbarState* st, POINT p) {
  for (int i = 0; i < static_cast<int>(st->buttons.size()); ++i) {
    const Button& b = st->buttons[static_cast<std::size_t>(i)];
    if (IsHidden(b) || IsSeparator(b)) continue;
    const RECT r = ItemRect(hwnd, st, i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

// Takes the first match when ids are repeated. Separators and menu buttons are passed over because
// their id is usually 0, and a search for 0 would otherwise find them.
int IndexOfCommand(const ToolbarState* st, int id) {
  for (int i = 0; i < static_cast<int>(st->buttons.size()); ++i) {
    const Button& b = st->buttons[static_cast<std::size_t>(i)];
    if (!IsSeparator(b) && b.menu == nullptr && b.tb.idCommand == id) return i;
  }
  return -1;
}

// GetParent answers the parent of a child window and the owner of a top-level popup, so one call
// serves both kinds of bar. It can be null.
HWND NotifyWindow(HWND hwnd) { return GetParent(hwnd); }

// ---------------------------------------------------------------------------
// Images

// Builds a strip from 0x00RRGGBB pixels with a per-pixel transparency test.
template <class IsClear>
bool MakeStrip(int width, int height, const std::uint32_t* pixels, std::size_t stride, IsClear clear, Strip* out) {
  if (width <= 0 || height <= 0) return false;
  std::vector<std::uint32_t> color(static_cast<std::size_t>(width) * height);
  // CreateBitmap wants one-bit rows padded to 16 bits: a width of 20 gives 2 words, so 4 bytes a
  // row.
  const std::size_t maskStride = ((static_cast<std::size_t>(width) + 15) / 16) * 2;
  std::vector<std::uint8_t> mask(maskStride * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
      const bool c = clear(v);
      // Transparent pixels must be black here, since DrawImage ORs the colours onto the target and
      // only 0 leaves it unchanged.
      color[static_cast<std::size_t>(y) * width + x] = c ? 0u : (v & 0x00FFFFFFu);
      // The leftmost pixel is the highest bit of a byte: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of
      // the row.
      if (c) mask[static_cast<std::size_t>(y) * maskStride + static_cast<std::size_t>(x >> 3)] |= 0x80u >> (x & 7);
    }
  }
  // 32-bit rows: one little-endian 0x00RRGGBB word per pixel.
  out->color = CreateBitmap(width, height, 1, 32, color.data());
  out->mask = CreateBitmap(width, height, 1, 1, mask.data());
  out->width = width;
  out->height = height;
  // Either both bitmaps exist or neither does, so a caller that gets false has nothing to delete.
  if (out->color == nullptr || out->mask == nullptr) {
    if (out->color != nullptr) DeleteObject(out->color);
    if (out->mask != nullptr) DeleteObject(out->mask);
    out->color = out->mask = nullptr;
    return false;
  }
  return true;
}

// The top byte is dropped first, so a key colour matches whatever alpha it carries.
bool IsKeyColour(std::uint32_t v) {
  v &= 0x00FFFFFFu;
  return v == 0x00C0C0C0u || v == 0x00FF00FFu;
}

bool StripFromResource(int id, Strip* out) {
  const ResourceItem* item = FindResourceItem(ResKind::Bitmap, id);
  if (item == nullptr || item->data == nullptr) return false;
  gdi::Image image;
  if (!gdi::DecodeImage(item->data, item->size, &image)) return false;
  // The alpha byte counts only if the decoder reports alpha; otherwise a picture with zeros in
  // that byte would vanish entirely.
  const bool alpha = image.hasAlpha;
  return MakeStrip(
      image.width, image.height, image.argb.data(), static_cast<std::size_t>(image.width),
      [alpha](std::uint32_t v) { return (alpha && (v >> 24) < 128) || IsKeyColour(v); }, out);
}

// MakeStrip copies the pixels into new bitmaps, so the strip does not depend on the caller's
// bitmap afterwards. The stride is counted in pixels, not bytes.
bool StripFromBitmap(HBITMAP bitmap, Strip* out) {
  gdi::Surface s{};
  if (!gdi::GetBitmapSurface(bitmap, &s)) return false;
  return MakeStrip(s.width, s.height, s.pixels, static_cast<std::size_t>(s.stride), IsKeyColour, out);
}

// Turns a toolbar-wide image index into a strip and a cell in it. With strips of 15 and 4 images,
// image 17 is cell 2 of the second. Null means that no strip holds the index, and the button is
// then drawn without an image.
const Strip* StripOf(const ToolbarState* st, int image, int* cell) {
  for (const Strip& s : st->strips) {
    if (image >= s.first && image < s.first + s.count) {
      *cell = image - s.first;
      return &s;
    }
  }
  return nullptr;
}

// Draws image at (x, y): the opaque pixels in their colours, or all of them
// in grey for a disabled button.
void DrawImage(HDC dc, const ToolbarState* st, int image, int x, int y, bool enabled) {
  int cell = 0;
  const Strip* s = StripOf(st, image, &cell);
  if (s == nullptr) return;
  const int w = st->bitmap.cx;
  // A strip lower than the cell is drawn only as far as it reaches. The cell width is the current
  // bitmap size, so changing that size also changes how strips already added are divided.
  const int h = std::min<int>(st->bitmap.cy, s->height);
  const int sx = cell * w;
  // The strip may be narrower than its count claims: cell 2 at width 16 starts at 32 and needs a
  // strip of at least 48 pixels.
  if (sx + w > s->width) return;
  HDC mem = CreateCompatibleDC(dc);
  // Blitting a one-bit bitmap to a colour target turns 0 bits into the text colour and 1 bits into
  // the background colour. With black and white, SRCAND blackens the opaque pixels and leaves the
  // transparent ones as they were.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(mem, s->mask);
  BitBlt(dc, x, y, w, h, mem, sx, 0, SRCAND);
  if (enabled) {
    SelectObject(mem, s->color);
    BitBlt(dc, x, y, w, h, mem, sx, 0, SRCPAINT);
  } else {
    // The mask is used a second time: opaque bits become grey and transparent bits black, so the
    // OR paints a grey silhouette and keeps the background.
    SetTextColor(dc, kGrayText);
    SetBkColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, w, h, mem, sx, 0, SRCPAINT);
  }
  // The strip's bitmap must leave the memory DC before the DC goes, and the caller's DC gets its
  // own colours back for later drawing.
  SelectObject(mem, old);
  DeleteDC(mem);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

// Draws three bars sized from the bitmap cell. For a cell height of 16 the bars are 2 high and 4
// apart; in a button from 0 to 22 they start at 6, 10 and 14.
void DrawMenuGlyph(HDC dc, const RECT& r, const ToolbarState* st, bool enabled) {
  const int w = std::min<int>(st->bitmap.cx, r.right - r.left);
  const int h = std::max(1, st->bitmap.cy / 8);
  const int x = r.left + (r.right - r.left - w) / 2;
  const int gap = std::max(2, st->bitmap.cy / 4);
  const int y0 = r.top + (r.bottom - r.top) / 2 - gap - h / 2;
  for (int i = 0; i < 3; ++i) {
    const int y = y0 + i * gap;
    FillSolid(dc, RECT{x, y, x + w, y + h}, enabled ? kText : kGrayText);
  }
}

// ---------------------------------------------------------------------------
// Drawing

void Paint(HWND hwnd, ToolbarState* st) {
  ControlPaint paint(hwnd);
  HDC dc = paint.dc;
  if (dc == nullptr) return;
  const RECT rc = paint.client;
  PaintBarFace(dc, rc);
  // Disabling the whole window greys its buttons without touching their own state bits, so they
  // come back as they were.
  const bool windowEnabled = IsWindowEnabled(hwnd) != 0;
  for (int i = 0; i < static_cast<int>(st->buttons.size()); ++i) {
    const Button& b = st->buttons[static_cast<std::size_t>(i)];
    if (IsHidden(b)) continue;
    const RECT r = ItemRect(hwnd, st, i);
    if (IsSeparator(b)) {
      const int x = (r.left + r.right) / 2;
      FillSolid(dc, RECT{x, r.top + ScaleY(2), x + 1, r.bottom - ScaleY(2)}, kShadow);
      continue;
    }
    const bool enabled = windowEnabled && IsEnabled(b);
    // Sunken either by the pen, only while it is over the button, or by the state bit a program
    // sets with TB_PRESSBUTTON.
    const bool down = (st->pressed == i && st->inside) || (b.tb.fsState & TBSTATE_PRESSED) != 0;
    const bool checked = (b.tb.fsState & TBSTATE_CHECKED) != 0;
    if (down || checked) {
      FillSolid(dc, r, down ? RGB(160, 160, 160) : kFace);
      Edge3D(dc, r, false);
    }
    if (b.menu != nullptr) {
      DrawMenuGlyph(dc, r, st, enabled);
    } else {
      const int off = down ? 1 : 0;
      const int x = r.left + (r.right - r.left - st->bitmap.cx) / 2 + off;
      const int y = r.top + (r.bottom - r.top - st->bitmap.cy) / 2 + off;
      DrawImage(dc, st, b.tb.iBitmap, x, y, enabled);
    }
  }
}

// ---------------------------------------------------------------------------
// Tooltips

int TipIndexOf(const ToolbarState* st, int button) {
  int n = 0;
  for (int i = 0; i < button; ++i) {
    if (!IsSeparator(st->buttons[static_cast<std::size_t>(i)])) ++n;
  }
  return n;
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      ControlPaint paint(hwnd);
      if (paint.dc != nullptr) {
        const RECT& rc = paint.client;
        FillSolid(paint.dc, rc, RGB(255, 255, 225));
        FrameSolid(paint.dc, rc, kFrame);
        const std::u16string text = WindowText(hwnd);
        RECT t{rc.left + ScaleX(3), rc.top, rc.right - ScaleX(2), rc.bottom};
        DrawLabel(paint.dc, t, text.c_str(), static_cast<int>(text.size()), nullptr, kText, Align::Left);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    // Lets the pen through to the window beneath, so a tip lying under the pen does not take the
    // input.
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

void HideTip(ToolbarState* st) {
  if (st->tip != nullptr) {
    HWND tip = st->tip;
    // The field is cleared before the window is destroyed, so a call that comes back here
    // meanwhile finds nothing to destroy.
    st->tip = nullptr;
    if (IsWindow(tip)) DestroyWindow(tip);
  }
}

// Replaces a tip still showing. A button beyond the given texts, or with an empty one, gets no
// tip.
void ShowTip(HWND hwnd, ToolbarState* st, int button) {
  HideTip(st);
  const int index = TipIndexOf(st, button);
  if (index < 0 || index >= static_cast<int>(st->tips.size())) return;
  const std::u16string& text = st->tips[static_cast<std::size_t>(index)];
  if (text.empty()) return;
  const RECT r = ItemRect(hwnd, st, button);
  POINT tl{r.left, r.top};
  POINT br{r.right, r.bottom};
  ClientToScreen(hwnd, &tl);
  ClientToScreen(hwnd, &br);
  const int w = TextWidth(nullptr, text.c_str(), static_cast<int>(text.size())) + ScaleX(6);
  const int h = LineHeight(nullptr) + ScaleY(4);
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  // The lower bound is applied last, so a tip wider than the screen starts at the left edge and
  // loses its end rather than its beginning.
  int x = std::max(0, std::min(tl.x, sw - w));
  // Above the button when the bar is in the lower half of the screen.
  int y = tl.y > sh / 2 ? tl.y - h - ScaleY(2) : br.y + ScaleY(2);
  y = std::max(0, std::min(y, sh - h));
  st->tip = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, text.c_str(),
                            WS_POPUP, x, y, w, h, hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Shown without activation, so the focus stays where it is while the button is held.
  if (st->tip != nullptr) ShowWindow(st->tip, SW_SHOWNA);
}

// ---------------------------------------------------------------------------
// Buttons

void FreeButton(Button* b) {
  if (b->ownsMenu && b->menu != nullptr) DestroyMenu(b->menu);
  b->menu = nullptr;
}

void Relayout(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// An index outside 0 to the current count appends.
bool InsertButton(HWND hwnd, ToolbarState* st, int index, const TBBUTTON& tb) {
  Button b;
  b.tb = tb;
  if (index < 0 || index > static_cast<int>(st->buttons.size())) index = static_cast<int>(st->buttons.size());
  st->buttons.insert(st->buttons.begin() + index, b);
  // Keeps the held button the same one: with 2 pressed, inserting at 1 makes it 3. An idle -1 is
  // below any valid index and stays.
  if (st->pressed >= index) ++st->pressed;
  Relayout(hwnd);
  return true;
}

// A group is an unbroken run of buttons with both the group and the check bit; any other button
// ends it. In a run at 0 and 1, a push button at 2 and a group button at 3, checking 1 clears 0
// and leaves 3 alone. Unchecking touches no neighbour.
void SetCheck(ToolbarState* st, int index, bool on) {
  Button& b = st->buttons[static_cast<std::size_t>(index)];
  if (on && (b.tb.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // One of a group: the neighbouring group buttons let go.
    int first = index;
    while (first > 0 &&
           (st->buttons[static_cast<std::size_t>(first - 1)].tb.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
      --first;
    }
    for (int i = first; i < static_cast<int>(st->buttons.size()); ++i) {
      Button& o = st->buttons[static_cast<std::size_t>(i)];
      if ((o.tb.fsStyle & TBSTYLE_CHECKGROUP) != TBSTYLE_CHECKGROUP) break;
      o.tb.fsState = static_cast<BYTE>(o.tb.fsState & ~TBSTATE_CHECKED);
    }
  }
  // Comes after the group was cleared, because that loop also clears the button itself.
  b.tb.fsState = static_cast<BYTE>(on ? (b.tb.fsState | TBSTATE_CHECKED) : (b.tb.fsState & ~TBSTATE_CHECKED));
}

void OpenMenu(HWND hwnd, ToolbarState* st, int index) {
  HMENU menu = st->buttons[static_cast<std::size_t>(index)].menu;
  const RECT r = ItemRect(hwnd, st, index);
  POINT left{r.left, 0};
  ClientToScreen(hwnd, &left);
  // From the bar's edge towards the middle of the screen.
  RECT bar{};
  GetWindowRect(hwnd, &bar);
  const bool low = bar.top > GetSystemMetrics(SM_CYSCREEN) / 2;
  st->pressed = index;
  st->inside = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Paints the sunken button now, before TrackPopupMenu holds this call until the menu closes.
  UpdateWindow(hwnd);
  HWND owner = NotifyWindow(hwnd);
  const UINT flags = TPM_LEFTALIGN | (low ? TPM_BOTTOMALIGN : TPM_TOPALIGN);
  TrackPopupMenu(menu, flags, left.x, low ? bar.top : bar.bottom, 0, owner != nullptr ? owner : hwnd, nullptr);
  // A command chosen in the menu may have destroyed the toolbar, so the window is tested and the
  // state fetched again; st must not be used from here on.
  if (IsWindow(hwnd)) {
    ToolbarState* now = reinterpret_cast<ToolbarState*>(GetWindowLongPtrW(hwnd, 0));
    if (now != nullptr) {
      now->pressed = -1;
      now->inside = false;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// Ends a press in one place for a click, a lost capture and a button deleted or disabled while
// held. Only click with the pen inside an enabled button goes on to the command.
void Release(HWND hwnd, ToolbarState* st, bool click) {
  const int index = st->pressed;
  const bool inside = st->inside;
  // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; with
  // pressed at -1 that message does not enter Release a second time.
  st->pressed = -1;
  st->inside = false;
  KillTimer(hwnd, kTipTimer);
  HideTip(st);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!click || index < 0 || !inside || index >= static_cast<int>(st->buttons.size())) return;
  Button& b = st->buttons[static_cast<std::size_t>(index)];
  if (!IsEnabled(b) || !IsWindowEnabled(hwnd)) return;
  if ((b.tb.fsStyle & TBSTYLE_CHECK) != 0) {
    const bool group = (b.tb.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    const bool checked = (b.tb.fsState & TBSTATE_CHECKED) != 0;
    // A checked group button stays checked when tapped, so a tap cannot leave its group empty. Its
    // WM_COMMAND is sent all the same.
    if (!(group && checked)) SetCheck(st, index, !checked);
  }
  const int id = b.tb.idCommand;
  HWND notify = NotifyWindow(hwnd);
  // Last: the command may do anything, the toolbar's end included.
  if (notify != nullptr) {
    SendMessageW(notify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), reinterpret_cast<LPARAM>(hwnd));
  }
}

void AutoSize(HWND hwnd, ToolbarState* st) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const int height = ButtonSize(st).cy + ScaleY(4);
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  if ((style & WS_CHILD) == 0) {
    // A bar of its own: keeps its bottom edge and width, at least its height.
    const int h = std::max<int>(height, wr.bottom - wr.top);
    // With a needed height of 26, a bar from 100 to 120 grows upwards to 94 to 120; a bar already
    // higher keeps its height.
    MoveWindow(hwnd, wr.left, wr.bottom - h, wr.right - wr.left, h, TRUE);
    return;
  }
  if ((style & CCS_NORESIZE) != 0) return;
  HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  RECT pc{};
  GetClientRect(parent, &pc);
  // Keeps the present corner, turned from screen into parent coordinates as MoveWindow expects for
  // a child, and takes only the width from the parent.
  if ((style & CCS_NOPARENTALIGN) != 0) {
    POINT tl{wr.left, wr.top};
    ScreenToClient(parent, &tl);
    MoveWindow(hwnd, tl.x, tl.y, pc.right - pc.left, height, TRUE);
  } else if ((style & CCS_BOTTOM) == CCS_BOTTOM) {
    MoveWindow(hwnd, pc.left, pc.bottom - height, pc.right - pc.left, height, TRUE);
  } else {
    MoveWindow(hwnd, pc.left, pc.top, pc.right - pc.left, height, TRUE);
  }
}

ToolbarState* State(HWND hwnd) { return StateOf<ToolbarState>(hwnd); }

}  // namespace

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Frees what the state's plain members do not free themselves: owned menus and the bitmaps of
  // the strips. KeepState is given it along with each message.
  const auto release = [hwnd](ToolbarState* state) {
    if (state == nullptr) return;
    DropCapture(hwnd);
    for (Button& b : state->buttons) FreeButton(&b);
    for (Strip& s : state->strips) {
      DeleteObject(s.color);
      DeleteObject(s.mask);
    }
  };
  if (KeepState<ToolbarState>(hwnd, msg, wParam, lParam, &result, release)) return result;
  ToolbarState* st = State(hwnd);
  // Without a state there is nothing to work on, so such messages get the default handling and the
  // cases below may rely on st.
  if (st == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_DESTROY:
      HideTip(st);
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      Paint(hwnd, st);
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the client area with the bar face itself; erasing first would only flicker.
      return 1;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick taps arrives as a double click and must count as a press too, or
    // fast tapping would lose every other command.
    case WM_LBUTTONDBLCLK: {
      const int index = HitTest(hwnd, st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index < 0 || !IsWindowEnabled(hwnd)) return 0;
      const Button& b = st->buttons[static_cast<std::size_t>(index)];
      if (!IsEnabled(b)) return 0;
      if (b.menu != nullptr) {
        OpenMenu(hwnd, st, index);
        return 0;
      }
      st->pressed = index;
      st->inside = true;
      // With the capture, moves and the release reach the toolbar even when the pen has left it,
      // so the press is always brought to an end here.
      SetCapture(hwnd);
      SetTimer(hwnd, kTipTimer, kTipDelayMs, nullptr);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st->pressed >= 0) {
        const bool inside = HitTest(hwnd, st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == st->pressed;
        // Repaints only when the pen crosses the button's edge, not on each move.
        if (inside != st->inside) {
          st->inside = inside;
          if (!inside) HideTip(st);
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (st->pressed >= 0) {
        // Tested again at the point of release, since no move message need have come for it.
        st->inside = HitTest(hwnd, st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == st->pressed;
        Release(hwnd, st, true);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture: the press is dropped without a command.
      if (st->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) Release(hwnd, st, false);
      return 0;
    case WM_TIMER:
      if (wParam == kTipTimer) {
        // Timers repeat, so it is stopped at its first tick. If the pen is outside at that moment
        // this press gets no tip, as moving back does not start the timer again.
        KillTimer(hwnd, kTipTimer);
        if (st->pressed >= 0 && st->inside) ShowTip(hwnd, st, st->pressed);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wParam, lParam);
    case TB_BUTTONSTRUCTSIZE:
      return 0;
    case TB_SETBITMAPSIZE: {
      const int w = LOWORD(static_cast<std::uintptr_t>(lParam));
      const int h = HIWORD(static_cast<std::uintptr_t>(lParam));
      if (w <= 0 || h <= 0) return FALSE;
      st->bitmap = SIZE{w, h};
      Relayout(hwnd);
      return TRUE;
    }
    case TB_SETBUTTONSIZE: {
      const int w = LOWORD(static_cast<std::uintptr_t>(lParam));
      const int h = HIWORD(static_cast<std::uintptr_t>(lParam));
      if (w <= 0 || h <= 0) return FALSE;
      st->button = SIZE{w, h};
      Relayout(hwnd);
      return TRUE;
    }
    case TB_GETBUTTONSIZE: {
      const SIZE s = ButtonSize(st);
      return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy));
    }
    case TB_ADDBITMAP: {
      const auto* add = reinterpret_cast<const TBADDBITMAP*>(lParam);
      const int count = static_cast<int>(wParam);
      if (add == nullptr || count <= 0) return -1;
      Strip s;
      bool ok = false;
      if (add->hInst == nullptr) {
        // hInst only tells the two sources apart; the resource is looked up by its id alone.
        ok = StripFromBitmap(reinterpret_cast<HBITMAP>(add->nID), &s);
      } else if (add->nID <= 0xFFFFu) {
        ok = StripFromResource(static_cast<int>(add->nID), &s);
      }
      if (!ok) return -1;
      // Answers the first index of the new range: after 15 images, adding 4 answers 15 and moves
      // nextImage to 19. A failed strip has returned before this and uses up no indices.
      s.first = st->nextImage;
      s.count = count;
      st->nextImage += count;
      st->strips.push_back(s);
      Relayout(hwnd);
      return s.first;
    }
    case TB_ADDBUTTONS: {
      const auto* tb = reinterpret_cast<const TBBUTTON*>(lParam);
      const int count = static_cast<int>(wParam);
      if (tb == nullptr || count < 0) return FALSE;
      for (int i = 0; i < count; ++i) InsertButton(hwnd, st, -1, tb[i]);
      return TRUE;
    }
    case TB_INSERTBUTTON: {
      const auto* tb = reinterpret_cast<const TBBUTTON*>(lParam);
      if (tb == nullptr) return FALSE;
      return InsertButton(hwnd, st, static_cast<int>(static_cast<INT_PTR>(wParam)), *tb) ? TRUE : FALSE;
    }
    case TB_DELETEBUTTON: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (index < 0 || index >= static_cast<int>(st->buttons.size())) return FALSE;
      // The press is ended first, while its index is still valid; after the erase, a press further
      // right moves down by one.
      if (st->pressed == index) Release(hwnd, st, false);
      FreeButton(&st->buttons[static_cast<std::size_t>(index)]);
      st->buttons.erase(st->buttons.begin() + index);
      if (st->pressed > index) --st->pressed;
      Relayout(hwnd);
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return static_cast<LRESULT>(st->buttons.size());
    case TB_GETBUTTON: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (out == nullptr || index < 0 || index >= static_cast<int>(st->buttons.size())) return FALSE;
      *out = st->buttons[static_cast<std::size_t>(index)].tb;
      return TRUE;
    }
    case TB_COMMANDTOINDEX:
      return IndexOfCommand(st, static_cast<int>(wParam));
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      const int index = IndexOfCommand(st, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      // Stays valid through SetCheck and Release(false): neither changes the vector, and no
      // command is sent.
      Button& b = st->buttons[static_cast<std::size_t>(index)];
      const bool on = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0;
      const BYTE before = b.tb.fsState;
      if (msg == TB_CHECKBUTTON) {
        SetCheck(st, index, on);
      } else {
        const BYTE bit = msg == TB_ENABLEBUTTON  ? TBSTATE_ENABLED
                         : msg == TB_PRESSBUTTON ? TBSTATE_PRESSED
                                                 : TBSTATE_HIDDEN;
        b.tb.fsState = static_cast<BYTE>(on ? (b.tb.fsState | bit) : (b.tb.fsState & ~bit));
        // A held button that gets disabled lets go at once, so lifting the pen later does not
        // click it.
        if (msg == TB_ENABLEBUTTON && !on && st->pressed == index) Release(hwnd, st, false);
      }
      if (st->buttons[static_cast<std::size_t>(index)].tb.fsState != before) Relayout(hwnd);
      return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      const int index = IndexOfCommand(st, static_cast<int>(wParam));
      if (index < 0) return 0;
      const BYTE s = st->buttons[static_cast<std::size_t>(index)].tb.fsState;
      const BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                       : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                       : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                   : TBSTATE_HIDDEN;
      return (s & bit) != 0 ? TRUE : FALSE;
    }
    case TB_GETSTATE: {
      const int index = IndexOfCommand(st, static_cast<int>(wParam));
      // -1 sets an unknown id apart from a button whose state bits are all clear.
      return index < 0 ? -1 : st->buttons[static_cast<std::size_t>(index)].tb.fsState;
    }
    case TB_SETSTATE: {
      const int index = IndexOfCommand(st, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      // Replaces the whole byte: bits not given are cleared, TBSTATE_ENABLED among them, and group
      // neighbours keep their checks.
      st->buttons[static_cast<std::size_t>(index)].tb.fsState = static_cast<BYTE>(LOWORD(lParam));
      Relayout(hwnd);
      return TRUE;
    }
    case TB_GETITEMRECT: {
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr || index < 0 || index >= static_cast<int>(st->buttons.size())) return FALSE;
      *r = ItemRect(hwnd, st, index);
      return TRUE;
    }
    case TB_GETRECT: {
      const int index = IndexOfCommand(st, static_cast<int>(wParam));
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr || index < 0) return FALSE;
      *r = ItemRect(hwnd, st, index);
      return TRUE;
    }
    case TB_AUTOSIZE:
      AutoSize(hwnd, st);
      return 0;
    case TB_GETSTYLE:
      return static_cast<LRESULT>(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFFu);
    case TB_SETSTYLE: {
      const DWORD style =
          (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u) | (static_cast<DWORD>(lParam) & 0xFFFFu);
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
      return 0;
    }
    case TB_SETTOOLTIPS: {
      const auto* texts = reinterpret_cast<const LPCWSTR*>(lParam);
      const int count = static_cast<int>(wParam);
      st->tips.clear();
      if (texts == nullptr || count <= 0) return TRUE;
      // A null pointer becomes an empty text instead of being left out, so the texts after it stay
      // with their buttons.
      for (int i = 0; i < count; ++i) st->tips.emplace_back(texts[i] != nullptr ? texts[i] : u"");
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

// On FALSE nothing was inserted and the menu stays with the caller, even with owned set.
BOOL InsertMenuButton(HWND toolbar, int index, HMENU menu, bool owned) {
  ToolbarState* st = IsWindow(toolbar) ? State(toolbar) : nullptr;
  if (st == nullptr || menu == nullptr) return FALSE;
  TBBUTTON tb{};
  tb.fsState = TBSTATE_ENABLED;
  tb.fsStyle = TBSTYLE_BUTTON;
  InsertButton(toolbar, st, index, tb);
  // Finds where InsertButton put it. With 3 buttons, index 5 was appended and the count is now 4,
  // so the new button is at 3; index 3 is right as it stands.
  if (index < 0 || index >= static_cast<int>(st->buttons.size())) index = static_cast<int>(st->buttons.size()) - 1;
  st->buttons[static_cast<std::size_t>(index)].menu = menu;
  st->buttons[static_cast<std::size_t>(index)].ownsMenu = owned;
  return TRUE;
}

HMENU GetMenuButtonMenu(HWND toolbar, int index) {
  ToolbarState* st = IsWindow(toolbar) ? State(toolbar) : nullptr;
  if (st == nullptr || index < 0 || index >= static_cast<int>(st->buttons.size())) return nullptr;
  return st->buttons[static_cast<std::size_t>(index)].menu;
}

HWND GetToolbarTipWindow(HWND toolbar) {
  ToolbarState* st = IsWindow(toolbar) ? State(toolbar) : nullptr;
  return st != nullptr ? st->tip : nullptr;
}

BOOL RegisterToolbarClasses() {
  // CS_DBLCLKS is what makes the system send the WM_LBUTTONDBLCLK that ToolbarProc handles as a
  // press.
  BOOL ok = EnsureClass(TOOLBARCLASSNAMEW, ToolbarProc, CS_DBLCLKS, nullptr);
  // &= does not stop at a failure, so the tip class is tried even if the toolbar class failed.
  ok &= EnsureClass(TOOLTIPS_CLASSW, TipProc, 0, nullptr);
  return ok;
}

}  // namespace ctl
