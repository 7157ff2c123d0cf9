// The layer dialogs, the language set and fonts, and the object
// information in the program's frame: each command opens its dialog and
// the view applies what the dialog ended with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "core/shell_services.h"
#include "mapdata/layer_list.h"
#include "platform/fw/dialog.h"
#include "res/command_ids.h"
#include "testkit/dialog_fixture.h"
#include "ui/dialogs/chooser_calls.h"
#include "ui/dialogs/lang_fonts_dialog.h"
#include "ui/dialogs/layer_add_dialog.h"
#include "ui/dialogs/layer_list_dialog.h"
#include "ui/dialogs/layer_setup_dialog.h"
#include "ui/dialogs/object_info_dialog.h"

using namespace viewtest;
namespace fs = std::filesystem;

namespace {

// The hook is a plain function that gets no pointer to the fixture, so the current test's answer
// lives in this function-local static, which both can reach.
std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
// With no answer set the dialog ends as cancelled. The test for an empty function matters because
// calling an empty std::function throws.
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

// Alters nothing but the weight, so a 700 found in the frame's fonts later must have come through
// this chooser. After the result 0 the dialog keeps the changed font.
int MakeBold(LOGFONTW* font, CWnd*) {
  font->lfWeight = 700;
  return 0;
}

// Runs the program's own frame with dialogs and font chooser answered by functions. The checks
// compare two sources: the engine's layer list in memory and a fresh reading of the file it was
// saved to.
class ViewLayers : public ViewTestBase<CMainFrame, CQuorApp> {
 protected:
  void SetUp() override {
    // Both hooks go in before Start, so a dialog opened while the program comes up would already
    // be answered.
    previous_ = SetModalDialogHook(&AnswerHook);
    previousChooser_ = SetFontChooser(&MakeBold);
    SetLangSet(1);
    Start();
  }
  void TearDown() override {
    // Closing comes first, while the hooks are still in place. The previous ones are put back
    // after the program is down.
    Close();
    SetModalDialogHook(previous_);
    SetFontChooser(previousChooser_);
    // The lambdas refer to locals of a test body that has ended by now, so the answer must not
    // stay set for the next test.
    Answer() = nullptr;
    // The language test leaves set 2 behind, and the set outlives the program's windows, so it
    // goes back to 1 here.
    SetLangSet(1);
  }
  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Engine()->GetLayerCount(); ++i) names.push_back(Utf16ToUtf8(Engine()->GetLayer(i)->Name));
    return names;
  }
  // The pen width of style record i in "layers.cdf" now.
  int SavedStyleWidth(int i) {
    LayerList list;
    int version = 0;
    const std::u16string path = folder.Path("town/layers.cdf");
    // The file is read into a list of its own, so the engine's copy cannot hide a missing save. A
    // failed read gives -1, which differs from the width the test expects. The index is not
    // checked: callers pass 0 or 1.
    if (ReadLayerList(&list, path.c_str(), Engine()->MapFolder, u"mlay.cdf", &Engine()->Config, &version) != 0) {
      return -1;
    }
    return list.StyleRecords[i].PenWidth;
  }
  // The layer names "layers.cdf" holds now.
  std::vector<std::string> SavedLayerNames() {
    LayerList list;
    int version = 0;
    std::vector<std::string> names;
    const std::u16string path = folder.Path("town/layers.cdf");
    // A failed read returns an empty list, which then fails the comparison with the expected
    // names.
    if (ReadLayerList(&list, path.c_str(), Engine()->MapFolder, u"mlay.cdf", &Engine()->Config, &version) != 0) {
      return names;
    }
    for (int i = 0; i < list.Count(); ++i) names.push_back(Utf16ToUtf8(list.At(i)->Name));
    return names;
  }
  // Sets a file's time an hour back; true when it was written since.
  void Age(const std::string& name) {
    const fs::path p = folder.Native(name);
    // Two writes close together could carry the same time stamp. An hour's distance makes a later
    // write plainly newer.
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::hours(1));
    // Read back from the file and not computed, because the file system may round the time it
    // stores.
    aged_ = fs::last_write_time(p);
  }
  // An untouched file has exactly the aged time, hence the strict comparison. One time is kept, so
  // the name must be the one last given to Age.
  bool WrittenSinceAged(const std::string& name) { return fs::last_write_time(folder.Native(name)) > aged_; }

  // Dialog 206 answered with OK, its lines kept.
  void AnswerObjectInfo(std::vector<std::string>* lines) {
    // The list's lines are copied while the dialog is still open. The vector belongs to the test
    // and must live until the command has returned.
    Answer() = [this, lines](CDialog* d, UINT id) {
      opened.push_back(id);
      *lines = testkit::ListLines(static_cast<DlgObjectInfo*>(d)->List);
      return IDOK;
    };
  }
  std::vector<UINT> opened;

 private:
  ModalDialogHook previous_ = nullptr;
  FontChooser previousChooser_ = nullptr;
  fs::file_time_type aged_{};
};

TEST_F(ViewLayers, TheLayerListAppliesItsOrderOnOk) {
  const std::vector<std::string> before = LayerNames();
  ASSERT_GE(before.size(), 2u);
  // Cancel runs first. With layers A, B, C the expected end is B, A, C; had the cancelled move
  // stuck, the second press on the first row would have led back to A, B, C.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    opened.clear();
    Answer() = [&](CDialog* d, UINT id) {
      opened.push_back(id);
      auto* dialog = static_cast<DlgLayerList*>(d);
      dialog->PressButton(DlgLayerList::kDown);
      return answer;
    };
    driver.Command(cmd::kLayers);
    EXPECT_EQ(opened, std::vector<UINT>{DlgLayerList::kTemplateId});
  }
  std::vector<std::string> moved = before;
  std::swap(moved[0], moved[1]);
  EXPECT_EQ(LayerNames(), moved);
  EXPECT_EQ(SavedLayerNames(), moved);
}

TEST_F(ViewLayers, DeletingALayerSavesTheListAndCancelChangesNothing) {
  const std::vector<std::string> before = LayerNames();
  Answer() = [&](CDialog*, UINT id) {
    opened.push_back(id);
    return IDCANCEL;
  };
  // Both dialogs end with Cancel here, and their ids are collected in one list, which also checks
  // that each command opened its own dialog.
  driver.Command(cmd::kDeleteLayer);
  driver.Command(cmd::kAddLayer);
  EXPECT_EQ(opened, (std::vector<UINT>{DlgLayerDelete::kTemplateId, DlgLayerAdd::kTemplateId}));
  EXPECT_EQ(LayerNames(), before);

  Answer() = [&](CDialog*, UINT) { return IDOK; };
  driver.Command(cmd::kDeleteLayer);
  // The dialog was accepted untouched, so its initial selection, the first layer, is what goes: A,
  // B, C becomes B, C.
  std::vector<std::string> after(before.begin() + 1, before.end());
  EXPECT_EQ(LayerNames(), after);
  EXPECT_EQ(SavedLayerNames(), after) << "OK saved the display settings";

  // The disconnected folder is offered again and connected at the end.
  std::vector<std::string> offered;
  Answer() = [&](CDialog* d, UINT) {
    offered = testkit::ListLines(static_cast<DlgLayerAdd*>(d)->List);
    return IDOK;
  };
  driver.Command(cmd::kAddLayer);
  EXPECT_EQ(offered, std::vector<std::string>{before[0]});
  // A layer connected again goes behind the others and not back to its old place: B, C becomes B,
  // C, A.
  after.push_back(before[0]);
  EXPECT_EQ(LayerNames(), after);
  EXPECT_EQ(SavedLayerNames(), after);
}

TEST_F(ViewLayers, TheBookmarkAndHighlightStylesAreEditedAndSaved) {
  struct Case {
    UINT command;
    UINT dialog;
    int widthId;
    // Picks the style to look at, 1 for the bookmarks and 0 for the marked objects. The same
    // number is the index of the record in the saved list.
    int record;
  } cases[] = {
      {cmd::kBookmarkStyle, DlgLayerSetup::kTemplateId, DlgLayerSetup::kWidth, 1},
      {cmd::kMarkedObjects, DlgLayerObjects::kTemplateId, DlgLayerObjects::kWidth, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int before = c.record == 1 ? Engine()->GetStyleRecord1()->PenWidth : Engine()->GetStyleRecord0()->PenWidth;
    for (int answer : {IDCANCEL, IDOK}) {
      opened.clear();
      Answer() = [&](CDialog* d, UINT id) {
        opened.push_back(id);
        d->GetDlgItem(c.widthId)->SetWindowText(u"9");
        return answer;
      };
      driver.Command(c.command);
      EXPECT_EQ(opened, std::vector<UINT>{c.dialog});
      LayerRecord* style = c.record == 1 ? Engine()->GetStyleRecord1() : Engine()->GetStyleRecord0();
      EXPECT_EQ(style->PenWidth, answer == IDOK ? 9 : before);
    }
    EXPECT_EQ(SavedStyleWidth(c.record), 9);
  }
}

TEST_F(ViewLayers, TheLanguageDialogSetsTheSetAndWritesTheFontsAfterOk) {
  ASSERT_NE(GetFrameFonts(), nullptr);
  Age("town/fonts.cdf");
  Answer() = [&](CDialog* d, UINT id) {
    opened.push_back(id);
    auto* dialog = static_cast<DlgLangFonts*>(d);
    // The dialog edits the frame's own fonts, not a copy. That is why the weight chosen below
    // survives Cancel.
    EXPECT_EQ(dialog->Fonts, GetFrameFonts());
    dialog->LangSets.SetCurSel(2);
    dialog->PressButton(DlgLangFonts::kFont);
    return IDCANCEL;
  };
  driver.Command(cmd::kLangFonts);
  EXPECT_EQ(opened, std::vector<UINT>{DlgLangFonts::kTemplateId});
  EXPECT_EQ(GetLangSet(), 1);
  EXPECT_FALSE(WrittenSinceAged("town/fonts.cdf"));

  Answer() = [&](CDialog* d, UINT) {
    // Rows count from 0 and language sets from 1, so row 1 must give set 2.
    static_cast<DlgLangFonts*>(d)->LangSets.SetCurSel(1);
    return IDOK;
  };
  driver.Command(cmd::kLangFonts);
  EXPECT_EQ(GetLangSet(), 2);
  EXPECT_TRUE(WrittenSinceAged("town/fonts.cdf"));
  EXPECT_EQ(GetFrameFonts()->specs[0].lfWeight, 700) << "the font chosen in the cancelled run stays in place";
}

TEST_F(ViewLayers, HeldOnTheMapTheTapMenusObjectInformationOpensTheListAtThePress) {
  // The school sign of the town under the stylus, in the middle of the map.
  const double u = Engine()->Config.ScaleFactor;
  view->SetZoom(1.0);
  view->MoveMapStep(2750 * u, 1250 * u);
  Engine()->Panels->ShowAllPanel = 0;
  CRect client;
  view->GetClientRect(&client);
  POINT press{client.Width() / 2, client.Height() / 2};
  // The driver presses in screen coordinates, while the middle was worked out in client ones. A
  // client area of 200 by 100 gives the point 100, 50 before the conversion.
  view->ClientToScreen(&press);
  std::vector<std::string> lines;
  AnswerObjectInfo(&lines);
  // Queued ahead of the press, because the menu needs its answer while the press is still being
  // handled.
  driver.QueuePopupAnswer(kCmdObjectInfo);
  AlignToTick();
  driver.Press(press.x, press.y);
  Ticks(1);
  ASSERT_EQ(driver.Popups().size(), 1u);
  EXPECT_EQ(driver.Popups()[0].answer, kCmdObjectInfo);
  EXPECT_EQ(opened, std::vector<UINT>{DlgObjectInfo::kTemplateId});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Объекты: Школа"), lines.end());
  // Released after the checks: the menu and the dialog came while the stylus was still down.
  driver.Release(press.x, press.y);
}

TEST_F(ViewLayers, TheTapMenusObjectInformationListsTheObjectsAtThePress) {
  // The school sign of the town in the middle of the window.
  const double u = Engine()->Config.ScaleFactor;
  view->SetZoom(1.0);
  view->MoveMapStep(2750 * u, 1250 * u);
  CRect client;
  view->GetClientRect(&client);
  // No stylus is used here. The command takes the point from the tracker, which holds client
  // coordinates, so nothing is converted to the screen.
  view->Tracker.PressX = client.Width() / 2;
  view->Tracker.PressY = client.Height() / 2;
  std::vector<std::string> lines;
  AnswerObjectInfo(&lines);
  driver.Command(kCmdObjectInfo);
  EXPECT_EQ(opened, std::vector<UINT>{DlgObjectInfo::kTemplateId});
  // Stops the test before back() is called on an empty list; the position is expected as the last
  // line.
  ASSERT_GE(lines.size(), 2u) << "the sign and the position";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Объекты: Школа"), lines.end());
  EXPECT_NE(lines.back().find("Шир."), std::string::npos) << lines.back();
}

}  // namespace
