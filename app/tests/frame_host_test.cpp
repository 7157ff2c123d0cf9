// The main frame towards the map view: the throttled status text, the hint
// placement, activation, help and the menu's command states.
#include <string>
#include <vector>

#include "app/startup_windows.h"
#include "platform/fw/menu.h"
#include "app/tests/app_test_util.h"
#include "platform/wm/wm_platform.h"
#include "mapdata/map_engine.h"
#include "res/command_ids.h"
#include "core/service_slot.h"
#include "render/draw_pass.h"
#include "render/map_renderer_base.h"

using namespace apptest;

namespace {

class FrameHostTest : public ShellTest {
 protected:
  void SetUp() override { StartOnMap(); }
  std::u16string Pane() { return frame->GetStatusBar().GetPaneText(0).str(); }
};

TEST_F(FrameHostTest, StatusTextThrottle) {
  struct Step {
    DWORD at;  // virtual time
    int step;
    unsigned interval;
    bool shown;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"higher steps within the interval are dropped, a lower one shows",
       {{100000, 1, 1000, true}, {100010, 2, 1000, false}, {100020, 3, 1000, false}, {100030, 1, 1000, true}}},
      {"a higher step after the whole interval shows",
       {{200000, 1, 1000, true}, {200999, 2, 1000, false}, {201000, 2, 1000, true}}},
      {"equal steps always show", {{300000, 2, 1000, true}, {300001, 2, 1000, true}}},
      {"no interval: no throttle", {{400000, 1, 0, true}, {400001, 5, 0, true}}},
      {"the same millisecond wraps the elapsed time: shown", {{500000, 1, 1000, true}, {500000, 2, 1000, true}}},
      {"a clock that went back counts as a long time", {{600000, 1, 1000, true}, {599000, 2, 1000, true}}},
      {"a wrapped tick counter is a short time", {{0xFFFFFFF0u, 1, 1000, true}, {0x10u, 2, 1000, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->LastStatusStep = -1;
    int n = 0;
    for (const Step& s : c.steps) {
      driver.SetNow(s.at);
      const std::u16string text = u"текст " + Utf8ToUtf16(std::to_string(++n));
      Log().panelTexts.clear();
      frame->ShowStatusText(text.c_str(), s.step, s.interval);
      if (s.shown) {
        EXPECT_EQ(Pane(), text) << n;
        EXPECT_EQ(Log().panelTexts, std::vector<std::u16string>{text}) << n;
      } else {
        EXPECT_NE(Pane(), text) << n;
        EXPECT_TRUE(Log().panelTexts.empty()) << n;
      }
    }
  }
  // A null text clears the pane.
  frame->LastStatusStep = -1;
  frame->ShowStatusText(nullptr, 0, 0);
  EXPECT_EQ(Pane(), u"");
  EXPECT_EQ(Log().panelTexts.back(), u"(null)");
}

TEST_F(FrameHostTest, HintPlacement) {
  PopupHint* hint = frame->GetHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->DisplayTime, 60);
  RECT f{};
  frame->GetWindowRect(&f);
  frame->ShowHint(u"x", f.left + 50, f.top + 50);  // the hint takes its height
  int w = 0, h = 0;
  hint->GetSize(&w, &h);
  ASSERT_EQ(h, 18);
  struct Case {
    const char* name;
    int length;
    int x, y;  // relative to the frame's top-left
    int ex, ey, ew;
  } cases[] = {
      {"above the point", 10, 50, 100, 50, 80, 66},
      {"empty text is 32 wide", 0, 50, 100, 50, 80, 32},
      {"three letters are 32 wide", 3, 50, 100, 50, 80, 32},
      {"near the top: below the point", 10, 50, 5, 50, 15, 66},
      {"at the right edge: pulled in", 10, 230, 100, 240 - 66, 80, 66},
      {"left of the frame: at its left", 10, -40, 100, 0, 80, 66},
      {"as wide as the frame at most", 100, 0, 100, 0, 80, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string text(static_cast<std::size_t>(c.length), u'а');
    Log().fullScreenSip = 0;
    frame->ShowHint(text.c_str(), f.left + c.x, f.top + c.y);
    RECT r{};
    hint->GetWindowRect(&r);
    EXPECT_EQ(r.left - f.left, c.ex);
    EXPECT_EQ(r.top - f.top, c.ey);
    EXPECT_EQ(r.right - r.left, c.ew);
    EXPECT_EQ(r.bottom - r.top, 18);
    EXPECT_TRUE(hint->IsWindowVisible());
    EXPECT_EQ(hint->Remaining, 60);
    EXPECT_EQ(Log().fullScreenSip, 1);
  }
  // Near the bottom: kept inside the frame.
  frame->ShowHint(u"ab", f.left + 10, f.bottom - 2);
  RECT r{};
  hint->GetWindowRect(&r);
  EXPECT_LE(r.bottom, f.bottom);
  EXPECT_EQ(r.top, f.bottom - 22);
  // The map keeps the activation.
  EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
  // No text hides it.
  frame->ShowHint(nullptr, 0, 0);
  EXPECT_FALSE(hint->IsWindowVisible());
}

TEST_F(FrameHostTest, ActivationRegistersAndUnregistersHotKeys) {
  struct Case {
    UINT state;
    bool minimised;
    bool other;
    int registered, unregistered;
  } cases[] = {
      {WA_ACTIVE, false, false, 1, 0},  {WA_INACTIVE, false, false, 0, 1}, {WA_INACTIVE, false, true, 0, 0},
      {WA_INACTIVE, true, false, 0, 0}, {WA_CLICKACTIVE, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    Log().registerHotKeys = Log().unregisterHotKeys = 0;
    const HWND other = c.other ? frame->GetCommandBar().m_hWnd : nullptr;
    frame->SendMessage(WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(c.state), c.minimised ? 1 : 0),
                       reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(Log().registerHotKeys, c.registered) << c.state << " " << c.minimised << " " << c.other;
    EXPECT_EQ(Log().unregisterHotKeys, c.unregistered) << c.state << " " << c.minimised << " " << c.other;
  }
}

TEST_F(FrameHostTest, HelpGoesToTheView) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  frame->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(Log().showHelp, 1);
}

// The state of a command in the menu bar, searched in every submenu.
bool FindItem(HMENU menu, UINT id, wm::MenuItemInfo* out) {
  for (const wm::MenuItemInfo& item : wm::DescribeMenu(menu)) {
    if (item.submenu != nullptr) {
      if (FindItem(item.submenu, id, out)) return true;
    } else if (item.id == id) {
      *out = item;
      return true;
    }
  }
  return false;
}

TEST_F(FrameHostTest, OpeningTheMenuUpdatesEveryLevel) {
  CCeCommandBar& bar = frame->GetCommandBar();
  CMenu* menu = bar.GetMenu();
  ASSERT_NE(menu, nullptr);
  driver.QueuePopupAnswer(0);
  RECT r{};
  bar.GetItemRect(0, &r);
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  bar.ClientToScreen(&p);
  driver.Tap(p.x, p.y);
  ASSERT_FALSE(driver.Popups().empty());
  struct Case {
    UINT id;
    bool grayed;
  } cases[] = {
      {cmd::kOpenMapSet, false},    // the document's command, one level down
      {cmd::kAppAbout, false},      // the application's
      {cmd::kAppExit, false},       // the class library's
      {cmd::kAddressSearch, true},  // no handler: disabled
      {cmd::kLayers, true},         // two levels down
      {cmd::kStartAddress, true},   // Путь > Старт
  };
  for (const Case& c : cases) {
    wm::MenuItemInfo item{};
    ASSERT_TRUE(FindItem(menu->m_hMenu, c.id, &item)) << c.id;
    EXPECT_EQ(item.grayed, c.grayed) << c.id;
  }
  // The drop-downs of the bar stay enabled even when their first item is
  // not ("Масштаб" begins with zoom in); a nested submenu takes the state
  // of its first item.
  for (const wm::MenuItemInfo& dropDown : wm::DescribeMenu(menu->m_hMenu)) {
    if (dropDown.submenu != nullptr) {
      EXPECT_FALSE(dropDown.grayed) << Utf16ToUtf8(dropDown.text);
    }
  }
  wm::MenuItemInfo zoomIn{};
  ASSERT_TRUE(FindItem(menu->m_hMenu, cmd::kZoomIn, &zoomIn));
  EXPECT_TRUE(zoomIn.grayed);
  // "Помощь" sits on the bar itself and has no handler yet.
  const std::vector<wm::MenuItemInfo> top = wm::DescribeMenu(menu->m_hMenu);
  EXPECT_EQ(top.back().id, cmd::kHelp);
  EXPECT_TRUE(top.back().grayed);
}

TEST_F(FrameHostTest, NestedSubmenuTakesTheStateOfItsFirstItem) {
  // A popup of its own holding a submenu whose first item is disabled.
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  CMenu sub;
  ASSERT_TRUE(sub.CreatePopupMenu());
  sub.AppendMenu(MF_STRING, cmd::kZoomIn, u"Увеличить масштаб");
  sub.AppendMenu(MF_STRING, cmd::kOpenMapSet, u"Открыть карту...");
  popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"Масштаб");
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
  const std::vector<wm::MenuItemInfo> items = wm::DescribeMenu(popup.m_hMenu);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0].grayed);
  const std::vector<wm::MenuItemInfo> inner = wm::DescribeMenu(items[0].submenu);
  EXPECT_TRUE(inner[0].grayed);
  EXPECT_FALSE(inner[1].grayed);
}

}  // namespace

namespace {

// What the application gives the drawing: the action icons of the buttons
// and the status line for the pass's texts.
TEST_F(FrameHostTest, TheDrawingGetsTheActionIconsAndTheStatusLine) {
  MapEngine* engine = view->GetEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->Renderer, nullptr);
  const IconTable* icons = engine->Renderer->GetIconTable();
  ASSERT_EQ(icons->Count, 60);
  EXPECT_NE(icons->Entries[1].Large, nullptr);  // zoom in
  EXPECT_NE(icons->Entries[1].Small, nullptr);
  EXPECT_EQ(icons->Entries[3].Large, nullptr);  // move up has none

  const MapStatusSink& sink = GetService<MapStatusSink>();
  ASSERT_NE(sink.Show, nullptr);
  sink.Show(u"Ожидание данных от GPS приемника", 0);
  EXPECT_EQ(Pane(), u"Ожидание данных от GPS приемника");
}

}  // namespace
