/*
 * Shows the saved routes by name and plans, renames, deletes or edits the selected one. Each
 * action looks its objects up again from the host: Net gives the route net only with its graph
 * loaded, Routes takes the saved list from it, and Selected turns the selected line into a route.
 * The lines are sorted by name, so each carries its route's store index as item data. A change to
 * the store therefore has to end in Fill, which rebuilds lines and indices and then sets the
 * buttons.
 */
#include "routing/dialogs/route_choose_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/codepage.h"
#include "core/resstring.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_listbox.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_dialog_services.h"
#include "routing/dialogs/route_points_dialog.h"
#include "routing/route_files.h"
#include "routing/route_net_base.h"

namespace {
constexpr int kListExtent = 1024;
constexpr int kNameChars = 256;
}  // namespace

DlgRouteChoose::DlgRouteChoose(MapHost* host, CWnd* parent) : SystemDialog(kTemplateId, parent), host_(host) {}

RouteNetBase* DlgRouteChoose::Net() const {
  MapEngine* engine = host_ != nullptr ? host_->GetEngine() : nullptr;
  if (engine == nullptr || engine->Routes == nullptr) return nullptr;
  return engine->Routes->GetLoadStatus() == 0 ? engine->Routes.get() : nullptr;
}

SavedRouteList* DlgRouteChoose::Routes() const {
  RouteNetBase* net = Net();
  return net != nullptr ? dynamic_cast<SavedRouteList*>(net->GetSavedRoutes()) : nullptr;
}

SavedRoute* DlgRouteChoose::Selected() const {
  SavedRouteList* routes = Routes();
  if (routes == nullptr || List.m_hWnd == nullptr) return nullptr;
  const int sel = List.GetCurSel();
  if (sel < 0 || sel >= List.GetCount()) return nullptr;
  return routes->Routes().At(static_cast<std::int32_t>(List.GetItemData(sel)));
}

BOOL DlgRouteChoose::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kListId, this);
  List.SetHorizontalExtent(kListExtent);
  Fill(0);
  return TRUE;
}

void DlgRouteChoose::Fill(int sel) {
  if (List.m_hWnd == nullptr) return;
  List.ResetContent();
  if (SavedRouteList* routes = Routes()) {
    const std::int32_t count = routes->Routes().Count();
    List.Reserve(count);
    WCHAR text[kNameChars + 1];
    for (std::int32_t i = 0; i < count; ++i) {
      const SavedRoute* route = routes->Routes().At(i);
      // A skipped entry leaves the list shorter than the store, so the count for the selection is
      // taken from the list box below.
      if (route == nullptr) continue;
      ToWide(route->Name, static_cast<int>(strnlen(route->Name, sizeof route->Name)), text, kNameChars + 1);
      routedlg::InsertSorted(List, text, static_cast<DataListBox::Value>(i));
    }
  }
  const int count = List.GetCount();
  if (count > 0) List.SetCurSel(std::clamp(sel, 0, count - 1));
  UpdateButtons();
}

void DlgRouteChoose::UpdateButtons() {
  SavedRouteList* routes = Routes();
  const bool any = routes != nullptr && routes->Routes().Count() > 0;
  for (int id : {kDeleteId, kPlanId, kEditId}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(any ? TRUE : FALSE);
  }
  if (CWnd* button = GetDlgItem(kRenameId)) button->EnableWindow(any && routedlg::HasInput() ? TRUE : FALSE);
}

BOOL DlgRouteChoose::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kListId) {
    // A double click plans but leaves the dialog open, unlike OK.
    if (code == LBN_DBLCLK) Plan();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kDeleteId: Delete(); return TRUE;
      case kRenameId: Rename(); return TRUE;
      case kPlanId: Plan(); return TRUE;
      case kEditId: Edit(); return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgRouteChoose::Plan() {
  RouteNetBase* net = Net();
  SavedRoute* route = Selected();
  if (net == nullptr || route == nullptr) return;
  net->CalcRoute(route);
  host_->FitRoute();
}

void DlgRouteChoose::OnOK() {
  // The dialog closes even when there was nothing to plan.
  Plan();
  EndDialog(IDOK);
}

void DlgRouteChoose::Delete() {
  SavedRouteList* routes = Routes();
  if (routes == nullptr || Selected() == nullptr) return;
  const int sel = List.GetCurSel();
  // The store index comes from the item data, while the line number sel is kept to select the
  // neighbour afterwards. The other lines' indices may be out of date until Fill runs.
  routes->Routes().RemoveAt(static_cast<std::int32_t>(List.GetItemData(sel)));
  Fill(sel);
}

void DlgRouteChoose::Rename() {
  SavedRoute* route = Selected();
  if (route == nullptr) return;
  const int sel = List.GetCurSel();
  WCHAR text[kNameChars + 1];
  // The length is bounded by the field, so a name that fills it without a terminating zero is not
  // read past its end.
  ToWide(route->Name, static_cast<int>(strnlen(route->Name, sizeof route->Name)), text, kNameChars + 1);
  ResString caption, prompt;
  caption.Load(txt::kRenameRouteCaption);
  prompt.Load(txt::kRouteNamePrompt);
  if (!routedlg::AskName(caption.GetText(), prompt.GetText(), text, kNameChars + 1, txt::kEnterRouteName.id,
                         txt::kEnterRouteName.fallback)) {
    return;
  }
  route->SetName(text);
  Fill(sel);
}

void DlgRouteChoose::Edit() {
  SavedRouteList* routes = Routes();
  SavedRoute* route = Selected();
  if (route == nullptr) return;
  const int sel = List.GetCurSel();
  {
    DlgRoutePoints points(this);
    points.Host = host_;
    points.Route = route;
    // OK in the points dialog also plans; 0 turns that off, so it only closes.
    points.MayPlan = 0;
    points.DoModal();
  }
  // Saved however the points dialog was closed, because it changes the route in place and Cancel
  // takes nothing back.
  routes->Save();
  Fill(sel);
}
