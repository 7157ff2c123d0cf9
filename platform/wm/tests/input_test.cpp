// Input routing: pointer messages, capture, disabled windows, activation,
// focus, double clicks, the non-client area, keys and hot keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Msg;
using wmtest::Recorder;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void Press(int x, int y) {
    wm::InjectPointer(WM_LBUTTONDOWN, x, y);
    FakeDisplay::Pump();
  }
  void Release(int x, int y) {
    wm::InjectPointer(WM_LBUTTONUP, x, y);
    FakeDisplay::Pump();
  }
  std::vector<Msg> Pointer() const {
    std::vector<Msg> out;
    for (const Msg& m : rec.log) {
      if ((m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) || m.msg == WM_NCLBUTTONDOWN || m.msg == WM_NCLBUTTONUP)
        out.push_back(m);
    }
    return out;
  }

  FakeDisplay display;
  Recorder rec;
};

TEST_F(InputTest, PointerGoesToTheDeepestWindowInClientCoordinates) {
  HWND top = rec.Top(0, 26, 240, 268);
  HWND view = rec.Child(top, 59648, 0, 0, 240, 200);
  FakeDisplay::Pump();
  rec.Clear();
  Press(100, 76);
  Release(101, 77);
  auto p = Pointer();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].hwnd, view);
  EXPECT_EQ(p[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(GET_X_LPARAM(p[0].lParam), 100);
  EXPECT_EQ(GET_Y_LPARAM(p[0].lParam), 50);
  EXPECT_EQ(p[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(p[1].wParam & MK_LBUTTON, 0u);
  // Below the view, the frame itself gets it.
  rec.Clear();
  Press(10, 250);
  ASSERT_EQ(Pointer().size(), 1u);
  EXPECT_EQ(Pointer()[0].hwnd, top);
  Release(10, 250);
}

TEST_F(InputTest, CaptureTakesEveryPointerMessageEvenOutside) {
  HWND top = rec.Top(0, 26, 240, 268);
  HWND view = rec.Child(top, 1, 0, 0, 100, 100);
  FakeDisplay::Pump();
  SetCapture(view);
  rec.Clear();
  wm::InjectPointer(WM_MOUSEMOVE, 200, 300);
  FakeDisplay::Pump();
  wm::InjectPointer(WM_MOUSEMOVE, 300, 10);  // off the screen's windows
  FakeDisplay::Pump();
  auto p = Pointer();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].hwnd, view);
  EXPECT_EQ(GET_Y_LPARAM(p[0].lParam), 300 - 26);
  EXPECT_EQ(GET_Y_LPARAM(p[1].lParam), 10 - 26);  // negative client coordinates
  EXPECT_EQ(GetCapture(), view);
  rec.Clear();
  ReleaseCapture();
  EXPECT_EQ(rec.Of(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, MovesWaitingInTheQueueCollapseIntoTheLatest) {
  HWND top = rec.Top(0, 0, 240, 320);
  FakeDisplay::Pump();
  rec.Clear();
  Press(5, 5);
  for (int i = 0; i < 10; ++i) wm::InjectPointer(WM_MOUSEMOVE, 10 + i, 10);
  FakeDisplay::Pump();
  auto moves = rec.Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 19);
  Release(19, 10);
  (void)top;
}

TEST_F(InputTest, DisabledChildPassesToItsParentAndDisabledOwnerRaisesItsDialog) {
  HWND top = rec.Top(0, 0, 240, 320);
  HWND button = rec.Child(top, 1, 10, 10, 50, 20);
  FakeDisplay::Pump();
  EnableWindow(button, FALSE);
  rec.Clear();
  Press(20, 15);
  ASSERT_EQ(Pointer().size(), 1u);
  EXPECT_EQ(Pointer()[0].hwnd, top);
  Release(20, 15);
  HWND dialog = rec.Top(100, 100, 100, 100, WS_POPUP | WS_VISIBLE, top);
  EnableWindow(top, FALSE);
  SetActiveWindow(top);  // refused to take input all the same
  rec.Clear();
  Press(20, 15);
  EXPECT_TRUE(Pointer().empty());
  EXPECT_EQ(GetActiveWindow(), dialog);
  Release(20, 15);
}

TEST_F(InputTest, ClickActivatesAndDialogDestructionReturnsFocusToTheView) {
  HWND frame = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
  HWND view = rec.Child(frame, 59648, 0, 0, 240, 200);
  SetFocus(view);
  HWND dialog = rec.Top(20, 60, 200, 150, WS_POPUP | WS_VISIBLE, frame, u"dialog");
  HWND edit = rec.Child(dialog, 1000, 5, 5, 100, 20);
  SetFocus(edit);
  FakeDisplay::Pump();
  rec.Clear();
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), view);
  auto act = rec.Of(WM_ACTIVATE);
  ASSERT_FALSE(act.empty());
  EXPECT_EQ(act.back().hwnd, frame);
  EXPECT_EQ(LOWORD(act.back().wParam), WA_ACTIVE);
  EXPECT_EQ(reinterpret_cast<HWND>(act.back().lParam), dialog);
  // A click on another top-level window activates it with WA_CLICKACTIVE.
  HWND other = rec.Top(0, 295, 100, 25, WS_POPUP | WS_VISIBLE, nullptr, u"other");
  SetActiveWindow(frame);
  rec.Clear();
  Press(10, 300);
  act = rec.Of(WM_ACTIVATE);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, frame);
  EXPECT_EQ(LOWORD(act[0].wParam), WA_INACTIVE);
  EXPECT_EQ(act[1].hwnd, other);
  EXPECT_EQ(LOWORD(act[1].wParam), WA_CLICKACTIVE);
  Release(10, 300);
}

// A frame owns a command bar that never takes the activation; raising the
// frame, or tapping it while a dialog it owns is open, activates the frame or
// the dialog, never the bar, even when the bar lies above the dialog.
TEST_F(InputTest, RaisingAFramePassesOverOwnedWindowsThatTakeNoActivation) {
  HWND frame = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, u"Recorder", u"bar", WS_POPUP | WS_VISIBLE, 0, 294, 240, 26, frame,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  HWND other = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"other");
  ASSERT_EQ(GetActiveWindow(), other);
  EXPECT_TRUE(SetForegroundWindow(frame));
  EXPECT_EQ(GetActiveWindow(), frame);

  HWND dialog = rec.Top(20, 60, 200, 150, WS_POPUP | WS_VISIBLE, frame, u"dialog");
  EnableWindow(frame, FALSE);
  SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  auto tops = wm::GetTopLevelWindows();
  ASSERT_LT(std::find(tops.begin(), tops.end(), bar) - tops.begin(),
            std::find(tops.begin(), tops.end(), dialog) - tops.begin())
      << "the bar lies above the dialog";
  SetActiveWindow(other);
  EXPECT_TRUE(SetForegroundWindow(frame));
  EXPECT_EQ(GetActiveWindow(), dialog);

  SetActiveWindow(other);
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_EQ(GetActiveWindow(), other);
  Press(120, 40);  // on the disabled frame, outside the dialog
  EXPECT_EQ(GetActiveWindow(), dialog);
  Release(120, 40);

  // With the dialog gone the bar still does not take the raise.
  EnableWindow(frame, TRUE);
  DestroyWindow(dialog);
  SetActiveWindow(other);
  EXPECT_TRUE(SetForegroundWindow(frame));
  EXPECT_EQ(GetActiveWindow(), frame);
}

// A bar that never takes the activation is a part of the frame that owns it:
// while a modal dialog disables the frame the bar takes no tap (its buttons
// would run the frame's commands, another dialog among them), a press on it
// brings the dialog forward, and a press it was tracking ends.
TEST_F(InputTest, ABarOfADisabledFrameTakesNoInput) {
  HWND frame = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, u"Recorder", u"bar", WS_POPUP | WS_VISIBLE, 0, 294, 240, 26, frame,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  // A window of its own that takes no activation either, such as the input
  // panel: no owner, so the dialog leaves it alone.
  HWND panel = CreateWindowExW(WS_EX_NOACTIVATE, u"Recorder", u"panel", WS_POPUP | WS_VISIBLE, 0, 0, 240, 26,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(panel, nullptr);
  FakeDisplay::Pump();
  rec.Clear();
  Press(20, 300);
  Release(20, 300);
  ASSERT_EQ(Pointer().size(), 2u) << "the enabled frame's bar takes taps";
  EXPECT_EQ(Pointer()[0].hwnd, bar);

  HWND dialog = rec.Top(20, 60, 200, 150, WS_POPUP | WS_VISIBLE, frame, u"dialog");
  EnableWindow(frame, FALSE);
  SetActiveWindow(frame);
  rec.Clear();
  Press(20, 300);
  Release(20, 300);
  EXPECT_TRUE(Pointer().empty()) << "the bar of the disabled frame";
  EXPECT_EQ(GetActiveWindow(), dialog);
  Press(20, 10);
  Release(20, 10);
  ASSERT_EQ(Pointer().size(), 2u);
  EXPECT_EQ(Pointer()[0].hwnd, panel);

  // A press the bar tracks when the frame is disabled loses its capture.
  EnableWindow(frame, TRUE);
  SetCapture(bar);
  EnableWindow(frame, FALSE);
  EXPECT_EQ(GetCapture(), nullptr);
  EnableWindow(frame, TRUE);
  DestroyWindow(dialog);
}

TEST_F(InputTest, FocusChangesSendKillFocusThenSetFocus) {
  HWND top = rec.Top(0, 0, 240, 320);
  HWND a = rec.Child(top, 1, 0, 0, 10, 10);
  HWND b = rec.Child(top, 2, 20, 0, 10, 10);
  SetFocus(a);
  rec.Clear();
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(rec.log.size(), 2u);
  EXPECT_EQ(rec.log[0].hwnd, a);
  EXPECT_EQ(rec.log[0].msg, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(reinterpret_cast<HWND>(rec.log[0].wParam), b);
  EXPECT_EQ(rec.log[1].hwnd, b);
  EXPECT_EQ(rec.log[1].msg, static_cast<UINT>(WM_SETFOCUS));
  // Hiding the focus window takes the focus away.
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndPlace) {
  struct Case {
    const char16_t* cls;
    DWORD gapMs;
    int dx;
    bool dbl;
  };
  const Case cases[] = {
      {u"Recorder", 100, 0, true},        {u"Recorder", 499, 2, true},  {u"Recorder", 501, 0, false},
      {u"Recorder", 100, 10, false},      {u"PlainRecorder", 100, 0, false},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowExW(0, c.cls, u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                             nullptr);
    FakeDisplay::Pump();
    display.now += 5000;
    rec.Clear();
    Press(50, 50);
    Release(50, 50);
    display.now += c.gapMs;
    Press(50 + c.dx, 50);
    Release(50 + c.dx, 50);
    EXPECT_EQ(rec.Of(WM_LBUTTONDBLCLK).size(), c.dbl ? 1u : 0u) << c.gapMs << " " << c.dx;
    DestroyWindow(h);
  }
}

TEST_F(InputTest, PressOnANonClientScrollBarGoesToItsHandler) {
  static std::vector<POINT> presses;
  static const wm::NonClientScrollBars handler = {
      nullptr, [](HWND, int bar, const RECT&, POINT p) {
        if (bar == SB_VERT) presses.push_back(p);
      },
      nullptr};
  presses.clear();
  wm::SetNonClientScrollBars(&handler);
  HWND top = rec.Top(0, 26, 240, 268);
  HWND view = rec.Child(top, 1, 0, 0, 240, 200, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
  FakeDisplay::Pump();
  rec.Clear();
  Press(235, 100);
  auto nc = rec.Of(WM_NCLBUTTONDOWN);
  ASSERT_EQ(nc.size(), 1u);
  EXPECT_EQ(nc[0].hwnd, view);
  EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTVSCROLL));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].x, 235);
  EXPECT_EQ(presses[0].y, 74);
  EXPECT_TRUE(rec.Of(WM_LBUTTONDOWN).empty());
  Release(235, 100);
  wm::SetNonClientScrollBars(nullptr);
}

TEST_F(InputTest, KeysGoToTheFocusWithRepeatAndTransitionFlags) {
  HWND top = rec.Top(0, 0, 240, 320);
  HWND view = rec.Child(top, 1, 0, 0, 240, 200);
  SetFocus(view);
  FakeDisplay::Pump();
  rec.Clear();
  wm::InjectKey(VK_LEFT, true);
  wm::InjectKey(VK_LEFT, true);  // held: auto-repeat
  wm::InjectKey(VK_LEFT, false);
  FakeDisplay::Pump();
  std::vector<Msg> keys;
  for (const Msg& m : rec.log) {
    if (m.msg == WM_KEYDOWN || m.msg == WM_KEYUP) keys.push_back(m);
  }
  ASSERT_EQ(keys.size(), 3u);
  for (const Msg& m : keys) EXPECT_EQ(m.hwnd, view);
  EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), 1u);
  EXPECT_EQ(static_cast<DWORD>(keys[1].lParam), 0x40000001u);
  EXPECT_EQ(static_cast<DWORD>(keys[2].lParam), 0xC0000001u);
  EXPECT_EQ(GetKeyState(VK_LEFT), 0);
  wm::InjectKey(VK_SHIFT, true);
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  wm::InjectKey(VK_SHIFT, false);
  wm::InjectChar(u'ж');
  FakeDisplay::Pump();
  auto chars = rec.Of(WM_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(u'ж'));
}

TEST_F(InputTest, HotKeysTakeTheirKeysAndReportIdModifiersAndKey) {
  HWND top = rec.Top(0, 0, 240, 320);
  HWND view = rec.Child(top, 1, 0, 0, 240, 200);
  SetFocus(view);
  ASSERT_TRUE(RegisterHotKey(view, 1, MOD_WIN, VK_APP1));
  ASSERT_TRUE(RegisterHotKey(view, 2, MOD_WIN | MOD_KEYUP, VK_APP2));
  ASSERT_TRUE(RegisterHotKey(view, 3, MOD_CONTROL, 'Q'));
  FakeDisplay::Pump();
  struct Case {
    std::vector<std::pair<UINT, bool>> keys;
    std::vector<std::pair<WPARAM, LPARAM>> hotKeys;  // (id, lParam)
    int keyMessages;
  };
  const Case cases[] = {
      // An application button with its implied Windows key; its release comes as WM_KEYUP.
      {{{VK_APP1, true}, {VK_APP1, false}}, {{1, MAKELPARAM(MOD_WIN, VK_APP1)}}, 1},
      // MOD_KEYUP reports both edges, the release with the flag.
      {{{VK_APP2, true}, {VK_APP2, false}},
       {{2, MAKELPARAM(MOD_WIN, VK_APP2)}, {2, MAKELPARAM(MOD_WIN | MOD_KEYUP, VK_APP2)}},
       0},
      // Modifiers must match exactly.
      {{{'Q', true}, {'Q', false}}, {}, 2},
      // Control's press and release are plain keys, Q's release is the hot key's.
      {{{VK_CONTROL, true}, {'Q', true}, {'Q', false}, {VK_CONTROL, false}}, {{3, MAKELPARAM(MOD_CONTROL, 'Q')}}, 3},
      // The cursor buttons are plain keys.
      {{{VK_UP, true}, {VK_UP, false}}, {}, 2},
  };
  for (const Case& c : cases) {
    rec.Clear();
    for (auto [vk, down] : c.keys) wm::InjectKey(vk, down);
    FakeDisplay::Pump();
    auto hot = rec.Of(WM_HOTKEY);
    ASSERT_EQ(hot.size(), c.hotKeys.size());
    for (std::size_t i = 0; i < hot.size(); ++i) {
      EXPECT_EQ(hot[i].hwnd, view);
      EXPECT_EQ(hot[i].wParam, c.hotKeys[i].first);
      EXPECT_EQ(hot[i].lParam, c.hotKeys[i].second);
    }
    EXPECT_EQ(static_cast<int>(rec.Of(WM_KEYDOWN).size() + rec.Of(WM_KEYUP).size()), c.keyMessages);
  }
}

// The release of a key that a hot key took is the key's WM_KEYUP, once, after
// the WM_HOTKEY: to the hot key's window while the focus is in its top-level
// window, else to the focus window.
TEST_F(InputTest, AHotKeysReleaseIsTheKeysKeyUp) {
  HWND frame = rec.Top(0, 0, 240, 320);
  HWND view = rec.Child(frame, 1, 0, 0, 240, 200);
  HWND other = rec.Child(frame, 2, 0, 200, 240, 100);
  FakeDisplay::Pump();
  HWND dialog = nullptr;
  HWND field = nullptr;
  enum Focus { kView, kFrame, kOtherChild, kDialog, kViewGone };
  struct Case {
    const char* name;
    Focus focus;
    std::vector<std::pair<UINT, bool>> keys;
    int hotKeys;
    std::vector<Msg> keyMessages;  // hwnd 0: the view, 1: the dialog's field; wParam, lParam
  };
  const LPARAM up = 1 | static_cast<LPARAM>(KF_PREVIOUS_STATE | KF_TRANSITION);
  const Case cases[] = {
      {"focus on the view", kView, {{VK_APP1, true}, {VK_APP1, false}}, 1, {{nullptr, WM_KEYUP, VK_APP1, up}}},
      {"focus on its frame", kFrame, {{VK_APP1, true}, {VK_APP1, false}}, 1, {{nullptr, WM_KEYUP, VK_APP1, up}}},
      {"focus on a sibling", kOtherChild, {{VK_APP1, true}, {VK_APP1, false}}, 1,
       {{nullptr, WM_KEYUP, VK_APP1, up}}},
      // Behind a modal dialog the view does not get it: the dialog's focus does.
      {"focus in another window", kDialog, {{VK_APP1, true}, {VK_APP1, false}}, 1,
       {{reinterpret_cast<HWND>(1), WM_KEYUP, VK_APP1, up}}},
      // A held button repeats the hot key; one release.
      {"held", kView, {{VK_APP1, true}, {VK_APP1, true}, {VK_APP1, true}, {VK_APP1, false}}, 3,
       {{nullptr, WM_KEYUP, VK_APP1, up}}},
      // Modifiers let go first: the release still belongs to the hot key.
      {"modifier first", kView, {{VK_CONTROL, true}, {'Q', true}, {VK_CONTROL, false}, {'Q', false}}, 1,
       {{nullptr, WM_KEYUP, 'Q', up}}},
      // The window gone before the release: the focus window gets it.
      {"window gone", kViewGone, {{VK_APP1, true}, {VK_APP1, false}}, 1,
       {{reinterpret_cast<HWND>(2), WM_KEYUP, VK_APP1, up}}},
      // A key nobody registered goes to the focus as before.
      {"unregistered", kView, {{VK_APP3, true}, {VK_APP3, false}}, 0,
       {{nullptr, WM_KEYDOWN, VK_APP3, 1}, {nullptr, WM_KEYUP, VK_APP3, up}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!IsWindow(view)) view = rec.Child(frame, 1, 0, 0, 240, 200);
    ASSERT_TRUE(RegisterHotKey(view, 1, MOD_WIN, VK_APP1));
    ASSERT_TRUE(RegisterHotKey(view, 3, MOD_CONTROL, 'Q'));
    if (c.focus == kDialog) {
      dialog = rec.Top(20, 60, 200, 150, WS_POPUP | WS_VISIBLE, frame, u"dialog");
      field = rec.Child(dialog, 5, 10, 10, 100, 20);
      SetFocus(field);
    } else {
      SetFocus(c.focus == kFrame ? frame : c.focus == kOtherChild ? other : view);
    }
    FakeDisplay::Pump();
    rec.Clear();
    HWND focusAfter = other;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (c.focus == kViewGone && i + 1 == c.keys.size()) {
        SetFocus(other);
        DestroyWindow(view);
      }
      wm::InjectKey(c.keys[i].first, c.keys[i].second);
      FakeDisplay::Pump();
    }
    EXPECT_EQ(static_cast<int>(rec.Of(WM_HOTKEY).size()), c.hotKeys);
    std::vector<Msg> keys;
    std::size_t lastHotKey = 0, firstKey = rec.log.size();
    for (std::size_t i = 0; i < rec.log.size(); ++i) {
      const Msg& m = rec.log[i];
      if (m.msg == WM_HOTKEY) lastHotKey = i;
      if (m.msg != WM_KEYDOWN && m.msg != WM_KEYUP) continue;
      if (m.wParam == VK_CONTROL) continue;
      keys.push_back(m);
      firstKey = std::min(firstKey, i);
    }
    ASSERT_EQ(keys.size(), c.keyMessages.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      HWND want = c.keyMessages[i].hwnd == nullptr                        ? view
                  : c.keyMessages[i].hwnd == reinterpret_cast<HWND>(1) ? field
                                                                         : focusAfter;
      EXPECT_EQ(keys[i].hwnd, want) << i;
      EXPECT_EQ(keys[i].msg, c.keyMessages[i].msg) << i;
      EXPECT_EQ(keys[i].wParam, c.keyMessages[i].wParam) << i;
      EXPECT_EQ(keys[i].lParam, c.keyMessages[i].lParam) << i;
    }
    if (c.hotKeys > 0 && !keys.empty()) {
      EXPECT_LT(lastHotKey, firstKey);
    }
    if (dialog != nullptr) {
      DestroyWindow(dialog);
      dialog = field = nullptr;
    }
  }
}

TEST_F(InputTest, HotKeyRegistrationRules) {
  HWND top = rec.Top(0, 0, 240, 320);
  HWND other = rec.Top(0, 0, 10, 10);
  ASSERT_TRUE(RegisterHotKey(top, 5, MOD_WIN, 0xC1));
  // The same window and id again replaces its entry (activation registers again).
  EXPECT_TRUE(RegisterHotKey(top, 5, MOD_WIN, 0xC1));
  EXPECT_EQ(wm::GetHotKeys().size(), 1u);
  // Another window cannot take the same keys.
  EXPECT_FALSE(RegisterHotKey(other, 6, MOD_WIN, 0xC1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
  EXPECT_TRUE(RegisterHotKey(other, 6, MOD_WIN, 0xC2));
  EXPECT_TRUE(UnregisterHotKey(top, 5));
  EXPECT_FALSE(UnregisterHotKey(top, 5));
  EXPECT_TRUE(RegisterHotKey(top, 5, MOD_WIN, 0xC1));
  // Destroying a window drops its hot keys.
  DestroyWindow(other);
  auto keys = wm::GetHotKeys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].hwnd, top);
  EXPECT_EQ(keys[0].vk, 0xC1u);
  EXPECT_EQ(keys[0].modifiers, static_cast<UINT>(MOD_WIN));
}

}  // namespace
