/*
 * Edits one colour through three views of the same value: sliders, number fields and a swatch.
 * Each input path (preset, slider, typed number) updates colour_ and then refreshes the other
 * views. Writing a field triggers its change notification, so updating_ marks the dialog's own
 * writes. The caller's colour is touched only by OnOK.
 */
#include "ui/dialogs/colour_dialog.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_edit.h"

namespace {

// Edits read at most this many characters.
constexpr int kEditText = 32;

// A COLORREF holds red in the lowest byte, so i = 0, 1, 2 means red, green, blue: byte 2 of
// 0xFF0000 is 255, full blue.
int ByteOf(COLORREF colour, int i) { return static_cast<int>((colour >> (8 * i)) & 0xFFu); }

// Clears byte i and puts the new value there: 0x00C4C4 with i = 1 and value 0x10 becomes 0x0010C4.
COLORREF WithByte(COLORREF colour, int i, int value) {
  const COLORREF mask = 0xFFu << (8 * i);
  return (colour & ~mask) | (static_cast<COLORREF>(value & 0xFF) << (8 * i));
}

}  // namespace

const COLORREF DlgColour::kPresets[kPresetCount] = {
    0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xC4C4C4,
    0x7F7F7F, 0x0000C4, 0x00C400, 0xC40000, 0x00C4C4, 0xC4C400, 0xC400C4, 0x000000,
};

// Without a target the dialog starts from black and OnOK has nowhere to write.
DlgColour::DlgColour(COLORREF* colour, CWnd* parent)
    : SystemDialog(kTemplateId, parent), target_(colour), colour_(colour != nullptr ? *colour : 0) {}

BOOL DlgColour::OnInitDialog() {
  SystemDialog::OnInitDialog();
  for (int i = 0; i < 3; ++i) {
    Sliders[i].SubclassDlgItem(static_cast<UINT>(kFirstSlider + i), this);
    Edits[i].SubclassDlgItem(static_cast<UINT>(kFirstEdit + i), this);
    Sliders[i].SetRange(0, 255);
    Sliders[i].SetLineSize(1);
    Sliders[i].SetPageSize(5);
  }
  Current.SubclassDlgItem(kCurrent, this);
  for (int i = 0; i < kPresetCount; ++i) {
    Presets[i].SubclassDlgItem(static_cast<UINT>(kFirstPreset + i), this);
    Presets[i].SetColour(kPresets[i], 1);
  }
  SetColour(colour_);
  return TRUE;
}

// SetWindowText sends EN_CHANGE before it returns, which would enter OnEditChange; the flag makes
// that call return early. The former value is restored, not false, so a nested call does not lift
// an outer guard.
void DlgColour::ShowByte(int i, int value) {
  WCHAR text[16];
  swprintf(text, 16, u"%d", value);
  const bool was = updating_;
  updating_ = true;
  Edits[i].SetWindowText(text);
  updating_ = was;
}

void DlgColour::SetColour(COLORREF colour) {
  colour_ = colour;
  for (int i = 0; i < 3; ++i) {
    ShowByte(i, ByteOf(colour, i));
    Sliders[i].SetPos(ByteOf(colour, i));
  }
  Current.SetColour(colour_, 1);
}

void DlgColour::OnPreset(UINT id) {
  const int i = static_cast<int>(id) - kFirstPreset;
  if (i >= 0 && i < kPresetCount) SetColour(kPresets[i]);
}

// Which slider moved does not matter: the colour is rebuilt from all three positions, so the
// arguments are unused.
void DlgColour::OnHScroll(UINT /*code*/, UINT /*pos*/, CScrollBar* /*bar*/) {
  COLORREF colour = 0;
  for (int i = 0; i < 3; ++i) {
    const int value = std::clamp(Sliders[i].GetPos(), 0, 255);
    colour |= static_cast<COLORREF>(value) << (8 * i);
    ShowByte(i, value);
  }
  colour_ = colour;
  Current.SetColour(colour_, 1);
}

void DlgColour::OnEditChange(int i) {
  // Besides the dialog's own writes, this skips a notification that arrives before the edit is
  // attached in OnInitDialog.
  if (updating_ || i < 0 || i > 2 || Edits[i].m_hWnd == nullptr) return;
  WCHAR text[kEditText + 1] = {};
  Edits[i].GetWindowText(text, kEditText + 1);
  const LONG typed = _wtol(text);
  // Typing 300 gives 255 and the edit is rewritten. An emptied edit reads as 0, equal to the
  // clamped value, so it stays empty and the user can go on typing.
  const int value = static_cast<int>(std::clamp<LONG>(typed, 0, 255));
  // A number outside the byte's range shows as the value it became, so that
  // the edit, the slider and the colour never disagree.
  if (value != typed) ShowByte(i, value);
  colour_ = WithByte(colour_, i, value);
  Sliders[i].SetPos(value);
  Current.SetColour(colour_, 1);
}

void DlgColour::OnOK() {
  if (target_ != nullptr) *target_ = colour_;
  EndDialog(IDOK);
}

const CommandTable* DlgColour::GetCommandTable() const {
  static const CommandEntry entries[] = {
      CommandRange<DlgColour>(kFirstPreset, kFirstPreset + kPresetCount - 1, &DlgColour::OnPreset),
      ControlNotify<DlgColour>(kFirstEdit, EN_CHANGE, &DlgColour::OnRedChange),
      ControlNotify<DlgColour>(kFirstEdit + 1, EN_CHANGE, &DlgColour::OnGreenChange),
      ControlNotify<DlgColour>(kFirstEdit + 2, EN_CHANGE, &DlgColour::OnBlueChange),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

int RunColourDialog(COLORREF* colour, CWnd* parent) {
  if (colour == nullptr) return -1;
  auto dialog = std::make_unique<DlgColour>(colour, parent);
  return dialog->DoModal() == IDOK ? 0 : -1;
}
