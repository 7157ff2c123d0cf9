// CString: bounds of the part and search operations, the writable buffer,
// formatting beyond the first buffer, resources and UTF-8.
#include "platform/fw/cstring.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/resources.h"

namespace {

// Checks the UTF-16 string class by value: each test builds its own strings, calls one family of
// operations and compares the results with literals. Counts and positions outside the text are
// clipped or answered with an empty string, 0 or -1. Order matters in two places: text written
// into a borrowed buffer counts only once the buffer is released, and resource strings are
// registered before they are loaded and cleared afterwards.
TEST(CStringTest, PartsAreClippedToTheText) {
  const CString s(u"Fellwayrover");
  struct Case {
    CString got;
    const char16_t* want;
  } cases[] = {
      {s.Left(4), u"Fell"},    {s.Left(-1), u""},     {s.Left(99), u"Fellwayrover"},
      {s.Right(5), u"rover"},  {s.Right(0), u""},     {s.Right(99), u"Fellwayrover"},
      {s.Mid(4), u"wayrover"}, {s.Mid(4, 3), u"way"}, {s.Mid(-3, 4), u"Fell"},
      {s.Mid(12), u""},        {s.Mid(11, 9), u"r"},  {s.Mid(2, -1), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.str(), std::u16string(c.want));
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(s.GetAt(12), 0);
  EXPECT_EQ(s[0], u'F');
}

TEST(CStringTest, SearchingAndReplacing) {
  CString s(u"\\Storage Card\\Maps\\config.cdf");
  EXPECT_EQ(s.Find(u'\\'), 0);
  // The search includes its start position. The first backslash is at 0, the folder name's twelve
  // characters fill 1 to 12, so the next backslash is at 13.
  EXPECT_EQ(s.Find(u'\\', 1), 13);
  EXPECT_EQ(s.Find(u'\\', 99), -1);
  EXPECT_EQ(s.ReverseFind(u'\\'), 18);
  EXPECT_EQ(s.Find(u"Maps"), 14);
  EXPECT_EQ(s.Find(u"maps"), -1);
  EXPECT_EQ(s.Find(u"", 3), 3);
  EXPECT_EQ(s.Replace(u"\\", u"/"), 3);
  EXPECT_EQ(s, CString(u"/Storage Card/Maps/config.cdf"));
  EXPECT_EQ(s.Replace(u"", u"x"), 0);
  EXPECT_EQ(s.Replace(u'/', u'\\'), 3);
  CString t(u"  Карта  ");
  EXPECT_EQ(t.Trim(), CString(u"Карта"));
  EXPECT_EQ(CString(u"Карта").MakeUpper(), CString(u"КАРТА"));
  EXPECT_EQ(CString(u"fellwayrover").CompareNoCase(u"FellWayRover"), 0);
  EXPECT_LT(CString(u"a").Compare(u"b"), 0);
  EXPECT_EQ(CString(nullptr).GetLength(), 0);
}

TEST(CStringTest, BufferWritesBecomeTheText) {
  CString s(u"abc");
  LPWSTR buf = s.GetBuffer(10);
  buf[3] = u'd';
  // The release without a length takes the text up to this terminator, which gives four characters
  // out of the ten asked for.
  buf[4] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, CString(u"abcd"));
  buf = s.GetBufferSetLength(2);
  EXPECT_EQ(s.GetLength(), 2);
  buf[0] = u'x';
  s.ReleaseBuffer(1);
  EXPECT_EQ(s, CString(u"x"));
  // A length beyond the buffer is ignored.
  s.ReleaseBuffer(50);
  EXPECT_EQ(s, CString(u"x"));
  // Assigning a part of itself.
  CString self(u"Fellwayrover");
  // The source points into the string's own storage, so the assignment must not free or overwrite
  // that storage before the tail is copied.
  self = self.GetString() + 4;
  EXPECT_EQ(self, CString(u"wayrover"));
}

TEST(CStringTest, FormatGrowsBeyondItsFirstBuffer) {
  CString s;
  s.Format(u"%s %d.%1d (build:%02d)", u"Fellwayrover", 1, 0, 7);
  EXPECT_EQ(s, CString(u"Fellwayrover 1.0 (build:07)"));
  const std::u16string longText(3000, u'ж');
  s.Format(u"[%s]", longText.c_str());
  EXPECT_EQ(s.GetLength(), 3002);
  EXPECT_EQ(s.Right(2), CString(u"ж]"));
  s.AppendFormat(u"%S", "!");
  EXPECT_EQ(s.Right(1), CString(u"!"));
}

TEST(CStringTest, ResourceAndUtf8Texts) {
  static const char kText[] = "Открыть карту";
  // The size counts UTF-8 bytes without the terminator: twelve Cyrillic letters of two bytes and a
  // space make 25 bytes for 13 characters.
  static const ResourceItem kItems[] = {{ResKind::String, 41523, kText, sizeof kText - 1},
                                        {ResKind::String, 41524, "", 0}};
  RegisterResources(kItems, 2);
  CString s;
  EXPECT_TRUE(s.LoadString(41523));
  EXPECT_EQ(s, CString(u"Открыть карту"));
  // An entry of length 0 counts as a failed load, and the text loaded before it is emptied.
  EXPECT_FALSE(s.LoadString(41524));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.LoadString(1));
  ClearResources();
  EXPECT_EQ(CString::FromUtf8("Тест 1"), CString(u"Тест 1"));
  EXPECT_EQ(CString(u"Тест 1").ToUtf8(), std::string("Тест 1"));
  EXPECT_EQ(CString::FromUtf8(nullptr).GetLength(), 0);
}

}  // namespace
