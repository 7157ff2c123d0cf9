#include "platform/os/path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/tests/os_fixtures.h"

namespace {

using ostest::TempDir;

// The rules that hold where the kernel gives no folder watches.
struct WithoutWatches {
  WithoutWatches() { UseFolderWatches(false); }
  ~WithoutWatches() { UseFolderWatches(true); }
  WithoutWatches(const WithoutWatches&) = delete;
  WithoutWatches& operator=(const WithoutWatches&) = delete;
};

// The folders listed meanwhile, from the start of the count.
struct ListingCount {
  ListingCount() {
    CountPathResolution(true);
    TakePathResolutionCost();
  }
  ~ListingCount() { CountPathResolution(false); }
  ListingCount(const ListingCount&) = delete;
  ListingCount& operator=(const ListingCount&) = delete;
  std::uint64_t Take() { return TakePathResolutionCost().listings; }
};

HANDLE MakeFile(const std::u16string& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Resolves names in folder (a system path ending in a backslash).
auto ResolverIn(const std::u16string& folder) {
  return [folder](const char16_t* name) { return NativePath((folder + name).c_str()); };
}

TEST(NativePath, SeparatorsAndRoot) {
  struct Case {
    const char16_t* system;
    const char* native;
  };
  // Paths under a root that does not exist: nothing to look up.
  const Case cases[] = {
      {u"\\", "/"},
      {u"\\no-such-root-fwr\\a\\b.txt", "/no-such-root-fwr/a/b.txt"},
      {u"/no-such-root-fwr/a/b.txt", "/no-such-root-fwr/a/b.txt"},
      {u"\\no-such-root-fwr\\a\\", "/no-such-root-fwr/a/"},
      {u"\\\\no-such-root-fwr\\\\a", "/no-such-root-fwr/a"},
      {u"\\no-such-root-fwr/mixed\\seps", "/no-such-root-fwr/mixed/seps"},
      {u"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NativePath(c.system), c.native) << c.native;
  }
  EXPECT_EQ(NativePath(nullptr), "");
}

TEST(NativePath, FindsEachComponentIgnoringCase) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.MakeDir("Maps/town");
  dir.Write("Maps/town/config.cdf", "x");
  std::u16string wanted = dir.Sys() + u"\\MAPS\\Town\\CONFIG.CDF";
  EXPECT_EQ(NativePath(wanted.c_str()), dir.Native("Maps/town/config.cdf"));
}

TEST(NativePath, ExactSpellingWinsAndChoiceIsStable) {
  TempDir dir;
  dir.Write("Set.txt", "a");
  dir.Write("set.TXT", "b");
  dir.Write("SET.txt", "c");
  // As written when it exists.
  EXPECT_EQ(NativePath((dir.Sys() + u"\\set.TXT").c_str()), dir.Native("set.TXT"));
  // Otherwise the byte-wise smallest of the matches, whatever the folder order.
  EXPECT_EQ(NativePath((dir.Sys() + u"\\set.txt").c_str()), dir.Native("SET.txt"));
}

TEST(NativePath, NewNameKeepsItsSpelling) {
  TempDir dir;
  dir.MakeDir("data");
  // A file about to be created in an existing folder found through case.
  EXPECT_EQ(NativePath((dir.Sys() + u"\\DATA\\New.Txt").c_str()), dir.Native("data/New.Txt"));
  // Below a folder that does not exist nothing more is looked up.
  EXPECT_EQ(NativePath((dir.Sys() + u"\\missing\\DATA").c_str()), dir.Native("missing/DATA"));
}

TEST(NativePath, CyrillicNamesIgnoreCase) {
  TempDir dir;
  dir.Write("карта.txt", "x");
  EXPECT_EQ(NativePath((dir.Sys() + u"\\КАРТА.TXT").c_str()), dir.Native("карта.txt"));
}

TEST(NativePath, FolderKeepsTrailingSeparator) {
  TempDir dir;
  dir.MakeDir("Sub");
  EXPECT_EQ(NativePath((dir.Sys() + u"\\sub\\").c_str()), dir.Native("Sub") + "/");
}

TEST(FolderListingScope, KeptListingsFollowTheProgramsOwnChanges) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.MakeDir("Maps/town");
  dir.Write("Maps/town/config.cdf", "x");
  dir.Write("Maps/town/set.TXT", "b");
  dir.Write("Maps/town/SET.txt", "c");
  dir.MakeDir("Maps/town/Signs");
  dir.Write("Maps/town/Signs/a.png", "s");
  const std::u16string town = dir.Sys() + u"\\MAPS\\TOWN\\";
  auto resolve = ResolverIn(town);
  {
    FolderListingScope scope;
    FolderListingScope nested;
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/town/config.cdf"));
    // Made, renamed and removed by the program: each is seen at once.
    HANDLE f = CreateFileW((dir.Sys("Maps/town") + u"\\Extra.TXT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    EXPECT_EQ(resolve(u"extra.txt"), dir.Native("Maps/town/Extra.TXT"));
    ASSERT_TRUE(MoveFileW((town + u"extra.txt").c_str(), (town + u"Moved.txt").c_str()));
    EXPECT_EQ(resolve(u"MOVED.TXT"), dir.Native("Maps/town/Moved.txt"));
    EXPECT_EQ(resolve(u"EXTRA.TXT"), dir.Native("Maps/town/EXTRA.TXT"));
    ASSERT_TRUE(DeleteFileW((town + u"moved.TXT").c_str()));
    EXPECT_EQ(resolve(u"MOVED.TXT"), dir.Native("Maps/town/MOVED.TXT"));
    ASSERT_TRUE(CreateDirectoryW((town + u"Sounds").c_str(), nullptr));
    EXPECT_EQ(resolve(u"SOUNDS\\"), dir.Native("Maps/town/Sounds/"));
    ASSERT_TRUE(RemoveDirectoryW((town + u"sounds").c_str()));
    EXPECT_EQ(resolve(u"SOUNDS\\"), dir.Native("Maps/town/SOUNDS/"));
    // A folder resolved before and then renamed by the program.
    EXPECT_EQ(resolve(u"SIGNS\\A.PNG"), dir.Native("Maps/town/Signs/a.png"));
    ASSERT_TRUE(MoveFileW((town + u"signs").c_str(), (town + u"Marks").c_str()));
    EXPECT_EQ(resolve(u"SIGNS\\A.PNG"), dir.Native("Maps/town/SIGNS/A.PNG"));
    EXPECT_EQ(resolve(u"MARKS\\A.PNG"), dir.Native("Maps/town/Marks/a.png"));
    // Of several spellings the smallest, and the next one when it goes.
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/town/SET.txt"));
    EXPECT_EQ(resolve(u"set.TXT"), dir.Native("Maps/town/set.TXT"));
    ASSERT_TRUE(DeleteFileW((town + u"SET.txt").c_str()));
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/town/set.TXT"));
    // What others change meanwhile is seen when the scopes end.
    dir.Write("Maps/town/Other.txt", "y");
    EXPECT_EQ(resolve(u"OTHER.TXT"), dir.Native("Maps/town/OTHER.TXT"));
  }
  EXPECT_EQ(resolve(u"OTHER.TXT"), dir.Native("Maps/town/Other.txt"));
  // Without a scope every lookup reads the folder.
  dir.Write("Maps/town/Late.txt", "z");
  EXPECT_EQ(resolve(u"LATE.TXT"), dir.Native("Maps/town/Late.txt"));
}

TEST(FolderListingScope, ASettledFolderIsListedAgainOnlyWhenItsTimeMoved) {
  const WithoutWatches unwatched;
  TempDir dir;
  dir.MakeDir("Maps");
  dir.Write("Maps/Config.cdf", "x");
  // The folder last changed a minute ago.
  auto settle = [&] {
    struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Native("Maps").c_str(), times, 0), 0);
  };
  settle();
  const std::u16string maps = dir.Sys() + u"\\MAPS\\";
  auto resolve = ResolverIn(maps);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/Config.cdf"));
  }
  // Changed by another program: the time moved, the next scope reads it.
  dir.Write("Maps/Layers.cdf", "y");
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"LAYERS.CDF"), dir.Native("Maps/Layers.cdf"));
  }
  // The same listing is taken while the time stays: a change hidden from
  // the time (put back here by hand) is not seen within a scope...
  settle();
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/Config.cdf"));
    EXPECT_EQ(resolve(u"NONE.TXT"), dir.Native("Maps/NONE.TXT"));  // read from the folder
  }
  dir.Write("Maps/Bases.txt", "z");
  settle();
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"BASES.TXT"), dir.Native("Maps/BASES.TXT"));
  }
  // ...but always without one.
  EXPECT_EQ(resolve(u"BASES.TXT"), dir.Native("Maps/Bases.txt"));
}

// A folder that others keep changing (a crowded home or /tmp) is not
// listed again by each scope for the names it matched before.
TEST(FolderListingScope, NamesMatchedBeforeStandWhileTheirEntriesDo) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.Write("Maps/Config.cdf", "x");
  dir.Write("Maps/Set.txt", "s");
  dir.Write("Maps/Old.txt", "o");
  const std::u16string maps = dir.Sys() + u"\\MAPS\\";
  auto resolve = ResolverIn(maps);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/Config.cdf"));
    EXPECT_EQ(resolve(u"SET.TXT"), dir.Native("Maps/Set.txt"));
    EXPECT_EQ(resolve(u"OLD.TXT"), dir.Native("Maps/Old.txt"));
  }
  // Changed by others: a name not matched before is looked for again, one
  // matched stands while its entry does, and one spelled as written wins.
  dir.Write("Maps/Layers.cdf", "y");
  ASSERT_EQ(::unlink(dir.Native("Maps/Old.txt").c_str()), 0);
  dir.Write("Maps/CONFIG.CDF", "c");
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"LAYERS.CDF"), dir.Native("Maps/Layers.cdf"));
    EXPECT_EQ(resolve(u"SET.TXT"), dir.Native("Maps/Set.txt"));
    EXPECT_EQ(resolve(u"OLD.TXT"), dir.Native("Maps/OLD.TXT"));
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/CONFIG.CDF"));
  }
  // What the program changes is seen by the next scope at once.
  dir.Write("Maps/set.TXT", "t");
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/Set.txt"));
  }
  ASSERT_TRUE(DeleteFileW((dir.Sys("Maps") + u"\\Set.txt").c_str()));
  HANDLE f = CreateFileW((maps + u"NEW.TXT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  CloseHandle(f);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/set.TXT"));
    EXPECT_EQ(resolve(u"new.txt"), dir.Native("Maps/NEW.TXT"));
  }
}

// One made by another program is seen once the match has expired, a few
// seconds after the folder was read.
TEST(FolderListingScope, ABetterSpellingMadeByOthersIsSeenAfterExpiry) {
  const WithoutWatches unwatched;
  TempDir dir;
  dir.MakeDir("Maps");
  dir.Write("Maps/Set.txt", "s");
  const std::u16string set = dir.Sys() + u"\\MAPS\\set.txt";
  {
    FolderListingScope scope;
    EXPECT_EQ(NativePath(set.c_str()), dir.Native("Maps/Set.txt"));
  }
  dir.Write("Maps/SET.txt", "t");
  {
    FolderListingScope scope;
    EXPECT_EQ(NativePath(set.c_str()), dir.Native("Maps/Set.txt"));
  }
  EXPECT_EQ(NativePath(set.c_str()), dir.Native("Maps/SET.txt"));  // never kept without a scope
  ::usleep(3'100'000);
  {
    FolderListingScope scope;
    EXPECT_EQ(NativePath(set.c_str()), dir.Native("Maps/SET.txt"));
  }
}

// A listing kept from an earlier scope takes the program's own changes at
// once, and is not read again for them.
TEST(FolderListingScope, OwnChangesKeepAKeptListingRight) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.Write("Maps/Config.cdf", "x");
  dir.Write("Maps/Set.txt", "s");
  const std::u16string maps = dir.Sys() + u"\\Maps\\";  // only Maps is listed
  auto resolve = ResolverIn(maps);
  ListingCount listings;
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"CONFIG.CDF"), dir.Native("Maps/Config.cdf"));
  }
  EXPECT_EQ(listings.Take(), 1u);
  {
    FolderListingScope scope;
    // Made, in another case than it is looked up.
    HANDLE f = MakeFile(maps + u"Extra.TXT");
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    EXPECT_EQ(resolve(u"extra.txt"), dir.Native("Maps/Extra.TXT"));
    // Renamed to another case of the same name.
    ASSERT_TRUE(MoveFileW((maps + u"extra.txt").c_str(), (maps + u"EXTRA.TXT").c_str()));
    EXPECT_EQ(resolve(u"Extra.txt"), dir.Native("Maps/EXTRA.TXT"));
    // Renamed over an existing name, which keeps its spelling.
    ASSERT_TRUE(MoveFileExW((maps + u"extra.txt").c_str(), (maps + u"SET.TXT").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(resolve(u"extra.txt"), dir.Native("Maps/extra.txt"));
    EXPECT_EQ(resolve(u"set.TXT"), dir.Native("Maps/Set.txt"));
    // Removed.
    ASSERT_TRUE(DeleteFileW((maps + u"SET.txt").c_str()));
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/set.txt"));
    // A folder made, then the files in it.
    ASSERT_TRUE(CreateDirectoryW((maps + u"Sub").c_str(), nullptr));
    f = MakeFile(maps + u"SUB\\In.txt");
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    EXPECT_EQ(resolve(u"sub\\IN.TXT"), dir.Native("Maps/Sub/In.txt"));
  }
  EXPECT_EQ(listings.Take(), 1u);  // the new folder only
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"EXTRA.TXT"), dir.Native("Maps/EXTRA.TXT"));
    EXPECT_EQ(resolve(u"SET.TXT"), dir.Native("Maps/SET.TXT"));
    EXPECT_EQ(resolve(u"SUB\\IN.TXT"), dir.Native("Maps/Sub/In.txt"));
    // A folder renamed by the program, and one made where it stood.
    ASSERT_TRUE(MoveFileW((maps + u"sub").c_str(), (maps + u"Moved").c_str()));
    ASSERT_TRUE(CreateDirectoryW((maps + u"Sub").c_str(), nullptr));
    EXPECT_EQ(resolve(u"sub\\in.txt"), dir.Native("Maps/Sub/in.txt"));
    EXPECT_EQ(resolve(u"MOVED\\IN.TXT"), dir.Native("Maps/Moved/In.txt"));
  }
  EXPECT_EQ(resolve(u"EXTRA.TXT"), dir.Native("Maps/EXTRA.TXT"));  // and without a scope, fresh
}

// A write that fails leaves the kept listing as the folder is.
TEST(FolderListingScope, AFailedWriteLeavesTheListingRight) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.Write("Maps/A.txt", "a");
  dir.Write("Maps/B.txt", "b");
  const std::u16string maps = dir.Sys() + u"\\Maps\\";  // only Maps is listed
  auto resolve = ResolverIn(maps);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"A.TXT"), dir.Native("Maps/A.txt"));
  }
  FolderListingScope scope;
  EXPECT_FALSE(MoveFileW((maps + u"a.txt").c_str(), (maps + u"b.txt").c_str()));  // the target exists
  EXPECT_FALSE(MoveFileW((maps + u"none.txt").c_str(), (maps + u"C.txt").c_str()));  // nothing to move
  EXPECT_FALSE(DeleteFileW((maps + u"none.txt").c_str()));
  EXPECT_FALSE(CreateDirectoryW((maps + u"a.TXT").c_str(), nullptr));
  EXPECT_EQ(MakeFile(maps + u"NOWHERE\\D.txt"), INVALID_HANDLE_VALUE);  // no such folder
  EXPECT_FALSE(CopyFileW((maps + u"a.txt").c_str(), (maps + u"B.TXT").c_str(), TRUE));
  EXPECT_EQ(resolve(u"a.txt"), dir.Native("Maps/A.txt"));
  EXPECT_EQ(resolve(u"b.txt"), dir.Native("Maps/B.txt"));
  EXPECT_EQ(resolve(u"c.txt"), dir.Native("Maps/c.txt"));
  EXPECT_EQ(resolve(u"NONE.TXT"), dir.Native("Maps/NONE.TXT"));
  // A move that fails half way (across file systems is not tried here): the
  // copy made but the source kept, as the folder then is.
  ASSERT_TRUE(CopyFileW((maps + u"a.txt").c_str(), (maps + u"Copy.txt").c_str(), TRUE));
  EXPECT_EQ(resolve(u"COPY.TXT"), dir.Native("Maps/Copy.txt"));
}

// What others change in a watched folder is seen by the next scope, from
// the kept listing; a listing is read again a few seconds after it was.
TEST(FolderListingScope, OthersChangesAreSeenByTheNextScope) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.MakeDir("Maps/Old");
  dir.Write("Maps/Set.txt", "s");
  dir.Write("Maps/Gone.txt", "g");
  dir.Write("Maps/Old/In.txt", "i");
  const std::u16string maps = dir.Sys() + u"\\Maps\\";  // only Maps is listed
  auto resolve = ResolverIn(maps);
  ListingCount listings;
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/Set.txt"));
    EXPECT_EQ(resolve(u"GONE.TXT"), dir.Native("Maps/Gone.txt"));
    EXPECT_EQ(resolve(u"NEW.TXT"), dir.Native("Maps/NEW.TXT"));
    EXPECT_EQ(resolve(u"old\\IN.TXT"), dir.Native("Maps/Old/In.txt"));
    dir.Write("Maps/New.txt", "n");  // not seen while the scope lives
    EXPECT_EQ(resolve(u"NEW.TXT"), dir.Native("Maps/NEW.TXT"));
  }
  EXPECT_EQ(listings.Take(), 2u);
  // A better spelling, a name removed, one renamed, a folder renamed.
  dir.Write("Maps/SET.txt", "t");
  ASSERT_EQ(::unlink(dir.Native("Maps/Gone.txt").c_str()), 0);
  ASSERT_EQ(::rename(dir.Native("Maps/New.txt").c_str(), dir.Native("Maps/Renamed.txt").c_str()), 0);
  ASSERT_EQ(::rename(dir.Native("Maps/Old").c_str(), dir.Native("Maps/Other").c_str()), 0);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/SET.txt"));
    EXPECT_EQ(resolve(u"GONE.TXT"), dir.Native("Maps/GONE.TXT"));
    EXPECT_EQ(resolve(u"NEW.TXT"), dir.Native("Maps/NEW.TXT"));
    EXPECT_EQ(resolve(u"RENAMED.TXT"), dir.Native("Maps/Renamed.txt"));
    EXPECT_EQ(resolve(u"OLD\\IN.TXT"), dir.Native("Maps/OLD/IN.TXT"));
    EXPECT_EQ(resolve(u"OTHER\\IN.TXT"), dir.Native("Maps/Other/In.txt"));
  }
  EXPECT_EQ(listings.Take(), 1u);  // only the folder newly named
  // The folder itself removed and made again by others.
  ASSERT_EQ(::unlink(dir.Native("Maps/Other/In.txt").c_str()), 0);
  ASSERT_EQ(::rmdir(dir.Native("Maps/Other").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.Native("Maps/Other").c_str(), 0777), 0);
  dir.Write("Maps/Other/Back.txt", "b");
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"OTHER\\IN.TXT"), dir.Native("Maps/Other/IN.TXT"));
    EXPECT_EQ(resolve(u"OTHER\\BACK.TXT"), dir.Native("Maps/Other/Back.txt"));
  }
  listings.Take();
  ::usleep(3'100'000);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"set.txt"), dir.Native("Maps/SET.txt"));
  }
  EXPECT_EQ(listings.Take(), 1u);  // read again once its time is up
}

// Paths resolved in one scope are taken by the next ones for a few seconds
// without looking again: a change by others in a folder never listed (so
// not watched) shows after that, one by the program at once.
TEST(FolderListingScope, ResolvedPathsStandForAFewSeconds) {
  TempDir dir;
  dir.MakeDir("Maps");
  dir.MakeDir("Maps/Layer");
  dir.Write("Maps/Layer/Data.cdf", "d");
  dir.Write("Maps/Layer/Index.cdf", "i");
  const std::u16string layer = dir.Sys() + u"\\Maps\\Layer\\";
  auto resolve = ResolverIn(layer);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"Data.cdf"), dir.Native("Maps/Layer/Data.cdf"));
    EXPECT_EQ(resolve(u"Index.cdf"), dir.Native("Maps/Layer/Index.cdf"));
  }
  ASSERT_EQ(::rename(dir.Native("Maps/Layer/Data.cdf").c_str(), dir.Native("Maps/Layer/DATA.CDF").c_str()), 0);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"Data.cdf"), dir.Native("Maps/Layer/Data.cdf"));
    ASSERT_TRUE(MoveFileW((layer + u"index.cdf").c_str(), (layer + u"INDEX.CDF").c_str()));
    EXPECT_EQ(resolve(u"Index.cdf"), dir.Native("Maps/Layer/INDEX.CDF"));
  }
  EXPECT_EQ(resolve(u"Data.cdf"), dir.Native("Maps/Layer/DATA.CDF"));  // never kept without a scope
  ::usleep(3'100'000);
  {
    FolderListingScope scope;
    EXPECT_EQ(resolve(u"Data.cdf"), dir.Native("Maps/Layer/DATA.CDF"));
  }
}

TEST(SystemPathFromNative, BackslashesAndWideText) {
  EXPECT_EQ(SystemPathFromNative("/home/u/fwr/fellwayrover"), u"\\home\\u\\fwr\\fellwayrover");
  EXPECT_EQ(SystemPathFromNative("/карты/"), u"\\карты\\");
}

TEST(CompareNameNoCase, Table) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  const Case cases[] = {
      {u"config.cdf", u"CONFIG.CDF", 0}, {u"Ёлка", u"ёЛКА", 0}, {u"a", u"b", -1}, {u"ab", u"a", 1}, {u"", u"", 0},
      {u"Straße", u"STRASSE", 1},
  };
  for (const Case& c : cases) {
    int r = CompareNameNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

}  // namespace
