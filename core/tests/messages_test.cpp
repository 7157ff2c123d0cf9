/*
 * Checks the message functions by what reaches the message box: the test fixture records the boxes
 * in ShownBoxes(), and BoxAnswer() sets the result they give back. A text is looked up by id,
 * replaced by a fallback if the id yields nothing, formatted into a buffer of fixed size and
 * shown. DebugLog shows no box but writes to a file, so its test needs a child process of its own.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/codepage.h"
#include "core/tests/test_support.h"
#include "platform/os/error.h"
#include "platform/text/resources.h"
#include "res/app_resources.h"
#include "res/strings_core.h"

namespace {

using test_support::BoxAnswer;
using test_support::ShownBoxes;

constexpr UINT kStyle = MB_OK | MB_ICONINFORMATION | MB_TOPMOST;

class MessagesTest : public test_support::BoxTest {};

TEST_F(MessagesTest, ShowErrorFormatsTheStringTableText) {
  // The answer must be set before the call, since ShowError returns what the box returned.
  BoxAnswer() = IDOK;
  EXPECT_EQ(ShowError(txt::kCannotOpenFile, u"\\Карты\\config.cdf"), IDOK);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  const test_support::ShownBox& box = ShownBoxes()[0];
  EXPECT_EQ(box.text, u"Невозможно открыть файл \\Карты\\config.cdf");
  EXPECT_EQ(box.caption, txt::kError.fallback);
  EXPECT_EQ(box.type, kStyle);
  EXPECT_EQ(box.owner, nullptr);
}

TEST_F(MessagesTest, ShowErrorUsesTheFallbackWithoutTheId) {
  struct Case {
    int id;
    const WCHAR* fallback;
    const char16_t* text;
  } cases[] = {
      {0, u"Файл %s: %d", u"Файл a.txt: 5"},
      {12345, u"Файл %s: %d", u"Файл a.txt: 5"},
      {12345, nullptr, u"???"},
      {txt::kCannotOpenForWrite.id, u"ignored %s %d", u"Невозможно открыть файл 'a.txt' для записи"},
  };
  for (const Case& c : cases) {
    ShownBoxes().clear();
    ShowError(c.id, c.fallback, u"a.txt", 5);
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].text, c.text) << c.id;
    EXPECT_EQ(ShownBoxes()[0].caption, txt::kError.fallback);
  }
}

TEST_F(MessagesTest, FallbacksServeWhenTheTableIsMissing) {
  ClearResources();
  ShowError(txt::kCannotSeek);
  // The table is put back before the first ASSERT, because a failing ASSERT leaves the function
  // and later tests would run without the table.
  RegisterAppResources();
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, txt::kCannotSeek.fallback);
  EXPECT_EQ(ShownBoxes()[0].caption, txt::kError.fallback);
}

TEST_F(MessagesTest, ShowErrorFmtAndShowMessageFmt) {
  BoxAnswer() = IDCANCEL;  // whatever the box answers is returned
  EXPECT_EQ(ShowErrorFmt(u"%d из %d, %ld", 3, 7, static_cast<LONG>(-2)), IDCANCEL);
  // In a wide format %s takes a wide string and %S an 8-bit one; in DebugLog's narrow format %S
  // takes the wide one.
  EXPECT_EQ(ShowMessageFmt(u"Внимание", u"%s — %S", u"Путь", "abc"), IDCANCEL);
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_EQ(ShownBoxes()[0].text, u"3 из 7, -2");
  EXPECT_EQ(ShownBoxes()[0].caption, txt::kError.fallback);
  EXPECT_EQ(ShownBoxes()[1].text, u"Путь — abc");
  EXPECT_EQ(ShownBoxes()[1].caption, u"Внимание");
  for (const auto& box : ShownBoxes()) EXPECT_EQ(box.type, kStyle);
}

TEST_F(MessagesTest, EightBitArgumentsFollowTheLanguageSet) {
  SetLangSet(1);
  ShowMessageFmt(u"x", u"%S", "\xcb\xe5\xed\xe8\xed\xe0");
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, u"Ленина");
}

TEST_F(MessagesTest, LongTextsAreCutToTheBuffer) {
  std::u16string path(3000, u'ж');
  ShowError(txt::kCannotOpenFile, path.c_str());
  ASSERT_EQ(ShownBoxes().size(), 1u);
  const std::u16string& text = ShownBoxes()[0].text;
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kMessageBufferSize - 1));
  // The fixed part is 24 characters long, so the cut falls inside the path; the last place in the
  // buffer is left for the terminating zero.
  EXPECT_EQ(text.substr(0, 24), u"Невозможно открыть файл ");
  EXPECT_EQ(text.back(), u'ж');
}

TEST_F(MessagesTest, ShowLastErrorShowsTheSystemText) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  WCHAR expect[256];
  // The expected text comes from the system too, so the test does not depend on its wording.
  ASSERT_GT(FormatSystemMessage(ERROR_FILE_NOT_FOUND, expect, 256), 0u);
  ShowLastError();
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, expect);
  EXPECT_EQ(ShownBoxes()[0].caption, u"Error");

  // A code without a text shows its number.
  SetLastError(0x7654321u);
  ShowLastError();
  ASSERT_EQ(ShownBoxes().size(), 2u);
  // This is 0x7654321 in decimal.
  EXPECT_EQ(ShownBoxes()[1].text, u"124076833");
}

// "\deb.txt" is the root of the file system: the test runs DebugLog in a
// child process whose root is a temporary folder.
TEST_F(MessagesTest, DebugLogAppendsToTheRootFile) {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("fwr_deblog_" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Changing the root needs privileges, and exit code 77 lets the parent skip the test instead
    // of failing it. The chdir moves the current folder inside the new root.
    if (chroot(root.c_str()) != 0 || chdir("/") != 0) _exit(77);
    DebugLog("%s=%d;", "a", 1);
    DebugLog("%.2f %S", 0.5, u"x");
    // _exit keeps the child from returning into the test runner and from running exit handlers it
    // inherited through fork.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    std::filesystem::remove_all(root);
    GTEST_SKIP() << "no permission to change the root folder";
  }
  std::ifstream in(root / "deb.txt", std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // Both calls append to one file, with nothing put between their texts.
  EXPECT_EQ(content.str(), "a=1;0.50 x");
  std::filesystem::remove_all(root);
}

}  // namespace
