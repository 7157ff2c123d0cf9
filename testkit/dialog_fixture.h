// The fixture of the dialogs' tests: the headless device with the
// program's resources, the input panel down at the start and at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/driver.h"
#include "platform/fw/controls.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/gdi_types.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"

namespace testkit {

// The lines of a list box, in UTF-8.
inline std::vector<std::string> ListLines(const CListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    lines.push_back(Utf16ToUtf8(text.GetString()));
  }
  return lines;
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    RegisterAppResources();
    shell::ResetShellState();
  }
  ~DialogTest() override {
    wm::ShowInputPanel(false);
    shell::ResetShellState();
  }

  void Pump() { driver.PumpUntilIdle(); }

  // The screen pixel at a point of a window's client area.
  COLORREF ClientPixel(CWnd* wnd, int x, int y) {
    POINT p{x, y};
    wnd->ClientToScreen(&p);
    return driver.Pixel(p.x, p.y);
  }

  display::HeadlessDriver driver;
};

}  // namespace testkit
