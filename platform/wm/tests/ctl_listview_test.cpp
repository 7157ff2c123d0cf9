// List views: the report view's header and cells on the screen, items and
// sub-items through insertion, deletion and column changes, selection and
// focus by pen, keys and messages with their notifications, sorting,
// check boxes and state images, image lists, scrolling and text callbacks.
#include "platform/wm/ctl_listview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/imagelist.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_scrollbar.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;

namespace {

// Control id given to the list views. The notification handler does not look at it, so two views
// alive in one test write into the same notes.
constexpr int kId = 1216;
// The control's client origin on the screen and in the top window.
constexpr int kLeft = 10;
constexpr int kTop = 10;
// Added for pen positions but not for pixels: client y 3 is tapped at screen y 26 + 10 + 3 = 39
// and read from the top window's surface at y 13.
constexpr int kScreenTop = 26;

// A copy of one WM_NOTIFY, since the sender's structure need not outlive the call. Fields that a
// notification does not carry keep their zeros.
struct Note {
  UINT code = 0;
  int item = 0;
  int sub = 0;
  UINT newState = 0;
  UINT oldState = 0;
  UINT changed = 0;
  LPARAM data = 0;
  POINT at{0, 0};
  WORD vk = 0;
};

bool Dark(std::uint32_t px) {
  const unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  return r + g + b < 3 * 110;
}

// The fixture puts list views under a top window whose handler records the WM_NOTIFYs in notes and
// gives the answers a parent may give. Static helpers wrap the LVM_ messages; Tap, TapItem and Key
// send input; InkIn and PixelOf paint what is pending and read the result. A test usually clears
// notes just before the action it watches, because building the columns and items notifies as
// well.
class ListViewTest : public wmtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    rec.handlers[top] = [this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (msg != WM_NOTIFY) return false;
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      Note n;
      n.code = hdr->code;
      *result = 0;
      // The code tells which structure hdr begins, so it has to be checked before the cast.
      // NM_SETFOCUS and NM_KILLFOCUS are kept out of the NMLISTVIEW branch because they carry the
      // bare header.
      if (hdr->code == LVN_KEYDOWN) {
        n.vk = reinterpret_cast<const NMLVKEYDOWN*>(hdr)->wVKey;
      } else if (hdr->code == LVN_GETDISPINFOW) {
        auto* di = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        // Makes "cb", the item, a dot and the sub-item, so item 0, sub-item 1 gives "cb0.1". Each
        // number is a single character, which holds for 0 to 9.
        const std::u16string t = u"cb" + std::u16string(1, static_cast<char16_t>(u'0' + di->item.iItem)) + u"." +
                                 std::u16string(1, static_cast<char16_t>(u'0' + di->item.iSubItem));
        // k runs up to t.size() itself so that the closing zero is written too: "cb0.1" takes six
        // places.
        for (std::size_t k = 0; k <= t.size() && static_cast<int>(k) < di->item.cchTextMax; ++k) {
          di->item.pszText[k] = k < t.size() ? t[k] : 0;
        }
        n.item = di->item.iItem;
        n.sub = di->item.iSubItem;
      } else if (hdr->code != NM_SETFOCUS && hdr->code != NM_KILLFOCUS) {
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(lParam);
        n.item = lv->iItem;
        n.sub = lv->iSubItem;
        n.newState = lv->uNewState;
        n.oldState = lv->uOldState;
        n.changed = lv->uChanged;
        n.data = lv->lParam;
        n.at = lv->ptAction;
        // TRUE refuses the change, so the control must leave the item's state alone and send no
        // LVN_ITEMCHANGED.
        if (hdr->code == LVN_ITEMCHANGING && refuse) *result = TRUE;
        // TRUE here asks for no LVN_DELETEITEM for the single items; the items are deleted all the
        // same.
        if (hdr->code == LVN_DELETEALLITEMS && quietDelete) *result = TRUE;
      }
      // Stored whatever the answer was, so a refused LVN_ITEMCHANGING is in the notes as well.
      notes.push_back(n);
      return true;
    };
  }

  HWND Make(DWORD style, int w = 200, int h = 120) {
    HWND lv = MakeControl(WC_LISTVIEWW, u"", style, kLeft, kTop, w, h, kId);
    // Drops what creation itself sent, so counts start from an empty list.
    notes.clear();
    return lv;
  }

  // Gives the new column's index. The const_cast is there because LVCOLUMNW also serves for
  // reading texts back; an insertion does not write through the pointer.
  static int AddColumn(HWND lv, int at, const char16_t* text, int width, int fmt = LVCFMT_LEFT) {
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    c.pszText = const_cast<LPWSTR>(text);
    c.cx = width;
    c.fmt = fmt;
    return static_cast<int>(SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c)));
  }
  // Gives the index where the item landed, which may differ from at in a sorted view or when at is
  // past the end, and -1 on failure. An image of -1 means none. The text may also be
  // LPSTR_TEXTCALLBACKW, which is a marker and not a string to read.
  static int AddItem(HWND lv, int at, const char16_t* text, LPARAM data = 0, int image = -1) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    it.iItem = at;
    it.pszText = const_cast<LPWSTR>(text);
    it.lParam = data;
    it.iImage = image;
    return static_cast<int>(SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)));
  }
  // LVM_SETITEMTEXTW takes the item from wParam and needs no mask. Sub-item 0 is the item's own
  // text.
  static BOOL SetSub(HWND lv, int i, int sub, const char16_t* text) {
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(SendMessageW(lv, LVM_SETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it)));
  }
  // The buffer starts zeroed and the message's result is not checked, so a missing cell reads as
  // an empty text. Texts are cut at 63 characters.
  static std::u16string TextOf(HWND lv, int i, int sub = 0) {
    WCHAR buf[64] = {};
    LVITEMW it{};
    it.iSubItem = sub;
    it.pszText = buf;
    it.cchTextMax = 64;
    SendMessageW(lv, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    return buf;
  }
  // -999 stands for a failed query, so tests must not use it as item data.
  static LPARAM DataOf(HWND lv, int i) {
    LVITEMW it{};
    it.mask = LVIF_PARAM;
    it.iItem = i;
    if (!SendMessageW(lv, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it))) return -999;
    return it.lParam;
  }
  // A missing item gives 0, just like an item with no state bits set.
  static UINT StateOf(HWND lv, int i, UINT mask = 0xFFFF) {
    return static_cast<UINT>(SendMessageW(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask));
  }
  // Changes just the bits in mask. An index of -1 addresses all items, so it is widened through
  // INT_PTR to stay -1 in wParam.
  static BOOL SetState(HWND lv, int i, UINT state, UINT mask) {
    LVITEMW it{};
    it.state = state;
    it.stateMask = mask;
    return static_cast<BOOL>(SendMessageW(lv, LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<INT_PTR>(i)),
                                          reinterpret_cast<LPARAM>(&it)));
  }
  // The LVIR_ code travels in the rectangle's left field, and the answer overwrites it.
  static RECT ItemRect(HWND lv, int i, int code = LVIR_BOUNDS) {
    RECT r{code, 0, 0, 0};
    SendMessageW(lv, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static int Top(HWND lv) { return static_cast<int>(SendMessageW(lv, LVM_GETTOPINDEX, 0, 0)); }

  // A tap at a client point of the control; the clock moves on afterwards
  // so the next tap is not a double tap unless asked.
  void Tap(int x, int y, bool keepClock = false) {
    Pen(WM_LBUTTONDOWN, kLeft + x, kScreenTop + kTop + y);
    Pen(WM_LBUTTONUP, kLeft + x, kScreenTop + kTop + y);
    // After 50 the next tap can still complete a double tap; after 1000 it cannot.
    display.now += keepClock ? 50 : 1000;
  }
  // Taps 4 pixels into the label, clear of the check box and image before it. The row must be in
  // view, as its rectangle becomes a pen position.
  void TapItem(HWND lv, int i, bool keepClock = false) {
    const RECT r = ItemRect(lv, i, LVIR_LABEL);
    Tap(r.left + 4, (r.top + r.bottom) / 2, keepClock);
  }
  void Key(UINT vk) {
    wm::InjectKey(vk, true);
    wm::InjectKey(vk, false);
    // Injected keys are handled in the pump, so the effects are there when Key returns.
    FakeDisplay::Pump();
  }

  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const Note& n : notes) {
      if (n.code == code) out.push_back(n);
    }
    return out;
  }
  // (item, old state, new state) of each LVN_ITEMCHANGED, in order.
  std::vector<std::vector<int>> StateChanges() const {
    std::vector<std::vector<int>> out;
    for (const Note& n : Of(LVN_ITEMCHANGED)) {
      out.push_back({n.item, static_cast<int>(n.oldState), static_cast<int>(n.newState)});
    }
    return out;
  }

  // Dark pixels inside a client rectangle of the control, as painted.
  int InkIn(HWND lv, RECT r) {
    // Paints pending changes first; otherwise the pixels could be those from before the last
    // message. The control draws into the top window's surface, hence the kLeft and kTop offsets.
    UpdateWindow(lv);
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += Dark(wmtest::PixelAt(s, kLeft + x, kTop + y)) ? 1 : 0;
    }
    return n;
  }
  std::uint32_t PixelOf(HWND lv, int x, int y) {
    UpdateWindow(lv);
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    return wmtest::PixelAt(s, kLeft + x, kTop + y);
  }

  std::vector<Note> notes;
  // Answers LVN_ITEMCHANGING with TRUE while set.
  bool refuse = false;
  // Answers LVN_DELETEALLITEMS with TRUE while set.
  bool quietDelete = false;
};

TEST_F(ListViewTest, ReportDrawsHeaderAndCellTextsClippedToTheirColumns) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL, 200, 120);
  ASSERT_EQ(AddColumn(lv, 0, u"Кнопка", 60), 0);
  ASSERT_EQ(AddColumn(lv, 1, u"Функция", 100), 1);
  AddItem(lv, 0, u"WWWWWWWWWWWWWWWWWWWW");  // far wider than its column
  AddItem(lv, 1, u"b");
  SetSub(lv, 1, 1, u"Вторая");
  const RECT row0 = ItemRect(lv, 0), row1 = ItemRect(lv, 1);
  ASSERT_GT(row0.top, 0) << "rows start under the header";
  EXPECT_EQ(row1.top, row0.bottom);
  // A row is as wide as its columns together, 60 + 100, and not as wide as the 200 pixel control.
  EXPECT_EQ(row0.right - row0.left, 160);

  // The header: a text in each cell on the bar face, nothing past them.
  EXPECT_GT(InkIn(lv, RECT{2, 1, 58, row0.top - 1}), 0);
  // The rectangle is set in from the column's edges at 60 and 160, so that the edges of the header
  // cell do not count as text.
  EXPECT_GT(InkIn(lv, RECT{62, 1, 158, row0.top - 1}), 0);
  EXPECT_EQ(PixelOf(lv, 180, row0.top / 2), 0xD4D0C8u);
  // Row 0's long text stops at its column; row 1's sub-item shows in its own.
  EXPECT_GT(InkIn(lv, RECT{0, row0.top, 60, row0.bottom}), 0);
  EXPECT_EQ(InkIn(lv, RECT{60, row0.top, 200, row0.bottom}), 0);
  EXPECT_GT(InkIn(lv, RECT{60, row1.top, 160, row1.bottom}), 0);
  EXPECT_EQ(InkIn(lv, RECT{160, row1.top, 200, row1.bottom}), 0);

  // Without a header the rows begin at the top; the cells are as before.
  HWND bare = Make(LVS_REPORT | LVS_NOCOLUMNHEADER, 200, 120);
  AddColumn(bare, 0, u"Кнопка", 60);
  AddItem(bare, 0, u"a");
  EXPECT_EQ(ItemRect(bare, 0).top, 0);
  LVCOLUMNW c{};
  WCHAR heading[8] = {};
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = heading;
  // The limit counts the closing zero: three letters and the zero fill the 4 places.
  c.cchTextMax = 4;
  ASSERT_TRUE(SendMessageW(bare, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&c)));
  EXPECT_EQ(std::u16string(heading), u"Кно");  // cut to the buffer
  EXPECT_EQ(c.cx, 60);
}

TEST_F(ListViewTest, TapSelectsARowAndReportsOldAndNewStates) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumn(lv, 0, u"A", 150);
  // The data differ from the indexes, so a notification that mixed up the two would show.
  for (int i = 0; i < 3; ++i) AddItem(lv, i, u"row", 100 + i);
  notes.clear();
  TapItem(lv, 1);
  // Selection and focus arrive in one change, from 0 to both bits, and not as two notifications.
  EXPECT_EQ(StateChanges(), (std::vector<std::vector<int>>{{1, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  ASSERT_EQ(Of(LVN_ITEMCHANGED).size(), 1u);
  EXPECT_EQ(Of(LVN_ITEMCHANGED)[0].data, 101);
  EXPECT_EQ(Of(LVN_ITEMCHANGED)[0].changed, LVIF_STATE);
  ASSERT_EQ(Of(NM_CLICK).size(), 1u);
  EXPECT_EQ(Of(NM_CLICK)[0].item, 1);
  ASSERT_EQ(Of(NM_SETFOCUS).size(), 1u);

  // The next tap takes the selection, then the focus, from row 1.
  notes.clear();
  TapItem(lv, 2);
  EXPECT_EQ(StateChanges(), (std::vector<std::vector<int>>{{1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_FOCUSED},
                                                           {1, LVIS_FOCUSED, 0},
                                                           {2, 0, LVIS_SELECTED | LVIS_FOCUSED}}));
  // Starting from -1 looks at item 0 as well, because the search begins after the given index.
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
  EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);

  // A refused change leaves everything as it was.
  refuse = true;
  notes.clear();
  TapItem(lv, 0);
  EXPECT_TRUE(Of(LVN_ITEMCHANGED).empty());
  EXPECT_EQ(StateOf(lv, 2), LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(StateOf(lv, 0), 0u);
  refuse = false;

  // A tap below the rows clears the selection and keeps the focus.
  notes.clear();
  // y = 110 has to lie under the third row and still inside the control's 120 pixels. The click is
  // reported all the same, with item -1.
  Tap(50, 110);
  EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  EXPECT_EQ(StateOf(lv, 2), LVIS_FOCUSED);
  ASSERT_EQ(Of(NM_CLICK).size(), 1u);
  EXPECT_EQ(Of(NM_CLICK)[0].item, -1);
}

TEST_F(ListViewTest, DoubleTapReportsTheRowAfterSelectingIt) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumn(lv, 0, u"A", 100);
  AddColumn(lv, 1, u"B", 80);
  for (int i = 0; i < 4; ++i) AddItem(lv, i, u"row", i);
  notes.clear();
  const RECT cell = [&] {
    // LVM_GETSUBITEMRECT takes the LVIR_ code in left and the sub-item in top, so this asks for
    // column 1; the item, 3, goes in wParam.
    RECT r{LVIR_BOUNDS, 1, 0, 0};
    SendMessageW(lv, LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    return r;
  }();
  const int x = cell.left + 5, y = (cell.top + cell.bottom) / 2;
  // Keeping the clock close makes the second tap at the same point a double tap. It arrives as
  // NM_DBLCLK in place of a second NM_CLICK.
  Tap(x, y, true);
  Tap(x, y);
  const std::vector<Note> dbl = Of(NM_DBLCLK);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].item, 3);
  EXPECT_EQ(dbl[0].sub, 1);
  // The reported point is in the control's own client coordinates, without the offsets that Tap
  // adds.
  EXPECT_EQ(dbl[0].at.x, x);
  EXPECT_EQ(Of(NM_CLICK).size(), 1u) << "only the first tap is a click";
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
}

TEST_F(ListViewTest, HeaderTapReportsTheColumnUnlessTheHeaderIsNoButton) {
  for (DWORD extra : {0u, LVS_NOSORTHEADER}) {
    HWND lv = Make(LVS_REPORT | extra);
    AddColumn(lv, 0, u"A", 60);
    AddColumn(lv, 1, u"B", 60);
    notes.clear();
    // x = 80 lies in the second column, which spans 60 to 120, and y = 3 in the header. The column
    // comes in iSubItem, while iItem is -1 because no row was hit.
    Tap(80, 3);
    const std::vector<Note> clicks = Of(LVN_COLUMNCLICK);
    if (extra == 0) {
      ASSERT_EQ(clicks.size(), 1u);
      EXPECT_EQ(clicks[0].sub, 1);
      EXPECT_EQ(clicks[0].item, -1);
    } else {
      EXPECT_TRUE(clicks.empty());
    }
    DestroyWindow(lv);
  }
}

TEST_F(ListViewTest, SortingWithACallbackReordersItemsWithTheirDataStateAndSubItems) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumn(lv, 0, u"A", 80);
  AddColumn(lv, 1, u"B", 80);
  const char16_t* names[] = {u"Вызов", u"Карта", u"Адрес", u"Меню"};
  for (int i = 0; i < 4; ++i) {
    // The compare function is handed the items' data and not their indexes, so the data point at
    // the names. The names must stay alive for as long as the view may be sorted.
    AddItem(lv, i, names[i], reinterpret_cast<LPARAM>(names[i]));
    SetSub(lv, i, 1, names[i]);
  }
  // Marks Карта, at index 1, to see whether its state moves along with it.
  SetState(lv, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // By the names the data point to, in the order sortParam asks.
  PFNLVCOMPARE byName = [](LPARAM a, LPARAM b, LPARAM dir) {
    const std::u16string sa = reinterpret_cast<const char16_t*>(a), sb = reinterpret_cast<const char16_t*>(b);
    // dir is the wParam of LVM_SORTITEMS: 1 keeps the sign of the comparison and -1 turns it
    // round. Code unit order is enough here, since the names differ in their first letters and
    // those are all capitals.
    return static_cast<int>(dir) * (sa < sb ? -1 : sa > sb ? 1 : 0);
  };
  ASSERT_TRUE(SendMessageW(lv, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(byName)));
  const std::vector<std::u16string> up = {u"Адрес", u"Вызов", u"Карта", u"Меню"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TextOf(lv, i), up[static_cast<std::size_t>(i)]);
    EXPECT_EQ(TextOf(lv, i, 1), up[static_cast<std::size_t>(i)]);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(DataOf(lv, i))), up[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2) << "Карта is now third";
  ASSERT_TRUE(SendMessageW(lv, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(byName)));
  EXPECT_EQ(TextOf(lv, 0), u"Меню");
  EXPECT_EQ(TextOf(lv, 3), u"Адрес");
  // Without a compare function the sort is refused.
  EXPECT_FALSE(SendMessageW(lv, LVM_SORTITEMS, 0, 0));

  // Equal keys keep their order.
  HWND ties = Make(LVS_REPORT);
  AddColumn(ties, 0, u"A", 80);
  // The data alternate 0, 1, 0, 1, 0 over Вызов, Карта, Адрес, Меню, Вызов. A stable sort puts the
  // three zeros first in their old order, then Карта and Меню; one that disturbs ties would swap
  // some of these.
  for (int i = 0; i < 5; ++i) AddItem(ties, i, names[i % 4], i % 2);
  PFNLVCOMPARE byData = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); };
  ASSERT_TRUE(SendMessageW(ties, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(byData)));
  const std::vector<std::u16string> stable = {u"Вызов", u"Адрес", u"Вызов", u"Карта", u"Меню"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextOf(ties, i), stable[static_cast<std::size_t>(i)]) << i;
}

TEST_F(ListViewTest, CheckBoxesToggleByPenAndSpaceAndShowTheirTick) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL);
  AddColumn(lv, 0, u"A", 150);
  AddItem(lv, 0, u"one");
  // wParam is the mask of bits to change, lParam their values. The style is set between the two
  // insertions so that both an existing item and a later one are covered.
  SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  AddItem(lv, 1, u"two");
  // The box is kept as a state image number in the item's state: 1 is the clear box, 2 the ticked
  // one.
  EXPECT_EQ(StateOf(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "existing items get the clear box";
  EXPECT_EQ(StateOf(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "so do new ones";

  const RECT icon = ItemRect(lv, 1, LVIR_ICON);
  // The box (13 pixels at 96 dpi) lies just before the (empty) image place;
  // its middle is white while clear.
  const int bx = icon.left - 7;
  // The box ends where the image place begins, so its 13 pixels run from icon.left - 13 to
  // icon.left - 1 with the middle at -7. The hit test confirms the spot before it is tapped.
  LVHITTESTINFO hit{{bx, (icon.top + icon.bottom) / 2}, 0, -1, 0};
  ASSERT_EQ(SendMessageW(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  ASSERT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
  const int midY = (icon.top + icon.bottom) / 2;
  // Six pixels square about the middle, small enough to leave out the box's own outline, which
  // would count as ink.
  const RECT boxMiddle{bx - 3, midY - 3, bx + 3, midY + 3};
  EXPECT_EQ(InkIn(lv, boxMiddle), 0);
  notes.clear();
  Tap(hit.pt.x, hit.pt.y);
  EXPECT_EQ(StateOf(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  const std::vector<Note> changes = Of(LVN_ITEMCHANGED);
  ASSERT_FALSE(changes.empty());
  // The box's change has to come first. The mask sets aside the other state bits, and changes of
  // selection or focus may follow as further notes.
  EXPECT_EQ(changes[0].oldState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(changes[0].newState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
  EXPECT_GT(InkIn(lv, boxMiddle), 0) << "the tick";
  // Space on the focused row clears it again; a tap on the label leaves it.
  Key(VK_SPACE);
  // Space works on the focused row, so this also shows that the tap on the box had given row 1 the
  // focus.
  EXPECT_EQ(StateOf(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  TapItem(lv, 1);
  EXPECT_EQ(StateOf(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
}

TEST_F(ListViewTest, StateImagesAndSmallImagesComeFromTheirLists) {
  // Pictures 4 x 4: red, green (state list) and blue (small list).
  const auto strip = [](std::initializer_list<COLORREF> colors) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 2, 2);
    for (COLORREF c : colors) {
      // The bitmap is made from the screen's DC because a fresh memory DC holds a monochrome
      // bitmap, and one compatible with it would lose the colours.
      HDC screen = GetDC(nullptr);
      HBITMAP bm = CreateCompatibleBitmap(screen, 4, 4);
      ReleaseDC(nullptr, screen);
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, bm);
      RECT r{0, 0, 4, 4};
      HBRUSH b = CreateSolidBrush(c);
      FillRect(dc, &r, b);
      DeleteObject(b);
      // The bitmap has to be out of the DC before it is added to the list and deleted.
      // ImageList_Add copies the picture, so bm can go straight afterwards.
      SelectObject(dc, old);
      DeleteDC(dc);
      ImageList_Add(list, bm, nullptr);
      DeleteObject(bm);
    }
    return list;
  };
  HIMAGELIST states = strip({RGB(255, 0, 0), RGB(0, 255, 0)});
  HIMAGELIST small = strip({RGB(0, 0, 255)});
  HWND lv = Make(LVS_REPORT);
  AddColumn(lv, 0, u"A", 150);
  // The answer is the list set before; 0 says there was none.
  EXPECT_EQ(SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(states)), 0);
  EXPECT_EQ(SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(SendMessageW(lv, LVM_GETIMAGELIST, LVSIL_STATE, 0), reinterpret_cast<LRESULT>(states));
  AddItem(lv, 0, u"with", 0, 0);
  AddItem(lv, 1, u"without", 0, -1);
  // State images count from 1, with 0 for none, so 2 means the picture at index 1, the green one.
  SetState(lv, 0, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);

  const RECT icon0 = ItemRect(lv, 0, LVIR_ICON), icon1 = ItemRect(lv, 1, LVIR_ICON);
  EXPECT_EQ(icon0.right - icon0.left, 4);
  const int cy = (icon0.top + icon0.bottom) / 2;
  // PixelAt gives red in the high byte and a COLORREF has it in the low byte, so RGB(0, 0, 255)
  // reads as 0x0000FF.
  EXPECT_EQ(PixelOf(lv, icon0.left + 1, cy), 0x0000FFu);
  // The state image stands directly before the small image, so 2 pixels to the left falls inside
  // its 4 pixel width.
  EXPECT_EQ(PixelOf(lv, icon0.left - 2, cy), 0x00FF00u) << "state image 2 is the list's second picture";
  EXPECT_EQ(PixelOf(lv, icon1.left + 1, (icon1.top + icon1.bottom) / 2), 0xFFFFFFu) << "no image, no state image";
  LVHITTESTINFO hit{{icon0.left + 1, cy}, 0, -1, 0};
  SendMessageW(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, LVHT_ONITEMICON);

  // Without LVS_EX_CHECKBOXES a tap on the state image changes nothing of
  // it: the owner decides (and learns of the tap by NM_CLICK).
  LVHITTESTINFO onState{{icon0.left - 2, cy}, 0, -1, 0};
  // The 0 here is the index of the item hit; a miss would give -1.
  ASSERT_EQ(SendMessageW(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&onState)), 0);
  EXPECT_EQ(onState.flags, LVHT_ONITEMSTATEICON);
  notes.clear();
  Tap(onState.pt.x, onState.pt.y);
  EXPECT_EQ(StateOf(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  ASSERT_EQ(Of(NM_CLICK).size(), 1u);
  EXPECT_EQ(Of(NM_CLICK)[0].item, 0);

  // The control destroys its lists unless they are shared.
  DestroyWindow(lv);
  // ImageList_Destroy fails on a list that is already gone, which is how the test sees that the
  // control destroyed both.
  EXPECT_FALSE(ImageList_Destroy(states));
  EXPECT_FALSE(ImageList_Destroy(small));
  HIMAGELIST kept = strip({RGB(0, 0, 255)});
  HWND shared = Make(LVS_REPORT | LVS_SHAREIMAGELISTS);
  SendMessageW(shared, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(kept));
  DestroyWindow(shared);
  // With the shared style the list outlives the control, so this call succeeds and also frees it
  // for the test.
  EXPECT_TRUE(ImageList_Destroy(kept));
}

TEST_F(ListViewTest, KeysAndScrollingKeepTheFocusedItemInView) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL, 200, 120);
  AddColumn(lv, 0, u"A", 150);
  EXPECT_EQ(GetWindowLongW(lv, GWL_STYLE) & WS_VSCROLL, 0);
  for (int i = 0; i < 30; ++i) AddItem(lv, i, u"row", i);
  EXPECT_NE(GetWindowLongW(lv, GWL_STYLE) & WS_VSCROLL, 0) << "the bar comes with more rows than fit";
  const int page = static_cast<int>(SendMessageW(lv, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 2);
  ASSERT_LT(page, 30);
  SetFocus(lv);
  notes.clear();
  // The steps run on. With a page of 6, VK_END puts the top at 24; VK_NEXT from row 0 focuses row
  // 6 and scrolls by one row, just enough to show it. VK_UP to row 5 needs no scrolling, and
  // VK_PRIOR stops at row 0.
  struct Step {
    UINT vk;
    int focused;
    int top;
  } steps[] = {
      {VK_DOWN, 0, 0},    {VK_END, 29, 30 - page}, {VK_HOME, 0, 0},
      {VK_NEXT, page, 1}, {VK_UP, page - 1, 1},    {VK_PRIOR, 0, 0},
  };
  for (const Step& s : steps) {
    Key(s.vk);
    // Both flags together ask for an item that has both states, so the selection must move along
    // with the focus.
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED), s.focused)
        << s.vk;
    EXPECT_EQ(Top(lv), s.top) << s.vk;
    EXPECT_EQ(GetScrollPos(lv, SB_VERT), s.top) << s.vk;
  }
  EXPECT_EQ(Of(LVN_KEYDOWN).size(), 6u);
  EXPECT_EQ(Of(LVN_KEYDOWN)[1].vk, VK_END);

  // Scrolling by the bar moves the rows, not the selection.
  SendMessageW(lv, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Top(lv), page);
  SendMessageW(lv, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(Top(lv), 30 - page);
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  // Row 3 lies above the view and becomes the top. The view then holds rows 3 to 2 + page, so
  // showing row 3 + page takes one more row and the top becomes 4.
  ASSERT_TRUE(SendMessageW(lv, LVM_ENSUREVISIBLE, 3, FALSE));
  EXPECT_EQ(Top(lv), 3);
  ASSERT_TRUE(SendMessageW(lv, LVM_ENSUREVISIBLE, 3 + page, FALSE));
  EXPECT_EQ(Top(lv), 4);
  // Row 0 is scrolled out here, yet its rectangle still follows the same spacing above the view.
  EXPECT_EQ(ItemRect(lv, 4).top, ItemRect(lv, 0).top + 4 * (ItemRect(lv, 0).bottom - ItemRect(lv, 0).top));
  // Rows deleted from the end pull the top back.
  SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Top(lv), 0);
  EXPECT_EQ(GetWindowLongW(lv, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ListViewTest, ColumnsWiderThanTheControlScrollSideways) {
  HWND lv = Make(LVS_REPORT, 200, 120);
  AddColumn(lv, 0, u"Кнопка", 90);
  AddColumn(lv, 1, u"Функция", 400);
  AddItem(lv, 0, u"a");
  EXPECT_NE(GetWindowLongW(lv, GWL_STYLE) & WS_HSCROLL, 0);
  RECT rc{};
  GetClientRect(lv, &rc);
  SendMessageW(lv, WM_HSCROLL, SB_RIGHT, 0);
  // The columns make 90 + 400 = 490 pixels, and scrolling stops when their end meets the right
  // edge. With a client 200 wide the position is 290 and the row's left is -290.
  EXPECT_EQ(GetScrollPos(lv, SB_HORZ), 490 - rc.right);
  EXPECT_EQ(ItemRect(lv, 0).left, rc.right - 490);
  SendMessageW(lv, WM_HSCROLL, SB_LEFT, 0);
  EXPECT_EQ(ItemRect(lv, 0).left, 0);
  // Narrowing the column takes the bar away.
  ASSERT_TRUE(SendMessageW(lv, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(50, 0)));
  // 90 + 50 = 140 now fits, so the bar has no more use.
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), 50);
  EXPECT_EQ(GetWindowLongW(lv, GWL_STYLE) & WS_HSCROLL, 0);
  // Automatic widths: the widest text, or at least the heading, and the
  // last column to the right edge.
  SetSub(lv, 0, 1, u"x");
  // LVSCW_AUTOSIZE fits the column to its cell texts, here a single "x", which must come out
  // narrower than the 50 set before.
  ASSERT_TRUE(SendMessageW(lv, LVM_SETCOLUMNWIDTH, 1, static_cast<LPARAM>(LVSCW_AUTOSIZE)));
  const int cell = static_cast<int>(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_LT(cell, 50);
  ASSERT_TRUE(SendMessageW(lv, LVM_SETCOLUMNWIDTH, 1, static_cast<LPARAM>(LVSCW_AUTOSIZE_USEHEADER)));
  // As the last column it takes what the first leaves: 200 - 90 = 110 for a client 200 wide.
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 1, 0), rc.right - 90);
}

TEST_F(ListViewTest, FullRowSelectionGridLinesAndColours) {
  HWND lv = Make(LVS_REPORT | LVS_SINGLESEL, 200, 120);
  AddColumn(lv, 0, u"A", 60);
  AddColumn(lv, 1, u"B", 80);
  AddItem(lv, 0, u"a");
  AddItem(lv, 1, u"b");
  SetSub(lv, 0, 1, u"x");
  SetState(lv, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The highlight colours checked below are those of a view that has the focus.
  SetFocus(lv);
  const RECT row0 = ItemRect(lv, 0), row1 = ItemRect(lv, 1);
  const RECT label = ItemRect(lv, 0, LVIR_LABEL);
  // Only the label is highlighted, then the whole row.
  EXPECT_EQ(PixelOf(lv, label.left + 1, row0.top + 2), 0x000080u);
  // x = 130 is inside the second column, which ends at 140, and beyond its short text, so the
  // pixel shows the cell's background.
  EXPECT_EQ(PixelOf(lv, 130, row0.top + 2), 0xFFFFFFu);
  // With a mask of 0 the whole extended style is replaced, unlike a call that names the bits to
  // change.
  SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  EXPECT_EQ(PixelOf(lv, 130, row0.top + 2), 0x000080u);
  EXPECT_EQ(PixelOf(lv, 170, row0.top + 2), 0xFFFFFFu) << "the row ends with the last column";
  // Grid lines under each row and at each column's right edge, down to the
  // bottom.
  EXPECT_EQ(PixelOf(lv, 100, row1.bottom - 1), 0xC0C0C0u);
  // The lines take the last pixel of a column: 60 - 1 = 59 here, and 60 + 80 - 1 = 139 for the
  // second.
  EXPECT_EQ(PixelOf(lv, 59, row1.bottom + 3), 0xC0C0C0u);
  EXPECT_EQ(PixelOf(lv, 139, row1.bottom + 3), 0xC0C0C0u);
  EXPECT_EQ(PixelOf(lv, 170, row1.bottom + 3), 0xFFFFFFu);
  // The background colour.
  SendMessageW(lv, LVM_SETBKCOLOR, 0, RGB(255, 255, 0));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(lv, LVM_GETBKCOLOR, 0, 0)), RGB(255, 255, 0));
  // The COLORREF is 0x00FFFF with red in the low byte; the same yellow reads as 0xFFFF00 from the
  // surface.
  EXPECT_EQ(PixelOf(lv, 170, row1.bottom + 3), 0xFFFF00u);
}

TEST_F(ListViewTest, SortedStylesInsertInTextOrderIgnoringCase) {
  for (DWORD sort : {LVS_SORTASCENDING, LVS_SORTDESCENDING}) {
    HWND lv = Make(LVS_REPORT | sort);
    AddColumn(lv, 0, u"A", 80);
    // Each item asks for index 0, which in an unsorted view would leave them in reverse. The sort
    // style has to override that, and "адрес" would come after the capitals if case counted.
    for (const char16_t* t : {u"Карта", u"адрес", u"Меню", u"Вызов"}) AddItem(lv, 0, t);
    std::vector<std::u16string> order = {u"адрес", u"Вызов", u"Карта", u"Меню"};
    if (sort == LVS_SORTDESCENDING) order = {u"Меню", u"Карта", u"Вызов", u"адрес"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TextOf(lv, i), order[static_cast<std::size_t>(i)]) << sort << " " << i;
    DestroyWindow(lv);
  }
}

TEST_F(ListViewTest, OtherViewsShowOneColumnOfRowsWithoutHeader) {
  HWND lv = Make(LVS_LIST, 200, 120);
  AddItem(lv, 0, u"Первый");
  AddItem(lv, 1, u"Второй");
  const RECT r0 = ItemRect(lv, 0), r1 = ItemRect(lv, 1);
  EXPECT_EQ(r0.top, 0);
  EXPECT_EQ(r1.top, r0.bottom);
  EXPECT_EQ(r0.right - r0.left, 200);
  // No column was ever added, yet column 0 has a width: the single column of this view spans the
  // client area.
  EXPECT_EQ(SendMessageW(lv, LVM_GETCOLUMNWIDTH, 0, 0), 200);
  EXPECT_GT(InkIn(lv, ItemRect(lv, 1, LVIR_LABEL)), 0);
  TapItem(lv, 1);
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
}

TEST_F(ListViewTest, InsertDeleteAndColumnsKeepSubItemsWithTheirItems) {
  HWND lv = Make(LVS_REPORT);
  AddColumn(lv, 0, u"A", 60);
  AddColumn(lv, 1, u"C", 60);
  AddItem(lv, 0, u"x", 10);
  AddItem(lv, 0, u"y", 20);   // before x
  AddItem(lv, 99, u"z", 30);  // past the end: appended
  SetSub(lv, 0, 1, u"y1");
  SetSub(lv, 2, 1, u"z1");
  EXPECT_EQ(Of(LVN_INSERTITEM).size(), 3u);
  // The notification gives the index the item really got, 2, and not the 99 asked for.
  EXPECT_EQ(Of(LVN_INSERTITEM)[2].item, 2);
  EXPECT_EQ(TextOf(lv, 0), u"y");
  EXPECT_EQ(TextOf(lv, 1), u"x");
  EXPECT_EQ(TextOf(lv, 1, 1), u"");

  // A column put between moves the sub-items after it along.
  ASSERT_EQ(AddColumn(lv, 1, u"B", 60), 1);
  EXPECT_EQ(TextOf(lv, 0, 1), u"");
  // The new column 1 is empty for old items, and "y1" moves from sub-item 1 to 2 with its column.
  EXPECT_EQ(TextOf(lv, 0, 2), u"y1");
  SetSub(lv, 2, 1, u"zb");
  ASSERT_TRUE(SendMessageW(lv, LVM_DELETECOLUMN, 2, 0));
  // Column 2 takes "z1" away with it, while "zb" in column 1 is untouched. If the deletion hit the
  // wrong sub-item, "z1" would show up here.
  EXPECT_EQ(TextOf(lv, 2, 1), u"zb");
  EXPECT_EQ(TextOf(lv, 2, 2), u"");

  notes.clear();
  ASSERT_TRUE(SendMessageW(lv, LVM_DELETEITEM, 1, 0));
  ASSERT_EQ(Of(LVN_DELETEITEM).size(), 1u);
  // Item 1 is x, which carries 10; z then moves up into its place.
  EXPECT_EQ(Of(LVN_DELETEITEM)[0].data, 10);
  EXPECT_EQ(TextOf(lv, 1), u"z");

  // The messages are sent while this array is being filled, from top to bottom, and the loop below
  // merely compares the results. At that point two items and two columns exist, so index 2 is the
  // first one past the end of the items.
  struct Bad {
    const char* name;
    LRESULT result;
    LRESULT expect;
  } bad[] = {
      {"delete past the end", SendMessageW(lv, LVM_DELETEITEM, 2, 0), FALSE},
      {"set text past the end", SetSub(lv, 5, 0, u"q"), FALSE},
      {"state of a missing item", StateOf(lv, 7), 0},
      {"insert at -1", AddItem(lv, -1, u"q"), -1},
      {"column past the end", SendMessageW(lv, LVM_DELETECOLUMN, 3, 0), FALSE},
      {"width of a missing column", SendMessageW(lv, LVM_GETCOLUMNWIDTH, 9, 0), 0},
      {"item -1", DataOf(lv, -1), -999},
  };
  for (const Bad& b : bad) EXPECT_EQ(b.result, b.expect) << b.name;
  // None of the refused calls may have added or removed an item.
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 2);

  // Deleting all: one LVN_DELETEALLITEMS, then each item unless it says no.
  notes.clear();
  SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Of(LVN_DELETEALLITEMS).size(), 1u);
  EXPECT_EQ(Of(LVN_DELETEITEM).size(), 2u);
  // An item is needed again, or the silent deletion would have nothing to be silent about.
  AddItem(lv, 0, u"a");
  quietDelete = true;
  notes.clear();
  SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Of(LVN_DELETEITEM).size(), 0u);
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, ItemFieldsRoundTripAndTextsAreCutToTheBuffer) {
  HWND lv = Make(LVS_REPORT);
  AddColumn(lv, 0, u"A", 60);
  // Starts with data 7 and image 2, so the 42 and 5 read back can come only from LVM_SETITEMW.
  AddItem(lv, 0, u"Путевая точка", 7, 2);
  LVITEMW set{};
  set.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  set.iItem = 0;
  set.iImage = 5;
  set.lParam = 42;
  set.state = LVIS_CUT;
  set.stateMask = LVIS_CUT;
  notes.clear();
  ASSERT_TRUE(SendMessageW(lv, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
  // One notification for the fields, one for the state.
  ASSERT_EQ(Of(LVN_ITEMCHANGED).size(), 2u);
  EXPECT_EQ(Of(LVN_ITEMCHANGED)[0].changed, LVIF_IMAGE | LVIF_PARAM);
  EXPECT_EQ(Of(LVN_ITEMCHANGED)[1].changed, LVIF_STATE);
  WCHAR buf[7];
  LVITEMW get{};
  get.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  // LVM_GETITEMW gives just the state bits named in the mask. Asking for all 16 shows that no bit
  // other than LVIS_CUT was set.
  get.stateMask = 0xFFFF;
  get.pszText = buf;
  get.cchTextMax = 7;
  ASSERT_TRUE(SendMessageW(lv, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  // Seven places hold six letters and the closing zero.
  EXPECT_EQ(std::u16string(buf), u"Путева");
  EXPECT_EQ(get.iImage, 5);
  EXPECT_EQ(get.lParam, 42);
  EXPECT_EQ(get.state, LVIS_CUT);
}

TEST_F(ListViewTest, SingleSelectionKeepsOneSelectedAndMultipleKeepsMany) {
  for (DWORD style : {LVS_SINGLESEL, 0u}) {
    HWND lv = Make(LVS_REPORT | style);
    AddColumn(lv, 0, u"A", 60);
    for (int i = 0; i < 3; ++i) AddItem(lv, i, u"r");
    SetState(lv, 0, LVIS_SELECTED, LVIS_SELECTED);
    SetState(lv, 2, LVIS_SELECTED, LVIS_SELECTED);
    // In a single selection view, selecting row 2 takes the selection away from row 0; otherwise
    // both stay selected.
    const int expect = style == LVS_SINGLESEL ? 1 : 2;
    EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), expect) << style;
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, 0, LVNI_SELECTED), 2) << style;
    // LVNI_ABOVE searches upwards from row 2. It meets row 0 if that is still selected and finds
    // nothing if row 2 took the selection over.
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, 2, LVNI_SELECTED | LVNI_ABOVE), style == LVS_SINGLESEL ? -1 : 0);
    // A tap chooses one item in either style.
    TapItem(lv, 1);
    EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1) << style;
    // -1 sets the state of every item.
    SetState(lv, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(SendMessageW(lv, LVM_GETSELECTEDCOUNT, 0, 0), 0) << style;
    // The call on all items cleared the focus too, not just the selection.
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), -1) << style;
    DestroyWindow(lv);
  }
}

TEST_F(ListViewTest, FindsByDataOrTextFromAfterTheStart) {
  HWND lv = Make(LVS_REPORT);
  AddColumn(lv, 0, u"A", 60);
  const char16_t* texts[] = {u"Улица", u"улица 2", u"Дом", u"УЛИЦА"};
  for (int i = 0; i < 4; ++i) AddItem(lv, i, texts[i], 50 + i);
  // The start itself is left out unless a wrapped search comes back round to it: data 52 from item
  // 2 is not found without LVFI_WRAP and found at 2 with it. For "улица" from 0, the whole-text
  // search skips "улица 2" and ends at 3, while LVFI_PARTIAL accepts it at 1.
  struct Case {
    UINT flags;
    const char16_t* text;
    LPARAM data;
    int start;
    int found;
  } cases[] = {
      {LVFI_PARAM, nullptr, 52, -1, 2},
      {LVFI_PARAM, nullptr, 52, 2, -1},
      {LVFI_PARAM | LVFI_WRAP, nullptr, 52, 2, 2},
      {LVFI_STRING, u"улица", 0, -1, 0},
      {LVFI_STRING, u"улица", 0, 0, 3},
      {LVFI_STRING | LVFI_PARTIAL, u"улица", 0, 0, 1},
      {LVFI_STRING | LVFI_WRAP, u"дом", 0, 3, 2},
      {LVFI_STRING, u"Нет", 0, -1, -1},
  };
  for (const Case& c : cases) {
    LVFINDINFOW fi{c.flags, c.text, c.data, {0, 0}, 0};
    EXPECT_EQ(SendMessageW(lv, LVM_FINDITEMW, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&fi)), c.found)
        << c.flags << " from " << c.start;
  }
}

TEST_F(ListViewTest, CallbackTextsComeFromTheParent) {
  HWND lv = Make(LVS_REPORT);
  AddColumn(lv, 0, u"A", 60);
  AddColumn(lv, 1, u"B", 60);
  // The marker makes the control keep no text for this cell and ask its parent when the text is
  // needed; the fixture's handler then answers "cb0.0".
  AddItem(lv, 0, LPSTR_TEXTCALLBACKW);
  SetSub(lv, 0, 1, LPSTR_TEXTCALLBACKW);
  AddItem(lv, 1, u"own");
  notes.clear();
  EXPECT_EQ(TextOf(lv, 0), u"cb0.0");
  EXPECT_EQ(TextOf(lv, 0, 1), u"cb0.1");
  EXPECT_EQ(TextOf(lv, 1), u"own");
  // One question for each of the two marked cells; item 1 has its own text and asks nothing.
  EXPECT_EQ(Of(LVN_GETDISPINFOW).size(), 2u);
  // Painting asks too.
  notes.clear();
  InvalidateRect(lv, nullptr, TRUE);
  UpdateWindow(lv);
  // Asked again for both cells, so the answers given above were not kept. The empty cell beside
  // "own" causes no question.
  EXPECT_EQ(Of(LVN_GETDISPINFOW).size(), 2u);
  EXPECT_GT(InkIn(lv, ItemRect(lv, 0, LVIR_LABEL)), 0);
}

}  // namespace
