/*
 * Exercises the registry calls against a text file, registry.txt, in a temporary folder that the
 * fixture sets up as the program's home for each test. Tests write through a key handle, close it,
 * then reopen the key and compare raw bytes, so both the stored type and the exact length count.
 * Some also look at the file directly, to check its key headers, to feed it damaged text, or to
 * see what happens to the temporary name registry.txt_ beside it. Handles belong to the test that
 * opened them and are closed there.
 */
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/module.h"
#include "platform/os/tests/os_fixtures.h"

namespace {

using ostest::TempDir;

// Points the program's folder at a fresh temporary folder.
class RegistryTest : public ::testing::Test {
 protected:
  // Creates or opens a key and hands the handle to the caller, who closes it. A failure is
  // recorded but does not stop the test, since gtest's ASSERT macros need a void function; the
  // handle returned is then whatever the call left, starting from null.
  HKEY Create(HKEY root, const char16_t* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    DWORD d = 0;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, access, nullptr, &key, &d), ERROR_SUCCESS);
    if (disposition) *disposition = d;
    return key;
  }

  // Spells out UTF-16 text low byte first, as REG_SZ data is passed: u"К" (U+041A) gives 1A 04.
  // The terminator adds two zero bytes, and leaving it out lets a test store text without one.
  static std::vector<BYTE> Bytes(const std::u16string& s, bool terminator) {
    std::vector<BYTE> b;
    for (char16_t c : s) {
      b.push_back(static_cast<BYTE>(c & 0xFF));
      b.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminator) b.insert(b.end(), {0, 0});
    return b;
  }

  // Asks for the size with a null buffer, then reads into a buffer of that size. A missing value
  // and an empty one both come back as an empty vector, so a test that must tell them apart calls
  // RegQueryValueExW itself.
  static std::vector<BYTE> Query(HKEY key, const char16_t* name, DWORD* type = nullptr) {
    DWORD size = 0;
    DWORD t = 0;
    if (RegQueryValueExW(key, name, nullptr, &t, nullptr, &size) != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(size);
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &t, data.data(), &size), ERROR_SUCCESS);
    if (type) *type = t;
    return data;
  }

  // Must stay above home_: members are built in declaration order and home_ takes its path from
  // dir_. Destruction runs the other way, so home_ ends while the folder object still lives.
  TempDir dir_;
  ostest::ProgramHome home_{dir_.Native()};
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile) {
  DWORD disposition = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Dravolt\\Kestrom\\ExePath", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  std::vector<BYTE> text = Bytes(u"\\home\\u\\fwr\\fellwayrover", true);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())), ERROR_SUCCESS);
  const BYTE bin[] = {1, 2, 0xFF, 0};
  ASSERT_EQ(RegSetValueExW(key, u"Blob", 0, REG_BINARY, bin, sizeof bin), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_TRUE(dir_.Exists("registry.txt"));
  EXPECT_FALSE(dir_.Exists("registry.txt_"));

  // Keys and value names ignore case; what was written comes back byte for byte.
  HKEY again = nullptr;
  // The key was created with a leading backslash and is opened without one, so both forms must
  // name the same key.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\DRAVOLT\\kestrom\\exepath", 0, KEY_READ, &again),
            ERROR_SUCCESS);
  DWORD type = 0;
  // The value was set under a null name and is read under an empty one; both mean the key's
  // default value.
  EXPECT_EQ(Query(again, u"", &type), text);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(Query(again, u"BLOB", &type), std::vector<BYTE>(bin, bin + sizeof bin));
  EXPECT_EQ(type, REG_BINARY);
  RegCloseKey(again);

  // Intermediate keys exist; the spelling of creation is kept.
  DWORD d2 = 0;
  HKEY parent = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\dravolt", KEY_ALL_ACCESS, &d2);
  EXPECT_EQ(d2, REG_OPENED_EXISTING_KEY);
  RegCloseKey(parent);
  EXPECT_NE(dir_.Read("registry.txt").find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Dravolt\\Kestrom\\ExePath]"),
            std::string::npos);
}

TEST_F(RegistryTest, TextFormKeepsEveryValueExactly) {
  HKEY key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Kestrom");
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Each entry strains the text form in its own way. The lone surrogate is not valid UTF-16, and
  // the odd size holds one byte, which is not even a whole character. The inner NUL needs the
  // explicit length 3, or the string would end after "a"; with its terminator it takes 8 bytes.
  const std::vector<Case> cases = {
      {u"quotes", REG_SZ, Bytes(u"a \"b\" \\c\\ \r\n\t\x01 \x7f", true)},
      {u"cyrillic", REG_SZ, Bytes(u"Карта Ёё", true)},
      {u"pair", REG_SZ, Bytes(u"\U0001F600", true)},
      {u"lone surrogate", REG_SZ, Bytes(std::u16string(1, u'\xD800') + u"x", true)},
      {u"no terminator", REG_SZ, Bytes(u"abc", false)},
      {u"inner nul", REG_SZ, Bytes(std::u16string(u"a\0b", 3), true)},
      {u"odd size", REG_SZ, {0x41}},
      {u"empty binary", REG_BINARY, {}},
      {u"dword", REG_DWORD, {0x2A, 0, 0, 0}},
      {u"name \"with\" = and \\", REG_BINARY, {7}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS);
  }
  RegCloseKey(key);
  HKEY read = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Kestrom", 0, KEY_READ, &read), ERROR_SUCCESS);
  for (const Case& c : cases) {
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueExW(read, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.data.size());
    // Query gives an empty vector for a missing value too, so for empty data the status and size
    // checked above are the real test.
    if (!c.data.empty()) {
      EXPECT_EQ(Query(read, c.name), c.data);
    }
  }
  RegCloseKey(read);
}

TEST_F(RegistryTest, QueryRules) {
  HKEY key = Create(HKEY_CURRENT_USER, u"ControlPanel\\Kestrom");
  const BYTE data[] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, data, 8), ERROR_SUCCESS);
  BYTE out[8] = {};
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, out, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  // The value starts with 1, so a 0 here shows that the short buffer was not partly filled: 4
  // bytes were offered, 8 are reported as needed.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, out, &size), ERROR_FILE_NOT_FOUND);
  // A later write replaces the value under its first spelling.
  ASSERT_EQ(RegSetValueExW(key, u"V", 0, REG_BINARY, data, 2), ERROR_SUCCESS);
  // The size goes in as the buffer's capacity and comes out as the data's length, so it is set
  // again before the next read.
  size = 8;
  EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, out, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(RegDeleteValueW(key, u"v"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, out, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, data, 1), ERROR_INVALID_HANDLE);

  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);

  HKEY readOnly = nullptr;
  // The key itself can be written, as the steps above show; it is the access asked for at this
  // open that refuses the write.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Kestrom", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(readOnly, u"w", 0, REG_BINARY, data, 1), ERROR_ACCESS_DENIED);
  RegCloseKey(readOnly);
}

TEST_F(RegistryTest, DamagedFileLoadsWhatCanBeRead) {
  // Mixes line endings and good lines with broken ones. In hex(4) the number is the value type,
  // here REG_DWORD, while plain text uses the sz: form and @ stands for the default value.
  dir_.Write("registry.txt",
             "; hand edited\n"
             "\"orphan\"=hex:01\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\r\n"
             "\"good\"=hex:0a,0b\r\n"
             "\"bad hex\"=hex:0g\n"
             "\"unterminated=sz:\"x\n"
             "garbage line\n"
             "@=sz:\"default\"\n"
             "[HKEY_NOWHERE\\X]\n"
             "\"lost\"=hex:01\n"
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\B\n"
             "\"also lost\"=hex:01\n"
             "[HKEY_CURRENT_USER\\P]\n"
             "\"ok\"=hex(4):01,00,00,00\n"
             "\"cut\"=sz:\"abc");
  HKEY a = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", 0, KEY_READ, &a), ERROR_SUCCESS);
  EXPECT_EQ(Query(a, u"good"), (std::vector<BYTE>{0x0A, 0x0B}));
  EXPECT_EQ(Query(a, u""), Bytes(u"default", true));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(a, u"bad hex", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // An unknown root or an unclosed header must still end the section before it; otherwise "lost"
  // and "also lost" would land in SOFTWARE\A.
  EXPECT_EQ(RegQueryValueExW(a, u"lost", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(a, u"also lost", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(a);
  HKEY p = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"P", 0, KEY_READ, &p), ERROR_SUCCESS);
  DWORD type = 0;
  EXPECT_EQ(Query(p, u"ok", &type), (std::vector<BYTE>{1, 0, 0, 0}));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(RegQueryValueExW(p, u"cut", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(p);
  // Writing keeps what could be read.
  HKEY w = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A");
  const BYTE one = 1;
  ASSERT_EQ(RegSetValueExW(w, u"new", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
  EXPECT_EQ(Query(w, u"good"), (std::vector<BYTE>{0x0A, 0x0B}));
  RegCloseKey(w);
}

// A link planted at the registry's temporary name is removed, not written
// through, and the registry file itself stays a plain file.
TEST_F(RegistryTest, PlantedLinkAtTheTemporaryNameIsNotFollowed) {
  TempDir outside;
  outside.Write("victim.txt", "outside");
  const std::string link = dir_.Native("registry.txt_");
  ASSERT_EQ(::symlink(outside.Native("victim.txt").c_str(), link.c_str()), 0);
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A");
  const BYTE one = 1;
  ASSERT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(outside.Read("victim.txt"), "outside");
  EXPECT_FALSE(dir_.Exists("registry.txt_"));
  struct stat st;
  // lstat looks at the name itself, where stat would follow a link and report the plain file
  // behind it.
  ASSERT_EQ(::lstat(dir_.Native("registry.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(RegistryTest, UnwritableFolderReportsCantWrite) {
  // The folder is never made, so the file cannot be written. Creating the key already has to
  // report this, before any value is set, and must leave the handle null.
  setenv("FWR_HOME", (dir_.Native() + "/missing-folder").c_str(), 1);
  ResetProgramPath();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(key, nullptr);
}

}  // namespace
