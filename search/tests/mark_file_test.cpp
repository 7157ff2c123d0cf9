// "mark.cdf" read and written: both forms from the map-set writer's
// fixtures, what a damaged or hostile file gives, and writes that fail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/os/tests/os_fixtures.h"
#include "search/mapped_file_cache.h"
#include "search/mark_file.h"
#include "search/tests/search_fixture.h"

namespace {

using mapset::BookmarkDesc;
using mapset::kMarkZk10;
using mapset::kMarkZk11;
using mapset::MarkFileBytes;
using search_test::Boxes;
using search_test::To8;

// Tests the reader and writer of the bookmark file by comparing bytes on disk with records in
// memory. Input bytes come from MarkFileBytes, go to a temporary folder, and Read() loads them
// into list_ while voice notes become handles in cache_. The cache needs its sound folder before
// the first read, which SetUp sees to. The byte offsets used below follow one layout: 8 bytes of
// header, then records of 332 bytes in the current form or 64 in the older one.
class MarkFileTest : public search_test::MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    ASSERT_EQ(cache_.SetFolder(SoundFolder().c_str()), 0);
  }
  int Read() { return ReadMarkFile(Sys("mark.cdf").c_str(), &list_, &cache_); }
  // The handle is resolved through the same cache that the read filled; a handle without an entry
  // gives an empty text.
  std::string SoundOf(int i) const {
    MappedFileStream* s = cache_.FromHandle(list_.At(i)->soundHandle);
    return s != nullptr ? Utf16ToUtf8(s->Path()) : "";
  }

  // The three records differ where the two forms differ: the first has a radius and a note, the
  // second a negative radius and no note, the third a sign of 0.
  std::vector<BookmarkDesc> three_ = {
      {{100, 200}, 1, "Дом", 50, "note.wav"},
      {{-5, 7}, 1040, "Работа", -1, ""},
      {{0, 0}, 0, "", 100, "", 0},
  };
  MappedFileCache cache_{&search_test::MakeRecordingPlayer};
  PointRecordArray list_;
};

TEST_F(MarkFileTest, ReadsTheCurrentFormWithItsVoiceNotes) {
  WriteNote("note.wav");
  WriteBytes("mark.cdf", MarkFileBytes(three_, kMarkZk11));
  ASSERT_EQ(Read(), 0);
  ASSERT_EQ(list_.Count(), 3);
  const PointRecord& home = *list_.At(0);
  EXPECT_EQ(home.x, 100);
  EXPECT_EQ(home.y, 200);
  EXPECT_EQ(home.sign, 1);
  EXPECT_STREQ(home.name, To8("Дом").c_str());
  EXPECT_EQ(home.radius, 50);
  EXPECT_EQ(SoundOf(0), Utf16ToUtf8(SoundFolder()) + "note.wav");
  EXPECT_EQ(list_.At(1)->sign, 1040);
  EXPECT_EQ(list_.At(1)->radius, -1);
  EXPECT_EQ(list_.At(1)->soundHandle, 0u);
  // A record without a sign is kept in this form.
  EXPECT_EQ(list_.At(2)->sign, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MarkFileTest, ReadsTheOlderFormOverFreshRecords) {
  // The same three records as above, so each difference in the result comes from the form of the
  // file.
  WriteBytes("mark.cdf", MarkFileBytes(three_, kMarkZk10));
  ASSERT_EQ(Read(), 0);
  // The record without a sign is skipped; radius and voice note are not in
  // this form.
  ASSERT_EQ(list_.Count(), 2);
  EXPECT_STREQ(list_.At(0)->name, To8("Дом").c_str());
  // The record was described with radius 50, and the next one with -1; both come back with the 100
  // that PointRecord::Init sets.
  EXPECT_EQ(list_.At(0)->radius, 100);
  EXPECT_EQ(list_.At(0)->sound[0], 0);
  EXPECT_EQ(list_.At(1)->x, -5);
  EXPECT_EQ(list_.At(1)->sign, 1040);
  EXPECT_EQ(list_.At(1)->radius, 100);
}

TEST_F(MarkFileTest, RejectsFilesOfTheWrongShape) {
  // Takes the bytes by value and overwrites them in place, so the source stays intact and the
  // length never changes. The text's terminator is not copied.
  auto with = [](std::vector<BYTE> bytes, std::size_t at, const char* text) {
    for (std::size_t i = 0; text[i] != 0; ++i) bytes[at + i] = static_cast<BYTE>(text[i]);
    return bytes;
  };
  const std::vector<BYTE> zk11 = MarkFileBytes(three_, kMarkZk11);
  const std::vector<BYTE> zk10 = MarkFileBytes(three_, kMarkZk10);
  std::vector<BYTE> longer = zk11;
  longer.push_back(0);
  std::vector<BYTE> shorter = zk11;
  shorter.pop_back();
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // The magic and the record size in the header must agree, and the length must be exact. Three
  // current records take 8 + 3 * 332 = 1004 bytes, so 1005 and 1003 are both refused; 7 bytes do
  // not even hold the header.
  const Case cases[] = {
      {"another fourth magic digit", with(zk11, 3, "2")},
      {"magic in capitals", with(zk11, 0, "ZK11")},
      {"older magic with the size 332", with(zk11, 0, "zk10")},
      {"current magic with the size 64", with(zk10, 0, "zk11")},
      {"one byte too long", longer},
      {"one byte short", shorter},
      {"header cut", std::vector<BYTE>(zk11.begin(), zk11.begin() + 7)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    WriteBytes("mark.cdf", c.bytes);
    // Starts each case with an empty list, so that a count of 0 afterwards shows that the failed
    // read added nothing.
    list_.Free();
    EXPECT_EQ(Read(), -1) << c.what;
    EXPECT_EQ(list_.Count(), 0) << c.what;
  }
  // A file of the wrong shape is refused silently, by the return value alone.
  EXPECT_TRUE(Boxes().empty());
  // A file that cannot be opened is told by the file layer.
  ::unlink(Native("mark.cdf").c_str());
  EXPECT_EQ(Read(), -1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("Невозможно открыть файл"), std::string::npos);
}

TEST_F(MarkFileTest, TextsFromTheFileEndWithinTheirFields) {
  // One record, whose fields are then overwritten at their offsets: name at 10 to 63, radius at
  // 64, voice note at 68 to 323, run-time fields from 324 to the end at 332.
  std::vector<BYTE> bytes = MarkFileBytes({{{1, 2}, 1, "", 100, ""}}, kMarkZk11);
  // Name and voice note filled to the last byte, the run-time fields set.
  std::fill(bytes.begin() + 8 + 10, bytes.begin() + 8 + 64, 'N');
  std::fill(bytes.begin() + 8 + 68, bytes.begin() + 8 + 324, 'S');
  std::fill(bytes.begin() + 8 + 324, bytes.end(), 0xFF);
  WriteBytes("mark.cdf", bytes);
  ASSERT_EQ(Read(), 0);
  const PointRecord& r = *list_.At(0);
  // The name field has 54 bytes, all filled in the file. The reader gives up the last one for the
  // terminator, which leaves 53; likewise 255 of the 256 bytes of the note.
  EXPECT_EQ(std::string(r.name), std::string(53, 'N'));
  EXPECT_EQ(std::string(r.sound), std::string(255, 'S'));
  // The file holds 0xFF in these bytes. A handle, flag or role must not be taken over from a file,
  // since they only have meaning in the running program.
  EXPECT_EQ(r.soundHandle, 0u);
  EXPECT_EQ(r.inside, 0);
  EXPECT_EQ(r.role, 0);
}

TEST_F(MarkFileTest, VoiceNotesOutsideTheSoundFolderAreNotOpened) {
  WriteNote("note.wav");
  // A valid note really exists at this place, as does the one in the subfolder below. The refusal
  // therefore comes from the name and not from a missing file.
  WriteBytes("outside.wav", ReadBytes("soundz/note.wav"));
  ::mkdir(Native("soundz/sub").c_str(), 0777);
  WriteNote("sub/inner.wav");
  // The longest name whose path fits the path buffer, and one more.
  const std::size_t room = 259 - SoundFolder().size();
  const std::string longest(room, 'x');
  WriteNote(longest);
  WriteNote(longest + "x");
  const std::vector<std::string> hostile = {
      "../outside.wav", "..\\outside.wav", "sub/inner.wav", "sub\\inner.wav", "..", ".", "/etc/passwd", longest + "x"};
  std::vector<BookmarkDesc> marks;
  for (const std::string& name : hostile) marks.push_back({{0, 0}, 1, "x", 100, name});
  marks.push_back({{0, 0}, 1, "ok", 100, "note.wav"});
  marks.push_back({{0, 0}, 1, "same", 100, "NOTE.WAV"});
  marks.push_back({{0, 0}, 1, "long", 100, longest});
  WriteBytes("mark.cdf", MarkFileBytes(marks, kMarkZk11));
  ASSERT_EQ(Read(), 0);
  // The refused names come first, at 0 to n - 1, and the three accepted ones follow at n, n + 1
  // and n + 2. A refused note does not cost the bookmark: all records are in the list.
  const int n = static_cast<int>(hostile.size());
  ASSERT_EQ(list_.Count(), n + 3);
  for (int i = 0; i < n; ++i) EXPECT_EQ(list_.At(i)->soundHandle, 0u) << hostile[static_cast<std::size_t>(i)];
  // The plain names are opened, one entry for a name whatever its case.
  EXPECT_EQ(SoundOf(n), Utf16ToUtf8(SoundFolder()) + "note.wav");
  EXPECT_EQ(list_.At(n + 1)->soundHandle, list_.At(n)->soundHandle);
  EXPECT_EQ(SoundOf(n + 2), Utf16ToUtf8(SoundFolder()) + longest);
  // Three accepted bookmarks share two entries, and the refused names left none behind.
  EXPECT_EQ(cache_.Count(), 2);
}

TEST_F(MarkFileTest, WritesBookmarksOnlyWithTheirRunTimeFieldsCleared) {
  PointRecordArray list;
  std::vector<BookmarkDesc> expected;
  // The names count up from p0 to p3, so the two records of role 0 can be told apart. Only p0 and
  // p3 are expected in the file, in this order.
  for (int role : {0, 1, 2, 0}) {
    const BookmarkDesc d{
        {role, 10 * role}, 1, "p" + std::to_string(list.Count()), 100, "n.wav", static_cast<std::uint8_t>(role)};
    PointRecord r = mapset::BookmarkRecord(d);
    // Values that must not reach the file; the comparison with freshly made bytes below would show
    // them.
    r.inside = 1;
    r.soundHandle = 7;
    ASSERT_EQ(list.Add(r), 0);
    if (role == 0) expected.push_back(d);
  }
  ASSERT_EQ(WriteMarkFile(Sys("mark.cdf").c_str(), list), 0);
  EXPECT_EQ(ReadBytes("mark.cdf"), MarkFileBytes(expected, kMarkZk11));
  // The writer fills a temporary file named after the target with an underscore added, and no such
  // file may remain after success.
  EXPECT_FALSE(Exists("mark.cdf_"));

  // An empty list gives the header alone.
  ASSERT_EQ(WriteMarkFile(Sys("empty.cdf").c_str(), PointRecordArray()), 0);
  // The size of one record follows the magic, low byte first: 0x4C + 0x01 * 256 = 332. It is
  // written even when there are no records.
  EXPECT_EQ(ReadBytes("empty.cdf"), (std::vector<BYTE>{'z', 'k', '1', '1', 0x4C, 0x01, 0, 0}));
}

TEST_F(MarkFileTest, AFailedWriteKeepsTheOldFile) {
  const std::vector<BYTE> old = MarkFileBytes(three_, kMarkZk11);
  PointRecordArray list;
  ASSERT_EQ(list.Add(search_test::Point(1, 1, "new")), 0);

  // A full storage card: the temporary file cannot take the bytes.
  WriteBytes("mark.cdf", old);
  {
    // The full disk lasts only for this block, so the checks and the second part of the test run
    // with normal storage again.
    ostest::FullDisk full;
    EXPECT_EQ(WriteMarkFile(Sys("mark.cdf").c_str(), list), -1);
  }
  EXPECT_EQ(ReadBytes("mark.cdf"), old);
  EXPECT_FALSE(Exists("mark.cdf_"));

  // The replace refused: a folder that is not empty stands at the target.
  ::mkdir(Native("blocked.cdf").c_str(), 0777);
  WriteBytes("blocked.cdf/inside", {1});
  EXPECT_EQ(WriteMarkFile(Sys("blocked.cdf").c_str(), list), -1);
  EXPECT_EQ(ReadBytes("blocked.cdf/inside"), (std::vector<BYTE>{1}));
  // The temporary file was complete here and only the last step failed; it has to be removed on
  // this path too.
  EXPECT_FALSE(Exists("blocked.cdf_"));
}

}  // namespace
