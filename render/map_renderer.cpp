/*
 * Sets up the map renderer and manages what it draws on: the icons, the off-screen surfaces and
 * transfers out of them, the record of the view shown, and the label font. CreateMapRenderer makes
 * the object; Init then loads the icons and, when asked, creates the surfaces. Creating or
 * releasing surfaces resets the view record, so SetViewWindow has to come after them.
 * CreateLabelFont makes an upright font, which SetAngle turns by making it again.
 */
#include "render/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/service_slot.h"
#include "render/image_scale.h"
#include "render/layer_style.h"
#include "platform/text/resources.h"
#include "ui/button_panel_base.h"

namespace {

HICON LoadIconResource(int id) {
  if (id <= 0) return nullptr;
  return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

}  // namespace

// ---------------------------------------------------------------------------
// Label font

LabelFontHolder::LabelFontHolder() { std::memset(&LogFont, 0, sizeof LogFont); }

int LabelFontHolder::Remake() {
  // The CFont holds one handle, so the old font goes before the new one is made. If that fails no
  // font is attached, though LogFont keeps the new description.
  Font.DeleteObject();
  return Font.CreateFontIndirect(&LogFont) ? 1 : 0;
}

int LabelFontHolder::SetAngle(int angle) {
  if (angle == LogFont.lfEscapement) return 1;
  LogFont.lfEscapement = angle;
  LogFont.lfOrientation = angle;
  return Remake();
}

// ---------------------------------------------------------------------------
// Construction and lifecycle

MapRenderer::MapRenderer() : points_(new (std::nothrow) POINT[kWorkPointCount]) {}

MapRenderer::~MapRenderer() {
  Close();
  patternBitmap_.DeleteObject();
  brushObject_.DeleteObject();
  stylePen_.DeleteObject();
  if (styleBrush_ != nullptr) {
    DeleteObject(styleBrush_);
    styleBrush_ = nullptr;
  }
  labelFont_.Font.DeleteObject();
  for (RenderSurface& s : surfaces_) {
    s.Bitmap.DeleteObject();
    s.Dc.DeleteDC();
  }
}

std::unique_ptr<MapRenderer> CreateMapRenderer() {
  CacheScreenCaps();
  std::unique_ptr<MapRenderer> renderer(new (std::nothrow) MapRenderer);
  // The constructor allocates the work points without throwing, so a failure shows only as a null
  // array; such a renderer is dropped here.
  if (renderer != nullptr && renderer->WorkPoints() == nullptr) renderer.reset();
  return renderer;
}

std::unique_ptr<MapRenderer> MapRenderer::MakeBandRenderer() const {
  std::unique_ptr<MapRenderer> band(new (std::nothrow) MapRenderer);
  if (band == nullptr || band->WorkPoints() == nullptr) return nullptr;
  // The size is copied although a band has no bitmaps, so GetWidth and GetHeight answer as they do
  // on the parent.
  band->width_ = width_;
  band->height_ = height_;
  band->icons_ = icons_;
  band->marker_ = marker_;
  for (int i = 0; i < kSurfaceCount; ++i) band->surfaces_[i].Background = surfaces_[i].Background;
  for (int i = 0; i < 4; ++i) band->cachedWindow_[i] = cachedWindow_[i];
  band->cachedZoom_ = cachedZoom_;
  return band;
}

int MapRenderer::Close() {
  ReleaseSurfaces();
  return 0;
}

int MapRenderer::Init(int createSurfaces) {
  Close();
  const int px = GetScreenPercentX();
  const int py = GetScreenPercentY();
  // A filled table is kept, so a second Init remakes the surfaces without loading the icons again.
  if (icons_.Count < 1) {
    const ActionIconSource& source = GetService<ActionIconSource>();
    for (int k = 0; k < kActionCodeCount; ++k) {
      IconEntry entry{nullptr, nullptr, 0, 0};
      const int largeId = source.Large != nullptr ? source.Large(k) : 0;
      if (largeId > 0) {
        entry.Large = LoadIconResource(largeId);
        if (entry.Large != nullptr) {
          entry.Width = 32;
          entry.Height = 32;
          // Integer division decides whether to scale: 103 percent still gives 32 and leaves the
          // icon alone, 150 gives 48. The entry takes the new size only when ScaleIcon reports
          // success, otherwise it stays 32 x 32.
          if (32 * px / 100 != 32 && ScaleIcon(entry.Large, 32 * px / 100, 32 * py / 100) != 0) {
            entry.Width = 32 * px / 100;
            entry.Height = 32 * py / 100;
          }
        }
      }
      const int smallId = source.Small != nullptr ? source.Small(k) : 0;
      if (smallId > 0) {
        entry.Small = LoadIconResource(smallId);
        if (entry.Small != nullptr && 16 * px / 100 != 16) ScaleIcon(entry.Small, 16 * px / 100, 16 * py / 100);
      }
      // An entry is added even when both icons are missing, so that an entry's index stays equal
      // to its action code.
      if (icons_.Count < IconTable::kCapacity) icons_.Entries[icons_.Count++] = entry;
    }
  }
  if (marker_ == nullptr) {
    marker_ = LoadIconResource(kMarkerIconId);
    // Both sides use the horizontal percentage, which keeps the marker square.
    if (marker_ != nullptr && 32 * px / 100 != 32) ScaleIcon(marker_, 32 * px / 100, 32 * px / 100);
  }
  return createSurfaces != 0 ? CreateSurfaces() : 0;
}

// ---------------------------------------------------------------------------
// Surfaces

int MapRenderer::SetBackColor(COLORREF colour) {
  surfaces_[0].Background = colour;
  return 0;
}

COLORREF MapRenderer::GetBackColor() { return surfaces_[0].Background; }

CDC* MapRenderer::GetSurface(int index) {
  if (index < 0 || index >= kSurfaceCount) return nullptr;
  return &surfaces_[index].Dc;
}

int MapRenderer::ClearSurface(int index) {
  if (index < -1 || index >= kSurfaceCount) return 0;
  for (int i = 0; i < kSurfaceCount; ++i) {
    // An index of -1 clears every surface that has a DC.
    if (index != -1 && index != i) continue;
    RenderSurface& s = surfaces_[i];
    if (s.Dc.GetSafeHdc() != nullptr) s.Dc.FillSolidRect(0, 0, width_, height_, s.Background);
  }
  return 0;
}

int MapRenderer::ClearSurfaceOutside(int index, const RECT& kept) {
  if (index < 0 || index >= kSurfaceCount) return ClearSurface(index);
  RenderSurface& s = surfaces_[index];
  if (s.Dc.GetSafeHdc() == nullptr) return 0;
  // Taking l as the lower bound for r turns a reversed rectangle into an empty one, and the whole
  // surface is then cleared. On 800 x 600, a kept area of (100, 50, 900, 500) is cut to right =
  // 800: the strips are 50 rows above, 100 below and 100 columns at the left, and the empty right
  // one is skipped.
  const LONG l = std::clamp<LONG>(kept.left, 0, width_), r = std::clamp<LONG>(kept.right, l, width_);
  const LONG t = std::clamp<LONG>(kept.top, 0, height_), b = std::clamp<LONG>(kept.bottom, t, height_);
  if (l >= r || t >= b) return ClearSurface(index);
  // The strips above, below, left and right of what is kept.
  const RECT strips[4] = {{0, 0, width_, t}, {0, b, width_, height_}, {0, t, l, b}, {r, t, width_, b}};
  for (const RECT& strip : strips) {
    if (strip.left < strip.right && strip.top < strip.bottom) s.Dc.FillSolidRect(&strip, s.Background);
  }
  return 0;
}

int MapRenderer::ReleaseSurfaces() {
  // The picture goes with the bitmaps, so the record must not go on describing it; a zoom of -1.0
  // replaces the old one.
  SetViewWindow(nullptr, -1.0);
  for (RenderSurface& s : surfaces_) {
    if (s.Replaced != nullptr && s.Dc.GetSafeHdc() != nullptr) ::SelectObject(s.Dc.GetSafeHdc(), s.Replaced);
    s.Replaced = nullptr;
    s.Bitmap.DeleteObject();
    s.Dc.DeleteDC();
  }
  return 0;
}

int MapRenderer::CreateSurfaces() {
  ReleaseSurfaces();
  CClientDC screen(nullptr);
  for (int i = 0; i < kSurfaceCount; ++i) {
    RenderSurface& s = surfaces_[i];
    if (!s.Dc.CreateCompatibleDC(&screen)) {
      // Surface 0 sets the size for all three, so without its DC the size is zero.
      if (i == 0) width_ = height_ = 0;
      continue;
    }
    if (i == 0) {
      width_ = s.Dc.GetDeviceCaps(HORZRES);
      height_ = s.Dc.GetDeviceCaps(VERTRES);
    }
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with it would be monochrome too. On failure Replaced stays null and
    // ReleaseSurfaces has nothing to put back.
    if (!s.Bitmap.CreateCompatibleBitmap(&screen, width_, height_)) continue;
    s.Replaced = ::SelectObject(s.Dc.GetSafeHdc(), s.Bitmap.GetSafeHandle());
  }
  return 0;
}

int MapRenderer::BlitSurface(int index, CDC* dst, int sx, int sy, int left, int top, int right, int bottom) {
  if (dst == nullptr) return -1;
  if (index < 0 || index >= kSurfaceCount) return 0;
  BlitDC(&surfaces_[index].Dc, dst, sx, sy, left, top, right, bottom);
  return 0;
}

int MapRenderer::BlitToDC(CDC* dst, int sx, int sy, int left, int top, int right, int bottom) {
  return BlitSurface(0, dst, sx, sy, left, top, right, bottom);
}

double* MapRenderer::SetViewWindow(const std::int32_t* window, double zoom) {
  for (int i = 0; i < 4; ++i) cachedWindow_[i] = window != nullptr ? window[i] : 0;
  cachedZoom_ = zoom;
  // The caller gets the address of the stored zoom itself, so writing through it changes the
  // record.
  return &cachedZoom_;
}

void MapRenderer::GetViewWindow(std::int32_t* window, double* zoom) {
  if (window != nullptr) {
    for (int i = 0; i < 4; ++i) window[i] = cachedWindow_[i];
  }
  if (zoom != nullptr) *zoom = cachedZoom_;
}

// ---------------------------------------------------------------------------
// Label font

int MapRenderer::CreateLabelFont(const LOGFONTW* lf, CDC* dc, double factor, COLORREF colour) {
  if (lf != nullptr) std::memcpy(&labelFont_.LogFont, lf, sizeof(LOGFONTW));
  labelFont_.Dc = dc;
  labelFont_.TextColour = colour;
  if (dc != nullptr && dc->GetSafeHdc() != nullptr) dc->SetTextColor(colour);
  int dpi = dc != nullptr && dc->GetSafeHdc() != nullptr ? dc->GetDeviceCaps(LOGPIXELSY) : 0;
  if (dpi <= 0) dpi = GetScreenDpiY();
  // Written as a negated comparison so that NaN is caught as well as zero and negative factors.
  if (!(factor > 0.0) || !std::isfinite(factor)) factor = 1.0;
  const double tenths = std::fabs(static_cast<double>(labelFont_.LogFont.lfHeight));
  // A height of 100 at 96 dpi gives 13.33 and rounds to 13 pixels; with factor 2 it gives 6.67 and
  // rounds to 7.
  std::int32_t pixels = trunc32(tenths / 720.0 / factor * dpi + 0.5);
  // GDI reads a height of 0 as a request for its default size, so tiny text is held at 1.
  if (pixels < 1) pixels = 1;
  labelFont_.LogFont.lfHeight = pixels;
  labelFont_.LogFont.lfEscapement = 0;
  labelFont_.LogFont.lfOrientation = 0;
  labelFont_.Remake();
  return 1;
}
