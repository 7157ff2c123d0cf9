// Named mutexes as lock files in the runtime folder, and that folder's
// safety checks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/os/mutex.h"
#include "platform/os/tests/os_fixtures.h"

namespace {

// Points FWR_RUNTIME_DIR at "run" inside a fresh temporary folder, so the lock files of a test
// never meet those of a running program. "run" is not created here.
class MutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("FWR_RUNTIME_DIR");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    saved_ = old != nullptr ? old : "";
    hadOld_ = old != nullptr;
    ::setenv("FWR_RUNTIME_DIR", dir_.Native("run").c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) {
      ::setenv("FWR_RUNTIME_DIR", saved_.c_str(), 1);
    } else {
      ::unsetenv("FWR_RUNTIME_DIR");
    }
  }
  ostest::TempDir dir_;
  std::string saved_;
  // Tells an unset variable from an empty one, since saved_ is empty in both cases.
  bool hadOld_ = false;
};

TEST_F(MutexTest, TheFirstHandleOwnsTheNameUntilItIsClosed) {
  HANDLE first = CreateMutexW(nullptr, FALSE, u"brel24_06_1999");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(dir_.Mode("run"), 0700u);
  EXPECT_TRUE(dir_.Exists("run/brel24_06_1999.lock"));
  HANDLE second = CreateMutexW(nullptr, FALSE, u"brel24_06_1999");
  // A taken name still yields a valid handle. Only the last error tells the caller that another
  // handle owns the name, and this handle has to be closed too.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(CloseHandle(second));
  // Another name is free.
  HANDLE other = CreateMutexW(nullptr, FALSE, u"other");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(other);
  EXPECT_TRUE(CloseHandle(first));
  HANDLE again = CreateMutexW(nullptr, FALSE, u"brel24_06_1999");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
  EXPECT_FALSE(CloseHandle(again));
}

TEST_F(MutexTest, AnUnnamedMutexBelongsToThisProcessAlone) {
  HANDLE a = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE b = CreateMutexW(nullptr, FALSE, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // Not even the runtime folder is made when there is no name.
  EXPECT_TRUE(dir_.List().empty());
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(MutexTest, NamesCannotLeaveTheFolder) {
  struct Case {
    const char16_t* name;
    const char* file;
  };
  // Characters such as separators and spaces are written as % and the hex value of their UTF-8
  // bytes, so "Ж" becomes %D0%96. A leading dot is encoded as well, while later dots stay: ".."
  // gives "%2E." and then ".lock".
  const Case cases[] = {
      {u"brel24_06_1999", "brel24_06_1999.lock"},
      {u"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd.lock"},
      {u"a\\b c", "a%5Cb%20c.lock"},
      {u"..", "%2E..lock"},
      {u"Ж", "%D0%96.lock"},
  };
  for (const Case& c : cases) EXPECT_EQ(MutexFileName(c.name), c.file);
  HANDLE h = CreateMutexW(nullptr, FALSE, u"../escape");
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(dir_.Exists("escape.lock"));
  EXPECT_TRUE(dir_.Exists("run/%2E.%2Fescape.lock"));
  CloseHandle(h);
}

TEST_F(MutexTest, AFolderThatIsALinkOrAFileIsRefused) {
  dir_.MakeDir("real");
  ASSERT_EQ(::symlink(dir_.Native("real").c_str(), dir_.Native("link").c_str()), 0);
  ::setenv("FWR_RUNTIME_DIR", dir_.Native("link").c_str(), 1);
  // The link leads to a real folder and is refused all the same. An empty result means that there
  // is no usable folder, and CreateMutexW then returns null.
  EXPECT_EQ(RuntimeFolderNative(), "");
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"x"), nullptr);
  dir_.Write("file", "x");
  ::setenv("FWR_RUNTIME_DIR", dir_.Native("file").c_str(), 1);
  EXPECT_EQ(RuntimeFolderNative(), "");
  ::setenv("FWR_RUNTIME_DIR", (dir_.Native("run") + "//").c_str(), 1);
  // Trailing slashes are dropped from the result.
  EXPECT_EQ(RuntimeFolderNative(), dir_.Native("run"));
}

}  // namespace
