// The searches of the "Поиск" menu in the program's frame: each command
// opens its dialog, the view shows what was chosen, and the commands wait
// for what they need.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "platform/fw/cmd_target.h"
#include "platform/fw/dialog.h"
#include "res/command_ids.h"
#include "res/strings_search.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/addr_search_dialog.h"
#include "search/dialogs/global_search_dialog.h"
#include "tools/mapset/mapset_writer.h"

using namespace viewtest;

namespace {

std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

std::u16string Utf16Name(const PointRecord& record) {
  WCHAR wide[64] = {};
  ToWide(record.name, static_cast<int>(strnlen(record.name, sizeof record.name)), wide, 64);
  return wide;
}

class ViewSearch : public ViewTestBase<CMainFrame, CQuorApp> {
 protected:
  void SetUp() override { previous_ = SetModalDialogHook(&AnswerHook); }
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
    EXPECT_TRUE(dialog->GetDlgItem(DlgGlobalSearch::kBookmark)->IsWindowEnabled());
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

TEST_F(ViewSearch, TheGeneralSearchAddsTheChosenPlaceAsABookmarkKeptInTheFile) {
  Start();
  BookmarkStoreBase* store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  const int before = store->Points().Count();
  // Searches the text, chooses the hit line (none: the single hit) and the
  // house line (none: no house), and presses "Закладка".
  auto addChosen = [this](std::u16string text, std::u16string hit, std::u16string house) {
    Answer() = [this, text, hit, house](CDialog* d, UINT id) {
      opened.push_back(id);
      auto* dialog = static_cast<DlgGlobalSearch*>(d);
      dialog->Edit.SetWindowText(text.c_str());
      dialog->PressButton(DlgGlobalSearch::kSearch);
      if (!hit.empty()) {
        dialog->Hits.SetCurSel(dialog->Hits.FindStringExact(-1, hit.c_str()));
        dialog->ListHouses();
      }
      EXPECT_GE(dialog->Hits.GetCurSel(), 0) << Utf16ToUtf8(text);
      if (!house.empty()) dialog->Houses.SetCurSel(dialog->Houses.FindStringExact(-1, house.c_str()));
      return DlgGlobalSearch::kBookmark;
    };
    driver.Command(cmd::kGeneralSearch);
  };
  const double u = 1.0 / Engine()->InverseScale();

  // An object: named by its name, at the middle of its sign, and shown.
  addChosen(u"почта", u"", u"");
  ASSERT_EQ(store->Points().Count(), before + 1);
  const PointRecord post = *store->Points().At(before);
  EXPECT_EQ(Utf16Name(post), u"Почта");
  EXPECT_NEAR(post.x * u, 2400, 1.0);
  EXPECT_NEAR(post.y * u, 2060, 1.0);
  EXPECT_NEAR(view->GetCentreX(), post.x * u, 1e-6) << "the new bookmark is shown";
  EXPECT_NEAR(view->GetCentreY(), post.y * u, 1e-6);

  // A house of a street: the street's name, a blank and the house's text.
  addChosen(u"садовая", u"", u"   5");
  ASSERT_EQ(store->Points().Count(), before + 2);
  EXPECT_EQ(Utf16Name(*store->Points().At(before + 1)), u"Садовая улица 5");
  EXPECT_NEAR(view->GetCentreX(), 1230, 1.0);
  EXPECT_NEAR(view->GetCentreY(), 1050, 1.0);

  // A bookmark: a copy under a free name, since its own is taken.
  addChosen(u"почта", u"Почта" + std::u16string(txt::kBookmarkHitSuffix.fallback), u"");
  ASSERT_EQ(store->Points().Count(), before + 3);
  const PointRecord copy = *store->Points().At(before + 2);
  EXPECT_NE(Utf16Name(copy), u"Почта");
  EXPECT_EQ(copy.x, post.x);
  EXPECT_EQ(opened.size(), 3u);

  // The map set keeps them when it closes.
  Close();
  Reopen();
  store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->Points().Count(), before + 3);
  EXPECT_EQ(Utf16Name(*store->Points().At(before)), u"Почта");
  EXPECT_EQ(Utf16Name(*store->Points().At(before + 2)), Utf16Name(copy));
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
