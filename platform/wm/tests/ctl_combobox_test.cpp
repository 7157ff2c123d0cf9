// Combo boxes: the dropped list opened, chosen in and closed by the pen and
// the keys, the edit of a drop-down box, items and their data, and what the
// parent hears.
#include "platform/wm/ctl_combobox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

constexpr int kId = 1201;

class ComboTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style, int x = 10, int y = 10, int w = 150, int h = 120) {
    HWND c = MakeControl(WC_COMBOBOXW, u"", style, x, y, w, h, kId);
    return c;
  }
  HWND MakeFilled(DWORD style, int x = 10, int y = 10) {
    HWND c = Make(style, x, y);
    for (const char16_t* t : {u"Круг", u"Флаг", u"Бокс", u"Борт", u"Ясень"}) Add(c, t);
    rec.Clear();
    return c;
  }
  static int Add(HWND c, const char16_t* text) {
    return static_cast<int>(SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  static int Sel(HWND c) { return static_cast<int>(SendMessageW(c, CB_GETCURSEL, 0, 0)); }
  static bool Dropped(HWND c) { return SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  static RECT DropRect(HWND c) {
    RECT r{};
    SendMessageW(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static std::u16string Text(HWND c) { return ctl::WindowText(c); }
  // The screen point in the middle of item i of the dropped list.
  static POINT ItemPoint(HWND c, int i) {
    const RECT r = DropRect(c);
    const int h = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
    return POINT{(r.left + r.right) / 2, r.top + 1 + i * h + h / 2};
  }
  // The screen point of the field's middle and of its button.
  static POINT FieldPoint(HWND c) {
    RECT r{};
    GetWindowRect(c, &r);
    return POINT{r.left + 20, (r.top + r.bottom) / 2};
  }
  static POINT ButtonPoint(HWND c) {
    RECT r{};
    GetWindowRect(c, &r);
    return POINT{r.right - 5, (r.top + r.bottom) / 2};
  }
  void Tap(POINT p) {
    Pen(WM_LBUTTONDOWN, p);
    Pen(WM_LBUTTONUP, p);
    display.now += 1000;  // never a double tap
  }
  static void Key(UINT vk) {
    wm::InjectKey(vk, true);
    wm::InjectKey(vk, false);
    FakeDisplay::Pump();
  }
  // The combo box notifications the parent got, in order.
  std::vector<int> Notes() const {
    std::vector<int> codes;
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == top && LOWORD(m.wParam) == kId) codes.push_back(HIWORD(m.wParam));
    }
    return codes;
  }
};

TEST_F(ComboTest, DropDownListOpensOnATapAndPicksTheTappedItem) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  // The box keeps the field's height; the rest of its height is the list's.
  RECT wr{};
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr.bottom - wr.top, SendMessageW(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const RECT drop = DropRect(c);
  EXPECT_EQ(drop.top, wr.bottom);
  EXPECT_EQ(drop.left, wr.left);
  EXPECT_EQ(drop.right, wr.right);

  Tap(FieldPoint(c));
  EXPECT_TRUE(Dropped(c));
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN}));
  // The list is shown where the box says.
  const POINT at = ItemPoint(c, 2);
  HWND list = WindowFromPoint(at);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list, c);
  RECT lr{};
  GetWindowRect(list, &lr);
  EXPECT_TRUE(EqualRect(&lr, &drop));

  rec.Clear();
  Tap(at);
  EXPECT_FALSE(Dropped(c));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_NE(GetCapture(), list);
  EXPECT_EQ(Sel(c), 2);
  EXPECT_EQ(Text(c), u"Бокс");
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));

  // The same item again: chosen, but no change.
  Tap(FieldPoint(c));
  rec.Clear();
  Tap(ItemPoint(c, 2));
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboTest, ATapOutsideTheDroppedListClosesItAndGoesNoFurther) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  SendMessageW(c, CB_SETCURSEL, 1, 0);
  HWND button = MakeControl(WC_BUTTONW, u"OK", BS_PUSHBUTTON, 10, 200, 80, 24, 1);
  Tap(FieldPoint(c));
  ASSERT_TRUE(Dropped(c));
  // All five fit: the list shows them from the top.
  EXPECT_EQ(SendMessageW(c, CB_GETTOPINDEX, 0, 0), 0);
  // The pen points at another item, then goes down outside: nothing changes.
  Pen(WM_LBUTTONDOWN, ItemPoint(c, 3));
  Pen(WM_MOUSEMOVE, 50, 260);
  Pen(WM_LBUTTONUP, 50, 260);
  EXPECT_TRUE(Dropped(c));  // let go outside the list: still open
  rec.Clear();
  POINT b{50, 26 + 212};
  Tap(b);
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  for (const Msg& m : rec.Of(WM_COMMAND)) EXPECT_NE(reinterpret_cast<HWND>(m.lParam), button);
  // The next tap reaches the button.
  Tap(b);
  bool clicked = false;
  for (const Msg& m : rec.Of(WM_COMMAND)) clicked |= reinterpret_cast<HWND>(m.lParam) == button;
  EXPECT_TRUE(clicked);
}

TEST_F(ComboTest, PenPressedOnTheButtonCanBeLetGoOnAnItem) {
  HWND c = MakeFilled(CBS_DROPDOWN);
  Pen(WM_LBUTTONDOWN, ButtonPoint(c));
  ASSERT_TRUE(Dropped(c));
  Pen(WM_MOUSEMOVE, ItemPoint(c, 0));
  Pen(WM_MOUSEMOVE, ItemPoint(c, 4));
  Pen(WM_LBUTTONUP, ItemPoint(c, 4));
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 4);
  EXPECT_EQ(Text(c), u"Ясень");
  // The edit shows the choice, selected, and the parent heard no edit.
  HWND edit = GetDlgItem(c, IDC_COMBOEDIT);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(ctl::WindowText(edit), u"Ясень");
  EXPECT_EQ(SendMessageW(c, CB_GETEDITSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5)));
  for (int code : Notes()) EXPECT_TRUE(code != CBN_EDITCHANGE && code != CBN_EDITUPDATE) << code;
}

TEST_F(ComboTest, KeysMoveTheChoiceAtOnceWhenClosedAndOnEnterWhenDropped) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  SetFocus(c);
  rec.Clear();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
  rec.Clear();
  Key(VK_F4);
  EXPECT_TRUE(Dropped(c));
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(c), 1);  // the list points further; nothing chosen yet
  Key(VK_RETURN);
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 3);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  rec.Clear();
  Key(VK_F4);
  Key(VK_UP);
  Key(VK_ESCAPE);
  EXPECT_EQ(Sel(c), 3);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // A character chooses the next item that begins with it.
  Key(VK_HOME);
  wm::InjectChar(u'Б');
  FakeDisplay::Pump();
  EXPECT_EQ(Sel(c), 2);
  wm::InjectChar(u'б');
  FakeDisplay::Pump();
  EXPECT_EQ(Sel(c), 3);
  // The dialog keys go to the box while it is dropped.
  MSG enter{c, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_EQ(SendMessageW(c, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS, 0);
  SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_NE(SendMessageW(c, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS, 0);
  SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(Dropped(c));
}

TEST_F(ComboTest, TypingInTheEditLeavesNoChoiceAndTheDroppedListFollowsIt) {
  HWND c = MakeFilled(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  SendMessageW(c, CB_SETCURSEL, 0, 0);
  EXPECT_EQ(Text(c), u"Круг");
  SetFocus(c);
  HWND edit = GetDlgItem(c, IDC_COMBOEDIT);
  EXPECT_EQ(GetFocus(), edit);
  rec.Clear();
  for (char16_t ch : std::u16string(u"Бор")) wm::InjectChar(ch);
  FakeDisplay::Pump();
  EXPECT_EQ(Text(c), u"Бор");
  EXPECT_EQ(Sel(c), CB_ERR);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE,
                                       CBN_EDITUPDATE, CBN_EDITCHANGE}));
  // Dropped, the list points at the first item the text begins; Enter
  // chooses it and the edit shows it whole.
  Key(VK_F4);
  ASSERT_TRUE(Dropped(c));
  Key(VK_RETURN);
  EXPECT_EQ(Sel(c), 3);
  EXPECT_EQ(Text(c), u"Борт");
  // WM_SETTEXT on the box sets the edit; another text leaves no choice.
  SetWindowTextW(c, u"Борт");
  EXPECT_EQ(Sel(c), 3);
  SetWindowTextW(c, u"Системный");
  EXPECT_EQ(Text(c), u"Системный");
  EXPECT_EQ(Sel(c), CB_ERR);
  // The edit's limit and selection through the box.
  SetWindowTextW(c, u"");
  SendMessageW(c, CB_LIMITTEXT, 3, 0);
  for (char16_t ch : std::u16string(u"12345")) wm::InjectChar(ch);
  FakeDisplay::Pump();
  EXPECT_EQ(Text(c), u"123");
  SendMessageW(c, CB_SETEDITSEL, 0, MAKELPARAM(1, 2));
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 1u);
  EXPECT_EQ(to, 2u);
}

TEST_F(ComboTest, FocusMovingThroughTheInnerEditIsOneSetAndOneKill) {
  HWND c = MakeFilled(CBS_DROPDOWN);
  HWND other = MakeControl(WC_EDITW, u"", 0, 10, 200, 80, 22, 7);
  rec.Clear();
  SetFocus(c);
  Tap(ButtonPoint(c));  // drops it, the focus stays in the box
  ASSERT_TRUE(Dropped(c));
  SetFocus(other);
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

TEST_F(ComboTest, SortedItemsKeepTheirDataAndTheChoiceFollowsItsItem) {
  HWND c = Make(CBS_DROPDOWNLIST | CBS_SORT);
  const char16_t* texts[] = {u"Пушкина", u"арбат", u"Большая", u"ямская"};
  for (int i = 0; i < 4; ++i) SendMessageW(c, CB_SETITEMDATA, static_cast<WPARAM>(Add(c, texts[i])), 100 + i);
  const std::vector<LPARAM> data = {101, 102, 100, 103};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SendMessageW(c, CB_GETITEMDATA, static_cast<WPARAM>(i), 0), data[static_cast<std::size_t>(i)]) << i;
  }
  WCHAR buf[32] = {};
  EXPECT_EQ(SendMessageW(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_EQ(std::u16string(buf), u"арбат");
  EXPECT_EQ(SendMessageW(c, CB_GETLBTEXTLEN, 2, 0), 7);
  ASSERT_EQ(SendMessageW(c, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Text(c), u"Пушкина");
  struct Step {
    UINT msg;
    int index;
    int sel;  // afterwards
  } steps[] = {
      {CB_INSERTSTRING, 0, 3}, {CB_INSERTSTRING, 4, 3}, {CB_DELETESTRING, 1, 2}, {CB_DELETESTRING, 2, CB_ERR}};
  for (const Step& s : steps) {
    SendMessageW(c, s.msg, static_cast<WPARAM>(s.index), reinterpret_cast<LPARAM>(u"новая"));
    EXPECT_EQ(Sel(c), s.sel) << s.msg << " at " << s.index;
  }
  EXPECT_EQ(Text(c), u"");
  // Bad indexes answer CB_ERR and change nothing.
  const int n = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
  for (UINT msg : {CB_DELETESTRING, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETCURSEL}) {
    EXPECT_EQ(SendMessageW(c, msg, static_cast<WPARAM>(n), 0), CB_ERR) << msg;
  }
  EXPECT_EQ(SendMessageW(c, CB_INSERTSTRING, static_cast<WPARAM>(n + 1), reinterpret_cast<LPARAM>(u"x")), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), n);
  SendMessageW(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(c, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboTest, FindingAndSettingTheTextOfADropDownList) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  struct Case {
    UINT msg;
    int start;
    const char16_t* text;
    int found;
  } cases[] = {
      {CB_FINDSTRING, -1, u"бо", 2},      {CB_FINDSTRING, 2, u"Бо", 3},      {CB_FINDSTRING, 3, u"бо", 2},
      {CB_FINDSTRINGEXACT, -1, u"борт", 3}, {CB_FINDSTRINGEXACT, -1, u"Бор", CB_ERR},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(SendMessageW(c, k.msg, static_cast<WPARAM>(k.start), reinterpret_cast<LPARAM>(k.text)), k.found)
        << k.msg << " " << k.start;
  }
  EXPECT_EQ(SendMessageW(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"я")), 4);
  EXPECT_EQ(Sel(c), 4);
  // The text of a drop-down list is its chosen item's; setting it chooses
  // the item of that text, or fails.
  EXPECT_EQ(SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"флаг")), TRUE);
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Text(c), u"Флаг");
  EXPECT_EQ(SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Нет")), CB_ERR);
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(SendMessageW(c, CB_LIMITTEXT, 5, 0), CB_ERR);
}

TEST_F(ComboTest, ListOpensAboveTheFieldWhenThereIsNoRoomBelow) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST, 10, 250);
  RECT wr{};
  GetWindowRect(c, &wr);
  const RECT drop = DropRect(c);
  EXPECT_EQ(drop.bottom, wr.top);
  EXPECT_LE(drop.bottom, 320);
  // As many items as there are when they fit.
  const int h = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(drop.bottom - drop.top, 5 * h + 2);
}

TEST_F(ComboTest, TheDroppedListScrollsWithItsBarAndStaysOpen) {
  HWND c = Make(CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 80);
  // The bar style is the list's: the box has none.
  EXPECT_EQ(GetWindowLongW(c, GWL_STYLE) & WS_VSCROLL, 0);
  for (int i = 0; i < 20; ++i) {
    const std::u16string t = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    Add(c, t.c_str());
  }
  Tap(FieldPoint(c));
  ASSERT_TRUE(Dropped(c));
  const RECT drop = DropRect(c);
  // The down arrow at the bottom of the list's bar.
  Tap(POINT{drop.right - 4, drop.bottom - 4});
  EXPECT_TRUE(Dropped(c));
  EXPECT_EQ(SendMessageW(c, CB_GETTOPINDEX, 0, 0), 1);
  rec.Clear();
  Tap(ItemPoint(c, 0));
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
}

TEST_F(ComboTest, SimpleBoxShowsItsListAndReportsDoubleTaps) {
  HWND c = MakeFilled(CBS_SIMPLE, 10, 10);
  RECT wr{};
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 120);
  const int field = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int h = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
  const POINT second{wr.left + 30, wr.top + field + 1 + h + h / 2};
  Pen(WM_LBUTTONDOWN, second);
  Pen(WM_LBUTTONUP, second);
  EXPECT_EQ(Sel(c), 1);
  EXPECT_EQ(Text(c), u"Флаг");
  EXPECT_EQ(GetFocus(), GetDlgItem(c, IDC_COMBOEDIT));
  Pen(WM_LBUTTONDOWN, second);
  Pen(WM_LBUTTONUP, second);
  EXPECT_EQ(Notes(), (std::vector<int>{CBN_SETFOCUS, CBN_SELCHANGE, CBN_DBLCLK}));
  EXPECT_FALSE(Dropped(c));
}

TEST_F(ComboTest, DestroyedWhileDroppedTakesItsListAlong) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  Tap(FieldPoint(c));
  ASSERT_TRUE(Dropped(c));
  HWND list = WindowFromPoint(ItemPoint(c, 0));
  ASSERT_NE(list, nullptr);
  DestroyWindow(c);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
  // The items last as long as the box, also while its window goes.
  HWND d = MakeFilled(CBS_DROPDOWNLIST);
  LRESULT seen = -2;
  rec.handlers[top] = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_DESTROY) seen = SendMessageW(d, CB_GETCOUNT, 0, 0);
    return false;
  };
  DestroyWindow(top);
  EXPECT_EQ(seen, 5);
  EXPECT_FALSE(IsWindow(d));
}

TEST_F(ComboTest, FieldShowsTheChoiceHighlightedWhileFocused) {
  HWND c = MakeFilled(CBS_DROPDOWNLIST);
  // Pixels of the field left of the button that match (dark: darker than
  // mid grey in every channel).
  const auto count = [&](std::uint32_t color, bool dark = false) {
    FakeDisplay::Pump();
    gdi::Surface s{};
    EXPECT_TRUE(wm::GetWindowSurface(top, &s));
    RECT wr{};
    GetWindowRect(c, &wr);
    int n = 0;
    for (int y = wr.top - 26 + 2; y < wr.bottom - 26 - 2; ++y) {
      for (int x = wr.left + 2; x < wr.right - 20; ++x) {
        const std::uint32_t p = wmtest::PixelAt(s, x, y);
        const bool isDark = (p & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && ((p >> 16) & 0xFF) < 0x80;
        n += (dark ? isDark : p == color) ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_EQ(count(0, true), 0);  // nothing chosen: an empty field
  SendMessageW(c, CB_SETCURSEL, 0, 0);
  EXPECT_GT(count(0, true), 10);  // the text
  SetFocus(c);
  EXPECT_GT(count(0x000080u), 100);
}

}  // namespace
