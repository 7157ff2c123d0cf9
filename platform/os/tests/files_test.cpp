/*
 * Runs the file, folder, search and mapping calls on real files in a temporary folder and compares
 * results together with the last error. Each test gets its own FilesTest, whose TempDir makes the
 * folder and removes it at the end. Contents are mostly prepared and checked through TempDir,
 * which uses streams and POSIX calls, so a fault in the calls under test does not hide itself. P
 * turns a relative name into the system form the calls take. The last error has to be read before
 * the next call that may replace it.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/handles.h"
#include "platform/os/mapping.h"
#include "platform/os/tests/os_fixtures.h"
#include "platform/text/utf.h"

namespace {

using ostest::TempDir;

class FilesTest : public ::testing::Test {
 protected:
  std::u16string P(const std::string& rel) const { return dir_.Sys(rel); }

  // The caller closes the returned handle. On failure the result is INVALID_HANDLE_VALUE, and the
  // last error is left for the test to read.
  HANDLE Open(const std::string& rel, DWORD access, DWORD share, DWORD disposition) const {
    return CreateFileW(P(rel).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  std::string ReadAll(HANDLE h) const {
    std::string out;
    char buf[64];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
    return out;
  }

  TempDir dir_;
};

TEST_F(FilesTest, DispositionsOnExistingAndMissingFiles) {
  struct Case {
    const char* name;
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;        // last error after the call
    const char* after;  // content afterwards ("-" for no file)
  };
  const Case cases[] = {
      {"create-new-missing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {"create-new-existing", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {"create-always-missing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"create-always-existing", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {"open-existing-missing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {"open-existing-existing", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {"open-always-missing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {"open-always-existing", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate-existing-missing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
      {"truncate-existing-existing", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row uses its own file name, so a row with exists false meets a name that no earlier row
    // has created.
    if (c.exists) dir_.Write(c.name, "old");
    HANDLE h = Open(c.name, GENERIC_WRITE, FILE_SHARE_READ, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    // Read before CloseHandle, so the value comes from the open. A plain success has to clear an
    // older error: create-always-missing expects ERROR_SUCCESS right after create-new-existing
    // ended with ERROR_FILE_EXISTS. CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and
    // still report ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    // A missing file needs its own mark, because TempDir::Read returns an empty string both for an
    // empty file and for none.
    if (std::string(c.after) == "-") {
      EXPECT_FALSE(dir_.Exists(c.name));
    } else {
      EXPECT_EQ(dir_.Read(c.name), c.after);
    }
  }
}

TEST_F(FilesTest, MissingFolderIsAMissingPath) {
  HANDLE h = Open("nowhere/file.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  // The folder itself is missing here. A missing file in an existing folder gives
  // ERROR_FILE_NOT_FOUND instead, as the table above expects.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
  HANDLE h = Open("data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  EXPECT_EQ(GetFileSize(h, nullptr), 11u);
  // The write left the position at 11. Going back to 6 skips "hello " and leaves the five bytes of
  // "world" to read.
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, 5, &done, nullptr));
  EXPECT_EQ(std::string(buf, done), "world");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(h, buf, 5, &done, nullptr));
  EXPECT_EQ(done, 0u);
  // Counted from the end, 11 - 5 = 6; the next move is relative to that, 6 + 2 = 8.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 8u);
  // Before the start: refused, position kept.
  EXPECT_EQ(SetFilePointer(h, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A move by 0 from the current position changes nothing and returns where the handle stands.
  EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 8u);
  // SetEndOfFile cuts at the current position, so the seek to 5 decides that "hello" is what
  // remains.
  EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
  EXPECT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(dir_.Read("data.bin"), "hello");
}

TEST_F(FilesTest, AccessIsEnforcedPerHandle) {
  dir_.Write("a.txt", "abc");
  HANDLE r = Open("a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  // A nonzero start shows that the refused write sets the count to 0 rather than leaving it alone.
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(r, "x", 1, &done, nullptr));
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(r);
  HANDLE w = Open("a.txt", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  char c;
  EXPECT_FALSE(ReadFile(w, &c, 1, &done, nullptr));
  CloseHandle(w);
  // Opening for writing with OPEN_EXISTING does not empty the file, and the refused write added
  // nothing.
  EXPECT_EQ(dir_.Read("a.txt"), "abc");
}

TEST_F(FilesTest, InvalidHandlesFailCleanly) {
  DWORD done = 5;
  char buf[4];
  HANDLE madeUp = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x12345670));
  // The last entry is the address of this test's own buffer: pointing at readable memory does not
  // make a value a handle.
  const HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, madeUp, reinterpret_cast<HANDLE>(buf)};
  for (HANDLE h : bad) {
    EXPECT_FALSE(ReadFile(h, buf, 1, &done, nullptr));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WriteFile(h, buf, 1, &done, nullptr));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(h));
  }
  // A closed handle is refused, also after its slot was taken again.
  dir_.Write("f", "x");
  HANDLE h = Open("f", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  HANDLE again = Open("f", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  // The new handle must differ from the closed one, or a stale copy of h would reach the file
  // opened as again.
  EXPECT_NE(again, h);
  EXPECT_FALSE(ReadFile(h, buf, 1, &done, nullptr));
  EXPECT_TRUE(ReadFile(again, buf, 1, &done, nullptr));
  EXPECT_EQ(done, 1u);
  CloseHandle(again);
}

TEST_F(FilesTest, SharingBetweenHandles) {
  dir_.Write("s.txt", "abc");
  struct Case {
    const char* name;
    DWORD firstAccess, firstShare, secondAccess, secondShare;
    bool opens;
  };
  // Sharing is checked both ways: the first handle's share must allow the second's access, and the
  // second's share must allow the access already open. In "reader not sharing with open reader"
  // the first handle would allow the read, but the second shares nothing while a reader is open,
  // so it is refused.
  const Case cases[] = {
      {"readers sharing read", GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {"writer after reader sharing read only", GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {"writer after reader sharing write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE,
       FILE_SHARE_READ, true},
      {"reader after exclusive writer", GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"reader not sharing with open reader", GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, 0, false},
      {"second writer", GENERIC_WRITE, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE a = Open("s.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    HANDLE b = Open("s.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.opens);
    if (b == INVALID_HANDLE_VALUE) {
      // Must come before CloseHandle(a), which may set the last error itself.
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    } else {
      CloseHandle(b);
    }
    CloseHandle(a);
  }
  // Once closed, the file is free again.
  HANDLE w = Open("s.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  // With share 0 a handle left open by the loop would block this open, so success shows that
  // closing gave up the sharing claims.
  EXPECT_NE(w, INVALID_HANDLE_VALUE);
  CloseHandle(w);
}

TEST_F(FilesTest, ReadOnlyAttribute) {
  dir_.Write("ro.txt", "keep");
  std::u16string p = P("ro.txt");
  EXPECT_EQ(GetFileAttributesW(p.c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  // The attribute is kept in the file's mode: read-only means that owner, group and others all
  // lack the write bit.
  EXPECT_EQ(dir_.Mode("ro.txt") & 0222, 0u);
  // Archive is accepted, not kept.
  EXPECT_EQ(GetFileAttributesW(p.c_str()), FILE_ATTRIBUTE_READONLY);
  // Refused even for a process that runs as root.
  EXPECT_EQ(Open("ro.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // CREATE_ALWAYS would empty the file, so the refusal has to come before any truncation; the
  // content check below confirms it.
  EXPECT_EQ(Open("ro.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(p.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir_.Read("ro.txt"), "keep");
  HANDLE r = Open("ro.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(r, INVALID_HANDLE_VALUE);
  CloseHandle(r);
  // Clearing the attribute gives the owner's write bit back, and only then does DeleteFileW accept
  // the file.
  ASSERT_TRUE(SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_NE(dir_.Mode("ro.txt") & 0200, 0u);
  EXPECT_TRUE(DeleteFileW(p.c_str()));
  EXPECT_FALSE(dir_.Exists("ro.txt"));
  EXPECT_EQ(GetFileAttributesW(p.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, FoldersAndTheirAttributes) {
  std::u16string p = P("Folder");
  EXPECT_TRUE(CreateDirectoryW(p.c_str(), nullptr));
  EXPECT_EQ(GetFileAttributesW(p.c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // The same folder under another case exists already.
  EXPECT_FALSE(CreateDirectoryW(P("FOLDER").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last part of a path is created. The parent "a" does not exist, so the call fails
  // instead of making both folders.
  EXPECT_FALSE(CreateDirectoryW(P("a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A folder is not a file.
  EXPECT_EQ(Open("Folder", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileW(p.c_str()));
  dir_.Write("Folder/x", "1");
  EXPECT_FALSE(RemoveDirectoryW(p.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // The reverse holds too: a file cannot be removed as a folder.
  EXPECT_FALSE(RemoveDirectoryW(P("Folder/x").c_str()));
  // Case is ignored in the folder part as well as in the file name, so "folder/X" reaches
  // "Folder/x". The file has to go first, because RemoveDirectoryW takes only an empty folder.
  ASSERT_TRUE(DeleteFileW(P("folder/X").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(P("FOLDER").c_str()));
  EXPECT_FALSE(dir_.Exists("Folder"));
}

TEST_F(FilesTest, MoveFailsOnAnExistingTarget) {
  dir_.Write("a.txt", "A");
  dir_.Write("b.txt", "B");
  dir_.Write("Set.txt", "S");
  struct Case {
    const char* from;
    const char* to;
  };
  // The last two targets differ from an existing file only in case. On a case-sensitive disk they
  // would be free names, so the move must look for a match that ignores case.
  const Case cases[] = {{"a.txt", "b.txt"}, {"a.txt", "B.TXT"}, {"b.txt", "SET.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_FALSE(MoveFileW(P(c.from).c_str(), P(c.to).c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }
  // The refused moves changed nothing. TempDir::List sorts by byte value, which puts capitals
  // before small letters.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"Set.txt", "a.txt", "b.txt"}));
  EXPECT_TRUE(MoveFileW(P("a.txt").c_str(), P("c.txt").c_str()));
  EXPECT_EQ(dir_.Read("c.txt"), "A");
  EXPECT_FALSE(MoveFileW(P("a.txt").c_str(), P("d.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // Changing only the case of a name renames it.
  EXPECT_TRUE(MoveFileW(P("c.txt").c_str(), P("C.TXT").c_str()));
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"C.TXT", "Set.txt", "b.txt"}));
}

// The target "SET.TXT" is matched to "set.txt" on disk. The new content takes over that entry with
// its old spelling, and no second file differing only in case appears.
TEST_F(FilesTest, ReplaceKeepsTheTargetsSpellingOnDisk) {
  dir_.Write("set.txt", "old");
  dir_.Write("SET.TXT_", "new");
  ASSERT_TRUE(
      MoveFileExW(P("SET.TXT_").c_str(), P("SET.TXT").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
  EXPECT_EQ(dir_.Read("set.txt"), "new");
  // A read-only target is refused; the caller clears it first.
  dir_.Write("next_", "2");
  dir_.Write("next", "1");
  ASSERT_TRUE(SetFileAttributesW(P("next").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(MoveFileExW(P("next_").c_str(), P("next").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The refusal leaves the old content in place.
  EXPECT_EQ(dir_.Read("next"), "1");
}

TEST_F(FilesTest, CopyFile) {
  dir_.Write("src", "content");
  // TRUE as the last argument means that the copy fails if the target exists.
  EXPECT_TRUE(CopyFileW(P("src").c_str(), P("dst").c_str(), TRUE));
  EXPECT_EQ(dir_.Read("dst"), "content");
  dir_.Write("src", "changed");
  EXPECT_FALSE(CopyFileW(P("src").c_str(), P("DST").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileW(P("src").c_str(), P("DST").c_str(), FALSE));
  // "DST" was resolved to the existing "dst", which was overwritten instead of gaining a sibling.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"dst", "src"}));
  EXPECT_EQ(dir_.Read("dst"), "changed");
  EXPECT_FALSE(CopyFileW(P("none").c_str(), P("x").c_str(), FALSE));
  // A missing source must be noticed before the target is made, or an empty "x" would stay behind.
  EXPECT_FALSE(dir_.Exists("x"));
}

// Returns the matching names in the order the search delivers them, so callers compare the order
// too. A search that cannot start gives an empty list, and the caller cannot tell from it why.
std::vector<std::string> FindAll(const std::u16string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(pattern.c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled data with the first match, so the name is taken before
  // FindNextFileW overwrites it.
  do {
    names.push_back(Utf16ToUtf8(data.cFileName));
  } while (FindNextFileW(h, &data));
  // Tells the normal end of the list from a search that broke off, and is read before FindClose
  // can change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

TEST_F(FilesTest, FindPatterns) {
  dir_.Write("b.cdf", "12345");
  dir_.Write("A.CDF", "");
  dir_.Write("readme", "");
  dir_.Write("set.txt", "");
  dir_.MakeDir("layer1");
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names names;
  };
  // "*.*" also finds names without a dot, such as "readme" and "layer1". Matching ignores case in
  // both directions: "*.cdf" finds "A.CDF", and "?.CDF" finds "b.cdf", with "?" standing for one
  // character.
  const Case cases[] = {
      {"*", Names{"A.CDF", "b.cdf", "layer1", "readme", "set.txt"}},
      {"*.*", Names{"A.CDF", "b.cdf", "layer1", "readme", "set.txt"}},
      {"*.cdf", Names{"A.CDF", "b.cdf"}},
      {"?.CDF", Names{"A.CDF", "b.cdf"}},
      {"SET.TXT", Names{"set.txt"}},
      {"layer*", Names{"layer1"}},
      {"*.grf", Names{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FindAll(dir_.Sys() + u"\\" + Utf8ToUtf16(c.pattern)), c.names);
  }
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((dir_.Sys() + u"\\b.*").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // "b.*" finds only b.cdf, whose content "12345" is five bytes long.
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  FindClose(h);
  h = FindFirstFileW((dir_.Sys() + u"\\lay*").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);

  EXPECT_EQ(FindFirstFileW((dir_.Sys() + u"\\*.grf").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // The folder "none" is missing, which is reported differently from an existing folder without a
  // match.
  EXPECT_EQ(FindFirstFileW((dir_.Sys() + u"\\none\\*").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A find handle is no file handle, and a file handle no find handle.
  HANDLE f = Open("readme", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(FindNextFileW(f, &data));
  EXPECT_FALSE(FindClose(f));
  // The refused FindClose must not have closed the file, so the handle is still good here.
  EXPECT_TRUE(CloseHandle(f));
}

TEST_F(FilesTest, MappedFileCannotBeTruncated) {
  dir_.Write("layer.dat", "0123456789");
  HANDLE file = CreateFileForMappingW(P("layer.dat").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  // Offset 0 and length 0 map the whole file from its start.
  const char* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The view outlives the handles.
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(std::string(view, 10), "0123456789");
  // The bytes of the view from a point in it to its end; none outside it.
  EXPECT_EQ(MappedBytesAt(view), 10u);
  // The view covers offsets 0 to 9. From offset 9 one byte is left, and offset 10 is already past
  // the end and counts as outside.
  EXPECT_EQ(MappedBytesAt(view + 9), 1u);
  EXPECT_EQ(MappedBytesAt(view + 10), 0u);
  EXPECT_EQ(MappedBytesAt(view - 1), 0u);
  EXPECT_EQ(MappedBytesAt(&file), 0u);
  // The file behind the view, by its path on disk.
  EXPECT_EQ(MappedFileAt(view + 9), dir_.Native() + "/layer.dat");
  EXPECT_EQ(MappedFileAt(view + 10), "");
  EXPECT_EQ(MappedFileAt(&file), "");

  const DWORD truncating[] = {CREATE_ALWAYS, TRUNCATE_EXISTING};
  for (DWORD d : truncating) {
    // Both handles are closed, so it is the view alone that blocks truncation. The file is found
    // under another case, and the error is ERROR_USER_MAPPED_FILE rather than a sharing violation.
    EXPECT_EQ(Open("LAYER.DAT", GENERIC_WRITE, FILE_SHARE_READ, d), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  }
  EXPECT_EQ(dir_.Read("layer.dat"), "0123456789");
  // Writing in place shows in the view at once.
  HANDLE w = Open("layer.dat", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
  // OPEN_ALWAYS keeps the content of an existing file, so a writer is admitted while the view
  // exists.
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SetFilePointer(w, 3, nullptr, FILE_BEGIN), 3u);
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(w, "ab", 2, &done, nullptr));
  // Cutting at 4 would take away bytes that the ten-byte view still shows, so SetEndOfFile has to
  // refuse.
  EXPECT_EQ(SetFilePointer(w, 4, nullptr, FILE_BEGIN), 4u);
  EXPECT_FALSE(SetEndOfFile(w));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_USER_MAPPED_FILE));
  CloseHandle(w);
  // "ab" replaced the two bytes at offsets 3 and 4, and the length is still 10.
  EXPECT_EQ(std::string(view, 10), "012ab56789");

  EXPECT_TRUE(UnmapViewOfFile(view));
  // From here on view serves only as an address to look up; reading through it would touch memory
  // that is no longer mapped.
  EXPECT_EQ(MappedBytesAt(view), 0u);
  EXPECT_EQ(MappedFileAt(view), "");
  EXPECT_FALSE(UnmapViewOfFile(view));
  // With the view gone, the same kind of open that was refused above goes through.
  HANDLE t = Open("layer.dat", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  EXPECT_NE(t, INVALID_HANDLE_VALUE);
  CloseHandle(t);
}

TEST_F(FilesTest, MappingRefusals) {
  dir_.Write("empty", "");
  dir_.Write("data", "abc");
  HANDLE file =
      CreateFileForMappingW(P("empty").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // An empty file has no bytes to map, so the mapping is refused although the file itself opened.
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  CloseHandle(file);

  // Opening for mapping takes read access only; asking for write access as well is refused, even
  // for a file that exists.
  EXPECT_EQ(
      CreateFileForMappingW(P("data").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
      INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileForMappingW(P("missing").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  file = CreateFileForMappingW(P("data").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 4, nullptr), nullptr);  // beyond the file
  // Size 0 takes the file's own length, 3 bytes. That is the limit for the views below, so a view
  // of 4 bytes fails.
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 1, 0), nullptr);  // not on a page boundary
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4), nullptr);
  EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr);  // a file is no mapping
  EXPECT_EQ(CreateFileMappingW(mapping, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace
