// The boxes of the on-screen panels: level bar, scale, zoom slider and text.
#include "render/guidance_draw.h"

#include <cstdint>

#include "platform/gdi/afxgdi.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "render/guidance_draw_internal.h"
#include "render/map_renderer.h"
#include "render/screen_transform.h"

using guidance_draw::BoxFont;
using guidance_draw::Clamp32;
using guidance_draw::kTahoma;
using guidance_draw::Line;
using guidance_draw::PenBrush;
using guidance_draw::PercentY;
using guidance_draw::Text;
using guidance_draw::TranslucentFrame;
using guidance_draw::Usable;

// Returns -1 only when the DC cannot be used. With no cells the background rectangle is still
// drawn and the result is 0.
int MapRenderer::DrawLevelBar(CDC* dc, int a, int b, int cells, int left, int top, int right, int bottom,
                              COLORREF background, COLORREF second, COLORREF first, int bound) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  TranslucentFrame(hdc, background, bound, [&] { Rectangle(hdc, left, top, right, bottom); });
  if (cells <= 0) return 0;
  // Cells [0, filled) in the first colour, [filled, level) in the second,
  // the rest outlined.
  const int level = a < 0 ? 0 : a > cells ? cells : a;
  // Limiting b to level rather than to cells keeps 0 <= filled <= level <= cells. With 10 cells, a
  // = 6 and b = 2, cells 0 and 1 take the first colour, 2 to 5 the second and 6 to 9 are outlined;
  // with b = 8, filled becomes 6 and no cell shows the second colour.
  const int filled = b < 0 ? 0 : b > level ? level : b;
  HBRUSH firstBrush = CreateSolidBrush(first);
  HBRUSH secondBrush = CreateSolidBrush(second);
  // Read before the loop, which may select a brush many times or not at all, so that the restore
  // does not depend on what the loop did.
  const HGDIOBJ oldBrush = GetCurrentObject(hdc, OBJ_BRUSH);
  // The edge is summed as a fraction and truncated for each cell, so rounding losses do not add
  // up: from 0 to 10 with 4 cells the step is 2.5 and the edges are 2, 5, 7 and 9.
  const double step = (static_cast<double>(right) - left) / cells;
  double position = left;
  int x0 = left;
  for (int i = 0; i < cells; ++i) {
    position += step;
    // The last edge is set outright to right - 1, the column where the background rectangle has
    // its right border, whatever the sum came to.
    const int x1 = i == cells - 1 ? Clamp32(right - std::int64_t{1}) : trunc32(position);
    if (i < level) {
      HBRUSH brush = i < filled ? firstBrush : secondBrush;
      if (brush != nullptr) SelectObject(hdc, brush);
      Rectangle(hdc, x0, top, x1, bottom);
    } else {
      // Only the two upright edges of an outlined cell are drawn here; neighbours share the column
      // x0 = x1.
      Line(hdc, x0, top, x0, bottom);
      Line(hdc, x1, top, x1, bottom);
    }
    x0 = x1;
  }
  // The old brush goes back first, because GDI does not delete a brush that is still selected.
  SelectObject(hdc, oldBrush);
  if (firstBrush != nullptr) DeleteObject(firstBrush);
  if (secondBrush != nullptr) DeleteObject(secondBrush);
  return 0;
}

int MapRenderer::DrawScaleBox(CDC* dc, double metres, int left, int top, int right, int bottom, COLORREF background,
                              COLORREF text, COLORREF bar, int bound, int showBar) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  const std::int64_t h = static_cast<std::int64_t>(bottom) - top;
  const std::int64_t w = static_cast<std::int64_t>(right) - left;
  TranslucentFrame(hdc, background, bound, [&] { Rectangle(hdc, left, top, right, bottom); });
  if (showBar != 0) {
    // The bar takes the lowest quarter of the box: with bottom = 100 and h = 40 it starts at 89
    // and is 10 high, so the fill ends just above the outline's lower line at 99.
    const int barTop = Clamp32(bottom - h / 4 - 1);
    // i takes the values 0 and 2, which fills the first and third quarters of the width and leaves
    // the others in the background: for w = 200 the fills start at left + 1 and left + 101, each
    // 50 wide.
    for (int i = 0; i <= 2; i += 2) {
      dc->FillSolidRect(Clamp32(left + w * i / 4 + 1), barTop, Clamp32(w / 4), Clamp32(h / 4), bar);
    }
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    const POINT outline[5] = {{left, barTop},
                              {Clamp32(right - std::int64_t{1}), barTop},
                              {Clamp32(right - std::int64_t{1}), Clamp32(bottom - std::int64_t{1})},
                              {left, Clamp32(bottom - std::int64_t{1})},
                              {left, barTop}};
    Polyline(hdc, outline, 5);
  }
  // The longer the number, the smaller the font: 380 applies below 100 metres and 320 from 10000
  // on.
  int factor = 380;
  if (metres >= 10000.0) {
    factor = 320;
  } else if (metres >= 1000.0) {
    factor = 350;
  } else if (metres >= 100.0) {
    factor = 370;
  }
  // Percentages are taken in whole numbers, multiplying before dividing: h = 40 with factor 380
  // gives 152 before the PercentY() scaling.
  BoxFont font(dc, (h * factor / 100) * 100 / PercentY(), kTahoma, true, text);
  // Smaller values get more decimals: 50 gives "50m", 5 gives "5.0m", 0.5 gives "0.50m" and 0.05
  // gives "0.050m". The format is chosen before rounding, so 9.96 reads "10.0m".
  const WCHAR* format = u"%.0fm";
  if (metres < 0.1) {
    format = u"%.3fm";
  } else if (metres < 1.0) {
    format = u"%.2fm";
  } else if (metres < 10.0) {
    format = u"%.1fm";
  }
  WCHAR line[64];
  swprintf(line, 64, format, metres);
  Text(hdc, Clamp32(left + w / 10), Clamp32(top + h / 10), line);
  return 0;
}

// The knob's final rectangle is handed back through the four pointers, each of which may be null.
// They are left unwritten when the DC cannot be used.
int MapRenderer::DrawZoomSlider(CDC* dc, int percent, double low, double high, double value, int left, int top,
                                int right, int bottom, COLORREF background, COLORREF track, COLORREF plus,
                                COLORREF minus, COLORREF knob, int bound, int /*unused*/, std::int32_t* knobLeft,
                                std::int32_t* knobTop, std::int32_t* knobRight, std::int32_t* knobBottom) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  const std::int64_t w = static_cast<std::int64_t>(right) - left;
  const std::int64_t h = static_cast<std::int64_t>(bottom) - top;
  const int corner = Clamp32((w < h ? w : h) / 2);
  TranslucentFrame(hdc, background, bound, [&] { RoundRect(hdc, left, top, right, bottom, corner, corner); });

  // The end zones with their signs.
  const std::int64_t S = h * percent / 100;
  const std::int64_t cx = (static_cast<std::int64_t>(left) + right) / 2;
  // The sign's size g is nine tenths of the zone height S or of the width, whichever is less, so
  // it fits both ways. For w = 40, h = 200 and percent = 20, S is 40, g is 36 and the stroke t is
  // 12.
  const std::int64_t g = (S - S / 10) < (w - w / 10) ? (S - S / 10) : (w - w / 10);
  const std::int64_t t = 2 * g / 6;
  dc->FillSolidRect(Clamp32(cx - g / 6), Clamp32(top + S / 2 - g / 2), Clamp32(t), Clamp32(g), plus);
  dc->FillSolidRect(Clamp32(cx - g / 2), Clamp32(top + S / 2 - g / 6), Clamp32(g), Clamp32(t), plus);
  dc->FillSolidRect(Clamp32(cx - g / 2), Clamp32(bottom - S * 20 / 100 - S / 2 - g / 6), Clamp32(g), Clamp32(t), minus);

  // The track and the knob on it.
  const std::int64_t tw = w - (w * 10 / 11);
  // The track loses 2.4 times S of the height, leaving 104 of 200 when S = 40. The length stays
  // positive only while percent is below about 42.
  const std::int64_t th = h - S * 24 / 10;
  const std::int64_t mid = (static_cast<std::int64_t>(top) + bottom) / 2;
  const std::int64_t yT = mid - th / 2;
  const std::int64_t yB = mid + th / 2;
  dc->FillSolidRect(Clamp32(cx - tw / 2), Clamp32(yT), Clamp32(tw), Clamp32(th), track);
  std::int64_t y = yT;
  // low lies at the top of the track and high at its lower end. An empty or reversed range skips
  // the division and leaves the knob at the top.
  if (high > low) y = yT + trunc32((value - low) * static_cast<double>(th) / (high - low));
  // A value outside the range is held at the nearer end. This limits the knob's centre, so half
  // its height may reach past the track.
  if (y > yB) y = yB;
  if (y < yT) y = yT;
  const std::int64_t kh = tw * 140 / 100;
  const std::int64_t kw = w - w / 2;
  const std::int64_t kx = cx - kw / 2;
  const std::int64_t ky = y - kh / 2;
  dc->FillSolidRect(Clamp32(kx), Clamp32(ky), Clamp32(kw), Clamp32(kh), knob);
  if (knobLeft != nullptr) *knobLeft = Clamp32(kx);
  if (knobTop != nullptr) *knobTop = Clamp32(ky);
  if (knobRight != nullptr) *knobRight = Clamp32(kx + kw);
  if (knobBottom != nullptr) *knobBottom = Clamp32(ky + kh);
  return 0;
}

int MapRenderer::DrawTextBox(CDC* dc, const WCHAR* text, int left, int top, int right, int bottom, int /*unused1*/,
                             COLORREF background, COLORREF textColour, int bound, int /*unused2*/, const WCHAR* face) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  const std::int64_t h = static_cast<std::int64_t>(bottom) - top;
  const std::int64_t w = static_cast<std::int64_t>(right) - left;
  const int corner = Clamp32((h < w ? h : w) / 2);
  {
    // The block ends the life of these objects before the text is handled. Without bound the pen
    // has the background's colour, so the box shows no separate outline.
    PenBrush objects(hdc, bound != 0 ? nullptr : CreatePen(PS_SOLID, 1, background), CreateSolidBrush(background));
    RoundRect(hdc, left, top, right, bottom, corner, corner);
  }
  // A missing or empty text still leaves the box drawn and counts as success.
  if (text == nullptr || text[0] == 0) return 0;
  BoxFont font(dc, (h * 500 / 100) * 100 / PercentY(), face != nullptr ? face : kTahoma, true, textColour);
  // The margins follow the height, also at the sides: h = 40 gives 10 left and right and 3 above
  // and below.
  const RECT clip{Clamp32(left + h * 25 / 100), Clamp32(top + h / 20 + 1), Clamp32(right - h * 25 / 100),
                  Clamp32(bottom - h / 20 - 1)};
  // The text starts at the clip's top-left corner and is cut at its edges, neither wrapped nor
  // shrunk to fit.
  ExtTextOutW(hdc, clip.left, clip.top, ETO_CLIPPED, &clip, text, static_cast<UINT>(lstrlenW(text)), nullptr);
  return 0;
}
