// The view's metre and pixel geometry, zoom and centring.
#include <algorithm>

#include "app/view/quor_view.h"
#include "core/messages.h"
#include "mapdata/engine_holder.h"
#include "mapdata/map_engine.h"
#include "res/strings_app.h"
#include "search/bookmark_store_base.h"

namespace {

// Zoom multiplies the metres per pixel, so a larger value shows more ground; this is how far out
// GetFitZoom lets the view go.
constexpr double kFitZoomMax = 128.0;

double ScaleFactorOf(const EngineHolder* holder) { return holder != nullptr ? holder->GetScaleFactor() : 1.0; }

}  // namespace

double CQuorView::GetMapWidth() const { return MapWidth * ScaleFactorOf(Holder); }
double CQuorView::GetMapHeight() const { return MapHeight * ScaleFactorOf(Holder); }

// Both end pixels count: a span from 0 to 239 is 240 pixels wide. Either result pointer may be
// null.
void CQuorView::PixelSpanToWorld(int x1, int y1, int x2, int y2, double* w, double* h) const {
  if (w != nullptr) *w = (x2 - x1 + 1) * Zoom * MetresPerPixelX;
  if (h != nullptr) *h = (y2 - y1 + 1) * Zoom * MetresPerPixelY;
}

void CQuorView::PixelToWorld(int px, int py, double* x, double* y) const {
  if (x != nullptr) *x = X + px * Zoom * MetresPerPixelX;
  // Pixel rows run downwards while world y grows upwards, hence the minus; X, Y is the world
  // position of pixel 0, 0.
  if (y != nullptr) *y = Y - py * Zoom * MetresPerPixelY;
}

// The sign of HUnit or VUnit tells to which side of the origin the page extends.
double CQuorView::GetCentreX() const { return HUnit >= 0 ? X + PageW / 2 : X - PageW / 2; }
double CQuorView::GetCentreY() const { return VUnit >= 0 ? Y + PageH / 2 : Y - PageH / 2; }
double CQuorView::GetFarX() const { return HUnit >= 0 ? X + PageW : X - PageW; }
double CQuorView::GetFarY() const { return VUnit >= 0 ? Y + PageH : Y - PageH; }

// The last pixel is cx - 1 because PixelSpanToWorld counts both ends; a size of 0 gives a span of
// 0.
void CQuorView::PageForRect(int cx, int cy, double* w, double* h) const { PixelSpanToWorld(0, 0, cx - 1, cy - 1, w, h); }

void CQuorView::PageForClient(double* w, double* h) const {
  RECT client{0, 0, 0, 0};
  if (m_hWnd != nullptr) GetClientRect(&client);
  PageForRect(client.right - client.left, client.bottom - client.top, w, h);
}

void CQuorView::LayoutScrollBars() {
  double w = 0, h = 0;
  PageForClient(&w, &h);
  SetRange(0.0, GetMapWidth(), GetMapHeight(), 0.0, w, h);
}

// Turns a wanted centre into the page's origin, the reverse of GetCentreX: with HUnit positive,
// PageW 400 and x 1000 the origin is 800. The base class is named in the call because the view's
// own ScrollTo calls this method.
void CQuorView::MoveMapStep(double x, double y) {
  double ox = HUnit < 0 ? x + PageW * 0.5 : x - PageW * 0.5;
  double oy = VUnit < 0 ? y + PageH * 0.5 : y - PageH * 0.5;
  ScrollXY::ScrollTo(ox, oy);
}

double CQuorView::GetFitZoom() {
  double w = 0, h = 0;
  PageForClient(&w, &h);
  // A window without area (minimised) keeps the present zoom.
  if (!(w > 0) || !(h > 0)) return Zoom;
  // The page was measured at the present Zoom, so the ratio times Zoom is the zoom that just takes
  // the map, and 1.5 adds a margin. A map 20000 wide on a page of 5000 at zoom 2 gives 4 * 2 * 1.5
  // = 12.
  const double fit = std::max(GetMapWidth() / w, GetMapHeight() / h) * Zoom * 1.5;
  return fit > kFitZoomMax ? kFitZoomMax : fit;
}

// Reads the centre before the zoom changes and restores it last, so the view zooms about its
// middle. The value returned can differ from the one asked for, because it is limited first.
double CQuorView::SetZoom(double zoom) {
  const double cx = GetCentreX();
  const double cy = GetCentreY();
  const double fit = GetFitZoom();
  if (zoom > fit) {
    zoom = fit;
  } else if (zoom < GetMinZoom()) {
    zoom = GetMinZoom();
  }
  MapEngine* engine = GetEngine();
  if (engine != nullptr) engine->InvalidateRendererWindow();
  MapViewport::SetZoom(zoom);
  LayoutScrollBars();
  MoveMapStep(cx, cy);
  return Zoom;
}

int CQuorView::ScrollTo(double x, double y) {
  MoveMapStep(x, y);
  RedrawNow();
  return 0;
}

int CQuorView::ShowPointRecord(const PointRecord* record) {
  if (record == nullptr || GetEngine() == nullptr) return -1;
  if (Zoom > 2.0) SetZoom(2.0);
  const double u = ScaleFactorOf(Holder);
  // The record's position needs the same scale factor as the map's size.
  MoveMapStep(record->x * u, record->y * u);
  RedrawNow();
  return 0;
}

int CQuorView::ShowObjectInfo(ObjectId id) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (GetObjectGeometry(id, &x1, &y1, &x2, &y2) != 0) {
    ShowError(txt::kObjectNotFound);
    return -1;
  }
  MarkObject(id);
  const double w = x2 - x1;
  const double h = y2 - y1;
  if (w <= PageW && h <= PageH) {
    const double scale = GetObjectLayerScale(id);
    // Goes in to half the layer's scale, for example from zoom 8 to 2 for a scale of 4; a closer
    // view stays, and a scale of 0 is not used.
    if (Zoom >= scale && scale * 0.5 != 0) SetZoom(scale * 0.5);
  } else {
    SetZoom(ZoomToTake(w, h, PageW, PageH, Zoom, kFitZoomMax));
  }
  // Must follow SetZoom, which puts the old centre back.
  ScrollTo((x1 + x2) / 2, (y1 + y2) / 2);
  return 0;
}

// Doubles page and zoom together until the box fits: 900 x 300 on a page of 400 x 400 at zoom 4
// needs k = 4 and gives 16. The last doubling can pass the cap, 100 becoming 200 with a cap of
// 128.
double ZoomToTake(double w, double h, double pageW, double pageH, double zoom, double cap) {
  double k = 1.0;
  while (zoom < cap && !(w < pageW * k && h < pageH * k)) {
    k *= 2.0;
    zoom *= 2.0;
  }
  return zoom;
}

int CQuorView::ZoomToRect(double x1, double y1, double x2, double y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double w = x2 - x1;
  const double h = y2 - y1;
  // Also refuses a box that is not a number.
  if (!(w >= 0.1) || !(h >= 0.1)) return -1;
  const double z = GetZoom();
  // PageW / z is the page's width at zoom 1: a box of 3000 on a page of 1000 at zoom 2 gives 3000
  // / 500 = 6. The larger of the two zooms takes the whole box.
  const double zx = w / (PageW / z);
  const double zy = h / (PageH / z);
  SetZoom(std::max(zx, zy));
  MoveMapStep((x1 + x2) * 0.5, (y1 + y2) * 0.5);
  RedrawNow();
  return 0;
}

int CQuorView::GetViewWindow(double* x1, double* y1, double* x2, double* y2) {
  const double cx = GetCentreX();
  const double cy = GetCentreY();
  double a = cx - PageW * 0.5, b = cx + PageW * 0.5;
  double c = cy - PageH * 0.5, d = cy + PageH * 0.5;
  // Puts the corners in ascending order even if a page size is negative.
  if (b < a) std::swap(a, b);
  if (d < c) std::swap(c, d);
  if (x1 != nullptr) *x1 = a;
  if (x2 != nullptr) *x2 = b;
  if (y1 != nullptr) *y1 = c;
  if (y2 != nullptr) *y2 = d;
  return 0;
}
