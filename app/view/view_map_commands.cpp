// The map commands of the view: the fixed zoom steps of "Масштаб", the
// commands that choose what a tap on the map does, and clearing the
// highlighted objects.
#include <cmath>

#include "app/view/quor_view.h"
#include "core/resstring.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "platform/text/wformat.h"
#include "platform/wm/ctl_toolbar.h"
#include "res/command_ids.h"
#include "res/strings_app.h"
#include "routing/my_routes_base.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"

namespace {

// A step's index is its command's offset from kFirstZoomStep, so inserting a value shifts the
// commands after it. The values must stay ascending because CurrentZoomStep searches from the end.
constexpr double kZoomSteps[] = {0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0};
constexpr int kZoomStepCount = static_cast<int>(sizeof kZoomSteps / sizeof kZoomSteps[0]);

// The step that shows the zoom: from 256 down, the first whose zoom x 0.75
// is at most it; the smallest below that.
int CurrentZoomStep(double zoom) {
  // Zoom 3.0 gives the step of 4.0, as 4.0 x 0.75 = 3.0; zoom 2.9 falls through to 2.0. The loop
  // stops before index 0, so 0.06, below 0.1 x 0.75 = 0.075, returns 0.
  for (int i = kZoomStepCount - 1; i > 0; --i) {
    if (kZoomSteps[i] * 0.75 <= zoom) return i;
  }
  return 0;
}

// A toolbar button's own states before the command's.
void SetButton(CCmdUI* ui, bool enabled, bool checked) {
  // The toolbar messages take the state in the low word of the parameter. Callers still set the
  // same state through the CCmdUI afterwards, which also covers menu items.
  if (ui->IsToolbar() && ui->m_pOther != nullptr) {
    ui->m_pOther->SendMessage(TB_CHECKBUTTON, ui->m_nID, MAKELONG(checked ? 1 : 0, 0));
    ui->m_pOther->SendMessage(TB_ENABLEBUTTON, ui->m_nID, MAKELONG(enabled ? 1 : 0, 0));
  }
}

}  // namespace

// ---- Zoom steps

void CQuorView::OnZoomStep(UINT id) {
  // Both ids are cast to int before subtracting, so an id below the first step gives a negative
  // offset instead of wrapping to a huge one.
  const int step = static_cast<int>(id) - static_cast<int>(cmd::kFirstZoomStep);
  SetZoom(step >= 0 && step < kZoomStepCount ? kZoomSteps[step] : 1.0);
  RedrawNow();
}

void CQuorView::OnUpdateZoomStep(CCmdUI* ui) {
  const int step = static_cast<int>(ui->m_nID) - static_cast<int>(cmd::kFirstZoomStep);
  if (step < 0 || step >= kZoomStepCount) return;
  const double zoom = kZoomSteps[step];
  // Both limits are inclusive: with a fit zoom of exactly 8.0 the step 8.0 stays enabled and 16.0
  // is disabled.
  ui->Enable(!(zoom > GetFitZoom() || zoom < GetMinZoom()));
  ui->SetCheck(CurrentZoomStep(GetZoom()) == step ? 1 : 0);
}

// ---- Tap modes

void CQuorView::SetTapMode(int mode, bool toggle) {
  // ModeBak must be taken before Mode changes. With toggle set, choosing the active mode again
  // returns to moving the map; without it the mode simply stays.
  ModeBak = Mode;
  Mode = toggle && Mode == mode ? kTapMoveMap : mode;
  if (RouteNetBase* net = GetRouteNet()) {
    net->SetShowNet(0);
    RedrawNow();
  }
}

void CQuorView::OnCentreMode() { SetTapMode(kTapCentre, false); }

void CQuorView::OnFragmentMode() {
  SetTapMode(kTapFragment, true);
  // SetTapMode redraws only when there is a route net, so a repaint is requested here as well.
  Invalidate();
}

void CQuorView::OnAddBookmarkMode() { SetTapMode(kTapAddBookmark, true); }

void CQuorView::OnAddRoutePointMode() {
  SetTapMode(kTapAddRoutePoint, true);
  // In ruler mode the measured points are dropped from the last to the first, both on entering the
  // mode and on leaving it through the toggle. The stored routes are not touched.
  if (MyRoutesStoreBase* store = GetMyRoutesStore(); store != nullptr && store->RulerMode != 0) {
    while (store->Ruler.Points.Count() > 0) store->Ruler.Points.RemoveAt(store->Ruler.Points.Count() - 1);
  }
  // Must follow the clearing, so that the status shows the emptied ruler and not the old length.
  ShowMyRouteLength();
  if (RouteNetBase* net = GetRouteNet()) {
    net->SetShowNet(0);
    RedrawNow();
  }
}

// Has its own toggle because this mode shows the route net while active, whereas SetTapMode hides
// it for the mode it sets.
void CQuorView::OnEdgeEditMode() {
  ModeBak = Mode;
  RouteNetBase* net = GetRouteNet();
  if (Mode != kTapEdgeEdit) {
    Mode = kTapEdgeEdit;
    if (net != nullptr) {
      net->SetShowNet(1);
      RedrawNow();
    }
    return;
  }
  Mode = kTapMoveMap;
  if (net != nullptr) {
    net->SetShowNet(0);
    // Leaving the mode with a selected edge shown brings the whole route into view, unless GPS
    // tracking is on.
    if (net->SelectedEdgeShown == 1 && IsTrackingGps() == 0) ShowWholeRoute();
    RedrawNow();
  }
}

void CQuorView::OnUpdateCentreMode(CCmdUI* ui) {
  // In heading-up and guidance modes the pen handlers ignore taps on the map, so a tap mode could
  // have no effect there.
  ui->Enable(IsHeadingUpActive() == 0 && IsGuidanceActive() == 0);
  ui->SetCheck(Mode == kTapCentre ? 1 : 0);
}

void CQuorView::OnUpdateFragmentMode(CCmdUI* ui) {
  const bool enabled = IsHeadingUpActive() == 0 && IsGuidanceActive() == 0;
  const bool checked = Mode == kTapFragment;
  SetButton(ui, enabled, checked);
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

void CQuorView::OnUpdateAddBookmarkMode(CCmdUI* ui) {
  if (GetBookmarkStore() == nullptr) {
    ui->Enable(FALSE);
    return;
  }
  const bool enabled = IsHeadingUpActive() == 0 && IsGuidanceActive() == 0;
  const bool checked = Mode == kTapAddBookmark;
  SetButton(ui, enabled, checked);
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

void CQuorView::OnUpdateAddRoutePointMode(CCmdUI* ui) {
  if (GetMyRoutesStore() == nullptr) {
    ui->Enable(FALSE);
    return;
  }
  const bool enabled = IsHeadingUpActive() == 0 && IsGuidanceActive() == 0;
  const bool checked = Mode == kTapAddRoutePoint;
  SetButton(ui, enabled, checked);
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

void CQuorView::OnUpdateEdgeEditMode(CCmdUI* ui) {
  // The net is required too, since a tap in this mode edits nothing without one.
  const bool enabled = GetRouteNet() != nullptr && IsHeadingUpActive() == 0 && IsGuidanceActive() == 0;
  const bool checked = Mode == kTapEdgeEdit;
  SetButton(ui, enabled, checked);
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

// ---- Highlighted objects

void CQuorView::OnClearObjectMarks() {
  ClearMarks();
  Invalidate();
  // Paints at once instead of waiting for the message loop to reach the paint message.
  UpdateWindow();
}

// ---- Own routes

int CQuorView::ShowMyRouteLength() {
  MapEngine* engine = GetEngine();
  MyRoutesStoreBase* store = GetMyRoutesStore();
  if (engine == nullptr || store == nullptr) return -1;
  // In ruler mode the ruler is measured, otherwise the current route. Without a group the function
  // returns -1 and leaves the status text alone.
  const RouteGroup* group = store->RulerMode != 0 ? &store->Ruler : store->GetCurrent();
  if (group == nullptr) return -1;
  const double length = std::trunc(RouteLength(group->Points, static_cast<double>(engine->Config.ScaleFactor)));
  // The range test keeps the cast within int: a negative length, a NaN or 2e9 and more all become
  // 0.
  const int metres = length > 0 && length < 2e9 ? static_cast<int>(length) : 0;
  ResString format;
  WCHAR text[128];
  if (metres >= 1000) {
    format.Load(txt::kRouteLengthKm);
    // Kilometres and the remaining metres are separate integers: 12345 gives 12 and 345. For 2005
    // the second is 5, so any zero padding has to come from the format string.
    swprintf(text, 128, format.GetText(), metres / 1000, metres % 1000);
  } else {
    format.Load(txt::kRouteLengthM);
    swprintf(text, 128, format.GetText(), metres);
  }
  ShowStatusText(text, 0, 0);
  return 0;
}
