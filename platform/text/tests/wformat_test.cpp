/*
 * Tests the printf-style formatter in its UTF-16 and 8-bit forms. Where the rules agree with
 * standard C, the host's vsnprintf supplies the expected text; elsewhere, as for 32-bit long, wide
 * strings and unknown conversions, the expected text is written out. Small variadic helpers turn
 * one call into a string, so that the same format and value can go through several formatters and
 * be compared. The bounds tests call the functions directly, because the helpers discard the
 * return value.
 */
#include "platform/text/wformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/text/cnum.h"
#include "platform/text/utf.h"

namespace {

// Formats through the wide entry point. The result is read up to its terminator, so at most 511
// units come back.
std::u16string W(const WCHAR* fmt, ...) {
  WCHAR buf[512];
  va_list ap;
  va_start(ap, fmt);
  vswprintf(buf, 512, fmt, ap);
  va_end(ap);
  return buf;
}

// The same for the 8-bit formatter under test.
std::string N(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  VFormatText8(buf, 512, fmt, ap);
  va_end(ap);
  return buf;
}

// The reference result, from the host C library with the same buffer size.
std::string C(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, 512, fmt, ap);
  va_end(ap);
  return buf;
}

// Integer conversions agree with the C library (which uses the same rules
// for int arguments without "l").
TEST(FormatIntegers, AgreeWithCLibrary) {
  const char* formats[] = {"%d",   "%i",    "%5d",   "%-5d|", "%05d", "%+d",   "% d",  "%.3d", "%8.3d",
                           "%-8.3d|", "%.0d", "%u",    "%x",    "%X",   "%#x",   "%#X",  "%o",   "%#o",
                           "%08X", "%2.2d", "%02X", "%+05d", "%-+6d|", "%#.0o", "%#08x", "%hd", "%hhd",
                           "%hu", "%hhx", "%+.0d", "% 05d"};
  // 65535 and 65536 probe the short and char lengths: "%hd" must cut them to -1 and 0. The
  // smallest int is written as a subtraction because 2147483648 alone does not fit an int.
  const int values[] = {0, 1, -1, 7, 42, -42, 255, 65535, 65536, 123456789, -123456789, 2147483647,
                        -2147483647 - 1};
  for (const char* f : formats) {
    for (int v : values) {
      EXPECT_EQ(N(f, v), C(f, v)) << "format " << f << " value " << v;
      // The formats are plain ASCII, so widening them changes no conversion and the wide output
      // must match the same reference.
      EXPECT_EQ(Utf16ToUtf8(W(Utf8ToUtf16(f).c_str(), v)), C(f, v)) << "wide format " << f << " value " << v;
    }
  }
}

// Doubles agree with the C library in the C locale.
TEST(FormatDoubles, AgreeWithCLibrary) {
  const char* formats[] = {"%f",    "%.0f",  "%.1f", "%.2f", "%10.3f", "%-10.3f|", "%+f",  "% f",  "%010.2f",
                           "%#.0f", "%e",    "%.0e", "%.3e", "%E",     "%#.0e",    "%12.4e", "%g",  "%G",
                           "%.0g",  "%.1g",  "%.3g", "%.10g", "%#g",   "%#.3g",    "%10g", "%-10g|", "%+g",
                           "%.17g", "%08.3f", "%#.0g", "%.15f"};
  // Includes ties such as 0.5 and 2.5, which "%.0f" rounds to the even digit (0 and 2), values
  // whose rounding carries into a new digit, negative zero, and the smallest and largest doubles.
  const double values[] = {0.0,   -0.0,   1.0,   -1.0,     0.5,    1.5,      2.5,     0.125,   3.14159265358979,
                           100.0, 1e-5,   1e-4,  123456.0, 1234567.0, 1e15,   1e16,    1e100,   -2.5e-10,
                           0.001, 999.9995, 9.9999999, 123.456, 5e-324, 1.7976931348623157e308};
  for (const char* f : formats) {
    for (double v : values) {
      // glibc drops the kept zeros of "%#g" when rounding carries into a new
      // digit ("1.e+03"); the C standard keeps them (checked below).
      if (std::string(f) == "%#.3g" && v == 999.9995) continue;
      EXPECT_EQ(N(f, v), C(f, v)) << "format " << f << " value " << v;
    }
  }
  // Rounded to three digits the value is 1.00e+03. Its exponent 3 is not below the precision 3, so
  // the scientific form is used, and '#' keeps the zeros.
  EXPECT_EQ(N("%#.3g", 999.9995), "1.00e+03");
}

TEST(FormatDoubles, InfinityAndNan) {
  double inf = std::numeric_limits<double>::infinity();
  double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(N("%f|%F|%5.1f|%-6e|", inf, inf, -inf, inf), "inf|INF| -inf|inf   |");
  // A NaN shows a sign only when a flag asks for one.
  EXPECT_EQ(N("%f %G %+g", nan, nan, nan), "nan NAN +nan");
  EXPECT_EQ(N("%05f", inf), "  inf");  // never zero-padded
}

// "%ld" reads a 32-bit argument whatever the size of the host's long, so callers pass LONG or
// DWORD.
TEST(FormatLengths, LongIsThirtyTwoBitsAndLongLongSixtyFour) {
  LONG minus = -5;
  DWORD big = 0xFEDCBA98u;
  EXPECT_EQ(N("%ld %lu %lX", minus, big, big), "-5 4275878552 FEDCBA98");
  EXPECT_EQ(W(u"%08.8lX", static_cast<DWORD>(0x1A2B)), u"00001A2B");
  EXPECT_EQ(W(u"%08.8lX", static_cast<DWORD>(0xFFFFFFFFu)), u"FFFFFFFF");
  long long ll = -1234567890123LL;
  EXPECT_EQ(N("%lld %I64d %llx", ll, ll, 0x123456789ABCDEFull), "-1234567890123 -1234567890123 123456789abcdef");
  // 2 to the power 40 does not fit 32 bits, so reading too few bits would show.
  std::size_t z = 1ull << 40;
  EXPECT_EQ(N("%zu %Iu", z, z), "1099511627776 1099511627776");
}

TEST(FormatStrings, WideAndNarrowByConversion) {
  EXPECT_EQ(W(u"[%s]", u"путь\\файл"), u"[путь\\файл]");
  EXPECT_EQ(W(u"[%S]", "abc"), u"[abc]");
  EXPECT_EQ(W(u"[%hs|%ls|%ws]", "n", u"w", u"x"), u"[n|w|x]");
  EXPECT_EQ(N("[%s|%S|%ls|%hs]", "n", u"w", u"x", "y"), "[n|w|x|y]");
  // With both given, precision cuts the text first and width then pads what is left: "%5.1s" of
  // "xyz" is four spaces and "x".
  EXPECT_EQ(W(u"[%5s|%-5s|%.2s|%5.1s]", u"ab", u"ab", u"abcdef", u"xyz"), u"[   ab|ab   |ab|    x]");
  // The casts give the variadic arguments a real pointer type, which a bare nullptr would not
  // carry.
  EXPECT_EQ(W(u"%s %S", static_cast<const WCHAR*>(nullptr), static_cast<const char*>(nullptr)), u"(null) (null)");
  EXPECT_EQ(W(u"%c%C%c", u'Ж', 'z', u'!'), u"Жz!");
  EXPECT_EQ(N("%c%C%3c", 'a', u'b', 'c'), "ab  c");
}

TEST(FormatStrings, DefaultCodecIsLatin1BothWays) {
  // Without an installed codec, 8-bit bytes stand for U+0000-U+00FF.
  SetFormatTextCodec(nullptr);
  EXPECT_EQ(W(u"%S", "\xC0\xFF"), u"\u00C0\u00FF");
  // U+0416 keeps only its low byte, 0x16.
  EXPECT_EQ(N("%S", u"\u00E9\u0416"), "\xE9\x16");  // low 8 bits
}

TEST(FormatOther, PercentPointerUnknownAndCut) {
  EXPECT_EQ(W(u"100%%"), u"100%");
  int x = 0;
  std::string p = N("%p", static_cast<void*>(&x));
  // Two hex digits per byte, zero-filled, upper case and without a prefix.
  EXPECT_EQ(p.size(), sizeof(void*) * 2);
  char expect[40];
  std::snprintf(expect, sizeof expect, "%0*llX", static_cast<int>(sizeof(void*) * 2),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&x)));
  EXPECT_EQ(p, expect);
  EXPECT_EQ(N("a%qb", 1), "a%qb");   // unknown conversion copied as written
  EXPECT_EQ(N("abc%"), "abc%");      // cut conversion at the end
  EXPECT_EQ(N("%*d|%-*d|%.*f", 4, 7, 3, 8, 2, 1.005), C("%*d|%-*d|%.*f", 4, 7, 3, 8, 2, 1.005));
  EXPECT_EQ(N("%*d|", -4, 7), "7   |");  // negative width means left-justified
  int n = 99;
  // If the pointer were not taken from the argument list, "%d" would read it instead of the 5.
  EXPECT_EQ(N("ab%nc%d", &n, 5), "abc5");  // %n writes nothing but takes its argument
  EXPECT_EQ(n, 99);
}

// The buffer is always terminated; -1 reports a cut result.
TEST(FormatBounds, TerminatesAndReportsTruncation) {
  struct Case {
    std::size_t size;
    int result;
    const char* text;
  };
  // "12345" needs six characters with its terminator: size 5 keeps four digits and reports -1,
  // size 6 is the first that fits.
  const Case cases[] = {{1, -1, ""}, {2, -1, "1"}, {5, -1, "1234"}, {6, 5, "12345"}, {63, 5, "12345"}};
  for (const Case& c : cases) {
    char buf[64];
    // The fill makes a write just past the given size visible. Size 63 is the largest case, since
    // buf[63] must still exist for that check.
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(FormatText8(buf, c.size, "%d", 12345), c.result) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;
    EXPECT_EQ(buf[c.size], 'Z') << "wrote past the size " << c.size;
    WCHAR wbuf[64];
    EXPECT_EQ(swprintf(wbuf, c.size, u"%s", u"12345"), c.result) << c.size;
    EXPECT_EQ(Utf16ToUtf8(wbuf), c.text) << c.size;
  }
  char untouched = 'Q';
  EXPECT_EQ(FormatText8(&untouched, 0, "x"), -1);
  EXPECT_EQ(untouched, 'Q');
  EXPECT_EQ(FormatText8(nullptr, 10, "x"), -1);
  // A huge width is cut to the buffer, not a crash.
  char small[8];
  // Padding comes before the digit, so the seven usable places hold only spaces.
  EXPECT_EQ(FormatText8(small, sizeof small, "%999999999d", 1), -1);
  EXPECT_STREQ(small, "       ");
}

TEST(FormatLocale, NumbersIgnoreTheProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8", "fr_FR.UTF-8"};
  const char* set = nullptr;
  for (const char* name : names) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      set = name;
      break;
    }
  }
  if (set == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  // Copied into a string, because a later setlocale call may overwrite what localeconv returned.
  const std::string point = std::localeconv()->decimal_point;
  std::string f = N("%f %.2e %g", 1.5, 1.5, 0.25);
  const char* text = "0.25;";
  const char* end = nullptr;
  double parsed = ParseDouble8(text, &end);
  // Restored before the checks, so that later tests run in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  // Proves that the chosen locale really has a decimal comma; without it the test would show
  // nothing.
  EXPECT_EQ(point, ",") << set;
  EXPECT_EQ(f, "1.500000 1.50e+00 0.25");
  EXPECT_DOUBLE_EQ(parsed, 0.25);
  EXPECT_EQ(end, text + 4);
}

}  // namespace
