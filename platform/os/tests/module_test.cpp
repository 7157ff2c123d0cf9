/*
 * Checks where the program believes it lives: in the folder named by FWR_HOME, or else in that of
 * the running executable. The path is remembered once found, so each test changes the variable
 * first and then calls ResetProgramPath.
 */
#include "platform/os/module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/os/path.h"
#include "platform/os/tests/os_fixtures.h"

namespace {

class ModuleTest : public ::testing::Test {
 protected:
  // The executable's name without its folder. readlink adds no terminator, so the string is built
  // from the returned length, and a failure gives an empty name.
  static std::string ExeName() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.substr(exe.find_last_of('/') + 1);
  }

  // Restores FWR_HOME after the test, whatever the test set.
  ostest::ProgramHome home_;
};

TEST_F(ModuleTest, HomeGivesTheFolderInTheSystemsForm) {
  setenv("FWR_HOME", "/home/u/fwr/", 1);
  ResetProgramPath();
  WCHAR buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  std::u16string expected = u"\\home\\u\\fwr\\" + SystemPathFromNative(ExeName());
  EXPECT_EQ(std::u16string(buf), expected);
  EXPECT_EQ(n, expected.size());
  EXPECT_EQ(ProgramFolderNative(), "/home/u/fwr/");
}

TEST_F(ModuleTest, WithoutHomeTheExecutablesFolder) {
  unsetenv("FWR_HOME");
  ResetProgramPath();
  char exe[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(len, 0);
  WCHAR buf[MAX_PATH * 4];
  ASSERT_GT(GetModuleFileNameW(nullptr, buf, MAX_PATH * 4), 0u);
  EXPECT_EQ(std::u16string(buf), SystemPathFromNative(std::string(exe, static_cast<std::size_t>(len))));
}

TEST_F(ModuleTest, RelativeHomeIsMadeAbsolute) {
  setenv("FWR_HOME", "rel/dir", 1);
  ResetProgramPath();
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(ProgramFolderNative(), std::string(cwd) + "/rel/dir/");
}

TEST_F(ModuleTest, ShortBufferIsCutAndTerminated) {
  setenv("FWR_HOME", "/home/u/fwr", 1);
  ResetProgramPath();
  WCHAR buf[8];
  // Seven characters and the terminator fill the eight units. A cut path returns the buffer size,
  // not the length of the text.
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 8), 8u);
  EXPECT_EQ(std::u16string(buf), u"\\home\\u");
  EXPECT_EQ(GetModuleFileNameW(nullptr, buf, 0), 0u);
  HMODULE other = reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x1234));
  EXPECT_EQ(GetModuleFileNameW(other, buf, 8), 0u);
}

}  // namespace
