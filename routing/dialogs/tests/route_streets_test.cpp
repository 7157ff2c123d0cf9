// The route's streets and turns with their item data and what showing one
// selects, a route net that fills fewer manoeuvres than it has streets, and
// the edge dialog's save: nothing written when nothing changed, the speeds'
// low 16 bits, bit 2 as the lorry box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/resstring.h"
#include "platform/text/wformat.h"
#include "res/strings_routing.h"
#include "routing/dialogs/route_streets_dialog.h"
#include "routing/dialogs/tests/route_dialogs_test_util.h"

using namespace rdtest;

namespace {

// Loads the entry's text as a swprintf pattern and fills it in, so the expected lines come from
// the same string resources as the dialog's and don't depend on their wording. The result has to
// fit 256 characters with its zero.
template <class... Args>
std::u16string Format(const TextEntry& entry, Args... args) {
  ResString format;
  format.Load(entry);
  WCHAR text[256];
  swprintf(text, 256, format.GetText(), args...);
  return text;
}

// A route of the given streets (none: a street without a record) with
// their turns and crossings; it fills only `filled` manoeuvres when told.
class StreetsNet : public RouteNetBase {
 public:
  int CountRouteStreets() override { return static_cast<int>(names.size()); }
  int GetRouteStreet(int run) override { return 100 + run; }
  double GetRouteLength() override { return 1234.9; }
  // Entry i gets 2 × i crossings, the turn into street i and item data 500 + i. A null name gives
  // a null record pointer, which stands for a street without a record. When `filled` is below the
  // street count, the entries from `filled` on are left exactly as the caller passed them.
  int BuildManoeuvres(Manoeuvre* out) override {
    const int n = filled >= 0 ? filled : CountRouteStreets();
    for (int i = 0; i < n; ++i) {
      records[i] = StreetName{};
      if (names[i] != nullptr) std::strcpy(records[i].name, names[i]);
      out[i] = Manoeuvre{names[i] != nullptr ? &records[i] : nullptr, static_cast<std::uint16_t>(2 * i),
                         static_cast<std::int16_t>(turns[i]), static_cast<std::uint32_t>(500 + i)};
    }
    return n;
  }
  void SelectRouteStreet(int street, int run) override { selections.push_back({street, run}); }
  void SetNodeBoxMode(int mode) override { modes.push_back(mode); }

  std::vector<const char*> names;
  // Runs parallel to names, so both need the same length: 1 is a left turn, 0 straight on, -1 a
  // right turn. Entry 0 shows in no line, as nothing turns into the first street.
  std::vector<int> turns;
  // Negative means one manoeuvre for each street.
  int filled = -1;
  // The manoeuvres point into this array, so it is a member that outlives BuildManoeuvres. Its
  // size limits a test to eight filled streets.
  StreetName records[8];
  std::vector<std::pair<int, int>> selections;
  std::vector<int> modes;
};

class RouteStreetsTest : public RouteDialogTest {
 protected:
  // Registers the work before DoModal, which returns only once the dialog has ended. The dialog is
  // local to this method, so a test has to copy what it wants to compare while the work runs.
  INT_PTR Run(std::function<int(DlgRouteStreets*)> work) {
    On(DlgRouteStreets::kTemplateId, [work](CDialog* d) { return work(static_cast<DlgRouteStreets*>(d)); });
    DlgRouteStreets dialog(&net, nullptr);
    dialog.FitToSelection = [this] { ++fits; };
    return dialog.DoModal();
  }
  StreetsNet net;
  int fits = 0;
};

TEST_F(RouteStreetsTest, StreetsAndTurnsAlternate) {
  net.names = {"Main", "Oak", "Elm", "Pine"};
  net.turns = {0, 1, 0, -1};
  std::vector<std::u16string> lines;
  std::vector<DataListBox::Value> data;
  Run([&](DlgRouteStreets* d) {
    lines = Lines(d, DlgRouteStreets::kListId);
    // The item data is copied out here because the dialog no longer exists when Run returns.
    for (int i = 0; i < d->List.GetCount(); ++i) data.push_back(d->List.GetItemData(i));
    return IDCANCEL;
  });
  // The turn into street i counts the crossings of street i - 1 plus one.
  EXPECT_EQ(lines, (std::vector<std::u16string>{
                       Format(txt::kFirstStreetLine, u"Main"), Format(txt::kTurnLeftLine, 1),
                       Format(txt::kNextStreetLine, u"Oak"), Format(txt::kStraightOnLine, 3),
                       Format(txt::kNextStreetLine, u"Elm"), Format(txt::kTurnRightLine, 5),
                       Format(txt::kNextStreetLine, u"Pine"), Format(txt::kRouteLengthLine, 1234L)}));
  // Streets carry 100 + run and turns 500 + the index of the street they lead into, so no turn has
  // 500. The length line carries 0. In the text above, the length 1234.9 is cut to 1234, not
  // rounded up.
  EXPECT_EQ(data, (std::vector<DataListBox::Value>{100, 501, 101, 502, 102, 503, 103, 0}));
}

TEST_F(RouteStreetsTest, ShowingAStreetOrATurnSelectsItsStreet) {
  net.names = {"Main", "Oak", "Elm"};
  net.turns = {0, 1, -1};
  Run([&](DlgRouteStreets* d) {
    SelectLine(d, DlgRouteStreets::kListId, 2);
    d->PressButton(DlgRouteStreets::kShowId);
    // A turn shows the street after it.
    DoubleTap(d, DlgRouteStreets::kListId, 3);
    // The length line and no selection do nothing.
    SelectLine(d, DlgRouteStreets::kListId, 5);
    d->PressButton(DlgRouteStreets::kShowId);
    SelectLine(d, DlgRouteStreets::kListId, -1);
    d->PressButton(DlgRouteStreets::kShowId);
    // Showing a street leaves the dialog open, so several can be looked at in turn.
    EXPECT_FALSE(d->IsEnded());
    return IDCANCEL;
  });
  EXPECT_EQ(net.selections, (std::vector<std::pair<int, int>>{{101, 1}, {102, 2}}));
  EXPECT_EQ(net.modes, (std::vector<int>{1, 2}));
  EXPECT_EQ(fits, 2);
}

TEST_F(RouteStreetsTest, MissingRecordsAndUnfilledManoeuvresShowEmpty) {
  // One street: its line and the length.
  net.names = {"Solo"};
  net.turns = {0};
  Run([&](DlgRouteStreets* d) {
    EXPECT_EQ(Lines(d, DlgRouteStreets::kListId).size(), 2u);
    return IDCANCEL;
  });
  // A street without a record, and a net that fills one of three entries.
  net.names = {nullptr, "B", "C"};
  net.turns = {0, 1, 1};
  // Only entry 0 is filled, and its record is null. Entries 1 and 2 keep what the dialog put there
  // before the call.
  net.filled = 1;
  std::vector<std::u16string> lines;
  Run([&](DlgRouteStreets* d) {
    lines = Lines(d, DlgRouteStreets::kListId);
    return IDCANCEL;
  });
  // Three streets, two turns and the length line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], Format(txt::kFirstStreetLine, u""));
  // The net's left turn into street 1 was never filled in, so it reads as straight on. The count
  // is the 0 crossings of street 0 plus one.
  EXPECT_EQ(lines[1], Format(txt::kStraightOnLine, 1));
  EXPECT_EQ(lines[2], Format(txt::kNextStreetLine, u""));
  // Street 2 is named C in the net, but its entry was not filled, so the name stays empty.
  EXPECT_EQ(lines[4], Format(txt::kNextStreetLine, u""));
}

TEST_F(RouteStreetsTest, WithoutANetTheListIsEmptyAndTheDialogMovesBesideTheView) {
  CWnd view;
  ASSERT_TRUE(RegisterDialogClass());
  ASSERT_TRUE(view.CreateEx(0, WC_DIALOGW, u"", WS_POPUP | WS_VISIBLE, RECT{10, 30, 230, 300}, nullptr, 0));
  On(DlgRouteStreets::kTemplateId, [&](CDialog* d) {
    EXPECT_TRUE(Lines(d, DlgRouteStreets::kListId).empty());
    RECT r{};
    d->GetWindowRect(&r);
    // The dialog takes the view's top, 30, and its right edge lies 20 left of the view's, 230 - 20
    // = 210.
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 210);
    // Pressing Show has to be harmless with an empty list and no net.
    d->PressButton(DlgRouteStreets::kShowId);
    return IDCANCEL;
  });
  DlgRouteStreets dialog(nullptr, &view);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  view.DestroyWindow();
}

// ---- The edge

RouteEdge Edge(std::uint8_t flags, std::uint16_t day, std::uint16_t night) {
  RouteEdge e{};
  e.flags = flags;
  // A marker in the value the dialog doesn't edit; the Save test checks that it survives.
  e.costs[0] = 77;
  e.costs[1] = day;
  e.costs[2] = night;
  return e;
}

class EdgeTest : public RouteDialogTest {};

TEST_F(EdgeTest, OpensWithTheRecordsValues) {
  // Forward is 0x05, passable and closed to lorries; backward is 0x82, jammed only. Bit 7 has no
  // box and must not tick one.
  RouteEdge forward = Edge(0x01 | 0x04, 60, 40), backward = Edge(0x02 | 0x80, 30, 20);
  On(DlgEdge::kTemplateId, [&](CDialog* d) {
    EXPECT_TRUE(Checked(d, DlgEdge::kForwardPassId));
    EXPECT_FALSE(Checked(d, DlgEdge::kForwardJamId));
    EXPECT_TRUE(Checked(d, DlgEdge::kForwardLorryId));
    EXPECT_FALSE(Checked(d, DlgEdge::kBackwardPassId));
    EXPECT_TRUE(Checked(d, DlgEdge::kBackwardJamId));
    EXPECT_FALSE(Checked(d, DlgEdge::kBackwardLorryId));
    EXPECT_EQ(TextOf(d, DlgEdge::kForwardDayId), u"60");
    EXPECT_EQ(TextOf(d, DlgEdge::kForwardNightId), u"40");
    EXPECT_EQ(TextOf(d, DlgEdge::kBackwardDayId), u"30");
    EXPECT_EQ(TextOf(d, DlgEdge::kBackwardNightId), u"20");
    return IDCANCEL;
  });
  DlgEdge dialog(&forward, &backward);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Each case starts from forward 0x01 with 60 and 40, and backward 0x83 with 30 and 20. Bit 7 of
// the backward flags belongs to no box and has to come through every save.
TEST_F(EdgeTest, Save) {
  struct Case {
    const char* name;
    std::function<void(CDialog*)> work;
    int result;
    std::uint8_t forwardFlags, backwardFlags;
    std::uint16_t forwardDay, forwardNight, backwardDay, backwardNight;
  };
  const Case cases[] = {
      {"nothing changed", [](CDialog*) {}, IDCANCEL, 0x01, 0x83, 60, 40, 30, 20},
      {"a box ticked twice",
       [](CDialog* d) {
         Click(d, DlgEdge::kForwardJamId);
         Click(d, DlgEdge::kForwardJamId);
         // The leading space doesn't change the parsed number, so 30 still equals the stored speed
         // and the save counts as no change.
         SetText(d, DlgEdge::kBackwardDayId, u" 30");
       },
       IDCANCEL, 0x01, 0x83, 60, 40, 30, 20},
      {"jam and passable toggled",
       [](CDialog* d) {
         // Sets bit 1 forward, 0x01 to 0x03; the next click clears bit 0 backward, 0x83 to 0x82.
         Click(d, DlgEdge::kForwardJamId);
         Click(d, DlgEdge::kBackwardPassId);
       },
       IDOK, 0x03, 0x82, 60, 40, 30, 20},
      {"speeds keep their low 16 bits",
       [](CDialog* d) {
         // 70000 - 65536 = 4464. Text that is no number gives 0, and -1 becomes 65535.
         SetText(d, DlgEdge::kForwardDayId, u"70000");
         SetText(d, DlgEdge::kForwardNightId, u"abc");
         SetText(d, DlgEdge::kBackwardNightId, u"-1");
       },
       IDOK, 0x01, 0x83, 4464, 0, 30, 65535},
      {"closed to lorries",
       [](CDialog* d) {
         // Ticks the box by message instead of a click, so the save has to take the state from the
         // box itself; 0x83 gains bit 2 and becomes 0x87.
         SendDlgItemMessageW(d->m_hWnd, DlgEdge::kBackwardLorryId, BM_SETCHECK, 1, 0);
       },
       IDOK, 0x01, 0x87, 60, 40, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh records for each case, since a save writes into them.
    RouteEdge forward = Edge(0x01, 60, 40), backward = Edge(0x83, 30, 20);
    On(DlgEdge::kTemplateId, [&](CDialog* d) {
      c.work(d);
      // The work always asks for IDOK; an IDCANCEL result is the dialog's own answer when nothing
      // differs.
      return IDOK;
    });
    DlgEdge dialog(&forward, &backward);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(forward.flags, c.forwardFlags);
    EXPECT_EQ(backward.flags, c.backwardFlags);
    EXPECT_EQ(forward.costs[1], c.forwardDay);
    EXPECT_EQ(forward.costs[2], c.forwardNight);
    EXPECT_EQ(backward.costs[1], c.backwardDay);
    EXPECT_EQ(backward.costs[2], c.backwardNight);
    EXPECT_EQ(forward.costs[0], 77);
  }
}

TEST_F(EdgeTest, CancelWritesNothing) {
  RouteEdge forward = Edge(0x01, 60, 40), backward = Edge(0x01, 30, 20);
  On(DlgEdge::kTemplateId, [&](CDialog* d) {
    // Edits a flag and a speed, so either one leaking into the record on cancel would show below.
    Click(d, DlgEdge::kForwardPassId);
    SetText(d, DlgEdge::kForwardDayId, u"5");
    return IDCANCEL;
  });
  DlgEdge dialog(&forward, &backward);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(forward.flags, 0x01);
  EXPECT_EQ(forward.costs[1], 60);
}

}  // namespace
