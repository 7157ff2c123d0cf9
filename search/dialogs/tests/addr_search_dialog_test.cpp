// The address search dialog over a small town: the streets a text finds
// from their start or anywhere, the houses of the chosen street in numeric
// order, the chosen key and what is shown, the kept text, a damaged street
// table, the input panel and the keyboard button.
#include "search/dialogs/addr_search_dialog.h"

#include <gtest/gtest.h>

#include "core/service_slot.h"
#include "core/settings.h"
#include "dialogkit/input_panel.h"
#include "mapdata/dialog_factories.h"
#include "res/strings_search.h"
#include "search/dialogs/tests/search_dialog_fixture.h"

using namespace search_fixture;

namespace {

using Lines_t = std::vector<std::string>;

constexpr ObjectId kLenina = 0x09000010;
constexpr ObjectId kMalayaLeninskaya = 0x09000020;

class AddrSearch : public SearchDialogTest {
 protected:
  void SetUp() override {
    desc.streets.push_back({{-1, -1, kLenina}, "Ленина"});
    desc.streets.push_back({{-1, -1, kMalayaLeninskaya}, "Малая Ленинская"});
    // Садовая улица gets two more houses, a letter and three digits.
    desc.houses.push_back({{-1, -1, 0x09000100}, {0, 0, 0}, "12а"});
    desc.houses.push_back({{-1, -1, 0x09000104}, {0, 0, 0}, "105"});
  }

  // Runs the dialog; work does the user's part and gives the button that
  // ends it. The run's result.
  int Run(const std::function<int(DlgAddrSearch*)>& work, int show = 1) {
    Answer(DlgAddrSearch::kTemplateId) = [&](CDialog* d) { return work(static_cast<DlgAddrSearch*>(d)); };
    DlgAddrSearch dialog(Database(), &host);
    dialog.SetShowFlag(show);
    const int result = static_cast<int>(dialog.DoModal());
    chosen = dialog.GetChosenKey();
    return result;
  }
  // Types the text, sets "везде" and presses "Искать".
  static void SearchFor(DlgAddrSearch* d, const char* text, bool anywhere) {
    d->Edit.SetWindowText(Utf8ToUtf16(text).c_str());
    d->Anywhere.SetCheck(anywhere ? BST_CHECKED : BST_UNCHECKED);
    d->PressButton(DlgAddrSearch::kSearch);
  }
  ObjectId House(int i) const { return mapset::ObjectIdOf(desc, 1, i); }

  ObjectId chosen = 0;
};

TEST_F(AddrSearch, StreetsMatchTheTextFromTheirStartOrAnywhere) {
  OpenTown();
  Run([](DlgAddrSearch* d) {
    SearchFor(d, "лен", false);
    EXPECT_EQ(Lines(d->Streets), Lines_t{"Ленина"});
    SearchFor(d, "лен", true);
    EXPECT_EQ(Lines(d->Streets), (Lines_t{"Ленина", "Малая Ленинская"}));
    // An empty text lists every street.
    SearchFor(d, "", false);
    EXPECT_EQ(Lines(d->Streets), (Lines_t{"Ленина", "Лесная улица", "Малая Ленинская", "Полевой переулок",
                                          "Речная улица", "Садовая улица", "Школьная улица"}));
    EXPECT_EQ(d->Streets.GetCurSel(), -1);
    EXPECT_EQ(Lines(d->Houses), Lines_t{});
    // A text that finds nothing leaves both lists empty, without a word.
    SearchFor(d, "Тверская", true);
    EXPECT_EQ(Lines(d->Streets), Lines_t{});
    return IDCANCEL;
  });
  EXPECT_EQ(Messages(), Lines_t{});
  EXPECT_EQ(host.calls, Lines_t{});
}

TEST_F(AddrSearch, ASingleStreetFoundListsItsHousesInNumericOrder) {
  OpenTown();
  Run([](DlgAddrSearch* d) {
    SearchFor(d, "садовая", false);
    EXPECT_EQ(d->Streets.GetCurSel(), 0);
    EXPECT_EQ(Lines(d->Houses), (Lines_t{"   1", "   2", "   3", "   4", "   5", "   7", "  12а", " 105"}));
    EXPECT_TRUE(d->Houses.IsWindowEnabled());
    // A street without houses leaves the house list empty.
    SearchFor(d, "Полевой", false);
    EXPECT_EQ(Lines(d->Houses), Lines_t{});
    // Choosing another street lists its houses.
    SearchFor(d, "", false);
    EXPECT_TRUE(Choose(d, d->Streets, "Лесная улица"));
    EXPECT_EQ(Lines(d->Houses), (Lines_t{"  10", "  12"}));
    return IDCANCEL;
  });
}

TEST_F(AddrSearch, TheChosenHouseIsShownOnceAndIsTheResult) {
  OpenTown();
  const ObjectId five = House(2);  // Садовая улица 5
  EXPECT_EQ(Run([this](DlgAddrSearch* d) {
              SearchFor(d, "Садовая", false);
              EXPECT_TRUE(Choose(d, d->Houses, "   5", LBN_DBLCLK));
              EXPECT_TRUE(Choose(d, d->Houses, "   5", LBN_DBLCLK));
              EXPECT_EQ(host.calls.size(), 1u) << "two double taps on one house show it once";
              return IDOK;
            }),
            IDOK);
  EXPECT_EQ(chosen, five);
  EXPECT_EQ(host.calls, Lines_t{"show " + Hex(five)}) << "OK does not show it again";

  // Without a chosen house the street is the choice; "Показать" shows it.
  host.calls.clear();
  Run([](DlgAddrSearch* d) {
    SearchFor(d, "", false);
    EXPECT_TRUE(Choose(d, d->Streets, "Ленина"));
    d->PressButton(DlgAddrSearch::kShow);
    return IDOK;
  });
  EXPECT_EQ(chosen, kLenina);
  EXPECT_EQ(host.calls, Lines_t{"show " + Hex(kLenina)});

  // With the show flag off nothing is shown, the key is still the result.
  host.calls.clear();
  Run(
      [](DlgAddrSearch* d) {
        SearchFor(d, "Садовая", false);
        EXPECT_TRUE(Choose(d, d->Houses, "   5"));
        return IDOK;
      },
      0);
  EXPECT_EQ(chosen, five);
  EXPECT_EQ(host.calls, Lines_t{});
}

TEST_F(AddrSearch, TheDatabaseRunsItForItsCallersAndRefusesAnEmptyChoice) {
  OpenTown();
  DialogFactories dialogs;
  dialogs.addrSearch = &MakeAddrSearchDialog;
  ScopedService<DialogFactories> slot(&dialogs);
  Answer(DlgAddrSearch::kTemplateId) = [](CDialog* d) {
    auto* dialog = static_cast<DlgAddrSearch*>(d);
    dialog->Edit.SetWindowText(u"Речная");
    dialog->PressButton(DlgAddrSearch::kSearch);
    return IDOK;
  };
  ObjectId result = 1;
  EXPECT_EQ(Database()->RunAddressSearch(&host, &result, 1), 0);
  EXPECT_EQ(result, mapset::ObjectIdOf(desc, 0, 1));
  EXPECT_EQ(host.calls, Lines_t{"show " + Hex(result)});

  // OK without a choice: the message, the dialog ends with 1 and key 0,
  // which the caller is not given.
  Answer(DlgAddrSearch::kTemplateId) = [](CDialog*) { return IDOK; };
  result = 77;
  EXPECT_EQ(Database()->RunAddressSearch(&host, &result, 1), -1);
  EXPECT_EQ(result, 77u);
  EXPECT_EQ(Messages(), Lines_t{Utf16ToUtf8(txt::kNoStreetChosen.fallback)});
  EXPECT_EQ(Run([](DlgAddrSearch*) { return IDOK; }), IDOK);
  EXPECT_EQ(chosen, 0u);
  Answer(DlgAddrSearch::kTemplateId) = [](CDialog*) { return IDCANCEL; };
  EXPECT_EQ(Database()->RunAddressSearch(&host, &result, 1), -1);
}

TEST_F(AddrSearch, TheTextAndAnywhereAreKeptForTheNextRun) {
  OpenTown();
  SettingsPair* settings = engine->GetSettings();
  Run([settings](DlgAddrSearch* d) {
    EXPECT_EQ(d->Anywhere.GetCheck(), BST_CHECKED) << "anywhere at first";
    EXPECT_EQ(GetSettingInt(settings, "AddrSearchFlSub", -5, 0, kSettingsByKey), 1) << "the default is written";
    d->Edit.SetWindowText(u"Лес");
    d->Anywhere.SetCheck(BST_UNCHECKED);
    return IDOK;
  });
  EXPECT_EQ(GetSettingInt(settings, "AddrSearchFlSub", -5, 0, kSettingsByKey), 0);
  WCHAR text[64] = {};
  GetSettingString(settings, "AddrSearchEditStr", u"?", text, 64, kSettingsByKey);
  EXPECT_EQ(std::u16string(text), u"Лес");
  EXPECT_EQ(DlgAddrSearch::LastText(), u"Лес");

  auto shows = [](const char* expected, int check) {
    return [expected, check](DlgAddrSearch* d) {
      CString typed;
      d->Edit.GetWindowText(typed);
      EXPECT_EQ(Utf16ToUtf8(typed.GetString()), expected);
      EXPECT_EQ(d->Anywhere.GetCheck(), check);
      return IDCANCEL;
    };
  };
  Run(shows("Лес", BST_UNCHECKED));
  // The settings' text wins over the one in memory; without an engine the
  // one in memory comes back.
  SetSettingString(settings, "AddrSearchEditStr", u"Школьная", kSettingsByKey);
  Run(shows("Школьная", BST_UNCHECKED));
  host.engine = nullptr;
  Run(shows("Лес", BST_CHECKED));
}

TEST_F(AddrSearch, ADamagedStreetTableEndsTheListWithTheStreetsBeforeTheDamage) {
  ASSERT_EQ(mapset::WriteMapSet(desc, (temp.Path("town") + u"\\").c_str()), 0);
  // The third record's length becomes 0.
  std::vector<unsigned char> bytes = map_fixture::ReadFile(temp.Native("town/streets.tbl"));
  std::size_t at = 0;
  for (int i = 0; i < 2; ++i) at += static_cast<std::size_t>(bytes[at + 4] | (bytes[at + 5] << 8));
  ASSERT_LT(at + 6, bytes.size());
  bytes[at + 4] = 0;
  bytes[at + 5] = 0;
  map_fixture::WriteFile(temp.Native("town/streets.tbl"), bytes);
  OpenTown(false);
  Run([](DlgAddrSearch* d) {
    SearchFor(d, "", true);
    EXPECT_EQ(Lines(d->Streets), (Lines_t{"Речная улица", "Садовая улица"}));
    return IDCANCEL;
  });
  engine.reset();
  EXPECT_EQ(map_fixture::ReadFile(temp.Native("town/streets.tbl")), bytes) << "no table file is written";
}

TEST_F(AddrSearch, TheDialogKeepsItsPlaceWhileTheInputPanelComesAndGoes) {
  OpenTown();
  Run([](DlgAddrSearch* d) {
    EXPECT_EQ(IsSipVisible(), 1) << "the dialog with a text field raises the panel";
    RECT opened{};
    d->GetWindowRect(&opened);
    // The shell moves it while the panel is up...
    d->MoveWindow(0, 120, opened.right - opened.left, opened.bottom - opened.top, TRUE);
    // ...and it returns when the panel goes down.
    wm::ShowInputPanel(false);
    RECT back{};
    d->GetWindowRect(&back);
    EXPECT_EQ(back.left, opened.left);
    EXPECT_EQ(back.top, opened.top);
    EXPECT_EQ(back.right - back.left, opened.right - opened.left);
    return IDCANCEL;
  });
  EXPECT_EQ(IsSipVisible(), 0) << "and the panel goes down with it";
}

TEST_F(AddrSearch, TheKeyboardButtonSearchesWhatWasTypedAfterItsOk) {
  OpenTown();
  struct Typist {
    static int Type(CWnd* target, CWnd*) {
      target->SetWindowText(u"Школьная");
      return 1;
    }
    static int Cancel(CWnd* target, CWnd*) {
      target->SetWindowText(u"Речная");
      return 2;
    }
  };
  VirtualKeyboard keyboard{&Typist::Type};
  ScopedService<VirtualKeyboard> slot(&keyboard);
  Run([&keyboard](DlgAddrSearch* d) {
    d->PressButton(DlgAddrSearch::kKeyboard);
    EXPECT_EQ(Lines(d->Streets), Lines_t{"Школьная улица"});
    EXPECT_EQ(Lines(d->Houses), (Lines_t{"   1а", "   3"}));
    keyboard.run = &Typist::Cancel;
    d->PressButton(DlgAddrSearch::kKeyboard);
    EXPECT_EQ(Lines(d->Streets), Lines_t{"Школьная улица"}) << "no search after the keyboard's cancel";
    return IDCANCEL;
  });
}

}  // namespace
