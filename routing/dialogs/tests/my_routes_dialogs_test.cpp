// The user's own routes dialogs: the group list by name with the current
// group, activation, deletion keeping the current route the same route,
// shown flags and the measure mode taken when it closes; a group's points
// edited on a copy that only OK writes back; and the display style.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "routing/dialogs/my_routes_dialogs.h"
#include "routing/dialogs/tests/route_dialogs_test_util.h"
#include "routing/my_routes.h"

using namespace rdtest;

namespace {

// Init runs first so that the fields not set here hold its defaults. The name is copied without a
// length check, so it must fit the record's field.
PointRecord Mark(std::int32_t x, const char* name) {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = x;
  std::strcpy(r.name, name);
  return r;
}

std::vector<std::string> PointNames(const RouteGroup& group) {
  std::vector<std::string> names;
  for (const PointRecord& p : group.Points) names.push_back(p.name);
  return names;
}

// The store and the host belong to the fixture, so what one dialog run changes is still there for
// the next run in the same test.
class MyRoutesDialogsTest : public RouteDialogTest {
 protected:
  // Points get coordinates 1, 2, 3 and so on in the order given. The returned pointer lets a test
  // inspect the group after a dialog has edited it.
  RouteGroup* AddGroup(const char* name, std::initializer_list<const char*> points = {}) {
    auto* g = new RouteGroup;
    std::strcpy(g->Name, name);
    int x = 1;
    for (const char* p : points) g->Points.Add(Mark(x++, p));
    store.Groups.Add(g);
    return g;
  }
  // The work is registered under the template id and runs inside DoModal, through the modal hook.
  // Its return value is the button to press. Chosen is read only after the dialog has ended.
  INT_PTR RunList(std::function<int(DlgMyRoutes*)> work, int* chosen = nullptr) {
    On(DlgMyRoutes::kTemplateId, [work](CDialog* d) { return work(static_cast<DlgMyRoutes*>(d)); });
    DlgMyRoutes dialog(&store, nullptr, &host);
    const INT_PTR result = dialog.DoModal();
    if (chosen != nullptr) *chosen = dialog.Chosen;
    return result;
  }
  // The cast holds because the answer is registered under this dialog's own template id.
  INT_PTR RunEdit(RouteGroup* group, std::function<int(DlgRouteEdit*)> work) {
    On(DlgRouteEdit::kTemplateId, [work](CDialog* d) { return work(static_cast<DlgRouteEdit*>(d)); });
    DlgRouteEdit dialog(nullptr, &host, group);
    return dialog.DoModal();
  }

  MyRoutesStore store;
  RecordingHost host;
};

TEST_F(MyRoutesDialogsTest, ListByNameWithTheCurrentGroup) {
  AddGroup("Работа");
  AddGroup("Дача")->Shown = 0;
  store.Current = 0;
  store.RulerMode = 1;
  // -2 is neither an index nor the -1 of no choice, so a result left unwritten would show.
  int chosen = -2;
  RunList(
      [&](DlgMyRoutes* d) {
        EXPECT_EQ(Lines(d, DlgMyRoutes::kListId).size(), 2u);
        EXPECT_EQ(Selection(d, DlgMyRoutes::kListId), 0);
        // The first by name is the second group, hidden; nothing is chosen
        // until the user selects.
        EXPECT_FALSE(Checked(d, DlgMyRoutes::kShownId));
        EXPECT_TRUE(Checked(d, DlgMyRoutes::kMeasureId));
        EXPECT_EQ(TextOf(d, DlgMyRoutes::kCurrentId), Lines(d, DlgMyRoutes::kListId)[1]);
        EXPECT_TRUE(Enabled(d, IDOK));
        Click(d, DlgMyRoutes::kShownId);
        SelectLine(d, DlgMyRoutes::kListId, 1);
        EXPECT_TRUE(Checked(d, DlgMyRoutes::kShownId));
        // The measure mode is taken only when the dialog closes.
        Click(d, DlgMyRoutes::kMeasureId);
        EXPECT_EQ(store.RulerMode, 1);
        return IDCANCEL;
      },
      &chosen);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(store.Groups.At(1)->Shown, 1);
  EXPECT_EQ(store.RulerMode, 0);
}

TEST_F(MyRoutesDialogsTest, ChosenIsTheLastSelectedGroupUnlessDeleted) {
  AddGroup("A");
  AddGroup("B");
  AddGroup("C");
  int chosen = -2;
  RunList([&](DlgMyRoutes*) { return IDCANCEL; }, &chosen);
  // The list opens with a line highlighted, but that alone does not count as a choice.
  EXPECT_EQ(chosen, -1);
  RunList(
      [&](DlgMyRoutes* d) {
        SelectLine(d, DlgMyRoutes::kListId, 2);
        SelectLine(d, DlgMyRoutes::kListId, 1);
        SelectLine(d, DlgMyRoutes::kListId, 0);
        d->PressButton(DlgMyRoutes::kDeleteId);
        SelectLine(d, DlgMyRoutes::kListId, 1);
        return IDCANCEL;
      },
      &chosen);
  // "C", now at store index 1.
  EXPECT_EQ(chosen, 1);
  // The store still holds "B" and "C" from the run before. "B" is selected and deleted, and
  // nothing is selected afterwards, so no choice remains although "C" is still listed.
  RunList(
      [&](DlgMyRoutes* d) {
        SelectLine(d, DlgMyRoutes::kListId, 0);
        d->PressButton(DlgMyRoutes::kDeleteId);
        return IDCANCEL;
      },
      &chosen);
  EXPECT_EQ(chosen, -1);
}

TEST_F(MyRoutesDialogsTest, ActivateTwiceLeavesNoCurrentGroup) {
  AddGroup("A");
  AddGroup("B");
  RunList([&](DlgMyRoutes* d) {
    EXPECT_FALSE(Enabled(d, IDOK));
    SelectLine(d, DlgMyRoutes::kListId, 1);
    d->PressButton(DlgMyRoutes::kActivateId);
    EXPECT_EQ(store.Current, 1);
    EXPECT_EQ(TextOf(d, DlgMyRoutes::kCurrentId), u"B");
    EXPECT_TRUE(Enabled(d, IDOK));
    // The second press on the same group clears the current one, and OK is disabled again as it
    // was at the start.
    d->PressButton(DlgMyRoutes::kActivateId);
    EXPECT_EQ(store.Current, -1);
    EXPECT_EQ(TextOf(d, DlgMyRoutes::kCurrentId), u"");
    EXPECT_FALSE(Enabled(d, IDOK));
    return IDCANCEL;
  });
}

TEST_F(MyRoutesDialogsTest, DeletingKeepsTheCurrentRouteTheSameRoute) {
  // The current group is held as an index, so a deletion below it must shift it: with "C" current
  // at 2, removing "A" has to leave 1, which is still "C".
  struct Case {
    const char* name;
    int current;   // store index
    int deleteAt;  // list line (the names sort as the store)
    const char* currentAfter;  // none: no current group
  };
  const Case cases[] = {
      {"a group below the current one", 2, 0, "C"},
      {"a group above the current one", 0, 2, "A"},
      {"the current group", 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (store.Groups.Count() > 0) store.Groups.RemoveAt(0);
    AddGroup("A");
    AddGroup("B");
    AddGroup("C");
    store.Current = c.current;
    RunList([&](DlgMyRoutes* d) {
      SelectLine(d, DlgMyRoutes::kListId, c.deleteAt);
      d->PressButton(DlgMyRoutes::kDeleteId);
      EXPECT_EQ(Lines(d, DlgMyRoutes::kListId).size(), 2u);
      EXPECT_EQ(Selection(d, DlgMyRoutes::kListId), std::min(c.deleteAt, 1));
      EXPECT_EQ(Enabled(d, IDOK), c.currentAfter != nullptr);
      return IDCANCEL;
    });
    // A fatal check, because the group looked up below means little if the deletion did not
    // happen.
    ASSERT_EQ(store.Groups.Count(), 2);
    if (c.currentAfter == nullptr) {
      EXPECT_EQ(store.GetCurrent(), nullptr);
    } else {
      ASSERT_NE(store.GetCurrent(), nullptr);
      EXPECT_STREQ(store.GetCurrent()->Name, c.currentAfter);
    }
  }
}

TEST_F(MyRoutesDialogsTest, ARenamedGroupMovesToItsPlaceAndStaysSelected) {
  AddGroup("A", {"p"});
  AddGroup("B");
  AddGroup("C");
  RunList([&](DlgMyRoutes* d) {
    // Registered from inside the running list dialog, whose own answer is still executing. That
    // works because inserting into a std::map leaves its other elements in place.
    On(DlgRouteEdit::kTemplateId, [&](CDialog* e) {
      SetText(e, DlgRouteEdit::kNameId, u"Z");
      return IDOK;
    });
    // No line was selected by the test, so the edit applies to the line highlighted on opening,
    // "A".
    d->PressButton(DlgMyRoutes::kEditId);
    EXPECT_EQ(Lines(d, DlgMyRoutes::kListId), (std::vector<std::u16string>{u"B", u"C", u"Z"}));
    EXPECT_EQ(Selection(d, DlgMyRoutes::kListId), 2);
    return IDOK;
  });
  EXPECT_STREQ(store.Groups.At(0)->Name, "Z");
  EXPECT_EQ(PointNames(*store.Groups.At(0)), std::vector<std::string>{"p"});
}

TEST_F(MyRoutesDialogsTest, EditWorksOnACopy) {
  RouteGroup* group = AddGroup("G", {"a", "b", "c"});
  // Cancel after removing every point leaves the group as it was.
  RunEdit(group, [&](DlgRouteEdit* d) {
    EXPECT_EQ(TextOf(d, DlgRouteEdit::kNameId), u"G");
    // Nothing is selected between the presses, so each deletion must leave a line selected for the
    // next one until the list is empty.
    for (int i = 0; i < 3; ++i) d->PressButton(DlgRouteEdit::kDeleteId);
    EXPECT_TRUE(Lines(d, DlgRouteEdit::kListId).empty());
    EXPECT_FALSE(Enabled(d, DlgRouteEdit::kDeleteId));
    return IDCANCEL;
  });
  EXPECT_EQ(PointNames(*group), (std::vector<std::string>{"a", "b", "c"}));
  // Moves: up on the first and down on the last do nothing.
  RunEdit(group, [&](DlgRouteEdit* d) {
    EXPECT_FALSE(Enabled(d, DlgRouteEdit::kUpId));
    d->Move(-1);
    SelectLine(d, DlgRouteEdit::kListId, 2);
    EXPECT_FALSE(Enabled(d, DlgRouteEdit::kDownId));
    d->Move(1);
    d->PressButton(DlgRouteEdit::kUpId);
    EXPECT_EQ(Selection(d, DlgRouteEdit::kListId), 1);
    SelectLine(d, DlgRouteEdit::kListId, 0);
    d->PressButton(DlgRouteEdit::kDownId);
    return IDOK;
  });
  EXPECT_EQ(PointNames(*group), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(MyRoutesDialogsTest, AddInsertsTheChosenBookmarkBeforeTheSelection) {
  RouteGroup* group = AddGroup("G", {"a", "b"});
  host.bookmark = Mark(50, "Дом");
  RunEdit(group, [&](DlgRouteEdit* d) {
    SelectLine(d, DlgRouteEdit::kListId, 1);
    d->PressButton(DlgRouteEdit::kAddId);
    EXPECT_EQ(Selection(d, DlgRouteEdit::kListId), 1);
    // Cancelled: nothing.
    host.bookmark.reset();
    d->PressButton(DlgRouteEdit::kAddId);
    return IDOK;
  });
  EXPECT_EQ(PointNames(*group), (std::vector<std::string>{"a", "Дом", "b"}));
  // An empty route takes nothing.
  RouteGroup* empty = AddGroup("E");
  host.bookmark = Mark(50, "Дом");
  RunEdit(empty, [&](DlgRouteEdit* d) {
    // The host does offer a bookmark here, so the group staying empty is the dialog's doing and
    // not a cancelled choice.
    d->PressButton(DlgRouteEdit::kAddId);
    return IDOK;
  });
  EXPECT_EQ(empty->Points.Count(), 0);
}

int g_formSound = 0;
// Stands in for the point properties dialog: it renames the record, sets inside and returns 1 for
// accepted.
int EditAnswer(PointRecord* record, BookmarkStoreBase*, int* formSound, CWnd*) {
  g_formSound = *formSound;
  std::strcpy(record->name, "Новое");
  record->inside = 1;
  *formSound = 3;
  return 1;
}

TEST_F(MyRoutesDialogsTest, EditingAPointGoesThroughThePropertiesDialog) {
  RouteGroup* group = AddGroup("G", {"a", "b"});
  // Must be set before the run, since the edit button calls it while the dialog is open.
  choosers_.editPoint = &EditAnswer;
  RunEdit(group, [&](DlgRouteEdit* d) {
    SelectLine(d, DlgRouteEdit::kListId, 1);
    d->PressButton(DlgRouteEdit::kEditId);
    EXPECT_EQ(Lines(d, DlgRouteEdit::kListId).size(), 2u);
    EXPECT_EQ(Selection(d, DlgRouteEdit::kListId), 1);
    return IDOK;
  });
  EXPECT_EQ(PointNames(*group), (std::vector<std::string>{"a", "Новое"}));
  // The answer set inside to 1, yet the group's point must still hold 0, while the new name is
  // taken over.
  EXPECT_EQ(group->Points.At(1)->inside, 0);
}

TEST_F(MyRoutesDialogsTest, DisplayStyle) {
  DlgRouteDisplay dialog;
  dialog.Style.SetDefaults();
  On(DlgRouteDisplay::kTemplateId, [&](CDialog* d) {
    EXPECT_EQ(TextOf(d, DlgRouteDisplay::kActiveWidthId), u"2");
    EXPECT_EQ(TextOf(d, DlgRouteDisplay::kOtherWidthId), u"1");
    // Widths are taken as typed; text that is no number is refused.
    SetText(d, DlgRouteDisplay::kRulerWidthId, u"x");
    d->PressButton(IDOK);
    // Pressing OK with "x" as a width must leave the dialog open. This refusal accounts for the
    // single message box counted at the end of the run.
    EXPECT_FALSE(d->IsEnded());
    SetText(d, DlgRouteDisplay::kRulerWidthId, u"300");
    // The colour is queued before the button is pressed, because the chooser takes the front of
    // the queue and an empty queue means cancelled.
    Chosen().colours = {0x00445566};
    d->PressButton(DlgRouteDisplay::kOtherColourId);
    return IDOK;
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.Style.RulerWidth, 300);
  EXPECT_EQ(dialog.Style.OtherColour, 0x445566u);
  // Only the other routes' colour was chosen, so the active one must keep its default, red in the
  // 0x00BBGGRR order of COLORREF.
  EXPECT_EQ(dialog.Style.ActiveColour, 0x0000FFu);
  EXPECT_EQ(dialog.Style.ShowFlag, 1);
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
  // A colour chosen, then Cancel: the style as it was.
  DlgRouteDisplay cancelled;
  cancelled.Style.SetDefaults();
  // Replaces the answer of the first run, since both dialogs share one template id.
  On(DlgRouteDisplay::kTemplateId, [&](CDialog* d) {
    Chosen().colours = {0x00445566};
    d->PressButton(DlgRouteDisplay::kActiveColourId);
    return IDCANCEL;
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.Style.ActiveColour, 0x0000FFu);
}

}  // namespace
