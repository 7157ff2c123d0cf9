// The interface view (dialog 427 "Вид интерфейса"): the three screen modes
// one at a time, chosen in the combo box, each with its full-screen and
// scroll-bar switches and its shown panels. Every click is stored into the
// selected mode at once, so switching modes keeps what was clicked; the
// mode rules are applied only when the controls are refreshed. The opener
// fills Modes (ScreenModeSet::Assign) and takes it back after OK.
// "Настройка кнопок..." runs the host's soft-button dialog, whose changes
// stay whatever this dialog ends with.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "ui/screen_modes.h"

class MapHost;

class DlgInterface : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 427;
  static constexpr int kMode = 1246;
  static constexpr int kFullScreen = 1255;
  static constexpr int kScrollBars = 1249;
  static constexpr int kSoftButtons = 1000;
  // The seven panel check boxes, buttons first, in the order of the
  // availability bytes.
  static constexpr int kPanelBoxes[ScreenMode::kAvailableCount] = {1211, 1250, 1251, 1254, 1252, 1253, 1256};

  explicit DlgInterface(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Reads the controls into the selected mode, then ends with 1.
  void OnOK() override;

  // The selected mode's rules applied and shown: its mode in the combo box,
  // its flags in the check boxes (a panel that is not there disabled), the
  // scroll-bar box for the present full-screen state, and the boxes the
  // mode fixes disabled.
  void Refresh();
  // The controls into the selected mode: the seven shown flags, full screen,
  // and the scroll-bar box into the flag of the full-screen state.
  void ReadControls();

  void OnModeChanged();
  void OnPanelClicked(UINT id);
  void OnScrollBarsClicked();
  void OnFullScreenClicked();
  void OnSoftButtons();

  ScreenModeSet Modes;
  MapHost* Host = nullptr;
  CComboBox Mode;

 protected:
  const CommandTable* GetCommandTable() const override;
};
