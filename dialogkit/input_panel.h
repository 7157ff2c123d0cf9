// The input panel (the shell's on-screen keyboard) as the dialogs see it:
// whether it is up, raising it or forcing it down, and DlgHelper, which
// keeps a dialog where it is while the panel comes and goes.
#pragma once

#include "platform/text/wintypes.h"
#include "platform/wm/winuser.h"

class CWnd;

// The setting change that reports a changed input panel.
inline bool IsInputPanelChange(UINT message, WPARAM wParam) {
  return message == WM_SETTINGCHANGE && wParam == SPI_SETSIPINFO;
}

// 1 while the shell reports the panel shown, 0 when it is hidden or the
// shell cannot say.
int IsSipVisible();

// Asks the shell to raise the panel (up non-zero) or to force it down, for
// the window or, without one, for the main window.
void SetSipPreference(int up, CWnd* window = nullptr);

// Remembers a dialog's place while the input panel is up and puts it back
// there when the panel has gone. Destroying the helper forces the panel
// down.
class DlgHelper {
 public:
  DlgHelper() = default;
  DlgHelper(const DlgHelper&) = delete;
  DlgHelper& operator=(const DlgHelper&) = delete;
  virtual ~DlgHelper();

  // SetSipPreference (up) for the main window, then KeepPosition. The
  // dialogs with a text field call it at the end of their opening with up 1.
  int Init(CWnd* dialog, int up);
  // While the panel is up: remembers the dialog's left and top and holds it
  // there; while it is down and a place is remembered: moves the dialog
  // back to it, keeping the dialog's size. -1 without a dialog window, else
  // 0.
  int KeepPosition(CWnd* dialog);

  // The remembered left and top; -1, -1 before anything was remembered.
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }

 private:
  int left_ = -1;
  int top_ = -1;
};
