// Helpers of the dialog kit's tests: the headless device with the program's
// resources, test dialog templates, and screen reading.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/gdi/gdi_types.h"
#include "platform/shell/shell.h"
#include "platform/text/resources.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"
#include "testkit/dialog_fixture.h"

namespace dktest {

// The dialogs' fixture with taps.
class DialogKitTest : public testkit::DialogTest {
 protected:
  // A tap at a point of a window's client area, then a second's pause so
  // the next tap is not taken for a double tap.
  void TapClient(CWnd* wnd, int x, int y) {
    POINT p{x, y};
    wnd->ClientToScreen(&p);
    driver.Tap(p.x, p.y);
    driver.AdvanceTime(1000);
  }
};

// A dialog template as a resource item; tables of them live in static
// storage, as the registry keeps them.
inline ResourceItem DialogItem(int id, const DialogTemplate& dialog) {
  return ResourceItem{ResKind::Dialog, id, &dialog, sizeof dialog};
}

}  // namespace dktest
