// The input panel as the dialogs ask for it, and DlgHelper keeping a dialog
// in its place while the panel comes and goes.
#include "dialogkit/input_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "dialogkit/tests/dialogkit_test_util.h"

using namespace dktest;

namespace {

constexpr int kTemplate = 9103;
const DialogItemTemplate kItems[] = {
    {1001, "EDIT", "", WS_VISIBLE | WS_BORDER, 0, 4, 4, 150, 20},
};
const DialogTemplate kDialog = {"Поиск", WS_POPUP | WS_CAPTION, 0, 20, 120, 180, 100, nullptr, 0,
                                kItems,  std::size(kItems)};
const ResourceItem kResources[] = {DialogItem(kTemplate, kDialog)};

class InputPanelTest : public DialogKitTest {
 protected:
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    ASSERT_TRUE(dialog.Create(kTemplate));
    dialog.ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override { dialog.DestroyWindow(); }
  RECT Place() {
    RECT r{};
    dialog.GetWindowRect(&r);
    return r;
  }

  CDialog dialog;
};

TEST_F(InputPanelTest, VisibilityAndPreferenceGoThroughTheShell) {
  EXPECT_EQ(IsSipVisible(), 0);
  SetSipPreference(1);
  EXPECT_EQ(IsSipVisible(), 1);
  EXPECT_TRUE(wm::IsInputPanelShown());
  EXPECT_EQ(shell::GetSipPreference(), SIP_UP);
  SetSipPreference(0, &dialog);
  EXPECT_EQ(IsSipVisible(), 0);
  EXPECT_EQ(shell::GetSipPreference(), SIP_FORCEDOWN);
  wm::ShowInputPanel(true);
  EXPECT_EQ(IsSipVisible(), 1) << "the panel's state, not the last preference";
}

TEST_F(InputPanelTest, HelperPutsADialogMovedWhileThePanelWasUpBack) {
  DlgHelper helper;
  EXPECT_EQ(helper.GetLeft(), -1);
  EXPECT_EQ(helper.GetTop(), -1);
  EXPECT_EQ(helper.KeepPosition(nullptr), -1);
  CDialog windowless(kTemplate);
  EXPECT_EQ(helper.KeepPosition(&windowless), -1);

  // Panel down, nothing remembered: the dialog stays where it was put.
  dialog.MoveWindow(30, 100, 180, 120);
  EXPECT_EQ(helper.KeepPosition(&dialog), 0);
  EXPECT_EQ(Place().left, 30);
  EXPECT_EQ(Place().top, 100);

  ASSERT_EQ(helper.Init(&dialog, 1), 0);
  EXPECT_EQ(IsSipVisible(), 1);
  EXPECT_EQ(helper.GetLeft(), 30);
  EXPECT_EQ(helper.GetTop(), 100);
  // Moved up and shortened over the panel, then the panel goes.
  dialog.MoveWindow(30, 40, 180, 90);
  wm::ShowInputPanel(false);
  EXPECT_EQ(helper.KeepPosition(&dialog), 0);
  const RECT back = Place();
  EXPECT_EQ(back.left, 30);
  EXPECT_EQ(back.top, 100);
  EXPECT_EQ(back.right - back.left, 180);
  EXPECT_EQ(back.bottom - back.top, 90) << "the size the dialog has now";
}

TEST_F(InputPanelTest, HelperGoneForcesThePanelDown) {
  auto helper = std::make_unique<DlgHelper>();
  helper->Init(&dialog, 1);
  ASSERT_TRUE(wm::IsInputPanelShown());
  helper.reset();
  EXPECT_FALSE(wm::IsInputPanelShown());
  EXPECT_EQ(shell::GetSipPreference(), SIP_FORCEDOWN);
  // Init with up 0 forces it down too, and remembers nothing.
  wm::ShowInputPanel(true);
  DlgHelper down;
  down.Init(&dialog, 0);
  EXPECT_FALSE(wm::IsInputPanelShown());
  EXPECT_EQ(down.GetLeft(), -1);
}

}  // namespace
