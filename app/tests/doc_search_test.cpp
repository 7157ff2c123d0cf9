// The search for map sets over the storage roots.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/tests/app_test_util.h"

using namespace apptest;

namespace {

// Searches one root into a fresh list and returns the paths as plain strings, in the order found,
// so that a test can compare order as well as content.
std::vector<std::u16string> Find(const std::string& root, const WCHAR* name = u"config.cdf") {
  std::vector<CString> list;
  FindConfigFiles(&list, Sys(root).c_str(), u"", u"*.*", name);
  std::vector<std::u16string> out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

// The expected paths follow the byte order of names, files and folders together: "1", "A" and "B"
// come before the root's own "config.cdf". The file name matches without regard to case, yet the
// path keeps the spelling on the disk.
TEST(FindConfigFiles, NamesDepthHiddenFoldersAndLinks) {
  TempFolder tmp;
  const std::string r = tmp.path;
  WriteText(r + "/config.cdf", "x");
  WriteText(r + "/A/CONFIG.CDF", "x");
  WriteText(r + "/A/config.cdf.bak", "x");
  WriteText(r + "/B/c/config.cdf", "x");
  WriteText(r + "/.git/config.cdf", "x");
  WriteText(r + "/1/2/3/4/5/6/config.cdf", "x");    // six levels down: found
  WriteText(r + "/1/2/3/4/5/6/7/config.cdf", "x");  // seven: not
  // Following "up" would lead back to the root, and following "linkA" would list A/CONFIG.CDF a
  // second time.
  ASSERT_EQ(::symlink(r.c_str(), (r + "/B/up").c_str()), 0);
  ASSERT_EQ(::symlink((r + "/A").c_str(), (r + "/linkA").c_str()), 0);
  const std::vector<std::u16string> expected = {
      Sys(r + "/1/2/3/4/5/6/config.cdf"),
      Sys(r + "/A/CONFIG.CDF"),
      Sys(r + "/B/c/config.cdf"),
      Sys(r + "/config.cdf"),
  };
  EXPECT_EQ(Find(r), expected);
  // A root given with its separator gives the same paths.
  std::vector<CString> list;
  FindConfigFiles(&list, (Sys(r) + u"\\").c_str(), u"", u"*.*", u"config.cdf");
  EXPECT_EQ(list.size(), expected.size());
  // Results are appended.
  FindConfigFiles(&list, Sys(r + "/B").c_str(), u"", u"*.*", u"config.cdf");
  // B adds just c/config.cdf, so four paths become five.
  EXPECT_EQ(list.size(), expected.size() + 1);
}

TEST(FindConfigFiles, PathsBeyondTheLimitAreSkipped) {
  TempFolder tmp;
  std::string deep = tmp.path;
  while (deep.size() < 250) deep += "/abcdefghij";
  WriteText(deep + "/config.cdf", "x");
  WriteText(tmp.path + "/near/config.cdf", "x");
  // "abcdefghij" sorts before "near", so the search has to carry on after the long branch yields
  // nothing.
  EXPECT_EQ(Find(tmp.path), std::vector<std::u16string>{Sys(tmp.path + "/near/config.cdf")});
}

TEST(FindConfigFiles, MissingRootFindsNothing) {
  EXPECT_TRUE(Find("/nonexistent-fwr-root").empty());
  std::vector<CString> list;
  // A null root adds nothing, and a null list must simply be tolerated.
  FindConfigFiles(&list, nullptr, u"", u"*.*", u"config.cdf");
  FindConfigFiles(nullptr, u"\\tmp", u"", u"*.*", u"config.cdf");
  EXPECT_TRUE(list.empty());
}

// When FWR_STORAGE is set, its absolute entries alone are the roots; when unset, the program
// folder comes first and then HOME.
TEST(StorageRoots, FromTheEnvironment) {
  struct Case {
    const char* storage;  // null: unset
    const char* home;
    std::vector<std::u16string> roots;
  } cases[] = {
      {"/a:/b/c", "/h", {u"\\a", u"\\b\\c"}},
      {"/a:relative::/a", "/h", {u"\\a"}},  // relative and repeated entries dropped
      {nullptr, "/h", {u"\\prog", u"\\h"}},
      {nullptr, "/prog", {u"\\prog"}},
  };
  TempFolder tmp;
  const std::string prog = tmp.path;
  ::setenv("FWR_HOME", prog.c_str(), 1);
  ResetProgramPath();
  const char* oldHome = std::getenv("HOME");
  // Copied, because the pointer from getenv may not survive the setenv calls below.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  for (const Case& c : cases) {
    if (c.storage != nullptr) {
      ::setenv("FWR_STORAGE", c.storage, 1);
    } else {
      ::unsetenv("FWR_STORAGE");
    }
    // "/prog" stands for the temporary program folder, whose name is known only at run time. As
    // HOME it makes both roots equal, and one is expected.
    const std::string home = std::string(c.home) == "/prog" ? prog : c.home;
    ::setenv("HOME", home.c_str(), 1);
    std::vector<std::u16string> expected;
    for (const std::u16string& r : c.roots) {
      expected.push_back(r == u"\\prog" ? Sys(prog) : r);
    }
    std::vector<std::u16string> got;
    for (const CString& s : GetStorageRoots()) got.push_back(s.str());
    // The program folder may come with its separator.
    for (std::u16string& g : got) {
      // The size check keeps a lone "\" from becoming empty.
      if (g.size() > 1 && g.back() == u'\\') g.pop_back();
    }
    EXPECT_EQ(got, expected) << (c.storage != nullptr ? c.storage : "(unset)");
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  ::unsetenv("FWR_STORAGE");
  ::unsetenv("FWR_HOME");
  // Comes after FWR_HOME is unset, so that later tests do not keep this test's folder.
  ResetProgramPath();
}

}  // namespace
