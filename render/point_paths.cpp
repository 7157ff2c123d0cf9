// Lines through point records and texts at map points, on the north-up and
// the heading-up map.
#include <cstdint>
#include <cstring>

#include "core/codepage.h"
#include "render/map_renderer.h"
#include "search/bookmark_store_base.h"

namespace {

constexpr int kTextBufferSize = 128;

// The mapper is a template parameter, so the north-up and heading-up paths share one loop. A null
// list draws nothing and returns 0, while an unusable DC gives -1.
template <class Mapper>
int DrawPath(CDC* dc, const PointRecordArray* points, const Mapper& map, COLORREF colour, int width) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return -1;
  if (points == nullptr) return 0;
  HDC hdc = dc->GetSafeHdc();
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  // If no pen could be made, the lines are drawn with the pen already in the DC.
  const HGDIOBJ old = pen != nullptr ? SelectObject(hdc, pen) : nullptr;
  const PointRecord* records = points->Data();
  POINT segment[2] = {};
  for (int i = 0; i < points->Count(); ++i) {
    // The previous end becomes the new start, so each point is mapped once and no array of screen
    // points is needed. The first pass copies only the zero start value, which i > 0 keeps from
    // being drawn; a single point therefore draws nothing.
    segment[0] = segment[1];
    segment[1] = map(records[i].x, records[i].y);
    if (i > 0) Polyline(hdc, segment, 2);
  }
  // The pen must be out of the DC before it can be deleted.
  if (old != nullptr) SelectObject(hdc, old);
  if (pen != nullptr) DeleteObject(pen);
  return 0;
}

// The text's first 127 bytes, or up to its terminator, in wide form.
int Widen(const char* text, WCHAR* wide) {
  wide[0] = 0;
  if (text == nullptr) return 0;
  const int length = static_cast<int>(strnlen(text, kTextBufferSize - 1));
  return TextToWide(text, length, wide, kTextBufferSize);
}

// A null or empty text returns 0 before any DC state is changed.
int DrawLabelText(CDC* dc, LabelFontHolder& font, POINT at, const char* text) {
  if (dc == nullptr || dc->GetSafeHdc() == nullptr) return -1;
  WCHAR wide[kTextBufferSize];
  const int length = Widen(text, wide);
  if (length <= 0) return 0;
  HDC hdc = dc->GetSafeHdc();
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  // Without a label font the text appears in the DC's current font, and there is nothing to put
  // back afterwards.
  const HGDIOBJ oldFont = font.Font.GetSafeHandle() != nullptr ? SelectObject(hdc, font.Font.GetSafeHandle()) : nullptr;
  const COLORREF oldColour = SetTextColor(hdc, font.TextColour);
  ExtTextOutW(hdc, at.x, at.y, 0, nullptr, wide, static_cast<UINT>(length), nullptr);
  SetTextColor(hdc, oldColour);
  SetBkMode(hdc, oldMode);
  if (oldFont != nullptr) SelectObject(hdc, oldFont);
  return 0;
}

// Adds in 64 bits and holds the result at the 32-bit limits: 2147483640 + 20 gives 2147483647
// instead of wrapping to the far side.
POINT Offset(POINT p, int dx, int dy) {
  auto add = [](std::int64_t a, std::int64_t b) {
    const std::int64_t v = a + b;
    return static_cast<LONG>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
  };
  return POINT{add(p.x, dx), add(p.y, dy)};
}

}  // namespace

int MapRenderer::DrawPointPath(CDC* dc, const PointRecordArray* points, ScreenTransform transform, COLORREF colour,
                               int width) {
  return DrawPath(
      dc, points, [&transform](std::int32_t x, std::int32_t y) { return transform.Map(x, y); }, colour, width);
}

int MapRenderer::DrawPointPathRotated(CDC* dc, const PointRecordArray* points, RotatedTransform transform,
                                      COLORREF colour, int width) {
  // The lambda may hold the transform by reference because DrawPath calls it only before
  // returning.
  return DrawPath(
      dc, points, [&transform](std::int32_t x, std::int32_t y) { return ApplyRotatedTransform(transform, x, y); },
      colour, width);
}

int MapRenderer::DrawPointText(CDC* dc, ScreenTransform transform, const std::int32_t* point, const char* text, int dx,
                               int dy) {
  // Checked here because the coordinates, x then y, are read before DrawLabelText gets to test the
  // DC.
  if (point == nullptr) return -1;
  return DrawLabelText(dc, labelFont_, Offset(transform.Map(point[0], point[1]), dx, dy), text);
}

int MapRenderer::DrawPointTextRotated(CDC* dc, RotatedTransform transform, const std::int32_t* point, const char* text,
                                      int dx, int dy) {
  if (point == nullptr) return -1;
  // The offset is added after the mapping, so dx and dy are screen units and do not turn with the
  // map.
  return DrawLabelText(dc, labelFont_, Offset(ApplyRotatedTransform(transform, point[0], point[1]), dx, dy), text);
}
