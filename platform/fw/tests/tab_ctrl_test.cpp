// The tab control's wrapper in a dialog: its WM_NOTIFY notifications reach
// the dialog's command table (whose handler may answer them), unless the
// control's own object takes them first.
#include "platform/fw/tab_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fw/data_exchange.h"
#include "platform/fw/dialog.h"
#include "platform/fw/tests/fw_test_util.h"

using namespace fwtest;

namespace {

constexpr int kTabId = 1300;

const DialogItemTemplate kItems[] = {
    {kTabId, "SysTabControl32", "", WS_VISIBLE | WS_TABSTOP | TCS_BOTTOM, 0, 0, 0, 200, 150},
};
const DialogTemplate kTemplate = {"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 200, 150, nullptr, 0, kItems, 1};

// A tab control that keeps the notifications it is asked to.
class OwnTabs : public CTabCtrl {
 public:
  bool takeOwn = false;
  int own = 0;
  // Returning TRUE marks the notification as handled, so the dialog's table does not see it. The
  // result of 0 also lets a pending tab change go ahead.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message != WM_NOTIFY || !takeOwn) return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
    ++own;
    *result = 0;
    return TRUE;
  }
};

class Tabs : public CDialog {
 public:
  OwnTabs tabs;
  std::vector<UINT> heard;
  // Filled by OnChanging alone, so it grows by one for each attempted change, while `heard` takes
  // both notifications.
  std::vector<HWND> from;
  bool refuse = false;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The last argument is stored as the item's lParam and read back by the test.
    tabs.InsertItem(0, u"Цвет и надпись", 142);
    tabs.InsertItem(1, u"Основные", 145);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kTabId, tabs); }
  // Sent before the selection moves. A result of TRUE forbids the change, and then no
  // TCN_SELCHANGE follows.
  void OnChanging(NMHDR* nm, LRESULT* result) {
    heard.push_back(nm->code);
    from.push_back(nm->hwndFrom);
    *result = refuse ? TRUE : FALSE;
  }
  void OnChange(NMHDR* nm, LRESULT* result) {
    heard.push_back(nm->code);
    (void)result;
  }
  // Links the two codes from this control to their handlers. Chaining to CDialog's table keeps the
  // base class's commands working; the tables are static because the caller gets a pointer to
  // them.
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Notification<Tabs>(kTabId, TCN_SELCHANGING, &Tabs::OnChanging),
        Notification<Tabs>(kTabId, TCN_SELCHANGE, &Tabs::OnChange),
    };
    static const CommandTable table{entries, std::size(entries), CDialog::GetCommandTable()};
    return &table;
  }
};

class TabCtrlTest : public FwTest {
 protected:
  // The template must be registered before Create looks it up by its id, 300.
  void SetUp() override {
    RegisterResources(kResources, std::size(kResources));
    ASSERT_TRUE(dialog.Create(300));
    Pump();
  }
  void TapTab(int index) {
    RECT r{};
    ASSERT_TRUE(dialog.tabs.GetItemRect(index, &r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    dialog.tabs.ClientToScreen(&p);
    wm::InjectPointer(WM_LBUTTONDOWN, p.x, p.y);
    wm::InjectPointer(WM_LBUTTONUP, p.x, p.y);
    Pump();
  }

  const ResourceItem kResources[1] = {{ResKind::Dialog, 300, &kTemplate, sizeof kTemplate}};
  Tabs dialog;
};

TEST_F(TabCtrlTest, NotificationsReachTheDialogsTableWhoseAnswerCounts) {
  EXPECT_EQ(dialog.tabs.GetItemCount(), 2);
  TapTab(1);
  EXPECT_EQ(dialog.heard, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(dialog.from, (std::vector<HWND>{dialog.tabs.m_hWnd}));
  EXPECT_EQ(dialog.tabs.GetCurSel(), 1);
  dialog.refuse = true;
  dialog.heard.clear();
  TapTab(0);
  // With the change refused, the first notification is the last one heard and the selection stays
  // on tab 1.
  EXPECT_EQ(dialog.heard, (std::vector<UINT>{TCN_SELCHANGING}));
  EXPECT_EQ(dialog.tabs.GetCurSel(), 1);
  // The wrapper's own calls.
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  ASSERT_TRUE(dialog.tabs.GetItem(0, &item));
  EXPECT_EQ(item.lParam, 142);
  // SetCurSel returns the previous selection, here 1.
  EXPECT_EQ(dialog.tabs.SetCurSel(0), 1);
  TCHITTESTINFO hit{};
  RECT r{};
  dialog.tabs.GetItemRect(1, &r);
  hit.pt = POINT{r.left + 2, r.top + 2};
  EXPECT_EQ(dialog.tabs.HitTest(&hit), 1);
  EXPECT_TRUE(dialog.tabs.DeleteItem(0));
  // The deleted tab was the selected one, and the selection does not pass to its neighbour: the
  // result is -1, none.
  EXPECT_EQ(dialog.tabs.GetCurSel(), -1);
  EXPECT_TRUE(dialog.tabs.DeleteAllItems());
  EXPECT_EQ(dialog.tabs.GetItemCount(), 0);
}

TEST_F(TabCtrlTest, TheControlsOwnObjectHearsFirst) {
  dialog.tabs.takeOwn = true;
  TapTab(1);
  // One tap sends two notifications, changing and changed; the control's object takes both and the
  // dialog hears neither.
  EXPECT_EQ(dialog.tabs.own, 2);
  EXPECT_TRUE(dialog.heard.empty());
  EXPECT_EQ(dialog.tabs.GetCurSel(), 1);
}

}  // namespace
