// The virtual keyboard: what its keys type in every layout and case, the
// whole text kept and the edit's own limit respected, the command keys,
// its place below (or above) its field with every key on the screen, and
// the edit that opens it on a double tap.
#include "ui/dialogs/keyboard_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/service_slot.h"
#include "dialogkit/keyboard_edit.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/templates.h"
#include "platform/shell/shell.h"
#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"

namespace {

// The id of the test's own template, which is registered beside the program's resources.
// AnswerHook treats every id other than the keyboard's as this dialog.
constexpr int kFieldDialog = 9150;
constexpr int kField = 1001;

// A dialog with one text field; the field's place is set per test.
DialogItemTemplate g_fieldItems[] = {
    {kField, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 4, 120, 22},
};
// The template refers to g_fieldItems by pointer, so a new x or y takes effect the next time the
// dialog opens. This is how a test moves the field, and why the fixture puts the position back.
DialogTemplate g_fieldDialog = {"Поле", WS_POPUP, 0, 0, 0, 240, 294, nullptr, 0, g_fieldItems, 1};
const ResourceItem kResources[] = {{ResKind::Dialog, kFieldDialog, &g_fieldDialog, sizeof g_fieldDialog}};

// What each modal run does: a function of the test per template.
std::function<int(CDialog*)>& FieldAnswer() {
  // The stored function often captures a test's locals by reference, so it must not outlive the
  // test. The fixture's destructor empties it, and the one below.
  static std::function<int(CDialog*)> answer;
  return answer;
}
std::function<int(CDialog*)>& KeyboardAnswer() {
  static std::function<int(CDialog*)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) {
  std::function<int(CDialog*)>& answer = id == DlgKeyboard::kTemplateId ? KeyboardAnswer() : FieldAnswer();
  // An unset answer ends the dialog with Cancel, so a run that a test did not prepare cannot hang.
  return answer ? answer(dialog) : IDCANCEL;
}

class FieldDialog : public CDialog {
 public:
  FieldDialog() : CDialog(kFieldDialog) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Subclassing sends the edit's messages through KeyboardEdit, which the double-tap test needs.
    // It has to wait until here because the control does not exist before the dialog's window is
    // made.
    Field.SubclassDlgItem(kField, this);
    return TRUE;
  }
  KeyboardEdit Field;
};

std::string Text(CWnd* wnd) {
  CString text;
  wnd->GetWindowText(text);
  return Utf16ToUtf8(text.GetString());
}

// The keyboard's layout and case are static and outlast each dialog, so the fixture resets them
// both before and after a test. The hook, the answers, the input panel and the shell state are put
// back as well, so that no test depends on the one before it.
class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    RegisterAppResources();
    RegisterResources(kResources, std::size(kResources));
    shell::ResetShellState();
    previousHook_ = SetModalDialogHook(&AnswerHook);
    DlgKeyboard::SetLayout(0);
    DlgKeyboard::SetCaps(0);
    g_fieldItems[0].x = 4;
    g_fieldItems[0].y = 4;
  }
  ~KeyboardTest() override {
    SetModalDialogHook(previousHook_);
    FieldAnswer() = nullptr;
    KeyboardAnswer() = nullptr;
    wm::ShowInputPanel(false);
    shell::ResetShellState();
    DlgKeyboard::SetLayout(0);
    DlgKeyboard::SetCaps(0);
  }

  // Opens the field dialog with the text in its field and runs the keyboard
  // on the field; work presses the keyboard's keys. The keyboard's result.
  int RunOnField(const std::u16string& text, const std::function<void(DlgKeyboard*, CEdit*)>& work, int limit = 0) {
    // Stays -1 if the field dialog never reaches its answer, so a run that did not happen cannot
    // look like an OK.
    int result = -1;
    FieldAnswer() = [&](CDialog* d) {
      auto* field = &static_cast<FieldDialog*>(d)->Field;
      // A limit of 0 means that the edit keeps its default limit.
      if (limit > 0) field->LimitText(limit);
      field->SetWindowText(text.c_str());
      // The captures by reference hold because both dialogs open and end within this call. The
      // field pointer is captured by value, as it is a local of the outer lambda.
      KeyboardAnswer() = [&, field](CDialog* k) {
        work(static_cast<DlgKeyboard*>(k), field);
        return DlgKeyboard::kKeyOk;
      };
      result = RunKeyboard(field, d);
      // Read while the field dialog is still open, since its window and the text in it are gone
      // after DoModal.
      fieldText_ = Text(field);
      return IDOK;
    };
    FieldDialog dialog;
    dialog.DoModal();
    return result;
  }

  display::HeadlessDriver driver;
  std::string fieldText_;

 private:
  ModalDialogHook previousHook_;
};

TEST_F(KeyboardTest, KeysTypeTheCharacterOfTheirLayoutAndCase) {
  // The keys are control ids pressed in order, and typed is the whole text they must give. Key
  // 1041, for instance, types "1" in layout 0 and "!" in its second case, while in layout 2 it
  // types "Ą" first and "1" in the second case.
  struct Case {
    int layout;
    int caps;
    int keys[4];
    const char* typed;
  } cases[] = {
      {0, 0, {1054, 1070, 1093, 1041}, "ЙА 1"}, {0, 1, {1054, 1047, 1041, 1088}, "Й&!Ю"},
      {1, 0, {1054, 1066, 1090, 1041}, "Q|`1"}, {1, 1, {1080, 1047, 1050, 1093}, "Z&) "},
      {2, 0, {1041, 1048, 1053, 1054}, "ĄŪŽQ"}, {2, 1, {1041, 1048, 1053, 1089}, "18=~"},
  };
  for (const Case& c : cases) {
    DlgKeyboard::SetLayout(c.layout);
    DlgKeyboard::SetCaps(c.caps);
    EXPECT_EQ(RunOnField(u"",
                         [&](DlgKeyboard* k, CEdit*) {
                           for (int key : c.keys) k->PressButton(key);
                         }),
              IDOK);
    EXPECT_EQ(fieldText_, c.typed) << c.layout << " " << c.caps;
  }
}

TEST_F(KeyboardTest, TheKeysShowTheirCaptionsAndTheLayoutAndCaseKeysRenewThem) {
  RunOnField(u"", [](DlgKeyboard* k, CEdit*) {
    auto caption = [k](int id) { return Text(k->GetDlgItem(id)); };
    EXPECT_EQ(caption(1054), "Й");
    EXPECT_EQ(caption(1047), "7");
    EXPECT_EQ(caption(DlgKeyboard::kKeyLayout), "Рус");
    k->PressButton(DlgKeyboard::kKeyCaps);
    // A button takes a single ampersand as the mark of an access key, so the caption doubles it.
    // The typed character is not doubled, as "Й&!Ю" in the test above shows.
    EXPECT_EQ(caption(1047), "&&") << "the button shows one ampersand";
    k->PressButton(DlgKeyboard::kKeyLayout);
    EXPECT_EQ(caption(1054), "Q");
    EXPECT_EQ(caption(DlgKeyboard::kKeyLayout), "Lat");
    k->PressButton(DlgKeyboard::kKeyLayout);
    // The case key pressed earlier is still in force, as changing the layout does not reset it.
    // Pressing it again brings back the first case, where this key shows "Ą".
    EXPECT_EQ(caption(1041), "1") << "Lit, second case";
    k->PressButton(DlgKeyboard::kKeyCaps);
    EXPECT_EQ(caption(1041), "Ą");
    k->PressButton(DlgKeyboard::kKeyLayout);
    EXPECT_EQ(caption(DlgKeyboard::kKeyLayout), "Рус") << "from the last layout back to the first";
  });
  // Three presses of the layout key go 0, 1, 2 and back to 0, and two presses of the case key
  // cancel out.
  EXPECT_EQ(DlgKeyboard::GetLayout(), 0);
  EXPECT_EQ(DlgKeyboard::GetCaps(), 0);
}

TEST_F(KeyboardTest, TheKeyTableAndTheStateStayInTheirRanges) {
  // The rows run from 0 to 57. A row outside them, on either side, gives control 0, and row 58 has
  // an empty caption, so neither reads past the table.
  EXPECT_EQ(DlgKeyboard::KeyCount(), 58);
  EXPECT_EQ(DlgKeyboard::KeyControl(39), DlgKeyboard::kKeyCaps);
  EXPECT_EQ(DlgKeyboard::KeyControl(57), DlgKeyboard::kKeyOk);
  EXPECT_EQ(DlgKeyboard::KeyControl(58), 0);
  EXPECT_EQ(DlgKeyboard::KeyControl(-1), 0);
  EXPECT_STREQ(Utf16ToUtf8(DlgKeyboard::KeyCaption(58)).c_str(), "");
  // Values out of range are brought to the nearest valid one: layout 7 becomes 2 and case -3
  // becomes 0. The captions checked below are therefore those of layout 2.
  DlgKeyboard::SetLayout(7);
  DlgKeyboard::SetCaps(-3);
  EXPECT_EQ(DlgKeyboard::GetLayout(), 2);
  EXPECT_EQ(DlgKeyboard::GetCaps(), 0);
  const char* lit[] = {"Ą", "Č", "Ę", "Ė", "Į", "Š", "Ų", "Ū"};
  for (int row = 0; row < 8; ++row) EXPECT_EQ(Utf16ToUtf8(DlgKeyboard::KeyCaption(row)), lit[row]);
  DlgKeyboard::SetCaps(1);
  for (int row = 0; row < 8; ++row) EXPECT_EQ(Utf16ToUtf8(DlgKeyboard::KeyCaption(row)), std::to_string(row + 1));
}

TEST_F(KeyboardTest, TheWholeTextIsEditedUpToTheFieldsOwnLimit) {
  // Long enough to show that nothing is cut off on the way: typing must give 201 characters and
  // backspace must leave 199.
  const std::u16string long200(200, u'ж');
  RunOnField(long200, [](DlgKeyboard* k, CEdit*) { k->PressButton(1054); });
  EXPECT_EQ(fieldText_, Utf16ToUtf8(long200) + "Й");
  RunOnField(long200, [](DlgKeyboard* k, CEdit*) { k->PressButton(DlgKeyboard::kKeyBack); });
  EXPECT_EQ(fieldText_, Utf16ToUtf8(long200.substr(0, 199)));
  // A field that holds its limit takes no more.
  RunOnField(
      u"abcde", [](DlgKeyboard* k, CEdit*) { k->PressButton(1054); }, 5);
  EXPECT_EQ(fieldText_, "abcde");
  RunOnField(
      u"abcd",
      [](DlgKeyboard* k, CEdit*) {
        // The first key brings "abcd" to the limit of 5, and the second must then be refused.
        k->PressButton(1054);
        k->PressButton(1055);
      },
      5);
  EXPECT_EQ(fieldText_, "abcdЙ");
}

TEST_F(KeyboardTest, DeleteEmptiesBackspaceStopsAtEmptyAndCommandKeysTypeNothing) {
  RunOnField(u"Лесная улица", [](DlgKeyboard* k, CEdit*) { k->PressButton(DlgKeyboard::kKeyDel); });
  EXPECT_EQ(fieldText_, "");
  RunOnField(u"", [](DlgKeyboard* k, CEdit*) { k->PressButton(DlgKeyboard::kKeyBack); });
  EXPECT_EQ(fieldText_, "");
  RunOnField(u"x", [](DlgKeyboard* k, CEdit* field) {
    k->PressButton(DlgKeyboard::kKeyCaps);
    k->PressButton(DlgKeyboard::kKeyLayout);
    EXPECT_EQ(Text(field), "x");
    // The typed character goes to the end, where the caret then stands.
    k->PressButton(1041);
    DWORD start = 0, end = 0;
    // Equal start and end mean a bare caret with nothing selected; 2 is the length of the new
    // text.
    field->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    // The focus is expected on the field, not on the keyboard's button, after a key is pressed.
    EXPECT_EQ(CWnd::GetFocus(), field);
  });
  EXPECT_EQ(fieldText_, "x!");
}

// Every key of the keyboard lies on the screen, above the input panel when
// it is up.
void ExpectKeysOnScreen(DlgKeyboard* k, int bottom, const std::string& where) {
  for (int row = 0; row < DlgKeyboard::KeyCount(); ++row) {
    RECT r{};
    k->GetDlgItem(DlgKeyboard::KeyControl(row))->GetWindowRect(&r);
    EXPECT_GE(r.left, 0) << where << " row " << row;
    EXPECT_GE(r.top, 0) << where << " row " << row;
    EXPECT_LE(r.right, 240) << where << " row " << row;
    EXPECT_LE(r.bottom, bottom) << where << " row " << row;
  }
}

TEST_F(KeyboardTest, ItOpensBelowItsFieldOrAboveItWithEveryKeyOnTheScreen) {
  // The last flag tells on which side the keyboard must open. A field at y 260 leaves too little
  // room above the screen's lower edge at 320, so the keyboard goes above it; with the input panel
  // up, a field at 140 is already too low.
  struct Case {
    const char* name;
    int x;
    int y;
    bool panel;
    bool below;
  } cases[] = {
      {"top left", 4, 4, false, true},
      {"right edge", 200, 4, false, true},
      {"screen bottom", 4, 260, false, false},
      {"above the input panel", 4, 140, true, false},
  };
  for (const Case& c : cases) {
    g_fieldItems[0].x = c.x;
    g_fieldItems[0].y = c.y;
    // The panel must be up before the keyboard opens, since the place is chosen from the room left
    // then.
    if (c.panel) wm::ShowInputPanel(true);
    const int bottom = c.panel ? wm::GetInputPanelRect().top : 320;
    RunOnField(u"", [&](DlgKeyboard* k, CEdit* field) {
      RECT f{}, own{};
      field->GetWindowRect(&f);
      k->GetWindowRect(&own);
      if (c.below) {
        EXPECT_EQ(own.top, f.bottom + DlgKeyboard::kGap) << c.name;
      } else {
        EXPECT_EQ(own.bottom, f.top - DlgKeyboard::kGap) << c.name;
      }
      // The dialog stands at 0,0, so the field's x serves as a screen position. At x 4 the left
      // edges must match; at x 200 a keyboard wider than 40 pixels would pass 240, so its right
      // edge has to stand at 240.
      if (c.x + own.right - own.left <= 240) {
        EXPECT_EQ(own.left, f.left) << c.name;
      } else {
        EXPECT_EQ(own.right, 240) << c.name << ": shifted left to fit";
      }
      ExpectKeysOnScreen(k, bottom, c.name);
    });
    wm::ShowInputPanel(false);
  }
}

TEST_F(KeyboardTest, ADoubleTapOnTheFieldOpensTheKeyboardForIt) {
  VirtualKeyboard keyboard{&RunKeyboard};
  // Declared after the keyboard, so the slot lets go of it before it is destroyed.
  ScopedService<VirtualKeyboard> slot(&keyboard);
  int runs = 0;
  FieldAnswer() = [&](CDialog* d) {
    auto* field = &static_cast<FieldDialog*>(d)->Field;
    KeyboardAnswer() = [&](CDialog* k) {
      ++runs;
      // The keys are tapped where they show on the screen.
      for (int id : {1063, 1070, 1093, 1041}) {
        RECT r{};
        k->GetDlgItem(id)->GetWindowRect(&r);
        // The tap goes through the display driver to whatever lies at that point, so a covered or
        // misplaced key would fail here, though PressButton would not notice.
        driver.Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The time between taps keeps them single taps rather than halves of a double tap.
        driver.AdvanceTime(1000);
      }
      return DlgKeyboard::kKeyOk;
    };
    RECT f{};
    field->GetWindowRect(&f);
    driver.Tap(f.left + 10, f.top + 10);
    // No time passes between the two taps, so they make a double tap. The keyboard runs and closes
    // within this call, and the text is complete on the next line.
    driver.Tap(f.left + 10, f.top + 10);
    fieldText_ = Text(field);
    return IDOK;
  };
  FieldDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(fieldText_, "ЗА 1");
}

TEST_F(KeyboardTest, WithoutAKeyboardOrAFieldNothingOpens) {
  EXPECT_EQ(RunVirtualKeyboard(nullptr, nullptr), 2);
  // An edit without a window. The service is registered this time, so the missing window is the
  // only reason left for nothing to open.
  CEdit unmade;
  VirtualKeyboard keyboard{&RunKeyboard};
  ScopedService<VirtualKeyboard> slot(&keyboard);
  EXPECT_EQ(RunVirtualKeyboard(&unmade, nullptr), 2);
}

}  // namespace
