/*
 * Checks the 8-bit and wide text helpers: conversion, upper-casing, comparison, trimming, copying
 * and number formatting. A shared language set selects the conversion and case tables, so a test
 * that depends on it sets it before the calls, and the fixture returns it to 1 around each test.
 * Most tests walk a table of cases. Text outside ASCII is mostly written as byte escapes, because
 * the helpers expect one byte per character and not UTF-8.
 */
#include "core/codepage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/wformat.h"
#include "platform/text/wstr.h"

namespace {

// Every test starts and ends under language set 1.
class CodePage : public testing::Test {
 protected:
  void SetUp() override { SetLangSet(1); }
  // The setting outlives the test, and several tests finish under set 2 or 3. Without this, other
  // tests in the same program could convert with the wrong table.
  void TearDown() override { SetLangSet(1); }
};

TEST_F(CodePage, LanguageSetOutsideOneToThreeWorksAsOne) {
  EXPECT_EQ(GetLangSet(), 1);
  for (int set : {0, 4, -1, 100}) {
    SetLangSet(set);
    // An unknown number is stored and reported unchanged; only the choice of tables falls back to
    // set 1.
    EXPECT_EQ(GetLangSet(), set);  // kept as given
    EXPECT_EQ(ByteToWide(0xC0), 0x0410) << set;
    EXPECT_EQ(UpperChar(0xE0), 0xC0) << set;
    EXPECT_EQ(UpperCharForCompare(0xB8), 0xC5) << set;
  }
}

TEST_F(CodePage, TablesByLanguageSet) {
  struct Case {
    int set;
    BYTE byte;
    char16_t wide;
  } cases[] = {
      {1, 0xC0, 0x0410}, {1, 0xC1, 0x0411}, {1, 0xE0, 0x0430}, {1, 0xFF, 0x044F}, {1, 0xA8, 0x0401},
      {1, 0xB8, 0x0451}, {1, 0xB9, 0x00B9}, {1, 0x80, 0x0080}, {1, 0x41, u'A'},    {1, 0x00, 0x0000},
      {2, 0xC0, 0x05B0}, {2, 0xD3, 0x05C3}, {2, 0xD4, 0x05F0}, {2, 0xD8, 0x05F4}, {2, 0xE0, 0x05D0},
      {2, 0xFA, 0x05EA}, {2, 0xD9, 0x00D9}, {2, 0xFB, 0x00FB}, {2, 0xA8, 0x00A8},
      {3, 0xC4, 0x00C4}, {3, 0xE0, 0x0105}, {3, 0xA1, 0xF8FC}, {3, 0xA5, 0xF8FD}, {3, 0x80, 0x20AC},
      {3, 0x81, 0x0081}, {3, 0x9F, 0x009F}, {3, 0xA8, 0x00D8}, {3, 0x8D, 0x00A8}, {3, 0xFF, 0x02D9},
      {3, 0xD0, 0x0160},
  };
  // Each pair is checked in both directions. A byte without a table entry stands for the character
  // of the same number, such as B9 under set 1, and set 3 sends A1 and A5 to private-use
  // characters.
  for (const Case& c : cases) {
    SetLangSet(c.set);
    EXPECT_EQ(ByteToWide(c.byte), c.wide) << "set " << c.set << " byte " << std::hex << int(c.byte);
    EXPECT_EQ(WideToByte(c.wide), c.byte) << "set " << c.set << " char " << std::hex << int(c.wide);
  }
}

TEST_F(CodePage, EveryByteSurvivesARoundTrip) {
  for (int set : {1, 2, 3}) {
    SetLangSet(set);
    int changed = 0;
    // The counter is an int because a BYTE would wrap from 255 to 0 and the loop would never end.
    for (int b = 0; b < 256; ++b) {
      WCHAR w = ByteToWide(static_cast<BYTE>(b));
      // This fails as soon as two bytes share a character, so the mapping must stay one to one.
      EXPECT_EQ(WideToByte(w), b) << "set " << set << " byte " << b;
      if (w != b) ++changed;
    }
    // Set 1: 66 letters, set 2: 20 + 5 + 27 Hebrew characters, set 3: the 77
    // bytes of the Baltic table whose character differs from the byte.
    const int expect[] = {0, 66, 52, 77};
    // Indexed by the set number, so entry 0 is unused. The 66 of set 1 are the 64 bytes C0 to FF
    // plus A8 and B8.
    EXPECT_EQ(changed, expect[set]) << "set " << set;
  }
}

// Set 3 against Windows-1257 as a public codec decodes bytes 80-FF (taken
// once from it; 0 where the code page defines no character).
TEST_F(CodePage, BalticSetIsThePublishedCodePage) {
  // The index is the byte minus 80 hex: byte C0 is entry 64, which holds 0x0104.
  constexpr char16_t kPublished[128] = {
      0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
      0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x00A8, 0x02C7, 0x00B8,  // 88
      0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
      0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x00AF, 0x02DB, 0x0000,  // 98
      0x00A0, 0x0000, 0x00A2, 0x00A3, 0x00A4, 0x0000, 0x00A6, 0x00A7,  // A0
      0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
      0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
      0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
      0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
      0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
      0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
      0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
      0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
      0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
      0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
      0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
  };
  SetLangSet(3);
  for (int b = 0; b < 256; ++b) {
    // Starts as the byte itself, which stays the expected value for bytes below 80 and for
    // undefined ones such as 81.
    char16_t expect = static_cast<char16_t>(b);
    // A1 and A5 are 0 in the table above, yet the converter gives them private-use characters, so
    // they need branches of their own.
    if (b == 0xA1) {
      expect = 0xF8FC;
    } else if (b == 0xA5) {
      expect = 0xF8FD;
    } else if (b >= 0x80 && kPublished[b - 0x80] != 0) {
      expect = kPublished[b - 0x80];
    }
    EXPECT_EQ(ByteToWide(static_cast<BYTE>(b)), expect) << std::hex << b;
  }
}

TEST_F(CodePage, CharactersOutsideTheTablesGiveTheirLowByte) {
  struct Case {
    int set;
    char16_t wide;
    BYTE byte;
  } cases[] = {
      {1, 0x2116, 0x16},  // numero sign
      {1, 0x00A8, 0xA8},  // not the image of a table byte under set 1
      {1, 0x010A, 0x0A},
      {2, 0x0416, 0x16},
      {3, 0x0416, 0x16},
      {3, 0x00D8, 0xA8},  // the image of A8 under set 3
  };
  for (const Case& c : cases) {
    SetLangSet(c.set);
    // Without a table match the upper half of the character is lost: 0x2116 becomes 16 and 0x010A
    // becomes 0A. The table is consulted first, so 0x00D8 under set 3 gives A8 and not its low
    // byte D8.
    EXPECT_EQ(WideToByte(c.wide), c.byte) << "set " << c.set << " char " << std::hex << int(c.wide);
  }
}

TEST_F(CodePage, ConversionCountRules) {
  // The literal is split because a hex escape takes every hex digit that follows, and the letters
  // abcd would be read as part of \xB8.
  const char src[] = "\xC0\xC1\xE0\xFF\xA8\xB8" "abcd";
  WCHAR dst[16];
  // The count leaves out the terminator; building a string from dst in the next check relies on it
  // being there.
  EXPECT_EQ(ToWide(src, 6, dst, 16), 6);
  EXPECT_EQ(std::u16string(dst), u"\u0410\u0411\u0430\u044F\u0401\u0451");
  char back[16];
  EXPECT_EQ(FromWide(dst, 6, back, 16), 6);
  EXPECT_EQ(std::string(back), std::string(src, 6));

  // A destination of 5 characters takes 4 of 10 bytes.
  std::fill(std::begin(dst), std::end(dst), u'#');
  EXPECT_EQ(ToWide(src, 10, dst, 5), 4);
  EXPECT_EQ(dst[4], 0);
  // The character after the terminator keeps its filler, so nothing is written past the given
  // size.
  EXPECT_EQ(dst[5], u'#');

  // A NUL converts like any byte.
  const char withNul[] = {'a', 0, 'b'};
  EXPECT_EQ(ToWide(withNul, 3, dst, 16), 3);
  EXPECT_EQ(dst[1], 0);
  EXPECT_EQ(dst[2], u'b');

  // n < 1: an empty destination when there is room for the terminator.
  dst[0] = u'#';
  EXPECT_EQ(ToWide(src, 0, dst, 16), 0);
  EXPECT_EQ(dst[0], 0);
  dst[0] = u'#';
  EXPECT_EQ(ToWide(src, 5, dst, 1), 0);
  EXPECT_EQ(dst[0], 0);
  dst[0] = u'#';
  // ToWide and FromWide return the smaller of n and size - 1 in these cases: min(5, 0 - 1) is -1
  // here and min(-3, 15) is -3 below. With size 0 not even the terminator fits, so the destination
  // stays untouched, while a negative n still empties it.
  EXPECT_EQ(ToWide(src, 5, dst, 0), -1);
  EXPECT_EQ(dst[0], u'#');
  EXPECT_EQ(ToWide(src, -3, dst, 16), -3);
  EXPECT_EQ(dst[0], 0);
  back[0] = 'x';
  EXPECT_EQ(FromWide(u"abc", 3, back, 1), 0);
  EXPECT_EQ(back[0], 0);
  // A missing source or destination counts as nothing converted, not as a failure.
  EXPECT_EQ(TextToWide(nullptr, 3, dst, 16), 0);
  EXPECT_EQ(TextFromWide(u"abc", 3, nullptr, 16), 0);
}

// Upper-casing agrees with the case mapping of the characters themselves.
TEST_F(CodePage, UpperCaseAgreesWithTheCharacters) {
  for (int set : {1, 3}) {
    SetLangSet(set);
    for (int b = 1; b < 256; ++b) {
      WCHAR w = ByteToWide(static_cast<BYTE>(b));
      WCHAR up = towupper(w);
      BYTE expect = static_cast<BYTE>(b);
      // WideToByte falls back to the low byte for a character the set lacks, so converting back
      // shows whether the capital really exists there. If it does not, the byte is expected to
      // stay as it is.
      if (up != w && ByteToWide(WideToByte(up)) == up) expect = WideToByte(up);
      EXPECT_EQ(UpperChar(static_cast<BYTE>(b)), expect) << "set " << set << " byte " << std::hex << b;
    }
  }
  SetLangSet(3);
  // F7 is the division sign and FF a dot above, so neither has a capital. Subtracting 20 hex from
  // every high byte would turn F7 into D7, the multiplication sign.
  EXPECT_EQ(UpperChar(0xF7), 0xF7);
  EXPECT_EQ(UpperChar(0xFF), 0xFF);
  // These letters lie 10 hex above their capitals, not 20: B8 to A8, BA to AA and BF to AF.
  EXPECT_EQ(UpperChar(0xB8), 0xA8);
  EXPECT_EQ(UpperChar(0xBA), 0xAA);
  EXPECT_EQ(UpperChar(0xBF), 0xAF);
  EXPECT_EQ(UpperCharForCompare(0xB8), 0xA8);  // the diaeresis folding is set 1's only
  SetLangSet(2);
  // Set 2 has no case at all, so even ASCII letters stay as they are.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(UpperChar(static_cast<BYTE>(b)), b);
}

TEST_F(CodePage, UpperTextInPlace) {
  // The two Cyrillic letters take two bytes each in UTF-8; with the dot and the blank that makes
  // 6, the offset where the single-byte text starts.
  char text[] = "ул. \xeb\xe5\xed\xe8\xed\xe0 abc \xb8";  // bytes, not UTF-8, after "ул. "
  char expect[] = "ул. \xcb\xc5\xcd\xc8\xcd\xc0 ABC \xa8";
  // The leading UTF-8 bytes change too under set 1; compare only the tail.
  UpperText8(text + 6);
  EXPECT_STREQ(text + 6, expect + 6);
  UpperText8(nullptr);
}

TEST_F(CodePage, FoldedComparisons) {
  struct Case {
    int set;
    const char* text;
    const char* pattern;
    int prefix;  // PrefixNoCase8
    int equal;   // EqualNoCase8
  } cases[] = {
      {1, "\xc5\xeb\xea\xe0", "\xb8\xeb\xea\xe0", 0, 0},     // "Елка" and "ёлка"
      {1, "\xa8\xcb\xca\xc0", "\xe5\xeb\xea\xe0", 0, 0},     // "ЁЛКА" and "елка"
      {1, "\xcb\xc5\xcd\xc8\xcd\xc0", "\xeb\xe5\xed", 0, -1},  // lower-case pattern, upper-case text
      {1, "abc", "ABC", 0, 0},
      {1, "abc", "", 0, -1},
      {1, "", "", 0, 0},
      {1, "ab", "abc", -1, -1},
      {1, "abd", "abc", -1, -1},
      {2, "abc", "ABC", -1, -1},  // no case at all under set 2
      {2, "abc", "abc", 0, 0},
      {3, "\xe0\xfe", "\xc0\xde", 0, 0},
      {3, "\xf7", "\xd7", -1, -1},
  };
  for (const Case& c : cases) {
    SetLangSet(c.set);
    // The prefix test succeeds once the pattern runs out, while equality also needs the text to
    // end there: "abc" against "" gives 0 and -1. Under set 1 the bytes A8, B8, C5 and E5 all fold
    // to C5, so the first two cases match.
    EXPECT_EQ(PrefixNoCase8(c.text, c.pattern), c.prefix) << "set " << c.set << " " << c.text << " / " << c.pattern;
    EXPECT_EQ(EqualNoCase8(c.text, c.pattern), c.equal) << "set " << c.set << " " << c.text << " / " << c.pattern;
  }
  // A missing text or pattern never matches, unlike an empty pattern, which is a prefix of any
  // text.
  EXPECT_EQ(PrefixNoCase8(nullptr, "a"), -1);
  EXPECT_EQ(EqualNoCase8("a", nullptr), -1);
}

TEST_F(CodePage, MatchText) {
  struct Case {
    const char* text;
    const char* pattern;
    int mode;
    int result;
  } cases[] = {
      {"", "", 0, 0},          {"", "", 1, 0},         {"abc", "", 0, 0},
      {"", "a", 1, -1},        {"Ленина", "", 1, 0},   {"\xcf\xf0\xee\xf1\xef\xe5\xea\xf2", "\xef\xf0\xee", 0, 0},
      {"\xcf\xf0\xee\xf1\xef\xe5\xea\xf2", "\xf1\xcf\xc5", 1, 0},  // middle of the text, any case
      {"\xcf\xf0\xee\xf1\xef\xe5\xea\xf2", "\xf1\xcf\xc5", 0, -1},
      {"abcabd", "abd", 1, 0}, {"abcab", "abd", 1, -1}, {"xab", "b", 1, 0},
  };
  for (const Case& c : cases) {
    // Mode 0 matches only at the start and mode 1 anywhere. In "abcabd" the pattern "abd" fails at
    // its third character, so the search has to start again further on and succeeds at offset 3.
    // An empty pattern matches in both modes, even in an empty text.
    EXPECT_EQ(MatchText8(c.text, c.pattern, c.mode), c.result) << c.text << " / " << c.pattern << " mode " << c.mode;
  }
  EXPECT_EQ(MatchText8(nullptr, "", 0), -1);
  EXPECT_EQ(MatchText8("", nullptr, 0), -1);
}

TEST_F(CodePage, CompareTextIsSignedBytewise) {
  const char same[] = "abc";
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {same, same, 0},
      {"abc", "abc", 0},
      {"abc", "abd", -1},
      {"b", "a", 1},
      {"ab", "abc", -'c'},
      {"\xe0", "a", -32 - 'a'},  // E0 is -32 as a signed byte
      {"a", "\xff", 'a' + 1},
      {nullptr, "a", 2},
      {"a", nullptr, 2},
  };
  // The result is the difference of the first unequal bytes taken as signed: "ab" against "abc"
  // gives 0 - 99, and E0 against 'a' gives -32 - 97 = -129. High bytes therefore sort before
  // ASCII. A null on one side gives 2, which "c" against "a" would give as well.
  for (const Case& c : cases) EXPECT_EQ(CompareText8(c.a, c.b), c.result);
}

TEST_F(CodePage, CompareNoCaseWide) {
  EXPECT_EQ(CompareNoCaseW(u"Москва", u"МОСКВА"), 0);
  EXPECT_LT(CompareNoCaseW(u"Абв", u"абг"), 0);
  EXPECT_GT(CompareNoCaseW(u"b", u"A"), 0);
  // A null sorts before text, and two nulls compare equal.
  EXPECT_LT(CompareNoCaseW(nullptr, u"a"), 0);
  EXPECT_EQ(CompareNoCaseW(nullptr, nullptr), 0);
}

TEST_F(CodePage, WordsAndBlanks) {
  char text[] = "  first second\tthird  ";
  EXPECT_EQ(SkipSpaces8(text), text + 2);
  // The words start at offsets 2 and 8. SkipWord8 stops on the blank at 7, and NextWord8 goes on
  // over the blanks to 8.
  EXPECT_EQ(SkipWord8(text + 2), text + 7);
  EXPECT_EQ(NextWord8(text + 2), text + 8);
  EXPECT_EQ(SkipWord8(text + 8), text + 20);  // a TAB is not a blank
  // From the trailing blanks there is no next word, so the result points at the terminator and not
  // at null.
  EXPECT_EQ(*NextWord8(text + 20), 0);
  EXPECT_EQ(SkipSpaces8(static_cast<char*>(nullptr)), nullptr);
  EXPECT_EQ(NextWord8(static_cast<const char*>(nullptr)), nullptr);

  char trim[] = "value  \r\n";
  TrimRight8(trim);
  EXPECT_STREQ(trim, "value");
  char spaces[] = "a b   ";
  // A length of -1 means the whole text.
  TrimSpacesRight8(spaces, -1);
  EXPECT_STREQ(spaces, "a b");
  // Offset 3 alone would end the text; a zero at 4 as well shows that the trailing blanks are
  // overwritten one by one.
  EXPECT_EQ(spaces[4], 0);
  char partial[] = "ab  cd";
  TrimSpacesRight8(partial, 4);  // only the first four bytes are looked at
  // The first four bytes are "ab" and two blanks, so the text now ends at offset 2 while the bytes
  // from 4 on stay.
  EXPECT_EQ(partial[2], 0);
  EXPECT_EQ(partial[4], 'c');
  char crlf[] = "a\rb\nc\td";
  // Each control character, the TAB included, becomes one blank, so the length does not change.
  BlankControlChars8(crlf);
  EXPECT_STREQ(crlf, "a b c d");
  char blanks[] = "   ";
  // With nothing but blanks, trimming has to stop at the start of the buffer.
  TrimRight8(blanks);
  EXPECT_STREQ(blanks, "");
}

TEST_F(CodePage, CopyText) {
  char dst[6] = "#####";
  // The size includes the terminator, so 4 keeps three characters.
  CopyText8(dst, "abcdefgh", 4);
  EXPECT_STREQ(dst, "abc");
  CopyText8(dst, "xy", 6);
  EXPECT_STREQ(dst, "xy");
  CopyText8(dst, "zz", 0);
  EXPECT_STREQ(dst, "xy");
  // Source and destination may be the same buffer; the text stays whole.
  CopyText8(dst, dst, 6);
  EXPECT_STREQ(dst, "xy");
}

TEST_F(CodePage, IntegerTexts) {
  struct Case {
    int value;
    int radix;
    const char* text;
  } cases[] = {
      {0, 10, "0"},          {-123, 10, "-123"},   {2147483647, 10, "2147483647"}, {-2147483647 - 1, 10, "-2147483648"},
      {255, 16, "ff"},       {-1, 16, "ffffffff"}, {5, 2, "101"},                  {-1, 2, "11111111111111111111111111111111"},
      {35, 36, "z"},         {8, 8, "10"},
  };
  for (const Case& c : cases) {
    // The longest text is 32 binary digits and a terminator, 33 bytes. Only radix 10 shows a sign
    // here; -1 in radix 2 or 16 shows its 32-bit pattern.
    char buf[34];
    EXPECT_STREQ(IntToText8(c.value, buf, sizeof buf, c.radix), c.text) << c.value << " radix " << c.radix;
  }
  char small[4];
  // Three characters fit before the terminator, and the leading ones are kept, the sign among
  // them.
  EXPECT_STREQ(IntToText8(-12345, small, sizeof small, 10), "-12");  // cut, terminated
  EXPECT_STREQ(IntToText8(5, small, sizeof small, 1), "");           // no such radix
}

TEST_F(CodePage, AppendWide) {
  WCHAR buf[8] = u"abcde";
  // Five of the eight places are taken and one is kept for the terminator, so only "xy" of "xyz"
  // fits.
  AppendWide(buf, 8, u"xyz");
  EXPECT_EQ(std::u16string(buf), u"abcdexy");
  AppendWide(buf, 8, u"q");  // full: nothing changes
  EXPECT_EQ(std::u16string(buf), u"abcdexy");
  WCHAR unterminated[4] = {u'a', u'b', u'c', u'd'};
  // No terminator lies within the given size, so the array is left alone; the search for the end
  // must not run past it.
  AppendWide(unterminated, 4, u"x");  // content not shorter than the size
  EXPECT_EQ(unterminated[3], u'd');
  WCHAR empty[4] = u"";
  AppendWide(empty, 4, u"12345");
  EXPECT_EQ(std::u16string(empty), u"123");
  AppendWide(empty, 0, u"x");
  AppendWide(nullptr, 4, u"x");
  AppendWide(empty, 4, nullptr);
  EXPECT_EQ(std::u16string(empty), u"123");
}

TEST_F(CodePage, IntToWideTextIsEightHexDigits) {
  WCHAR buf[16];
  EXPECT_EQ(std::u16string(IntToWideText(0x1A2Bu, buf, 16, 16)), u"00001A2B");
  EXPECT_EQ(std::u16string(IntToWideText(0xFEDCBA98u, buf, 16, 10)), u"FEDCBA98");  // always hexadecimal
  // The digits are cut from the right, so a short buffer loses the low ones. The value is padded
  // to eight digits first, as 1A2B shows above.
  EXPECT_EQ(std::u16string(IntToWideText(0xFEDCBA98u, buf, 4, 16)), u"FED");
}

// 8-bit text inside formatted wide text is widened by the language set.
TEST_F(CodePage, FormattedEightBitTextFollowsTheLanguageSet) {
  WCHAR buf[32];
  // In a wide format %S takes 8-bit text and widens it by the set in force at the call, here set
  // 1.
  swprintf(buf, 32, u"%S", "\xcc\xee\xf1\xea\xe2\xe0");
  EXPECT_EQ(std::u16string(buf), u"Москва");
  SetLangSet(2);
  swprintf(buf, 32, u"%S", "\xf9\xec\xe5\xed");
  EXPECT_EQ(std::u16string(buf), u"שלום");
  char narrow[16];
  // The opposite direction: in an 8-bit format %S takes wide text and narrows it by the same set,
  // which gives back the bytes used above.
  FormatText8(narrow, sizeof narrow, "%S", u"שלום");
  EXPECT_STREQ(narrow, "\xf9\xec\xe5\xed");
}

}  // namespace
