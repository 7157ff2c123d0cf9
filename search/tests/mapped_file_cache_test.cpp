// The sound cache: one mapped entry per file whatever the case of its name,
// entries that are closed and opened again, the player it makes, and the
// handles records keep.
#include <gtest/gtest.h>

#include "search/mapped_file_cache.h"
#include "search/tests/search_fixture.h"

namespace {

using search_test::Plays;

class MappedFileCacheTest : public search_test::MapFolderTest {
 protected:
  void SetUp() override {
    MapFolderTest::SetUp();
    WriteNote("a.wav", 100);
    WriteNote("b.wav", 200);
    ASSERT_EQ(cache_.SetFolder(SoundFolder().c_str()), 0);
  }
  MappedFileCache cache_{&search_test::MakeRecordingPlayer};
};

TEST_F(MappedFileCacheTest, KeepsOneEntryPerFile) {
  MappedFileStream* a = cache_.Get(u"a.wav");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache_.Get(u"A.WAV"), a);
  EXPECT_EQ(cache_.Find((SoundFolder() + u"a.WAV").c_str()), a);
  MappedFileStream* b = cache_.Get(u"b.wav");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(cache_.Get(u"missing.wav"), nullptr);
  EXPECT_EQ(cache_.Count(), 2);

  EXPECT_EQ(cache_.HandleOf(a), 1u);
  EXPECT_EQ(cache_.HandleOf(b), 2u);
  EXPECT_EQ(cache_.HandleOf(nullptr), 0u);
  EXPECT_EQ(cache_.FromHandle(2), b);
  EXPECT_EQ(cache_.FromHandle(0), nullptr);
  EXPECT_EQ(cache_.FromHandle(3), nullptr);
}

TEST_F(MappedFileCacheTest, PlaysTheMappedImageOfAnOpenEntry) {
  MappedFileStream* a = cache_.Get(u"a.wav");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache_.Play(a), 1);
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_EQ(Plays()[0].image, a->DataAt(0));
  EXPECT_EQ(Plays()[0].length, static_cast<std::int32_t>(ReadBytes("soundz/a.wav").size()));
  EXPECT_EQ(std::memcmp(Plays()[0].image, "RIFF", 4), 0);

  // Closed: the entry stays, but there is nothing to play until it opens.
  EXPECT_EQ(cache_.Close(u"A.wav"), a);
  EXPECT_EQ(a->DataAt(0), nullptr);
  EXPECT_EQ(cache_.Play(a), -1);
  EXPECT_EQ(cache_.Get(u"a.wav"), a);
  EXPECT_EQ(cache_.Close(u"other.wav"), nullptr);
  EXPECT_EQ(cache_.Play(nullptr), -1);
  EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(MappedFileCacheTest, ReopenSeesTheFileAsItIsNow) {
  MappedFileStream* a = cache_.Get(u"a.wav");
  ASSERT_NE(a, nullptr);
  const std::int32_t before = a->GetLength();
  WriteNote("a.wav", 300);
  EXPECT_EQ(cache_.Reopen(u"a.wav"), a);
  EXPECT_GT(a->GetLength(), before);
  EXPECT_EQ(cache_.Count(), 1);
  // Gone from the folder: the entry stays, closed.
  ::unlink(Native("soundz/a.wav").c_str());
  EXPECT_EQ(cache_.Reopen(u"a.wav"), nullptr);
  EXPECT_EQ(cache_.Count(), 1);
  EXPECT_FALSE(a->IsOpen());
  // Not cached yet: opened as by Get.
  MappedFileStream* b = cache_.Reopen(u"b.wav");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(cache_.Count(), 2);
}

TEST_F(MappedFileCacheTest, AFolderNeedsAPlayerAndClearingForgetsEverything) {
  ASSERT_NE(cache_.Get(u"a.wav"), nullptr);
  ASSERT_NE(cache_.Player(), nullptr);
  cache_.Clear();
  EXPECT_EQ(cache_.Count(), 0);
  EXPECT_EQ(cache_.Player(), nullptr);
  EXPECT_EQ(cache_.Folder()[0], 0);
  EXPECT_EQ(cache_.Get(u"a.wav"), nullptr);

  MappedFileCache silent;
  EXPECT_EQ(silent.SetFolder(SoundFolder().c_str()), -1);
  EXPECT_EQ(silent.Get(u"a.wav"), nullptr);
  const std::u16string tooLong(300, u'x');
  EXPECT_EQ(cache_.SetFolder(tooLong.c_str()), -1);
  EXPECT_EQ(cache_.Player(), nullptr);
}

}  // namespace
