// The hardware keys' bindings (dialog 343 "Настройка аппаратных кнопок"): a
// row per key with its picture, name and action, the actions that may be
// bound in a sorted drop-down list, and the keys' switch. It works on a
// working table the opener fills from the engine's (HardKeyTable::Assign)
// and takes back after OK; Cancel drops it.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/image_list.h"
#include "platform/fw/list_ctrl.h"
#include "ui/hard_keys.h"

// The icon resource of the key's picture in the list: 347..351 for the
// cursor keys left, up, right, down and Enter; for the application keys
// 0xC1..0xC4 with an icon file 353..356 (the built-in pictures stand in for
// the files' icons); 0 for any other key, which shows image 0 (icon 352).
int HardKeyPicture(const HardKeyRecord& record);

class DlgHardKeys : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 343;
  static constexpr int kList = 1216;
  static constexpr int kActions = 1228;
  static constexpr int kUseKeys = 1229;
  static constexpr int kActionsExtent = 480;

  explicit DlgHardKeys(CWnd* parent = nullptr);
  // Clears the working table; the image list goes with its member.
  ~DlgHardKeys() override;

  BOOL OnInitDialog() override;
  // The switch from the check box; ends with 1.
  void OnOK() override;

  // The rows anew from the working table, each carrying its record.
  void FillList();
  // The bindable actions, the given one selected.
  void FillActions(int action);
  // The record of the focused row, none without one.
  HardKeyRecord* FocusedRecord();

  HardKeyTable Keys;  // the working table
  CListCtrl List;
  CComboBox Actions;
  CImageList Images;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  // A tap or a double tap on the list: the actions for the focused row's.
  void OnListTap(NMHDR* header, LRESULT* result);
  // A new action chosen: it becomes the focused row's, and the focus goes
  // back to the list.
  void OnActionChosen();
  void MakeImages();
};
