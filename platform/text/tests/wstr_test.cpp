/*
 * Tests the UTF-16 counterparts of the C string functions and a few kernel-style ones: copying and
 * searching, comparison, case mapping and number parsing. Results are checked through pointer
 * offsets and whole strings, and buffers are prefilled where padding or a missing terminator
 * matters. Most of the comparison, case and integer checks run over tables, so a new rule usually
 * needs only a new row.
 */
#include "platform/text/wstr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

namespace {

TEST(WideStrings, CopyConcatenateSearch) {
  WCHAR buf[32] = u"";
  EXPECT_EQ(wcslen(u""), 0u);
  EXPECT_EQ(wcslen(u"Карта"), 5u);
  wcscpy(buf, u"ab");
  wcscat(buf, u"cd");
  EXPECT_EQ(std::u16string(buf), u"abcd");
  wcsncat(buf, u"efgh", 2);
  EXPECT_EQ(std::u16string(buf), u"abcdef");
  EXPECT_EQ(wcschr(buf, u'c') - buf, 2);
  EXPECT_EQ(wcschr(buf, u'z'), nullptr);
  // Searching for the terminator finds it, at the index that equals the length.
  EXPECT_EQ(wcschr(buf, u'\0') - buf, 6);
  WCHAR path[] = u"\\a\\b\\c.txt";
  EXPECT_EQ(wcsrchr(path, u'\\') - path, 4);
  EXPECT_EQ(wcsstr(path, u"b\\c") - path, 3);
  // An empty search text matches at the start.
  EXPECT_EQ(wcsstr(path, u""), path);
  EXPECT_EQ(wcsstr(path, u"c.txtx"), nullptr);
  EXPECT_EQ(wcsnlen(u"abc", 2), 2u);
}

TEST(WideStrings, NcpyPadsButDoesNotTerminateWhenFull) {
  WCHAR buf[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
  wcsncpy(buf, u"ab", 4);
  EXPECT_EQ(buf[0], u'a');
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], u'x');
  // Three units fill the count, so no terminator is added. The 0 in buf[3] is padding from the
  // first call.
  wcsncpy(buf, u"abcdefgh", 3);
  EXPECT_EQ(buf[3], 0);  // left from before: not written
}

TEST(WideStrings, KernelCopyIsBoundedAndTerminated) {
  WCHAR buf[8];
  struct Case {
    int max;
    const char16_t* expect;
  } cases[] = {{1, u""}, {3, u"ab"}, {8, u"abcdefg"}};
  for (const Case& c : cases) {
    // Refilled each time, so that a terminator left by an earlier case cannot hide a missing one.
    std::fill(std::begin(buf), std::end(buf), u'#');
    lstrcpynW(buf, u"abcdefghij", c.max);
    EXPECT_EQ(std::u16string(buf), c.expect) << c.max;
  }
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
}

// The exact order follows the code units, so case pairs do not all go the same way: 'a' is above
// 'A', but U+0160 is below its lower-case U+0161, and U+00FF is below its upper-case U+0178.
TEST(WideStrings, ComparisonsAreOrdinalAndFoldCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int exact;  // sign of wcscmp
    int folded; // sign of _wcsicmp
  } cases[] = {
      {u"abc", u"abc", 0, 0},
      {u"abc", u"ABC", 1, 0},
      {u"config.cdf", u"CONFIG.CDF", 1, 0},
      {u"Москва", u"МОСКВА", 1, 0},
      {u"ёж", u"ЁЖ", 1, 0},
      {u"Šiauliai", u"šIAULIAI", -1, 0},
      {u"Łódź", u"ŁÓDŹ", 1, 0},
      {u"ÿ", u"Ÿ", -1, 0},
      {u"Ωμέγα", u"ΩΜΈΓΑ", 1, 1},  // accented Greek letters are not folded
      {u"ab", u"abc", -1, -1},
      {u"_", u"a", -1, -1},  // lower-case folding: '_' sorts before letters
      {u"b", u"A", 1, 1},
      {u"\uFFFF", u"a", 1, 1},  // units compare unsigned
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(wcscmp(c.a, c.b)), c.exact) << testing::PrintToString(std::u16string(c.a));
    EXPECT_EQ(sign(_wcsicmp(c.a, c.b)), c.folded) << testing::PrintToString(std::u16string(c.a));
    // Compared without sign(): these two must return exactly -1, 0 or 1, while for the C-style
    // functions only the sign counts.
    EXPECT_EQ(lstrcmpiW(c.a, c.b), c.folded);
    EXPECT_EQ(lstrcmpW(c.a, c.b), c.exact);
  }
  EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
  EXPECT_EQ(_wcsnicmp(u"ABCx", u"abcy", 3), 0);
  // The fourth unit decides: 'x' is below 'y'.
  EXPECT_LT(_wcsnicmp(u"ABCx", u"abcy", 4), 0);
}

// The pairs cover different distances between the cases: 32 for A to Z, 1 for the alternating
// Latin letters, 80 for U+0401, and irregular ones such as U+0178 with U+00FF.
TEST(WideStrings, CaseMappingIsOneToOne) {
  struct Pair {
    char16_t upper;
    char16_t lower;
  } pairs[] = {{u'A', u'a'}, {u'Z', u'z'}, {0xC0, 0xE0}, {0xDE, 0xFE}, {0x178, 0xFF}, {0x100, 0x101},
               {0x104, 0x105}, {0x139, 0x13A}, {0x141, 0x142}, {0x14A, 0x14B}, {0x160, 0x161},
               {0x179, 0x17A}, {0x17D, 0x17E}, {0x391, 0x3B1}, {0x401, 0x451}, {0x40F, 0x45F},
               {0x410, 0x430}, {0x42F, 0x44F}, {0x490, 0x491}, {0x4C1, 0x4C2}, {0x4C0, 0x4CF}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(towlower(p.upper), p.lower) << std::hex << static_cast<int>(p.upper);
    EXPECT_EQ(towupper(p.lower), p.upper) << std::hex << static_cast<int>(p.lower);
    // A letter already in the wanted case must come back unchanged.
    EXPECT_EQ(towupper(p.upper), p.upper);
    EXPECT_EQ(towlower(p.lower), p.lower);
  }
  // Characters without a simple pair stay as they are.
  const char16_t alone[] = {0xD7, 0xF7, 0xDF, 0x130, 0x131, 0x138, 0x149, 0x17F, 0x3A2, 0x5D0, u'1', u'_'};
  for (char16_t c : alone) {
    EXPECT_EQ(towupper(c), c) << std::hex << static_cast<int>(c);
    EXPECT_EQ(towlower(c), c) << std::hex << static_cast<int>(c);
  }
  WCHAR text[] = u"Ярославль, ул. Ленина";
  EXPECT_EQ(std::u16string(_wcsupr(text)), u"ЯРОСЛАВЛЬ, УЛ. ЛЕНИНА");
  // The call before changed text in place, so this one starts from the upper-case form.
  EXPECT_EQ(std::u16string(_wcslwr(text)), u"ярославль, ул. ленина");
}

// The used field counts units from the start of the text, with spaces and sign: "  -17xyz" gives 2
// + 1 + 2 = 5. Digits past the limit are still consumed, so the long negative number uses all 21
// units although its value stops at INT32_MIN. Without a number the end stays at the start. In
// base 36 "zz" is 35 * 36 + 35 = 1295.
TEST(WideNumbers, IntegersSaturateAtThirtyTwoBits) {
  struct Case {
    const char16_t* text;
    int base;
    LONG value;
    int used;
  } cases[] = {
      {u"42", 10, 42, 2},
      {u"  -17xyz", 10, -17, 5},
      {u"+8", 10, 8, 2},
      {u"0x1F", 16, 31, 4},
      {u"0x1F", 0, 31, 4},
      {u"017", 0, 15, 3},
      {u"0x", 16, 0, 1},  // only the 0 is a number
      {u"zz", 36, 1295, 2},
      {u"2147483647", 10, INT32_MAX, 10},
      {u"2147483648", 10, INT32_MAX, 10},
      {u"-2147483648", 10, INT32_MIN, 11},
      {u"-99999999999999999999", 10, INT32_MIN, 21},
      {u"abc", 10, 0, 0},
      {u"", 10, 0, 0},
      {u"12", 1, 0, 0},  // invalid base
  };
  for (const Case& c : cases) {
    char16_t* end = nullptr;
    EXPECT_EQ(wcstol(c.text, &end, c.base), c.value) << testing::PrintToString(std::u16string(c.text));
    EXPECT_EQ(end - c.text, c.used) << testing::PrintToString(std::u16string(c.text));
  }
  EXPECT_EQ(_wtoi(u"  123abc"), 123);
  EXPECT_EQ(_wtoi(u"99999999999"), INT_MAX);
  EXPECT_EQ(_wtoi(nullptr), 0);
  // A null text holds no number, as for the 8-bit parsers.
  char16_t marker[] = u"x";
  // Starts as a non-null pointer, so the null stored by the call can be told from no store at all.
  char16_t* nullEnd = marker;
  EXPECT_EQ(wcstol(nullptr, &nullEnd, 10), 0);
  EXPECT_EQ(nullEnd, nullptr);
  EXPECT_EQ(wcstoul(u"4294967295", nullptr, 10), 0xFFFFFFFFu);
  // One above the largest 32-bit value stays at the maximum and does not wrap to 0.
  EXPECT_EQ(wcstoul(u"4294967296", nullptr, 10), 0xFFFFFFFFu);
  EXPECT_EQ(wcstoul(u"FFFFFFFF", nullptr, 16), 0xFFFFFFFFu);
}

TEST(WideNumbers, DoublesUseThePoint) {
  char16_t* end = nullptr;
  const char16_t* text = u" 55.751244,37.618423";
  // Leading space is skipped and parsing stops at the comma, so end + 1 begins the second number.
  EXPECT_DOUBLE_EQ(wcstod(text, &end), 55.751244);
  EXPECT_EQ(*end, u',');
  EXPECT_DOUBLE_EQ(wcstod(end + 1, nullptr), 37.618423);
  EXPECT_DOUBLE_EQ(_wtof(u"-1.5e3"), -1500.0);
  const char16_t* none = u"x1";
  EXPECT_EQ(wcstod(none, &end), 0.0);
  // Without a number the end pointer returns to the start of the text.
  EXPECT_EQ(end, none);
  // Non-ASCII characters end the number.
  EXPECT_DOUBLE_EQ(_wtof(u"12\u0661"), 12.0);
}

}  // namespace
