// The working bookmark store: loading both forms of "mark.cdf" (a missing
// file is written empty), refused files that survive the next save as
// "mark.cdf.bad", saves that fail, the edits that mark the list modified,
// free names, and the alert switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/os/tests/os_fixtures.h"
#include "search/bookmark_store.h"
#include "search/tests/search_fixture.h"

namespace {

using mapset::BookmarkDesc;
using mapset::kMarkZk10;
using mapset::kMarkZk11;
using mapset::MarkFileBytes;
using search_test::Boxes;
using search_test::Plays;
using search_test::Point;
using search_test::To8;

// Compared with the whole text of a message box, so the outer blanks count.
const char kLoadFailed[] = " Невозможно загрузить файл закладок ";
const char kSaveFailed[] = " Невозможно сохранить файл закладок ";

// Runs one store on files in the test's own folder. Its player only records what it is asked to
// play, so Plays() stands in for sound.
class BookmarkStoreTest : public search_test::MapFolderTest {
 protected:
  int Load() { return store_.Load(Sys("mark.cdf").c_str(), SoundFolder().c_str()); }
  PointRecord* Add(const PointRecord& r) { return store_.Add(&r); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const PointRecord& r : store_.Points()) names.push_back(r.name);
    return names;
  }

  // Only the first bookmark names a voice note, so it alone can receive a sound handle from
  // loading.
  std::vector<BookmarkDesc> three_ = {
      {{100, 200}, 1, "A", 50, "note.wav"},
      {{300, 400}, 2, "B", 100, ""},
      {{500, 600}, 1030, "C", -1, ""},
  };
  BookmarkStore store_{&search_test::MakeRecordingPlayer};
};

TEST_F(BookmarkStoreTest, LoadsEitherFormWithoutMarkingTheListModified) {
  WriteNote("note.wav");
  // Both rounds use the same store, so the second also shows that loading replaces the list
  // instead of appending to it.
  for (int form : {kMarkZk11, kMarkZk10}) {
    WriteBytes("mark.cdf", MarkFileBytes(three_, form));
    ASSERT_EQ(Load(), 0) << form;
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"})) << form;
    EXPECT_EQ(store_.Modified, 0);
    EXPECT_EQ(store_.Points().Capacity(), 127);
    EXPECT_EQ(store_.Points().GrowStep(), 127);
    // The note's file exists in both rounds, but the handle is expected only from the kMarkZk11
    // form.
    EXPECT_EQ(store_.Points().At(0)->soundHandle != 0, form == kMarkZk11);
  }
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(std::u16string(store_.Path()), Sys("mark.cdf"));
  EXPECT_NE(store_.GetSoundCache(), nullptr);
}

TEST_F(BookmarkStoreTest, AMissingFileIsWrittenEmptyAndItsVoiceNotesStillPlay) {
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(store_.Points().Count(), 0);
  EXPECT_EQ(ReadBytes("mark.cdf"), MarkFileBytes({}, kMarkZk11));
  // The cache holds the folder and a player from the first run on.
  WriteNote("new.wav");
  MappedFileCache* cache = store_.GetSoundCache();
  PointRecord r = Point(0, 0, "here");
  // A record refers to its sound by the cache's handle, where 0 means none; the check below keeps
  // the play count from failing for that reason.
  r.soundHandle = cache->HandleOf(cache->Get(u"new.wav"));
  ASSERT_NE(r.soundHandle, 0u);
  ASSERT_NE(store_.Add(&r), nullptr);
  // A null list means the store's own bookmarks. The position equals the new bookmark's, so its
  // note plays once.
  store_.CheckProximity(0, 0, 1.0, nullptr);
  EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(BookmarkStoreTest, ARefusedFileSurvivesTheNextSaveAsBad) {
  std::vector<BYTE> longer = MarkFileBytes(three_, kMarkZk11);
  // The content is otherwise valid; a single trailing byte must be enough for a refusal.
  longer.push_back(0);
  std::vector<BYTE> wrongMagic = MarkFileBytes(three_, kMarkZk11);
  wrongMagic[3] = '2';
  std::vector<BYTE> wrongSize = MarkFileBytes(three_, kMarkZk10);
  // The body keeps the kMarkZk10 form while the fourth header byte becomes '1', so the header no
  // longer agrees with what follows it.
  wrongSize[3] = '1';
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {{"wrong magic", wrongMagic}, {"wrong size field", wrongSize}, {"one byte too long", longer}};
  for (const auto& c : cases) {
    ::unlink(Native("mark.cdf.bad").c_str());
    WriteBytes("mark.cdf", c.bytes);
    Boxes().clear();
    // A new store for each case, so that neither the refusal nor the list of the previous case
    // carries over.
    BookmarkStore store(&search_test::MakeRecordingPlayer);
    EXPECT_EQ(store.Load(Sys("mark.cdf").c_str(), SoundFolder().c_str()), -1) << c.what;
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kLoadFailed})) << c.what;
    EXPECT_TRUE(store.Rejected()) << c.what;
    // The path is kept although loading failed; Save(nullptr) below needs it to know where to
    // write.
    EXPECT_EQ(std::u16string(store.Path()), Sys("mark.cdf")) << c.what;

    // A new bookmark, then the save at closing: the refused file is kept
    // beside the new one and the user told once.
    const PointRecord fresh = Point(1, 2, "new");
    ASSERT_NE(store.Add(&fresh), nullptr);
    EXPECT_EQ(store.Modified, 1);
    Boxes().clear();
    ASSERT_EQ(store.Save(nullptr), 0) << c.what;
    EXPECT_EQ(ReadBytes("mark.cdf.bad"), c.bytes) << c.what;
    ASSERT_EQ(Boxes().size(), 1u) << c.what;
    EXPECT_NE(Boxes()[0].find("mark.cdf.bad"), std::string::npos) << Boxes()[0];
    // The new file holds the added bookmark alone: nothing of the refused content was taken into
    // the list.
    EXPECT_EQ(ReadBytes("mark.cdf"), MarkFileBytes({{{1, 2}, 1, "new", 100, ""}}, kMarkZk11)) << c.what;
    EXPECT_EQ(store.Modified, 0);
    EXPECT_FALSE(store.Rejected());
    // Later saves replace the new file only.
    Boxes().clear();
    ASSERT_EQ(store.Save(nullptr), 0);
    EXPECT_TRUE(Boxes().empty());
    // Had the second save moved the file aside again, the .bad file would now hold the new list
    // and the user's old data would be lost.
    EXPECT_EQ(ReadBytes("mark.cdf.bad"), c.bytes) << c.what;
  }
}

TEST_F(BookmarkStoreTest, AFailedSaveSaysSoAndKeepsTheOldFileAndTheFlag) {
  WriteBytes("mark.cdf", MarkFileBytes(three_, kMarkZk11));
  ASSERT_EQ(Load(), 0);
  const std::vector<BYTE> old = ReadBytes("mark.cdf");
  ASSERT_NE(Add(Point(9, 9, "D")), nullptr);
  {
    // The disk counts as full only within this block, so the later saves meet other conditions.
    ostest::FullDisk full;
    EXPECT_EQ(store_.Save(nullptr), -1);
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kSaveFailed}));
  EXPECT_EQ(ReadBytes("mark.cdf"), old);
  EXPECT_EQ(store_.Modified, 1);
  // No partly written temporary file may stay beside the old one.
  EXPECT_FALSE(Exists("mark.cdf_"));

  // The replace refused.
  ::mkdir(Native("elsewhere.cdf").c_str(), 0777);
  // A directory with a file in it cannot be replaced by a file, so this save fails at its last
  // step, after the data could be written.
  WriteBytes("elsewhere.cdf/inside", {1});
  Boxes().clear();
  EXPECT_EQ(store_.Save(Sys("elsewhere.cdf").c_str()), -1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kSaveFailed}));
  EXPECT_EQ(store_.Modified, 1);

  // And once it works, the flag goes.
  Boxes().clear();
  EXPECT_EQ(store_.Save(nullptr), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(store_.Modified, 0);
}

TEST_F(BookmarkStoreTest, RouteMarksAreShownButNeverSaved) {
  ASSERT_EQ(Load(), 0);
  for (std::uint8_t role : {0, 1, 2}) {
    PointRecord r = Point(role, role, "p");
    r.role = role;
    ASSERT_NE(store_.Add(&r), nullptr);
  }
  ASSERT_EQ(store_.Save(nullptr), 0);
  // 8 bytes of header and one record of 332 make 340; saving all three points would give 8 + 3 *
  // 332 = 1004.
  EXPECT_EQ(ReadBytes("mark.cdf").size(), 8u + 332u);
}

TEST_F(BookmarkStoreTest, EditsMarkTheListModified) {
  ASSERT_EQ(Load(), 0);
  // Adding a record that lies in the list itself, while the list grows.
  for (int i = 0; i < 127; ++i) ASSERT_NE(Add(Point(i, 0)), nullptr);
  store_.Modified = 0;
  // The 127 records fill the capacity, so this add must grow the list while its source lies in the
  // storage being replaced. Reading x as 5 afterwards shows that the record was copied intact.
  PointRecord* added = store_.Add(store_.Points().At(5));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->x, 5);
  EXPECT_EQ(store_.Points().Count(), 128);
  EXPECT_EQ(store_.Modified, 1);
  EXPECT_EQ(store_.Add(nullptr), nullptr);

  store_.Modified = 0;
  const PointRecord z = Point(77, 0, "z");
  // With 128 records the valid indexes are 0 to 127, so 128 is the first one past the end. None of
  // the three refused calls may set Modified.
  EXPECT_EQ(store_.Replace(128, &z), -1);
  EXPECT_EQ(store_.Replace(-1, &z), -1);
  EXPECT_EQ(store_.Replace(0, nullptr), -1);
  EXPECT_EQ(store_.Modified, 0);
  EXPECT_EQ(store_.Replace(127, &z), 0);
  EXPECT_EQ(store_.Points().At(127)->x, 77);
  EXPECT_EQ(store_.Modified, 1);

  const int before = store_.Points().Count();
  // Asking whether there is room must not leave a trial record behind.
  EXPECT_EQ(store_.CanAdd(), 1);
  EXPECT_EQ(store_.Points().Count(), before);

  const PointRecordArray& list = store_.Points();
  EXPECT_EQ(store_.ContainsRecord(list.At(0)), 1);
  EXPECT_EQ(store_.ContainsRecord(list.At(before - 1)), 1);
  // The address just past the last record does not belong to the list.
  EXPECT_EQ(store_.ContainsRecord(list.Data() + before), 0);
  // z has the same content as record 127, which was replaced with it, yet it is not in the list:
  // the address decides, not the content.
  EXPECT_EQ(store_.ContainsRecord(&z), 0);
  EXPECT_EQ(store_.ContainsRecord(nullptr), 0);
}

TEST_F(BookmarkStoreTest, MakesNamesThatNoListedNameBegins) {
  ASSERT_EQ(Load(), 0);
  struct Case {
    std::vector<std::string> listed;
    std::string own;
    std::string free;     // MakeFreeName
    std::string ensured;  // EnsureName of a record named own
  };
  std::vector<std::string> all;
  for (int n = 1; n <= 128; ++n) all.push_back("N" + std::to_string(n));
  // A name is taken when a listed one begins with it, case folded: "N10" blocks "N1", and "Домик"
  // blocks "дом", but "Дом" does not block "Дача". An empty name begins every listed one, so it is
  // replaced. With N1 to N128 all listed, MakeFreeName falls back to N1 even though it is in use.
  const Case cases[] = {
      {{"N1", "N2"}, "", "N3", "N3"}, {{"N10"}, "N1", "N2", "N2"}, {{"Дом"}, "Дача", "N1", "Дача"},
      {{"Домик"}, "дом", "N1", "N1"}, {all, "x", "N1", "x"},
  };
  for (const Case& c : cases) {
    store_.Points().Free();
    for (const std::string& name : c.listed) ASSERT_NE(Add(Point(0, 0, name)), nullptr);
    PointRecord r = Point(0, 0, c.own);
    store_.MakeFreeName(&r);
    EXPECT_EQ(std::string(r.name), To8(c.free)) << c.own;
    // Built anew because MakeFreeName has overwritten the name that EnsureName is to judge.
    r = Point(0, 0, c.own);
    store_.EnsureName(&r);
    EXPECT_EQ(std::string(r.name), To8(c.ensured)) << c.own;
  }
}

TEST_F(BookmarkStoreTest, TheAlertSwitchStopsEveryChange) {
  WriteNote("note.wav");
  WriteBytes("mark.cdf", MarkFileBytes(three_, kMarkZk11));
  ASSERT_EQ(Load(), 0);
  store_.AlertOn = 0;
  store_.CheckProximity(100, 200, 1.0, nullptr);
  // With the switch off even the inside mark stays unset, so switching on at the same place still
  // counts as an entry and plays the note.
  EXPECT_EQ(store_.Points().At(0)->inside, 0);
  EXPECT_TRUE(Plays().empty());
  store_.AlertOn = 1;
  store_.CheckProximity(100, 200, 1.0, nullptr);
  EXPECT_EQ(store_.Points().At(0)->inside, 1);
  EXPECT_EQ(Plays().size(), 1u);
  // Another list (an own route's points) plays through the same cache.
  PointRecordArray route;
  PointRecord p = Point(0, 0, "r");
  // A handle belongs to the cache and not to a list, so a point of another list can borrow it.
  p.soundHandle = store_.Points().At(0)->soundHandle;
  ASSERT_EQ(route.Add(p), 0);
  store_.CheckProximity(0, 0, 1.0, &route);
  EXPECT_EQ(route.At(0)->inside, 1);
  // Plays() accumulates: one from the store's own list and one from the route.
  EXPECT_EQ(Plays().size(), 2u);
}

}  // namespace
