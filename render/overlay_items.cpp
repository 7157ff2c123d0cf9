// The items of the engine's overlay lists: a sign in a box of a given size
// in millimetres, with its own pen and brush, and an optional text.
#include <cstdint>
#include <cstring>

#include "core/codepage.h"
#include "mapdata/overlay_item.h"
#include "render/map_renderer.h"

namespace {

constexpr int kTextBufferSize = 128;
constexpr int kSmallestBox = 10;

LONG Clamp32(std::int64_t v) { return static_cast<LONG>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

// Millimetres on the screen as pixels, rounded, at least the smallest box.
int BoxPixels(int millimetres, double mmPerPixel) {
  const std::int32_t pixels = trunc32(millimetres / mmPerPixel + 0.5);
  return pixels < kSmallestBox ? kSmallestBox : pixels;
}

}  // namespace

int MapRenderer::DrawOverlayItems(CDC* dc, ScreenTransform transform, int /*left*/, int /*top*/, int /*right*/,
                                  int /*bottom*/, const OverlayItemArray* items) {
  if (items == nullptr) return -1;
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return 0;
  HDC hdc = dc->GetSafeHdc();
  const double mmX = GetMmPerPixelX(dc);
  const double mmY = GetMmPerPixelY(dc);
  for (const OverlayItem& item : *items) {
    const POINT at = transform.Map(item.x, item.y);
    const std::int64_t x = at.x;
    const std::int64_t y = at.y;
    const int w = BoxPixels(item.width, mmX);
    const int h = BoxPixels(item.height, mmY);
    RECT box;
    if (item.sign == 1 || item.sign == 3) {
      // Circles stand centred on the point.
      box = RECT{Clamp32(x - w / 2), Clamp32(y - h / 2), Clamp32(x - w / 2 + w), Clamp32(y - h / 2 + h)};
    } else {
      // Everything else stands on it with its bottom-left corner.
      box = RECT{Clamp32(x), Clamp32(y - h), Clamp32(x + w), Clamp32(y)};
    }
    DrawStyledSign(dc, &item, box.left, box.top, box.right, box.bottom);

    WCHAR wide[kTextBufferSize];
    const int length =
        TextToWide(item.text, static_cast<int>(strnlen(item.text, sizeof item.text)), wide, kTextBufferSize);
    if (length <= 0) continue;
    // In the DC's own font.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(hdc, item.textColour);
    ExtTextOutW(hdc, at.x, at.y, 0, nullptr, wide, static_cast<UINT>(length), nullptr);
    SetTextColor(hdc, oldColour);
    SetBkMode(hdc, oldMode);
  }
  return 0;
}
