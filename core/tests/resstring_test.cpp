#include "core/resstring.h"

#include <gtest/gtest.h>

#include <string>

#include "core/codepage.h"
#include "platform/text/resources.h"
#include "res/strings_core.h"

namespace {

// Strings of these tests only, beside the program's table.
constexpr char kShort[] = "Короткий";
constexpr char kLong[] =
    "Очень длинный текст, которому не хватит ста двадцати восьми байт: "
    "раз, два, три, четыре, пять, шесть, семь, восемь, девять, десять.";
const ResourceItem kTestStrings[] = {
    {ResKind::String, 9001, "", 0},
    {ResKind::String, 9002, kShort, sizeof kShort - 1},
    {ResKind::String, 9003, kLong, sizeof kLong - 1},
};

class ResStringTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterResources(kTestStrings, 3); }
  void SetUp() override { SetLangSet(1); }
};

TEST_F(ResStringTest, LoadPicksResourceFallbackOrQuestionMarks) {
  struct Case {
    UINT id;
    const WCHAR* fallback;
    const char16_t* text;
  } cases[] = {
      {0, nullptr, u"???"},
      {0, u"x", u"x"},                    // id 0 never looks at the table
      {txt::kError.id, nullptr, txt::kError.fallback},
      {txt::kError.id, u"Error", txt::kError.fallback},  // the table wins over the fallback
      {8999, u"x", u"x"},                 // no such resource
      {8999, nullptr, u"???"},
      {9001, txt::kError.fallback, txt::kError.fallback},  // an empty resource means "use the fallback"
      {9002, nullptr, u"Короткий"},
      {8999, u"", u""},                   // an empty fallback is a text too
  };
  for (const Case& c : cases) {
    ResString s;
    s.Load(c.id, c.fallback);
    EXPECT_EQ(std::u16string(s.GetText()), c.text) << c.id;
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::char_traits<char16_t>::length(c.text))) << c.id;
  }
}

TEST_F(ResStringTest, EmptyObject) {
  ResString s;
  EXPECT_EQ(std::u16string(s.GetText()), u"???");
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetWideCapacity(), 0);
  EXPECT_EQ(s.GetAnsiCapacity(), 0);
}

TEST_F(ResStringTest, AnsiCopyIsReusedWhileLargeEnough) {
  ResString s;
  s.Load(txt::kError.id, nullptr);
  char* first = s.GetAnsi();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "\xce\xf8\xe8\xe1\xea\xe0");  // "Ошибка" under set 1
  EXPECT_EQ(s.GetAnsiCapacity(), 128);
  char* second = s.GetAnsi();
  EXPECT_EQ(second, first);
  EXPECT_STREQ(second, "\xce\xf8\xe8\xe1\xea\xe0");

  // A shorter text fits the wide buffer: both buffers stay.
  s.Load(0, u"ab");
  EXPECT_EQ(s.GetAnsiCapacity(), 128);
  EXPECT_EQ(s.GetAnsi(), first);
  EXPECT_STREQ(first, "ab");

  // A longer text needs a new wide buffer: both are freed first.
  s.Load(9003, nullptr);
  EXPECT_EQ(s.GetAnsiCapacity(), 0);
  int length = s.GetLength();
  EXPECT_GT(length + 1, 128);
  char* third = s.GetAnsi();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(s.GetAnsiCapacity(), length + 1);
  EXPECT_EQ(static_cast<int>(std::char_traits<char>::length(third)), length);
  s.Free();
  EXPECT_EQ(s.GetAnsiCapacity(), 0);
  EXPECT_EQ(s.GetWideCapacity(), 0);
  EXPECT_EQ(std::u16string(s.GetText()), u"???");
  s.Free();  // twice: nothing is freed again
}  // the destructor frees nothing more (the sanitizers check each buffer is freed once)

TEST_F(ResStringTest, AnsiFollowsTheLanguageSet) {
  ResString s;
  s.Load(0, u"\u05D0\u05D1");
  SetLangSet(2);
  EXPECT_STREQ(s.GetAnsi(), "\xe0\xe1");
  SetLangSet(1);
  EXPECT_STREQ(s.GetAnsi(), "\xd0\xd1");  // not in set 1's table: low bytes
}

TEST_F(ResStringTest, GrowKeepsOrDropsTheText) {
  ResString s;
  s.Load(9002, nullptr);
  int capacity = s.GetWideCapacity();
  EXPECT_EQ(capacity, 9);
  s.GetAnsi();
  s.Grow(8);  // fits: nothing changes
  EXPECT_EQ(std::u16string(s.GetText()), u"Короткий");
  EXPECT_EQ(s.GetAnsiCapacity(), 128);
  s.Grow(9);  // does not fit: both buffers freed, a new empty one
  EXPECT_EQ(s.GetWideCapacity(), 10);
  EXPECT_EQ(s.GetAnsiCapacity(), 0);
  EXPECT_EQ(std::u16string(s.GetText()), u"");
}

TEST_F(ResStringTest, AnsiOfAnEmptyObjectIsTheQuestionMarks) {
  ResString s;
  EXPECT_STREQ(s.GetAnsi(), "???");
}

}  // namespace
