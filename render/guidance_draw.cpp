// The full-window guidance screen, the information boxes of the on-screen
// panels, the car symbol and the GPS marks.
#include "render/guidance_draw.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/resstring.h"
#include "gps/route_guide_base.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "render/map_renderer.h"
#include "render/point_signs.h"
#include "render/screen_transform.h"
#include "res/string_ids.h"
#include "res/fallback_texts.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGrey = 0xC4C4C4;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kManoeuvreBlue = 0xC85418;
constexpr double kPi = 3.14159265358979323846;
// The turn of the heading-up car mark: pointing up.
constexpr double kMarkerAngle = 1.5728;

constexpr WCHAR kTahoma[] = u"Tahoma";
constexpr WCHAR kArialCyr[] = u"Arial Cyr";
constexpr const WCHAR* kBookmarkFallback = fallback::kBookmarkCaption;
constexpr const WCHAR* kOffRouteFallback = fallback::kOffRoute;
constexpr const WCHAR* kEndOfRouteFallback = fallback::kEndOfRoute;

int Clamp32(std::int64_t v) { return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); }

// a * b / c with the product in 64 bits; c must not be 0.
int MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) { return Clamp32(a * b / c); }

int PercentY() {
  const int p = GetScreenPercentY();
  return p > 0 ? p : 100;
}

double DegreesToRadians(std::int64_t degrees) { return static_cast<double>(degrees) * kPi / 180.0; }

// The arrow of a turn: straight on points up, the remainder keeps the sign.
double TurnArrowAngle(std::int32_t turn) { return DegreesToRadians((static_cast<std::int64_t>(turn) + 90) % 360); }

void Text(HDC hdc, int x, int y, const WCHAR* text) {
  if (text == nullptr) return;
  const int length = lstrlenW(text);
  if (length > 0) ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
}

// A pen and a brush selected for one shape and put back afterwards; a null
// handle leaves the DC's own.
class PenBrush {
 public:
  PenBrush(HDC hdc, HPEN pen, HBRUSH brush) : hdc_(hdc), pen_(pen), brush_(brush) {
    if (pen_ != nullptr) oldPen_ = SelectObject(hdc_, pen_);
    if (brush_ != nullptr) oldBrush_ = SelectObject(hdc_, brush_);
  }
  ~PenBrush() {
    if (oldPen_ != nullptr) SelectObject(hdc_, oldPen_);
    if (oldBrush_ != nullptr) SelectObject(hdc_, oldBrush_);
    if (pen_ != nullptr) DeleteObject(pen_);
    if (brush_ != nullptr) DeleteObject(brush_);
  }
  PenBrush(const PenBrush&) = delete;
  PenBrush& operator=(const PenBrush&) = delete;

 private:
  HDC hdc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_ = nullptr;
  HGDIOBJ oldBrush_ = nullptr;
};

// The translucent frame: the shape ANDed onto what lies below in the
// background colour; with bound the DC's own pen outlines it.
template <class Shape>
void TranslucentFrame(HDC hdc, COLORREF background, int bound, Shape shape) {
  const int oldRop = SetROP2(hdc, R2_MASKPEN);
  {
    PenBrush objects(hdc, bound != 0 ? nullptr : CreatePen(PS_SOLID, 1, background), CreateSolidBrush(background));
    shape();
  }
  if (oldRop != 0) SetROP2(hdc, oldRop);
}

// A font made for one box and selected while the box is drawn, with a
// transparent text background; everything is put back when it goes.
class BoxFont {
 public:
  BoxFont(CDC* dc, std::int64_t tenths, const WCHAR* face, bool bold, COLORREF colour) : hdc_(dc->GetSafeHdc()) {
    CFont point;
    if (point.CreatePointFont(Clamp32(tenths), face, dc)) {
      if (!bold) {
        font_.Attach(point.Detach());
      } else {
        LOGFONTW lf;
        if (point.GetLogFont(&lf) != 0) {
          lf.lfWeight = 700;
          font_.CreateFontIndirect(&lf);
        }
      }
    }
    if (font_.GetSafeHandle() != nullptr) oldFont_ = SelectObject(hdc_, font_.GetSafeHandle());
    oldMode_ = SetBkMode(hdc_, TRANSPARENT);
    oldColour_ = SetTextColor(hdc_, colour);
  }
  ~BoxFont() {
    SetTextColor(hdc_, oldColour_);
    if (oldMode_ != 0) SetBkMode(hdc_, oldMode_);
    if (oldFont_ != nullptr) SelectObject(hdc_, oldFont_);
    font_.DeleteObject();
  }
  BoxFont(const BoxFont&) = delete;
  BoxFont& operator=(const BoxFont&) = delete;

 private:
  HDC hdc_;
  CFont font_;
  HGDIOBJ oldFont_ = nullptr;
  int oldMode_ = 0;
  COLORREF oldColour_ = 0;
};

// A string resource with its built-in text.
class Resource {
 public:
  Resource(UINT id, const WCHAR* fallback) { text_.Load(id, fallback); }
  const WCHAR* Text() const { return text_.GetText(); }

 private:
  ResString text_;
};

bool Usable(CDC* dc) { return dc != nullptr && dc->GetSafeHdc() != nullptr; }

// The layout shared by the guidance and the bookmark box.
struct CompactBox {
  CompactBox(int left, int top, int right, int bottom)
      : u(MulDiv64(static_cast<std::int64_t>(bottom) - top, 25, 100)), centre(RectCentre(left, top, right, bottom)) {
    const int areaTop = Clamp32(top + static_cast<std::int64_t>(u) * 8 / 10);
    const int areaBottom = Clamp32(bottom - static_cast<std::int64_t>(u) * 9 / 10);
    area = RECT{left, areaTop, right, areaBottom};
    arrow = RectCentre(left, areaTop, right, areaBottom);
    const std::int64_t w = static_cast<std::int64_t>(right) - left;
    const std::int64_t h = static_cast<std::int64_t>(areaBottom) - areaTop;
    size = Clamp32((w < h ? w : h) - 6);
  }
  // The box text size.
  std::int64_t FontTenths() const { return static_cast<std::int64_t>(u) * 500 / PercentY(); }
  int Across(int tenthsOfU) const { return Clamp32(centre.x - static_cast<std::int64_t>(u) * tenthsOfU / 10); }

  int u;
  POINT centre;
  RECT area;
  POINT arrow;
  int size;
};

void RoundFrame(HDC hdc, int left, int top, int right, int bottom, COLORREF background, int bound) {
  const int cw = Clamp32((static_cast<std::int64_t>(right) - left) / 10);
  const int ch = Clamp32((static_cast<std::int64_t>(bottom) - top) / 10);
  TranslucentFrame(hdc, background, bound, [&] { RoundRect(hdc, left, top, right, bottom, cw, ch); });
}

void Cross(HDC hdc, const CompactBox& box, int left, int right) {
  Line(hdc, box.arrow.x, box.area.top, box.arrow.x, box.area.bottom);
  Line(hdc, Clamp32(left + std::int64_t{4}), box.arrow.y, Clamp32(right - std::int64_t{4}), box.arrow.y);
}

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

void DrawCarPicture(HDC hdc, COLORREF colour1, COLORREF colour2, int x, int y, double cosA, double sinA) {
  const int scale = GetScreenPercentX() > 100 ? 2 : 1;
  auto put = [&](double u, double v, COLORREF colour) {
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
          continue;
      }
      // The table's middle pixel (column 13, row 8) lands on the point.
      for (int d = 0; d < scale * scale; ++d) {
        const double a = scale * (column - 13) + d % scale;
        const double b = scale * (row - 8) + d / scale;
        const double u = a * cosA - b * sinA;
        const double v = a * sinA + b * cosA;
        put(u, v, colour);
        // A second sample fills the holes of a turned picture.
        if (column != kCarColumns - 1 && row != kCarRows - 1) put(u + 0.48, v + 0.48, colour);
      }
    }
  }
}

}  // namespace

POINT RectCentre(int left, int top, int right, int bottom) {
  return POINT{Clamp32((static_cast<std::int64_t>(left) + right) / 2),
               Clamp32((static_cast<std::int64_t>(top) + bottom) / 2)};
}

int DrawCarSymbol(CDC* dc, int kind, COLORREF colour1, COLORREF colour2, int x, int y, int width, int height,
                  double angle) {
  if (!Usable(dc)) return -1;
  if (kind != kCarPicture && kind != kCarArrow && kind != kCarArrowShort) return -1;
  HDC hdc = dc->GetSafeHdc();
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
  const int kLong[8][2] = {{w2, 0}, {w5, -h2}, {w5, -h5}, {-w2, -h5}, {-w2, h5}, {w5, h5}, {w5, h2}, {w2, 0}};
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
    const POINT triangle[3] = {{right, bottom}, {left, bottom}, {centre.x, top}};
    PenBrush objects(hdc, CreatePen(PS_SOLID, 2, outline), CreateSolidBrush(fill));
    Polygon(hdc, triangle, 3);
    return 0;
  }
  if (GetMarkerIcon() == nullptr) return 0;
  const int width = Clamp32(static_cast<std::int64_t>(right) - left);
  const int height = Clamp32(static_cast<std::int64_t>(bottom) - top);
  // The symbol is turned to point up: the box's height is the arrow's
  // length and its width the arrow's breadth.
  if (kind == kCarArrow) {
    DrawCarSymbol(dc, kind, outline, fill, centre.x, centre.y, height, width, kMarkerAngle);
  } else {
    DrawCarSymbol(dc, kind, outline, fill, centre.x, centre.y, width, height, kMarkerAngle);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Guidance

int MapRenderer::DrawGuidanceScreen(CDC* dc, const GuideState* state, int left, int top, int right, int bottom) {
  if (!Usable(dc) || state == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  dc->FillSolidRect(left, top, Clamp32(static_cast<std::int64_t>(right) - left),
                    Clamp32(static_cast<std::int64_t>(bottom) - top), kWhite);
  const RECT R{Clamp32(left + std::int64_t{3}), Clamp32(top + std::int64_t{3}), Clamp32(right - std::int64_t{3}),
               Clamp32(bottom - std::int64_t{3})};
  BoxFont font(dc, 20000 / PercentY(), kArialCyr, false, kBlue);
  WCHAR text[32];

  // Progress along the route.
  const RECT B{R.left, R.top, R.right, Clamp32(R.top + std::int64_t{40})};
  Rectangle(hdc, B.left, B.top, B.right, B.bottom);
  const std::int64_t barWidth = static_cast<std::int64_t>(B.right) - B.left;
  std::int64_t x = B.left;
  if (state->RouteLength != 0) x = B.left + barWidth * state->Covered / state->RouteLength;
  if (x > B.right) x = B.right;
  if (x > B.left) dc->FillSolidRect(B.left, B.top, Clamp32(x - B.left), B.bottom - B.top, kRed);
  swprintf(text, 32, u"%06d", state->RouteLength);
  Text(hdc, Clamp32(RectCentre(B.left, B.top, B.right, B.bottom).x - std::int64_t{40}), B.top + 3, text);
  for (int i = 0; i < 5; ++i) {
    const int tick = Clamp32(B.left + (barWidth - 1) * i / 4);
    Line(hdc, tick, B.bottom, tick, B.bottom - 6);
  }

  // The next manoeuvre.
  const RECT A{R.left, Clamp32(B.bottom + std::int64_t{4}), R.right, R.bottom};
  Rectangle(hdc, A.left, A.top, A.right, A.bottom);
  const int areaBottom = Clamp32(A.bottom - std::int64_t{36});
  const POINT c = RectCentre(A.left, A.top, A.right, areaBottom);
  const std::int64_t aw = static_cast<std::int64_t>(A.right) - A.left;
  const std::int64_t ah = static_cast<std::int64_t>(areaBottom) - A.top;
  const int s = Clamp32((aw < ah ? aw : ah) - 6);
  const std::int32_t point[2] = {c.x, c.y};
  DrawCarSymbolAt(dc, kIdentityTransform, kCarArrow, kRed, kRed, point, s, s / 4, TurnArrowAngle(state->TurnAngle));
  Line(hdc, c.x, A.top, c.x, areaBottom);
  Line(hdc, A.left, c.y, A.right, c.y);

  const int tx = Clamp32(RectCentre(A.left, A.top, A.right, A.bottom).x - std::int64_t{40});
  const int ty = Clamp32(A.bottom - std::int64_t{40});
  if (state->State == 1) {
    Text(hdc, tx, ty, Resource(sid::kOffRoute, kOffRouteFallback).Text());
  } else if (state->State == 2) {
    Text(hdc, tx, ty, Resource(sid::kEndOfRoute, kEndOfRouteFallback).Text());
  } else {
    swprintf(text, 32, u"%05d", state->ToManoeuvre);
    Text(hdc, tx, ty, text);
  }
  return 0;
}

int MapRenderer::DrawGuidanceBox(CDC* dc, const GuideState* state, int left, int top, int right, int bottom,
                                 COLORREF background, COLORREF arrow, COLORREF text, int bound, int cross) {
  if (!Usable(dc) || state == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  const CompactBox box(left, top, right, bottom);
  RoundFrame(hdc, left, top, right, bottom, background, bound);
  BoxFont font(dc, box.FontTenths(), kTahoma, true, text);
  WCHAR line[32];
  swprintf(line, 32, u"%07d", Clamp32(static_cast<std::int64_t>(state->RouteLength) - state->Covered));
  Text(hdc, box.Across(15), Clamp32(top + std::int64_t{3}), line);

  const std::int32_t point[2] = {box.arrow.x, box.arrow.y};
  DrawCarSymbolAt(dc, kIdentityTransform, kCarArrow, arrow, arrow, point, box.size, MulDiv64(box.size, 50, 100),
                  TurnArrowAngle(state->TurnAngle));
  if (cross != 0) Cross(hdc, box, left, right);

  const int ty = Clamp32(static_cast<std::int64_t>(bottom) - box.u);
  if (state->State == 1) {
    Text(hdc, box.Across(11), ty, Resource(sid::kOffRoute, kOffRouteFallback).Text());
  } else if (state->State != 2) {
    swprintf(line, 32, u"%05d", state->ToManoeuvre);
    Text(hdc, box.Across(11), ty, line);
  }
  return 0;
}

int MapRenderer::DrawManoeuvreBox(CDC* dc, const GuideState* state, int left, int top, int right, int bottom) {
  if (!Usable(dc) || state == nullptr) return -1;
  HDC hdc = dc->GetSafeHdc();
  SignBitmap* picture = nullptr;
  if (SignSet* set = GetManoeuvreSet(); set != nullptr) picture = set->At(ManoeuvrePictureIndex(state->TurnClass));
  {
    PenBrush objects(hdc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kManoeuvreBlue));
    Rectangle(hdc, left, top, right, bottom);
  }
  const std::int64_t width = static_cast<std::int64_t>(right) - left;
  const std::int64_t height = static_cast<std::int64_t>(bottom) - top;
  if (picture != nullptr && picture->GetHandle() != nullptr && picture->Width() > 0 && picture->Height() > 0) {
    HDC memory = CreateCompatibleDC(hdc);
    if (memory != nullptr) {
      const HGDIOBJ old = SelectObject(memory, picture->GetHandle());
      if (old != nullptr) {
        const int w = Clamp32(picture->Width() < width - 2 ? picture->Width() : width - 2);
        const int h = Clamp32(picture->Height() < height - 2 ? picture->Height() : height - 2);
        if (w > 0 && h > 0) BitBlt(hdc, left, top, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
      }
      DeleteDC(memory);
    }
  }
  // The strip below the square picture area holds the text; a box wider
  // than tall has none.
  const std::int64_t k = height - width;
  if (k <= 0 || state->State == 2) return 0;
  BoxFont font(dc, k * 500 / PercentY(), kTahoma, true, kWhite);
  const POINT centre = RectCentre(left, top, right, bottom);
  const int ty = Clamp32(bottom - k * 9 / 10);
  if (state->State == 1) {
    Text(hdc, Clamp32(centre.x - k * 11 / 10), ty, Resource(sid::kOffRoute, kOffRouteFallback).Text());
    return 0;
  }
  WCHAR line[32];
  const std::int32_t d = state->ToManoeuvre;
  if (d < 1000) {
    swprintf(line, 32, u" %03d m", d);
    Text(hdc, Clamp32(centre.x - k * 11 / 10), ty, line);
  } else {
    swprintf(line, 32, u"%3d.%01d km", d / 1000, (d % 1000) / 100);
    Text(hdc, Clamp32(centre.x - k * 15 / 10), ty, line);
  }
  return 0;
}

int MapRenderer::DrawBookmarkBox(CDC* dc, const WCHAR* name, int angle, int distance, int left, int top, int right,
                                 int bottom, COLORREF background, COLORREF arrow, COLORREF text, int bound, int cross) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  const CompactBox box(left, top, right, bottom);
  RoundFrame(hdc, left, top, right, bottom, background, bound);
  BoxFont font(dc, box.FontTenths(), kTahoma, true, text);
  const int topText = Clamp32(top + std::int64_t{3});
  if (name != nullptr) {
    Text(hdc, box.Across(20), topText, name);
  } else {
    Text(hdc, box.Across(20), topText, Resource(sid::kBookmarkCaption, kBookmarkFallback).Text());
  }
  if (angle >= 0) {
    const std::int32_t point[2] = {box.arrow.x, box.arrow.y};
    DrawCarSymbolAt(dc, kIdentityTransform, kCarArrow, arrow, arrow, point, box.size, MulDiv64(box.size, 50, 100),
                    DegreesToRadians(angle % 360));
  }
  if (cross != 0) Cross(hdc, box, left, right);
  if (distance >= 0) {
    WCHAR line[32];
    swprintf(line, 32, u"%07d", distance);
    Text(hdc, box.Across(15), Clamp32(static_cast<std::int64_t>(bottom) - box.u), line);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Panels

int MapRenderer::DrawLevelBar(CDC* dc, int a, int b, int cells, int left, int top, int right, int bottom,
                              COLORREF background, COLORREF second, COLORREF first, int bound) {
  if (!Usable(dc)) return -1;
  HDC hdc = dc->GetSafeHdc();
  TranslucentFrame(hdc, background, bound, [&] { Rectangle(hdc, left, top, right, bottom); });
  if (cells <= 0) return 0;
  // Cells [0, filled) in the first colour, [filled, level) in the second,
  // the rest outlined.
  const int level = a < 0 ? 0 : a > cells ? cells : a;
  const int filled = b < 0 ? 0 : b > level ? level : b;
  HBRUSH firstBrush = CreateSolidBrush(first);
  HBRUSH secondBrush = CreateSolidBrush(second);
  const HGDIOBJ oldBrush = GetCurrentObject(hdc, OBJ_BRUSH);
  const double step = (static_cast<double>(right) - left) / cells;
  double position = left;
  int x0 = left;
  for (int i = 0; i < cells; ++i) {
    position += step;
    const int x1 = i == cells - 1 ? Clamp32(right - std::int64_t{1}) : trunc32(position);
    if (i < level) {
      HBRUSH brush = i < filled ? firstBrush : secondBrush;
      if (brush != nullptr) SelectObject(hdc, brush);
      Rectangle(hdc, x0, top, x1, bottom);
    } else {
      Line(hdc, x0, top, x0, bottom);
      Line(hdc, x1, top, x1, bottom);
    }
    x0 = x1;
  }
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
    const int barTop = Clamp32(bottom - h / 4 - 1);
    for (int i = 0; i <= 2; i += 2) {
      dc->FillSolidRect(Clamp32(left + w * i / 4 + 1), barTop, Clamp32(w / 4), Clamp32(h / 4), bar);
    }
    const POINT outline[5] = {{left, barTop},
                              {Clamp32(right - std::int64_t{1}), barTop},
                              {Clamp32(right - std::int64_t{1}), Clamp32(bottom - std::int64_t{1})},
                              {left, Clamp32(bottom - std::int64_t{1})},
                              {left, barTop}};
    Polyline(hdc, outline, 5);
  }
  int factor = 380;
  if (metres >= 10000.0) {
    factor = 320;
  } else if (metres >= 1000.0) {
    factor = 350;
  } else if (metres >= 100.0) {
    factor = 370;
  }
  BoxFont font(dc, (h * factor / 100) * 100 / PercentY(), kTahoma, true, text);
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
  const std::int64_t g = (S - S / 10) < (w - w / 10) ? (S - S / 10) : (w - w / 10);
  const std::int64_t t = 2 * g / 6;
  dc->FillSolidRect(Clamp32(cx - g / 6), Clamp32(top + S / 2 - g / 2), Clamp32(t), Clamp32(g), plus);
  dc->FillSolidRect(Clamp32(cx - g / 2), Clamp32(top + S / 2 - g / 6), Clamp32(g), Clamp32(t), plus);
  dc->FillSolidRect(Clamp32(cx - g / 2), Clamp32(bottom - S * 20 / 100 - S / 2 - g / 6), Clamp32(g), Clamp32(t), minus);

  // The track and the knob on it.
  const std::int64_t tw = w - (w * 10 / 11);
  const std::int64_t th = h - S * 24 / 10;
  const std::int64_t mid = (static_cast<std::int64_t>(top) + bottom) / 2;
  const std::int64_t yT = mid - th / 2;
  const std::int64_t yB = mid + th / 2;
  dc->FillSolidRect(Clamp32(cx - tw / 2), Clamp32(yT), Clamp32(tw), Clamp32(th), track);
  std::int64_t y = yT;
  if (high > low) y = yT + trunc32((value - low) * static_cast<double>(th) / (high - low));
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
    PenBrush objects(hdc, bound != 0 ? nullptr : CreatePen(PS_SOLID, 1, background), CreateSolidBrush(background));
    RoundRect(hdc, left, top, right, bottom, corner, corner);
  }
  if (text == nullptr || text[0] == 0) return 0;
  BoxFont font(dc, (h * 500 / 100) * 100 / PercentY(), face != nullptr ? face : kTahoma, true, textColour);
  const RECT clip{Clamp32(left + h * 25 / 100), Clamp32(top + h / 20 + 1), Clamp32(right - h * 25 / 100),
                  Clamp32(bottom - h / 20 - 1)};
  ExtTextOutW(hdc, clip.left, clip.top, ETO_CLIPPED, &clip, text, static_cast<UINT>(lstrlenW(text)), nullptr);
  return 0;
}

int MapRenderer::DrawIconButton(CDC* dc, int index, int pressed, int left, int top, int right, int bottom, int grey) {
  if (!Usable(dc)) return -1;
  if (index < 0 || index >= icons_.Count) return 0;
  HDC hdc = dc->GetSafeHdc();
  if (pressed == 0) {
    PenBrush objects(hdc, CreatePen(PS_SOLID, 2, kWhite), nullptr);
    Ellipse(hdc, left, top, right, bottom);
  }
  const IconEntry& entry = icons_.Entries[index];
  if (entry.Large != nullptr) DrawIconEx(hdc, left, top, entry.Large, 0, 0, 0, nullptr, DI_NORMAL);
  if (pressed != 0) {
    const BYTE level = static_cast<BYTE>(grey);
    const int oldRop = SetROP2(hdc, R2_MASKPEN);
    {
      PenBrush objects(hdc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(RGB(level, level, level)));
      Ellipse(hdc, left, top, right, bottom);
    }
    if (oldRop != 0) SetROP2(hdc, oldRop);
  }
  return 0;
}

int MapRenderer::DrawBarCharts(CDC* dc, ScreenTransform transform, const BarChartArray* charts) {
  if (!Usable(dc)) return -1;
  if (charts == nullptr) return 0;
  auto barsOf = [](const BarChart& chart) {
    return chart.Count < 0 ? 0 : chart.Count > BarChart::kMaxBars ? BarChart::kMaxBars : chart.Count;
  };
  // The largest value of all charts; a chart without bars counts 0.
  double largest = 0.0;
  bool first = true;
  for (const BarChart& chart : *charts) {
    double m = 0.0;
    for (int j = 0; j < barsOf(chart); ++j) {
      if (j == 0 || chart.Bars[j].Value > m) m = chart.Bars[j].Value;
    }
    if (first || m > largest) largest = m;
    first = false;
  }
  if (largest == 0.0) return 0;
  HDC hdc = dc->GetSafeHdc();
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColour = GetTextColor(hdc);
  for (const BarChart& chart : *charts) {
    const POINT base = transform.Map(chart.X, chart.Y);
    for (int j = 0; j < barsOf(chart); ++j) {
      const BarChart::Bar& bar = chart.Bars[j];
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
  if (oldMode != 0) SetBkMode(hdc, oldMode);
  return 0;
}
