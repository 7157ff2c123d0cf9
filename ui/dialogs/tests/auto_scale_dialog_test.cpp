// The automatic scale dialog: the rows shown from the table, OK's checks on
// a copy (a refused OK keeps the table in use as it was and the dialog
// open), Cancel, and the keyboard on the first speed field only.
#include "ui/dialogs/auto_scale_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modal_guard.h"
#include "core/service_slot.h"
#include "res/strings_ui.h"
#include "ui/dialogs/tests/layer_dialog_fixture.h"

namespace {

using layer_fixture::Answers;
using layer_fixture::Boxes;

// Takes a copy, so a later comparison still sees the rows as they were before the dialog ran.
std::vector<SpeedScaleEntry> Entries(const SpeedScaleTable& table) {
  return std::vector<SpeedScaleEntry>(table.begin(), table.end());
}
// Compares Speed and Scale exactly, without a tolerance; the entry's middle member is not looked
// at.
bool Same(const std::vector<SpeedScaleEntry>& a, const std::vector<SpeedScaleEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].Speed != b[i].Speed || a[i].Scale != b[i].Scale) return false;
  }
  return true;
}
std::string Text(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItem(id)->GetWindowText(text);
  return Utf16ToUtf8(text.GetString());
}
int Checked(CWnd* dialog, int id) {
  return dialog->GetDlgItem(id)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// Gives each test a default table with the switch on, and replaces the modal and message box hooks
// so that dialogs are answered by code and box texts are recorded.
class AutoScale : public ::testing::Test {
 protected:
  AutoScale() {
    RegisterAppResources();
    shell::ResetShellState();
    previousHook_ = SetModalDialogHook(&layer_fixture::AnswerHook);
    previousBox_ = SetMessageBoxHook(&Boxes::Hook);
    Boxes::Texts().clear();
    table.SetDefaults();
    table.Use = 1;
  }
  // The hooks go back first, then the answers are dropped, since their lambdas refer to locals of
  // a test that has ended. The last check catches a dialog that left the modal guard counted.
  ~AutoScale() override {
    SetModalDialogHook(previousHook_);
    SetMessageBoxHook(previousBox_);
    Answers().clear();
    wm::ShowInputPanel(false);
    shell::ResetShellState();
    EXPECT_EQ(ModalGuard::Count(), 0);
  }

  // Runs the dialog on the table; work answers it.
  INT_PTR Run(std::function<int(DlgAutoScale*)> work) {
    // The answer is filed under the template id, which is what makes the downcast valid. Returning
    // IDOK from work goes through the dialog's own OK handling, as the tests that expect changed
    // rows rely on.
    Answers()[DlgAutoScale::kTemplateId] = [work](CDialog* d) { return work(static_cast<DlgAutoScale*>(d)); };
    DlgAutoScale dialog;
    dialog.Table = &table;
    return dialog.DoModal();
  }
  // Speed and scale ids alternate, two to a row: row 3 uses kFirstRow + 6 and kFirstRow + 7.
  static void Type(DlgAutoScale* d, int row, const char16_t* speed, const char16_t* scale) {
    d->SetDlgItemText(DlgAutoScale::kFirstRow + 2 * row, speed);
    d->SetDlgItemText(DlgAutoScale::kFirstRow + 2 * row + 1, scale);
  }

  // Members are built before the constructor's body and destroyed after the destructor's, so the
  // driver is there for both the shell resets.
  display::HeadlessDriver driver;
  SpeedScaleTable table;

 private:
  ModalDialogHook previousHook_ = nullptr;
  MessageBoxHook previousBox_ = nullptr;
};

TEST_F(AutoScale, OpensWithTheTablesRowsTheSwitchAndThePanelUp) {
  std::vector<std::string> shown;
  int use = -1;
  bool focused = false, panelUp = false;
  Run([&](DlgAutoScale* d) {
    // Reads the fields in id order, so the list alternates speed and scale. Everything is gathered
    // while the controls exist and compared after the run.
    for (int id = DlgAutoScale::kFirstRow; id < DlgAutoScale::kFirstRow + 2 * DlgAutoScale::kRows; ++id) {
      shown.push_back(Text(d, id));
    }
    use = Checked(d, DlgAutoScale::kUse);
    focused = CWnd::GetFocus() == &d->FirstSpeed;
    panelUp = wm::IsInputPanelShown();
    return IDCANCEL;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"30", "1.000", "60", "2.000", "90", "3.000", "120", "4.000"}));
  EXPECT_EQ(use, 1);
  EXPECT_TRUE(focused) << "the first speed has the focus";
  EXPECT_TRUE(panelUp);
  EXPECT_FALSE(wm::IsInputPanelShown()) << "forced down when the dialog goes";

  // A shorter table leaves the rows it lacks empty.
  table.Free();
  // One entry against four rows: 1.25 is shown with three decimals as 1.250, and the second row
  // has nothing to show.
  table.Append(SpeedScaleEntry{40, 0, 1.25});
  table.Use = 0;
  shown.clear();
  Run([&](DlgAutoScale* d) {
    for (int id : {1276, 1277, 1278, 1279}) shown.push_back(Text(d, id));
    use = Checked(d, DlgAutoScale::kUse);
    return IDCANCEL;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"40", "1.250", "", ""}));
  EXPECT_EQ(use, 0);
}

// Speeds must rise strictly up to the last used row, and each used row needs a scale above 0. Zero
// or empty speeds pass only as a tail: 30, 60, 0, empty is accepted, while 30, 0, 90, 120 is
// refused because used rows follow the zero.
TEST_F(AutoScale, OkTakesTheRowsOnlyWhenTheSpeedsRiseAndTheirScalesArePositive) {
  struct Case {
    const char* name;
    const char16_t* rows[4][2];
    const TextEntry* refusal;  // none: accepted
    std::vector<SpeedScaleEntry> taken;
  } cases[] = {
      {"rising", {{u"30", u"1"}, {u"60", u"2"}, {u"90", u"3"}, {u"120", u"4.5"}}, nullptr,
       {{30, 0, 1.0}, {60, 0, 2.0}, {90, 0, 3.0}, {120, 0, 4.5}}},
      {"a lower speed after a higher", {{u"30", u"1"}, {u"60", u"2"}, {u"90", u"3"}, {u"50", u"4"}},
       &txt::kSpeedsMustRise, {}},
      {"a zero speed before the last", {{u"30", u"1"}, {u"0", u"2"}, {u"90", u"3"}, {u"120", u"4"}},
       &txt::kSpeedsMustRise, {}},
      {"an empty speed before the last", {{u"30", u"1"}, {u"", u"2"}, {u"90", u"3"}, {u"120", u"4"}},
       &txt::kSpeedsMustRise, {}},
      {"equal speeds", {{u"30", u"1"}, {u"30", u"2"}, {u"", u""}, {u"", u""}}, &txt::kSpeedsMustRise, {}},
      {"unused rows at the end keep scale 0", {{u"30", u"1"}, {u"60", u"2"}, {u"0", u""}, {u"", u""}}, nullptr,
       {{30, 0, 1.0}, {60, 0, 2.0}, {0, 0, 0.0}, {0, 0, 0.0}}},
      {"no speed at all", {{u"", u""}, {u"", u""}, {u"", u""}, {u"", u""}}, nullptr,
       {{0, 0, 0.0}, {0, 0, 0.0}, {0, 0, 0.0}, {0, 0, 0.0}}},
      {"an empty scale in a used row", {{u"30", u"1"}, {u"60", u""}, {u"", u""}, {u"", u""}},
       &txt::kScaleMustBePositive, {}},
      {"a zero scale in the only used row", {{u"30", u"0"}, {u"", u""}, {u"", u""}, {u"", u""}},
       &txt::kScaleMustBePositive, {}},
      {"a negative scale", {{u"30", u"1"}, {u"60", u"-2"}, {u"90", u"3"}, {u"", u""}}, &txt::kScaleMustBePositive,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted case rewrites the table, so each case starts again from the defaults.
    table.SetDefaults();
    table.Use = 1;
    const std::vector<SpeedScaleEntry> before = Entries(table);
    Boxes::Texts().clear();
    // Starts as true so that a refused case passes only if the lambda really ran and found the
    // dialog open.
    bool ended = true;
    const INT_PTR result = Run([&](DlgAutoScale* d) {
      for (int row = 0; row < 4; ++row) Type(d, row, c.rows[row][0], c.rows[row][1]);
      // The switch is turned off in each case to show that Use travels with the rows: 0 after an
      // accepted OK, still 1 after a refused one.
      d->GetDlgItem(DlgAutoScale::kUse)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
      d->PressButton(IDOK);
      ended = d->IsEnded();
      return IDCANCEL;  // a refused OK: the user gives up
    });
    if (c.refusal == nullptr) {
      EXPECT_TRUE(ended);
      // The press had already ended the dialog with IDOK, so the IDCANCEL returned afterwards has
      // no effect.
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(Boxes::Texts().empty());
      EXPECT_TRUE(Same(Entries(table), c.taken));
      EXPECT_EQ(table.Use, 0);
    } else {
      EXPECT_FALSE(ended) << "the dialog stays open";
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(Boxes::Texts(), (std::vector<std::string>{Utf16ToUtf8(c.refusal->fallback)}));
      EXPECT_TRUE(Same(Entries(table), before)) << "the table in use is unchanged";
      EXPECT_EQ(table.Use, 1);
    }
  }
}

TEST_F(AutoScale, ARefusedOkCanBeMendedAndCancelChangesNothing) {
  const std::vector<SpeedScaleEntry> before = Entries(table);
  // The edits are left in the controls without an OK, so neither the row nor the switch may reach
  // the table.
  EXPECT_EQ(Run([&](DlgAutoScale* d) {
              Type(d, 3, u"50", u"4");
              d->GetDlgItem(DlgAutoScale::kUse)->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
              return IDCANCEL;
            }),
            IDCANCEL);
  EXPECT_TRUE(Same(Entries(table), before));
  EXPECT_EQ(table.Use, 1);

  // Speeds 30, 60, 90, 50 are refused first; the same open dialog then accepts 150 in the last
  // row.
  EXPECT_EQ(Run([&](DlgAutoScale* d) {
              Type(d, 3, u"50", u"4");
              d->PressButton(IDOK);
              EXPECT_FALSE(d->IsEnded());
              Type(d, 3, u"150", u"6");
              return IDOK;
            }),
            IDOK);
  EXPECT_EQ(table.At(3)->Speed, 150);
  EXPECT_DOUBLE_EQ(table.At(3)->Scale, 6.0);
  // One box only, from the refused press; the second OK raised none.
  EXPECT_EQ(Boxes::Texts().size(), 1u);
}

TEST_F(AutoScale, EntriesBeyondTheRowsAreKeptAndChecked) {
  // A fifth entry, one more than the dialog has rows for. The defaults end at 120, so 150
  // continues the rise.
  table.Append(SpeedScaleEntry{150, 0, 5.0});
  // The fifth entry stays as it was when the rows pass.
  EXPECT_EQ(Run([](DlgAutoScale*) { return IDOK; }), IDOK);
  ASSERT_EQ(table.Count(), 5);
  EXPECT_EQ(table.At(4)->Speed, 150);
  // A fourth row above it breaks the rise.
  EXPECT_EQ(Run([](DlgAutoScale* d) {
              // With 200 in the fourth row the unseen fifth entry, 150, is lower, so the check
              // must cover entries that have no row.
              Type(d, 3, u"200", u"4");
              d->PressButton(IDOK);
              return d->IsEnded() ? IDOK : IDCANCEL;
            }),
            IDCANCEL);
  EXPECT_EQ(table.At(3)->Speed, 120);
}

// A double tap on the first speed opens the keyboard; on the other fields
// it does not.
int g_keyboardRuns = 0;
// The keyboard service takes a plain function, which cannot capture, hence the global counter.
int CountKeyboard(CWnd* /*target*/, CWnd* /*parent*/) {
  ++g_keyboardRuns;
  return 2;
}

TEST_F(AutoScale, OnlyTheFirstSpeedOpensTheKeyboard) {
  VirtualKeyboard keyboard{&CountKeyboard};
  ScopedService<VirtualKeyboard> slot(&keyboard);
  std::vector<int> runs;
  Run([&](DlgAutoScale* d) {
    for (int id : {1276, 1277, 1278}) {
      // Cleared for each field, so that a run opened by one is not counted for the next.
      g_keyboardRuns = 0;
      RECT r{};
      d->GetDlgItem(id)->GetWindowRect(&r);
      // Two taps on one spot, 5 pixels inside the field's corner in screen coordinates, make the
      // double tap.
      driver.Tap(r.left + 5, r.top + 5);
      driver.Tap(r.left + 5, r.top + 5);
      runs.push_back(g_keyboardRuns);
    }
    return IDCANCEL;
  });
  // A double tap opens the keyboard once, not once per tap.
  EXPECT_EQ(runs, (std::vector<int>{1, 0, 0}));
}

}  // namespace
