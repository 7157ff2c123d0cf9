// The interface view and the soft-button dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listview.h"
#include "render/map_renderer_base.h"
#include "res/action_table.h"
#include "res/strings_ui.h"
#include "ui/actions.h"
#include "ui/button_panel.h"
#include "ui/dialogs/interface_dialog.h"
#include "ui/dialogs/soft_buttons_dialog.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"

namespace {

using layer_fixture::Answers;

// Stands in for the map host and stores the argument of every EditSoftButtons call instead of
// opening anything, so a test can check both how often the call came and with which value.
class SoftButtonsHost : public layer_fixture::Host {
 public:
  void EditSoftButtons(int notify) override { calls.push_back(notify); }
  std::vector<int> calls;
};

// A control that is missing reads as unchecked, just as an unchecked box does, so only a true
// result proves that the control exists.
bool Checked(CDialog* d, int id) {
  CWnd* b = d->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click on a check box: its state flips, then the dialog hears of it.
void Click(CDialog* d, int id) {
  CWnd* b = d->GetDlgItem(id);
  // ASSERT_NE can only be used in a function that returns void. On a missing control it records
  // the failure and leaves Click alone; the calling lambda goes on.
  ASSERT_NE(b, nullptr);
  // BM_SETCHECK sends the parent no BN_CLICKED, so the notification below is sent by hand. It
  // comes second, so that a handler that reads the box finds the new state.
  b->SendMessage(BM_SETCHECK, Checked(d, id) ? BST_UNCHECKED : BST_CHECKED, 0);
  d->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
}

// ---------------------------------------------------------------------------
// The interface view

class InterfaceView : public layer_fixture::LayerDialogTest {
 protected:
  // Registers the answer under the dialog's template id, where the fixture's modal hook looks it
  // up during DoModal. The dialog works on its own copy of modes, so a test can compare what the
  // opener holds with what the dialog ended with.
  INT_PTR Run(std::function<int(DlgInterface*)> answer) {
    Answers()[DlgInterface::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgInterface*>(d)); };
    DlgInterface dialog;
    dialog.Modes.Assign(modes);
    dialog.Host = &softHost;
    const INT_PTR result = dialog.DoModal();
    // Copied whatever the result, so after a Cancel the tests can still see what the clicks had
    // stored in the dialog's set.
    after.Assign(dialog.Modes);
    return result;
  }
  // SetCurSel sends no CBN_SELCHANGE, so the dialog would not notice the new mode without the
  // message sent here.
  static void Choose(DlgInterface* d, int mode) {
    d->Mode.SetCurSel(mode);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgInterface::kMode, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(d->Mode.m_hWnd));
  }

  ScreenModeSet modes;
  ScreenModeSet after;  // the dialog's set when it ended
  SoftButtonsHost softHost;
};

TEST_F(InterfaceView, EachModeShowsItsFlagsAndEnablesWhatItLeavesOpen) {
  // The four enabled flags stand in the order of the enabled array below, and the last two are the
  // expected check marks. Row 1, for example, expects only the soft-button control enabled, with
  // the full-screen box and box 1211 both checked.
  struct Case {
    int mode;
    bool fullScreen, buttons, softButtons, scrollBars;  // enabled
    bool fullScreenChecked, buttonsChecked;
  } cases[] = {
      {0, false, false, false, true, false, false},
      {1, false, false, true, false, true, true},
      {2, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    modes = ScreenModeSet();
    modes.Current = c.mode;
    // ScrollBar is 1 in every case, so an unchecked scroll-bar box in modes 1 and 2 shows that the
    // box does not display this flag there.
    modes.Modes[c.mode].ScrollBar = 1;
    modes.Modes[c.mode].GpsGauge = 0;
    std::vector<std::string> names;
    int selected = -1;
    // gaugeChecked starts true and selected starts at -1, values the checks below reject, so a
    // case also fails when the lambda never runs.
    bool enabled[4] = {}, fullChecked = false, buttonsChecked = false, scrollChecked = true, gaugeChecked = true;
    Run([&](DlgInterface* d) {
      for (int i = 0; i < d->Mode.GetCount(); ++i) {
        CString text;
        d->Mode.GetLBText(i, text);
        names.push_back(Utf16ToUtf8(text.GetString()));
      }
      selected = d->Mode.GetCurSel();
      enabled[0] = Enabled(d, DlgInterface::kFullScreen);
      enabled[1] = Enabled(d, 1211);
      enabled[2] = Enabled(d, DlgInterface::kSoftButtons);
      enabled[3] = Enabled(d, DlgInterface::kScrollBars);
      fullChecked = Checked(d, DlgInterface::kFullScreen);
      buttonsChecked = Checked(d, 1211);
      scrollChecked = Checked(d, DlgInterface::kScrollBars);
      gaugeChecked = Checked(d, 1254);
      return IDCANCEL;
    });
    EXPECT_EQ(names, (std::vector<std::string>{Utf16ToUtf8(txt::kScreenModeStandard.fallback),
                                               Utf16ToUtf8(txt::kScreenModeButtons.fallback),
                                               Utf16ToUtf8(txt::kScreenModeFull.fallback)}));
    // The combo box lists the modes in the order of their numbers, so index and mode are the same
    // value. Choose relies on this when it passes a mode to SetCurSel.
    EXPECT_EQ(selected, c.mode);
    EXPECT_EQ(enabled[0], c.fullScreen);
    EXPECT_EQ(enabled[1], c.buttons);
    EXPECT_EQ(enabled[2], c.softButtons);
    EXPECT_EQ(enabled[3], c.scrollBars);
    EXPECT_EQ(fullChecked, c.fullScreenChecked);
    EXPECT_EQ(buttonsChecked, c.buttonsChecked);
    // Full screen shows the full-screen scroll bars, which its rules clear.
    EXPECT_EQ(scrollChecked, c.mode == 0);
    EXPECT_FALSE(gaugeChecked);
  }
}

TEST_F(InterfaceView, APanelThatIsNotThereIsDisabledInEveryMode) {
  // Available belongs to each mode's own record, so the flag has to be cleared in all of them.
  // AvailableIndex turns the panel's id into its place in that array.
  for (ScreenMode& m : modes.Modes) m.Available[ScreenMode::AvailableIndex(kPanelGuide)] = 0;
  std::vector<bool> turn, scale;
  Run([&](DlgInterface* d) {
    for (int mode = 0; mode < 3; ++mode) {
      // Switching modes within one run checks that the controls are right after each change of
      // mode, not just when the dialog opens.
      Choose(d, mode);
      turn.push_back(Enabled(d, 1253));
      scale.push_back(Enabled(d, 1250));
    }
    return IDCANCEL;
  });
  EXPECT_EQ(turn, (std::vector<bool>{false, false, false}));
  // Control 1250 is the counterpart: it stays enabled in all three modes, so the missing panel
  // turns off 1253 and not its neighbour as well.
  EXPECT_EQ(scale, (std::vector<bool>{true, true, true}));
}

TEST_F(InterfaceView, EveryClickIsStoredAtOnceInTheModeShown) {
  std::vector<bool> gaugeShown;
  // The first click sets Modes[1].GpsGauge to 0 and the second sets Modes[0].ScrollBar to 0. The
  // gauge box is then checked in mode 0 and unchecked again on the return to mode 1, which gives
  // {true, false}. The run ends with Cancel, so none of this depends on OK.
  EXPECT_EQ(Run([&](DlgInterface* d) {
              Choose(d, 1);
              Click(d, 1254);  // the GPS gauge off in mode 1
              Choose(d, 0);
              Click(d, DlgInterface::kScrollBars);  // mode 0's scroll bars off
              gaugeShown.push_back(Checked(d, 1254));
              Choose(d, 1);
              gaugeShown.push_back(Checked(d, 1254));
              return IDCANCEL;
            }),
            IDCANCEL);
  EXPECT_EQ(gaugeShown, (std::vector<bool>{true, false}));
  // The mode chosen last is kept as Current even though the run was cancelled.
  EXPECT_EQ(after.Current, 1);
  EXPECT_EQ(after.Modes[1].GpsGauge, 0);
  EXPECT_EQ(after.Modes[0].GpsGauge, 1);
  EXPECT_EQ(after.Modes[0].ScrollBar, 0);
  EXPECT_EQ(after.Modes[0].ScrollBarFull, modes.Modes[0].ScrollBarFull) << "outside full screen the box is the normal window's";
  EXPECT_EQ(modes.Modes[1].GpsGauge, 1) << "the opener's set is a copy";

  // OK reads the boxes of the mode shown.
  EXPECT_EQ(Run([&](DlgInterface* d) {
              Choose(d, 2);
              // The box is changed without a WM_COMMAND, so the dialog is not told. TextLine can
              // become 0 only if the dialog reads its boxes when it ends with OK.
              d->GetDlgItem(1252)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
              return IDOK;
            }),
            IDOK);
  EXPECT_EQ(after.Current, 2);
  EXPECT_EQ(after.Modes[2].TextLine, 0);
  EXPECT_EQ(after.Modes[2].FullScreen, 1);
}

// A record whose mode is none of the three leaves every box open: the
// full-screen box decides which scroll-bar flag the scroll-bar box shows and
// takes.
TEST_F(InterfaceView, TheFullScreenBoxSwitchesTheScrollBarFlagShown) {
  modes.Modes[0].Mode = 7;
  modes.Modes[0].FullScreen = 0;
  // The two scroll-bar flags start with different values, so the box itself tells which one is
  // shown: checked for ScrollBar at 1, then unchecked for ScrollBarFull at 0 once full screen is
  // on. The last click turns ScrollBarFull to 1.
  modes.Modes[0].ScrollBar = 1;
  modes.Modes[0].ScrollBarFull = 0;
  std::vector<bool> scroll;
  bool allEnabled = false;
  Run([&](DlgInterface* d) {
    allEnabled = Enabled(d, DlgInterface::kFullScreen) && Enabled(d, 1211) && Enabled(d, DlgInterface::kSoftButtons) &&
                 Enabled(d, DlgInterface::kScrollBars);
    scroll.push_back(Checked(d, DlgInterface::kScrollBars));
    Click(d, DlgInterface::kFullScreen);
    scroll.push_back(Checked(d, DlgInterface::kScrollBars));
    Click(d, DlgInterface::kScrollBars);
    return IDCANCEL;
  });
  EXPECT_TRUE(allEnabled);
  EXPECT_EQ(scroll, (std::vector<bool>{true, false}));
  EXPECT_EQ(after.Modes[0].FullScreen, 1);
  EXPECT_EQ(after.Modes[0].ScrollBarFull, 1);
  EXPECT_EQ(after.Modes[0].ScrollBar, 1);
}

TEST_F(InterfaceView, TheButtonSetupRunsTheHostsSoftButtonsWithoutRedraw) {
  // Of the three modes, this is the one that leaves the soft-button control enabled.
  modes.Current = 1;
  Run([&](DlgInterface* d) {
    Press(d, DlgInterface::kSoftButtons);
    return IDCANCEL;
  });
  // Comparing the whole vector checks the number of calls and the argument 0 together.
  EXPECT_EQ(softHost.calls, std::vector<int>{0});
}

// ---------------------------------------------------------------------------
// The soft buttons

class SoftButtons : public layer_fixture::LayerDialogTest {
 protected:
  // The buttons are added in an order that differs from the expected list order, so a list that
  // was not sorted would fail. Action 3 is the odd one: it alone is hidden, and it alone gets no
  // small icon.
  SoftButtons() {
    for (int action : {1, 3, 7, 12, 2}) {
      ButtonPanelBase b;
      b.Val = action;
      b.Show = action == 3 ? 0 : 1;
      buttons.Add(b);
    }
    // Count covers the whole action table, so every action is a valid index although only four
    // entries are given an icon.
    icons.Count = res::kActionCount;
    for (int action : {1, 2, 12, 7}) {
      // Action 7 takes resource 417 instead of the icon of its table row. It needs a picture here
      // because the test counts pictures for buttons that the list leaves out.
      icons.Entries[action].Small =
          LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(action == 7 ? 417 : res::kActionTable[action].SmallIcon));
    }
  }
  // The result points into the array that the dialogs edit, so it shows their changes directly. It
  // is null for an action the constructor did not add, and the tests use it without a check.
  ButtonPanelBase* Button(int action) {
    for (int i = 0; i < buttons.Count(); ++i) {
      if (buttons.At(i)->Val == action) return buttons.At(i);
    }
    return nullptr;
  }
  // The dialog gets the addresses of buttons and icons, not copies, so a second Run in the same
  // test starts from what the first one left in the buttons.
  INT_PTR Run(int move, std::function<int(DlgSoftButtons*)> answer) {
    Answers()[DlgSoftButtons::kTemplateId] = [answer](CDialog* d) { return answer(static_cast<DlgSoftButtons*>(d)); };
    DlgSoftButtons dialog(&buttons, &icons, move);
    const INT_PTR result = dialog.DoModal();
    moveAfter = dialog.Move;
    return result;
  }
  static void Focus(DlgSoftButtons* d, int item) {
    // The list control reports a state change to its parent, which is how the dialog learns that
    // another button has the focus.
    d->List.SetItemState(item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  }
  static int Action(DlgSoftButtons* d, int item) {
    // Each line carries a pointer to its button as item data, so a line can be traced back to its
    // action although the list order differs from the array order.
    return reinterpret_cast<ButtonPanelBase*>(d->List.GetItemData(item))->Val;
  }

  ButtonPanelArray buttons;
  IconTable icons;
  // Neither 0 nor 1, so a value that no run has set cannot pass for a move flag.
  int moveAfter = -1;
};

TEST_F(SoftButtons, ListsTheBindableButtonsByNameWithTheirPictures) {
  std::vector<int> actions;
  std::vector<std::string> names;
  std::vector<int> images;
  int focused = -1, pictures = -1;
  bool shown = true, move = false;
  Run(1, [&](DlgSoftButtons* d) {
    for (int i = 0; i < d->List.GetItemCount(); ++i) {
      actions.push_back(Action(d, i));
      names.push_back(Utf16ToUtf8(d->List.GetItemText(i, 0).GetString()));
      LVITEMW item{};
      // GetItem fills only the fields that the mask names; without this flag iImage would stay 0
      // and look like a real picture.
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      d->List.GetItem(&item);
      images.push_back(item.iImage);
    }
    focused = d->List.GetNextItem(-1, LVNI_FOCUSED);
    pictures = d->Images.GetImageCount();
    shown = Checked(d, DlgSoftButtons::kShow);
    move = Checked(d, DlgSoftButtons::kMove);
    return IDCANCEL;
  });
  // Action 7 may not be put on a button; the rest in UTF-16 order of their
  // names ("Диалог ...", "Сдвинуть ...", "Увеличить ...", "Уменьшить ...").
  EXPECT_EQ(actions, (std::vector<int>{12, 3, 1, 2}));
  ResString name;
  EXPECT_EQ(names.front(), Utf16ToUtf8(GetActionName(name, 12)));
  EXPECT_EQ(pictures, 4) << "every button's small icon, 7's too";
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[1], -1) << "an action without a small icon has no picture";
  EXPECT_EQ(Button(3)->ImageIndex, -1);
  // The picture's index is kept in the button as well as in the list line, and the two have to
  // agree.
  EXPECT_EQ(images[0], Button(12)->ImageIndex);
  EXPECT_EQ(images[2], Button(1)->ImageIndex);
  EXPECT_EQ(images[3], Button(2)->ImageIndex);
  // The comparisons above would also hold if both sides were -1, so this loop demands real
  // pictures for actions 12, 1 and 2.
  for (int i : {0, 2, 3}) EXPECT_GE(images[i], 0) << i;
  EXPECT_EQ(focused, 0);
  EXPECT_TRUE(shown) << "the first item's button is shown";
  EXPECT_TRUE(move);
}

TEST_F(SoftButtons, ShowFollowsTheFocusedButtonAndOkTakesTheMoveFlag) {
  std::vector<bool> boxes;
  EXPECT_EQ(Run(0,
                [&](DlgSoftButtons* d) {
                  Focus(d, 1);  // action 3, hidden
                  boxes.push_back(Checked(d, DlgSoftButtons::kShow));
                  // The click acts on the focused line: Show of action 3 goes from 0 to 1 here,
                  // and Show of action 1 goes from 1 to 0 below. Action 12, focused at the start
                  // but never clicked, keeps its 1.
                  Click(d, DlgSoftButtons::kShow);
                  Focus(d, 2);  // action 1, shown
                  boxes.push_back(Checked(d, DlgSoftButtons::kShow));
                  Click(d, DlgSoftButtons::kShow);
                  boxes.push_back(Checked(d, DlgSoftButtons::kMove));
                  Click(d, DlgSoftButtons::kMove);
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(boxes, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Button(3)->Show, 1);
  EXPECT_EQ(Button(1)->Show, 0);
  EXPECT_EQ(Button(12)->Show, 1);
  EXPECT_EQ(moveAfter, 1);

  // Cancel keeps the move flag; what the boxes changed is in the opener's
  // copy, which it drops.
  EXPECT_EQ(Run(0,
                [&](DlgSoftButtons* d) {
                  // This run starts with Move at 0. The click checks the box, yet Cancel must
                  // leave Move at 0.
                  Click(d, DlgSoftButtons::kMove);
                  return IDCANCEL;
                }),
            IDCANCEL);
  EXPECT_EQ(moveAfter, 0);
}

TEST_F(SoftButtons, WithoutIconsTheListStaysEmpty) {
  int items = -1;
  // Registered by hand because Run passes the fixture's icon table, and this test needs a null
  // one.
  Answers()[DlgSoftButtons::kTemplateId] = [&](CDialog* d) {
    items = static_cast<DlgSoftButtons*>(d)->List.GetItemCount();
    // With no lines there is no focused button, so the click has nothing to change and must leave
    // every Show flag alone.
    Click(static_cast<CDialog*>(d), DlgSoftButtons::kShow);
    return IDOK;
  };
  DlgSoftButtons dialog(&buttons, nullptr, 1);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(items, 0);
  EXPECT_EQ(Button(1)->Show, 1) << "no focused button to change";
}

}  // namespace
