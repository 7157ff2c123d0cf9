// The car symbol and the GPS marks made of it.
#include "render/guidance_draw.h"

#include <cmath>
#include <cstdint>

#include "platform/gdi/afxgdi.h"
#include "render/guidance_draw_internal.h"
#include "render/map_renderer.h"
#include "render/screen_transform.h"

using guidance_draw::Clamp32;
using guidance_draw::PenBrush;
using guidance_draw::Usable;

namespace {

constexpr COLORREF kGrey = 0xC4C4C4;
// A COLORREF holds red in its lowest byte, then green, then blue, so this is full red and green.
constexpr COLORREF kYellow = 0x00FFFF;
// The turn of the heading-up car mark: pointing up.
constexpr double kMarkerAngle = 1.5728;

// The 27 x 17 car, pointing toward +x: '.' transparent, 'a' colour 1,
// 'b' colour 2, 'g' grey, 'y' yellow.
constexpr int kCarColumns = 27;
constexpr int kCarRows = 17;
constexpr const char* kCar[kCarRows] = {
    "...aaaaaaa......aaaaaa.....", "..aaaaaaaaaaaaaaaaaaaaaa...", ".aaabaaaaaaaaaaaabbbbbaaa..",
    "aabbbbaaggggggggaaabbbbbaa.", "aabbabbaaggggggaaaaabbbbyya", "aabaaabbaaaaaaaaaggaabbbyya",
    "aabagaabbbbbbbbbagggabbbaaa", "aaaaggaabbbbbbbbaaggaabbbaa", "aaagggaabbbbbbbbbaggaabbbaa",
    "aaaaggaabbbbbbbbaaggaabbbaa", "aabagaabbbbbbbbbagggabbbaaa", "aabaaabbaaaaaaaaaggaabbbyya",
    "aabbabbaaggggggaaaaabbbbyya", "aabbbbaaggggggggaaabbbbbaa.", ".aaabaaaaaaaaaaaabbbbbaaa..",
    "..aaaaaaaaaaaaaaaaaaaaaa...", "...aaaaaaa......aaaaaa.....",
};

// Walks the table cell by cell, turns each cell's offset from the middle pixel by the given cosine
// and sine, and sets the pixels one at a time; x and y are where the middle lands.
void DrawCarPicture(HDC hdc, COLORREF colour1, COLORREF colour2, int x, int y, double cosA, double sinA) {
  const int scale = GetScreenPercentX() > 100 ? 2 : 1;
  auto put = [&](double u, double v, COLORREF colour) {
    // floor, not a plain cast: a cast would send both -0.5 and 0.5 to 0 and so squeeze two columns
    // into one around the centre.
    SetPixel(hdc, Clamp32(x + static_cast<std::int64_t>(std::floor(u))),
             Clamp32(y + static_cast<std::int64_t>(std::floor(v))), colour);
  };
  for (int row = 0; row < kCarRows; ++row) {
    for (int column = 0; column < kCarColumns; ++column) {
      COLORREF colour;
      switch (kCar[row][column]) {
        case 'a':
          colour = colour1;
          break;
        case 'b':
          colour = colour2;
          break;
        case 'g':
          colour = kGrey;
          break;
        case 'y':
          colour = kYellow;
          break;
        default:
          // Goes on with the next column, so a transparent cell leaves the map below it as it is.
          continue;
      }
      // The table's middle pixel (column 13, row 8) lands on the point.
      for (int d = 0; d < scale * scale; ++d) {
        // d runs over the scale x scale block of one cell. At scale 2, column 14, row 8 and d = 3
        // give a = 2 + 1 = 3 and b = 0 + 1 = 1.
        const double a = scale * (column - 13) + d % scale;
        const double b = scale * (row - 8) + d / scale;
        const double u = a * cosA - b * sinA;
        const double v = a * sinA + b * cosA;
        // At angle 0 u and v are whole, so the second sample's 0.48 floors to the same pixel and
        // the picture does not thicken.
        put(u, v, colour);
        // A second sample fills the holes of a turned picture.
        if (column != kCarColumns - 1 && row != kCarRows - 1) put(u + 0.48, v + 0.48, colour);
      }
    }
  }
}

}  // namespace

// The sums are made in 64 bits, so two large edges cannot overflow. Halves are cut toward zero: 3
// and 6 give 4.
POINT RectCentre(int left, int top, int right, int bottom) {
  return POINT{Clamp32((static_cast<std::int64_t>(left) + right) / 2),
               Clamp32((static_cast<std::int64_t>(top) + bottom) / 2)};
}

// The picture has a fixed size and ignores width and height; the two arrows are polygons scaled by
// them. colour1 and colour2 are the picture's 'a' and 'b' cells, but the outline and the filling
// of an arrow.
int DrawCarSymbol(CDC* dc, int kind, COLORREF colour1, COLORREF colour2, int x, int y, int width, int height,
                  double angle) {
  if (!Usable(dc)) return -1;
  if (kind != kCarPicture && kind != kCarArrow && kind != kCarArrowShort) return -1;
  HDC hdc = dc->GetSafeHdc();
  // Screen y grows downward, so the angle is negated to make positive angles turn
  // counter-clockwise: a quarter turn takes the tip from +x to straight up.
  const double cosA = std::cos(-angle);
  const double sinA = std::sin(-angle);
  if (kind == kCarPicture) {
    DrawCarPicture(hdc, colour1, colour2, x, y, cosA, sinA);
    return 0;
  }
  const int w2 = width / 2;
  const int w5 = width / 5;
  const int h2 = height / 2;
  const int h4 = height / 4;
  const int h5 = height / 5;
  // Offsets from the centre with the tip toward +x. For a 20 x 20 box the tip is (10, 0), the
  // head's corners are (4, -10) and (4, 10), and the shaft runs back to x = -10 between y = -4 and
  // 4.
  const int kLong[8][2] = {{w2, 0}, {w5, -h2}, {w5, -h5}, {-w2, -h5}, {-w2, h5}, {w5, h5}, {w5, h2}, {w2, 0}};
  // The head starts at the centre here: in a 20 x 20 box its corners are (0, -10) and (0, 10), and
  // the shaft is 5 to each side.
  const int kShort[8][2] = {{w2, 0}, {0, -h2}, {0, -h4}, {-w2, -h4}, {-w2, h4}, {0, h4}, {0, h2}, {w2, 0}};
  const int(*figure)[2] = kind == kCarArrow ? kLong : kShort;
  POINT p[8];
  for (int i = 0; i < 8; ++i) {
    const double a = figure[i][0];
    const double b = figure[i][1];
    p[i] = POINT{trunc32(x + (a * cosA - b * sinA) + 0.5), trunc32(y + (a * sinA + b * cosA) + 0.5)};
  }
  PenBrush objects(hdc, CreatePen(PS_SOLID, 2, colour1), CreateSolidBrush(colour2));
  Polygon(hdc, p, 8);
  return 0;
}

// Maps the point to the screen and leaves the tests of dc and kind to DrawCarSymbol.
int MapRenderer::DrawCarSymbolAt(CDC* dc, ScreenTransform transform, int kind, COLORREF colour1, COLORREF colour2,
                                 const std::int32_t* point, int width, int height, double angle) {
  if (point == nullptr) return -1;
  const POINT p = transform.Map(point[0], point[1]);
  return DrawCarSymbol(dc, kind, colour1, colour2, p.x, p.y, width, height, angle);
}

int MapRenderer::DrawCarMarker(CDC* dc, int kind, COLORREF fill, COLORREF outline, int left, int top, int right,
                               int bottom) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  const POINT centre = RectCentre(left, top, right, bottom);
  if (kind == kCarArrowShort) {
    // Fills the box without any turning: a box of 0, 0, 10, 20 gives (10, 20), (0, 20) and the tip
    // (5, 0).
    const POINT triangle[3] = {{right, bottom}, {left, bottom}, {centre.x, top}};
    PenBrush objects(hdc, CreatePen(PS_SOLID, 2, outline), CreateSolidBrush(fill));
    Polygon(hdc, triangle, 3);
    return 0;
  }
  // The other kinds depend on a marker icon being set; without one nothing is drawn, and that
  // counts as success.
  if (GetMarkerIcon() == nullptr) return 0;
  const int width = Clamp32(static_cast<std::int64_t>(right) - left);
  const int height = Clamp32(static_cast<std::int64_t>(bottom) - top);
  // The symbol is turned to point up: the box's height is the arrow's
  // length and its width the arrow's breadth.
  if (kind == kCarArrow) {
    // The outline goes in as colour1, since DrawCarSymbol makes its pen from that. A box 20 wide
    // and 30 high passes a width of 30, so the tip lies 15 from the centre, close to the top edge.
    DrawCarSymbol(dc, kind, outline, fill, centre.x, centre.y, height, width, kMarkerAngle);
  } else {
    DrawCarSymbol(dc, kind, outline, fill, centre.x, centre.y, width, height, kMarkerAngle);
  }
  return 0;
}
