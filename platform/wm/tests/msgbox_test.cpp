// The modal message box: answers by keys, stylus and closing; the owner
// while it is up; its installation as the system's message box.
#include <gtest/gtest.h>

#include "platform/os/message_box.h"
#include "platform/wm/tests/wm_test_util.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"

using wmtest::FakeDisplay;
using wmtest::Recorder;

namespace {

// Answers modal message boxes from inside their own wait. ShowModalMessageBox does not return
// until the box is answered, so a test first queues actions on the fake display, then makes the
// call; the actions find the box by its class, look at it and inject keys, taps or a close
// message. The return value is the answer, and by then the box is gone, so anything about its
// window has to be captured within an action.
class MessageBoxTest : public ::testing::Test {
 protected:
  static HWND Box() {
    for (HWND t : wm::GetTopLevelWindows()) {
      if (wm::GetClassName(t) == u"#MessageBox") return t;
    }
    return nullptr;
  }
  // Builds an action instead of injecting at once, because the box does not exist yet when the
  // action is queued. The key is captured by value and goes down and up in one action.
  static std::function<void()> Key(UINT vk) {
    return [vk] {
      wm::InjectKey(vk, true);
      wm::InjectKey(vk, false);
    };
  }
  FakeDisplay display;
  Recorder rec;
};

TEST_F(MessageBoxTest, KeysAndClosingGiveTheAnswersOfEachType) {
  struct Case {
    UINT type;
    std::vector<UINT> keys;  // 0: WM_CLOSE to the box
    int answer;
  };
  // Return presses the current button, which MB_DEFBUTTON2 and 3 preset and the arrows move.
  // Moving wraps around: Left from the first of Yes, No, Cancel lands on Cancel. Closing a Yes/No
  // box counts as No.
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_YESNO, {VK_RETURN}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},  // no Cancel: Escape does nothing
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_YESNOCANCEL, {VK_LEFT, VK_RETURN}, IDCANCEL},
      {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_SPACE}, IDIGNORE},
      {MB_YESNO, {0}, IDNO},
      {MB_OKCANCEL, {0}, IDCANCEL},
  };
  for (const Case& c : cases) {
    for (UINT vk : c.keys) {
      if (vk == 0) {
        // Box() is called when the action runs, not when it is queued; before the call there is no
        // box to find.
        display.actions.push_back([] { PostMessageW(Box(), WM_CLOSE, 0, 0); });
      } else {
        display.actions.push_back(Key(vk));
      }
    }
    EXPECT_EQ(wm::ShowModalMessageBox(nullptr, u"Текст", u"Ошибка", c.type), c.answer) << std::hex << c.type;
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(display.stalls, 0);
    // Keeps an action left over from one case from reaching the box of the next.
    display.actions.clear();
  }
}

TEST_F(MessageBoxTest, TappingTheButtonAnswersAndTheOwnerIsDisabledMeanwhile) {
  HWND owner = rec.Top(0, 26, 240, 268, WS_POPUP | WS_VISIBLE, nullptr, u"frame");
  FakeDisplay::Pump();
  bool ownerDisabled = false;
  RECT boxRect{};
  display.actions.push_back([&] {
    ownerDisabled = !IsWindowEnabled(owner);
    GetWindowRect(Box(), &boxRect);
    // A tap on the owner goes nowhere while the box is up.
    wm::InjectPointer(WM_LBUTTONDOWN, 5, 30);
    wm::InjectPointer(WM_LBUTTONUP, 5, 30);
  });
  // A separate action after the first, since it needs the rectangle stored there.
  display.actions.push_back([&] {
    // The one button sits centred at the bottom: 8 pixels of margin, 22 high.
    int x = (boxRect.left + boxRect.right) / 2;
    // One pixel for the bottom edge, 8 of margin and half of the button's 22: a bottom of 200
    // gives y = 180, the middle of the button.
    int y = boxRect.bottom - 1 - 8 - 11;
    wm::InjectPointer(WM_LBUTTONDOWN, x, y);
    wm::InjectPointer(WM_LBUTTONUP, x, y);
  });
  // Forgets earlier messages, so the check for button presses covers just the time from here on.
  rec.Clear();
  int answer = wm::ShowModalMessageBox(owner, u"Невозможно открыть файл закладок", u"Ошибка",
                                       MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_TRUE(rec.Of(WM_LBUTTONDOWN).empty());
  EXPECT_LE(boxRect.right - boxRect.left, 240);
  EXPECT_GE(boxRect.left, 0);
}

TEST_F(MessageBoxTest, LongTextsWrapInsideTheScreen) {
  RECT boxRect{};
  std::u16string title;
  display.actions.push_back([&] {
    GetWindowRect(Box(), &boxRect);
    title = wm::GetWindowTitle(Box());
  });
  display.actions.push_back(Key(VK_RETURN));
  // Holds both an explicit line break and a tail wider than the 240-pixel screen, so breaking and
  // wrapping are both exercised.
  std::u16string text =
      u"Невозможно перенести файлы справки 'kestrom.htm'\n в катaлог Windows и ещё очень длинный хвост текста, "
      u"который не помещается в одну строку экрана";
  wm::ShowModalMessageBox(nullptr, text.c_str(), u"Ошибка", MB_OK);
  EXPECT_GE(boxRect.left, 0);
  EXPECT_LE(boxRect.right, 240);
  EXPECT_GT(boxRect.bottom - boxRect.top, 100);  // several lines
  EXPECT_EQ(title, u"Ошибка");
}

// Every button holds its label inside the box, the buttons side by side.
TEST_F(MessageBoxTest, ButtonsHoldTheirLabelsInsideTheBox) {
  struct Case {
    UINT type;
    std::vector<const char16_t*> labels;
  };
  const Case cases[] = {
      {MB_OK, {u"ОК"}},
      {MB_YESNOCANCEL, {u"Да", u"Нет", u"Отмена"}},
      {MB_ABORTRETRYIGNORE, {u"Прервать", u"Повтор", u"Пропустить"}},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<RECT> buttons;
    RECT client{};
    // The layout is read in one action and the box answered in the next, because the buttons are
    // gone after the call.
    display.actions.push_back([&] {
      buttons = wm::GetMessageBoxButtons(Box());
      GetClientRect(Box(), &client);
    });
    display.actions.push_back(Key(VK_RETURN));
    wm::ShowModalMessageBox(nullptr, u"Да", u"Ошибка", c.type);
    ASSERT_EQ(buttons.size(), c.labels.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      SIZE ext{0, 0};
      GetTextExtentPoint32W(dc, c.labels[i], static_cast<int>(std::u16string(c.labels[i]).size()), &ext);
      // Asks for 4 pixels beyond the measured text: a label 20 wide needs a button of at least 24.
      EXPECT_GE(buttons[i].right - buttons[i].left, ext.cx + 4) << i;
      EXPECT_GE(buttons[i].left, client.left) << i;
      EXPECT_LE(buttons[i].right, client.right) << i;
      if (i > 0) {
        // The right edge is exclusive, so a strict comparison demands a free column: after a right
        // edge of 80 the next button starts at 81 or later.
        EXPECT_GT(buttons[i].left, buttons[i - 1].right) << i;
      }
    }
    display.actions.clear();
  }
  // Puts the original font back before the DC is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
}

// Answers without any window, so getting IDNO with no key queued shows that the hook was used.
int RecordingHook(HWND, LPCWSTR, LPCWSTR, UINT) { return IDNO; }

TEST_F(MessageBoxTest, InstallingKeepsAHookATestSetAndOtherwiseShowsTheBox) {
  SetMessageBoxHook(RecordingHook);
  wm::InstallMessageBox();
  EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", MB_YESNO), IDNO);
  SetMessageBoxHook(nullptr);
  wm::InstallMessageBox();
  bool shown = false;
  display.actions.push_back([&] {
    shown = Box() != nullptr;
    wm::InjectKey(VK_RETURN, true);
  });
  // The second button is preset, so Return gives IDNO, the same answer as the hook gave. The shown
  // flag is what tells the real box from the hook.
  EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_TRUE(shown);
  // The installed box stays in force beyond this test unless it is taken out.
  SetMessageBoxHook(nullptr);
}

}  // namespace
