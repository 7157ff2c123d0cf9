// The route menu's commands besides placing the ends: reversing, deleting
// and recording the route, showing it whole, the planning criterion, the
// vehicle and the avoidance of jams.
#include <iterator>

#include "app/view/quor_view.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "dialogkit/common_dialogs.h"
#include "mapdata/layer_record.h"
#include "mapdata/map_engine.h"
#include "platform/fw/cmd_target.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/command_ids.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_choose_dialog.h"
#include "routing/dialogs/route_display_dialogs.h"
#include "routing/dialogs/route_points_dialog.h"
#include "routing/dialogs/route_streets_dialog.h"
#include "routing/route_files.h"
#include "routing/route_net_base.h"

namespace {

// One size serves the wide name typed in the dialog and the 8-bit name that RecordRoute generates.
constexpr int kNameChars = 256;

// A text with at least one character above the blank.
bool HasName(const WCHAR* text) {
  // Control characters and the blank lie at or below U+0020, so a name of only tabs and blanks
  // counts as empty. The text must not be null.
  for (const WCHAR* p = text; *p != 0; ++p) {
    if (*p > u' ') return true;
  }
  return false;
}

void SetState(CCmdUI* ui, bool enabled, bool checked) {
  ui->Enable(enabled);
  ui->SetCheck(checked ? 1 : 0);
}

}  // namespace

void CQuorView::OnReverseRoute() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  net->ReverseRoute();
  // The swapped ends need a new computation. The view is fitted to the result only in state 2 and
  // while the GPS is not being tracked.
  PlanRoute(1, nullptr);
  Invalidate();
  // Paints the invalidated window now instead of waiting for the next paint message.
  UpdateWindow();
}

void CQuorView::OnUpdateComputedRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr && net->GetRouteState() == 2, false);
}

void CQuorView::OnCostMode(UINT id) {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  // The offset from kCostDistance is stored as the mode itself, so kCostDistance + 1 gives mode 1.
  // The command ids must therefore stay consecutive and in the order of the mode values;
  // OnUpdateCostMode relies on the same subtraction.
  net->CostMode = static_cast<std::int32_t>(id - cmd::kCostDistance);
  net->Recalc();
  RedrawNow();
}

void CQuorView::OnUpdateCostMode(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  const auto mode = static_cast<std::int32_t>(ui->m_nID - cmd::kCostDistance);
  SetState(ui, net != nullptr, net != nullptr && net->CostMode == mode);
}

// 32873 the car, 32872 the lorry, 32871 the special vehicle.
void CQuorView::OnVehicle(UINT id) {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  // These ids run downwards, so the subtraction is reversed: 32873 gives kind 0, 32872 kind 1 and
  // 32871 kind 2. OnUpdateVehicle has to use the same direction, or the check mark would sit on
  // the wrong vehicle.
  net->VehicleKind = static_cast<std::int32_t>(cmd::kVehicleCar - id);
  net->Recalc();
  RedrawNow();
}

void CQuorView::OnUpdateVehicle(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  const auto kind = static_cast<std::int32_t>(cmd::kVehicleCar - ui->m_nID);
  SetState(ui, net != nullptr, net != nullptr && net->VehicleKind == kind);
}

void CQuorView::OnAvoidJams() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  net->SetAvoidJamFlag(net->GetAvoidJamFlag() != 0 ? 0 : 1);
  // The flag flips in any state, but planning is repeated only from state 1 on. State 1, both ends
  // without a route, is included because the changed flag may alter the outcome.
  if (net->GetRouteState() >= 1) {
    PlanRoute(1, nullptr);
    RedrawNow();
  }
}

void CQuorView::OnUpdateAvoidJams(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr, net != nullptr && net->GetAvoidJamFlag() != 0);
}

void CQuorView::DeleteRoute() {
  RouteNetBase* net = GetRouteNet();
  // An x below 1 counts as an end that is not set. One placed end is enough to go on, so a start
  // without a finish can be deleted too.
  if (net == nullptr || (net->GetStartX() < 1 && net->GetFinishX() < 1)) return;
  net->ClearRoute();
  // Zero is the value that the tests on GetStartX and GetFinishX take for no end, so both ends are
  // written with it after the route is cleared.
  net->InsertStartPoint(0, 0, nullptr, nullptr);
  net->AppendFinishPoint(0, 0, nullptr, nullptr);
  Invalidate();
  UpdateWindow();
}

void CQuorView::OnUpdateDeleteRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr && (net->GetStartX() > 0 || net->GetFinishX() > 0), false);
}

// Saves the current route in the list and writes the list out. A nonzero ask prompts for the name;
// zero takes the first free numbered name. Both ends must be set, and nothing is saved when the
// list or the current route is absent or of another type.
void CQuorView::RecordRoute(int ask) {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  auto* list = dynamic_cast<SavedRouteList*>(net->GetSavedRoutes());
  auto* current = dynamic_cast<SavedRoute*>(net->GetCurrentRoute());
  if (list == nullptr || current == nullptr || net->GetStartX() < 1 || net->GetFinishX() < 1) return;
  if (ask != 0) {
    ResString caption, prompt;
    caption.Load(txt::kRecordRouteCaption);
    prompt.Load(txt::kRouteNamePrompt);
    WCHAR name[kNameChars] = {};
    // Asks again until the name has a visible character; cancelling leaves without saving. The
    // buffer is declared outside the loop, so it is not cleared between rounds.
    for (;;) {
      if (!RunInputDialog(caption.GetText(), prompt.GetText(), name, kNameChars)) return;
      if (HasName(name)) break;
      ShowError(txt::kEnterRouteName);
    }
    SaveRouteAs(current, list, name);
    list->Save();
    return;
  }
  char name[kNameChars] = {};
  // Tries numbers from 1 until the name is unknown to the list: with 1 and 2 taken, 3 is used. The
  // search ends at 999 in any case, since n + 1 > 999 first holds there, and that name is then
  // used even if it exists.
  for (int n = 1;; ++n) {
    WCHAR wide[64];
    swprintf(wide, std::size(wide), txt::kAutoRouteName, n);
    // The list is searched by 8-bit name, so the wide text is converted first.
    FromWide(wide, static_cast<int>(wcslen(wide)), name, kNameChars);
    if (list->FindByName(name) < 0 || n + 1 > 999) break;
  }
  SaveRouteAs(current, list, name);
  list->Save();
}

void CQuorView::OnUpdateRecordRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr && net->GetSavedRoutes() != nullptr && net->GetStartX() > 0 && net->GetFinishX() > 0,
           false);
}

// ---- The route dialogs of the menu

void CQuorView::OnRouteStreets() {
  RouteNetBase* net = GetRouteNet();
  if (net == nullptr) return;
  {
    DlgRouteStreets dialog(net, this);
    dialog.DoModal();
  }
  // The street selection is reset only after the dialog has been destroyed by the end of its
  // block, and the redraw then shows the map without it.
  net->SelectRouteStreet(-1, -1);
  RedrawNow();
}

void CQuorView::OnUpdateRouteStreets(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr && net->GetRouteState() == 2 && EnableDlgStreet != 0, false);
}

void CQuorView::OnChooseRoute() {
  RouteNetBase* net = GetRouteNet();
  auto* list = net != nullptr ? dynamic_cast<SavedRouteList*>(net->GetSavedRoutes()) : nullptr;
  if (list == nullptr) return;
  {
    DlgRouteChoose dialog(this, this);
    dialog.DoModal();
  }
  // The dialog's result is not looked at, so the list is written after a cancel as well.
  list->Save();
}

void CQuorView::OnUpdateChooseRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  auto* list = net != nullptr ? dynamic_cast<SavedRouteList*>(net->GetSavedRoutes()) : nullptr;
  SetState(ui, list != nullptr && list->Routes().Count() > 0, false);
}

void CQuorView::EditRoutePoints(bool copyCurrent) {
  RouteNetBase* net = GetRouteNet();
  auto* list = net != nullptr ? dynamic_cast<SavedRouteList*>(net->GetSavedRoutes()) : nullptr;
  if (list == nullptr) return;
  auto* current = dynamic_cast<SavedRoute*>(net->GetCurrentRoute());
  if (copyCurrent && current == nullptr) return;
  // A route of the dialog's own, freed afterwards: a copy of the current
  // one is never written back.
  SavedRoute route;
  // A nonzero result is a failure and ends the command before a dialog appears. A copy reserves as
  // many points as the current route has, a new route starts with room for 32.
  if (route.Reserve(copyCurrent ? current->Count() : 32) != 0) return;
  if (copyCurrent && route.CopyFrom(current) != 0) return;
  {
    DlgRoutePoints dialog(nullptr);
    dialog.MayPlan = 1;
    // The dialog holds only a pointer to the local route, so the route must outlive it; the inner
    // block ends the dialog first.
    dialog.Route = &route;
    dialog.Host = this;
    dialog.DoModal();
  }
  RedrawNow();
  if (!copyCurrent) list->Save();
}

void CQuorView::OnUpdateNewRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SetState(ui, net != nullptr && net->GetSavedRoutes() != nullptr, false);
}

void CQuorView::OnUpdateCurrentRoute(CCmdUI* ui) {
  RouteNetBase* net = GetRouteNet();
  SavedRouteBase* current = net != nullptr ? net->GetCurrentRoute() : nullptr;
  SetState(ui, current != nullptr && current->GetPointCount() >= 1, false);
}

void CQuorView::OnRouteNetDisplay() {
  RouteNetBase* net = GetRouteNet();
  MapEngine* engine = GetEngine();
  if (net == nullptr || engine == nullptr) return;
  RouteNetStyle* style = net->GetNetStyle();
  LayerRecord* record = engine->GetStyleRecord2();
  // The dialog gathers settings from two places: the line style from the net, the label colour and
  // font from the layer record. On OK both are written back before SaveDisplaySettings runs, so
  // that the saved settings include the new values.
  if (style != nullptr && record != nullptr) {
    DlgRouteNet dialog(this);
    dialog.LoadFrom(*style);
    dialog.LabelColour = record->LabelColour;
    dialog.LabelFont = record->LabelFont;
    if (dialog.DoModal() == IDOK) {
      dialog.StoreTo(style);
      record->LabelColour = dialog.LabelColour;
      record->LabelFont = dialog.LabelFont;
      engine->SaveDisplaySettings();
    }
  }
  RedrawNow();
}

void CQuorView::OnUpdateRouteNetDisplay(CCmdUI* ui) { SetState(ui, GetRouteNet() != nullptr, false); }
