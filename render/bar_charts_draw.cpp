// Bar charts at map positions.
#include "render/guidance_draw.h"

#include <cstdint>

#include "platform/gdi/afxgdi.h"
#include "platform/text/wformat.h"
#include "render/guidance_draw_internal.h"
#include "render/map_renderer.h"
#include "render/screen_transform.h"

using guidance_draw::Clamp32;
using guidance_draw::Text;
using guidance_draw::Usable;

// Two passes share one scale: the first finds the largest value over the charts, the second draws
// each bar relative to it, so bars of different charts can be compared.
int MapRenderer::DrawBarCharts(CDC* dc, ScreenTransform transform, const BarChartArray* charts) {
  if (!Usable(dc)) return -1;
  if (charts == nullptr) return 0;
  auto barsOf = [](const BarChart& chart) {
    // Keeps both loops inside Bars: a count of -1 gives no bars, and one above kMaxBars is cut to
    // it.
    return chart.Count < 0 ? 0 : chart.Count > BarChart::kMaxBars ? BarChart::kMaxBars : chart.Count;
  };
  // The largest value of all charts; a chart without bars counts 0.
  double largest = 0.0;
  // Lets the first chart set the value even when it is negative: charts topping out at -5 and -2
  // give -2, not 0.
  bool first = true;
  for (const BarChart& chart : *charts) {
    double m = 0.0;
    for (int j = 0; j < barsOf(chart); ++j) {
      if (j == 0 || chart.Bars[j].Value > m) m = chart.Bars[j].Value;
    }
    if (first || m > largest) largest = m;
    first = false;
  }
  // Also keeps 1.0 / largest below from dividing by zero.
  if (largest == 0.0) return 0;
  HDC hdc = dc->GetSafeHdc();
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(hdc);
  for (const BarChart& chart : *charts) {
    const POINT base = transform.Map(chart.X, chart.Y);
    for (int j = 0; j < barsOf(chart); ++j) {
      const BarChart::Bar& bar = chart.Bars[j];
      // With MaxHeight 40, largest 64 and a value of 32, the height is 20.
      std::int64_t height = trunc32(chart.MaxHeight * bar.Value * (1.0 / largest));
      if (height == 0) height = 1;
      const std::int64_t x = base.x + static_cast<std::int64_t>(chart.BarWidth) * j;
      dc->FillSolidRect(Clamp32(x), Clamp32(base.y - height), chart.BarWidth, Clamp32(height), bar.Colour);
      WCHAR text[64];
      swprintf(text, 64, u"%3.0f", bar.Value);
      SetTextColor(hdc, bar.Colour);
      Text(hdc, Clamp32(x), Clamp32(base.y + std::int64_t{1}), text);
    }
  }
  SetTextColor(hdc, oldColour);
  // SetBkMode returns 0 on failure, which is no mode to put back.
  if (oldMode != 0) SetBkMode(hdc, oldMode);
  return 0;
}
