// Menus: templates, item states, lookups, and popup tracking with the hook
// and with the stylus on the drawn popup.
#include <gtest/gtest.h>

#include "platform/text/resources.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Recorder;

namespace {

// A menu bar: "Меню" with two items and a submenu, and "Масштаб".
const MENUTEMPLATEITEM kBar[] = {
    {MF_POPUP, 0, "&Меню"},
    {MF_STRING, 32856, "Открыть карту..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, "Путь"},
    {MF_STRING | MF_CHECKED, 32890, "Отображение..."},
    {MF_STRING | MF_END, 32893, "Запись...\tCtrl+R"},
    {MF_STRING | MF_GRAYED | MF_END, 57665, "Выход"},
    {MF_POPUP | MF_END, 0, "Масштаб"},
    {MF_STRING | MF_END, 32773, "Центровка карты"},
};
// The array is a flattened tree: a popup's children follow it directly, and MF_END marks the last
// item of a level. "Масштаб" therefore carries MF_END for the bar itself although its own child
// still follows, and the MF_END on 32893 returns to the level of "Меню", where 57665 comes next.
const MENUTEMPLATE kBarTemplate = {kBar, sizeof kBar / sizeof kBar[0]};

// A popup that never ends its level.
const MENUTEMPLATEITEM kBroken[] = {{MF_POPUP, 0, "a"}, {MF_STRING, 1, "b"}};
// Neither entry carries MF_END, so the count of 2 runs out with both the bar and the popup "a"
// still open.
const MENUTEMPLATE kBrokenTemplate = {kBroken, 2};

// The size is that of the MENUTEMPLATE header, not of the item array it points to. Id 130 must
// stay unused here, since a test loads it as the missing template.
const ResourceItem kResources[] = {
    {ResKind::Menu, 128, &kBarTemplate, sizeof kBarTemplate},
    {ResKind::Menu, 129, &kBrokenTemplate, sizeof kBrokenTemplate},
};

class MenuTest : public ::testing::Test {
 protected:
  // The count is a literal and must grow with kResources, or an added template stays unregistered.
  void SetUp() override { RegisterResources(kResources, 2); }
  void TearDown() override {
    // The hook outlives the fixture object, so it is cleared here; a hook left behind would answer
    // in place of the drawn popup in the tracking tests.
    wm::SetPopupMenuHook(nullptr);
    ClearResources();
  }
  FakeDisplay display;
  Recorder rec;
};

// The flags decide how item is read: as a zero-based position with MF_BYPOSITION, as a command id
// with MF_BYCOMMAND. The buffer holds 63 characters and the terminator, enough for the labels used
// here.
std::u16string Text(HMENU m, UINT item, UINT flags) {
  WCHAR buf[64];
  GetMenuStringW(m, item, buf, 64, flags);
  return buf;
}

TEST_F(MenuTest, TemplateBuildsNestedMenusWithTheirStates) {
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(128));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  // A popup has no command id and reports -1. A position past the end gives the same value, as
  // index 9 does below, so -1 alone does not tell the two apart.
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
  EXPECT_EQ(Text(bar, 0, MF_BYPOSITION), u"Меню");  // the "&" is dropped
  HMENU first = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(first), 4);
  EXPECT_EQ(GetMenuItemID(first, 0), 32856u);
  EXPECT_EQ(GetMenuItemID(first, 1), 0u);  // separator
  EXPECT_EQ(GetMenuItemID(first, 2), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(first, 3), 57665u);
  EXPECT_EQ(GetMenuItemID(first, 9), static_cast<UINT>(-1));
  HMENU route = GetSubMenu(first, 2);
  EXPECT_EQ(GetMenuItemCount(route), 2);
  EXPECT_EQ(GetMenuState(route, 32890, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(first, 57665, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(first, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  // The tab and the shortcut after it stay part of the item's text.
  EXPECT_EQ(Text(route, 32893, MF_BYCOMMAND), u"Запись...\tCtrl+R");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 1);
  // Destroying the bar takes the whole tree with it: route, two levels down, is no longer a menu,
  // and counting the items of the dead handle gives -1 rather than 0.
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(route));
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST_F(MenuTest, BrokenOrMissingTemplatesGiveNoMenu) {
  // 129 is registered but malformed, 130 is not registered at all; both end in a null handle and
  // not in a partly built menu.
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(130)), nullptr);
}

TEST_F(MenuTest, EnableAndCheckReturnThePreviousStateAndFindItemsInSubmenus) {
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(128));
  // 32893 sits two levels below the bar, so the search by command has to descend. Each call
  // returns the state from before it, which makes the order matter: the second call sees the
  // MF_GRAYED that the first one set.
  EXPECT_EQ(EnableMenuItem(bar, 32893, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(bar, 32893, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(bar, 32890, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 32890, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  // An unknown id gives -1, which stays distinct from MF_ENABLED and MF_UNCHECKED, both 0.
  EXPECT_EQ(EnableMenuItem(bar, 4242, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
  EXPECT_EQ(CheckMenuItem(bar, 4242, MF_BYCOMMAND), static_cast<DWORD>(-1));
  DestroyMenu(bar);
}

TEST_F(MenuTest, BuiltMenusAppendInsertRemoveAndDelete) {
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 2, u"b");
  ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 1, u"a"));
  ASSERT_TRUE(AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub"));
  // Inserting at 0 shifts the others: the separator is now at 0, "a" at 1 and the submenu at 2,
  // the positions used below.
  ASSERT_TRUE(InsertMenuW(popup, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  // With MF_POPUP the id argument must be the handle of a live menu; the refused call adds
  // nothing, so the count stays 3.
  EXPECT_FALSE(AppendMenuW(popup, MF_POPUP, 12345, u"not a menu"));
  EXPECT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_TRUE(RemoveMenu(popup, 2, MF_BYPOSITION));  // the submenu lives on
  EXPECT_TRUE(IsMenu(sub));
  AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub");
  // Unlike RemoveMenu, which only detaches the submenu, DeleteMenu destroys it along with its
  // item.
  EXPECT_TRUE(DeleteMenu(popup, 2, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_TRUE(DeleteMenu(popup, 1, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(popup), 1);
  DestroyMenu(popup);
}

UINT g_hookAnswer = 0;
std::vector<wm::MenuItemInfo> g_seen;

// Stands in for the user: it records the items as they are when the popup would open and answers
// with the chosen command id, 0 meaning that nothing was chosen.
UINT Hook(HMENU menu, UINT, int, int, HWND) {
  g_seen = wm::DescribeMenu(menu);
  return g_hookAnswer;
}

TEST_F(MenuTest, TrackPopupSendsInitMenuPopupBeforeTheHookAndReturnsOrPostsTheChoice) {
  HWND owner = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 32814, u"Добавить закладку");
  AppendMenuW(popup, MF_STRING, 32773, u"Центровка карты");
  // The owner's update handlers run on WM_INITMENUPOPUP: the hook sees their result.
  rec.handlers[owner] = [](HWND, UINT msg, WPARAM w, LPARAM, LRESULT*) {
    if (msg == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(w), 32814, MF_BYCOMMAND | MF_GRAYED);
    return false;
  };
  wm::SetPopupMenuHook(Hook);
  struct Case {
    UINT flags;
    UINT answer;
    BOOL result;
    bool posted;
  };
  // With TPM_RETURNCMD the result is the chosen id and no command is sent. Without it the result
  // only says whether something was chosen, and the id 32773 reaches the owner in WM_COMMAND.
  const Case cases[] = {
      {TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 32773, 32773, false},
      {TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 0, 0, false},
      {TPM_LEFTALIGN | TPM_TOPALIGN, 32773, TRUE, true},
      {TPM_LEFTALIGN | TPM_TOPALIGN, 0, FALSE, false},
  };
  for (const Case& c : cases) {
    g_hookAnswer = c.answer;
    rec.Clear();
    EXPECT_EQ(TrackPopupMenu(popup, c.flags, 50, 60, 0, owner, nullptr), c.result);
    ASSERT_EQ(rec.Of(WM_INITMENUPOPUP).size(), 1u);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_TRUE(g_seen[0].grayed);
    EXPECT_FALSE(g_seen[1].grayed);
    // The command is posted, not sent, so it reaches the recorder only once the queue is pumped.
    FakeDisplay::Pump();
    auto commands = rec.Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), c.posted ? 1u : 0u);
    if (c.posted) {
      EXPECT_EQ(LOWORD(commands[0].wParam), 32773);
    }
  }
  DestroyMenu(popup);
}

// TrackPopupMenu does not return until the menu closes, so these tests queue their input in
// display.actions beforehand, to be run while the menu is open.
class MenuTrackingTest : public MenuTest {
 protected:
  // The popup window on the screen while the menu runs.
  static HWND PopupWindow(int level) {
    int n = 0;
    auto tops = wm::GetTopLevelWindows();
    // The list runs from the topmost window down, so walking it backwards meets the first opened
    // popup as level 0 and its submenu, lying above it, as level 1. The counter advances only on
    // popup windows.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      if (wm::GetClassName(*it) == u"#PopupMenu" && n++ == level) return *it;
    }
    return nullptr;
  }
  // Taps the item's row (20 pixels each at 96 dpi, below a 1-pixel border).
  static void TapItem(int level, int row) {
    HWND w = PopupWindow(level);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    // Aims at the middle of the row: row 2 gives top + 1 + 40 + 10 = top + 51. This holds only
    // while the rows above are ordinary items, because a separator is lower.
    int y = r.top + 1 + row * 20 + 10;
    wm::InjectPointer(WM_LBUTTONDOWN, r.left + 20, y);
    wm::InjectPointer(WM_LBUTTONUP, r.left + 20, y);
  }
};

TEST_F(MenuTrackingTest, TappingAnEnabledItemChoosesIt) {
  HWND owner = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 10, u"один");
  AppendMenuW(popup, MF_STRING | MF_GRAYED, 11, u"два");
  AppendMenuW(popup, MF_STRING, 12, u"три");
  display.actions.push_back([] {});  // the popup paints first
  // The menu must survive this tap, otherwise the next action would find no popup window to tap.
  display.actions.push_back([] { TapItem(0, 1); });  // grayed: nothing
  display.actions.push_back([] { TapItem(0, 2); });
  UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 30, 40, 0, owner, nullptr));
  EXPECT_EQ(chosen, 12u);
  EXPECT_EQ(PopupWindow(0), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyMenu(popup);
}

TEST_F(MenuTrackingTest, SubmenusOpenOnATapAndATapOutsideCancels) {
  HWND owner = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(128));
  HMENU first = GetSubMenu(bar, 0);
  // Open "Путь": below one item and the 7-pixel separator.
  display.actions.push_back([] {
    HWND w = PopupWindow(0);
    RECT r;
    GetWindowRect(w, &r);
    // Border 1, first item 20, separator 7 and half a row 10 give top + 38, which TapItem's even
    // rows cannot express.
    int y = r.top + 1 + 20 + 7 + 10;
    wm::InjectPointer(WM_LBUTTONDOWN, r.left + 20, y);
    wm::InjectPointer(WM_LBUTTONUP, r.left + 20, y);
  });
  display.actions.push_back([] { TapItem(1, 1); });
  rec.Clear();
  UINT chosen =
      static_cast<UINT>(TrackPopupMenu(first, TPM_LEFTALIGN | TPM_RETURNCMD, 0, 30, 0, owner, nullptr));
  EXPECT_EQ(chosen, 32893u);
  // The owner was asked to update the submenu when it opened.
  auto inits = rec.Of(WM_INITMENUPOPUP);
  // One message for the popup itself and one for the submenu, in that order.
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(reinterpret_cast<HMENU>(inits[1].wParam), GetSubMenu(first, 2));
  display.actions.push_back([] {
    wm::InjectPointer(WM_LBUTTONDOWN, 235, 315);
    wm::InjectPointer(WM_LBUTTONUP, 235, 315);
  });
  chosen = static_cast<UINT>(TrackPopupMenu(first, TPM_LEFTALIGN | TPM_RETURNCMD, 0, 30, 0, owner, nullptr));
  EXPECT_EQ(chosen, 0u);
  DestroyMenu(bar);
}

TEST_F(MenuTrackingTest, KeysMoveTheHighlightAndEscapeCancels) {
  HWND owner = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 1, u"a");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, MF_STRING, 3, u"c");
  auto key = [](UINT vk) {
    // The key code is captured by value because the action runs after this call has returned.
    return [vk] {
      wm::InjectKey(vk, true);
      wm::InjectKey(vk, false);
    };
  };
  // Nothing is highlighted at first, so this press lands on "a" and the next one on "c".
  display.actions.push_back(key(VK_DOWN));
  display.actions.push_back(key(VK_DOWN));  // skips the separator
  display.actions.push_back(key(VK_RETURN));
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 3);
  display.actions.push_back(key(VK_ESCAPE));
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
  // A held stylus released over an item does not choose it: the menu stays.
  display.actions.push_back([] {
    HWND w = PopupWindow(0);
    RECT r;
    GetWindowRect(w, &r);
    // 5 pixels below the top lies within the row of "a"; had the release chosen it, the call would
    // return 1 instead of 0.
    wm::InjectPointer(WM_LBUTTONUP, r.left + 5, r.top + 5);
  });
  display.actions.push_back(key(VK_ESCAPE));
  wm::InjectPointer(WM_LBUTTONDOWN, 10, 10);  // the press that opened it
  FakeDisplay::Pump();
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
  DestroyMenu(popup);
}

TEST_F(MenuTrackingTest, EndMenuCancelsTheRunningMenu) {
  HWND owner = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 1, u"a");
  // Static because a lambda passed as a plain callback function cannot capture; the reset below
  // keeps a repeated run from starting with true.
  static bool ended = false;
  ended = false;
  // No input is queued, so the timer is what ends the menu, its callback running from within the
  // menu's own message loop.
  SetTimer(nullptr, 0, 900, [](HWND, UINT, UINT_PTR, DWORD) {
    if (!ended) ended = EndMenu() != 0;
  });
  EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(EndMenu());  // none runs any more
  EXPECT_EQ(display.stalls, 0);
  DestroyMenu(popup);
}

}  // namespace
