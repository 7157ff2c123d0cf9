// The full-window guidance screen and the guidance, manoeuvre and bookmark
// boxes.
#include "render/guidance_draw.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/resstring.h"
#include "gps/route_guide_base.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "render/guidance_draw_internal.h"
#include "render/map_renderer.h"
#include "render/point_signs.h"
#include "render/screen_transform.h"
#include "res/strings_mapdata.h"
#include "res/strings_render.h"

using guidance_draw::BoxFont;
using guidance_draw::Clamp32;
using guidance_draw::kBlack;
using guidance_draw::kTahoma;
using guidance_draw::kWhite;
using guidance_draw::Line;
using guidance_draw::PenBrush;
using guidance_draw::PercentY;
using guidance_draw::Text;
using guidance_draw::TranslucentFrame;
using guidance_draw::Usable;

namespace {

// A COLORREF holds red in its lowest byte, then green, then blue, the reverse of the usual web
// order. kManoeuvreBlue is therefore red 24, green 84, blue 200.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kManoeuvreBlue = 0xC85418;
constexpr double kPi = 3.14159265358979323846;

constexpr WCHAR kArialCyr[] = u"Arial Cyr";

// a * b / c with the product in 64 bits; c must not be 0.
int MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) { return Clamp32(a * b / c); }

double DegreesToRadians(std::int64_t degrees) { return static_cast<double>(degrees) * kPi / 180.0; }

// The arrow of a turn: straight on points up, the remainder keeps the sign.
double TurnArrowAngle(std::int32_t turn) { return DegreesToRadians((static_cast<std::int64_t>(turn) + 90) % 360); }

// A string resource with its built-in text.
class Resource {
 public:
  explicit Resource(const TextEntry& text) { text_.Load(text); }
  // Use the pointer only while the Resource lives. A temporary inside a Text call lasts until that
  // whole statement is done, which is long enough; storing the pointer for later is not.
  const WCHAR* Text() const { return text_.GetText(); }

 private:
  ResString text_;
};

// The layout shared by the guidance and the bookmark box.
struct CompactBox {
  // The unit u is a quarter of the box height and scales everything else. A box of 100 by 120 at
  // the origin gives u = 30, an arrow area from 24 to 93 and a size of 69 - 6 = 63. The strips
  // above and below the area are left for the two text lines.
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
  // Gives the left edge of a text as an offset from the centre, not from a measured width: with u
  // = 30 and the centre at 50, 15 tenths start the text at 5. Callers choose the tenths to suit
  // their text, so a longer format needs a larger number.
  int Across(int tenthsOfU) const { return Clamp32(centre.x - static_cast<std::int64_t>(u) * tenthsOfU / 10); }

  int u;
  POINT centre;
  RECT area;
  POINT arrow;
  int size;
};

void RoundFrame(HDC hdc, int left, int top, int right, int bottom, COLORREF background, int bound) {
  // The corner ellipse is a tenth of the box in each direction, so 100 by 120 pixels give corners
  // of 10 by 12.
  const int cw = Clamp32((static_cast<std::int64_t>(right) - left) / 10);
  const int ch = Clamp32((static_cast<std::int64_t>(bottom) - top) / 10);
  TranslucentFrame(hdc, background, bound, [&] { RoundRect(hdc, left, top, right, bottom, cw, ch); });
}

void Cross(HDC hdc, const CompactBox& box, int left, int right) {
  // The vertical line spans only the arrow area and so stays out of the text strips; the
  // horizontal one stops 4 pixels short of each side of the box.
  Line(hdc, box.arrow.x, box.area.top, box.arrow.x, box.area.bottom);
  Line(hdc, Clamp32(left + std::int64_t{4}), box.arrow.y, Clamp32(right - std::int64_t{4}), box.arrow.y);
}

}  // namespace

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
  // Multiplies before dividing, in 64 bits, so that the fraction is not lost: 5000 covered of
  // 20000 on a bar of 200 pixels fills 50. A route length of 0 skips the division and leaves the
  // bar empty.
  if (state->RouteLength != 0) x = B.left + barWidth * state->Covered / state->RouteLength;
  // More covered than the route is long fills the bar and no more; a negative result draws nothing
  // because of the next test.
  if (x > B.right) x = B.right;
  if (x > B.left) dc->FillSolidRect(B.left, B.top, Clamp32(x - B.left), B.bottom - B.top, kRed);
  swprintf(text, 32, u"%06d", state->RouteLength);
  Text(hdc, Clamp32(RectCentre(B.left, B.top, B.right, B.bottom).x - std::int64_t{40}), B.top + 3, text);
  for (int i = 0; i < 5; ++i) {
    // Using barWidth - 1 puts the fifth tick on the last column inside the bar: a width of 201
    // gives offsets 0, 50, 100, 150 and 200.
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
  // The centre is already in pixels, hence the identity transform. A turn of 0 becomes 90 degrees
  // and points up; -120 becomes -30.
  DrawCarSymbolAt(dc, kIdentityTransform, kCarArrow, kRed, kRed, point, s, s / 4, TurnArrowAngle(state->TurnAngle));
  Line(hdc, c.x, A.top, c.x, areaBottom);
  Line(hdc, A.left, c.y, A.right, c.y);

  const int tx = Clamp32(RectCentre(A.left, A.top, A.right, A.bottom).x - std::int64_t{40});
  const int ty = Clamp32(A.bottom - std::int64_t{40});
  // State 1 means off the route and 2 the end of the route; any other value shows the distance to
  // the manoeuvre, padded to five digits.
  if (state->State == 1) {
    Text(hdc, tx, ty, Resource(txt::kOffRoute).Text());
  } else if (state->State == 2) {
    Text(hdc, tx, ty, Resource(txt::kEndOfRoute).Text());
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
  // The distance still to go, subtracted in 64 bits so that extreme values cannot overflow: 20000
  // less 5000 is shown as 0015000.
  swprintf(line, 32, u"%07d", Clamp32(static_cast<std::int64_t>(state->RouteLength) - state->Covered));
  Text(hdc, box.Across(15), Clamp32(top + std::int64_t{3}), line);

  const std::int32_t point[2] = {box.arrow.x, box.arrow.y};
  DrawCarSymbolAt(dc, kIdentityTransform, kCarArrow, arrow, arrow, point, box.size, MulDiv64(box.size, 50, 100),
                  TurnArrowAngle(state->TurnAngle));
  if (cross != 0) Cross(hdc, box, left, right);

  const int ty = Clamp32(static_cast<std::int64_t>(bottom) - box.u);
  if (state->State == 1) {
    // State 2 leaves the lower line empty here, unlike the full-window screen, which prints the
    // end-of-route text.
    Text(hdc, box.Across(11), ty, Resource(txt::kOffRoute).Text());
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
  // The picture is optional: without a set or a matching picture the blue box and its text are
  // still drawn.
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
        // The picture is copied unscaled from its top-left corner. One that is too large is cut
        // off at the right and bottom, where the 2 pixels held back keep the frame visible.
        const int w = Clamp32(picture->Width() < width - 2 ? picture->Width() : width - 2);
        const int h = Clamp32(picture->Height() < height - 2 ? picture->Height() : height - 2);
        if (w > 0 && h > 0) BitBlt(hdc, left, top, w, h, memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the memory DC before that is deleted, and a bitmap can be
        // selected into only one DC at a time, so skipping this would block its next use.
        SelectObject(memory, old);
      }
      DeleteDC(memory);
    }
  }
  // The strip below the square picture area holds the text; a box wider
  // than tall has none.
  const std::int64_t k = height - width;
  // A box of 60 by 80 leaves a strip of k = 20, and the text then starts 18 pixels above the
  // bottom. At the end of the route the picture stands alone.
  if (k <= 0 || state->State == 2) return 0;
  BoxFont font(dc, k * 500 / PercentY(), kTahoma, true, kWhite);
  const POINT centre = RectCentre(left, top, right, bottom);
  const int ty = Clamp32(bottom - k * 9 / 10);
  if (state->State == 1) {
    Text(hdc, Clamp32(centre.x - k * 11 / 10), ty, Resource(txt::kOffRoute).Text());
    return 0;
  }
  WCHAR line[32];
  const std::int32_t d = state->ToManoeuvre;
  if (d < 1000) {
    swprintf(line, 32, u" %03d m", d);
    Text(hdc, Clamp32(centre.x - k * 11 / 10), ty, line);
  } else {
    // Both divisions truncate: 12345 is shown as 12.3 km and 1999 as 1.9 km. This text is wider
    // than the one in metres, so it starts further left, at 15 tenths of k instead of 11.
    swprintf(line, 32, u"%3d.%01d km", d / 1000, (d % 1000) / 100);
    Text(hdc, Clamp32(centre.x - k * 15 / 10), ty, line);
  }
  return 0;
}

// A negative angle leaves out the arrow and a negative distance the number, so a caller can show a
// bookmark with either unknown. A null name is replaced by the caption resource.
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
    Text(hdc, box.Across(20), topText, Resource(txt::kBookmarkCaption).Text());
  }
  if (angle >= 0) {
    const std::int32_t point[2] = {box.arrow.x, box.arrow.y};
    // The angle is used as given, without the 90 degrees that TurnArrowAngle adds: here 90 points
    // up, not 0.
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
