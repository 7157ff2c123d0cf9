#include "gps/dialogs/guidance_dialogs.h"

#include <cmath>
#include <iterator>

#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "search/bookmark_store_base.h"

namespace {

constexpr int kFieldLength = 80;

void CheckButton(CWnd* dialog, int id, int on) {
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}
int IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// trunc(v), held inside the int32 range.
std::int32_t Whole(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<std::int32_t>(std::trunc(v));
}

// The field's decimal value, raised to the minimum; larger values are kept
// (the up-down range limits only its arrows).
long ReadField(const CEdit& field, long minimum) {
  WCHAR text[kFieldLength + 1] = {};
  field.GetWindowText(text, kFieldLength + 1);
  const long v = wcstol(text, nullptr, 10);
  return v < minimum ? minimum : v;
}

}  // namespace

// ---------------------------------------------------------------------------
// DlgReroute

DlgReroute::DlgReroute(const GuideParams& params, double factor, CWnd* parent)
    : SystemDialog(kTemplateId, parent), Params(params), Factor(factor > 0.0 ? factor : 1.0) {}

BOOL DlgReroute::OnInitDialog() {
  SystemDialog::OnInitDialog();
  const int fields[3] = {kOffRoute, kCounter, kReplan};
  const int spins[3] = {kOffRouteSpin, kCounterSpin, kReplanSpin};
  const std::int32_t values[3] = {Whole(Params.DeltaRoute * Factor), Params.CounterFilter,
                                  Whole(Params.DeltaCalc * Factor)};
  for (int i = 0; i < 3; ++i) {
    Fields[i].SubclassDlgItem(fields[i], this);
    Spins[i].SubclassDlgItem(spins[i], this);
    Spins[i].SetBuddy(&Fields[i]);
    if (i == 1) {
      Spins[i].SetRange32(kMinCounter, kMaxCounter);
    } else {
      Spins[i].SetRange32(kMinDistance, kMaxDistance);
    }
    WCHAR text[24];
    swprintf(text, 24, u"%d", values[i]);
    Fields[i].SetWindowText(text);
  }
  return TRUE;
}

void DlgReroute::OnOK() {
  Params.DeltaRoute = Whole(static_cast<double>(ReadField(Fields[0], kMinDistance)) / Factor);
  Params.CounterFilter = Whole(static_cast<double>(ReadField(Fields[1], kMinCounter)));
  Params.DeltaCalc = Whole(static_cast<double>(ReadField(Fields[2], kMinDistance)) / Factor);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// DlgGuidance

DlgGuidance::DlgGuidance(MapEngine* engine, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), engine_(engine), host_(host) {}

BOOL DlgGuidance::OnInitDialog() {
  SystemDialog::OnInitDialog();
  CheckButton(this, kTurns, SpeakTurns);
  CheckButton(this, kTurnPanel, TurnPanel);
  CheckButton(this, kBookmarks, SpeakBookmarks);
  CheckButton(this, kReplan, Replan);
  for (int i = 0; i < 4; ++i) CheckButton(this, kModeOff + i, TrackingMode == i ? 1 : 0);
  // The voice prompts have no dialog of their own yet.
  if (CWnd* b = GetDlgItem(kPrompts)) b->EnableWindow(FALSE);
  return TRUE;
}

void DlgGuidance::OnReroute() {
  const double factor = engine_ != nullptr ? static_cast<double>(engine_->Config.ScaleFactor) : 1.0;
  DlgReroute dialog(Params, factor, this);
  if (dialog.DoModal() == IDOK) Params = dialog.Params;
}

void DlgGuidance::OnOK() {
  SpeakTurns = IsChecked(this, kTurns);
  TurnPanel = IsChecked(this, kTurnPanel);
  Replan = IsChecked(this, kReplan);
  SpeakBookmarks = IsChecked(this, kBookmarks);
  for (int i = 0; i < 4; ++i) {
    if (IsChecked(this, kModeOff + i) != 0) TrackingMode = i;
  }
  EndDialog(IDOK);
}

const CommandTable* DlgGuidance::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgGuidance>(kReroute, &DlgGuidance::OnReroute),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
