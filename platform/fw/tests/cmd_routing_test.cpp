// Command routing: tables with execute and update handlers, the order view
// -> document -> frame -> application, commands that became disabled, and
// the state of a command asked without a menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fw/tests/fw_test_util.h"

using namespace fwtest;

namespace {

// A target with only tables (no window).
class Plain : public CCmdTarget {
 public:
  void OnA() { ++a; }
  void OnRange(UINT id) { ids.push_back(id); }
  void OnUpdateA(CCmdUI* ui) { ui->SetCheck(2); }
  void OnDbl() { ++dbl; }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {
        Command<Plain>(1, &Plain::OnA, &Plain::OnUpdateA),
        CommandRange<Plain>(10, 12, &Plain::OnRange),
        CommandUpdate<Plain>(20, &Plain::OnUpdateA),
        ControlNotify<Plain>(1169, 2, &Plain::OnDbl),
    };
    static const CommandTable table{entries, std::size(entries), nullptr};
    return &table;
  }
  int a = 0;
  int dbl = 0;
  std::vector<UINT> ids;
};

// A derived target chains to its base's table and overrides one id.
class Derived : public Plain {
 public:
  void OnOwnA() { ++ownA; }
  const CommandTable* GetCommandTable() const override {
    static const CommandEntry entries[] = {Command<Derived>(1, &Derived::OnOwnA)};
    static const CommandTable table{entries, std::size(entries), Plain::GetCommandTable()};
    return &table;
  }
  int ownA = 0;
};

TEST(CommandTableTest, HandlersAreFoundByIdRangeAndCode) {
  Plain p;
  EXPECT_TRUE(p.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(p.a, 1);
  for (UINT id : {9u, 10u, 12u, 13u}) p.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(p.ids, (std::vector<UINT>{10, 12}));
  // An update-only entry does not execute; a notification needs its code.
  EXPECT_FALSE(p.OnCmdMsg(20, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(p.OnCmdMsg(1169, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(p.OnCmdMsg(1169, 2, nullptr, nullptr));
  EXPECT_EQ(p.dbl, 1);
  // Probing names the target and runs nothing.
  AFX_CMDHANDLERINFO info{nullptr};
  EXPECT_TRUE(p.OnCmdMsg(1, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &p);
  EXPECT_EQ(p.a, 1);
}

TEST(CommandTableTest, DerivedTableComesBeforeItsBase) {
  Derived d;
  d.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(d.ownA, 1);
  EXPECT_EQ(d.a, 0);
  d.OnCmdMsg(11, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(d.ids, std::vector<UINT>{11});
  // The base's update handler still serves the id the derived class runs.
  BOOL enabled = FALSE;
  int check = 0;
  EXPECT_TRUE(QueryCommandState(&d, 1, &enabled, &check));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(check, 2);
}

TEST(CommandTableTest, ScratchQueryEnablesExactlyWhatHasAHandler) {
  Plain p;
  struct Case {
    UINT id;
    BOOL disableIfNone;
    BOOL any;
    BOOL enabled;
    int check;
  } cases[] = {
      {1, TRUE, TRUE, TRUE, 2},     // update handler checks; execute handler enables
      {11, TRUE, TRUE, TRUE, 0},    // execute handler only
      {20, TRUE, TRUE, FALSE, 2},   // update handler without an execute handler
      {99, TRUE, FALSE, FALSE, 0},  // nothing
      {99, FALSE, FALSE, TRUE, 0},  // nothing, and not disabled for it
  };
  for (const Case& c : cases) {
    BOOL enabled = 7;
    int check = 7;
    EXPECT_EQ(QueryCommandState(&p, c.id, &enabled, &check, c.disableIfNone), c.any) << c.id;
    EXPECT_EQ(enabled, c.enabled) << c.id;
    EXPECT_EQ(check, c.check) << c.id;
  }
  BOOL enabled = TRUE;
  EXPECT_FALSE(QueryCommandState(nullptr, 1, &enabled, nullptr));
  EXPECT_FALSE(enabled);
}

class RoutingTest : public StartedAppTest {
 protected:
  // WM_COMMAND to the frame, as a menu (0), accelerator (1) or control.
  void Send(UINT id, WORD code = 0, HWND control = nullptr) {
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control));
  }
};

TEST_F(RoutingTest, CommandsGoViewDocumentFrameApplication) {
  struct Case {
    UINT id;
    const char* handled;
  } cases[] = {
      {kShared, "view shared"},   {kViewOnly, "view only"}, {kDocOnly, "doc only"},
      {kFrameOnly, "frame only"}, {kAppOnly, "app only"},
  };
  for (const Case& c : cases) {
    Events().clear();
    Send(c.id);
    EXPECT_EQ(Events(), std::vector<std::string>{c.handled}) << c.id;
  }
  Events().clear();
  Send(kNoHandler);
  EXPECT_TRUE(Events().empty());
}

TEST_F(RoutingTest, DisabledCommandsFromMenusAndKeysAreDropped) {
  Send(kDisabled, 0);
  Send(kDisabled, 1);
  EXPECT_TRUE(Events().empty());
  // The range's update handler enables the even ids only.
  Send(kRangeFirst);
  Send(kRangeFirst + 1);
  Send(kRangeFirst + 2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"view range 510", "view range 512"}));
}

TEST_F(RoutingTest, WithoutAnActiveViewTheFrameAndApplicationStillAnswer) {
  frame->SetActiveView(nullptr, FALSE);
  Send(kShared);
  Send(kViewOnly);
  EXPECT_EQ(Events(), std::vector<std::string>{"frame shared"});
}

TEST_F(RoutingTest, FrameAnswersStateQueriesForItsWholeRoute) {
  struct Case {
    UINT id;
    BOOL enabled;
    int check;
  } cases[] = {{kShared, TRUE, 0},  {kDisabled, FALSE, 0},  {kChecked, TRUE, 1},
               {kAppOnly, TRUE, 0}, {kNoHandler, FALSE, 0}, {kRangeFirst + 3, FALSE, 0}};
  for (const Case& c : cases) {
    BOOL enabled = 7;
    int check = 7;
    QueryCommandState(frame, c.id, &enabled, &check);
    EXPECT_EQ(enabled, c.enabled) << c.id;
    EXPECT_EQ(check, c.check) << c.id;
  }
  // The update handler knew it ran for no menu and no bar.
  ASSERT_FALSE(view->sources.empty());
  EXPECT_EQ(view->sources.back(), CCmdUI::Source::Scratch);
}

}  // namespace
