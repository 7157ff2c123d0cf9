// The database search, its criterion, the table choice and a table's
// records, driven through their controls on the sample town.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "dialogkit/keyboard_edit.h"
#include "mapdata/attr_db.h"
#include "platform/wm/ctl_listview.h"
#include "res/strings_search.h"
#include "search/dialogs/base_search_dialog.h"
#include "search/dialogs/criterion_dialog.h"
#include "search/dialogs/tests/search_dialogs_fixture.h"
#include "search/dialogs/table_dialogs.h"

using namespace search_dialogs_test;
using testkit::ModalAnswer;

namespace {

class BaseSearchTest : public SearchDialogTest {};

TEST_F(BaseSearchTest, AllTablesOrOneTableByPrefixOrAnywhere) {
  Open();
  // Filled by the answer while the dialog is open and compared after RunBaseSearch has returned.
  struct Seen {
    std::vector<std::string> tables;
    int tableSelection = 0;
    std::vector<std::string> all, prefix, anywhere;
    std::string count;
    int reselected = -1;
  } seen;
  // The answer plays the user: it is called with the open dialog and its template id, and the
  // button id it returns ends the dialog.
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgBaseSearch::kTemplateId);
    auto* d = static_cast<DlgBaseSearch*>(dialog);
    seen.tables = Lines(d->Tables);
    seen.tableSelection = d->Tables.GetCurSel();
    // Every record of every table for the empty text.
    d->Text.SetWindowText(u"");
    d->Anywhere.SetCheck(BST_UNCHECKED);
    d->PressButton(DlgBaseSearch::kSearch);
    seen.all = Lines(d->Hits);
    seen.count = Utf8Of(*d->GetDlgItem(DlgBaseSearch::kCount));
    // One table: its line is chosen, which clears "all tables".
    ChooseLine(d, d->Tables, 1);
    d->Text.SetWindowText(u"школ");
    d->PressButton(DlgBaseSearch::kSearch);
    seen.prefix = Lines(d->Hits);
    // All tables again, the text anywhere in the name; clearing the check
    // box then selects the kept table line.
    Click(d, d->AllTables);
    // Anywhere was unchecked at the start of this run, so one click turns it on; the click before
    // it turns "all tables" back on, which choosing a line had cleared.
    Click(d, d->Anywhere);
    d->Text.SetWindowText(u"парк");
    d->PressButton(DlgBaseSearch::kSearch);
    seen.anywhere = Lines(d->Hits);
    Click(d, d->AllTables);
    seen.reselected = d->Tables.GetCurSel();
    return IDCANCEL;
  });
  ObjectId id = 77;
  // A cancelled run returns 0 just as OK does. The caller can tell them apart only by its own
  // value, here 77, being left alone.
  EXPECT_EQ(Db().RunBaseSearch(&host_, &id, 1, 1), 0);
  EXPECT_EQ(id, 77u) << "cancelled";

  EXPECT_EQ(seen.tables, (std::vector<std::string>{"Водоёмы", "Объекты"}));
  EXPECT_EQ(seen.tableSelection, -1) << "all tables: no table line selected";
  // "Объекты" has 6 records, as the table browser test counts them, which leaves 2 for "Водоёмы".
  // A change to the sample town's records changes this sum.
  EXPECT_EQ(seen.all.size(), 8u);
  EXPECT_EQ(seen.count, "8");
  // Strings are compared byte by byte, which for UTF-8 is code point order. The check holds as
  // long as the list's own order agrees with that on the sample names.
  EXPECT_TRUE(std::is_sorted(seen.all.begin(), seen.all.end()));
  // A hit line is the name, the table's title in brackets and a closing space; the space is part
  // of the comparison.
  EXPECT_EQ(seen.prefix, (std::vector<std::string>{"Школа (Объекты) ", "Школьный двор (Объекты) "}));
  // One hit from each table, with "парк" at the end of one name and inside the last word of the
  // other.
  EXPECT_EQ(seen.anywhere, (std::vector<std::string>{"Городской парк (Объекты) ", "Пруд в парке (Водоёмы) "}));
  EXPECT_EQ(seen.reselected, 1);
}

TEST_F(BaseSearchTest, AHitShowsItsAddressAndTheMapAndBecomesTheResult) {
  Open();
  struct Case {
    const char* name;
    int showOnOk;
    int mapButton;
    bool tapMap;  // "Карта" before OK
    std::vector<ObjectId> shown;
  };
  // Table 4 is "Объекты" and record 0 its first, the same record the table browser shows in its
  // top row.
  const ObjectId school = IdOf(4, 0);
  // The third case is the one that counts shows: the map button has already shown the school, so
  // OK must not add a second entry although showOnOk is 1.
  const Case cases[] = {
      {"OK shows", 1, 1, false, {school}},
      {"OK does not show", 0, 1, false, {}},
      {"map first, OK shows nothing new", 1, 1, true, {school}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is shared by the cases, and what an earlier one showed would otherwise be counted
    // again.
    host_.shown.clear();
    bool mapEnabled = false;
    ModalAnswer answer([&](CDialog* dialog, UINT) {
      auto* d = static_cast<DlgBaseSearch*>(dialog);
      mapEnabled = d->GetDlgItem(DlgBaseSearch::kMap)->IsWindowEnabled() != 0;
      d->Text.SetWindowText(u"Школа");
      d->PressButton(DlgBaseSearch::kSearch);
      // Only one hit, because "Школьный двор" parts from "Школа" at the fifth letter.
      EXPECT_EQ(d->Hits.GetCount(), 1);
      ChooseLine(d, d->Hits, 0);
      EXPECT_EQ(Utf8Of(*d->GetDlgItem(DlgBaseSearch::kAddress)), " ") << "a sign has no address";
      if (c.tapMap) d->PressButton(DlgBaseSearch::kMap);
      return IDOK;
    });
    ObjectId id = 0;
    EXPECT_EQ(Db().RunBaseSearch(&host_, &id, c.showOnOk, c.mapButton), 0);
    EXPECT_EQ(id, school);
    EXPECT_EQ(host_.shown, c.shown);
    EXPECT_TRUE(mapEnabled);
  }
  // Without the map button; OK without a hit keeps the result as it was.
  bool mapEnabled = true;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    mapEnabled = dialog->GetDlgItem(DlgBaseSearch::kMap)->IsWindowEnabled() != 0;
    return IDOK;
  });
  // Starts at 5 so that the change is visible: unlike a cancel, OK overwrites the caller's value
  // even when no hit was chosen, and the result is 0.
  ObjectId id = 5;
  EXPECT_EQ(Db().RunBaseSearch(&host_, &id, 1, 0), 0);
  EXPECT_FALSE(mapEnabled);
  EXPECT_EQ(id, 0u) << "OK hands on the dialog's result, 0 when nothing was chosen";
}

TEST_F(BaseSearchTest, TheChoicesSurviveInTheSettingsAndTheTextInMemory) {
  Open();
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgBaseSearch*>(dialog);
    ChooseLine(d, d->Tables, 1);
    // The box starts checked, so this click turns it off; BaseSearchFlSub is therefore expected to
    // be 0 below.
    Click(d, d->Anywhere);
    d->Text.SetWindowText(u"Почта");
    return IDOK;
  });
  ObjectId id = 0;
  Db().RunBaseSearch(&host_, &id, 1, 1);
  SettingsPair* pair = engine_->GetSettings();
  // Choosing a table line cleared "all tables", hence 0 here, and the line's index is stored next
  // to it.
  EXPECT_EQ(GetSettingInt(pair, "BaseSearchFlAll", -1, 0, kSettingsByKey), 0);
  EXPECT_EQ(GetSettingInt(pair, "BaseSearchIndSel", -1, 0, kSettingsByKey), 1);
  EXPECT_EQ(GetSettingInt(pair, "BaseSearchFlSub", -1, 0, kSettingsByKey), 0);
  std::string text, hint;
  int table = -1, all = -1;
  // Replaces the answer for the runs that follow. This one changes no control, so what it reads is
  // what the dialog restored by itself.
  answer.Set([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgBaseSearch*>(dialog);
    text = Utf8Of(d->Text);
    table = d->Tables.GetCurSel();
    all = d->AllTables.GetCheck();
    return IDCANCEL;
  });
  Db().RunBaseSearch(&host_, &id, 1, 1);
  EXPECT_EQ(text, "Почта");
  EXPECT_EQ(table, 1);
  EXPECT_EQ(all, BST_UNCHECKED);
  // Without the key the text of the last OK is offered.
  SetSettingString(pair, "BaseSearchEditStr", u"", kSettingsByKey);
  // The answer set above is still in place and writes into the same variables again.
  Db().RunBaseSearch(&host_, &id, 1, 1);
  EXPECT_EQ(text, "") << "the key wins over the remembered text";
}

TEST_F(BaseSearchTest, TheCriterionRestrictsTheHits) {
  Open();
  // The window and the radius are given in scaled units, so the town's coordinates are multiplied
  // by this factor.
  const double u = engine_->Config.ScaleFactor;
  struct Case {
    const char* name;
    std::int32_t scope;
    std::vector<std::string> hits;
  };
  // The school at (2750, 1250), the chemist's at (1100, 1060).
  Points().Append(Mark(2700, 1200, "У школы"));
  // The chemist's at (1100, 1060) lies in the window, which spans 1000 to 1200 on both axes, and
  // the school does not. The bookmark at (2700, 1200) is about 71 from the school, well within the
  // radius of 200, and some 1600 from the chemist's.
  const Case cases[] = {
      {"whole map", kScopeWholeMap, {"Аптека (Объекты) ", "Школа (Объекты) "}},
      {"window", kScopeWindow, {"Аптека (Объекты) "}},
      {"bookmark", kScopeBookmark, {"Школа (Объекты) "}},
  };
  host_.window[0] = 1000 * u;
  host_.window[1] = 1000 * u;
  host_.window[2] = 1200 * u;
  host_.window[3] = 1200 * u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area().Settings.Scope = c.scope;
    Area().Settings.Radius = static_cast<std::int32_t>(200 * u);
    // Set in every case, yet the first two expect hits that ignore it: a kept bookmark has no
    // effect until the scope asks for it.
    Area().SetBookmark(0, Points().At(0));
    std::vector<std::string> hits;
    ModalAnswer answer([&](CDialog* dialog, UINT) {
      auto* d = static_cast<DlgBaseSearch*>(dialog);
      ChooseLine(d, d->Tables, 1);
      d->Text.SetWindowText(u"");
      d->PressButton(DlgBaseSearch::kSearch);
      for (const std::string& line : Lines(d->Hits)) {
        // rfind at position 0 is a test for the start of the line. Only the two records with known
        // places are compared; others of the table may fall inside the area without upsetting the
        // case.
        if (line.rfind("Школа", 0) == 0 || line.rfind("Аптека", 0) == 0) hits.push_back(line);
      }
      return IDCANCEL;
    });
    ObjectId id = 0;
    Db().RunBaseSearch(&host_, &id, 1, 1);
    EXPECT_EQ(hits, c.hits);
  }
  // The bookmark gone (another one in its place): nothing is found.
  Points().RemoveAt(0);
  // The new mark takes index 0 and stands right on the chemist's. A criterion that went by the
  // index alone would have that record in range, so the count of 0 shows that the replacement is
  // not accepted. The scope is still kScopeBookmark from the last case.
  Points().Append(Mark(1100, 1060, "Другая"));
  std::string count;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgBaseSearch*>(dialog);
    ChooseLine(d, d->Tables, 1);
    d->PressButton(DlgBaseSearch::kSearch);
    count = Utf8Of(*d->GetDlgItem(DlgBaseSearch::kCount));
    return IDCANCEL;
  });
  ObjectId id = 0;
  Db().RunBaseSearch(&host_, &id, 1, 1);
  EXPECT_EQ(count, "0");
}

// A keyboard that types "Почта" and is left with OK.
int TypePost(CWnd* target, CWnd*) {
  target->SetWindowText(u"Почта");
  return 1;
}

TEST_F(BaseSearchTest, TheKeyboardTypesTheTextAndSearches) {
  Open();
  VirtualKeyboard keyboard{&TypePost};
  // Declared after the keyboard, so it is destroyed first and never outlives the object it points
  // to.
  ScopedService<VirtualKeyboard> installed(&keyboard);
  std::vector<std::string> hits;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgBaseSearch*>(dialog);
    d->Text.SetWindowText(u"");
    // Only the keyboard button is pressed, not kSearch: the hits must come from the search that
    // follows the keyboard's OK.
    d->PressButton(DlgBaseSearch::kKeyboard);
    hits = Lines(d->Hits);
    return IDCANCEL;
  });
  ObjectId id = 0;
  Db().RunBaseSearch(&host_, &id, 1, 1);
  EXPECT_EQ(hits, std::vector<std::string>{"Почта (Объекты) "});
}

class CriterionTest : public SearchDialogTest {};

TEST_F(CriterionTest, ScopesRadiusAndSpin) {
  Open();
  Area().Settings.Scope = kScopeWindowCentre;
  Area().Settings.Radius = 32760;
  // The starting values here and below are ones the checks reject, so an answer that was never
  // called cannot pass.
  int scopes = 0, selected = -1;
  bool radiusOn = false, bookmarkOn = true, radiusOnWhole = true;
  std::string afterUp, afterDown, afterTyped;
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgCriterion::kTemplateId);
    auto* d = static_cast<DlgCriterion*>(dialog);
    scopes = d->Scope.GetCount();
    selected = d->Scope.GetCurSel();
    radiusOn = d->Radius.IsWindowEnabled() != 0;
    bookmarkOn = d->GetDlgItem(DlgCriterion::kBookmark)->IsWindowEnabled() != 0;
    // A key press moves the radius by 10. From 32760 a step up would give 32770, above the limit,
    // so the text stays; a step down gives 32750.
    d->Radius.SendMessage(WM_KEYDOWN, VK_UP, 0);
    afterUp = Utf8Of(d->Radius);
    d->Radius.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    afterDown = Utf8Of(d->Radius);
    ChooseEntry(d, d->Scope, 0);
    radiusOnWhole = d->Radius.IsWindowEnabled() != 0;
    ChooseEntry(d, d->Scope, 1);
    // Only the digits count, so the space and the unit are skipped and the text gives 2500.
    d->Radius.SetWindowText(u"2 500 м");
    return IDOK;
  });
  EXPECT_EQ(RunCriterionDialog(&Area(), &host_, nullptr), 0);
  EXPECT_EQ(scopes, 4) << "no route: no route scope";
  EXPECT_EQ(selected, 2);
  EXPECT_TRUE(radiusOn);
  EXPECT_FALSE(bookmarkOn);
  EXPECT_EQ(afterUp, "32760") << "a step past 32765 is refused";
  EXPECT_EQ(afterDown, "32750");
  EXPECT_FALSE(radiusOnWhole);
  // Entry 1 of the list is the window scope. The radius is stored along with it.
  EXPECT_EQ(Area().Settings.Scope, kScopeWindow);
  EXPECT_EQ(Area().Settings.Radius, 2500);
  // A number above the limit is cut to kMaxSearchRadius, and letters between digits are passed
  // over, so "r1a0" reads as 10.
  EXPECT_EQ(DigitsValue(u"99999999"), kMaxSearchRadius);
  EXPECT_EQ(DigitsValue(u"r1a0"), 10);
}

TEST_F(CriterionTest, TheBookmarkScopeNeedsABookmarkWithASign) {
  Open();
  Points().Append(Mark(10, 20, "Без знака", 0));
  Points().Append(Mark(30, 40, "Дом"));
  Area().Settings.Scope = kScopeBookmark;
  Area().Settings.BookmarkIndex = 0;  // no sign: cannot serve
  std::string nameAtOpen, nameAfterChoice;
  int boxesAtFirstOk = -1;
  bool stayedOpen = false;
  // Stands in for the host's bookmark choice: it copies the mark "Дом" into the record, and its 0
  // reports a choice made.
  host_.bookmarks = [&](PointRecord* record, int show, int, CWnd*) {
    EXPECT_EQ(show, 0);
    *record = *Points().At(1);
    return 0;
  };
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgCriterion*>(dialog);
    nameAtOpen = Utf8Of(*d->GetDlgItem(DlgCriterion::kBookmarkName));
    d->PressButton(IDOK);
    // Counted before the second OK. The 1 also shows that opening the dialog with a bookmark that
    // cannot serve brings up no message of its own.
    boxesAtFirstOk = static_cast<int>(Boxes().size());
    stayedOpen = !d->IsEnded();
    d->PressButton(DlgCriterion::kBookmark);
    nameAfterChoice = Utf8Of(*d->GetDlgItem(DlgCriterion::kBookmarkName));
    return IDOK;
  });
  EXPECT_EQ(RunCriterionDialog(&Area(), &host_, nullptr), 0);
  EXPECT_EQ(nameAtOpen, Utf16ToUtf8(txt::kBookmarkNotChosen.fallback));
  EXPECT_EQ(boxesAtFirstOk, 1);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0], Utf16ToUtf8(txt::kNoBookmarkChosenForArea.fallback));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(nameAfterChoice, "Дом");
  EXPECT_EQ(Area().Settings.BookmarkIndex, 1);
  EXPECT_TRUE(Area().Settings.BookmarkKept);
  // The place is kept beside the index, which lets the same bookmark be recognised after the list
  // has changed.
  EXPECT_EQ(Area().Settings.BookmarkX, 30);

  // A mark put in front later: the criterion shows the same bookmark.
  const PointRecord start = Mark(1, 1, "Старт");
  // "Дом" moves from index 1 to 2 and "Без знака" takes index 1. The stored index now points at
  // the wrong mark, so the dialog has to find the bookmark by what else it kept.
  ASSERT_EQ(Points().InsertAt(0, &start), 0);
  std::string nameLater;
  answer.Set([&](CDialog* dialog, UINT) {
    nameLater = Utf8Of(*dialog->GetDlgItem(DlgCriterion::kBookmarkName));
    return IDCANCEL;
  });
  EXPECT_EQ(RunCriterionDialog(&Area(), &host_, nullptr), 1);
  EXPECT_EQ(nameLater, "Дом");
}

TEST_F(CriterionTest, CancelKeepsTheRestriction) {
  Open();
  Area().Settings.Scope = kScopeWindowCentre;
  Area().Settings.Radius = 700;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgCriterion*>(dialog);
    // Both changes would be stored by an OK; after the cancel the scope and the radius of 700 must
    // be as before.
    ChooseEntry(d, d->Scope, 0);
    d->Radius.SetWindowText(u"5");
    return IDCANCEL;
  });
  EXPECT_EQ(RunCriterionDialog(&Area(), &host_, nullptr), 1);
  EXPECT_EQ(Area().Settings.Scope, kScopeWindowCentre);
  EXPECT_EQ(Area().Settings.Radius, 700);
  // The three results are 0 for OK, 1 for cancel and -1 when there is no area to edit.
  EXPECT_EQ(RunCriterionDialog(nullptr, &host_, nullptr), -1);
}

TEST_F(CriterionTest, TheSearchOpensTheCriterion) {
  Open();
  bool criterionRan = false;
  // Called twice, one call inside the other: pressing kCriterion opens the second dialog before
  // the first call has returned. The template id tells them apart, and each call ends its own
  // dialog.
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgCriterion::kTemplateId) {
      criterionRan = true;
      ChooseEntry(dialog, static_cast<DlgCriterion*>(dialog)->Scope, 1);
      return IDOK;
    }
    dialog->PressButton(DlgBaseSearch::kCriterion);
    return IDCANCEL;
  });
  ObjectId id = 0;
  Db().RunBaseSearch(&host_, &id, 1, 1);
  EXPECT_TRUE(criterionRan);
  // The criterion's OK takes effect at once, and cancelling the search afterwards does not undo
  // it.
  EXPECT_EQ(Area().Settings.Scope, kScopeWindow);
}

class TableBrowserTest : public SearchDialogTest {};

TEST_F(TableBrowserTest, ATableIsChosenAndItsRecordsListed) {
  Open();
  std::vector<std::string> tables;
  std::string caption;
  std::vector<std::string> headings;
  int rows = 0;
  std::string firstName;
  bool stayed = false;
  // The browser runs two dialogs in turn, first the table choice and then the records, and the id
  // selects the part to play.
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgBaseChoose::kTemplateId) {
      auto* d = static_cast<DlgBaseChoose*>(dialog);
      tables = Lines(d->List);
      // No line is selected yet, so OK must give the message and leave the dialog open for the
      // choice that follows.
      d->PressButton(IDOK);
      stayed = !d->IsEnded();
      ChooseLine(d, d->List, static_cast<int>(std::find(tables.begin(), tables.end(), "Объекты") - tables.begin()));
      return IDOK;
    }
    EXPECT_EQ(id, DlgTableRecords::kTemplateId);
    auto* d = static_cast<DlgTableRecords*>(dialog);
    caption = Utf8Of(*d);
    for (int c = 0; c < 2; ++c) {
      WCHAR text[64] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = 64;
      d->List.GetColumn(c, &column);
      headings.push_back(Utf16ToUtf8(text));
    }
    rows = d->List.GetItemCount();
    firstName = Utf16ToUtf8(d->List.GetItemText(0, 1).str());
    // A double tap on the second row shows its object.
    d->List.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // The handler reads the focused row and not this header, which is why row 1 is given the focus
    // first; the header only has to name the list and the code for the notification to be routed.
    NMHDR tap{d->List.m_hWnd, DlgTableRecords::kList, NM_DBLCLK};
    d->SendMessage(WM_NOTIFY, DlgTableRecords::kList, reinterpret_cast<LPARAM>(&tap));
    return IDOK;
  });
  EXPECT_EQ(Db().RunTableBrowser(&host_), 0);
  // The browser offers the house and street tables as well, where the search dialog lists just the
  // two object tables.
  EXPECT_EQ(tables.size(), 4u);
  for (const char* title : {"Дома", "Улицы", "Объекты", "Водоёмы"}) {
    EXPECT_NE(std::find(tables.begin(), tables.end(), title), tables.end()) << title;
  }
  EXPECT_TRUE(stayed) << "no line chosen";
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0], Utf16ToUtf8(txt::kNoTableChosen.fallback));
  EXPECT_EQ(caption, "Объекты");
  EXPECT_EQ(headings[0], Utf16ToUtf8(Db().GetObjectTable(0)->FieldName(0)));
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(firstName, "Школа");
  // Rows follow the order of the records, so row 1 is record 1 of the table.
  EXPECT_EQ(host_.shown, std::vector<ObjectId>{IdOf(4, 1)});
}

TEST_F(TableBrowserTest, ACancelledChoiceListsNothing) {
  Open();
  int rows = -1;
  std::string caption = "?";
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgBaseChoose::kTemplateId) {
      // A line is selected and then the dialog cancelled: a selection alone must not count as a
      // choice.
      ChooseLine(dialog, static_cast<DlgBaseChoose*>(dialog)->List, 0);
      return IDCANCEL;
    }
    auto* d = static_cast<DlgTableRecords*>(dialog);
    rows = d->List.GetItemCount();
    caption = Utf8Of(*d);
    return IDOK;
  });
  // The records dialog still opens after the cancel, but without a table. The starting -1 and "?"
  // show that it really ran, and the browser returns 0 all the same.
  EXPECT_EQ(Db().RunTableBrowser(&host_), 0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(caption, "");
}

}  // namespace
