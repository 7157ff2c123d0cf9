// List boxes: items and their data, the selection through edits, sorting,
// searching, the scroll bars it shows when it needs them, pen and keys.
#include "platform/wm/ctl_listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

// The fixture puts a list box under the test's top window, and the tests drive it by messages, pen
// or keys. They read it back through LB_ queries, the style bits and scroll info of its bars, the
// recorded WM_COMMANDs or the painted pixels. Rows that fit are worked out from LB_GETITEMHEIGHT,
// so expectations follow the item height in use. Several tests run a table of steps against one
// box, where a step starts from the state the previous one left; reordering such a table changes
// its expected values.
class ListBoxTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style, int w = 200, int h = 100) {
    return MakeControl(WC_LISTBOXW, u"", style, 10, 10, w, h, 1169);
  }

  // Gives the index where the item landed, which in an LBS_SORT box need not be the end. A failure
  // comes back as a negative value.
  static int Add(HWND lb, const char16_t* text) {
    return static_cast<int>(SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }

  // A failed lookup reads as "?", which keeps it apart from an empty item. LB_GETTEXT is given no
  // buffer size, so item texts must stay under 256 characters.
  static std::u16string Text(HWND lb, int i) {
    WCHAR buf[256] = {};
    if (SendMessageW(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf)) == LB_ERR) return u"?";
    return buf;
  }

  // The low word of wParam is the control id and the high word the notification code. The id must
  // match the one Make passes.
  std::vector<int> Notes() const {
    std::vector<int> codes;
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == top && LOWORD(m.wParam) == 1169) codes.push_back(HIWORD(m.wParam));
    }
    return codes;
  }
};

// By plain code units the small letters would follow the capitals, giving Арбат 2, Большая,
// Пушкина, арбат, ямская. The expected order differs from that, so it shows that case is ignored.
// The data are 100 plus the order of adding: арбат was added second and carries 101 to the first
// place.
TEST_F(ListBoxTest, SortedBoxOrdersIgnoringCaseAndDataFollowsItsItem) {
  HWND lb = Make(LBS_SORT);
  const char16_t* texts[] = {u"Пушкина", u"арбат", u"Большая", u"Арбат 2", u"ямская"};
  for (int i = 0; i < 5; ++i) {
    const int at = Add(lb, texts[i]);
    ASSERT_GE(at, 0);
    // The data must be set right after the insertion, as a later sorted insertion may shift the
    // index.
    SendMessageW(lb, LB_SETITEMDATA, static_cast<WPARAM>(at), 100 + i);
  }
  const std::vector<std::u16string> order = {u"арбат", u"Арбат 2", u"Большая", u"Пушкина", u"ямская"};
  const std::vector<LPARAM> data = {101, 103, 102, 100, 104};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Text(lb, i), order[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), data[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(ListBoxTest, SelectionFollowsItsItemThroughInsertsAndDeletes) {
  HWND lb = Make(0);
  for (const char16_t* t : {u"a", u"b", u"c", u"d"}) Add(lb, t);
  ASSERT_EQ(SendMessageW(lb, LB_SETCURSEL, 2, 0), 2);
  // The steps run on one list: the selection goes from 2 to 3, stays at 3, drops to 2, and is lost
  // when item 2 itself is deleted.
  struct Step {
    UINT msg;
    int index;
    int selection;  // afterwards
  } steps[] = {
      {LB_INSERTSTRING, 0, 3},       // before it: moves down
      {LB_INSERTSTRING, 4, 3},       // after it: stays
      {LB_DELETESTRING, 1, 2},       // before it: moves up
      {LB_DELETESTRING, 2, LB_ERR},  // itself: no selection
  };
  for (const Step& s : steps) {
    SendMessageW(lb, s.msg, static_cast<WPARAM>(s.index), reinterpret_cast<LPARAM>(u"new"));
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), s.selection) << s.msg << " at " << s.index;
  }
}

// With two items the valid indexes are 0 and 1, but inserting at 2 would append, so the insertion
// case needs 3. The clearing case has to stay in the table for the last check to find no
// selection.
TEST_F(ListBoxTest, BadIndexesAnswerErrorAndChangeNothing) {
  HWND lb = Make(0);
  Add(lb, u"one");
  Add(lb, u"two");
  SendMessageW(lb, LB_SETCURSEL, 1, 0);
  WCHAR buf[8];
  struct Case {
    UINT msg;
    WPARAM index;
    LPARAM lp;
  } cases[] = {
      {LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buf)},
      {LB_GETTEXTLEN, static_cast<WPARAM>(-5), 0},
      {LB_GETITEMDATA, 7, 0},
      {LB_SETITEMDATA, 2, 5},
      {LB_DELETESTRING, 2, 0},
      {LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>(u"x")},
      {LB_SETCURSEL, 9, 0},
      {LB_SETCURSEL, static_cast<WPARAM>(-1), 0},  // clears, and also answers LB_ERR
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(lb, c.msg, c.index, c.lp), LB_ERR) << c.msg << " " << c.index;
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 2) << c.msg;
  }
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, FindsByPrefixOrWholeTextFromAfterTheStartAndWrapsRound) {
  HWND lb = Make(0);
  for (const char16_t* t : {u"Тест 1", u"Тест 2", u"Другая", u"тест"}) Add(lb, t);
  // The start is the item before the first one looked at, so -1 begins at item 0 and 0 begins at
  // item 1. From 3, the last item, the search wraps and meets item 0 before item 3 itself. The
  // exact search passes over "Тест 1" and "Тест 2", which are longer, and ends at 3.
  struct Case {
    UINT msg;
    int start;
    const char16_t* text;
    int found;
  } cases[] = {
      {LB_FINDSTRING, -1, u"тест", 0},      {LB_FINDSTRING, 0, u"ТЕСТ", 1},      {LB_FINDSTRING, 3, u"тест", 0},
      {LB_FINDSTRINGEXACT, -1, u"ТЕСТ", 3}, {LB_FINDSTRING, -1, u"Нет", LB_ERR}, {LB_FINDSTRINGEXACT, -1, u"Тест", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(lb, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.msg << " " << c.start;
  }
  EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"др")), 2);
  EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, BarsShowOnlyWhileNeeded) {
  HWND lb = Make(WS_VSCROLL | WS_HSCROLL, 200, 100);
  // The style bits tell whether a bar is showing now, not whether it was asked for. An empty box
  // has dropped both.
  EXPECT_EQ(GetWindowLongW(lb, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  const int h = static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  // Whole rows in the box: with a height of 13, 100 / 13 = 7 rows fit and the eighth item brings
  // the bar. Its range then ends at the last index, 7, which equals fit.
  const int fit = 100 / h;
  for (int i = 0; i < fit; ++i) Add(lb, u"item");
  EXPECT_EQ(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL, 0);
  Add(lb, u"one more");
  EXPECT_NE(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, fit);

  // A horizontal extent wider than the box brings the horizontal bar.
  SendMessageW(lb, LB_SETHORIZONTALEXTENT, 2048, 0);
  EXPECT_NE(GetWindowLongW(lb, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(SendMessageW(lb, LB_GETHORIZONTALEXTENT, 0, 0), 2048);
  RECT rc{};
  // Read once the bars are up, since a vertical bar narrows the client area.
  GetClientRect(lb, &rc);
  ASSERT_TRUE(GetScrollInfo(lb, SB_HORZ, &si));
  // The range counts pixels from 0, so an extent of 2048 ends at 2047. With the client width as
  // the page, the farthest position is 2047 - page + 1.
  EXPECT_EQ(si.nMax, 2047);
  EXPECT_EQ(si.nPage, static_cast<UINT>(rc.right));
  // Scrolling sideways stops where the extent's end meets the right edge.
  SendMessageW(lb, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 2048 - rc.right);
  // The bars go for separate reasons: the vertical one with the items, the horizontal one with the
  // extent.
  SendMessageW(lb, LB_RESETCONTENT, 0, 0);
  SendMessageW(lb, LB_SETHORIZONTALEXTENT, 0, 0);
  EXPECT_EQ(GetWindowLongW(lb, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
}

TEST_F(ListBoxTest, ALongFillWithRedrawingOffPaintsAndSettlesTheBarsOnceAtItsEnd) {
  HWND lb = Make(WS_VSCROLL, 200, 100);
  EXPECT_GE(SendMessageW(lb, LB_INITSTORAGE, 6000, 6000 * 128), 6000);
  EXPECT_EQ(SendMessageW(lb, LB_INITSTORAGE, 0x7FFFFFFF, 0), LB_ERRSPACE);
  // Paints what creation left invalid. Otherwise the update rectangle checked after the fill could
  // come from before it.
  UpdateWindow(lb);
  SendMessageW(lb, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 50; ++i) Add(lb, u"item");
  SendMessageW(lb, LB_SETCURSEL, 40, 0);
  RECT dirty{};
  EXPECT_FALSE(GetUpdateRect(lb, &dirty, FALSE)) << "nothing painted while the list fills";
  EXPECT_EQ(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL, 0) << "the bar waits for the end of the fill";
  SendMessageW(lb, WM_SETREDRAW, TRUE, 0);
  EXPECT_NE(GetWindowLongW(lb, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 49);
  // Selecting item 40 during the fill may have moved the top, so the bar's position is compared
  // with the actual top index.
  EXPECT_EQ(si.nPos, static_cast<int>(SendMessageW(lb, LB_GETTOPINDEX, 0, 0)));
  EXPECT_TRUE(GetUpdateRect(lb, &dirty, FALSE));
  EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 50);
}

TEST_F(ListBoxTest, BoxWithoutBarStylesNeverGrowsBars) {
  HWND lb = Make(0, 200, 40);
  for (int i = 0; i < 20; ++i) Add(lb, u"item");
  SendMessageW(lb, LB_SETHORIZONTALEXTENT, 2048, 0);
  EXPECT_EQ(GetWindowLongW(lb, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  // The top still follows the selection.
  SendMessageW(lb, LB_SETCURSEL, 15, 0);
  const int top15 = static_cast<int>(SendMessageW(lb, LB_GETTOPINDEX, 0, 0));
  const int visible = 40 / static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  // The list scrolls just far enough to make item 15 the last whole row. With a height of 13, 40 /
  // 13 = 3 rows show, so the top is 13 and rows 13 to 15 are in view.
  EXPECT_EQ(top15, 15 - visible + 1);
}

TEST_F(ListBoxTest, ScrollRequestsMoveTheTopWithinTheList) {
  HWND lb = Make(WS_VSCROLL, 200, 100);
  for (int i = 0; i < 30; ++i) Add(lb, u"item");
  const int visible = 100 / static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  const int last = 30 - visible;
  // Each top follows from the one before. With 6 visible rows, last is 24 and the top goes 1, 7,
  // 4, 24, 24, 18, 0, 0. The position matters for SB_THUMBPOSITION alone.
  struct Case {
    int code;
    int pos;
    int top;
  } cases[] = {
      {SB_LINEDOWN, 0, 1},    {SB_PAGEDOWN, 0, 1 + visible},  {SB_THUMBPOSITION, 4, 4}, {SB_BOTTOM, 0, last},
      {SB_LINEDOWN, 0, last}, {SB_PAGEUP, 0, last - visible}, {SB_TOP, 0, 0},           {SB_LINEUP, 0, 0},
  };
  for (const Case& c : cases) {
    SendMessageW(lb, WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(c.code), static_cast<WORD>(c.pos)), 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), c.top) << c.code;
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), c.top) << c.code;
  }
}

TEST_F(ListBoxTest, PenSelectsAndNotifiesOnlyWithTheNotifyStyle) {
  for (DWORD style : {LBS_NOTIFY, 0u}) {
    HWND lb = Make(style, 200, 100);
    for (const char16_t* t : {u"a", u"b", u"c"}) Add(lb, t);
    const int h = static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
    rec.Clear();
    // Second item: client y = h + h / 2; screen = 26 + 10 + that.
    const int y = 36 + h + h / 2;
    Pen(WM_LBUTTONDOWN, 50, y);
    Pen(WM_LBUTTONUP, 50, y);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
    // So short a gap makes the second tap a double click. It reports no second LBN_SELCHANGE,
    // because the item is already selected, and no second LBN_SETFOCUS, because the box still has
    // the focus.
    display.now += 100;
    Pen(WM_LBUTTONDOWN, 50, y);
    Pen(WM_LBUTTONUP, 50, y);
    std::vector<int> expect;
    if (style == LBS_NOTIFY) expect = {LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK};
    std::vector<int> got = Notes();
    EXPECT_EQ(got, expect) << style;
    DestroyWindow(lb);
    // Moves the clock on far enough that the next round's first tap is not taken for a double
    // click.
    display.now += 1000;
  }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionWithinTheList) {
  HWND lb = Make(LBS_NOTIFY, 200, 100);
  for (int i = 0; i < 12; ++i) Add(lb, u"item");
  const int visible = 100 / static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  SetFocus(lb);
  // Nothing is selected at first, so the first VK_DOWN picks item 0. VK_NEXT goes from 0 to
  // visible, which must not exceed 11 here, and the keys at either end stay where they are.
  struct Case {
    UINT vk;
    int selection;
  } cases[] = {
      {VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0}, {VK_NEXT, visible}, {VK_END, 11}, {VK_DOWN, 11}, {VK_HOME, 0},
  };
  for (const Case& c : cases) {
    wm::InjectKey(c.vk, true);
    wm::InjectKey(c.vk, false);
    FakeDisplay::Pump();
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), c.selection) << c.vk;
  }
}

TEST_F(ListBoxTest, SelectedItemIsPaintedHighlighted) {
  HWND lb = Make(0, 200, 100);
  Add(lb, u"a");
  Add(lb, u"b");
  SendMessageW(lb, LB_SETCURSEL, 1, 0);
  UpdateWindow(lb);
  const int h = static_cast<int>(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0));
  // The box paints into the top window's surface, so its origin there is (10, 10), without the
  // screen offset that pen positions need.
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  // Far right of each row, away from the text.
  EXPECT_EQ(wmtest::PixelAt(s, 10 + 190, 10 + h / 2), 0xFFFFFFu);
  EXPECT_EQ(wmtest::PixelAt(s, 10 + 190, 10 + h + h / 2), 0x000080u);
}

}  // namespace
