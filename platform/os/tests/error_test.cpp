/*
 * Checks the error layer: the mapping from errno to system codes, the last-error value, which
 * belongs to a thread, and the text for a code. The last-error checks depend on call order,
 * because a later SetLastError or SetLastErrorFromErrno replaces the value that GetLastError
 * returns.
 */
#include "platform/os/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

namespace {

TEST(ErrorFromErrno, Table) {
  struct Case {
    int err;
    DWORD code;
  };
  const Case cases[] = {
      {0, ERROR_SUCCESS},
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EEXIST, ERROR_ALREADY_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},
      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
      {EBADF, ERROR_INVALID_HANDLE},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EIO, ERROR_GEN_FAILURE},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.code) << c.err;
}

TEST(LastError, BelongsToTheThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // Starts at 1, so reading ERROR_SUCCESS below proves that the thread stored its own value.
  DWORD other = 1;
  std::thread t([&] {
    other = GetLastError();
    SetLastError(ERROR_DISK_FULL);
  });
  t.join();
  EXPECT_EQ(other, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  errno = ENOENT;
  EXPECT_EQ(SetLastErrorFromErrno(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FormatSystemMessage, TextFitsOrNothing) {
  WCHAR buf[256];
  DWORD n = FormatSystemMessage(ERROR_FILE_NOT_FOUND, buf, 256);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::u16string(buf), u"The file was not found.");
  EXPECT_EQ(n, std::u16string(buf).size());
  // Unknown code or a buffer too small: 0 and an empty buffer.
  EXPECT_EQ(FormatSystemMessage(0xDEADu, buf, 256), 0u);
  EXPECT_EQ(buf[0], 0);
  // The text has 23 characters and cannot fit in five units. The x filling shows that only the
  // first unit is overwritten, with the terminator.
  WCHAR small[5] = {u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(FormatSystemMessage(ERROR_FILE_NOT_FOUND, small, 5), 0u);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[1], u'x');
  EXPECT_EQ(FormatSystemMessage(ERROR_FILE_NOT_FOUND, nullptr, 0), 0u);
}

}  // namespace
