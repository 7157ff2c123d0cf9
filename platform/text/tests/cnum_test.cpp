/*
 * Checks the number functions at the edges where the C library would overflow or depend on the
 * locale: the int32 limits and one past them, text without digits, and buffers too small for the
 * result. Where an end pointer is asked for, the tests also check the character at which parsing
 * stopped.
 */
#include "platform/text/cnum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// "- 5" gives 0 because a digit must follow the sign directly. The long run of zeros before 12
// shows that the number of digits alone does not saturate.
TEST(ParseInt8, BehavesLikeAtoiButSaturates) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},           {"42", 42},         {"  \t-17 ", -17},   {"+5", 5},
      {"12abc", 12},      {"abc", 0},         {"", 0},             {"0x10", 0},
      {"- 5", 0},         {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN}, {"99999999999999999999999", INT_MAX},
      {"00000000000000000000000012", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt8(c.text), c.value) << c.text;
  EXPECT_EQ(ParseInt8(nullptr), 0);
}

TEST(ParseLong8, BasesAndEnd) {
  const char* end = nullptr;
  EXPECT_EQ(ParseLong8("C4C4C4", &end, 16), 0xC4C4C4);
  EXPECT_EQ(*end, 0);
  EXPECT_EQ(ParseLong8("0x7f,", &end, 0), 127);
  EXPECT_EQ(*end, ',');
  // Kept in a variable because the end pointer is compared with the start by address.
  const char* text = "zz";
  EXPECT_EQ(ParseLong8(text, &end, 10), 0);
  EXPECT_EQ(end, text);
  EXPECT_EQ(ParseLong8("FFFFFFFFFF", nullptr, 16), INT32_MAX);
  EXPECT_EQ(ParseULong8("FFFFFFFF", nullptr, 16), 0xFFFFFFFFu);
  EXPECT_EQ(ParseULong8("100000000", nullptr, 16), 0xFFFFFFFFu);
}

TEST(ParseDouble8, CLocale) {
  const char* end = nullptr;
  EXPECT_DOUBLE_EQ(ParseDouble8("3.25", &end), 3.25);
  EXPECT_EQ(*end, 0);
  // The exponent belongs to the number: -0.5e2 is -50, and parsing stops at the x.
  EXPECT_DOUBLE_EQ(ParseDouble8("  -0.5e2x", &end), -50.0);
  EXPECT_EQ(*end, 'x');
  EXPECT_DOUBLE_EQ(ParseDouble8("1,5", &end), 1.0);
  EXPECT_EQ(*end, ',');
  const char* text = "abc";
  EXPECT_EQ(ParseDouble8(text, &end), 0.0);
  EXPECT_EQ(end, text);
  EXPECT_TRUE(std::isinf(ParseDouble8("1e999")));
  EXPECT_EQ(ParseDouble8(nullptr), 0.0);
}

TEST(SaturateToInt32, NeverUndefined) {
  struct Case {
    double v;
    std::int32_t expect;
  } cases[] = {
      {0.0, 0},
      {1.9, 1},
      {-1.9, -1},
      {2147483646.5, 2147483646},
      {2147483647.0, INT32_MAX},
      {3e9, INT32_MAX},
      {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},
      {-3e9, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MAX},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SaturateToInt32(c.v), c.expect) << c.v;
}

TEST(IntToDecimal8, FitsOrFails) {
  // Room for three characters and the terminator: "-12" just fits, 1234 does not.
  char buf[4];
  EXPECT_EQ(IntToDecimal8(-12, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "-12");
  EXPECT_EQ(IntToDecimal8(1234, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
  char big[24];
  EXPECT_EQ(IntToDecimal8(INT64_MIN, big, sizeof big), 20);
  EXPECT_STREQ(big, "-9223372036854775808");
}

}  // namespace
