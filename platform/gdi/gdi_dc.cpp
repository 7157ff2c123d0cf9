// Device contexts: the screen and window DCs, memory DCs, their drawing
// state and the device capabilities.
#include <charconv>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>

#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

namespace {

// A whole decimal number, nothing before or after it.
bool ParseInt(std::string_view s, int* out) {
  // from_chars skips no leading blanks and stops at the first character it cannot use, so the end
  // test is what refuses "240px"; a number too large for int is reported through ec.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// The environment is read once, on the first call from any path, and later changes to the
// variables go unnoticed. SetScreenMetrics overwrites this same object.
ScreenMetrics& MutableScreen() {
  static ScreenMetrics m = ParseScreenSettings(std::getenv("FWR_SCREEN"), std::getenv("FWR_DPI"));
  return m;
}

// Holds a copy of the surface's description, not of its pixels. The pixel memory stays with
// whoever called SetScreenSurface and has to outlive the DCs that NewDeviceDC points at it.
std::optional<Surface>& ScreenSurface() {
  static std::optional<Surface> s;
  return s;
}

WindowTargetProvider& Provider() {
  static WindowTargetProvider p = nullptr;
  return p;
}

// Goes through SelectObject, so the defaults are held the same way as a caller's own selections
// and DeleteDC can release both alike. The DC must already be in the handle table.
void SelectDefaults(DC* dc, HDC h) {
  SelectObject(h, StockObject(BLACK_PEN));
  SelectObject(h, StockObject(WHITE_BRUSH));
  SelectObject(h, StockObject(SYSTEM_FONT));
  (void)dc;
}

}  // namespace

const ScreenMetrics& Screen() { return MutableScreen(); }

// Starts from the defaults and replaces them only with values that parse and lie in range.
// "480x800" sets both sides; "480x" or "8x800" leaves 240 by 320, since the size is taken as a
// pair or not at all. One resolution serves both axes.
ScreenMetrics ParseScreenSettings(const char* screen, const char* dpi) {
  ScreenMetrics m{240, 320, 96, 96, 32};
  if (screen != nullptr) {
    const std::string_view s(screen);
    const std::size_t sep = s.find_first_of("xX");
    int w = 0, h = 0;
    // With the separator as the last character, sep + 1 equals the length; substr allows that and
    // returns an empty view, which ParseInt refuses.
    if (sep != std::string_view::npos && ParseInt(s.substr(0, sep), &w) && ParseInt(s.substr(sep + 1), &h) &&
        w >= 16 && h >= 16 && w <= 16384 && h <= 16384) {
      m.width = w;
      m.height = h;
    }
  }
  int d = 0;
  if (dpi != nullptr && ParseInt(dpi, &d) && d >= 24 && d <= 1200) {
    m.dpiX = d;
    m.dpiY = d;
  }
  return m;
}

// Gives drawing code a plain 32-bit copy of a bitmap whose own pixels are in another layout. Rows
// are packed, so the stride equals the width. When memory is short it returns before touching
// surface or converted_. The surface points into scratch_, which must not be resized while the
// surface is in use.
bool Target::Convert(Bitmap* b) {
  try {
    scratch_.resize(static_cast<std::size_t>(b->width) * b->height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  b->ReadDib(scratch_.data());
  surface = Surface{scratch_.data(), b->width, b->height, b->width};
  converted_ = b;
  return true;
}

// Copies the drawn pixels back into the bitmap given to Convert. It needs an earlier Convert that
// succeeded, because converted_ is used without a test.
void Target::WriteBack() { converted_->WriteDib(scratch_.data()); }

}  // namespace gdi::detail

namespace gdi {

ScreenMetrics GetScreenMetrics() { return detail::Screen(); }

// Repairs unusable values instead of refusing them, and does not apply the ranges of
// ParseScreenSettings. The resolutions must end up above zero because GetDeviceCaps divides by
// them.
void SetScreenMetrics(const ScreenMetrics& metrics) {
  ScreenMetrics m = metrics;
  if (m.width < 1) m.width = 1;
  if (m.height < 1) m.height = 1;
  if (m.dpiX < 1) m.dpiX = 96;
  if (m.dpiY < 1) m.dpiY = 96;
  if (m.bitsPixel < 1) m.bitsPixel = 32;
  detail::MutableScreen() = m;
}

// Affects DCs made from now on; existing ones keep the target that NewDeviceDC copied into them. A
// null surface, or one without pixels, removes the screen.
void SetScreenSurface(const Surface* surface) {
  if (surface == nullptr || surface->pixels == nullptr) {
    detail::ScreenSurface().reset();
  } else {
    detail::ScreenSurface() = *surface;
  }
}

void SetWindowTargetProvider(WindowTargetProvider provider) { detail::Provider() = provider; }

// Hands out direct access to the pixels, so a memory DC qualifies only with a native colour
// bitmap; other bitmaps would need the scratch copy of Target::Convert. The DC's origin and clip
// are not reported, and *surface is left alone on failure.
bool GetDCSurface(HDC hdc, Surface* surface) {
  detail::DC* dc = detail::AsDC(hdc);
  if (dc == nullptr || surface == nullptr || dc->recordOnly) return false;
  if (dc->dcKind == detail::DCKind::Memory) {
    detail::Bitmap* b = detail::AsBitmap(dc->bitmap);
    if (b == nullptr || !b->Native() || b->mono) return false;
    *surface = b->NativeSurface();
    return true;
  }
  if (!dc->hasTarget) return false;
  *surface = dc->target;
  return true;
}

}  // namespace gdi

using namespace gdi::detail;

namespace {

// Picks the pixels when the DC is made: first the window provider, then the screen surface. The
// fallback also applies when the provider declines or returns null pixels. With neither, the DC
// still exists and keeps its state, but has no target.
HDC NewDeviceDC(HWND hwnd, bool window) {
  auto dc = std::make_unique<DC>();
  dc->dcKind = window ? DCKind::Window : DCKind::Screen;
  dc->hwnd = hwnd;
  gdi::WindowTarget wt{};
  if (hwnd != nullptr && Provider() != nullptr && Provider()(hwnd, &wt) && wt.surface.pixels != nullptr) {
    dc->hasTarget = true;
    dc->target = wt.surface;
    dc->origin = wt.origin;
    dc->targetClip = wt.clip;
  } else if (ScreenSurface()) {
    dc->hasTarget = true;
    dc->target = *ScreenSurface();
    dc->targetClip = RECT{0, 0, dc->target.width, dc->target.height};
  }
  // Insert takes over the unique_ptr, so the plain pointer has to be fetched before the move.
  DC* raw = dc.get();
  HDC h = static_cast<HDC>(Insert(std::move(dc)));
  SelectDefaults(raw, h);
  return h;
}

// Sets one drawing-state field of a DC and gives its former value; failure
// for a handle that is not a DC or a value that is not valid.
template <class T>
T ExchangeState(HDC hdc, T DC::*field, T value, bool valid, T failure) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || !valid) return failure;
  const T old = dc->*field;
  dc->*field = value;
  return old;
}

template <class T>
T ReadState(HDC hdc, T DC::*field, T failure) {
  DC* dc = AsDC(hdc);
  return dc != nullptr ? dc->*field : failure;
}

}  // namespace

// Builds a fresh DC with default state on each call, so nothing set on an earlier DC of the same
// window carries over. The caller gives it back with ReleaseDC.
HDC GetDC(HWND hwnd) { return NewDeviceDC(hwnd, hwnd != nullptr); }

// Makes a second DC over the pixels of a memory DC's bitmap, with drawing confined to clip and the
// drawing state copied once. The bitmap is not selected into the new DC, so it must stay alive and
// keep its pixels in place as long as the band DC is used.
HDC gdi::CreateBandDC(HDC memory, const RECT& clip) {
  DC* from = AsDC(memory);
  if (from == nullptr || from->dcKind != DCKind::Memory || from->record != nullptr) return nullptr;
  Bitmap* b = AsBitmap(from->bitmap);
  if (b == nullptr || b->mono || !b->Native()) return nullptr;
  auto dc = std::make_unique<DC>();
  dc->dcKind = DCKind::Screen;
  dc->hasTarget = true;
  dc->target = b->NativeSurface();
  dc->targetClip = clip;
  dc->hasLayout = true;
  // The layout clip stays the whole bitmap while the target clip is the band: for rows 50 to 100
  // of a 100-row bitmap, the target clip is the given band but the layout clip still begins at 0.
  dc->layoutClip = RECT{0, 0, b->width, b->height};
  dc->rop2 = from->rop2;
  dc->fillMode = from->fillMode;
  dc->textColor = from->textColor;
  dc->bkColor = from->bkColor;
  dc->bkMode = from->bkMode;
  dc->brushOrg = from->brushOrg;
  dc->pos = from->pos;
  const HGDIOBJ objects[3] = {from->pen, from->brush, from->font};
  HDC h = static_cast<HDC>(Insert(std::move(dc)));
  if (h == nullptr) return nullptr;
  for (HGDIOBJ o : objects) SelectObject(h, o);
  return h;
}

HDC GetWindowDC(HWND hwnd) { return NewDeviceDC(hwnd, hwnd != nullptr); }

// Memory DCs are refused here; they are ended through DeleteDC directly.
int ReleaseDC(HWND hwnd, HDC hdc) {
  (void)hwnd;
  DC* dc = AsDC(hdc);
  if (dc == nullptr || dc->dcKind == DCKind::Memory) return 0;
  DeleteDC(hdc);
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  (void)hdc;
  auto dc = std::make_unique<DC>();
  dc->dcKind = DCKind::Memory;
  DC* raw = dc.get();
  HDC h = static_cast<HDC>(Insert(std::move(dc)));
  SelectDefaults(raw, h);
  SelectObject(h, StockBitmap());
  return h;
}

// The handles are copied out first because clearing the fields would lose them. The fields are
// cleared before ReleaseSelected runs, so the DC no longer refers to an object being released, and
// Erase comes last because dc is written to until then.
BOOL DeleteDC(HDC hdc) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return FALSE;
  const HGDIOBJ held[] = {dc->pen, dc->brush, dc->font, dc->bitmap};
  dc->pen = nullptr;
  dc->brush = nullptr;
  dc->font = nullptr;
  dc->bitmap = nullptr;
  dc->penObject = nullptr;
  dc->brushObject = nullptr;
  dc->fontObject = nullptr;
  dc->bitmapObject = nullptr;
  for (HGDIOBJ h : held) ReleaseSelected(h);
  Erase(hdc);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return 0;
  const gdi::ScreenMetrics& s = Screen();
  // A recording DC may report its own page size, but its resolution still comes from the screen
  // metrics.
  const int width = dc->record != nullptr && dc->recordWidth > 0 ? dc->recordWidth : s.width;
  const int height = dc->record != nullptr && dc->recordHeight > 0 ? dc->recordHeight : s.height;
  switch (index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      // Millimetres are pixels * 25.4 / dpi, rounded to nearest in 64-bit integers: 240 pixels at
      // 96 dpi give (60960 + 480) / 960 = 64.
      return static_cast<int>((width * 254LL + s.dpiX * 5LL) / (s.dpiX * 10LL));
    case VERTSIZE:
      return static_cast<int>((height * 254LL + s.dpiY * 5LL) / (s.dpiY * 10LL));
    case HORZRES:
      return width;
    case VERTRES:
      return height;
    case BITSPIXEL:
      return s.bitsPixel;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return -1;
    case RASTERCAPS:
      return 0x0001 | 0x0080 | 0x0800;  // block transfers, device-independent bitmaps, stretching
    case LOGPIXELSX:
      return s.dpiX;
    case LOGPIXELSY:
      return s.dpiY;
    default:
      return 0;
  }
}

// Zero can mean failure because the valid modes start at R2_BLACK, which is 1.
int SetROP2(HDC hdc, int rop2) { return ExchangeState(hdc, &DC::rop2, rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE, 0); }

int GetROP2(HDC hdc) { return ReadState(hdc, &DC::rop2, 0); }

int SetPolyFillMode(HDC hdc, int mode) {
  return ExchangeState(hdc, &DC::fillMode, mode, mode == ALTERNATE || mode == WINDING, 0);
}

int GetPolyFillMode(HDC hdc) { return ReadState(hdc, &DC::fillMode, 0); }

COLORREF SetTextColor(HDC hdc, COLORREF color) { return ExchangeState(hdc, &DC::textColor, color, true, CLR_INVALID); }

COLORREF GetTextColor(HDC hdc) { return ReadState(hdc, &DC::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC hdc, COLORREF color) { return ExchangeState(hdc, &DC::bkColor, color, true, CLR_INVALID); }

COLORREF GetBkColor(HDC hdc) { return ReadState(hdc, &DC::bkColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode) {
  return ExchangeState(hdc, &DC::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}

int GetBkMode(HDC hdc) { return ReadState(hdc, &DC::bkMode, 0); }

// TA_TOP | TA_LEFT is itself 0, so a bad handle needs GDI_ERROR to be told apart.
UINT GetTextAlign(HDC hdc) {
  return AsDC(hdc) != nullptr ? static_cast<UINT>(TA_TOP | TA_LEFT) : GDI_ERROR;
}

// The origin is kept in DC coordinates; PatternPaint adds the target's origin when it paints, so a
// pattern moves along with its window.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->brushOrg;
  dc->brushOrg = POINT{x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, POINT* origin) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || origin == nullptr) return FALSE;
  *origin = dc->brushOrg;
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
  DC* dc = AsDC(hdc);
  if (dc == nullptr || position == nullptr) return FALSE;
  *position = dc->pos;
  return TRUE;
}
