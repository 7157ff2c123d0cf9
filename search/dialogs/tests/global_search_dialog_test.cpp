// The general search dialog over a small town and its bookmarks: the hits
// of the three kinds in one sorted list, the houses of a street hit, the
// four steps on each kind of choice, the messages for an empty text and for
// no choice, the route buttons and the kept text.
#include "search/dialogs/global_search_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "res/strings_search.h"
#include "search/dialogs/tests/search_dialog_fixture.h"

using namespace search_fixture;

namespace {

using Lines_t = std::vector<std::string>;

class GlobalSearch : public SearchDialogTest {
 protected:
  // The bookmarks are put into the fake engine's answers before any test calls Open, so they are
  // there when the town is opened.
  void SetUp() override {
    engine_fakes::Answers().bookmarks = {Bookmark("Школьный сад", 2600, 1500), Bookmark("Дача", 100, 100)};
    // A route mark is one of the bookmarks like any other.
    PointRecord finish = Bookmark("Школьный финиш", 2500, 600);
    finish.role = 2;
    engine_fakes::Answers().bookmarks.push_back(finish);
    // The endings of the lines are built from the program's own strings, so the expected lines
    // follow the texts. The one for a street ends with a space.
    address = " (" + Utf16ToUtf8(txt::kAddressKind.fallback) + ") ";
    bookmark = Utf16ToUtf8(txt::kBookmarkHitSuffix.fallback);
  }
  // Opens the town, its road graph loaded or not.
  void Open(bool graph) {
    // The fake reports 0 for a graph that loaded and -1 for one that did not. It has to be set
    // before OpenTown.
    engine_fakes::Answers().graphLoad = graph ? 0 : -1;
    OpenTown();
  }
  // Runs the dialog; work does the user's part and gives the button that
  // ends it. The run's result.
  int Run(const std::function<int(DlgGlobalSearch*)>& work) {
    // The stored answer refers to work, which belongs to the caller, so it is good only until this
    // run returns.
    Answer(DlgGlobalSearch::kTemplateId) = [&](CDialog* d) { return work(static_cast<DlgGlobalSearch*>(d)); };
    DlgGlobalSearch dialog(&host, Database(), engine->Bookmarks.get());
    return static_cast<int>(dialog.DoModal());
  }
  static void SearchFor(DlgGlobalSearch* d, const char* text, bool anywhere) {
    d->Edit.SetWindowText(Utf8ToUtf16(text).c_str());
    d->Anywhere.SetCheck(anywhere ? BST_CHECKED : BST_UNCHECKED);
    d->PressButton(DlgGlobalSearch::kSearch);
  }
  // The second argument picks the layer of the town: 0 holds the streets, 1 the houses and 4 the
  // signs.
  ObjectId Street(int i) const { return mapset::ObjectIdOf(desc, 0, i); }
  ObjectId House(int i) const { return mapset::ObjectIdOf(desc, 1, i); }
  ObjectId Sign(int i) const { return mapset::ObjectIdOf(desc, 4, i); }

  std::string address;
  std::string bookmark;
};

TEST_F(GlobalSearch, StreetsObjectsAndBookmarksAreListedTogetherSortedByTheirLines) {
  Open(false);
  Run([this](DlgGlobalSearch* d) {
    EXPECT_EQ(CWnd::GetFocus(), &d->Edit) << "the text field has the focus";
    // Five names begin with these letters: two objects, one street and two bookmarks. They come
    // mixed, in the order of their lines.
    SearchFor(d, "школ", false);
    EXPECT_EQ(Lines(d->Hits), (Lines_t{"Школа (Объекты) ", "Школьная улица" + address, "Школьный двор (Объекты) ",
                                       "Школьный сад" + bookmark, "Школьный финиш" + bookmark}));
    // With several hits none is selected; a single hit is, as the next test shows.
    EXPECT_EQ(d->Hits.GetCurSel(), -1);
    // Only beginnings match unless "везде" is on; case does not matter.
    SearchFor(d, "ПАРК", false);
    EXPECT_EQ(Lines(d->Hits), Lines_t{});
    // Now the letters are found inside "Городской парк" and "Пруд в парке", in lower case.
    SearchFor(d, "ПАРК", true);
    EXPECT_EQ(Lines(d->Hits), (Lines_t{"Городской парк (Объекты) ", "Пруд в парке (Водоёмы) "}));
    return IDCANCEL;
  });
  // A search that finds nothing empties the list without a message.
  EXPECT_EQ(Messages(), Lines_t{});
}

TEST_F(GlobalSearch, ASingleStreetHitListsItsHousesAndOtherHitsNone) {
  Open(false);
  Run([this](DlgGlobalSearch* d) {
    SearchFor(d, "садовая", false);
    EXPECT_EQ(Lines(d->Hits), Lines_t{"Садовая улица" + address});
    // The only hit is selected by the search itself, and its houses are listed without a click.
    EXPECT_EQ(d->Hits.GetCurSel(), 0);
    // The number is padded to four places and a letter follows it, so "   1а" lines up with "
    // 3".
    EXPECT_EQ(Lines(d->Houses), (Lines_t{"   1", "   2", "   3", "   4", "   5", "   7"}));
    SearchFor(d, "школ", false);
    EXPECT_TRUE(Choose(d, d->Hits, "Школа (Объекты) "));
    EXPECT_EQ(Lines(d->Houses), Lines_t{});
    // A double click lists the houses too and leaves the dialog open.
    EXPECT_TRUE(Choose(d, d->Hits, ("Школьная улица" + address).c_str(), LBN_DBLCLK));
    EXPECT_EQ(Lines(d->Houses), (Lines_t{"   1а", "   3"}));
    return IDCANCEL;
  });
}

TEST_F(GlobalSearch, AnEmptyTextIsRefusedWithItsMessage) {
  Open(false);
  Run([](DlgGlobalSearch* d) {
    SearchFor(d, "школ", false);
    // The first search filled the list, so the empty list below shows that the refused search
    // clears the old hits.
    SearchFor(d, "", true);
    EXPECT_EQ(Lines(d->Hits), Lines_t{});
    EXPECT_FALSE(d->IsEnded());
    return IDCANCEL;
  });
  EXPECT_EQ(Messages(), Lines_t{Utf16ToUtf8(txt::kNoSearchText.fallback)});
}

// OK, start and finish first bring the choice into view; start and finish then set the route's
// end. The bookmark button leaves the view alone. A chosen house goes before its street. A
// bookmark hit has no object, so its id is passed as zeros.
TEST_F(GlobalSearch, EachStepActsOnTheChoiceByItsKind) {
  Open(true);
  const ObjectId five = House(2);  // Садовая улица 5
  struct Case {
    const char* text;
    std::string line;
    const char* house;  // none: no house chosen
    int button;
    Lines_t calls;
  } cases[] = {
      {"школ", "Школа (Объекты) ", nullptr, IDOK, {"show " + Hex(Sign(0))}},
      {"школ", "Школьный сад" + bookmark, nullptr, IDOK, {"move Школьный сад"}},
      {"школ",
       "Школьный сад" + bookmark,
       nullptr,
       DlgGlobalSearch::kStart,
       {"move Школьный сад", "start at Школьный сад"}},
      {"школ",
       "Школьный финиш" + bookmark,
       nullptr,
       DlgGlobalSearch::kFinish,
       {"move Школьный финиш", "finish at Школьный финиш"}},
      {"садовая",
       "Садовая улица" + address,
       "   5",
       DlgGlobalSearch::kFinish,
       {"show " + Hex(five), "finish " + Hex(five)}},
      {"садовая",
       "Садовая улица" + address,
       nullptr,
       DlgGlobalSearch::kStart,
       {"show " + Hex(Street(0)), "start " + Hex(Street(0))}},
      {"школ", "Школа (Объекты) ", nullptr, DlgGlobalSearch::kBookmark, {"bookmark " + Hex(Sign(0)) + " Школа - 1"}},
      {"садовая",
       "Садовая улица" + address,
       "   5",
       DlgGlobalSearch::kBookmark,
       {"bookmark " + Hex(five) + " Садовая улица 5 - 1"}},
      {"садовая",
       "Садовая улица" + address,
       nullptr,
       DlgGlobalSearch::kBookmark,
       {"bookmark " + Hex(Street(0)) + " Садовая улица - 1"}},
      {"школ", "Школьный сад" + bookmark, nullptr, DlgGlobalSearch::kBookmark, {"bookmark 00000000 - Школьный сад 1"}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    const int result = Run([&](DlgGlobalSearch* d) {
      SearchFor(d, c.text, false);
      EXPECT_TRUE(Choose(d, d->Hits, c.line.c_str())) << c.line;
      if (c.house != nullptr) {
        EXPECT_TRUE(Choose(d, d->Houses, c.house));
      }
      // Ends the dialog with the case's button. The run's result is IDOK for all four, so the
      // caller learns which step it was from the host's calls.
      return c.button;
    });
    EXPECT_EQ(result, IDOK) << c.line << " " << c.button;
    EXPECT_EQ(host.calls, c.calls) << c.line << " " << c.button;
  }
  EXPECT_EQ(Messages(), Lines_t{});
}

TEST_F(GlobalSearch, WithoutAChoiceEveryStepSaysSoAndTheDialogStays) {
  Open(true);
  Run([](DlgGlobalSearch* d) {
    SearchFor(d, "школ", false);
    for (int button : {IDOK, DlgGlobalSearch::kStart, DlgGlobalSearch::kFinish, DlgGlobalSearch::kBookmark}) {
      // The search gives five hits and selects none, so the press finds no choice and must return
      // with the dialog still open.
      d->PressButton(button);
      EXPECT_FALSE(d->IsEnded()) << button;
    }
    return IDCANCEL;
  });
  // One message for each of the four buttons.
  EXPECT_EQ(Messages(), Lines_t(4, Utf16ToUtf8(txt::kNoObjectChosen.fallback)));
  EXPECT_EQ(host.calls, Lines_t{});
}

TEST_F(GlobalSearch, TheRouteButtonsNeedALoadedRoadGraph) {
  for (bool graph : {false, true}) {
    host.calls.clear();
    // The town is opened anew in each round, as the graph's answer is used at opening.
    Open(graph);
    Run([graph](DlgGlobalSearch* d) {
      EXPECT_EQ(d->GetDlgItem(DlgGlobalSearch::kStart)->IsWindowEnabled(), graph ? TRUE : FALSE);
      EXPECT_EQ(d->GetDlgItem(DlgGlobalSearch::kFinish)->IsWindowEnabled(), graph ? TRUE : FALSE);
      // A bookmark needs no route, so its button is on with or without the graph.
      EXPECT_TRUE(d->GetDlgItem(DlgGlobalSearch::kBookmark)->IsWindowEnabled());
      return IDCANCEL;
    });
  }
}

TEST_F(GlobalSearch, TheTextAndAnywhereAreKeptInTheSettings) {
  Open(false);
  SettingsPair* settings = engine->GetSettings();
  Run([settings](DlgGlobalSearch* d) {
    EXPECT_EQ(d->Anywhere.GetCheck(), BST_CHECKED);
    // The fallback of -5 is neither of the two real values, so a key that was never written would
    // show up as -5.
    EXPECT_EQ(GetSettingInt(settings, "GlbSearchFlSub", -5, 0, kSettingsByKey), 1) << "the default is written";
    d->Edit.SetWindowText(u"Аптека");
    d->Anywhere.SetCheck(BST_UNCHECKED);
    // Cancel has to keep the text and the check mark as well.
    return IDCANCEL;
  });
  EXPECT_EQ(GetSettingInt(settings, "GlbSearchFlSub", -5, 0, kSettingsByKey), 0);
  // A new dialog over the same settings must open with what the cancelled one left.
  Run([](DlgGlobalSearch* d) {
    CString typed;
    d->Edit.GetWindowText(typed);
    EXPECT_EQ(std::u16string(typed.GetString()), u"Аптека");
    EXPECT_EQ(d->Anywhere.GetCheck(), BST_UNCHECKED);
    return IDCANCEL;
  });
}

}  // namespace
