/*
 * Runs the dialogs for route guidance: a main one for the speech, panel and tracking choices, and
 * two it opens for voice prompts and rerouting limits. The main dialog gathers its switches and
 * mode into its members in OnOK, and takes the rerouting values into Params when that dialog ends
 * with IDOK. The voice prompts work differently: OK there changes the guide's own prompt list and
 * saves it at once, even if the main dialog is then cancelled.
 */
#include "gps/dialogs/guidance_dialogs.h"

#include <cmath>
#include <iterator>

#include "gps/voice_prompts.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "search/bookmark_store_base.h"

namespace {

constexpr int kFieldLength = 80;
constexpr int kSpeedLength = 128;

void CheckButton(CWnd* dialog, int id, int on) {
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}
int IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// trunc(v), held inside the int32 range.
std::int32_t Whole(double v) {
  // The negated tests also catch NaN, which gives INT32_MIN. Clamping must come before the cast,
  // because converting a double outside the int32 range is undefined; -2.7 passes both tests and
  // gives -2.
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return static_cast<std::int32_t>(std::trunc(v));
}

// The field's decimal value (its first length characters), raised to the
// minimum; larger values are kept (the up-down range limits only its
// arrows).
long ReadField(const CEdit& field, long minimum, int length = kFieldLength) {
  // The buffer is sized for the longer limit, so length must not exceed kSpeedLength. Text that
  // does not begin with a number reads as 0 before the minimum is applied, and "12 km" reads as
  // 12.
  WCHAR text[kSpeedLength + 1] = {};
  field.GetWindowText(text, length + 1);
  const long v = wcstol(text, nullptr, 10);
  return v < minimum ? minimum : v;
}

}  // namespace

// ---------------------------------------------------------------------------
// DlgVoicePrompts

DlgVoicePrompts::DlgVoicePrompts(PromptList* prompts, CWnd* parent)
    : SystemDialog(kTemplateId, parent), prompts_(prompts) {}

BOOL DlgVoicePrompts::OnInitDialog() {
  SystemDialog::OnInitDialog();
  SpeedField.SubclassDlgItem(kSpeedField, this);
  SpeedSpin.SubclassDlgItem(kSpeedSpin, this);
  SpeedSpin.SetBuddy(&SpeedField);
  SpeedSpin.SetRange32(kMinSpeed, kMaxSpeed);
  if (prompts_ == nullptr) return TRUE;
  // A distance shows the switch of its first turn prompt (the class-0 one);
  // the box switches all six classes.
  for (int i = 0; i < 6; ++i) {
    // The box ids run on from kFirstDistance in the order of kDistances; a distance without a turn
    // prompt shows unchecked.
    const VoicePrompt* p = prompts_->FindByDistance(kDistances[i], kPromptTurn);
    CheckButton(this, kFirstDistance + i, p != nullptr ? p->Enabled : 0);
  }
  const int kinds[3][2] = {{kArrival, kPromptArrival}, {kStraight, kPromptStraight}, {kSpeed, kPromptSpeed}};
  for (const auto& [id, kind] : kinds) {
    const VoicePrompt* p = prompts_->FindById(kind);
    CheckButton(this, id, p != nullptr ? p->Enabled : 0);
  }
  if (prompts_->FindById(kPromptSpeed) != nullptr) {
    WCHAR text[24];
    swprintf(text, 24, u"%d", prompts_->GetSpeedLimit());
    SpeedField.SetWindowText(text);
  }
  return TRUE;
}

void DlgVoicePrompts::OnOK() {
  if (prompts_ != nullptr) {
    for (int i = 0; i < 6; ++i) {
      prompts_->SetEnabledForDistance(kDistances[i], kPromptTurn, IsChecked(this, kFirstDistance + i));
    }
    const int kinds[3][2] = {{kArrival, kPromptArrival}, {kStraight, kPromptStraight}, {kSpeed, kPromptSpeed}};
    for (const auto& [id, kind] : kinds) {
      if (VoicePrompt* p = prompts_->FindById(kind)) p->Enabled = IsChecked(this, id);
    }
    if (VoicePrompt* speed = prompts_->FindById(kPromptSpeed)) {
      // ReadField raises the number to at least kMinSpeed and Whole holds it within int32, so
      // 9999999999 is stored as 2147483647.
      speed->Level = static_cast<double>(Whole(static_cast<double>(ReadField(SpeedField, kMinSpeed, kSpeedLength))));
    }
    // Comes after the changes above, so that the saved settings include them.
    prompts_->SaveSettings();
  }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// DlgReroute

DlgReroute::DlgReroute(const GuideParams& params, double factor, CWnd* parent)
    : SystemDialog(kTemplateId, parent), Params(params), Factor(factor > 0.0 ? factor : 1.0) {}

BOOL DlgReroute::OnInitDialog() {
  SystemDialog::OnInitDialog();
  const int fields[3] = {kOffRoute, kCounter, kReplan};
  const int spins[3] = {kOffRouteSpin, kCounterSpin, kReplanSpin};
  // Both distances are shown multiplied by Factor and cut to whole numbers, so 100 with a factor
  // of 1.5 shows as 150; the counter is not scaled. Index 0, 1 and 2 mean the same field here, in
  // the id arrays and in OnOK.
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
  // The way back: 150 typed at a factor of 1.5 is stored as 100. The minimum applies to the number
  // shown, before the division, and the constructor has replaced a factor that is not positive by
  // 1.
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
  // The mode is the offset from kModeOff, so the four button ids must stay consecutive and in mode
  // order.
  for (int i = 0; i < 4; ++i) CheckButton(this, kModeOff + i, TrackingMode == i ? 1 : 0);
  // The voice prompts are the guide's: without one the button does nothing.
  const bool guide = engine_ != nullptr && engine_->Guide != nullptr && engine_->Guide->GetPromptList() != nullptr;
  if (CWnd* b = GetDlgItem(kPrompts)) b->EnableWindow(guide ? TRUE : FALSE);
  return TRUE;
}

void DlgGuidance::OnPrompts() {
  if (engine_ == nullptr || engine_->Guide == nullptr) return;
  PromptList* prompts = engine_->Guide->GetPromptList();
  if (prompts == nullptr) return;
  DlgVoicePrompts dialog(prompts, this);
  dialog.DoModal();
}

void DlgGuidance::OnReroute() {
  const double factor = engine_ != nullptr ? static_cast<double>(engine_->Config.ScaleFactor) : 1.0;
  DlgReroute dialog(Params, factor, this);
  if (dialog.DoModal() == IDOK) Params = dialog.Params;
}

void DlgGuidance::OnPanelSetup() {
  if (engine_ == nullptr || engine_->Guide == nullptr) return;
  ScreenPanelBase* panel = engine_->Guide->GetPanel();
  // The setup dialog is reached through a function pointer held by a service, and the pointer may
  // be null; a result of 1 from it makes the host redraw.
  auto run = GetService<DialogFactories>().panelSetup;
  if (panel == nullptr || run == nullptr) return;
  if (run(panel, this) == 1 && host_ != nullptr) host_->RedrawNow();
}

void DlgGuidance::OnOK() {
  SpeakTurns = IsChecked(this, kTurns);
  TurnPanel = IsChecked(this, kTurnPanel);
  Replan = IsChecked(this, kReplan);
  SpeakBookmarks = IsChecked(this, kBookmarks);
  // With no button set, TrackingMode keeps its earlier value.
  for (int i = 0; i < 4; ++i) {
    if (IsChecked(this, kModeOff + i) != 0) TrackingMode = i;
  }
  EndDialog(IDOK);
}

const CommandTable* DlgGuidance::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgGuidance>(kPrompts, &DlgGuidance::OnPrompts),
      Command<DlgGuidance>(kReroute, &DlgGuidance::OnReroute),
      Command<DlgGuidance>(kPanelSetup, &DlgGuidance::OnPanelSetup),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
