// The searches of the "Поиск" menu in the program's frame: each command
// opens its dialog, the view shows what was chosen, and the commands wait
// for what they need.
#include <gtest/gtest.h>

#include <functional>

#include "app/tests/view_test_fixture.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/dialog.h"
#include "res/command_ids.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/addr_search_dialog.h"
#include "search/dialogs/global_search_dialog.h"
#include "tools/mapset/mapset_writer.h"

using namespace viewtest;

namespace {

std::unique_ptr<BookmarkStoreBase> MakeBookmarks(MapEngine* /*engine*/) {
  return std::make_unique<BookmarkStoreBase>();
}

std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

class ViewSearch : public ViewTestBase<CMainFrame, CQuorApp> {
 protected:
  void SetUp() override {
    GetService<EngineFactories>().bookmarks = &MakeBookmarks;
    previous_ = SetModalDialogHook(&AnswerHook);
  }
  void TearDown() override {
    Close();
    SetModalDialogHook(previous_);
    Answer() = nullptr;
  }
  BOOL Enabled(UINT id) {
    BOOL enabled = FALSE;
    int checked = 0;
    view->QueryCommand(id, &enabled, &checked);
    EXPECT_EQ(checked, 0);
    return enabled;
  }

  std::vector<UINT> opened;

 private:
  ModalDialogHook previous_ = nullptr;
};

TEST_F(ViewSearch, TheAddressSearchShowsTheChosenHouseOnTheMap) {
  Start();
  const ObjectId house = mapset::ObjectIdOf(ProgramFolder::Town(), 1, 2);  // Садовая улица 5
  Answer() = [this](CDialog* d, UINT id) {
    opened.push_back(id);
    auto* dialog = static_cast<DlgAddrSearch*>(d);
    dialog->Edit.SetWindowText(u"Садовая");
    dialog->PressButton(DlgAddrSearch::kSearch);
    dialog->Houses.SetCurSel(dialog->Houses.FindStringExact(-1, u"   5"));
    return IDOK;
  };
  driver.Command(cmd::kAddressSearch);
  EXPECT_EQ(opened, std::vector<UINT>{DlgAddrSearch::kTemplateId});
  EXPECT_NE(Engine()->GetObjectMark(house), 0);
  EXPECT_NEAR(view->GetCentreX(), 1230, 1e-6);
  EXPECT_NEAR(view->GetCentreY(), 1050, 1e-6);

  // Cancelled, nothing more is shown.
  view->ClearMarks();
  Answer() = [](CDialog*, UINT) { return IDCANCEL; };
  driver.Command(cmd::kAddressSearch);
  EXPECT_EQ(Engine()->GetObjectMark(house), 0);
}

TEST_F(ViewSearch, TheGeneralSearchShowsTheChosenObject) {
  Start();
  const ObjectId post = mapset::ObjectIdOf(ProgramFolder::Town(), 4, 2);  // Почта
  Answer() = [this](CDialog* d, UINT id) {
    opened.push_back(id);
    auto* dialog = static_cast<DlgGlobalSearch*>(d);
    EXPECT_FALSE(dialog->GetDlgItem(DlgGlobalSearch::kBookmark)->IsWindowEnabled())
        << "the view adds no bookmark for a caller yet";
    dialog->Edit.SetWindowText(u"почта");
    dialog->PressButton(DlgGlobalSearch::kSearch);
    EXPECT_EQ(dialog->Hits.GetCurSel(), 0) << "the single hit is chosen";
    return IDOK;
  };
  driver.Command(cmd::kGeneralSearch);
  EXPECT_EQ(opened, std::vector<UINT>{DlgGlobalSearch::kTemplateId});
  EXPECT_NE(Engine()->GetObjectMark(post), 0);
  EXPECT_NEAR(view->GetCentreX(), 2400, 1.0);
  EXPECT_NEAR(view->GetCentreY(), 2060, 1.0);
}

TEST_F(ViewSearch, TheCommandsWaitForTheTablesAndTheBookmarks) {
  // Without bookmarks the general search cannot open; without address
  // tables the address search cannot.
  GetService<EngineFactories>().bookmarks = nullptr;
  mapset::MapSetDesc town = ProgramFolder::Town();
  town.streets.clear();
  MapToOpen() = folder.WriteTown(town);
  app.AddDocTemplate(
      new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(RecordingView)));
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  Found();
  ASSERT_NE(Engine(), nullptr);
  EXPECT_FALSE(Enabled(cmd::kAddressSearch));
  EXPECT_FALSE(Enabled(cmd::kGeneralSearch));
  Answer() = [this](CDialog*, UINT id) {
    opened.push_back(id);
    return IDCANCEL;
  };
  view->OnAddressSearch();
  view->OnGeneralSearch();
  EXPECT_EQ(opened, std::vector<UINT>{});
}

}  // namespace
