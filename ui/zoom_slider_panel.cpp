// The zoom slider: a logarithmic track between the view's lower zoom limit A
// (at the top) and its fit zoom B (at the bottom). With cap the height of
// each end zone and knob = cap * 24 / 10, the track is T = DY - knob long
// and a knob centred at screen y = p stands for
// t = (T / 2 - DY / 2) + p - Y1, that is the zoom exp(ln A + t (ln B - ln A) / T).
#include <cmath>

#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "render/map_renderer_base.h"
#include "ui/panels.h"

namespace {

constexpr double kLowestZoom = 0.001;

std::int32_t Clamp32(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

}  // namespace

ZoomSliderPanel::ZoomSliderPanel() {
  Type = kPanelZoomSlider;
  X1 = 199;
  Y1 = 6;
  DX = 25;
  DY = 180;
  Color1 = 0x101020;
  Color2 = 0x0000FF;
}

std::int64_t ZoomSliderPanel::CapHeight() const { return std::int64_t{DY} * CapPercent / 100; }

std::int64_t ZoomSliderPanel::TrackLength() const { return std::int64_t{DY} - CapHeight() * 24 / 10; }

void ZoomSliderPanel::Limits(double* low, double* high) {
  double a = Host->GetMinZoom();
  double b = Host->GetFitZoom();
  if (!(a > kLowestZoom)) a = kLowestZoom;
  // A fit zoom below the lower limit leaves a range of none, never a
  // reversed one.
  if (!(b >= a)) b = a;
  *low = a;
  *high = b;
}

double ZoomSliderPanel::TrackZoom(int y, double low, double high) {
  const std::int64_t track = TrackLength();
  const std::int64_t t = (track / 2 - std::int64_t{DY} / 2) + y - Y1;
  const double la = std::log(low);
  return std::exp(la + static_cast<double>(t) * (std::log(high) - la) / static_cast<double>(track));
}

double ZoomSliderPanel::PositionToScale(int position) {
  if (Host == nullptr) return 1.0;
  double a = 0, b = 0;
  Limits(&a, &b);
  const double z = TrackLength() >= 1 ? TrackZoom(position, a, b) : Host->GetZoom();
  if (!(z >= a)) return a;
  if (z > b) return b;
  return z;
}

int ZoomSliderPanel::DrawSlider(CDC* dc, MapRendererBase* renderer, double zoom, COLORREF plus, COLORREF minus) {
  double a = 0, b = 0;
  Limits(&a, &b);
  if (!(zoom > 0.0)) zoom = a;
  return renderer->DrawZoomSlider(dc, CapPercent, std::log(a), std::log(b), std::log(zoom), X1, Y1,
                                  Clamp32(std::int64_t{X1} + DX), Clamp32(std::int64_t{Y1} + DY), PanelShade(Alpha),
                                  Color1, plus, minus, Color2, Bound, Cross, &KnobLeft, &KnobTop, &KnobRight,
                                  &KnobBottom);
}

int ZoomSliderPanel::Draw(CDC* dc, MapRendererBase* renderer, int, int, int, int, double zoom,
                          const RotatedTransform*) {
  if (Engine == nullptr || Host == nullptr || renderer == nullptr) return -1;
  const double shown = Dragging != 0 ? PositionToScale(Position) : zoom;
  DrawSlider(dc, renderer, shown, Color2, Color2);
  return 0;
}

int ZoomSliderPanel::OnTap(CDC* dc, int x, int y) {
  if (Engine == nullptr || Host == nullptr || dc == nullptr) return 0;
  if (x < X1 || x > std::int64_t{X1} + DX) return 0;
  double a = 0, b = 0;
  Limits(&a, &b);
  const double z = Host->GetZoom();
  const std::int64_t cap = CapHeight();
  MapRendererBase* renderer = Engine->Renderer.get();
  if (y >= Y1 && y < Y1 + cap) {
    if (z > a) {
      if (renderer != nullptr) DrawSlider(dc, renderer, z, 0x000000, Color2);
      Host->SetZoom(z * 0.5);
      Host->RedrawNow();
    }
  } else if (y > std::int64_t{Y1} + DY - cap && y <= std::int64_t{Y1} + DY) {
    if (z < b) {
      if (renderer != nullptr) DrawSlider(dc, renderer, z, Color2, 0x000000);
      Host->SetZoom(z * 2.0);
      Host->RedrawNow();
    }
  } else if (TrackLength() >= 1) {
    // On the track: its zoom, not limited here (SetZoom limits it).
    Host->SetZoom(TrackZoom(y, a, b));
    Host->RedrawNow();
  }
  return 0;
}

int ZoomSliderPanel::OnPenDown(int x, int y) {
  if (TrackLength() < 1) return 0;
  const std::int64_t l = KnobLeft, t = KnobTop, r = KnobRight, b = KnobBottom;
  const std::int64_t w = (r - l) * 5 / 10;
  const std::int64_t h = (b - t) * 8 / 10;
  if (l - w <= x && x <= r + w && t - h <= y && y <= b + h) {
    Position = Clamp32((t + b) / 2);
    Dragging = 1;
    return 1;
  }
  return 0;
}

int ZoomSliderPanel::OnPenMove(int /*x*/, int y) {
  if (Host != nullptr && Dragging != 0) {
    Position = y;
    Host->RedrawNow();
  }
  return 0;
}

int ZoomSliderPanel::OnPenUp(int /*x*/, int y) {
  if (Host != nullptr && Dragging != 0) {
    Dragging = 0;
    Position = y;
    Host->SetZoom(PositionToScale(y));
    Host->RedrawNow();
  }
  Dragging = 0;
  return 0;
}
