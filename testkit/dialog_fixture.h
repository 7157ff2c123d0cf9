// The fixture of the dialogs' tests: the headless device with the
// program's resources, the input panel down at the start and at the end.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/driver.h"
#include "platform/fw/wnd.h"
#include "platform/gdi/gdi_types.h"
#include "platform/shell/shell.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"

namespace testkit {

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
