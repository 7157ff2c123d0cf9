/*
 * Checks message boxes without showing any: a hook receives the call and answers it, and without a
 * hook the box becomes a line on stderr and the default button is the answer. The hook is shared
 * by the whole process, so each test that sets one puts the earlier one back.
 */
#include "platform/os/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Seen {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int calls = 0;
};
Seen g_seen;

// Answers IDNO because the default for MB_YESNO is IDYES; the result thus shows that the answer
// came from the hook.
int Recording(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  g_seen.owner = owner;
  g_seen.text = text;
  g_seen.caption = caption;
  g_seen.type = type;
  ++g_seen.calls;
  return IDNO;
}

TEST(MessageBox, HookSeesEveryBoxAndAnswers) {
  g_seen = Seen();
  MessageBoxHook before = SetMessageBoxHook(Recording);
  EXPECT_EQ(MessageBoxW(nullptr, u"Текст", u"Ошибка", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.text, u"Текст");
  EXPECT_EQ(g_seen.caption, u"Ошибка");
  EXPECT_EQ(g_seen.type, MB_YESNO | MB_ICONQUESTION);
  // SetMessageBoxHook returns the hook it replaces, so restoring also proves which one was
  // installed.
  EXPECT_EQ(SetMessageBoxHook(before), Recording);
}

TEST(MessageBox, WithoutHookAnswersTheDefaultButtonOnStderr) {
  MessageBoxHook before = SetMessageBoxHook(nullptr);
  testing::internal::CaptureStderr();
  int result = MessageBoxW(nullptr, u"Нельзя записать\r\nфайл", u"Ошибка", MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
  std::string err = testing::internal::GetCapturedStderr();
  SetMessageBoxHook(before);
  EXPECT_EQ(result, IDOK);
  // The carriage return and the line feed each become a space, hence two spaces before the last
  // word.
  EXPECT_EQ(err, "[information] Ошибка: Нельзя записать  файл\n");  // one line
}

TEST(MessageBox, DefaultButtons) {
  struct Case {
    UINT type;
    int result;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING, IDNO},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultMessageBoxResult(c.type), c.result) << std::hex << c.type;
}

}  // namespace
