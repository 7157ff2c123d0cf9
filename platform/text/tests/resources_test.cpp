/*
 * Checks that resource entries are found by kind and id, and that string entries load into a
 * bounded UTF-16 buffer. The lookups compare addresses, so a hit must be the registered array
 * element itself and not a copy of it. Registrations live outside the fixture, which therefore
 * clears them before and after each test so that no table leaks into the next one.
 */
#include "platform/text/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override { ClearResources(); }
  void TearDown() override { ClearResources(); }
};

// The last field counts UTF-8 bytes, not characters: five Cyrillic letters of two bytes each give
// 10.
const ResourceItem kFirst[] = {
    {ResKind::String, 100, "Карта", 10},
    {ResKind::String, 101, "", 0},
    {ResKind::Bitmap, 100, "PNG", 3},
    {ResKind::String, 102, "ab\0cd", 5},  // the text ends at a NUL
};
const ResourceItem kSecond[] = {
    {ResKind::String, 100, "Map", 3},
};

TEST_F(ResourcesTest, FindsByKindAndIdAndLaterTablesWin) {
  RegisterResources(kFirst, 4);
  EXPECT_EQ(FindResourceItem(ResKind::Bitmap, 100), &kFirst[2]);
  EXPECT_EQ(FindResourceItem(ResKind::String, 100), &kFirst[0]);
  EXPECT_EQ(FindResourceItem(ResKind::Icon, 100), nullptr);
  EXPECT_EQ(FindResourceItem(ResKind::String, 999), nullptr);
  RegisterResources(kSecond, 1);
  EXPECT_EQ(FindResourceItem(ResKind::String, 100), &kSecond[0]);
  // The second table has no bitmap, so the search must still fall back to the first one.
  EXPECT_EQ(FindResourceItem(ResKind::Bitmap, 100), &kFirst[2]);
  ClearResources();
  EXPECT_EQ(FindResourceItem(ResKind::Bitmap, 100), nullptr);
}

TEST_F(ResourcesTest, LoadStringConvertsAndBounds) {
  RegisterResources(kFirst, 4);
  HINSTANCE module = GetModuleHandleW(nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), module);
  WCHAR buf[16];
  EXPECT_EQ(LoadStringW(module, 100, buf, 16), 5);
  EXPECT_EQ(std::u16string(buf), u"Карта");
  // Size 4 leaves room for three units and the terminator.
  EXPECT_EQ(LoadStringW(nullptr, 100, buf, 4), 3);
  EXPECT_EQ(std::u16string(buf), u"Кар");
  EXPECT_EQ(LoadStringW(module, 100, buf, 1), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(LoadStringW(module, 102, buf, 16), 2);
  EXPECT_EQ(std::u16string(buf), u"ab");
  // Missing or empty: 0 and an empty buffer.
  buf[0] = u'x';
  EXPECT_EQ(LoadStringW(module, 101, buf, 16), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(LoadStringW(module, 555, buf, 16), 0);
  EXPECT_EQ(LoadStringW(module, 100, nullptr, 16), 0);
  // Another module's strings are not ours.
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(&buf), 100, buf, 16), 0);
}

}  // namespace
