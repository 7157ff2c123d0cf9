// The shell's dialogs: the about box, the map set chooser and the popup
// hint, and the modal guard with the taskbar.
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/map_set_dialog.h"
#include "app/startup_windows.h"
#include "app/tests/app_test_util.h"
#include "core/codepage.h"
#include "core/frame_fonts.h"
#include "core/modal_guard.h"
#include "core/resstring.h"
#include "core/service_slot.h"
#include "core/shell_services.h"
#include "platform/fw/controls.h"
#include "platform/wm/ctl_listbox.h"
#include "res/strings_app.h"

using namespace apptest;

namespace {

// What the about box showed while it was open, copied out because its controls are gone once the
// modal call returns. The -1 starting values differ from the expected ones, so a field never
// filled in fails its check.
struct AboutSeen {
  std::u16string version, mapName;
  std::vector<std::u16string> lines;
  int extent = -1;
  int guard = 0;
  RECT picture{}, versionRect{}, nameRect{}, list{};
  bool hasPicture = false;
  LRESULT sipAnswer = -1;
};

// The child's rectangle in the dialog's client coordinates, so positions compare regardless of
// where the dialog stands. A missing control gives an empty rectangle.
RECT ChildRect(CWnd* dialog, int id) {
  RECT r{};
  CWnd* w = dialog->GetDlgItem(id);
  if (w == nullptr) return r;
  w->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r;
}

// Installs the answer that runs while a dialog is open. It keeps the pointer, so seen must outlive
// the modal call. A dialog other than the about box is cancelled.
void WatchAbout(AboutSeen* seen) {
  Answers().answer = [seen](CDialog* dialog, UINT id) -> int {
    if (id != DlgAbout::kTemplateId) return IDCANCEL;
    auto* about = dynamic_cast<DlgAbout*>(dialog);
    CString text;
    about->GetDlgItem(DlgAbout::kVersionId)->GetWindowText(text);
    seen->version = text.str();
    about->GetDlgItem(DlgAbout::kMapNameId)->GetWindowText(text);
    seen->mapName = text.str();
    CListBox list;
    // Borrows the dialog's list box through a local wrapper. It has to be unsubclassed before the
    // wrapper goes out of scope, as the dialog still uses the control.
    list.SubclassDlgItem(DlgAbout::kTextListId, about);
    for (int i = 0; i < list.GetCount(); ++i) {
      list.GetText(i, text);
      seen->lines.push_back(text.str());
    }
    seen->extent = list.GetHorizontalExtent();
    list.UnsubclassWindow();
    seen->guard = ModalGuard::Count();
    seen->picture = ChildRect(about, DlgAbout::kPictureId);
    seen->versionRect = ChildRect(about, DlgAbout::kVersionId);
    seen->nameRect = ChildRect(about, DlgAbout::kMapNameId);
    seen->list = ChildRect(about, DlgAbout::kTextListId);
    seen->hasPicture = about->Picture != nullptr;
    // Sent while the box is open; the answer 0 shows that the input panel's change was swallowed.
    seen->sipAnswer = about->SendMessage(WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    return IDOK;
  };
}

class AboutTest : public ShellTest {};

TEST_F(AboutTest, WithoutAMapSet) {
  AboutSeen seen;
  WatchAbout(&seen);
  app.OnAppAbout();
  EXPECT_EQ(Answers().seen, std::vector<UINT>{100});
  EXPECT_EQ(seen.version, txt::kVersionLine.fallback);
  EXPECT_EQ(seen.mapName, u"");
  EXPECT_EQ(seen.guard, 1);
  // The guard is held only while the dialog object lives, so it is back at 0 after the call.
  EXPECT_EQ(ModalGuard::Count(), 0);
  // The about text line by line, empty lines included.
  ResString text;
  text.Load(txt::kAboutText);
  std::vector<std::u16string> lines;
  std::u16string all = text.GetText();
  std::size_t start = 0;
  // Splits at line feeds and keeps empty pieces: "a\n\nb" gives "a", "" and "b". The piece after
  // the last line feed is added below the loop.
  for (std::size_t end; (end = all.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
    lines.push_back(all.substr(start, end - start));
  }
  lines.push_back(all.substr(start));
  EXPECT_EQ(seen.lines, lines);
  // Makes sure the text really has an empty line; without one, the comparison above would not show
  // that empty lines are kept.
  EXPECT_NE(std::find(lines.begin(), lines.end(), u""), lines.end());
  EXPECT_EQ(seen.extent, 100);
  EXPECT_EQ(seen.sipAnswer, 0);
  // The lines below the picture, one under the other.
  EXPECT_TRUE(seen.hasPicture);
  EXPECT_EQ(seen.versionRect.top, seen.picture.bottom);
  EXPECT_EQ(seen.nameRect.top, seen.versionRect.bottom);
  // The gap is half the height of the name line, so a name 16 pixels high puts the list 8 pixels
  // below it.
  EXPECT_EQ(seen.list.top, seen.nameRect.bottom + (seen.nameRect.bottom - seen.nameRect.top) / 2);
}

TEST_F(AboutTest, NamesTheOpenMapSetAndIsReachedFromTheMenu) {
  StartOnMap(u"Тест 7");
  AboutSeen seen;
  WatchAbout(&seen);
  // Sent to the frame and not to the application object, so the command's way from the frame to
  // the handler is tested too.
  frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  EXPECT_EQ(Answers().seen, std::vector<UINT>{100});
  EXPECT_EQ(seen.mapName, u"Тест 7");
  // Always enabled.
  BOOL enabled = FALSE;
  // enabled starts as FALSE, so the check passes only if the query sets it.
  QueryCommandState(frame, ID_APP_ABOUT, &enabled, nullptr);
  EXPECT_TRUE(enabled);
}

class MapChooserTest : public AppTest {};

TEST_F(MapChooserTest, EntriesSelectionAndResult) {
  const std::vector<CString> entries = {u"Первая-'\\a\\config.cdf'", u"Вторая-'\\b\\config.cdf'",
                                        CString(std::u16string(300, u'д').c_str())};
  struct Case {
    const char* name;
    int preselected;
    // -2 stands for "do not touch" because -1 already means no selection.
    int select;  // what the user selects before pressing (-2: leave it)
    int button;
    INT_PTR result;
    int chosen;
  } cases[] = {
      {"preselected kept", 1, -2, IDOK, IDOK, 1},
      {"another chosen", 1, 2, IDOK, IDOK, 2},
      {"OK without a selection", -1, -2, IDOK, IDOK, -1},
      {"preselection out of range", 7, -2, IDOK, IDOK, -1},
      {"cancel", 0, -2, IDCANCEL, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting values outside the expected results, so an answer that never ran is noticed.
    int shown = -5, extent = -1, guard = 0, count = 0;
    std::vector<LPARAM> data;
    Answers().answer = [&](CDialog* dialog, UINT id) -> int {
      EXPECT_EQ(id, 184u);
      auto* d = dynamic_cast<DlgMapOpen*>(dialog);
      shown = d->List.GetCurSel();
      extent = d->List.GetHorizontalExtent();
      count = d->List.GetCount();
      // Each row's item data is the index of its entry, 0 to 2 here.
      for (int i = 0; i < count; ++i) data.push_back(d->List.GetItemData(i));
      guard = ModalGuard::Count();
      if (c.select != -2) d->List.SetCurSel(c.select);
      return c.button;
    };
    int chosen = -9;
    INT_PTR result = 0;
    {
      // The inner block destroys the dialog before the guard is counted again. The guard is taken
      // by the constructor, so the count is 1 even before DoModal.
      DlgMapOpen dialog;
      EXPECT_EQ(ModalGuard::Count(), 1);
      dialog.Entries = &entries;
      dialog.Selected = c.preselected;
      result = dialog.DoModal();
      chosen = dialog.Selected;
    }
    EXPECT_EQ(ModalGuard::Count(), 0);
    EXPECT_EQ(guard, 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(data, (std::vector<LPARAM>{0, 1, 2}));
    // A preselection outside the list, such as 7 with three entries, shows as no selection.
    EXPECT_EQ(shown, c.preselected >= 0 && c.preselected < 3 ? c.preselected : -1);
    EXPECT_EQ(extent, 2048);
    EXPECT_EQ(result, c.result);
    // Cancelling leaves Selected as it was passed in, 0 in the last case, while OK replaces the
    // out-of-range 7 by -1.
    EXPECT_EQ(chosen, c.chosen);
  }
}

// Entries is left unset; the chooser must still open, and OK then reports no selection.
TEST_F(MapChooserTest, NoEntriesGiveAnEmptyList) {
  int count = -1;
  Answers().answer = [&](CDialog* dialog, UINT) -> int {
    count = dynamic_cast<DlgMapOpen*>(dialog)->List.GetCount();
    return IDOK;
  };
  DlgMapOpen dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(dialog.Selected, -1);
}

// The shell's fonts without a main frame.
class FontServices : public ShellServices {
 public:
  // Answers with whatever the test put in fonts; null stands for a shell without frame fonts.
  FrameFonts* GetFrameFonts() override { return fonts; }
  FrameFonts* fonts = nullptr;
};

// The font is handed on only when the language set is not 1, the frame fonts exist and the dialog
// font in slot 0 exists. Each of the last three cases takes away one of these conditions.
TEST_F(MapChooserTest, ControlsTakeTheDialogFontOutsideLanguageSet1) {
  FrameFonts fonts;
  LOGFONTW lf{};
  lf.lfHeight = -13;
  fonts.fonts[0].Attach(CreateFontIndirectW(&lf));
  ASSERT_NE(fonts.fonts[0].Get(), nullptr);
  FontServices services;
  ShellServices* previous = InstallService<ShellServices>(&services);
  const int langSet = GetLangSet();
  struct Case {
    const char* name;
    int langSet;
    bool frameFonts;
    bool dialogFont;
    bool given;
  } cases[] = {
      {"language set 2", 2, true, true, true},
      {"language set 3", 3, true, true, true},
      {"language set 1 keeps the template's fonts", 1, true, true, false},
      {"no frame fonts", 2, false, true, false},
      {"no dialog font", 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLangSet(c.langSet);
    services.fonts = c.frameFonts ? &fonts : nullptr;
    // Detach empties the holder without deleting the font, so the same handle can be attached
    // again after the case.
    HFONT kept = c.dialogFont ? nullptr : fonts.fonts[0].Detach();
    std::vector<UINT> ids;
    std::vector<bool> withFont;
    Answers().answer = [&](CDialog* dialog, UINT) -> int {
      // The list and the buttons with ids 1 and 2, which are IDOK and IDCANCEL. A missing control
      // records 0 and so fails the id check.
      for (UINT id : {static_cast<UINT>(DlgMapOpen::kListId), 1u, 2u}) {
        CWnd* control = dialog->GetDlgItem(static_cast<int>(id));
        ids.push_back(control != nullptr ? id : 0);
        const HFONT now = control != nullptr
                              ? reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT))
                              : nullptr;
        // The null test matters when slot 0 is empty: a control without a font would otherwise
        // equal the empty holder and count as given.
        withFont.push_back(now != nullptr && now == fonts.fonts[0].Get());
      }
      return IDCANCEL;
    };
    {
      DlgMapOpen dialog;
      dialog.DoModal();
    }
    if (kept != nullptr) fonts.fonts[0].Attach(kept);
    EXPECT_EQ(ids, (std::vector<UINT>{static_cast<UINT>(DlgMapOpen::kListId), 1u, 2u}));
    EXPECT_EQ(withFont, std::vector<bool>(3, c.given));
  }
  // The language set and the services are global, so both are put back for the tests that follow.
  SetLangSet(langSet);
  InstallService<ShellServices>(previous);
}

// The guard counts living dialog objects and needs no window: two objects give 2, and leaving the
// inner block gives 1.
TEST_F(MapChooserTest, GuardHeldWithoutAWindow) {
  {
    DlgMapOpen outer;
    {
      DlgAbout inner;
      EXPECT_EQ(ModalGuard::Count(), 2);
      EXPECT_TRUE(ModalGuard::IsOpen());
    }
    EXPECT_EQ(ModalGuard::Count(), 1);
  }
  EXPECT_FALSE(ModalGuard::IsOpen());
  // A Leave without a matching Enter takes the count to -1, which still reads as not open. Reset
  // brings it back to 0 for later tests.
  ModalGuard::Leave();
  EXPECT_EQ(ModalGuard::Count(), -1);
  EXPECT_FALSE(ModalGuard::IsOpen());
  ModalGuard::Reset();
  EXPECT_EQ(ModalGuard::Count(), 0);
}

class HintTest : public AppTest {};

TEST_F(HintTest, HidesAfterItsDisplayTime) {
  PopupHint hint;
  ASSERT_TRUE(hint.CreateHint(nullptr));
  EXPECT_EQ(hint.DisplayTime, 3);
  // The timer beats at 1000, 2000 and so on after creation. Shown at 300, the count goes 3, 2, 1,
  // 0 by 3000, so the hint is visible at 3300; the beat at 4000 hides it before 4300.
  driver.AdvanceTime(300);  // off the timer's beat
  hint.ShowText(u"Садовая улица", 10, 50, 120);
  RECT r{};
  hint.GetWindowRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 18);
  CString text;
  hint.Text.GetWindowText(text);
  EXPECT_EQ(text, CString(u"Садовая улица"));
  driver.AdvanceTime(3000);
  EXPECT_TRUE(hint.IsWindowVisible());
  driver.AdvanceTime(1000);
  EXPECT_FALSE(hint.IsWindowVisible());
  EXPECT_EQ(hint.Remaining, -1);

  // A second text a second later starts the time again; width 0 keeps the
  // width.
  hint.ShowText(u"первая", 0, 0, 80);
  // The first text appears at 4300 and loses one second at 5000. Without the restart at 5300 the
  // hint would hide at 8000; with it, it is still visible at 8300 and hides at 9000.
  driver.AdvanceTime(1000);
  hint.ShowText(u"вторая", 5, 5, 0);
  hint.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 80);
  driver.AdvanceTime(3000);
  EXPECT_TRUE(hint.IsWindowVisible());
  driver.AdvanceTime(1000);
  EXPECT_FALSE(hint.IsWindowVisible());
  EXPECT_EQ(hint.SendMessage(WM_SETTINGCHANGE, SPI_SETSIPINFO, 0), 0);
}

TEST_F(HintTest, TextTakesTheInterfaceFontOutsideLanguageSet1) {
  FrameFonts fonts;
  LOGFONTW lf{};
  lf.lfHeight = -13;
  fonts.fonts[0].Attach(CreateFontIndirectW(&lf));
  FontServices services;
  services.fonts = &fonts;
  // Declared after services and fonts, so it is destroyed first and the previous services are back
  // before those two go.
  ScopedService<ShellServices> installed(&services);
  const int langSet = GetLangSet();
  for (int set : {1, 2}) {
    SetLangSet(set);
    PopupHint hint;
    ASSERT_TRUE(hint.CreateHint(nullptr));
    const auto font = reinterpret_cast<HFONT>(hint.Text.SendMessage(WM_GETFONT));
    // Set 2 must carry exactly the shared font and set 1 must not; the streamed number tells which
    // round failed.
    EXPECT_EQ(font == fonts.fonts[0].Get(), set == 2) << set;
  }
  SetLangSet(langSet);
}

// The modeless windows never count as open dialogs: the frame keeps its hint
// for the whole run, and the tick does its full work beside it.
class ModelessTest : public ShellTest {};

TEST_F(ModelessTest, FrameWithItsHintAndTheSplashHoldNoGuard) {
  StartOnMap();
  PopupHint* hint = frame->GetHint();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->m_hWnd, nullptr);
  frame->ShowHint(u"Садовая улица", 40, 80);
  // One second is within the display time of three, so the guard is counted while the hint is
  // really on screen.
  driver.AdvanceTime(1000);
  EXPECT_TRUE(hint->IsWindowVisible());
  EXPECT_EQ(ModalGuard::Count(), 0);
  EXPECT_FALSE(ModalGuard::IsOpen());
  app.ShowSplash(frame);
  ASSERT_NE(app.GetSplash(), nullptr);
  EXPECT_EQ(ModalGuard::Count(), 0);
  EXPECT_EQ(app.GetSplash()->SendMessage(WM_SETTINGCHANGE, SPI_SETSIPINFO, 0), 0);
  app.HideSplash();
  // A dialog over them counts while it exists, and only it.
  int during = -1;
  Answers().answer = [&](CDialog*, UINT) -> int {
    during = ModalGuard::Count();
    return IDOK;
  };
  app.OnAppAbout();
  EXPECT_EQ(during, 1);
  EXPECT_EQ(ModalGuard::Count(), 0);
}

class TaskBarTest : public AppTest {};

// Relies on no handle being remembered at the start; one left over would skip the search and the
// first difference would be 0, not 500. Sleep moves the driver's clock, so time is compared
// exactly.
TEST_F(TaskBarTest, FoundOnceThenShownAndHiddenWithoutWaiting) {
  HWND bar = FindWindowW(u"HHTaskBar", u"");
  ASSERT_NE(bar, nullptr);
  DWORD before = driver.Now();
  ShowTaskBar(0);
  EXPECT_EQ(driver.Now() - before, 500u);
  EXPECT_EQ(GetTaskBarHandle(), bar);
  EXPECT_FALSE(IsWindowVisible(bar));
  before = driver.Now();
  ShowTaskBar(1);
  // Any non-zero value shows the taskbar, not just 1.
  ShowTaskBar(7);
  EXPECT_EQ(driver.Now(), before);
  EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(TaskBarTest, WithoutTaskbarEveryCallWaitsAndDoesNothing) {
  HWND bar = FindWindowW(u"HHTaskBar", u"");
  ASSERT_NE(bar, nullptr);
  // The taskbar is removed before the first call, so neither search succeeds and nothing is
  // remembered: two waits of 500 make 1000.
  DestroyWindow(bar);
  const DWORD before = driver.Now();
  ShowTaskBar(0);
  ShowTaskBar(1);
  EXPECT_EQ(driver.Now() - before, 1000u);
  EXPECT_EQ(GetTaskBarHandle(), nullptr);
}

}  // namespace
