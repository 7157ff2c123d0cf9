// The frame with its bars: layout, the command bar below it, idle updates
// of the toolbar buttons, menu popups updated from the command handlers,
// and accelerators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/accel.h"
#include "platform/fw/menu.h"
#include "platform/fw/tests/fw_test_util.h"
#include "platform/wm/wm_platform.h"

using namespace fwtest;

namespace {

struct Popup {
  std::vector<wm::MenuItemInfo> items;
  HWND owner;
};
std::vector<Popup> g_popups;
UINT g_choice = 0;

UINT RecordPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
  (void)flags;
  (void)x;
  (void)y;
  g_popups.push_back(Popup{wm::DescribeMenu(menu), owner});
  return g_choice;
}

class FrameTest : public StartedAppTest {
 protected:
  void SetUp() override {
    g_popups.clear();
    g_choice = 0;
    wm::SetPopupMenuHook(RecordPopup);
    Set().bars = true;
    StartedAppTest::SetUp();
    if (HasFatalFailure()) return;
    app.PumpPending();
    Events().clear();
  }
  void TearDown() override { wm::SetPopupMenuHook(nullptr); }

  static RECT Screen(CWnd* w) {
    RECT r{};
    w->GetWindowRect(&r);
    return r;
  }
  void Key(UINT vk, bool down) {
    wm::InjectKey(vk, down);
    app.PumpPending();
  }
};

TEST_F(FrameTest, StatusBarAtTheBottomViewAboveCommandBarBelowTheFrame) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT f = Screen(frame);
  const RECT bar = Screen(&frame->bar);
  const RECT status = Screen(&frame->status);
  const RECT v = Screen(view);
  // The command bar along the work area's bottom, the frame above it.
  EXPECT_EQ(bar.bottom, work.bottom);
  EXPECT_EQ(bar.top, f.bottom);
  EXPECT_EQ(f.top, work.top);
  EXPECT_EQ(f.right - f.left, work.right - work.left);
  // In the frame: the view, then the status bar.
  EXPECT_EQ(status.bottom, f.bottom);
  EXPECT_EQ(status.bottom - status.top, ctl::StatusBarHeight(nullptr));
  EXPECT_EQ(v.top, f.top);
  EXPECT_EQ(v.bottom, status.top);
  // Hiding the status bar gives its room to the view.
  frame->status.ShowWindow(SW_HIDE);
  frame->RecalcLayout();
  EXPECT_EQ(Screen(view).bottom, f.bottom);
}

TEST_F(FrameTest, CommandBarHoldsTheMenuButtonAndTheToolbar) {
  // The menu button, then the four entries of the toolbar resource.
  EXPECT_EQ(frame->bar.GetCount(), 5);
  EXPECT_EQ(frame->bar.GetItemID(0), 0u);
  EXPECT_EQ(frame->bar.GetItemID(1), kChecked);
  EXPECT_EQ(frame->bar.GetItemID(2), static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(frame->bar.GetItemID(3), kNoHandler);
  EXPECT_EQ(frame->bar.GetItemID(4), kViewOnly);
  EXPECT_EQ(frame->bar.CommandToIndex(kViewOnly), 4);
  ASSERT_NE(frame->bar.GetMenu(), nullptr);
  EXPECT_EQ(frame->bar.GetMenu()->GetMenuItemCount(), 2);
  EXPECT_EQ(frame->bar.GetHeight(), 26);
  EXPECT_EQ(frame->bar.m_dwStyle, 0x8014u);
}

TEST_F(FrameTest, ToolbarTapsRunTheViewsCommand) {
  app.PumpPending();
  RECT r{};
  frame->bar.GetItemRect(frame->bar.CommandToIndex(kViewOnly), &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  frame->bar.ClientToScreen(&p);
  wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
  wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
  app.PumpPending();
  EXPECT_EQ(Events(), std::vector<std::string>{"view only"});
  // The view keeps the focus and the frame stays active.
  EXPECT_EQ(CWnd::GetFocus(), view);
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
}

TEST_F(FrameTest, IdleUpdateSetsToolbarButtonsFromTheHandlers) {
  app.PumpPending();
  EXPECT_TRUE(frame->bar.SendMessage(TB_ISBUTTONCHECKED, kChecked));
  EXPECT_TRUE(frame->bar.SendMessage(TB_ISBUTTONENABLED, kChecked));
  // No handler anywhere: disabled.
  EXPECT_FALSE(frame->bar.SendMessage(TB_ISBUTTONENABLED, kNoHandler));
  EXPECT_TRUE(frame->bar.SendMessage(TB_ISBUTTONENABLED, kViewOnly));
  // The update handler saw a toolbar source and the bar as the other.
  ASSERT_FALSE(view->others.empty());
  EXPECT_EQ(view->others.back(), &frame->bar);
  EXPECT_EQ(view->sources.back(), CCmdUI::Source::Toolbar);
}

TEST_F(FrameTest, MenuPopupItemsFollowTheirHandlers) {
  g_choice = kShared;
  RECT r{};
  frame->bar.GetItemRect(0, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  frame->bar.ClientToScreen(&p);
  wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
  wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
  app.PumpPending();
  ASSERT_EQ(g_popups.size(), 1u);
  EXPECT_EQ(g_popups[0].owner, frame->m_hWnd);
  // One level is updated: the bar's items are submenus, each taking the
  // state of its first item (the second starts with a disabled odd id of
  // the range).
  CMenu* menu = frame->bar.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_NE(menu->GetMenuState(1, MF_BYPOSITION) & MF_GRAYED, 0u);
  EXPECT_EQ(Events(), std::vector<std::string>{"view shared"});

  // The first drop-down, as its own popup.
  CMenu* drop = menu->GetSubMenu(0);
  ASSERT_NE(drop, nullptr);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(drop->m_hMenu), 0);
  struct Case {
    UINT id;
    bool grayed;
    bool checked;
  } cases[] = {{kShared, false, false},
               {kNoHandler, true, false},
               {kDisabled, true, false},
               {kChecked, false, true},
               {0xF100, false, false}};  // system ids are never disabled for want of a handler
  for (const Case& c : cases) {
    const UINT state = drop->GetMenuState(c.id, MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) != 0, c.grayed) << c.id;
    EXPECT_EQ((state & MF_CHECKED) != 0, c.checked) << c.id;
  }
  EXPECT_EQ(view->sources.back(), CCmdUI::Source::Menu);
  // Without automatic enabling, items without a handler stay enabled.
  drop->EnableMenuItem(kNoHandler, MF_BYCOMMAND | MF_ENABLED);
  frame->m_bAutoMenuEnable = FALSE;
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(drop->m_hMenu), 0);
  EXPECT_EQ(drop->GetMenuState(kNoHandler, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(FrameTest, AcceleratorsOfTheFrameBecomeCommands) {
  view->SetFocus();
  struct Case {
    std::vector<UINT> hold;
    UINT vk;
    std::vector<std::string> events;
  } cases[] = {
      {{VK_CONTROL}, 'N', {"view shared"}},
      {{}, 'N', {}},  // without the modifier: no match
      {{}, VK_F6, {"frame only"}},
      {{}, VK_F5, {}},          // the command is disabled
      {{VK_SHIFT}, VK_F6, {}},  // an extra modifier: no match
  };
  for (const Case& c : cases) {
    Events().clear();
    for (UINT k : c.hold) Key(k, true);
    Key(c.vk, true);
    Key(c.vk, false);
    for (UINT k : c.hold) Key(k, false);
    EXPECT_EQ(Events(), c.events) << c.vk;
  }
}

TEST_F(FrameTest, AcceleratorTablesLoadOnceAndFreeOnlyWhatWasCreated) {
  HACCEL a = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(128));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(128)), a);
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(a));
  EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(128)), a);
  const ACCEL one{FVIRTKEY, VK_F7, kAppOnly};
  HACCEL made = CreateAcceleratorTableW(&one, 1);
  MSG m{view->m_hWnd, WM_KEYDOWN, VK_F7, 0, 0, {0, 0}};
  EXPECT_TRUE(TranslateAcceleratorW(frame->m_hWnd, made, &m));
  EXPECT_EQ(Events(), std::vector<std::string>{"app only"});
  EXPECT_TRUE(DestroyAcceleratorTable(made));
  EXPECT_FALSE(DestroyAcceleratorTable(made));
  EXPECT_FALSE(TranslateAcceleratorW(frame->m_hWnd, made, &m));
}

}  // namespace
