#include "platform/text/utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf, RoundTripsValidText) {
  const std::u16string samples[] = {u"", u"config.cdf", u"Невозможно открыть файл", u"Ąžuolas", u"שלום",
                                    u"€ \uFFFD \U0001F697 end"};
  for (const std::u16string& s : samples) {
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  }
  EXPECT_EQ(Utf16ToUtf8(u"Ж\U0001F697"), "\xD0\x96\xF0\x9F\x9A\x97");
  EXPECT_EQ(Utf16ToUtf8(static_cast<const WCHAR*>(nullptr)), "");
}

TEST(Utf, InvalidInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\x80" "b", u"a\uFFFDb"},           // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},        // C0 never starts a sequence
      {"\xE0\x80\xAF", u"\uFFFD"},          // overlong
      {"\xED\xA0\x80", u"\uFFFD"},          // surrogate in UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD"},      // above U+10FFFF
      {"\xF5", u"\uFFFD"},
      {"\xD0", u"\uFFFD"},                  // cut at the end of the input
      {"\xE2\x82", u"\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx"},            // cut sequence, next byte kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);
  }
  // Unpaired surrogates in UTF-16.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0xD83D};
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 5)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf, NeverReadsPastTheGivenLength) {
  // A sequence that continues beyond the length is cut, not read on.
  const char bytes[] = "\xD0\x96";
  EXPECT_EQ(Utf8ToUtf16(std::string_view(bytes, 1)), u"\uFFFD");
  const char16_t pair[] = u"\U0001F697";
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(pair, 1)), "\xEF\xBF\xBD");
}

TEST(Utf, BufferFormsStopAtWholeCharacters) {
  WCHAR w[4];
  // "Ж😗" needs 3 units: only Ж fits beside the terminator in 3.
  const char src[] = "\xD0\x96\xF0\x9F\x9A\x97";
  EXPECT_EQ(Utf8ToUtf16(src, 6, w, 3), 1u);
  EXPECT_EQ(std::u16string(w), u"Ж");
  EXPECT_EQ(Utf8ToUtf16(src, 6, w, 4), 3u);
  EXPECT_EQ(Utf8ToUtf16(src, 6, w, 1), 0u);
  EXPECT_EQ(w[0], 0);
  char n[5];
  EXPECT_EQ(Utf16ToUtf8(u"aЖЖ", 3, n, 5), 3u);  // a + Ж, the second Ж does not fit
  EXPECT_STREQ(n, "a\xD0\x96");
  EXPECT_EQ(Utf16ToUtf8(u"a", 1, n, 0), 0u);
  EXPECT_EQ(Utf8ToUtf16(nullptr, 5, w, 4), 0u);
  EXPECT_EQ(w[0], 0);
}

}  // namespace
