// Buttons: what a pen sequence clicks, the automatic check and radio
// kinds, keys, owner drawing and the dialog helpers.
#include "platform/wm/ctl_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/text/utf.h"
#include "platform/wm/ctl_common.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;

namespace {

// Drives real button controls with pen, key and message input and checks what their parent
// receives. Make creates a child of top, the input helpers feed the window system, and Clicks
// reads the recorded WM_COMMAND messages back as control ids. Tests that count clicks in stages
// clear rec first, since the record otherwise keeps growing. Make takes positions in the parent's
// client area, while Pen takes screen positions, 26 pixels further down.
class ButtonTest : public wmtest::ControlTest {
 protected:
  HWND Make(DWORD style, int id, int x, int y, int w = 80, int h = 20, const char16_t* text = u"OK") {
    return MakeControl(WC_BUTTONW, text, style, x, y, w, h, id);
  }

  // Clicks counted by the parent (WM_COMMAND with BN_CLICKED).
  std::vector<int> Clicks() const {
    std::vector<int> ids;
    for (const Msg& m : rec.Of(WM_COMMAND)) {
      if (m.hwnd == top && HIWORD(m.wParam) == BN_CLICKED) ids.push_back(LOWORD(m.wParam));
    }
    return ids;
  }
};

// Screen coordinates: the parent's client starts at (0, 26).
TEST_F(ButtonTest, PenSequencesClickOnlyWhenLetGoOverTheButton) {
  struct Step {
    UINT msg;
    int x;
    int y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  } cases[] = {
      {"tap", {{WM_LBUTTONDOWN, 20, 36}, {WM_LBUTTONUP, 21, 37}}, 1},
      {"slide off", {{WM_LBUTTONDOWN, 20, 36}, {WM_MOUSEMOVE, 200, 200}, {WM_LBUTTONUP, 200, 200}}, 0},
      {"off and back",
       {{WM_LBUTTONDOWN, 20, 36}, {WM_MOUSEMOVE, 200, 200}, {WM_MOUSEMOVE, 30, 40}, {WM_LBUTTONUP, 30, 40}},
       1},
      {"pressed beside", {{WM_LBUTTONDOWN, 200, 200}, {WM_MOUSEMOVE, 20, 36}, {WM_LBUTTONUP, 20, 36}}, 0},
  };
  // On the screen this button covers x 10 to 89 and y 31 to 50, so (20, 36) and (30, 40) hit it
  // and (200, 200) misses.
  HWND b = Make(BS_PUSHBUTTON, 7, 10, 5);
  for (const Case& c : cases) {
    rec.Clear();
    for (const Step& s : c.steps) Pen(s.msg, s.x, s.y);
    EXPECT_EQ(static_cast<int>(Clicks().size()), c.clicks) << c.name;
    // The next case uses the same button, so every sequence must leave it neither pushed nor
    // holding the capture.
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << c.name;
    EXPECT_NE(GetCapture(), b) << c.name;
  }
}

TEST_F(ButtonTest, AutomaticKindsChangeTheirCheckOnEveryClick) {
  struct Case {
    DWORD style;
    std::vector<int> checks;  // after each of three clicks
  } cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
  };
  // rec is not cleared between the kinds: four kinds with three clicks each give the 12 expected
  // at the end, BS_CHECKBOX included although its check never changes.
  int id = 100;
  for (const Case& c : cases) {
    HWND b = Make(c.style | WS_GROUP, ++id, 10, 100);
    for (std::size_t i = 0; i < c.checks.size(); ++i) {
      SendMessageW(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), c.checks[i]) << c.style << " click " << i;
    }
    DestroyWindow(b);
  }
  // A plain check box reports the click and leaves the check to its owner.
  EXPECT_EQ(Clicks().size(), 12u);
}

// A group box made before the controls it frames lies above them in the
// z-order; it and a label let the pen through to what lies below: the
// framed button, else the parent.
TEST_F(ButtonTest, GroupBoxesAndLabelsLetTapsThroughToWhatLiesBelow) {
  Make(BS_GROUPBOX, 0xFFFF, 0, 0, 200, 100, u"Заливка");
  // The button covers client x 10 to 49 and y 20 to 49. The tap at client (20, 30) hits it, while
  // (60, 80) lies inside the group box but beside the button.
  Make(BS_PUSHBUTTON, 5, 10, 20, 40, 30);
  MakeControl(WC_STATICW, u"Толщина:", SS_LEFT, 100, 20, 60, 16, 0xFFFF);
  struct Case {
    const char* name;
    int x, y;
    std::vector<int> clicks;
    bool parentPressed;
  } cases[] = {
      {"button inside the group", 20, 26 + 30, {5}, false},
      {"the group's empty inside", 60, 26 + 80, {}, true},
      {"label inside the group", 110, 26 + 25, {}, true},
  };
  for (const Case& c : cases) {
    rec.Clear();
    Pen(WM_LBUTTONDOWN, c.x, c.y);
    Pen(WM_LBUTTONUP, c.x, c.y);
    EXPECT_EQ(Clicks(), c.clicks) << c.name;
    bool parentPressed = false;
    for (const Msg& m : rec.Of(WM_LBUTTONDOWN)) parentPressed = parentPressed || m.hwnd == top;
    EXPECT_EQ(parentPressed, c.parentPressed) << c.name;
  }
}

TEST_F(ButtonTest, AutoRadioButtonsClearTheRestOfTheirGroupOnly) {
  // WS_GROUP on a1 and b1 starts a group at each, so a1 to a3 form one and b1 and b2 the other.
  // Creation order matters here, as a group runs until the next control with that style.
  HWND a1 = Make(BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
  HWND a2 = Make(BS_AUTORADIOBUTTON, 2, 10, 40);
  HWND a3 = Make(BS_AUTORADIOBUTTON, 3, 10, 70);
  HWND b1 = Make(BS_AUTORADIOBUTTON | WS_GROUP, 4, 120, 10);
  HWND b2 = Make(BS_AUTORADIOBUTTON, 5, 120, 40);
  SendMessageW(a1, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(b1, BM_SETCHECK, BST_CHECKED, 0);
  // A tap on the third of the first group.
  Pen(WM_LBUTTONDOWN, 20, 26 + 75);
  Pen(WM_LBUTTONUP, 20, 26 + 75);
  EXPECT_EQ(SendMessageW(a1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(a2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(a3, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(b1, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(b2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The same check from the other side: b2 clears b1, and a3 in the first group must keep its
  // mark.
  SendMessageW(b2, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(b1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(a3, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, SpaceKeyClicksTheFocusedButtonAndDisabledOnesStayQuiet) {
  HWND b = Make(BS_PUSHBUTTON, 9, 10, 10);
  SetFocus(b);
  rec.Clear();
  wm::InjectKey(VK_SPACE, true);
  FakeDisplay::Pump();
  // Key down only pushes the button; the click is reported when the key comes up.
  EXPECT_NE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  EXPECT_TRUE(Clicks().empty());
  wm::InjectKey(VK_SPACE, false);
  FakeDisplay::Pump();
  EXPECT_EQ(Clicks(), std::vector<int>{9});

  rec.Clear();
  EnableWindow(b, FALSE);
  SendMessageW(b, BM_CLICK, 0, 0);
  // The button covers screen y 36 to 55, so this tap does land on it and stays without a click
  // only because the button is disabled.
  Pen(WM_LBUTTONDOWN, 20, 40);
  Pen(WM_LBUTTONUP, 20, 40);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByItsParentWithItsState) {
  std::vector<DRAWITEMSTRUCT> draws;
  rec.handlers[top] = [&draws](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT* r) {
    if (msg != WM_DRAWITEM) return false;
    // The structure is copied, as the pointer in lParam is only good while the message is being
    // handled. Returning false for other messages lets them take their usual course.
    draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *r = TRUE;
    return true;
  };
  HWND b = Make(BS_OWNERDRAW, 33, 10, 10, 50, 30);
  UpdateWindow(b);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(draws.back().CtlID, 33u);
  EXPECT_EQ(draws.back().hwndItem, b);
  EXPECT_EQ(draws.back().rcItem.right, 50);
  EXPECT_EQ(draws.back().rcItem.bottom, 30);
  EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);
  Pen(WM_LBUTTONDOWN, 20, 40);
  // Painting is otherwise put off until the queue is idle; UpdateWindow forces it, so that
  // draws.back() shows the pressed state.
  UpdateWindow(b);
  EXPECT_NE(draws.back().itemState & ODS_SELECTED, 0u);
  Pen(WM_LBUTTONUP, 20, 40);
}

TEST_F(ButtonTest, PushButtonPaintsInvertedWhilePressed) {
  HWND b = Make(BS_PUSHBUTTON, 8, 10, 10, 60, 24, u"");
  UpdateWindow(b);
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  // Surface positions are those of the parent's client area, so (40, 22) is the button's centre,
  // and the pen has to add 26 to reach it. The label is empty so that no glyph covers this pixel.
  EXPECT_EQ(wmtest::PixelAt(s, 40, 22), 0xFFFFFFu);
  Pen(WM_LBUTTONDOWN, 40, 26 + 22);
  UpdateWindow(b);
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  EXPECT_EQ(wmtest::PixelAt(s, 40, 22), 0x000000u);
  Pen(WM_LBUTTONUP, 40, 26 + 22);
}

TEST_F(ButtonTest, LabelsShowADoubledAmpersandOnceAndDropTheMnemonicMark) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {{u"&&", u"&"}, {u"&Да", u"Да"}, {u"A && B", u"A & B"}, {u"&&&x", u"&x"}, {u"x&", u"x"}, {u"", u""}};
  // Pairs are taken from the left: in "&&&x" the first two give one ampersand and the third is a
  // mark that is dropped, leaving "&x". A lone ampersand at the end vanishes too.
  for (const Case& c : cases) EXPECT_EQ(ctl::ButtonLabel(c.text), c.shown) << Utf16ToUtf8(c.text);
  // The drawing shows the label.
  HWND a = Make(BS_PUSHBUTTON, 21, 10, 10, 60, 24, u"&Да");
  HWND b = Make(BS_PUSHBUTTON, 22, 10, 50, 60, 24, u"Да");
  UpdateWindow(a);
  UpdateWindow(b);
  gdi::Surface s{};
  ASSERT_TRUE(wm::GetWindowSurface(top, &s));
  int differing = 0;
  for (int y = 0; y < 24; ++y) {
    // Both buttons are 60 by 24 and differ only in their top, 10 and 50, so each pixel is compared
    // with the one 40 rows below.
    for (int x = 0; x < 60; ++x) differing += wmtest::PixelAt(s, 10 + x, 10 + y) != wmtest::PixelAt(s, 10 + x, 50 + y);
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ButtonTest, DialogHelpersSetAndReadChecks) {
  Make(BS_AUTORADIOBUTTON | WS_GROUP, 11, 10, 10);
  Make(BS_AUTORADIOBUTTON, 12, 10, 40);
  Make(BS_AUTORADIOBUTTON, 13, 10, 70);
  // The arguments are the first and last id of the range and then the one to check: 12 gets the
  // mark and 11 stays clear.
  EXPECT_TRUE(CheckRadioButton(top, 11, 13, 12));
  EXPECT_EQ(IsDlgButtonChecked(top, 11), 0u);
  EXPECT_EQ(IsDlgButtonChecked(top, 12), 1u);
  EXPECT_TRUE(CheckDlgButton(top, 13, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(top, 13), 1u);
  // No control has the id 99: setting its check reports failure, and reading it gives 0, the same
  // answer as for an unchecked button.
  EXPECT_FALSE(CheckDlgButton(top, 99, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(top, 99), 0u);
}

}  // namespace
