/*
 * Builds the panels and turns their state into single calls on the renderer. Each constructor here
 * sets the type, a default rectangle and colours over the base's values. A Draw checks what it
 * needs, works out its figures, and passes the rectangle as left, top, right and bottom edges.
 * Nothing is kept between paints except the panel's own fields, of which the scale bar rewrites
 * its size while drawing.
 */
#include "ui/panels.h"

#include <cmath>

#include "core/frame_fonts.h"
#include "core/shell_services.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/text/wstr.h"
#include "render/map_renderer_base.h"
#include "render/screen_transform.h"
#include "routing/route_net_base.h"
#include "ui/panel_settings.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The panel's rectangle set from the defaults of its type.
void SetBox(ScreenPanelBase* p, int x1, int y1, int dx, int dy) {
  p->X1 = x1;
  p->Y1 = y1;
  p->DX = dx;
  p->DY = dy;
}

// The sum is formed in 64 bits because signed 32-bit overflow would be undefined.
int Right(const ScreenPanelBase& p) { return static_cast<int>(std::int64_t{p.X1} + p.DX); }
int Bottom(const ScreenPanelBase& p) { return static_cast<int>(std::int64_t{p.Y1} + p.DY); }

}  // namespace

// ---------------------------------------------------------------------------
// Common

ScreenPanel::ScreenPanel() {
  PercentX = GetScreenPercentX();
  PercentY = GetScreenPercentY();
}

// The leading :: picks the free function; without it the name would find this two-argument member
// and not compile.
int ScreenPanel::PanelSettings(SettingsPair* settings, int read) { return ::PanelSettings(this, settings, read); }

COLORREF PanelShade(int alpha) {
  // Clamped before the narrowing cast, since 256 cast directly to BYTE would become 0, the darkest
  // shade instead of the lightest.
  const BYTE level = static_cast<BYTE>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  return RGB(level, level, level);
}

// atan2 gives -pi to pi, so a negative angle gains a full turn before it is cut, not rounded, to
// whole degrees: (1, -2) is -63.4, then 296.6, and returns 296.
int PointerAngle(double dx, double dy) {
  double a = std::atan2(dy, dx);
  if (a < 0) a += 2.0 * 3.14159265358979323846;
  const int degrees = static_cast<int>(a * kDegreesPerRadian);
  // A tiny negative angle plus a full turn can round up to 360, which must read as 0.
  return degrees >= 360 || degrees < 0 ? 0 : degrees;
}

std::unique_ptr<ScreenPanelBase> MakeScreenPanel(int type) {
  switch (type) {
    case kPanelGpsGauge:
      return std::make_unique<GpsGaugePanel>();
    case kPanelZoomSlider:
      return std::make_unique<ZoomSliderPanel>();
    case kPanelScaleBar:
      return std::make_unique<ScaleBarPanel>();
    case kPanelTextLine:
      return std::make_unique<TextLinePanel>();
    case kPanelArrow:
      return std::make_unique<ArrowPanel>();
    // The turn panel and the buttons also end here, so a caller must check for null.
    default:
      return nullptr;
  }
}

// ---------------------------------------------------------------------------
// GPS gauge

GpsGaugePanel::GpsGaugePanel() {
  Type = kPanelGpsGauge;
  SetBox(this, 2, 199, 80, 14);
  // A COLORREF holds blue, green, red from the high byte down: this is red, the next one blue.
  Color1 = 0x0000FF;
  Color2 = 0xFF0000;
}

int GpsGaugePanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double, const RotatedTransform*) {
  if (Engine == nullptr || renderer == nullptr || Engine->Gps == nullptr) return -1;
  const GpsStatus* status = Engine->Gps->GetStatus();
  if (status == nullptr) return -1;
  renderer->DrawLevelBar(dc, status->SatellitesInView, status->SatellitesWithSignal, Segments, X1, Y1, Right(*this),
                         Bottom(*this), PanelShade(Alpha), Color1, Color2, Bound);
  return 0;
}

// ---------------------------------------------------------------------------
// Current-scale bar

ScaleBarPanel::ScaleBarPanel() {
  Type = kPanelScaleBar;
  SetBox(this, 186, 195, 38, 19);
  // Replaces the base default of 200, so the map under this box is not darkened.
  Alpha = 255;
  Color1 = 0x0000FF;
  Color2 = 0x000000;
}

int ScaleBarPanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double zoom, const RotatedTransform*) {
  if (Engine == nullptr || renderer == nullptr) return -1;
  const double mm = GetMmPerPixelX(dc);
  // Written as a negation so that NaN is refused along with zero and negatives, before the
  // division below.
  if (!(mm > 0.0)) return -1;
  // With ScaleNumber 100000, 0.25 mm per pixel and zoom 1, a pixel shows 25 m; 10 mm are 40
  // pixels, so the label value is 1000 m.
  const double metresPerPixel = static_cast<double>(Engine->Config.ScaleNumber) * mm * zoom * 0.001;
  const double pixels = 10.0 / mm;
  // The size must be set before Right and Bottom read it, and HitTest uses it from then on. 40
  // pixels give 40 by 20; a width of 30 would give a height of 15, raised to 18.
  DX = static_cast<std::int32_t>(pixels + 0.5);
  DY = DX / 2 < 18 ? 18 : DX / 2;
  renderer->DrawScaleBox(dc, pixels * metresPerPixel, X1, Y1, Right(*this), Bottom(*this), PanelShade(Alpha), Color2,
                         Color1, Bound, Cross);
  return 0;
}

// ---------------------------------------------------------------------------
// Text line

TextLinePanel::TextLinePanel() {
  Type = kPanelTextLine;
  SetBox(this, 0, 216, 240, 19);
  Color1 = 0xC4C4C4;
  Color2 = 0x0000FF;
}

int TextLinePanel::SetText(const WCHAR* text) {
  // The count includes the terminator, so a longer text is cut and the caller's buffer is not
  // needed afterwards.
  lstrcpynW(Text, text != nullptr ? text : u"", kTextSize);
  return 0;
}

int TextLinePanel::DrawLine(CDC* dc, MapRendererBase* renderer) {
  if (dc == nullptr || renderer == nullptr) return -1;
  const FrameFonts* fonts = GetFrameFonts();
  // An empty face name is passed on as null, the same as having no fonts.
  const WCHAR* face = fonts != nullptr && fonts->specs[1].lfFaceName[0] != 0 ? fonts->specs[1].lfFaceName : nullptr;
  // Alpha goes in as the plain number here, not as a PanelShade grey.
  renderer->DrawTextBox(dc, Text, X1, Y1, Right(*this), Bottom(*this), Alpha, Color1, Color2, Bound, Cross, face);
  return 0;
}

int TextLinePanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double, const RotatedTransform*) {
  return DrawLine(dc, renderer);
}

// ---------------------------------------------------------------------------
// Bookmark pointer

ArrowPanel::ArrowPanel() {
  Type = kPanelArrow;
  SetBox(this, 3, 2, 80, 80);
  Show = 0;
  Cross = 0;
  Color1 = 0x0000C4;
  Color2 = 0x0000C4;
}

int ArrowPanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double,
                     const RotatedTransform* transform) {
  if (Engine == nullptr || renderer == nullptr) return -1;
  // -1 stands for no value: the box is still drawn when there is no route data, fix or target,
  // only without a direction or distance.
  int angle = -1;
  int distance = -1;
  const double u = static_cast<double>(Engine->Config.ScaleFactor);
  GpsReceiverBase* gps = Engine->Gps.get();
  const GpsFix* fix = gps != nullptr ? gps->GetFix() : nullptr;
  // A target with either coordinate 0 counts as not set. The test of u also protects the division
  // by it below.
  if (Engine->Routes != nullptr && Engine->Routes->GetLoadStatus() == 0 && fix != nullptr && gps->HasFix() != 0 &&
      Target.x != 0 && Target.y != 0 && u != 0.0) {
    double dx = Target.x * u - fix->x;
    double dy = Target.y * u - fix->y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Limited before the cast, because converting a double outside the int range is undefined.
    distance = length < 2147483647.0 ? static_cast<int>(length) : 2147483647;
    // The distance is already truncated, so 10.9 counts as 10 and gets no direction, though the
    // distance is still passed.
    if (distance > 10) {
      // On a rotated map both ends are put through the same transform, so the pointer agrees with
      // the map as drawn. The distance was taken before this and does not depend on the rotation.
      if (transform != nullptr) {
        const double inverse = 1.0 / u;
        const POINT from = ApplyRotatedTransform(*transform, trunc32(fix->x * inverse), trunc32(fix->y * inverse));
        const POINT to = ApplyRotatedTransform(*transform, Target.x, Target.y);
        dx = static_cast<double>(to.x) - from.x;
        // Screen y grows downwards, so the difference is reversed: from (100, 100) to (100, 40)
        // gives dy 60 and an angle of 90, straight up.
        dy = static_cast<double>(from.y) - to.y;
      }
      angle = PointerAngle(dx, dy);
    }
  }
  renderer->DrawBookmarkBox(dc, Engine->Texts.Bookmark, angle, distance, X1, Y1, Right(*this), Bottom(*this),
                            PanelShade(Alpha), Color1, Color2, Bound, Cross);
  return 0;
}
