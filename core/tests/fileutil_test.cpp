/*
 * Exercises the path, file, cursor and screen helpers. The path tables work on strings alone,
 * while the file tests run real operations in a temporary folder, in the system's path form. File
 * helpers report 0 for success and -1 for failure, but FileExists answers 1 or 0. The cursor and
 * the screen metrics outlive a single call, so those tests set a known state first and put the
 * screen metrics back at the end.
 */
#include "core/fileutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "core/tests/file_fixtures.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/os/files.h"
#include "platform/text/wstr.h"
#include "platform/wm/cursor.h"

namespace {

using file_fixtures::FileTest;
using file_fixtures::ProgramHome;

// A path, a file name put with it and the path that results.
struct PathNameCase {
  const char16_t* path;
  const char16_t* name;
  const char16_t* result;
};

// Everything up to the last separator is kept, of either kind, and the name goes behind it. A
// separator at the front of the name is dropped so that it is not doubled. A path without a
// separator is kept whole, which is how app.exe and x.txt become app.exex.txt.
TEST(ReplaceFileName, Table) {
  const PathNameCase cases[] = {
      {u"\\Program Files\\App\\app.exe", u"setglb.txt", u"\\Program Files\\App\\setglb.txt"},
      {u"\\Program Files\\App\\app.exe", u"\\setglb.txt", u"\\Program Files\\App\\setglb.txt"},
      {u"app.exe", u"x.txt", u"app.exex.txt"},
      {u"/home/u/fwr", u"setglb.txt", u"/home/u/setglb.txt"},
      {u"\\maps\\town\\", u"set.txt", u"\\maps\\town\\set.txt"},
      {u"\\a\\b", u"", u"\\a\\"},
  };
  for (const PathNameCase& c : cases) {
    WCHAR buf[MAX_PATH];
    // The helper edits its buffer in place, so the literal must be copied to writable memory
    // first.
    lstrcpynW(buf, c.path, MAX_PATH);
    EXPECT_EQ(ReplaceFileName(buf, c.name), buf);
    EXPECT_EQ(std::u16string(buf), c.result);
  }
  // The result is cut to the caller's buffer.
  WCHAR small[8];
  lstrcpynW(small, u"\\a\\b", 8);
  // Eight units hold seven characters and the terminator. The folder takes three of them, which
  // leaves room for "long".
  ReplaceFileName(small, u"longname.txt", 8);
  EXPECT_EQ(std::u16string(small), u"\\a\\long");
}

// The result goes to a separate buffer. Unlike ReplaceFileName, a path without a separator adds
// nothing, and the name is then copied as it stands, with its leading separator if it has one.
TEST(JoinPath, Table) {
  const PathNameCase cases[] = {
      {u"\\maps\\town\\config.cdf", u"set.txt", u"\\maps\\town\\set.txt"},
      {u"\\maps\\town\\", u"\\layers.cdf", u"\\maps\\town\\layers.cdf"},
      {u"config.cdf", u"\\set.txt", u"\\set.txt"},
      {u"config.cdf", u"set.txt", u"set.txt"},
      {u"/m/c.cdf", u"soundz", u"/m/soundz"},
  };
  for (const PathNameCase& c : cases) {
    // Old contents make it visible if the helper appends to the buffer or leaves it untouched.
    WCHAR out[MAX_PATH] = u"garbage";
    EXPECT_EQ(JoinPath(c.path, c.name, out), out);
    EXPECT_EQ(std::u16string(out), c.result);
  }
  WCHAR small[6];
  // The folder part fills the five usable characters, so nothing of the name fits.
  JoinPath(u"\\abc\\d", u"efgh", small, 6);
  EXPECT_EQ(std::u16string(small), u"\\abc\\");
}

// The maximum counts characters without the terminator, as a limit of 3 yields "set". Without a
// separator the result is empty, not the whole input, and a separator in the first position does
// not count as one.
TEST(GetFileNamePart, Table) {
  struct Case {
    const char16_t* path;
    int maximum;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"\\maps\\town\\set.txt", 260, u"set.txt"},
      {u"\\maps\\town\\set.txt", 3, u"set"},
      {u"a/b.wav", 260, u"b.wav"},
      {u"set.txt", 260, u""},    // no separator
      {u"\\deb.txt", 260, u""},  // only a separator in the first character
      {u"\\maps\\", 260, u""},
  };
  for (const Case& c : cases) {
    // One unit more than MAX_PATH leaves room for the terminator behind 260 characters.
    WCHAR out[MAX_PATH + 1] = u"garbage";
    GetFileNamePart(c.path, out, c.maximum);
    EXPECT_EQ(std::u16string(out), c.result) << Utf16ToUtf8(c.path);
  }
}

// The name must be a single path component: separators, a colon and an empty name are refused. Two
// dots in a row are refused even inside a name, as in "a..b", while single dots between letters
// are fine.
TEST(IsPlainFileName, Table) {
  struct Case {
    const char16_t* name;
    bool plain;
  };
  const Case cases[] = {
      {u"roads", true},       {u"OBJ.TBL", true},      {u"a.b.c", true},   {u"", false},
      {u".", false},          {u"..", false},          {u"a..b", false},   {u"x/y", false},
      {u"x\\y", false},       {u"..\\obj.tbl", false}, {u"c:x", false},    {u"\\abs.tbl", false},
      {u"/abs.tbl", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << Utf16ToUtf8(c.name);
  EXPECT_FALSE(IsPlainFileName(nullptr));
}

TEST(Extensions, Table) {
  struct Case {
    const char16_t* path;
    const char16_t* extension;  // GetExtension
    const char16_t* setTo;      // argument of SetExtension
    const char16_t* withSet;    // result of SetExtension
    const char16_t* numbered;   // NextNumberedName
  };
  const Case cases[] = {
      {u"\\a\\b.p07", u".p07", u"txt", u"\\a\\b.txt", u"\\a\\b.p08"},
      {u"\\a\\b.txt", u".txt", u".p01", u"\\a\\b.p01", u"\\a\\b.p01"},
      {u"\\a\\b", u"", u"txt", u"\\a\\b.txt", u"\\a\\b.p01"},
      {u"\\a\\b.old", u".old", u".txt", u"\\a\\b.txt", u"\\a\\b.p01"},
      {u"\\a\\b.p99", u".p99", u"x", u"\\a\\b.x", u"\\a\\b.p100"},
      {u"\\a\\b.p", u".p", u"x", u"\\a\\b.x", u"\\a\\b.p01"},
      {u"\\a\\b.p1x", u".p1x", u"x", u"\\a\\b.x", u"\\a\\b.p01"},
      {u"\\a\\b.P05", u".P05", u"x", u"\\a\\b.x", u"\\a\\b.p01"},
      // Only a dot in the last component counts.
      {u"\\maps.v2\\route", u"", u"pmr", u"\\maps.v2\\route.pmr", u"\\maps.v2\\route.p01"},
      {u"\\maps.v2\\route.", u".", u"pmr", u"\\maps.v2\\route.pmr", u"\\maps.v2\\route.p01"},
      {u".profile", u"", u"txt", u".profile.txt", u".profile.p01"},
      {u"\\a\\.profile", u"", u"txt", u"\\a\\.profile.txt", u"\\a\\.profile.p01"},
      {u"a.b/c", u"", u"d", u"a.b/c.d", u"a.b/c.p01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.path));
    WCHAR out[MAX_PATH] = u"garbage";
    GetExtension(c.path, out);
    EXPECT_EQ(std::u16string(out), c.extension);
    WCHAR path[MAX_PATH];
    lstrcpynW(path, c.path, MAX_PATH);
    EXPECT_EQ(SetExtension(path, c.setTo), path);
    EXPECT_EQ(std::u16string(path), c.withSet);
    // This takes the original path, because the local copy already carries the new extension.
    EXPECT_EQ(std::u16string(NextNumberedName(c.path)), c.numbered);
  }
  // A huge number does not overflow.
  EXPECT_EQ(std::u16string(NextNumberedName(u"x.p99999999999")), u"x.p2147483647");
}

// ---------------------------------------------------------------------------

using FileSystemTest = FileTest;

TEST_F(FileSystemTest, AttributesAndForcedDelete) {
  dir_.Write("plain", "x");
  EXPECT_EQ(FileExists(P("plain").c_str()), 1);
  // Names match without regard to case, although the file was written in lower case.
  EXPECT_EQ(FileExists(P("PLAIN").c_str()), 1);
  EXPECT_EQ(FileExists(P("none").c_str()), 0);
  EXPECT_EQ(FileExists(P().c_str()), 1);  // a folder
  EXPECT_EQ(FileExists(u""), 0);
  EXPECT_EQ(FileExists(nullptr), 0);
  // Nothing set: nothing changes.
  mode_t before = dir_.Mode("plain");
  // With no attribute to clear the call still succeeds, and the permission bits must stay exactly
  // as they were.
  EXPECT_EQ(ClearFileAttributes(P("plain").c_str()), 0);
  EXPECT_EQ(dir_.Mode("plain"), before);
  EXPECT_EQ(ClearFileAttributes(P("none").c_str()), -1);
  EXPECT_EQ(ResetFileAttributes(P("none").c_str()), -1);

  ASSERT_TRUE(SetFileAttributesW(P("plain").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ClearFileAttributes(P("plain").c_str()), 0);
  EXPECT_EQ(GetFileAttributesW(P("plain").c_str()), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(SetFileAttributesW(P("plain").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(ResetFileAttributes(P("plain").c_str()), 0);
  EXPECT_EQ(GetFileAttributesW(P("plain").c_str()), FILE_ATTRIBUTE_NORMAL);

  ASSERT_TRUE(SetFileAttributesW(P("plain").c_str(), FILE_ATTRIBUTE_READONLY));
  // The plain delete refuses a read-only file. This shows that the forced delete has to lift the
  // attribute before it can succeed.
  EXPECT_FALSE(DeleteFileW(P("plain").c_str()));
  EXPECT_EQ(DeleteFileForce(P("plain").c_str()), 0);
  EXPECT_FALSE(dir_.Exists("plain"));
  // Force does not hide a missing file: the second delete fails.
  EXPECT_EQ(DeleteFileForce(P("plain").c_str()), -1);
}

TEST_F(FileSystemTest, MoveAndFolders) {
  dir_.Write("a", "1");
  dir_.Write("b", "2");
  // An existing target is not overwritten, and its contents are read back to prove it.
  EXPECT_EQ(MoveFileTo(P("a").c_str(), P("b").c_str()), -1);
  EXPECT_EQ(dir_.Read("b"), "2");
  EXPECT_EQ(MoveFileTo(P("a").c_str(), P("c").c_str()), 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(CreateDir(P("export").c_str()), 0);
  // A name that differs only in case is the same folder, so it cannot be created twice.
  EXPECT_EQ(CreateDir(P("Export").c_str()), -1);
  EXPECT_EQ(MoveFileTo(P("c").c_str(), P("EXPORT\\c").c_str()), 0);
  EXPECT_EQ(dir_.Read("export/c"), "1");
  // A folder that still holds a file is not removed; the file has to be deleted first.
  EXPECT_EQ(RemoveDir(P("export").c_str()), -1);
  EXPECT_EQ(DeleteFileForce(P("export\\c").c_str()), 0);
  EXPECT_EQ(RemoveDir(P("export").c_str()), 0);
  EXPECT_EQ(RemoveDir(P("export").c_str()), -1);
  WCHAR out[4] = u"abc";
  EXPECT_EQ(EmptyPath(out), 0);
  EXPECT_EQ(out[0], 0);
}

TEST_F(FileSystemTest, ProgramFilePath) {
  ProgramHome home(dir_.Native("prog"));
  WCHAR exe[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
  WCHAR out[MAX_PATH];
  ASSERT_EQ(GetProgramFilePath(u"setglb.txt", out, MAX_PATH), 0);
  EXPECT_EQ(std::u16string(out), dir_.Sys("prog") + u"\\setglb.txt");
  // A leading separator in the name is not doubled.
  ASSERT_EQ(GetProgramFilePath(u"\\config.cdf", out, MAX_PATH), 0);
  EXPECT_EQ(std::u16string(out), dir_.Sys("prog") + u"\\config.cdf");
  // A result that does not fit is refused, not cut.
  WCHAR small[8] = u"xxxxxxx";
  EXPECT_EQ(GetProgramFilePath(u"setglb.txt", small, 8), -1);
  // The buffer held text before the call. Its first unit must become the terminator, so that a
  // caller who ignores the return value sees an empty path.
  EXPECT_EQ(small[0], 0);
}

TEST(Cursor, WaitCursorAndRestore) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(wait, nullptr);
  EXPECT_NE(arrow, wait);
  // A known starting cursor makes the handle returned by the first SetWaitCursor predictable.
  SetCursor(arrow);
  HCURSOR previous = SetWaitCursor();
  EXPECT_EQ(previous, arrow);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(GetCursorShape(GetCursor()), 32514);
  // Nested: the inner one restores the wait cursor.
  HCURSOR inner = SetWaitCursor();
  EXPECT_EQ(inner, wait);
  // Calls nest like a stack: each restore gets the handle that its own SetWaitCursor returned, in
  // reverse order.
  RestoreCursor(inner);
  EXPECT_EQ(GetCursor(), wait);
  RestoreCursor(previous);
  EXPECT_EQ(GetCursor(), arrow);
  YieldCpu();
}

TEST(Screen, SizeFromTheScreenDeviceContext) {
  const gdi::ScreenMetrics saved = gdi::GetScreenMetrics();
  int w = -1;
  int h = -1;
  ASSERT_EQ(GetScreenSize(&w, &h), 0);
  // The default size is checked only when the environment does not set FWR_SCREEN; the comparison
  // with the device context below holds either way.
  if (std::getenv("FWR_SCREEN") == nullptr) {
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 320);
  }
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(w, GetDeviceCaps(dc, HORZRES));
  EXPECT_EQ(h, GetDeviceCaps(dc, VERTRES));
  ReleaseDC(nullptr, dc);
  // Both outputs are optional, and leaving them out is not an error.
  EXPECT_EQ(GetScreenSize(nullptr, nullptr), 0);
  struct Case {
    int width, height, landscape;
  };
  // Landscape needs a width strictly greater than the height: 480x480 is not, 641x640 is.
  const Case cases[] = {{240, 320, 0}, {320, 240, 1}, {480, 480, 0}, {641, 640, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Starting from the saved metrics changes the size alone and keeps the other values.
    gdi::ScreenMetrics m = saved;
    m.width = c.width;
    m.height = c.height;
    gdi::SetScreenMetrics(m);
    ASSERT_EQ(GetScreenSize(&w, &h), 0);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(IsLandscape(), c.landscape);
  }
  gdi::SetScreenMetrics(saved);
}

TEST(Screen, NoDeviceContextGivesNoSize) {
  const gdi::ScreenMetrics saved = gdi::GetScreenMetrics();
  gdi::SetScreenMetrics({320, 240, 96, 96});  // landscape, were it read
  EXPECT_EQ(GetService<ScreenDCSource>().Get, nullptr);  // GetDC by default
  {
    ScreenDCSource none{[]() -> HDC { return nullptr; }};
    // The replacement lasts until the end of this block. It points at none, which is declared
    // before it and so is destroyed after it.
    ScopedService<ScreenDCSource> installed(&none);
    int w = -1;
    int h = -1;
    EXPECT_EQ(GetScreenSize(&w, &h), -1);
    // Failure writes 0 to both outputs instead of leaving the -1 they held.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(GetScreenSize(nullptr, nullptr), -1);
    EXPECT_EQ(IsLandscape(), 0);
  }
  // With the default source back, the same metrics read as landscape. The 0 inside the block
  // therefore came from the missing device context and not from the size.
  EXPECT_EQ(IsLandscape(), 1);
  gdi::SetScreenMetrics(saved);
}

}  // namespace
