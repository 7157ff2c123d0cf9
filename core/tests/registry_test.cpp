/*
 * Checks string, integer and raw registry values by crossing two layers: what a helper writes is
 * measured with raw registry calls, and what raw calls plant is read back through a helper. The
 * fixture sets up its folder and a program home before a test and takes both down afterwards. Raw
 * calls count bytes while the string helpers count 16-bit characters, so the expected sizes turn
 * on a factor of two and on whether the terminator was stored. Later checks in a test often read
 * what earlier ones wrote, so statements cannot be reordered freely.
 */
#include "core/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/file_fixtures.h"
#include "platform/os/error.h"
#include "platform/os/registry.h"

namespace {

using file_fixtures::FileTest;
using file_fixtures::ProgramHome;

class RegistryValuesTest : public FileTest {
 protected:
  // The base fixture goes first, because home_ is built from the path that dir_ reports.
  void SetUp() override {
    FileTest::SetUp();
    home_ = std::make_unique<ProgramHome>(dir_.Native());
  }
  // The reverse of SetUp: home_ goes while the base fixture is still standing.
  void TearDown() override {
    home_.reset();
    FileTest::TearDown();
  }

  // Sets a value of any type under HKEY_LOCAL_MACHINE.
  void SetRaw(const char16_t* key, const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    // An ASSERT in a helper returns from the helper alone, which is why it is void; the calling
    // test is marked failed but runs on.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The bytes are stored exactly as given, with no terminator added, so a test can plant strings
    // that lack one.
    ASSERT_EQ(RegSetValueExW(k, name, 0, type, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
    RegCloseKey(k);
  }

  // Splits each character into two bytes, low byte first, the way the registry holds wide text.
  // "abcd" gives 8 bytes, or 10 with the terminator, which is itself two zero bytes.
  static std::vector<BYTE> Wide(const std::u16string& s, bool terminator) {
    std::vector<BYTE> b;
    for (char16_t c : s) {
      b.push_back(static_cast<BYTE>(c));
      b.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminator) b.insert(b.end(), {0, 0});
    return b;
  }

  // Held by pointer so that it can be built after the base SetUp and dropped before the base
  // TearDown.
  std::unique_ptr<ProgramHome> home_;
};

TEST_F(RegistryValuesTest, ProductStringCountsItsTerminator) {
  const char16_t* exe = u"\\fwr\\fellwayrover.ex";  // 20 characters
  ASSERT_EQ(std::u16string(exe).size(), 20u);
  ASSERT_EQ(RegSetProductString(u"ExePath", exe, -1), 0);
  HKEY k = nullptr;
  // The name passed to the helper became a key of its own, and the text is that key's unnamed
  // value, hence the null value name in the query below.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Dravolt\\Kestrom\\ExePath", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  // A null data pointer asks for the type and the size in bytes without copying the value.
  ASSERT_EQ(RegQueryValueExW(k, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  // (20 characters + 1 terminator) * 2 bytes = 42.
  EXPECT_EQ(size, 42u);
  RegCloseKey(k);
  // An explicit length within the text is taken as given.
  ASSERT_EQ(RegSetProductString(u"MapPath", u"\\maps\\town\\config.cdf", 5), 0);
  WCHAR buf[32];
  // Five characters were stored without a terminator, so the one that ends this text comes from
  // the read.
  ASSERT_EQ(RegReadValue(u"SOFTWARE\\Dravolt\\Kestrom\\MapPath", nullptr, buf, 32), 0);
  EXPECT_EQ(std::u16string(buf), u"\\maps");
  // Reaches the first key again with a leading backslash and in another case; an empty value name
  // means the unnamed value, just as nullptr does.
  ASSERT_EQ(RegReadValue(u"\\software\\dravolt\\kestrom\\EXEPATH", u"", buf, 32), 0);
  EXPECT_EQ(std::u16string(buf), exe);
}

// An explicit length past the terminator stores the text and its terminator,
// and reads nothing beyond them.
TEST_F(RegistryValuesTest, ExplicitLengthsStopAtTheTerminator) {
  const std::vector<WCHAR> text = {u'a', u'b', u'c', 0};  // on the heap, no room after it
  // Returns the stored size in bytes. 0xFFFF marks a key or value that could not be read; no case
  // expects it, so a failure shows up as a mismatch. Both returns must have the type DWORD for the
  // lambda's return type to be deduced.
  auto stored = [](HKEY root, const char16_t* key, const char16_t* name) {
    HKEY k = nullptr;
    DWORD size = 0;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return DWORD{0xFFFF};
    if (RegQueryValueExW(k, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) size = 0xFFFF;
    RegCloseKey(k);
    return size;
  };
  struct Case {
    int length;
    DWORD bytes;
  };
  // Length 3 stores the bare text, 3 * 2 = 6 bytes. Length 4 takes in the terminator, 4 * 2 = 8,
  // and 5 and 4000 stop there too; -1 measures the text and gives the same 8.
  const Case cases[] = {{-1, 8}, {3, 6}, {4, 8}, {5, 8}, {4000, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ASSERT_EQ(RegSetProductString(u"Short", text.data(), c.length), 0);
    EXPECT_EQ(stored(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Dravolt\\Kestrom\\Short", nullptr), c.bytes);
    // The same lengths go through the panel writer, which stores a named value under the current
    // user instead of a key of its own.
    ASSERT_EQ(RegWritePanelString(u"Short", text.data(), c.length), ERROR_SUCCESS);
    EXPECT_EQ(stored(HKEY_CURRENT_USER, kPanelKey, u"Short"), c.bytes);
  }
  WCHAR out[8];
  // The last round, length 4000, left "abc" with its terminator, and that is what comes back.
  EXPECT_EQ(RegReadPanelString(u"Short", out, 8, u"d"), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(out), u"abc");
  // A text without terminator within its explicit length is read no further.
  const std::vector<WCHAR> bare = {u'x', u'y'};
  ASSERT_EQ(RegSetProductString(u"Short", bare.data(), 2), 0);
  EXPECT_EQ(stored(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Dravolt\\Kestrom\\Short", nullptr), 4u);
  ASSERT_EQ(RegWritePanelString(u"Short", bare.data(), 2), ERROR_SUCCESS);
  EXPECT_EQ(stored(HKEY_CURRENT_USER, kPanelKey, u"Short"), 4u);
}

TEST_F(RegistryValuesTest, ReadValueStaysInTheBuffer) {
  SetRaw(u"SOFTWARE\\Apps\\Notes", u"Name", REG_SZ, Wide(u"Notes", true));
  SetRaw(u"SOFTWARE\\Apps\\Notes", u"Bare", REG_SZ, Wide(u"abcd", false));
  SetRaw(u"SOFTWARE\\Apps\\Notes", u"Icon", REG_BINARY, {1, 2, 3, 4});
  SetRaw(u"SOFTWARE\\Apps\\Notes", u"Count", REG_DWORD, {5, 0, 0, 0});
  struct Case {
    const char16_t* value;
    int size;
    int result;
    const char16_t* text;
  };
  // Sizes are in characters and must leave room for a terminator: "Notes" needs 5 + 1 = 6, so 5
  // fails, and the unterminated "abcd" needs 5, so 4 fails.
  const Case cases[] = {
      {u"Name", 32, 0, u"Notes"}, {u"Name", 6, 0, u"Notes"},  // just fits with its terminator
      {u"Name", 5, 1, u""},                                   // does not fit
      {u"Bare", 5, 0, u"abcd"},                               // stored without terminator: terminated here
      {u"Bare", 4, 1, u""},       {u"Icon", 32, 1, u""},      // not a string
      {u"Count", 32, 1, u""},     {u"Missing", 32, 1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size));
    // Two spare characters follow the size that is passed on. The '#' at index size must survive,
    // which shows that the read kept to its limit.
    std::vector<WCHAR> buf(static_cast<std::size_t>(c.size) + 2, u'#');
    EXPECT_EQ(RegReadValue(u"SOFTWARE\\Apps\\Notes", c.value, buf.data(), c.size), c.result);
    // The buffer began as '#' throughout, so an empty text after a failure proves that the read
    // wrote a terminator there.
    EXPECT_EQ(std::u16string(buf.data()), c.text);
    EXPECT_EQ(buf[static_cast<std::size_t>(c.size)], u'#');
  }
  WCHAR buf[8] = u"xxxxxxx";
  EXPECT_EQ(RegReadValue(u"SOFTWARE\\Nobody", u"Name", buf, 8), 1);
  EXPECT_EQ(buf[0], 0);
  // With size 0 there is no room even for a terminator, so the call fails although the value
  // exists.
  EXPECT_EQ(RegReadValue(u"SOFTWARE\\Apps\\Notes", u"Name", buf, 0), 1);
}

TEST_F(RegistryValuesTest, PanelValues) {
  std::int32_t i = 0;
  // A missing value still fills the output with the default; the error code alone tells the caller
  // that nothing was stored.
  EXPECT_NE(RegReadPanelInt(u"Mode", &i, 17), ERROR_SUCCESS);
  EXPECT_EQ(i, 17);
  ASSERT_EQ(RegWritePanelInt(u"Mode", -5), ERROR_SUCCESS);
  EXPECT_EQ(RegReadPanelInt(u"Mode", &i, 17), ERROR_SUCCESS);
  EXPECT_EQ(i, -5);
  // A value of another size is not an int.
  EXPECT_NE(RegReadPanelInt(u"Mode8", &i, 3), ERROR_SUCCESS);
  ASSERT_EQ(RegWritePanel8(u"Mode8", 1, 2), ERROR_SUCCESS);
  // The value now exists but holds two 32-bit numbers, 8 bytes, so reading it as one int fails and
  // gives the default.
  EXPECT_NE(RegReadPanelInt(u"Mode8", &i, 3), ERROR_SUCCESS);
  EXPECT_EQ(i, 3);
  std::int32_t pair[2] = {0, 0};
  const std::int32_t def[2] = {8, 9};
  EXPECT_EQ(RegReadPanel8(u"Mode8", pair, def), ERROR_SUCCESS);
  EXPECT_EQ(pair[0], 1);
  EXPECT_EQ(pair[1], 2);
  // The opposite mismatch: "Mode" holds 4 bytes, too few for a pair, so both numbers come from the
  // defaults.
  EXPECT_NE(RegReadPanel8(u"Mode", pair, def), ERROR_SUCCESS);
  EXPECT_EQ(pair[0], 8);
  EXPECT_EQ(pair[1], 9);
  BYTE raw[4] = {};
  EXPECT_EQ(RegReadPanelValue(raw, 4, u"Mode"), ERROR_SUCCESS);
  // -5 is FFFFFFFB in 32 bits and the low byte is stored first, so the first byte is 0xFB.
  EXPECT_EQ(raw[0], 0xFB);
  EXPECT_EQ(RegReadPanelValue(raw, 2, u"Mode"), ERROR_MORE_DATA);
}

TEST_F(RegistryValuesTest, PanelStrings) {
  WCHAR out[8];
  EXPECT_NE(RegReadPanelString(u"Name", out, 8, u"default text"), ERROR_SUCCESS);
  // The default obeys the buffer as well: 8 characters hold 7 and a terminator.
  EXPECT_EQ(std::u16string(out), u"default");
  ASSERT_EQ(RegWritePanelString(u"Name", u"Карта", -1), ERROR_SUCCESS);
  EXPECT_EQ(RegReadPanelString(u"Name", out, 8, u"d"), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(out), u"Карта");
  // Exactly size characters without a terminator: cut at size - 1.
  ASSERT_EQ(RegWritePanelString(u"Full", u"abcdefgh", 8), ERROR_SUCCESS);
  EXPECT_EQ(RegReadPanelString(u"Full", out, 8, u"d"), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(out), u"abcdefg");
  // Longer than the buffer: the default.
  ASSERT_EQ(RegWritePanelString(u"Long", u"abcdefghijk", -1), ERROR_SUCCESS);
  // The stored text takes 12 characters with its terminator. Unlike the exact fit above, it is not
  // cut but replaced by the default.
  EXPECT_NE(RegReadPanelString(u"Long", out, 8, u"d"), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(out), u"d");
  // Shorter and not terminated.
  ASSERT_EQ(RegWritePanelString(u"Short", u"abcdef", 3), ERROR_SUCCESS);
  EXPECT_EQ(RegReadPanelString(u"Short", out, 8, u"d"), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(out), u"abc");
}

}  // namespace
