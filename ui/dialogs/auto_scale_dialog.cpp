/*
 * Moves rows of speed and scale between the opener's table and pairs of text fields. OnInitDialog
 * formats the rows into the fields, and OnOK parses them back and lets CheckSpeedScale decide
 * whether they may be stored. Table has to be set before the dialog starts; while it is null the
 * fields are not filled and OK just closes.
 */
#include "ui/dialogs/auto_scale_dialog.h"

#include <cmath>
#include <vector>

#include "core/messages.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "res/strings_ui.h"

namespace {

// Where the dialog opens, from its template's place.
constexpr int kShiftRight = 3;
// The longest text a field is read up to.
constexpr int kFieldLength = 80;

// The text is emptied first, so a missing control reads like an empty field and both give false.
// Callers then keep the default they set beforehand.
bool ReadField(CWnd* dialog, int id, WCHAR (&text)[kFieldLength + 1]) {
  text[0] = 0;
  if (CWnd* field = dialog->GetDlgItem(id)) field->GetWindowText(text, kFieldLength + 1);
  return text[0] != 0;
}

}  // namespace

// Trailing entries with speed 0 count as unused: speeds 10, 40, 0, 0 give last = 1 and only the
// first two are checked. A zero between used entries is a fault, since 10, 0, 40 does not rise.
// With all speeds 0, or count 0, last is -1, both loops are skipped and the entries pass.
SpeedScaleFault CheckSpeedScale(const SpeedScaleEntry* entries, int count) {
  if (entries == nullptr) return SpeedScaleFault::kNone;
  int last = count - 1;
  while (last >= 0 && entries[last].Speed == 0) --last;
  for (int i = 1; i <= last; ++i) {
    if (entries[i].Speed <= entries[i - 1].Speed) return SpeedScaleFault::kSpeedsNotRising;
  }
  for (int i = 0; i <= last; ++i) {
    const double scale = entries[i].Scale;
    // The comparison alone would let positive infinity through, hence the finite test as well.
    if (!std::isfinite(scale) || !(scale > 0.0)) return SpeedScaleFault::kScaleNotPositive;
  }
  return SpeedScaleFault::kNone;
}

DlgAutoScale::DlgAutoScale(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

BOOL DlgAutoScale::OnInitDialog() {
  SystemDialog::OnInitDialog();
  FirstSpeed.SubclassDlgItem(kFirstRow, this);
  RECT r{};
  GetWindowRect(&r);
  SetWindowPos(nullptr, r.left + kShiftRight, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetDlgHelper().Init(this, 1);
  if (Table != nullptr) {
    for (int i = 0; i < kRows && i < Table->Count(); ++i) {
      const SpeedScaleEntry* entry = Table->At(i);
      WCHAR text[48];
      swprintf(text, 48, u"%d", entry->Speed);
      // Row 2, for example, uses controls 1280 for the speed and 1281 for the scale; OnOK relies
      // on the same numbering.
      SetDlgItemText(kFirstRow + 2 * i, text);
      swprintf(text, 48, u"%.3f", entry->Scale);
      SetDlgItemText(kFirstRow + 2 * i + 1, text);
    }
    if (CWnd* use = GetDlgItem(kUse)) use->SendMessage(BM_SETCHECK, Table->Use != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  FirstSpeed.SetFocus();
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
  // default control.
  return FALSE;
}

void DlgAutoScale::OnOK() {
  if (Table == nullptr) {
    EndDialog(IDOK);
    return;
  }
  // The rows go into a copy; the table is written only when the copy passes.
  std::vector<SpeedScaleEntry> entries(Table->begin(), Table->end());
  for (int i = 0; i < kRows && i < static_cast<int>(entries.size()); ++i) {
    SpeedScaleEntry& entry = entries[static_cast<std::size_t>(i)];
    // Zeroed first, so a cleared field yields 0 instead of the old value. Entries past kRows have
    // no fields and keep their contents, but are still checked below.
    entry.Speed = 0;
    entry.Scale = 0.0;
    WCHAR text[kFieldLength + 1];
    if (ReadField(this, kFirstRow + 2 * i, text)) entry.Speed = wcstol(text, nullptr, 10);
    if (ReadField(this, kFirstRow + 2 * i + 1, text)) entry.Scale = wcstod(text, nullptr);
  }
  CWnd* use = GetDlgItem(kUse);
  // Read here but stored only after the check, so a refused OK does not change the switch either.
  const int used = use != nullptr && use->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  switch (CheckSpeedScale(entries.data(), static_cast<int>(entries.size()))) {
    case SpeedScaleFault::kSpeedsNotRising:
      ShowError(txt::kSpeedsMustRise);
      return;
    case SpeedScaleFault::kScaleNotPositive:
      ShowError(txt::kScaleMustBePositive);
      return;
    case SpeedScaleFault::kNone:
      break;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) *Table->At(static_cast<int>(i)) = entries[i];
  Table->Use = used;
  EndDialog(IDOK);
}
