// The map set chooser (dialog 184 "Открыть карту"): one entry per map set
// found, the open one preselected.
#pragma once

#include <vector>

#include "platform/fw/controls.h"
#include "platform/fw/cstring.h"
#include "platform/fw/dialog.h"

class DlgMapOpen : public CDialog {
 public:
  static constexpr UINT kTemplateId = 184;
  static constexpr int kListId = 1169;

  // Enters the modal guard; the destructor leaves it.
  explicit DlgMapOpen(CWnd* parent = nullptr);
  ~DlgMapOpen() override;

  BOOL OnInitDialog() override;
  // Selected entry's index (-1 without a selection inside the list).
  void OnOK() override;

  // Entry texts, owned by the opener; none means an empty list.
  const std::vector<CString>* Entries = nullptr;
  // Preselected before the run, chosen after OK; -1 = none.
  int Selected = -1;
  CListBox List;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
