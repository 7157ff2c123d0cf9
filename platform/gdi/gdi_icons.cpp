// Icons: a colour image with a one-bit mask; drawing is a mask-keyed copy.
#include <cstring>

#include "platform/gdi/gdi_internal.h"

namespace gdi::detail {

// Scales the image to the icon size by nearest pixel and reduces alpha to the one-bit mask. A cx
// or cy of zero or less takes that side from the image, independently of the other side.
HICON IconFromImage(const gdi::Image& image, int cx, int cy) {
  // The exact size test keeps the argb reads below in range.
  if (image.width < 1 || image.height < 1 ||
      image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
    return nullptr;
  }
  const int w = cx > 0 ? cx : image.width;
  const int h = cy > 0 ? cy : image.height;
  HICON handle;
  Icon* ic = NewIcon(w, h, &handle);
  if (ic == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    // Samples at pixel centres: shrinking 4 rows to 2 reads rows 1 and 3. For y up to h - 1 the
    // quotient stays below image.height, so no clamp is needed.
    const int sy = static_cast<int>((2LL * y + 1) * image.height / (2LL * h));
    for (int x = 0; x < w; ++x) {
      const int sx = static_cast<int>((2LL * x + 1) * image.width / (2LL * w));
      const std::uint32_t p = image.argb[static_cast<std::size_t>(sy) * image.width + sx];
      // Alpha 127 is transparent and 128 opaque. Without hasAlpha the top byte is ignored and the
      // whole image is opaque.
      const bool transparent = image.hasAlpha && (p >> 24) < 128;
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      ic->mask[i] = transparent ? 1 : 0;
      ic->color[i] = transparent ? 0u : (p & 0x00FFFFFFu);
    }
  }
  return handle;
}

namespace {

// Pixels of any bitmap, top-down, 0x00RRGGBB.
std::vector<std::uint32_t> PixelsOf(Bitmap* b) {
  // Either way the caller gets its own copy of the pixels; a DIB is first converted to the common
  // layout by ReadDib. The bitmap must not be null.
  if (!b->dib) return b->pixels;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(b->width) * b->height);
  b->ReadDib(px.data());
  return px;
}

}  // namespace

}  // namespace gdi::detail

using namespace gdi::detail;

namespace gdi {

HICON CreateIconFromImage(const Image& image) { return IconFromImage(image, 0, 0); }

}  // namespace gdi

// Accepts a colour bitmap with a mask, or a mask bitmap alone. Pixels are copied, so both bitmaps
// remain the caller's. The icon flag and hotspot in info are not read.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (info == nullptr) return nullptr;
  Bitmap* mask = AsBitmap(info->hbmMask);
  if (mask == nullptr) return nullptr;
  Bitmap* color = AsBitmap(info->hbmColor);
  const std::vector<std::uint32_t> maskPx = PixelsOf(mask);
  if (color == nullptr) {
    // Monochrome icon: the mask bitmap holds the AND mask above the image.
    if (mask->height < 2) return nullptr;
    // A 32 by 64 mask makes a 32 by 32 icon; with an odd height the last row is ignored.
    const int w = mask->width, h = mask->height / 2;
    HICON handle;
    Icon* ic = NewIcon(w, h, &handle);
    if (ic == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        // The lower half matters only where the upper half is zero. A pixel set in both halves,
        // which Windows would draw inverted, becomes plain transparent here.
        const bool transparent = maskPx[i] != 0;
        ic->mask[i] = transparent ? 1 : 0;
        ic->color[i] = transparent ? 0u : (maskPx[static_cast<std::size_t>(y + h) * w + x] != 0 ? 0xFFFFFFu : 0u);
      }
    }
    return handle;
  }
  const std::vector<std::uint32_t> colorPx = PixelsOf(color);
  const int w = color->width, h = color->height;
  HICON handle;
  Icon* ic = NewIcon(w, h, &handle);
  if (ic == nullptr) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      // Pixels beyond a mask smaller than the colour bitmap stay opaque.
      bool transparent = false;
      if (x < mask->width && y < mask->height) {
        const std::uint32_t m = maskPx[static_cast<std::size_t>(y) * mask->width + x];
        // A colour bitmap serving as mask is brought to two values first, so the verdict of
        // ToMonoPixel decides and not the raw colour.
        transparent = (mask->mono ? m : ToMonoPixel(m)) != 0;
      }
      ic->mask[i] = transparent ? 1 : 0;
      ic->color[i] = transparent ? 0u : colorPx[i];
    }
  }
  return handle;
}

// Makes two new bitmaps that the caller must delete. Icons built from a mask alone also come back
// with a separate colour bitmap. On failure info is untouched.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  Icon* ic = AsIcon(icon);
  if (ic == nullptr || info == nullptr) return FALSE;
  HBITMAP mask = NewBitmap(ic->width, ic->height, true);
  HBITMAP color = NewBitmap(ic->width, ic->height, false);
  if (mask == nullptr || color == nullptr) {
    DeleteObject(mask);
    DeleteObject(color);
    return FALSE;
  }
  Bitmap* m = AsBitmap(mask);
  Bitmap* c = AsBitmap(color);
  for (std::size_t i = 0; i < ic->mask.size(); ++i) {
    m->pixels[i] = ic->mask[i] ? 0xFFFFFFu : 0u;
    c->pixels[i] = ic->color[i];
  }
  info->fIcon = TRUE;
  // Reports the centre, 16 for a 32-pixel side, since no hotspot is kept with the icon.
  info->xHotspot = static_cast<DWORD>(ic->width / 2);
  info->yHotspot = static_cast<DWORD>(ic->height / 2);
  info->hbmMask = mask;
  info->hbmColor = color;
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  // The type test keeps Erase from removing some other kind of object through this handle.
  if (AsIcon(icon) == nullptr) return FALSE;
  Erase(icon);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

// Records the call when the DC is recording, then draws if it has pixels; a DC without pixels
// still counts as success. Zero cx or cy means the icon's own size on that axis.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
  (void)step;
  (void)flicker;
  DC* dc = AsDC(hdc);
  Icon* ic = AsIcon(icon);
  // DI_NORMAL is DI_MASK and DI_IMAGE together, so after this the flags are one of them, both, or
  // 0, which is refused.
  flags &= DI_NORMAL;
  if (dc == nullptr || ic == nullptr || flags == 0 || cx < 0 || cy < 0) return FALSE;
  const int w = cx > 0 ? cx : ic->width;
  const int h = cy > 0 ? cy : ic->height;
  if (dc->record != nullptr) {
    gdi::DrawCall call = MakeCall(dc, gdi::DrawOp::DrawIcon);
    call.rect = RECT{x, y, static_cast<LONG>(static_cast<std::int64_t>(x) + w),
                     static_cast<LONG>(static_cast<std::int64_t>(y) + h)};
    call.object = icon;
    call.flags = flags;
    dc->record->push_back(std::move(call));
  }
  Target t(dc, true);
  if (!t.ok) return TRUE;
  // The sums are 64-bit so that a position near the int limits cannot wrap before clipping. An
  // empty intersection simply leaves the loops without a pass.
  const std::int64_t left = static_cast<std::int64_t>(x) + t.origin.x;
  const std::int64_t top = static_cast<std::int64_t>(y) + t.origin.y;
  const std::int64_t x0 = left > t.clip.left ? left : t.clip.left;
  const std::int64_t y0 = top > t.clip.top ? top : t.clip.top;
  const std::int64_t x1 = left + w < t.clip.right ? left + w : t.clip.right;
  const std::int64_t y1 = top + h < t.clip.bottom ? top + h : t.clip.bottom;
  for (std::int64_t py = y0; py < y1; ++py) {
    // Measured from the unclipped top, so a partly hidden icon shows the same pixels as a whole
    // one. A 16-row icon drawn 32 high reads row 11 * 16 / 64 = 2 for its row 5.
    const std::int64_t sy = (2 * (py - top) + 1) * ic->height / (2LL * h);
    std::uint32_t* row = t.surface.pixels + static_cast<std::ptrdiff_t>(py) * t.surface.stride;
    for (std::int64_t px = x0; px < x1; ++px) {
      const std::int64_t sx = (2 * (px - left) + 1) * ic->width / (2LL * w);
      const std::size_t i = static_cast<std::size_t>(sy) * ic->width + static_cast<std::size_t>(sx);
      std::uint32_t v;
      if (flags == DI_MASK) {
        v = ic->mask[i] ? 0xFFFFFFu : 0u;
      } else if (flags == DI_IMAGE) {
        v = ic->color[i];
      } else {
        // Transparency applies only when both parts are drawn; DI_IMAGE alone also paints the
        // colour stored under transparent pixels.
        if (ic->mask[i]) continue;
        v = ic->color[i];
      }
      row[px] = t.mono ? ToMonoPixel(v) : v;
    }
  }
  return TRUE;
}
