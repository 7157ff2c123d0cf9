// The base of the modal dialogs: the modal guard from construction to
// destruction, the interface font on the numbered controls by language set,
// and the input panel's setting change swallowed after the helper kept the
// dialog's place.
#include "dialogkit/system_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/frame_fonts.h"
#include "core/modal_guard.h"
#include "core/service_slot.h"
#include "core/shell_services.h"
#include "dialogkit/tests/dialogkit_test_util.h"
#include "platform/gdi/wingdi.h"
#include "platform/wm/ctl_static.h"

using namespace dktest;

namespace {

constexpr int kTemplate = 9104;
constexpr int kEdit = 1001;
constexpr int kButton = 1002;
// Both labels share this id, so it cannot single one out; the font test expects them to keep the
// template's font.
constexpr int kLabel = 0xFFFF;

const DialogItemTemplate kItems[] = {
    {kLabel, "STATIC", "Название:", WS_VISIBLE, 0, 4, 4, 80, 16},
    {kEdit, "EDIT", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 4, 22, 150, 20},
    {kLabel, "STATIC", "Тип:", WS_VISIBLE, 0, 4, 46, 80, 16},
    {kButton, "BUTTON", "Выбор", WS_VISIBLE | WS_TABSTOP, 0, 4, 64, 80, 22},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 100, 64, 50, 22},
};
// The template names a font of its own, which gives the controls a font to keep when the interface
// font is not applied.
const DialogTemplate kDialog = {"Объект", WS_POPUP | WS_CAPTION, 0, 20, 150, 180, 100, "MS Sans Serif", 8,
                                kItems,   std::size(kItems)};
const ResourceItem kResources[] = {DialogItem(kTemplate, kDialog)};

// A dialog of the system as the later ones are written: an optional
// raising of the input panel at the end of its opening.
class TestDialog : public SystemDialog {
 public:
  explicit TestDialog(Fonts fonts = Fonts::Interface, bool raisePanel = false)
      : SystemDialog(kTemplate, nullptr, fonts), raisePanel_(raisePanel) {}
  // The panel is raised last because Init remembers the place the dialog has at that moment, and
  // the panel's changes are answered with that place.
  BOOL OnInitDialog() override {
    SystemDialog::OnInitDialog();
    if (raisePanel_) GetDlgHelper().Init(this, 1);
    return TRUE;
  }
  // Notes only the changes that get past SystemDialog::WindowProc, so an empty list means the
  // change was swallowed before any handler saw it.
  void OnSettingChange(UINT flags, LPCWSTR section) override {
    settingChanges.push_back(flags);
    SystemDialog::OnSettingChange(flags, section);
  }
  std::vector<UINT> settingChanges;

 private:
  bool raisePanel_;
};

// Answers modal runs with a function of the test.
std::function<int(CDialog*)>& Answer() {
  static std::function<int(CDialog*)> answer;
  return answer;
}
// Stands in for the modal loop: the answer runs while the dialog is open and its return value
// becomes the result. With no answer set the run is cancelled.
int AnswerHook(CDialog* dialog, UINT) { return Answer() ? Answer()(dialog) : IDCANCEL; }

// The frame's fonts as the shell reports them.
class FontServices : public ShellServices {
 public:
  // May be null, which stands for a shell without frame fonts.
  FrameFonts* GetFrameFonts() override { return fonts; }
  FrameFonts* fonts = nullptr;
};

class SystemDialogTest : public DialogKitTest {
 protected:
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    previousHook_ = SetModalDialogHook(&AnswerHook);
    // The guard's count is shared by the whole program, so each test starts it from zero.
    ModalGuard::Reset();
  }
  void TearDown() override {
    SetModalDialogHook(previousHook_);
    // The answers capture locals of the test body by reference, so they must not outlive it.
    Answer() = nullptr;
    // The dialogs are locals of the test bodies and are gone by now; a count other than 0 means
    // that entries and leaves did not balance.
    EXPECT_EQ(ModalGuard::Count(), 0);
  }
  RECT Place(CWnd* w) {
    RECT r{};
    w->GetWindowRect(&r);
    return r;
  }

 private:
  ModalDialogHook previousHook_ = nullptr;
};

TEST_F(SystemDialogTest, GuardCountsADialogFromConstructionToDestruction) {
  {
    TestDialog never;
    EXPECT_EQ(ModalGuard::Count(), 1) << "no window was ever made";
    EXPECT_TRUE(ModalGuard::IsOpen());
  }
  EXPECT_EQ(ModalGuard::Count(), 0);

  // Nested: a dialog run from a dialog's run.
  int inside = 0, outerWhileInner = 0, depth = 0;
  // The same answer serves both runs. Depth is 0 for the outer dialog, which then runs the inner
  // one, and 1 when the inner dialog gets here.
  Answer() = [&](CDialog* d) {
    if (depth > 0) {
      inside = ModalGuard::Count();
      return IDOK;
    }
    ++depth;
    outerWhileInner = ModalGuard::Count();
    // The inner object adds its own entry: the count is 1 before it is constructed and 2 during
    // its run.
    SystemDialog inner(kTemplate, d);
    inner.DoModal();
    --depth;
    return IDOK;
  };
  {
    TestDialog outer;
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(ModalGuard::Count(), 1) << "the run is over, the object is not";
  }
  EXPECT_EQ(outerWhileInner, 1);
  EXPECT_EQ(inside, 2);

  // A run that cannot make its window still leaves once.
  {
    // No template has this id, so DoModal fails with -1; the guard entry still belongs to the
    // object and lasts until the scope ends.
    SystemDialog missing(9999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_EQ(ModalGuard::Count(), 1);
  }
}

TEST_F(SystemDialogTest, NumberedControlsTakeTheInterfaceFontOutsideLanguageSetOne) {
  FrameFonts fonts;
  LOGFONTW lf{};
  lf.lfHeight = -13;
  // Seven characters are the six letters of the name and its terminating zero.
  std::copy_n(u"Tahoma", 7, lf.lfFaceName);
  fonts.fonts[0].Attach(CreateFontIndirectW(&lf));
  ASSERT_NE(fonts.fonts[0].Get(), nullptr);
  FontServices services;
  // Puts the services in the slot for this test only, so that the dialogs find the fonts made
  // above.
  ScopedService<ShellServices> installed(&services);
  // The language set is global; it is saved here and put back after the last case.
  const int langSet = GetLangSet();
  // The numbered controls get the interface font only when three things hold together: a language
  // set other than 1, a dialog that leaves its fonts to the base, and frame fonts being there.
  struct Case {
    const char* name;
    int langSet;
    SystemDialog::Fonts fonts;
    bool frameFonts;
    bool numberedGetIt;
  } cases[] = {
      {"language set 1 keeps the template's fonts", 1, SystemDialog::Fonts::Interface, true, false},
      {"language set 2", 2, SystemDialog::Fonts::Interface, true, true},
      {"language set 3", 3, SystemDialog::Fonts::Interface, true, true},
      {"a dialog with fonts of its own", 2, SystemDialog::Fonts::Own, true, false},
      {"no frame fonts", 2, SystemDialog::Fonts::Interface, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLangSet(c.langSet);
    services.fonts = c.frameFonts ? &fonts : nullptr;
    std::vector<std::string> seen;
    Answer() = [&](CDialog* d) {
      // Walks the dialog's children in the order of the template and notes each one's id and
      // whether its font is the interface font, another one or none.
      for (HWND child = ::GetWindow(d->m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0));
        seen.push_back(std::to_string(::GetDlgCtrlID(child)) + (font == fonts.fonts[0].Get() ? " interface" : "") +
                       (font == nullptr ? " none" : ""));
      }
      return IDOK;
    };
    TestDialog dialog(c.fonts);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::string numbered = c.numberedGetIt ? " interface" : "";
    // The labels appear as plain 65535 in every case: they never take the interface font, and they
    // are not without a font either.
    EXPECT_EQ(seen, (std::vector<std::string>{"65535", "1001" + numbered, "65535", "1002" + numbered, "1" + numbered}));
  }
  SetLangSet(langSet);
}

TEST_F(SystemDialogTest, DialogOpenedOverThePanelReturnsToItsPlaceWhenThePanelGoes) {
  // The panel is already up when the dialog opens.
  wm::ShowInputPanel(true);
  RECT opened{}, moved{}, back{};
  std::vector<UINT> changes;
  Answer() = [&](CDialog* d) {
    opened = Place(d);
    // The shell pushes the dialog up over the panel.
    d->MoveWindow(opened.left, opened.top - 60, opened.right - opened.left, opened.bottom - opened.top);
    moved = Place(d);
    // The change reaches the dialog while this call runs, so the place read next is already the
    // restored one.
    wm::ShowInputPanel(false);
    back = Place(d);
    // The cast holds because this test runs only TestDialog objects.
    changes = static_cast<TestDialog*>(d)->settingChanges;
    return IDOK;
  };
  {
    TestDialog dialog(SystemDialog::Fonts::Interface, true);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The run is over, but the helper lives as long as the dialog object and still knows the place
    // it remembered at the opening.
    ASSERT_NE(dialog.FindDlgHelper(), nullptr);
    EXPECT_EQ(dialog.FindDlgHelper()->GetLeft(), opened.left);
    EXPECT_EQ(dialog.FindDlgHelper()->GetTop(), opened.top);
  }
  EXPECT_EQ(moved.top, opened.top - 60);
  EXPECT_EQ(back.left, opened.left);
  EXPECT_EQ(back.top, opened.top);
  EXPECT_TRUE(changes.empty()) << "the panel's change went no further than the dialog";

  // Raised by the dialog, forced down when it goes.
  Answer() = [&](CDialog*) {
    EXPECT_TRUE(wm::IsInputPanelShown());
    return IDOK;
  };
  { TestDialog(SystemDialog::Fonts::Interface, true).DoModal(); }
  // The temporary dialog was destroyed at the end of its statement, and its helper with it, which
  // forced the panel down.
  EXPECT_FALSE(wm::IsInputPanelShown());
  EXPECT_EQ(shell::GetSipPreference(), SIP_FORCEDOWN);
}

TEST_F(SystemDialogTest, WithoutAHelperThePanelsChangeIsSwallowedAndTheDialogStays) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create(kTemplate));
  dialog.MoveWindow(10, 30, 180, 100);
  wm::ShowInputPanel(true);
  // Moves the dialog while the panel is up; with no helper to remember the earlier top of 30, it
  // stays at 5 when the panel goes.
  dialog.MoveWindow(10, 5, 180, 100);
  wm::ShowInputPanel(false);
  EXPECT_EQ(Place(&dialog).top, 5);
  // FindDlgHelper only looks. GetDlgHelper would make a helper here, and the dialog would then
  // start keeping its place.
  EXPECT_EQ(dialog.FindDlgHelper(), nullptr);
  // Sent directly, the panel's change is answered with 0 by the dialog itself and does not reach
  // OnSettingChange.
  EXPECT_EQ(dialog.SendMessage(WM_SETTINGCHANGE, SPI_SETSIPINFO, 0), 0);
  EXPECT_TRUE(dialog.settingChanges.empty());
  // Other setting changes reach the dialog's handler.
  dialog.SendMessage(WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
  EXPECT_EQ(dialog.settingChanges, std::vector<UINT>{SETTINGCHANGE_RESET});
  dialog.DestroyWindow();
}

}  // namespace
