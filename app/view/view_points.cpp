// The view's actions at a client pixel: the names under the pen, centring,
// dragging and zooming the map, the GPS correction; and the text-line panel
// that shows a text at once.
#include <algorithm>
#include <limits>

#include "app/view/quor_view.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "routing/route_net_base.h"
#include "platform/fw/wnd.h"
#include "ui/panels.h"

namespace {

// The pair ordered, a negative smaller value raised to 0.
void OrderFromZero(double* low, double* high) {
  if (*high < *low) std::swap(*low, *high);
  if (*low < 0) *low = 0;
}

}  // namespace

// Returns 1 when the engine reports at least one name in the box, else 0, also without an engine.
// The box reaches half pixels to each side of the pen, so (100, 50) with half 1 gives (99, 49) to
// (101, 51). The world corners are sorted afterwards because pixel y and world y run in opposite
// directions.
int CQuorView::NamesAround(int x, int y, int half, WCHAR* text, int length) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PixelToWorld(x - half, y - half, &x1, &y1);
  PixelToWorld(x + half, y + half, &x2, &y2);
  OrderFromZero(&x1, &x2);
  OrderFromZero(&y1, &y2);
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return 0;
  if (engine->ObjectNamesInRect(text, length, Zoom, x1, y1, x2, y2) >= 1) return 1;
  return 0;
}

void CQuorView::ShowNamesAtPixel(int x, int y) {
  if (NamesAround(x, y, 1, NamesText, 256) == 0) {
    // No names: the position of the box's corner nearest the origin.
    if (MapEngine* engine = GetEngine()) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      PixelToWorld(x - 1, y - 1, &x1, &y1);
      PixelToWorld(x + 1, y + 1, &x2, &y2);
      OrderFromZero(&x1, &x2);
      OrderFromZero(&y1, &y2);
      engine->FormatPosition(NamesText, 256, x1, y1, 0);
    }
  }
  ShowStatusText(NamesText, 0, 0);
}

void CQuorView::ShowPlaceAtGps() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || ShowStatusGPS != 1) return;
  WCHAR text[255] = {};
  GpsReceiverBase* gps = engine->Gps.get();
  // HasFix is asked first, and GetFix can still yield null; in both cases text stays empty and the
  // status line receives an empty string.
  const GpsFix* fix = gps != nullptr && gps->HasFix() != 0 ? gps->GetFix() : nullptr;
  if (fix != nullptr) engine->ObjectNamesAtPoint(text, 255, fix->x, fix->y, Zoom);
  ShowStatusText(text, 0, 0);
}

void CQuorView::CentreAtPixel(int x, int y) {
  double wx = 0, wy = 0;
  PixelToWorld(x, y, &wx, &wy);
  MoveMapStep(wx, wy);
  RedrawNow();
}

// The offset is scaled from pixels to world units: at Zoom 2 and 0.5 metres per pixel, dx 10
// lowers the horizontal target by 10. The signs differ because the map follows the pen sideways,
// while world y grows upwards and pixel y downwards.
void CQuorView::DragMap(int dx, int dy) {
  double x = X - dx * Zoom * MetresPerPixelX;
  double y = Y + dy * Zoom * MetresPerPixelY;
  ScrollXY::ScrollTo(x, y);
  RedrawNow();
}

void CQuorView::ZoomToPixelRect(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The centre is converted before SetZoom, while the pixels still belong to the scale at which
  // the box was drawn.
  double cx = 0, cy = 0;
  PixelToWorld((x1 + x2) / 2, (y1 + y2) / 2, &cx, &cy);
  RECT client{0, 0, 0, 0};
  if (m_hWnd != nullptr) GetClientRect(&client);
  // A box without extent in one direction leaves the other to decide.
  const double inf = std::numeric_limits<double>::infinity();
  const double rx = x2 > x1 ? static_cast<double>(client.right - client.left) / (x2 - x1) : inf;
  const double ry = y2 > y1 ? static_cast<double>(client.bottom - client.top) / (y2 - y1) : inf;
  // The smaller ratio decides, so the whole box stays in view: a 400 by 300 client and a 100 by
  // 150 box give 4 and 2, and Zoom is halved.
  SetZoom(Zoom / std::min(rx, ry));
  MoveMapStep(cx, cy);
  RedrawNow();
}

void CQuorView::CorrectGpsAtPixel(int x, int y) {
  MapEngine* engine = GetEngine();
  if (engine != nullptr && engine->Gps != nullptr) {
    double wx = 0, wy = 0;
    PixelToWorld(x, y, &wx, &wy);
    engine->Gps->CorrectPosition(wx, wy);
  }
  // The mode is put back even without a receiver, and ModeBak must take the old mode before Mode
  // is overwritten.
  ModeBak = Mode;
  Mode = kTapMoveMap;
  if (RouteNetBase* net = GetRouteNet()) net->SetShowNet(0);
  RedrawNow();
}

TextLinePanel* CQuorView::GetShownTextLine() {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || engine->Panels == nullptr || engine->Panels->ShowAllPanel == 0) return nullptr;
  // The cast yields null both for a panel that is not found and for one of another type, so one
  // test below covers both.
  auto* line = dynamic_cast<TextLinePanel*>(engine->Panels->Find(kPanelTextLine, 0));
  return line != nullptr && line->Show != 0 ? line : nullptr;
}

void CQuorView::SetPanelText(const WCHAR* text) {
  MapEngine* engine = GetEngine();
  if (engine == nullptr || GetTrackingMode() == 3 || m_hWnd == nullptr) return;
  TextLinePanel* line = GetShownTextLine();
  if (line == nullptr) return;
  // The panel is looked up before the device context is taken, so the early returns above have
  // nothing to release.
  CDC* dc = CWnd::GetDC();
  if (dc == nullptr) return;
  line->SetText(text);
  line->DrawLine(dc, engine->Renderer.get());
  CWnd::ReleaseDC(dc);
}
