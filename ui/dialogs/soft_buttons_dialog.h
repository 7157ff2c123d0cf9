// The soft buttons (dialog 385 "Программные кнопки"): which of the on-screen
// action buttons are shown, and whether the buttons may be dragged. It works
// on the opener's copy of the buttons: a click on "Отображать" changes the
// focused button's Show in the copy at once; OK takes "Двигать" into Move.
// The opener copies the buttons back after OK.
#pragma once

#include <cstdint>

#include "dialogkit/system_dialog.h"
#include "platform/fw/image_list.h"
#include "platform/fw/list_ctrl.h"

class ButtonPanelArrayBase;
class ButtonPanelBase;
struct IconTable;
struct NMHDR;

class DlgSoftButtons : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 385;
  static constexpr int kList = 1216;
  static constexpr int kShow = 1239;
  static constexpr int kMove = 1241;

  // buttons: the working copy; icons: the renderer's icon table (by action
  // code); move: the move flag shown.
  DlgSoftButtons(ButtonPanelArrayBase* buttons, IconTable* icons, int move, CWnd* parent = nullptr);

  // With the list, the buttons and the icons: each button's small icon into
  // the image list (its picture index, -1 without one), every button of a
  // bindable action listed by its action's name, sorted, the first focused.
  BOOL OnInitDialog() override;
  // Move := "Двигать", then ends with 1.
  void OnOK() override;

  // The button of the focused item, none without one.
  ButtonPanelBase* FocusedButton() const;
  // "Отображать" shows the focused button's Show.
  void ShowFocused();
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListChanged(NMHDR* header, LRESULT* result);
  // The focused button's Show := "Отображать"; the focus back to the list.
  void OnShowClicked();

  std::int32_t Unused = 0;
  std::int32_t Move = 0;
  ButtonPanelArrayBase* Buttons = nullptr;
  IconTable* Icons = nullptr;
  CImageList Images;
  CListCtrl List;

 protected:
  const CommandTable* GetCommandTable() const override;
};
