/*
 * Lists a planned route in one dialog and edits a road-graph edge in another. In the first, Fill
 * lays out streets and turns in strict alternation, and ShowSelected relies on that parity to turn
 * a line back into a route net selection, so the two must change together. In the second, the
 * constructor takes the flags, InitSide shows them, OnCommand follows two of the check boxes as
 * they are tapped, and OnOK reads the remaining controls, compares and writes.
 */
#include "routing/dialogs/route_streets_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/codepage.h"
#include "core/resstring.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listbox.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_dialog_services.h"

namespace {
constexpr int kListExtent = 1600;
constexpr int kStreetChars = 40;
constexpr int kRightGap = 20;
}  // namespace

DlgRouteStreets::DlgRouteStreets(RouteNetBase* net, CWnd* view)
    : SystemDialog(kTemplateId, view), net_(net), view_(view) {}

BOOL DlgRouteStreets::OnInitDialog() {
  SystemDialog::OnInitDialog();
  // The list must be attached before Fill, which works through it.
  List.SubclassDlgItem(kListId, this);
  List.SetHorizontalExtent(kListExtent);
  Fill();
  if (view_ != nullptr && view_->m_hWnd != nullptr) {
    RECT view{}, own{};
    view_->GetWindowRect(&view);
    GetWindowRect(&own);
    const int width = own.right - own.left;
    // With the view's right edge at 240 and a dialog 150 wide, the left edge lands at 240 - 20 -
    // 150 = 70. SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(nullptr, view.right - kRightGap - width, view.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
  }
  return TRUE;
}

void DlgRouteStreets::Fill() {
  List.ResetContent();
  manoeuvres_.clear();
  if (net_ == nullptr) return;
  const int n = std::max(0, net_->CountRouteStreets());
  // Entries the route net does not fill stay empty: no street, no turn.
  manoeuvres_.assign(static_cast<std::size_t>(n) + 2, Manoeuvre{});
  // The route net receives a bare pointer without a size, so the vector has to be sized before
  // this call.
  net_->BuildManoeuvres(manoeuvres_.data());
  // For n of at least 1 there are n streets, n - 1 turns and the length line: 3 streets give 3 + 2
  // + 1 = 6 lines.
  List.Reserve(2 * n);
  ResString firstFormat, nextFormat, leftFormat, straightFormat, rightFormat, lengthFormat;
  firstFormat.Load(txt::kFirstStreetLine);
  nextFormat.Load(txt::kNextStreetLine);
  leftFormat.Load(txt::kTurnLeftLine);
  straightFormat.Load(txt::kStraightOnLine);
  rightFormat.Load(txt::kTurnRightLine);
  lengthFormat.Load(txt::kRouteLengthLine);
  WCHAR line[256];
  for (int i = 0; i < n; ++i) {
    const Manoeuvre& m = manoeuvres_[static_cast<std::size_t>(i)];
    const int street = net_->GetRouteStreet(i);
    if (i >= 1) {
      const ResString& format = m.turn == 1 ? leftFormat : (m.turn == 0 ? straightFormat : rightFormat);
      // The count comes from the previous entry, the street being left, plus one: 0 crossings
      // there prints 1. The turn's direction and node come from the current entry.
      swprintf(line, 256, format.GetText(), manoeuvres_[static_cast<std::size_t>(i) - 1].crossings + 1);
      List.InsertString(-1, line, m.node);
    }
    WCHAR name[kStreetChars + 1] = {};
    if (m.street != nullptr) {
      // strnlen stops at the end of the field, so a name that fills it without a terminator is
      // still read within bounds. With no street the name stays empty.
      ToWide(m.street->name, static_cast<int>(strnlen(m.street->name, sizeof m.street->name)), name,
             kStreetChars + 1);
    }
    swprintf(line, 256, (i == 0 ? firstFormat : nextFormat).GetText(), name);
    // ShowSelected casts this value back to int. Passing through 32 unsigned bits keeps a negative
    // number from spreading its sign into a wider item value.
    List.InsertString(-1, line, static_cast<DataListBox::Value>(static_cast<std::uint32_t>(street)));
  }
  // Added even for a route without streets. ShowSelected counts on this line being last when it
  // excludes count - 1.
  swprintf(line, 256, lengthFormat.GetText(), static_cast<long>(net_->GetRouteLength()));
  List.InsertString(-1, line, 0);
}

void DlgRouteStreets::ShowSelected() {
  if (net_ == nullptr) return;
  const int s = List.GetCurSel();
  const int count = List.GetCount();
  if (s < 0 || s >= count - 1) return;
  if (s % 2 == 0) {
    net_->SelectRouteStreet(static_cast<int>(List.GetItemData(s)), s / 2);
    net_->SetNodeBoxMode(1);
  } else {
    net_->SelectRouteStreet(static_cast<int>(List.GetItemData(s + 1)), s / 2 + 1);
    net_->SetNodeBoxMode(2);
  }
  // Called last, since it fits the map to the selection just made; an unset callback is skipped.
  if (FitToSelection) FitToSelection();
}

BOOL DlgRouteStreets::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kListId) {
    if (code == LBN_DBLCLK) ShowSelected();
    return TRUE;
  }
  if (id == kShowId && code == BN_CLICKED) {
    ShowSelected();
    return TRUE;
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

void DlgRouteStreets::OnDestroy() {
  if (List.m_hWnd != nullptr) List.ResetContent();
  manoeuvres_.clear();
  SystemDialog::OnDestroy();
}

// ---- The edge

DlgEdge::DlgEdge(RouteEdge* forward, RouteEdge* backward, CWnd* parent) : SystemDialog(kTemplateId, parent) {
  const RouteEdge* edges[2] = {forward, backward};
  for (int k = 0; k < 2; ++k) {
    const int flags = edges[k] != nullptr ? edges[k]->flags : 0;
    // Each flag is stored twice, first as the current value and then as the original. Flags of 3
    // give pass 1 and jam 1 in both; a missing edge gives zeros.
    sides_[k] = Side{const_cast<RouteEdge*>(edges[k]), flags & 1, (flags >> 1) & 1, flags & 1, (flags >> 1) & 1};
  }
}

void DlgEdge::InitSide(const Side& side, int passId, int jamId, int lorryId, int dayId, int nightId) {
  auto check = [this](int id, int on) { routedlg::SetChecked(this, id, on); };
  check(passId, side.pass);
  check(jamId, side.jam);
  // A direction without a record keeps its controls disabled and its speeds unfilled, and OnOK
  // skips it.
  if (side.edge == nullptr) {
    for (int id : {passId, jamId, lorryId, dayId, nightId}) {
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
    return;
  }
  check(lorryId, (side.edge->flags >> 2) & 1);
  WCHAR text[16];
  swprintf(text, 16, u"%d", static_cast<int>(side.edge->costs[1]));
  SetDlgItemText(dayId, text);
  swprintf(text, 16, u"%d", static_cast<int>(side.edge->costs[2]));
  SetDlgItemText(nightId, text);
}

BOOL DlgEdge::OnInitDialog() {
  SystemDialog::OnInitDialog();
  InitSide(sides_[0], kForwardPassId, kForwardJamId, kForwardLorryId, kForwardDayId, kForwardNightId);
  InitSide(sides_[1], kBackwardPassId, kBackwardJamId, kBackwardLorryId, kBackwardDayId, kBackwardNightId);
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

BOOL DlgEdge::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      // The flag follows the taps instead of being read from the box, so it must start equal to
      // what InitSide checked. Two taps restore the original value.
      case kForwardPassId: sides_[0].pass ^= 1; return TRUE;
      case kForwardJamId: sides_[0].jam ^= 1; return TRUE;
      case kBackwardPassId: sides_[1].pass ^= 1; return TRUE;
      case kBackwardJamId: sides_[1].jam ^= 1; return TRUE;
      default: break;
    }
  }
  return SystemDialog::OnCommand(wParam, lParam);
}

std::uint16_t DlgEdge::ReadSpeed(int id) {
  WCHAR text[81] = {};
  ::GetDlgItemTextW(m_hWnd, id, text, 81);
  // Text of 70000 becomes 70000 - 65536 = 4464.
  return static_cast<std::uint16_t>(_wtoi(text));
}

int DlgEdge::IsChecked(int id) { return routedlg::IsChecked(this, id); }

void DlgEdge::OnOK() {
  const int dayIds[2] = {kForwardDayId, kBackwardDayId};
  const int nightIds[2] = {kForwardNightId, kBackwardNightId};
  const int lorryIds[2] = {kForwardLorryId, kBackwardLorryId};
  std::uint16_t day[2] = {}, night[2] = {};
  int lorry[2] = {};
  bool changed = false;
  // This pass only reads and compares; no record is touched until both directions have been
  // examined.
  for (int k = 0; k < 2; ++k) {
    const Side& side = sides_[k];
    if (side.edge == nullptr) continue;
    day[k] = ReadSpeed(dayIds[k]);
    night[k] = ReadSpeed(nightIds[k]);
    lorry[k] = IsChecked(lorryIds[k]);
    changed = changed || side.pass != side.pass0 || side.jam != side.jam0 || day[k] != side.edge->costs[1] ||
              night[k] != side.edge->costs[2] || lorry[k] != ((side.edge->flags >> 2) & 1);
  }
  if (!changed) {
    EndDialog(IDCANCEL);
    return;
  }
  for (int k = 0; k < 2; ++k) {
    RouteEdge* edge = sides_[k].edge;
    if (edge == nullptr) continue;
    // Bits above the low three survive: 0x2D with pass 0, jam 1 and lorry 1 becomes 0x28 | 0 | 2 |
    // 4 = 0x2E. The shifts need each value to be 0 or 1.
    int flags = edge->flags & ~0x7;
    flags |= sides_[k].pass | (sides_[k].jam << 1) | (lorry[k] << 2);
    edge->flags = static_cast<std::uint8_t>(flags);
    edge->costs[1] = day[k];
    edge->costs[2] = night[k];
  }
  EndDialog(IDOK);
}
