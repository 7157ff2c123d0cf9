/*
 * Shows one screen mode of a set in check boxes and writes the user's clicks back to it. Refresh
 * carries data from the mode to the controls, while ReadControls and the click handlers carry it
 * the other way. Both directions go through Modes.GetCurrent() and do nothing when it gives no
 * mode. The scroll-bar box stands for two stored flags, one for full screen and one for the normal
 * window, so the full-screen flag has to be settled before that box is read or set.
 */
#include "ui/dialogs/interface_dialog.h"

#include <iterator>

#include "core/resstring.h"
#include "mapdata/maphost.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "res/strings_ui.h"

namespace {

// The position here is the mode number: the combo box is filled in this order, and OnModeChanged
// stores the selected line's index as the mode.
const TextEntry* const kModeNames[ScreenModeSet::kModeCount] = {&txt::kScreenModeStandard, &txt::kScreenModeButtons,
                                                                &txt::kScreenModeFull};

void SetChecked(CWnd* dialog, int id, int on) {
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A control that is missing reads as 0, the same as an unchecked box.
int IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void SetEnabled(CWnd* dialog, int id, bool on) {
  if (CWnd* item = dialog->GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

// The shown flag of the panel check box at index 0..6 (buttons first).
std::int32_t* PanelFlag(ScreenMode* mode, int index) { return mode->Element(ScreenMode::kFirstPanelElement + index); }

}  // namespace

DlgInterface::DlgInterface(CWnd* parent) : SystemDialog(kTemplateId, parent) {}

BOOL DlgInterface::OnInitDialog() {
  SystemDialog::OnInitDialog();
  // A combo box that is already attached is not subclassed again; its lines are emptied below and
  // filled anew.
  if (Mode.m_hWnd == nullptr) Mode.SubclassDlgItem(kMode, this);
  Mode.ResetContent();
  for (const TextEntry* name : kModeNames) {
    ResString text;
    text.Load(*name);
    Mode.AddString(text.GetText());
  }
  Refresh();
  return TRUE;
}

void DlgInterface::Refresh() {
  ScreenMode* mode = Modes.GetCurrent();
  if (mode == nullptr) return;
  // The rules may alter the mode, so they run before any of its fields is shown.
  mode->ApplyModeRules();
  // A mode number outside the list gives -1, which leaves the combo box with no selection.
  if (Mode.m_hWnd != nullptr) Mode.SetCurSel(mode->Mode >= 0 && mode->Mode < ScreenModeSet::kModeCount ? mode->Mode : -1);
  for (int i = 0; i < ScreenMode::kAvailableCount; ++i) {
    SetChecked(this, kPanelBoxes[i], *PanelFlag(mode, i));
    SetEnabled(this, kPanelBoxes[i], mode->Available[i] != 0);
  }
  SetChecked(this, kFullScreen, mode->FullScreen);
  SetChecked(this, kScrollBars, mode->FullScreen != 0 ? mode->ScrollBarFull : mode->ScrollBar);
  // Full screen, buttons, the soft buttons' setup and the scroll bars, as
  // each mode leaves them to the user.
  bool fullScreen = true, buttons = true, softButtons = true, scrollBars = true;
  // Each false takes one choice away from the user: mode 0 leaves only the scroll bars open, mode
  // 1 only the soft buttons' setup, and mode 2 none of the four.
  switch (mode->Mode) {
    case 0:
      fullScreen = buttons = softButtons = false;
      break;
    case 1:
      fullScreen = buttons = scrollBars = false;
      break;
    case 2:
      fullScreen = buttons = softButtons = scrollBars = false;
      break;
    default:
      break;
  }
  SetEnabled(this, kFullScreen, fullScreen);
  // Has to follow the panel loop: box 0 is also enabled or disabled there by its availability, and
  // the mode's decision is the one that must last.
  SetEnabled(this, kPanelBoxes[0], buttons);
  SetEnabled(this, kSoftButtons, softButtons);
  SetEnabled(this, kScrollBars, scrollBars);
}

void DlgInterface::ReadControls() {
  ScreenMode* mode = Modes.GetCurrent();
  if (mode == nullptr) return;
  for (int i = 0; i < ScreenMode::kAvailableCount; ++i) *PanelFlag(mode, i) = IsChecked(this, kPanelBoxes[i]);
  // Stored before the scroll-bar box is read, because the new value picks which of the two flags
  // receives that box.
  mode->FullScreen = IsChecked(this, kFullScreen);
  (mode->FullScreen != 0 ? mode->ScrollBarFull : mode->ScrollBar) = IsChecked(this, kScrollBars);
}

void DlgInterface::OnModeChanged() {
  const int chosen = Mode.GetCurSel();
  // Rejects the -1 of an empty selection, so Current stays a valid index.
  if (chosen < 0 || chosen >= ScreenModeSet::kModeCount) return;
  Modes.Current = chosen;
  Refresh();
}

void DlgInterface::OnPanelClicked(UINT /*id*/) { ReadControls(); }

void DlgInterface::OnScrollBarsClicked() {
  ScreenMode* mode = Modes.GetCurrent();
  if (mode == nullptr) return;
  mode->FullScreen = IsChecked(this, kFullScreen);
  (mode->FullScreen != 0 ? mode->ScrollBarFull : mode->ScrollBar) = IsChecked(this, kScrollBars);
}

void DlgInterface::OnFullScreenClicked() {
  ScreenMode* mode = Modes.GetCurrent();
  if (mode == nullptr) return;
  mode->FullScreen = IsChecked(this, kFullScreen);
  // The box still shows the flag of the state just left, so it is reloaded and not stored. With
  // ScrollBar 1 and ScrollBarFull 0, ticking full screen clears the box and keeps both flags.
  SetChecked(this, kScrollBars, mode->FullScreen != 0 ? mode->ScrollBarFull : mode->ScrollBar);
}

void DlgInterface::OnSoftButtons() {
  if (Host != nullptr) Host->EditSoftButtons(0);
}

void DlgInterface::OnOK() {
  ReadControls();
  EndDialog(IDOK);
}

// The panel ids are split into ranges around 1249 and 1255, which have handlers of their own. The
// tables are static because the caller receives a pointer to them.
const CommandTable* DlgInterface::GetCommandTable() const {
  static const CommandEntry entries[] = {
      ControlNotify<DlgInterface>(kMode, CBN_SELCHANGE, &DlgInterface::OnModeChanged),
      Command<DlgInterface>(kFullScreen, &DlgInterface::OnFullScreenClicked),
      Command<DlgInterface>(kScrollBars, &DlgInterface::OnScrollBarsClicked),
      Command<DlgInterface>(kSoftButtons, &DlgInterface::OnSoftButtons),
      CommandRange<DlgInterface>(1211, 1211, &DlgInterface::OnPanelClicked),
      CommandRange<DlgInterface>(1250, 1254, &DlgInterface::OnPanelClicked),
      CommandRange<DlgInterface>(1256, 1256, &DlgInterface::OnPanelClicked),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
