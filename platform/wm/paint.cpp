// Painting: update areas, WM_PAINT, the windows' own surfaces, window DCs,
// the non-client area and the composed device screen.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_surface.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// The client area in its own coordinates, starting at (0, 0), which is the system update areas are
// kept in.
RECT ClientBox(const Window* w) {
  RECT c = ClientRectIn(w);
  return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// The stride counts pixels, not bytes, and can differ from the width, so rows are filled one by
// one.
void FillSurface(const gdi::Surface& s, std::uint32_t pixel) {
  for (int y = 0; y < s.height; ++y) {
    std::uint32_t* row = s.pixels + static_cast<std::ptrdiff_t>(y) * s.stride;
    std::fill(row, row + s.width, pixel);
  }
}

// COLORREF has red in its low byte while a surface pixel has blue there, so the channels are
// reordered: RGB(58, 110, 165) becomes 0x3A6EA5.
std::uint32_t PixelOf(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

// Tells GDI where a window's DC draws. A window draws into the surface of its top-level window, so
// origin and clip are offsets from that window's corner. Returns false when the window is gone or
// there is no surface.
bool Provide(HWND hwnd, gdi::WindowTarget* target) {
  State& s = St();
  Window* w = Get(hwnd);
  if (w == nullptr) return false;
  Window* top = Get(TopLevelOf(hwnd));
  if (top == nullptr || top->surfaceBitmap == nullptr) return false;
  target->surface = top->surface;
  POINT wo = WindowOriginOnScreen(w);
  POINT to = WindowOriginOnScreen(top);
  // For a top-level window at (10, 30) and a child at (15, 60) on the screen this is (5, 30).
  POINT rel{wo.x - to.x, wo.y - to.y};
  // Set by RequestDC for drawing the frame; other DCs start at the client area.
  bool whole = s.dcRequest.hwnd == hwnd && s.dcRequest.whole;
  RECT clip;
  POINT origin;
  if (whole) {
    origin = rel;
    clip = RECT{rel.x, rel.y, rel.x + (w->rect.right - w->rect.left), rel.y + (w->rect.bottom - w->rect.top)};
  } else {
    RECT c = ClientRectIn(w);
    origin = POINT{rel.x + c.left, rel.y + c.top};
    clip = RECT{origin.x, origin.y, origin.x + (c.right - c.left), origin.y + (c.bottom - c.top)};
  }
  // Children are clipped to the client areas of their ancestors.
  const Window* a = w;
  // Climbs until it meets a window without WS_CHILD, cutting the clip at each level, so a child
  // that sticks out of its parent is not drawn over the neighbours.
  while (a->style & WS_CHILD) {
    const Window* p = Get(a->parent);
    if (p == nullptr) break;
    POINT po = ClientOriginOnScreen(p);
    RECT pc = ClientRectIn(p);
    RECT box{po.x - to.x, po.y - to.y, po.x - to.x + (pc.right - pc.left), po.y - to.y + (pc.bottom - pc.top)};
    clip = Intersect(clip, box);
    a = p;
  }
  if (s.dcRequest.hwnd == hwnd && s.dcRequest.hasClip) {
    RECT extra = s.dcRequest.clip;
    // The requested clip is in DC coordinates and has to be moved to surface coordinates before it
    // can be intersected.
    OffsetRect(&extra, origin.x, origin.y);
    clip = Intersect(clip, extra);
  }
  // Keeps drawing inside the pixel buffer when the window rectangle reaches beyond it.
  clip = Intersect(clip, RECT{0, 0, top->surface.width, top->surface.height});
  target->origin = origin;
  target->clip = clip;
  return true;
}

// Window DC with a request applied for this one call.
HDC RequestDC(HWND hwnd, bool whole, const RECT* clip) {
  State& s = St();
  s.dcRequest.hwnd = hwnd;
  s.dcRequest.whole = whole;
  s.dcRequest.hasClip = clip != nullptr;
  if (clip != nullptr) s.dcRequest.clip = *clip;
  HDC dc = GetDC(hwnd);
  // Cleared at once, or a later plain GetDC for the same window would inherit the clip or the
  // whole-window origin.
  s.dcRequest = DcRequest{};
  return dc;
}

// Finds the next window to paint, parents before children, because EndPaint invalidates the
// children lying under what the parent painted. A hidden or minimized window rules out its whole
// subtree.
HWND FindPaintIn(HWND hwnd) {
  Window* w = Get(hwnd);
  if (w == nullptr || (w->style & WS_VISIBLE) == 0 || w->minimized) return nullptr;
  // With just the frame dirty no WM_PAINT is needed, so the frame is drawn right here. Otherwise
  // BeginPaint takes care of it.
  if (w->ncDirty && !w->hasUpdate) {
    Send(hwnd, WM_NCPAINT, 1, 0);
    // The handler may have destroyed the window, so the pointer is looked up again.
    w = Get(hwnd);
    if (w == nullptr) return nullptr;
    w->ncDirty = false;
  }
  if (w->hasUpdate) return hwnd;
  // A copy, because frame handlers run in the recursion and may change the list of children.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    HWND found = FindPaintIn(c);
    if (found != nullptr) return found;
  }
  return nullptr;
}

}  // namespace

void EnsureProvider() {
  State& s = St();
  if (!s.providerInstalled) {
    gdi::SetWindowTargetProvider(&Provide);
    s.providerInstalled = true;
  }
}

// Fits the bitmap to the window's size, keeping the old picture where both sizes overlap. If the
// new bitmap can't be made, the old one stays in use.
void ResizeSurface(Window* w) {
  // At least one pixel each way, so an empty window still gets a bitmap.
  int width = std::max<int>(1, w->rect.right - w->rect.left);
  int height = std::max<int>(1, w->rect.bottom - w->rect.top);
  if (w->surfaceBitmap != nullptr && w->surface.width == width && w->surface.height == height) return;
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  gdi::Surface surface{nullptr, 0, 0, 0};
  if (bitmap == nullptr || !gdi::GetBitmapSurface(bitmap, &surface)) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return;
  }
  // Whatever the old picture does not cover shows white until it is painted.
  FillSurface(surface, 0xFFFFFF);
  if (w->surfaceBitmap != nullptr) {
    int cw = std::min(width, w->surface.width);
    int ch = std::min(height, w->surface.height);
    for (int y = 0; y < ch; ++y) {
      std::memcpy(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride,
                  w->surface.pixels + static_cast<std::ptrdiff_t>(y) * w->surface.stride,
                  static_cast<std::size_t>(cw) * sizeof(std::uint32_t));
    }
    // The old bitmap can go only now, since its pixels were read just above.
    DeleteObject(w->surfaceBitmap);
  }
  w->surfaceBitmap = bitmap;
  w->surface = surface;
}

void FreeSurface(Window* w) {
  if (w->surfaceBitmap != nullptr) DeleteObject(w->surfaceBitmap);
  w->surfaceBitmap = nullptr;
  w->surface = gdi::Surface{nullptr, 0, 0, 0};
}

// Marks the visible children that a rectangle of the parent's client area touches. Grandchildren
// are not reached here; their turn comes when the child has painted and EndPaint calls this for
// it.
void InvalidateChildrenIn(Window* w, const RECT& clientRect) {
  if (Empty(clientRect)) return;
  for (HWND c : w->children) {
    Window* cw = Get(c);
    if (cw == nullptr || (cw->style & WS_VISIBLE) == 0) continue;
    RECT hit = Intersect(clientRect, cw->rect);
    if (Empty(hit)) continue;
    cw->ncDirty = true;
    RECT cc = ClientRectIn(cw);
    // Moves the hit area from the parent's client coordinates to the child's: for a child at (10,
    // 20) with a 1-pixel frame, the point (15, 30) becomes (4, 9).
    OffsetRect(&hit, -(cw->rect.left + cc.left), -(cw->rect.top + cc.top));
    InvalidateRect(c, &hit, TRUE);
  }
}

void InvalidateParentArea(Window* w) {
  if ((w->style & WS_CHILD) == 0) return;
  Window* p = Get(w->parent);
  if (p == nullptr) return;
  // A child's rectangle is already in the parent's client coordinates. Top-level windows need no
  // such step, as ComposeScreen builds the screen anew.
  RECT r = w->rect;
  InvalidateRect(p->handle, &r, TRUE);
}

HWND FindWindowToPaint(HWND filter) {
  if (filter != nullptr) {
    Window* w = Get(filter);
    // The search starts in the middle of the tree here, and FindPaintIn does not look at the
    // ancestors, so their visibility is checked first.
    if (w == nullptr || !ReallyVisible(w)) return nullptr;
    return FindPaintIn(filter);
  }
  std::vector<HWND> tops = St().topLevels;
  for (HWND t : tops) {
    HWND found = FindPaintIn(t);
    if (found != nullptr) return found;
  }
  return nullptr;
}

// Draws the frame from the outside in: border, client edge, caption, scroll bars. Coordinates are
// relative to the window's corner, not to the client area.
void PaintNonClient(HWND hwnd) {
  State& s = St();
  Window* w = Get(hwnd);
  if (w == nullptr) return;
  w->ncDirty = false;
  Insets in = NonClientInsets(w);
  // Without insets the client area covers the window and there is no frame to draw.
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  HDC dc = RequestDC(hwnd, true, nullptr);
  if (dc == nullptr) return;
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  // The thickness drawn so far; the next layer starts this far in.
  int edge = 0;
  if (w->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) {
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT r{0, 0, width, 1};
    FillRect(dc, &r, frame);
    r = RECT{0, height - 1, width, height};
    FillRect(dc, &r, frame);
    r = RECT{0, 0, 1, height};
    FillRect(dc, &r, frame);
    r = RECT{width - 1, 0, width, height};
    FillRect(dc, &r, frame);
    edge = 1;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    RECT r{edge, edge, width - edge, edge + 1};
    FillRect(dc, &r, shadow);
    r = RECT{edge, edge, edge + 1, height - edge};
    FillRect(dc, &r, shadow);
    r = RECT{edge, height - edge - 1, width - edge, height - edge};
    FillRect(dc, &r, shadow);
    r = RECT{width - edge - 1, edge, width - edge, height - edge};
    FillRect(dc, &r, shadow);
    edge += 1;
  }
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the full mask is compared.
  // Testing for nonzero would give a merely bordered window a caption.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    int ch = GetSystemMetrics(SM_CYCAPTION);
    RECT r{edge, edge, width - edge, edge + ch};
    bool active = St().active == hwnd;
    FillRect(dc, &r, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, w->text.c_str(), static_cast<int>(w->text.size()), &ext);
    RECT clipText = r;
    clipText.left += 4;
    ExtTextOutW(dc, clipText.left, r.top + (ch - ext.cy) / 2, ETO_CLIPPED, &clipText, w->text.c_str(),
                static_cast<UINT>(w->text.size()), nullptr);
    SelectObject(dc, oldFont);
  }
  RECT vbar{}, hbar{};
  bool hasV = wm::GetNonClientScrollBarRect(hwnd, SB_VERT, &vbar);
  bool hasH = wm::GetNonClientScrollBarRect(hwnd, SB_HORZ, &hbar);
  // Counts on SB_HORZ being 0 and SB_VERT being 1.
  for (int bar = 0; bar < 2; ++bar) {
    bool has = bar == SB_HORZ ? hasH : hasV;
    const RECT& r = bar == SB_HORZ ? hbar : vbar;
    if (!has) continue;
    if (s.ncScroll != nullptr && s.ncScroll->paint != nullptr) {
      // The installed handler draws the bar; without one it is a flat strip.
      s.ncScroll->paint(hwnd, dc, bar, r);
    } else {
      FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    }
  }
  if (hasV && hasH) {
    // The square where the two bars would meet belongs to neither of them.
    RECT corner{vbar.left, hbar.top, vbar.right, hbar.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  ReleaseDC(hwnd, dc);
}

}  // namespace wm::detail

using namespace wm::detail;

// Adds to the window's update area; painting comes later, through WM_PAINT or UpdateWindow. A null
// window marks the top-level windows with their frames, a null rectangle the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  State& s = St();
  if (hwnd == nullptr) {
    std::vector<HWND> tops = s.topLevels;
    for (HWND t : tops) {
      Window* w = Get(t);
      if (w != nullptr) w->ncDirty = true;
      InvalidateRect(t, nullptr, erase);
    }
    return TRUE;
  }
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return FALSE;
  RECT box = ClientBox(w);
  RECT r = rect != nullptr ? Intersect(*rect, box) : box;
  if (Empty(r)) return TRUE;
  // The update area is one rectangle around everything marked: (0, 0, 10, 10) and (20, 20, 30, 30)
  // give (0, 0, 30, 30).
  w->update = w->hasUpdate ? Union(w->update, r) : r;
  w->hasUpdate = true;
  // Once asked for, erasing stays pending; a later call without it does not take it back.
  if (erase) w->erase = true;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return FALSE;
  if (!w->hasUpdate) return TRUE;
  if (rect == nullptr) {
    w->hasUpdate = false;
    w->erase = false;
    return TRUE;
  }
  // The update area is a rectangle: it shrinks only when a side is covered.
  RECT u = w->update;
  const RECT& v = *rect;
  if (v.left <= u.left && v.right >= u.right && v.top <= u.top && v.bottom >= u.bottom) {
    w->hasUpdate = false;
    w->erase = false;
  } else if (v.left <= u.left && v.right >= u.right) {
    // With an update area of (0, 0, 100, 100), validating (0, 0, 100, 40) leaves (0, 40, 100,
    // 100). A strip through the middle would split the area, so it changes nothing.
    if (v.top <= u.top && v.bottom > u.top) u.top = v.bottom;
    else if (v.bottom >= u.bottom && v.top < u.bottom) u.bottom = v.top;
  } else if (v.top <= u.top && v.bottom >= u.bottom) {
    if (v.left <= u.left && v.right > u.left) u.left = v.right;
    else if (v.right >= u.right && v.left < u.right) u.right = v.left;
  }
  if (w->hasUpdate) {
    if (Empty(u)) {
      w->hasUpdate = false;
      w->erase = false;
    } else {
      w->update = u;
    }
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  (void)erase;
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return FALSE;
  if (!w->hasUpdate) {
    // The rectangle is optional; without it the call just tells whether an update is pending.
    if (rect != nullptr) *rect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (rect != nullptr) *rect = w->update;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr) return FALSE;
  // A hidden window keeps its update area for the time it is shown.
  if (!ReallyVisible(w)) return TRUE;
  if (w->ncDirty && !w->hasUpdate) {
    Send(h, WM_NCPAINT, 1, 0);
    w = Get(h);
    if (w != nullptr) w->ncDirty = false;
  }
  if (w == nullptr || !w->hasUpdate) return TRUE;
  // Dispatches WM_PAINT straight to the window procedure, so the window is painted before the call
  // returns, ahead of queued messages.
  MSG m{};
  m.hwnd = h;
  m.message = WM_PAINT;
  DispatchMessageW(&m);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  HWND h = StripForm(hwnd);
  Window* w = Get(h);
  if (w == nullptr || ps == nullptr) return nullptr;
  std::memset(ps, 0, sizeof *ps);
  w->paintSerial++;
  // The frame is drawn before the client area, and its handler may destroy the window, hence the
  // second lookup.
  if (w->ncDirty) {
    Send(h, WM_NCPAINT, 1, 0);
    w = Get(h);
    if (w == nullptr) return nullptr;
    w->ncDirty = false;
  }
  RECT update = w->hasUpdate ? Intersect(w->update, ClientBox(w)) : RECT{0, 0, 0, 0};
  bool erase = w->erase;
  // Cleared before the erase message and the painting, so that what is invalidated during them
  // stays pending for the next WM_PAINT.
  w->hasUpdate = false;
  w->erase = false;
  w->painting = true;
  // Clips to the update area, so with nothing to update the DC draws nothing.
  HDC dc = RequestDC(h, false, &update);
  ps->hdc = dc;
  ps->rcPaint = update;
  ps->fErase = FALSE;
  if (erase && dc != nullptr) {
    // A zero answer means that the background was not erased; fErase then leaves that to the
    // painter.
    if (Send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0) ps->fErase = TRUE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  HWND h = StripForm(hwnd);
  if (ps != nullptr && ps->hdc != nullptr) ReleaseDC(h, ps->hdc);
  // Looked up after the release, as the window may have been destroyed while it painted; that
  // still counts as success.
  Window* w = Get(h);
  if (w == nullptr) return TRUE;
  w->painting = false;
  // What the window painted may have covered its children.
  if (ps != nullptr) InvalidateChildrenIn(w, ps->rcPaint);
  return TRUE;
}

COLORREF GetSysColor(int index) {
  // The index is the position in the table, so the order of the rows has to follow the COLOR_
  // constants.
  static const COLORREF kColors[] = {
      RGB(212, 208, 200),  // scroll bar
      RGB(58, 110, 165),   // desktop
      RGB(0, 0, 128),      // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(255, 255, 255),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(212, 208, 200),  // active border
      RGB(212, 208, 200),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(212, 208, 200),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(212, 208, 200),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // dark shadow
      RGB(212, 208, 200),  // light
      RGB(0, 0, 0),        // tooltip text
      RGB(255, 255, 225),  // tooltip background
      RGB(255, 255, 255),  // static background
      RGB(0, 0, 0),        // static text
  };
  if (index < 0 || index >= static_cast<int>(sizeof kColors / sizeof kColors[0])) return 0;
  return kColors[index];
}

// Makes a brush on first use and keeps it. Callers share it and must not delete it.
HBRUSH GetSysColorBrush(int index) {
  static HBRUSH brushes[32] = {};
  // 27 is the number of rows in the GetSysColor table, and the two have to grow together.
  if (index < 0 || index >= 27) return nullptr;
  if (brushes[index] == nullptr) brushes[index] = CreateSolidBrush(GetSysColor(index));
  return brushes[index];
}

namespace wm {

// Copies the top-level windows' surfaces onto the desktop colour and hands the result to GDI as
// the screen. Children need no step of their own, since they draw into the surface of their
// top-level window.
const gdi::Surface& ComposeScreen() {
  State& s = St();
  gdi::ScreenMetrics m = gdi::GetScreenMetrics();
  if (s.screenBitmap == nullptr || s.screen.width != m.width || s.screen.height != m.height) {
    HBITMAP bitmap = CreateBitmap(m.width, m.height, 1, 32, nullptr);
    gdi::Surface surface{nullptr, 0, 0, 0};
    if (bitmap != nullptr && gdi::GetBitmapSurface(bitmap, &surface)) {
      // GDI must let go of the old surface before the bitmap behind it is deleted.
      gdi::SetScreenSurface(nullptr);
      if (s.screenBitmap != nullptr) DeleteObject(s.screenBitmap);
      s.screenBitmap = bitmap;
      s.screen = surface;
    } else if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
  }
  if (s.screen.pixels == nullptr) return s.screen;
  FillSurface(s.screen, PixelOf(GetSysColor(COLOR_BACKGROUND)));
  // The list runs from front to back, so it is walked in reverse and nearer windows overwrite
  // farther ones.
  for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it) {
    Window* w = Get(*it);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0 || w->minimized || w->surface.pixels == nullptr) continue;
    int x0 = std::max<int>(0, w->rect.left);
    int y0 = std::max<int>(0, w->rect.top);
    int x1 = std::min<int>(s.screen.width, w->rect.left + w->surface.width);
    int y1 = std::min<int>(s.screen.height, w->rect.top + w->surface.height);
    if (x1 <= x0 || y1 <= y0) continue;
    for (int y = y0; y < y1; ++y) {
      // The source starts where the window enters the screen: for a left edge at -5, x0 is 0 and
      // copying begins at column 5.
      const std::uint32_t* src =
          w->surface.pixels + static_cast<std::ptrdiff_t>(y - w->rect.top) * w->surface.stride + (x0 - w->rect.left);
      std::uint32_t* dst = s.screen.pixels + static_cast<std::ptrdiff_t>(y) * s.screen.stride + x0;
      std::memcpy(dst, src, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
    }
  }
  gdi::SetScreenSurface(&s.screen);
  return s.screen;
}

// Hands out the live pixels, not a copy, so the result is no longer valid after ResizeSurface has
// replaced the bitmap or FreeSurface has deleted it.
bool GetWindowSurface(HWND hwnd, gdi::Surface* surface) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr || w->surfaceBitmap == nullptr || surface == nullptr) return false;
  *surface = w->surface;
  return true;
}

// Just the pointer is kept, so the handler has to outlive its use; null brings back the flat
// strips.
void SetNonClientScrollBars(const NonClientScrollBars* handler) { St().ncScroll = handler; }

// Gives the bar's place in window coordinates, shortened where the other bar needs the corner. For
// a bordered 100x80 window with both bars 13 thick, the vertical one is (86, 1, 99, 66) and the
// horizontal one (1, 66, 86, 79).
bool GetNonClientScrollBarRect(HWND hwnd, int bar, RECT* rect) {
  Window* w = Get(StripForm(hwnd));
  if (w == nullptr) return false;
  bool hs = (w->style & WS_HSCROLL) != 0;
  bool vs = (w->style & WS_VSCROLL) != 0;
  if ((bar == SB_HORZ && !hs) || (bar == SB_VERT && !vs) || (bar != SB_HORZ && bar != SB_VERT)) return false;
  int frame = 0;
  if (w->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) frame += 1;
  if (w->exStyle & WS_EX_CLIENTEDGE) frame += 1;
  int top = frame + (((w->style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0);
  int width = w->rect.right - w->rect.left;
  int height = w->rect.bottom - w->rect.top;
  int cxv = GetSystemMetrics(SM_CXVSCROLL);
  int cyh = GetSystemMetrics(SM_CYHSCROLL);
  RECT r;
  if (bar == SB_VERT) {
    r = RECT{width - frame - cxv, top, width - frame, height - frame - (hs ? cyh : 0)};
  } else {
    r = RECT{frame, height - frame - cyh, width - frame - (vs ? cxv : 0), height - frame};
  }
  // In a window too small for its bar the sides would cross, so the rectangle shrinks to nothing
  // instead.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  if (rect != nullptr) *rect = r;
  return true;
}

void RedrawNonClient(HWND hwnd) {
  HWND h = StripForm(hwnd);
  if (Get(h) == nullptr) return;
  // Sent at once rather than left to the next paint. The mark is cleared afterwards, because the
  // window's own handler may not get to PaintNonClient.
  Send(h, WM_NCPAINT, 1, 0);
  Window* w = Get(h);
  if (w != nullptr) w->ncDirty = false;
}

}  // namespace wm
