// The route points dialog and the saved-routes chooser: the buttons by
// selection and count, the moves, the loop, the four ways of adding a point
// and where it goes, the renames with their refusals, planning, and the
// chooser's list by name with its delete, rename, edit and plan.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/resstring.h"
#include "mapdata/dialog_factories.h"
#include "res/strings_app.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_choose_dialog.h"
#include "routing/dialogs/route_points_dialog.h"
#include "routing/dialogs/tests/route_dialogs_test_util.h"
#include "search/dialogs/coord_search_dialog.h"
#include "search/search_dialogs_base.h"
#include "testkit/map_fixture.h"

using namespace rdtest;

namespace {

using Dlg = DlgRoutePoints;

// Drives the route points dialog and the saved-routes chooser through callbacks that run inside
// DoModal, checking after each press that the list box and the route behind it agree. The fixture
// joins a map engine, a loaded route net and a recording host. Address and object searches answer
// with g_pick, the host supplies bookmarks and records planning, and Chosen() supplies typed
// names. The chooser's tests build on the same fixture, add a route file in a temporary folder,
// and open the points dialog from within the chooser.
std::vector<std::string> Names(const SavedRoute& route) {
  std::vector<std::string> names;
  for (int i = 0; i < route.Count(); ++i) names.push_back(route.At(i)->name);
  return names;
}

// Expected texts come from the string table, so a reworded entry does not break the tests.
std::u16string TableText(const TextEntry& entry) {
  ResString text;
  text.Load(entry);
  return text.GetText();
}

// An address or database search that picks the next id.
ObjectId g_pick = 0;
// A pick of 0 acts as a cancelled search. Other values, even -1, count as accepted, so it is left
// to the dialog to refuse an id that stands for no object.
class PickingAddr : public DlgAddrSearchBase {
 public:
  int DoModal() override { return g_pick != 0 ? 1 : 0; }
  ObjectId GetResult() override { return g_pick; }
};
class PickingBase : public DlgBaseSearchBase {
 public:
  int DoModal() override { return g_pick != 0 ? 1 : 0; }
  ObjectId GetResult() override { return g_pick; }
};
// A plain function carries no state of its own, which is why the pick travels through the global
// g_pick.
std::unique_ptr<DlgAddrSearchBase> MakeAddr(AttrDatabase*, MapHost*) { return std::make_unique<PickingAddr>(); }
std::unique_ptr<DlgBaseSearchBase> MakeBase(AttrDatabase*, MapHost*) { return std::make_unique<PickingBase>(); }

class RoutePointsTest : public RouteDialogTest {
 protected:
  // The searches member gets the address of factories, so factories is declared before it and
  // outlives it. The function pointers are filled in before a dialog runs. g_pick is reset because
  // a global keeps its value from one test to the next.
  RoutePointsTest() : engine(EngineFactories{}), searches(&factories) {
    factories.addrSearch = &MakeAddr;
    factories.baseSearch = &MakeBase;
    // Two metres to a map unit: the tests that start from metres expect half the number.
    engine.Config.ScaleFactor = 2.0f;
    auto owned = std::make_unique<LoadedNet>();
    // The raw pointer is taken before the move. The engine then owns the net, and net stays usable
    // for as long as the engine keeps it.
    net = owned.get();
    engine.Routes = std::move(owned);
    host.engine = &engine;
    g_pick = 0;
  }

  // Each point gets its own place by position: the first is at (100, 200), the second at (200,
  // 400). The count starts again with every call.
  void Add(std::initializer_list<const char*> names) {
    int k = 0;
    for (const char* name : names) {
      RoutePoint p = Point(100 * (k + 1), 200 * (k + 1), name);
      route.Add(&p);
      ++k;
    }
  }
  // Runs the dialog on the route; the work runs inside the modal run.
  INT_PTR Run(std::function<int(Dlg*)> work, int mayPlan = 1) {
    On(Dlg::kTemplateId, [work](CDialog* d) { return work(static_cast<Dlg*>(d)); });
    Dlg dialog;
    dialog.Host = &host;
    // The dialog works on the fixture's route itself, not on a copy, so edits show in route at
    // once and remain even when the run ends with IDCANCEL.
    dialog.Route = &route;
    dialog.MayPlan = mayPlan;
    return dialog.DoModal();
  }

  MapEngine engine;
  DialogFactories factories;
  ScopedService<DialogFactories> searches;
  LoadedNet* net = nullptr;
  RecordingHost host;
  SavedRoute route;
};

TEST_F(RoutePointsTest, ButtonsFollowTheSelectionAndTheCount) {
  struct Case {
    const char* name;
    int points;
    int select;  // -1: none
    int mayPlan;
    bool up, down, remove, rename, loop, plan;
  };
  // Up and down need a neighbour on that side, remove and rename need a selection, loop needs one
  // point but no selection, and plan needs two points as well as permission.
  const Case cases[] = {
      {"empty", 0, -1, 1, false, false, false, false, false, false},
      {"one point", 1, 0, 1, false, false, true, true, true, false},
      {"first of three", 3, 0, 1, false, true, true, true, true, true},
      {"middle of three", 3, 1, 1, true, true, true, true, true, true},
      {"last of three", 3, 2, 1, true, false, true, true, true, true},
      {"nothing selected", 3, -1, 1, false, false, false, false, true, true},
      {"planning not allowed", 3, 1, 0, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one route, so the points of the row before have to go first.
    route.Free();
    for (int i = 0; i < c.points; ++i) {
      RoutePoint p = Point(i, i, "p");
      route.Add(&p);
    }
    Run(
        [&](Dlg* d) {
          // The fill at the opening selects the first point and sets the
          // buttons.
          if (c.points > 0) {
            EXPECT_EQ(Selection(d, Dlg::kListId), 0);
          }
          SelectLine(d, Dlg::kListId, c.select);
          EXPECT_EQ(Enabled(d, Dlg::kUpId), c.up);
          EXPECT_EQ(Enabled(d, Dlg::kDownId), c.down);
          EXPECT_EQ(Enabled(d, Dlg::kRemoveId), c.remove);
          EXPECT_EQ(Enabled(d, Dlg::kNameId), c.rename);
          EXPECT_EQ(Enabled(d, Dlg::kLoopId), c.loop);
          EXPECT_EQ(Enabled(d, Dlg::kPlanId), c.plan);
          return IDCANCEL;
        },
        c.mayPlan);
  }
}

TEST_F(RoutePointsTest, MovesRemovalAndLoop) {
  Add({"A", "B", "C"});
  Run([&](Dlg* d) {
    EXPECT_EQ(Lines(d, Dlg::kListId), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    SelectLine(d, Dlg::kListId, 1);
    d->PressButton(Dlg::kUpId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 0);
    d->PressButton(Dlg::kDownId);
    d->PressButton(Dlg::kDownId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 2);
    // The last one removed: the new last is selected.
    d->PressButton(Dlg::kRemoveId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 1);
    SelectLine(d, Dlg::kListId, 0);
    d->PressButton(Dlg::kRemoveId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"C"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 0);
    EXPECT_FALSE(Enabled(d, Dlg::kPlanId));
    // A loop of one point: two equal points, and planning is possible.
    d->PressButton(Dlg::kLoopId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"C", "C"}));
    EXPECT_EQ(route.At(1)->x, route.At(0)->x);
    EXPECT_EQ(route.At(1)->y, route.At(0)->y);
    EXPECT_EQ(Selection(d, Dlg::kListId), 1);
    EXPECT_TRUE(Enabled(d, Dlg::kPlanId));
    return IDCANCEL;
  });
}

TEST_F(RoutePointsTest, LoopCopiesTheFirstPointWhenTheArrayMustGrow) {
  // A full block: the loop's copy must not be read from the freed one.
  route.Reserve(2);
  Add({"Первая", "Вторая"});
  // Without a full block the loop's append would need no new memory, and the test would pass
  // without reaching the case it is about.
  ASSERT_EQ(route.Count(), route.Capacity());
  Run([&](Dlg* d) {
    d->PressButton(Dlg::kLoopId);
    return IDCANCEL;
  });
  EXPECT_EQ(Names(route), (std::vector<std::string>{"Первая", "Вторая", "Первая"}));
}

TEST_F(RoutePointsTest, BookmarkGoesAfterTheSelectionOrAtTheEnd) {
  PointRecord mark;
  PointRecord::Init(&mark);
  mark.x = 700;
  mark.y = 800;
  std::strcpy(mark.name, "Дом");
  host.bookmark = mark;
  Add({"A", "B", "C"});
  Run([&](Dlg* d) {
    SelectLine(d, Dlg::kListId, 1);
    d->PressButton(Dlg::kBookmarkId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"A", "B", "Дом", "C"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 2);
    EXPECT_EQ(host.bookmarkParent, d);
    SelectLine(d, Dlg::kListId, -1);
    d->PressButton(Dlg::kBookmarkId);
    EXPECT_EQ(Names(route), (std::vector<std::string>{"A", "B", "Дом", "C", "Дом"}));
    EXPECT_EQ(Selection(d, Dlg::kListId), 4);
    // The chooser cancelled adds nothing.
    host.bookmark.reset();
    d->PressButton(Dlg::kBookmarkId);
    EXPECT_EQ(route.Count(), 5);
    return IDCANCEL;
  });
  // Bookmark coordinates are already map units and are taken over unscaled, unlike the metres of
  // the searches.
  EXPECT_EQ(route.At(2)->x, 700);
  EXPECT_EQ(route.At(2)->y, 800);
  EXPECT_EQ(route.At(2)->text[0], 0);
  // The cancelled press counts as a run too, although it added no point.
  EXPECT_EQ(host.bookmarkRuns, 3);
}

TEST_F(RoutePointsTest, AddressAndObjectGiveTheCentreOfTheObject) {
  // Metres (200, 400)..(600, 800): the centre (400, 600), map units at 2
  // metres each.
  host.rects[0x10005] = {200.0, 400.0, 600.0, 800.0};
  host.rects[0x20007] = {10.0, 10.0, 13.0, 15.0};
  Add({"A", "B", "C"});
  std::vector<int> counts;
  Run([&](Dlg* d) {
    SelectLine(d, Dlg::kListId, 1);
    g_pick = 0x10005;
    d->PressButton(Dlg::kAddressId);
    counts.push_back(route.Count());
    g_pick = 0x20007;
    d->PressButton(Dlg::kObjectId);
    counts.push_back(route.Count());
    // No object, or one without geometry, adds nothing.
    for (ObjectId id : {ObjectId{0}, static_cast<ObjectId>(-1), ObjectId{0x3FFFFFF}, ObjectId{0x30001}}) {
      g_pick = id;
      d->PressButton(Dlg::kAddressId);
      d->PressButton(Dlg::kObjectId);
    }
    counts.push_back(route.Count());
    // Without a loaded graph neither search runs.
    net->loaded = false;
    // This id added a point earlier, so an unchanged count can only be due to the net not being
    // loaded.
    g_pick = 0x10005;
    d->PressButton(Dlg::kAddressId);
    d->PressButton(Dlg::kObjectId);
    counts.push_back(route.Count());
    return IDCANCEL;
  });
  EXPECT_EQ(counts, (std::vector<int>{4, 5, 5, 5}));
  ASSERT_EQ(route.Count(), 5);
  // The address after the second point, the object after the address.
  EXPECT_EQ(route.At(2)->x, 200);
  EXPECT_EQ(route.At(2)->y, 300);
  // (11.5, 12.5) metres truncate toward zero.
  EXPECT_EQ(route.At(3)->x, 5);
  EXPECT_EQ(route.At(3)->y, 6);
  EXPECT_STREQ(route.At(4)->name, "C");
}

TEST_F(RoutePointsTest, NoObjectIds) {
  // An id means no object when it is 0 or when its low 24 bits are all ones, whatever the top byte
  // holds. So 0x12FFFFFF is none, while 0x12FFFFFE is an object.
  const struct {
    ObjectId id;
    bool none;
  } cases[] = {{0, true},
               {static_cast<ObjectId>(-1), true},
               {0xFFFFFF, true},
               {0x12FFFFFF, true},
               {0x12FFFFFE, false},
               {1, false}};
  for (const auto& c : cases) EXPECT_EQ(Dlg::IsNoObject(c.id), c.none) << c.id;
}

TEST_F(RoutePointsTest, TheAddMenuRunsTheChosenAction) {
  PointRecord mark;
  PointRecord::Init(&mark);
  std::strcpy(mark.name, "Закладка");
  host.bookmark = mark;
  Run([&](Dlg* d) {
    // One queued answer serves one popup, so the second press finds none and acts as a cancelled
    // menu. The menu's commands use the same ids as the dialog's own buttons.
    driver.QueuePopupAnswer(Dlg::kBookmarkId);
    d->PressButton(Dlg::kAddId);
    // Cancelled: nothing.
    d->PressButton(Dlg::kAddId);
    return IDCANCEL;
  });
  EXPECT_EQ(Names(route), (std::vector<std::string>{"Закладка"}));
  ASSERT_EQ(driver.Popups().size(), 2u);
  const auto& items = driver.Popups()[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, TableText(txt::kEndAtAddress));
  EXPECT_EQ(items[3].text, TableText(txt::kEndAtCoords));
}

TEST_F(RoutePointsTest, CoordinatesClearTheOverlayListEitherWay) {
  OverlayItem item{};
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    // An item is put in before each run, so the count of 0 afterwards shows that the list was
    // emptied and not that it was empty from the start.
    engine.OverlayItems2.Append(item);
    int centre = -1;
    On(DlgCoordSearch::kTemplateId, [&](CDialog* d) {
      auto* search = static_cast<DlgCoordSearch*>(d);
      centre = search->CentreFlag;
      // The coordinates are set for Cancel as well, so the single point at the end proves that a
      // cancelled search's values are ignored. That point is (1000, 3000) metres halved.
      search->X = 1000.0;
      search->Y = 3000.0;
      d->EndDialog(answer);
      return answer;
    });
    Run([&](Dlg* d) {
      d->PressButton(Dlg::kCoordsId);
      return IDCANCEL;
    });
    EXPECT_EQ(centre, 0);
    EXPECT_EQ(engine.OverlayItems2.Count(), 0);
  }
  // Only the accepted search adds its point, in map units.
  ASSERT_EQ(route.Count(), 1);
  EXPECT_EQ(route.At(0)->x, 500);
  EXPECT_EQ(route.At(0)->y, 1500);
}

TEST_F(RoutePointsTest, RenameRefusesNamesWithoutAVisibleCharacter) {
  Add({"A", "B"});
  // The first press uses both answers: the blanks are refused with a message and the prompt comes
  // back, then " x" is taken with its leading space. The second press finds no answer left and
  // counts as cancelled, which makes three prompts in all.
  Chosen().inputs = {u"   ", u" x"};
  Run([&](Dlg* d) {
    SelectLine(d, Dlg::kListId, 1);
    d->PressButton(Dlg::kNameId);
    EXPECT_EQ(Selection(d, Dlg::kListId), 1);
    // Cancel changes nothing.
    d->PressButton(Dlg::kNameId);
    return IDCANCEL;
  });
  EXPECT_EQ(Names(route), (std::vector<std::string>{"A", " x"}));
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{TableText(txt::kEnterPointName)});
  ASSERT_EQ(Chosen().captions.size(), 3u);
  EXPECT_EQ(Chosen().captions[0], TableText(txt::kRenamePointCaption));
  EXPECT_EQ(Chosen().prompts[0], TableText(txt::kPointNamePrompt));
  EXPECT_EQ(Chosen().starts[0], u"B");
  EXPECT_EQ(Chosen().starts[2], u" x");
}

TEST_F(RoutePointsTest, PlanningOnlyWhenAllowed) {
  Add({"A", "B"});
  EXPECT_EQ(Run([&](Dlg* d) {
              d->PressButton(Dlg::kPlanId);
              EXPECT_FALSE(d->IsEnded());
              return IDOK;
            }),
            IDOK);
  // One plan comes from the button, which leaves the dialog open, and one from the closing OK.
  ASSERT_EQ(host.plans.size(), 2u);
  EXPECT_EQ(host.plans[0].second, &route);
  EXPECT_EQ(host.plans[1].second, &route);
  // Opened from the saved routes: OK only closes.
  host.plans.clear();
  EXPECT_EQ(Run([&](Dlg* d) {
              EXPECT_FALSE(Enabled(d, Dlg::kPlanId));
              d->PressButton(Dlg::kPlanId);
              return IDOK;
            },
                0),
            IDOK);
  EXPECT_TRUE(host.plans.empty());
}

// ---- The saved-routes chooser

class RouteChooseTest : public RoutePointsTest {
 protected:
  // Loading also settles where the list is stored: the edit test later reads its changes back from
  // this same path without saving them itself.
  RouteChooseTest() { net->saved.Load(temp.Path("cdf.pmr").c_str()); }

  void Saved(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
      SavedRoute* r = net->saved.AddNew(2);
      r->SetName(name);
      RoutePoint a = Point(1, 2, "a"), b = Point(3, 4, "b");
      r->Add(&a);
      r->Add(&b);
    }
  }
  // Gives the names in stored order, which is the order of adding and not the sorted order the
  // list box shows.
  std::vector<std::string> SavedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < net->saved.Routes().Count(); ++i) names.push_back(net->saved.Routes().At(i)->Name);
    return names;
  }
  INT_PTR RunChooser(std::function<int(DlgRouteChoose*)> work) {
    On(DlgRouteChoose::kTemplateId, [work](CDialog* d) { return work(static_cast<DlgRouteChoose*>(d)); });
    DlgRouteChoose dialog(&host);
    return dialog.DoModal();
  }

  map_fixture::TempFolder temp;
};

TEST_F(RouteChooseTest, ListsByNameAndPlansTheChosenRoute) {
  Saved({u"Работа", u"Дача", u"аэропорт"});
  RunChooser([&](DlgRouteChoose* d) {
    // The sort ignores case. By plain character codes the lower-case name would come after both
    // capitalised ones.
    EXPECT_EQ(Lines(d, DlgRouteChoose::kListId), (std::vector<std::u16string>{u"аэропорт", u"Дача", u"Работа"}));
    EXPECT_EQ(Selection(d, DlgRouteChoose::kListId), 0);
    SelectLine(d, DlgRouteChoose::kListId, 1);
    d->PressButton(DlgRouteChoose::kPlanId);
    DoubleTap(d, DlgRouteChoose::kListId, 2);
    EXPECT_FALSE(d->IsEnded());
    return IDOK;
  });
  const auto& routes = net->saved.Routes();
  EXPECT_EQ(net->calculated, (std::vector<SavedRouteBase*>{routes.At(1), routes.At(0), routes.At(0)}));
  EXPECT_EQ(host.fits, 3);
}

TEST_F(RouteChooseTest, WithoutRoutesOrGraphTheButtonsAreOff) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    net->loaded = loaded;
    // The first turn has a graph but no routes, the second a route but no graph. Adding the route
    // earlier would spoil the first turn.
    if (!loaded) Saved({u"Route"});
    RunChooser([&](DlgRouteChoose* d) {
      EXPECT_TRUE(Lines(d, DlgRouteChoose::kListId).empty());
      for (int id : {DlgRouteChoose::kDeleteId, DlgRouteChoose::kRenameId, DlgRouteChoose::kPlanId,
                     DlgRouteChoose::kEditId}) {
        EXPECT_FALSE(Enabled(d, id)) << id;
      }
      // Pressing the disabled button must do nothing; the name check after the loop shows that the
      // route is still there.
      d->PressButton(DlgRouteChoose::kDeleteId);
      return IDOK;
    });
    EXPECT_TRUE(net->calculated.empty());
  }
  EXPECT_EQ(SavedNames(), std::vector<std::string>{"Route"});
}

TEST_F(RouteChooseTest, DeleteKeepsThePositionOrTakesTheNewLast) {
  Saved({u"A", u"B", u"C"});
  RunChooser([&](DlgRouteChoose* d) {
    SelectLine(d, DlgRouteChoose::kListId, 2);
    d->PressButton(DlgRouteChoose::kDeleteId);
    EXPECT_EQ(Lines(d, DlgRouteChoose::kListId), (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_EQ(Selection(d, DlgRouteChoose::kListId), 1);
    SelectLine(d, DlgRouteChoose::kListId, 0);
    d->PressButton(DlgRouteChoose::kDeleteId);
    EXPECT_EQ(Lines(d, DlgRouteChoose::kListId), (std::vector<std::u16string>{u"B"}));
    EXPECT_EQ(Selection(d, DlgRouteChoose::kListId), 0);
    d->PressButton(DlgRouteChoose::kDeleteId);
    EXPECT_FALSE(Enabled(d, DlgRouteChoose::kDeleteId));
    return IDCANCEL;
  });
  EXPECT_TRUE(SavedNames().empty());
}

TEST_F(RouteChooseTest, RenameRefusesAnEmptyNameAndKeepsTheListPosition) {
  Saved({u"A", u"B", u"C"});
  Chosen().inputs = {u"", u"Z"};
  RunChooser([&](DlgRouteChoose* d) {
    SelectLine(d, DlgRouteChoose::kListId, 0);
    d->PressButton(DlgRouteChoose::kRenameId);
    // "A" became "Z" and moved to the end; the first position now holds B.
    EXPECT_EQ(Lines(d, DlgRouteChoose::kListId), (std::vector<std::u16string>{u"B", u"C", u"Z"}));
    EXPECT_EQ(Selection(d, DlgRouteChoose::kListId), 0);
    return IDCANCEL;
  });
  // The rename changes the route in place, so the stored order stays Z, B, C while the sorted list
  // shows B, C, Z.
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Z", "B", "C"}));
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{TableText(txt::kEnterRouteName)});
  EXPECT_EQ(Chosen().captions[0], TableText(txt::kRenameRouteCaption));
  EXPECT_EQ(Chosen().prompts[0], TableText(txt::kRouteNamePrompt));
  EXPECT_EQ(Chosen().starts[0], u"A");
}

TEST_F(RouteChooseTest, EditRunsThePointsWithoutPlanningAndSavesTheList) {
  Saved({u"A", u"B"});
  RunChooser([&](DlgRouteChoose* d) {
    SelectLine(d, DlgRouteChoose::kListId, 1);
    // Registered while the chooser is already open, because the edit button runs the points dialog
    // nested inside it. It must be in place before that press.
    On(DlgRoutePoints::kTemplateId, [&](CDialog* p) {
      auto* points = static_cast<DlgRoutePoints*>(p);
      EXPECT_EQ(points->Route, net->saved.Routes().At(1));
      EXPECT_EQ(points->MayPlan, 0);
      EXPECT_FALSE(Enabled(points, DlgRoutePoints::kPlanId));
      SelectLine(points, DlgRoutePoints::kListId, 0);
      points->PressButton(DlgRoutePoints::kRemoveId);
      return IDOK;
    });
    d->PressButton(DlgRouteChoose::kEditId);
    EXPECT_EQ(Selection(d, DlgRouteChoose::kListId), 1);
    return IDCANCEL;
  });
  EXPECT_TRUE(host.plans.empty());
  // A second list reads the file from disk, so the shorter route must really have been saved and
  // not just changed in memory. Point "a" was removed, which leaves "b" as the only one.
  SavedRouteList again;
  ASSERT_EQ(again.Load(temp.Path("cdf.pmr").c_str()), 0);
  ASSERT_EQ(again.Routes().Count(), 2);
  EXPECT_EQ(again.Routes().At(1)->Count(), 1);
  EXPECT_STREQ(again.Routes().At(1)->At(0)->name, "b");
}

}  // namespace
