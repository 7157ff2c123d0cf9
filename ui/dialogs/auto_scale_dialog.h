// The automatic scale (dialog 456 "Автоматический масштаб"): the speeds and
// scales of the speed-to-scale table and whether it is used. OK reads the
// rows into a copy and checks it; only a copy that passes is written into
// the opener's table, so a refused OK or Cancel leaves the table in use
// unchanged.
#pragma once

#include "dialogkit/keyboard_edit.h"
#include "dialogkit/system_dialog.h"
#include "gps/gps_receiver_base.h"
#include "platform/fw/edit_ctrl.h"

class DlgAutoScale : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 456;
  static constexpr int kUse = 1275;
  // The speed of row i is kFirstRow + 2i, its scale kFirstRow + 2i + 1.
  static constexpr int kFirstRow = 1276;
  static constexpr int kRows = 4;

  explicit DlgAutoScale(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Reads the rows into a copy of the table; when CheckSpeedScale accepts
  // it, the copy goes into the table and the dialog ends with 1, otherwise
  // its message is shown and the dialog stays open.
  void OnOK() override;

  // Set by the opener before the run.
  SpeedScaleTable* Table = nullptr;

  // The first speed field; a double tap opens the virtual keyboard.
  KeyboardEdit FirstSpeed;
};

// Why entries read from the dialog cannot be used, none: the speeds up to
// the last non-zero one must rise strictly, and each of those entries needs
// a finite scale above 0. The entries after it (speed 0) may keep any scale:
// no speed is ever looked up in them.
enum class SpeedScaleFault { kNone, kSpeedsNotRising, kScaleNotPositive };
SpeedScaleFault CheckSpeedScale(const SpeedScaleEntry* entries, int count);
