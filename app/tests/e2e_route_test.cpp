// The program on the demo town, in this process: the town's current route is
// planned when the map set opens and its length stands in the status line;
// a route is placed and planned from the view; the route file keeps it when
// the map set closes. A route built from two bookmarks in the route points
// dialog is saved under a name, renamed and chosen in the saved-routes
// dialog, which plans it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/quor_app.h"
#include "app/tests/view_test_fixture.h"
#include "core/codepage.h"
#include "mapdata/map_engine.h"
#include "platform/fw/dialog.h"
#include "platform/text/utf.h"
#include "res/command_ids.h"
#include "routing/dialogs/route_choose_dialog.h"
#include "routing/dialogs/route_points_dialog.h"
#include "routing/route_net_base.h"
#include "routing/route_files.h"
#include "search/dialogs/bookmark_dialogs.h"
#include "ui/dialogs/input_dialog.h"
#include "tools/mapset/demo_town.h"

using namespace viewtest;

namespace {

// The modal dialogs of a flow, answered by the test (Cancel when it has no
// answer, so that no dialog waits for a user).
std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

// Selects the line that reads text; false when there is none.
bool SelectLine(CListBox& list, const char16_t* text) {
  const int line = list.FindStringExact(-1, text);
  if (line < 0) return false;
  list.SetCurSel(line);
  return true;
}

std::vector<std::string> RouteNames(SavedRouteList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Routes().Count(); ++i) {
    const SavedRoute* route = list.Routes().At(i);
    WCHAR wide[257] = {};
    ToWide(route->Name, static_cast<int>(strnlen(route->Name, sizeof route->Name)), wide, 257);
    names.push_back(Utf16ToUtf8(wide));
  }
  return names;
}

class E2eRoute : public ::testing::Test {
 protected:
  // A runtime folder of each test's own: the single-instance record of an
  // earlier test's program in this process is not this one's.
  E2eRoute() : driver(240, 320, 96) { ::setenv("FWR_RUNTIME_DIR", folder.Native().c_str(), 1); }
  ~E2eRoute() override { ::unsetenv("FWR_RUNTIME_DIR"); }

  // Starts the program on the demo town and finds its view.
  void Start(CQuorApp* app) {
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->InitInstance());
    driver.PumpUntilIdle();
    frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    view = dynamic_cast<CQuorView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetRouteNet(), nullptr) << "the road graph is loaded";
  }
  void Stop(CQuorApp* app) {
    frame->PostMessage(WM_CLOSE);
    driver.PumpUntilIdle();
    app->ExitInstance();
  }
  std::string Status() { return Utf16ToUtf8(std::u16string(frame->GetStatusBar().GetPaneText(0).GetString())); }

  display::HeadlessDriver driver;
  ProgramFolder folder;
  CMainFrame* frame = nullptr;
  CQuorView* view = nullptr;
  char label_[64] = {};
};

TEST_F(E2eRoute, TheDemoTownsRouteIsPlannedShownAndKept) {
  std::filesystem::create_directories(folder.Native("town"));
  ASSERT_EQ(mapset::WriteDemoTown((folder.Path("town") + u"\\").c_str()), 0);
  folder.WriteText("setglb.txt", "KestPath = " + Utf16ToUtf8(folder.Path("town") + u"\\config.cdf") + "\r\n");
  const std::string route = folder.ReadText("town/marp.pmr");
  {
    CQuorApp app;
    Start(&app);
    if (HasFatalFailure()) return;
    RouteNetBase* net = view->GetRouteNet();
    EXPECT_EQ(net->GetRouteState(), 2);
    EXPECT_EQ(Status(), " Длина маршрута: 5 км 850 м");
    // The whole route in view: its box fits the visible area.
    view->ShowWholeRoute();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(net->GetNodeExtent(&x1, &y1, &x2, &y2), 0);
    EXPECT_LE(x2 - x1 + 50.0, view->PageW);
    EXPECT_LE(y2 - y1 + 50.0, view->PageH);
    EXPECT_NEAR(view->GetCentreX(), (x1 + x2) / 2, 1.0);

    // A new finish at the next crossing, 350 m along the street.
    FromWide(u"Финиш: здесь", 12, label_, 64);
    ASSERT_EQ(view->SetRouteEnd(0, 2500, 1200, label_, 1), 0);
    EXPECT_EQ(Status(), " Длина маршрута: 350 м");
    EXPECT_STREQ(net->GetFinishName(), label_);
    Stop(&app);
  }
  // The closed map set kept the new finish in its current route.
  SavedRoute kept;
  ASSERT_EQ(kept.Load((folder.Path("town") + u"\\marp.pmr").c_str()), 0);
  ASSERT_EQ(kept.Count(), 2);
  EXPECT_EQ(kept.At(1)->x, 2500);
  EXPECT_STREQ(kept.At(1)->name, label_);
  EXPECT_EQ(kept.FirstIsStart, 1);
  EXPECT_EQ(kept.LastIsFinish, 1);
  EXPECT_NE(folder.ReadText("town/marp.pmr"), route);
}

TEST_F(E2eRoute, ARouteFromBookmarksIsSavedRenamedChosenAndPlanned) {
  std::filesystem::create_directories(folder.Native("town"));
  ASSERT_EQ(mapset::WriteDemoTown((folder.Path("town") + u"\\").c_str()), 0);
  folder.WriteText("setglb.txt", "KestPath = " + Utf16ToUtf8(folder.Path("town") + u"\\config.cdf") + "\r\n");
  std::vector<UINT> dialogs;
  const char16_t* bookmark = nullptr;  // the one the bookmark list chooses
  const char16_t* typed = nullptr;     // what the input dialog is given
  Answer() = [&](CDialog* d, UINT id) -> int {
    dialogs.push_back(id);
    switch (id) {
      case DlgRoutePoints::kTemplateId:
        // "Добавить..." > "Закладка..." twice, then OK plans the route.
        for (const char16_t* name : {u"Вокзал", u"Дом"}) {
          bookmark = name;
          driver.QueuePopupAnswer(DlgRoutePoints::kBookmarkId);
          d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgRoutePoints::kAddId, BN_CLICKED), 0);
        }
        return IDOK;
      case DlgBookmarks::kTemplateId: {
        auto* list = dynamic_cast<DlgBookmarks*>(d);
        return list != nullptr && SelectLine(list->List, bookmark) ? IDOK : IDCANCEL;
      }
      case DlgInput::kTemplateId:
        SetDlgItemTextW(d->m_hWnd, DlgInput::kEdit, typed);
        return IDOK;
      case DlgRouteChoose::kTemplateId: {
        auto* chooser = dynamic_cast<DlgRouteChoose*>(d);
        if (chooser == nullptr || !SelectLine(chooser->List, u"В гости")) return IDCANCEL;
        typed = u"К вокзалу";
        d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgRouteChoose::kRenameId, BN_CLICKED), 0);
        // The renamed route stands at its sorted place; OK plans the line
        // selected.
        return SelectLine(chooser->List, u"К вокзалу") ? IDOK : IDCANCEL;
      }
      default:
        return IDCANCEL;
    }
  };
  const std::string station = "Вокзал", home = "Дом";
  ModalDialogHook previous = nullptr;
  {
    CQuorApp app;
    Start(&app);
    if (HasFatalFailure()) return;
    previous = SetModalDialogHook(&AnswerHook);
    RouteNetBase* net = view->GetRouteNet();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd::kNewRoute, 0), 0);
    EXPECT_EQ(net->GetRouteState(), 2);
    EXPECT_EQ(Status(), " Длина маршрута: 2 км 100 м");
    EXPECT_EQ(net->GetStartX(), 3650);
    EXPECT_EQ(net->GetFinishX(), 4450);

    typed = u"В гости";
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd::kRecordRoute, 0), 0);
    // Another route, then the deleted one: choosing must plan the saved one.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd::kDeleteRoute, 0), 0);
    EXPECT_NE(net->GetRouteState(), 2);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd::kChooseRoute, 0), 0);
    EXPECT_EQ(net->GetRouteState(), 2);
    EXPECT_EQ(Status(), " Длина маршрута: 2 км 100 м");
    EXPECT_EQ(net->GetStartX(), 3650);
    EXPECT_EQ(net->GetFinishX(), 4450);
    Stop(&app);
  }
  SetModalDialogHook(previous);
  Answer() = nullptr;
  EXPECT_EQ(dialogs, (std::vector<UINT>{DlgRoutePoints::kTemplateId, DlgBookmarks::kTemplateId,
                                         DlgBookmarks::kTemplateId, DlgInput::kTemplateId,
                                         DlgRouteChoose::kTemplateId, DlgInput::kTemplateId}));
  // The list on disk: the town's two routes and the new one under its new
  // name, with the bookmarks' places and names.
  SavedRouteList saved;
  ASSERT_EQ(saved.Load((folder.Path("town") + u"\\cdf.pmr").c_str()), 0);
  EXPECT_EQ(RouteNames(saved), (std::vector<std::string>{"Вокзал - Дом", "На работу", "К вокзалу"}));
  FromWide(u"К вокзалу", 9, label_, 64);
  const int at = saved.FindByName(label_);
  ASSERT_GE(at, 0);
  const SavedRoute* route = saved.Routes().At(at);
  ASSERT_EQ(route->Count(), 2);
  EXPECT_EQ(route->At(0)->x, 3650);
  EXPECT_EQ(route->At(0)->y, 1550);
  EXPECT_EQ(route->At(1)->x, 4450);
  EXPECT_EQ(route->At(1)->y, 2250);
  WCHAR wide[129] = {};
  ToWide(route->At(1)->name, static_cast<int>(strnlen(route->At(1)->name, 128)), wide, 129);
  EXPECT_EQ(Utf16ToUtf8(wide), home);
  ToWide(route->At(0)->name, static_cast<int>(strnlen(route->At(0)->name, 128)), wide, 129);
  EXPECT_EQ(Utf16ToUtf8(wide), station);
  // The chosen route is the current one kept at the close.
  SavedRoute kept;
  ASSERT_EQ(kept.Load((folder.Path("town") + u"\\marp.pmr").c_str()), 0);
  ASSERT_EQ(kept.Count(), 2);
  EXPECT_EQ(kept.At(0)->x, 3650);
  EXPECT_EQ(kept.At(1)->x, 4450);
}

}  // namespace
