// Screen-space drawing of the guidance and the on-screen panels: the bar
// charts' records, the centre of a box and the car symbol with its arrows.
// The boxes themselves are operations of MapRenderer.
//
// Where the parts live: guidance_draw.cpp the full-window guidance screen
// and the guidance, manoeuvre and bookmark boxes; car_symbol_draw.cpp
// RectCentre, the car symbol and the GPS marks (DrawCarSymbolAt,
// DrawCarMarker); panel_boxes_draw.cpp the level bar, scale box, zoom slider
// and text box; icon_button_draw.cpp the icon buttons; bar_charts_draw.cpp
// the bar charts. guidance_draw_internal.h holds the helpers they share.
#pragma once

#include <cstdint>

#include "core/arrays.h"
#include "platform/gdi/afxgdi.h"

// One bar chart at a map position.
struct BarChart {
  struct Bar {
    double Value;
    COLORREF Colour;
  };
  static constexpr int kMaxBars = 7;

  Bar Bars[kMaxBars];
  std::int32_t Count;  // bars used, left to right (at most 7)
  std::int32_t X;      // base point, world units
  std::int32_t Y;
  std::int32_t BarWidth;   // pixels
  std::int32_t MaxHeight;  // pixels of the tallest bar of all charts
};

class BarChartArray : public TypedArray<BarChart> {};

// ((left + right) / 2, (top + bottom) / 2), halves truncated toward zero.
POINT RectCentre(int left, int top, int right, int bottom);

// Kinds of the car symbol.
inline constexpr int kCarPicture = 0;
inline constexpr int kCarArrow = 1;
inline constexpr int kCarArrowShort = 2;

// The car symbol centred on (x, y), turned by angle (radians,
// counter-clockwise on the screen; 0 points toward +x). Kind 0 is the
// 27 x 17 pixel car picture (doubled above 100 % screen scale; width and
// height are not used) in colour 1, colour 2, grey and yellow; kinds 1 and
// 2 are arrows width long and height broad, outlined with a 2-pixel pen of
// colour 1 and filled with colour 2. 0, or -1 for another kind or no DC.
int DrawCarSymbol(CDC* dc, int kind, COLORREF colour1, COLORREF colour2, int x, int y, int width, int height,
                  double angle);
