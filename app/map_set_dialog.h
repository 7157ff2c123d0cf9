// The map set chooser (dialog 184 "Открыть карту"): one entry per map set
// found, the open one preselected.
#pragma once

#include <vector>

#include "dialogkit/system_dialog.h"
#include "platform/fw/controls.h"
#include "platform/fw/cstring.h"

class DlgMapOpen : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 184;
  static constexpr int kListId = 1169;

  explicit DlgMapOpen(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Selected entry's index (-1 without a selection inside the list).
  void OnOK() override;

  // Entry texts, owned by the opener; none means an empty list.
  const std::vector<CString>* Entries = nullptr;
  // Preselected before the run, chosen after OK; -1 = none.
  int Selected = -1;
  CListBox List;
};
