#include "core/pathbuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathBuffer, StartsAsAZeroedSystemPath) {
  PathBuffer b;
  ASSERT_NE(b.Data(), nullptr);
  EXPECT_EQ(b.Size(), 260);
  EXPECT_EQ(b.GrowStep(), 5);
  EXPECT_EQ(std::u16string(b.Data(), 260), std::u16string(260, u'\0'));
}

// Each case starts from a buffer that holds filled characters: Allocate
// drops them first and takes the growth step whatever n is; Free puts the
// step back to 5.
TEST(PathBuffer, AllocateFillAndFree) {
  struct Case {
    int n;
    int growStep;
    int result;
    int size;
  };
  const Case cases[] = {
      {5, 3, 0, 5},
      {1, 0, 0, 1},
      {0, 7, 0, 0},   // nothing asked: no buffer, not a failure
      {-1, 2, 1, 0},  // a negative size fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    PathBuffer b;
    ASSERT_EQ(b.Allocate(8, 1), 0);
    b.Fill(u'x');
    EXPECT_EQ(std::u16string(b.Data(), 8), u"xxxxxxxx");
    EXPECT_EQ(b.Allocate(c.n, c.growStep), c.result);
    EXPECT_EQ(b.Size(), c.size);
    EXPECT_EQ(b.GrowStep(), c.growStep);
    if (c.size == 0) {
      EXPECT_EQ(b.Data(), nullptr);
      b.Fill(u'y');  // touches nothing
    } else {
      ASSERT_NE(b.Data(), nullptr);
      EXPECT_EQ(std::u16string(b.Data(), static_cast<std::size_t>(c.size)),
                std::u16string(static_cast<std::size_t>(c.size), u'\0'));
      b.Fill(u'y');
      EXPECT_EQ(std::u16string(b.Data(), static_cast<std::size_t>(c.size)),
                std::u16string(static_cast<std::size_t>(c.size), u'y'));
    }
    b.Free();
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(b.GrowStep(), 5);
    b.Free();  // twice is harmless
  }
}

}  // namespace
