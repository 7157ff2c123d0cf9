// The bookmark file and the voice notes the map-set writer makes: the byte
// layouts of both forms of "mark.cdf", WAV files the platform's sound reads
// back, and which files a map set gets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/codepage.h"
#include "core/map_object_record.h"
#include "platform/audio/wave_image.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace {

using mapset::BookmarkDesc;

// A file that cannot be opened gives an empty vector, which then differs from the expected bytes.
// The stream-buffer iterators copy the bytes as they are, whitespace included.
std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// stat succeeds for folders as well as files, which the check for "soundz" relies on.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

TEST(MarkFileBytes, LaysOutBothForms) {
  // Must come before the bytes are made, since the names are stored in the code page of the
  // language set.
  SetLangSet(1);
  // The first mark has a negative coordinate, a Cyrillic name and a sound; the second has a name
  // too long for its field and a role other than 0.
  const std::vector<BookmarkDesc> marks = {
      {{-1, 70000}, 1030, "Дача", 250, "ksnd0001.wav", 0},
      {{5, 6}, 2, std::string(60, 'n'), -1, "", 1},
  };
  const std::vector<BYTE> zk11 = mapset::MarkFileBytes(marks, mapset::kMarkZk11);
  ASSERT_EQ(zk11.size(), 8u + 2 * 332);
  EXPECT_EQ(std::string(zk11.begin(), zk11.begin() + 4), "zk11");
  EXPECT_EQ(le::U32(zk11.data() + 4), 332u);
  const BYTE* r = zk11.data() + 8;
  EXPECT_EQ(static_cast<std::int32_t>(le::U32(r)), -1);
  EXPECT_EQ(le::U32(r + 4), 70000u);
  EXPECT_EQ(r[8] | r[9] << 8, 1030);
  // "Дача" takes one byte per letter in Windows-1251. The name starts at 10 and the next field at
  // 64, which leaves 54 bytes: 53 for text and one for the terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 10)), "\xC4\xE0\xF7\xE0");
  EXPECT_EQ(le::U32(r + 64), 250u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 68)), "ksnd0001.wav");
  EXPECT_EQ(le::U32(r + 324), 0u);
  // The second: its name cut to 53 bytes and terminated, its role kept.
  const BYTE* s = r + 332;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s + 10)), std::string(53, 'n'));
  EXPECT_EQ(s[330], 1);

  const std::vector<BYTE> zk10 = mapset::MarkFileBytes(marks, mapset::kMarkZk10);
  ASSERT_EQ(zk10.size(), 8u + 2 * 64);
  EXPECT_EQ(std::string(zk10.begin(), zk10.begin() + 4), "zk10");
  EXPECT_EQ(le::U32(zk10.data() + 4), 64u);
  // A "zk10" record equals the first 64 bytes of the "zk11" one, so it ends before the value at 64
  // and the sound name at 68.
  EXPECT_TRUE(std::equal(zk10.begin() + 8, zk10.begin() + 72, zk11.begin() + 8));
  // A form the writer does not know gives no bytes at all, not even a head.
  EXPECT_TRUE(mapset::MarkFileBytes(marks, 12).empty());
}

TEST(WaveFileBytes, WritesTheRecordersLayoutThatPlaysForItsLength) {
  mapset::SoundDesc note;
  note.milliseconds = 400;
  const std::vector<BYTE> wav = mapset::WaveFileBytes(note);
  // 400 ms at 11025 samples a second are 4410 samples, one byte each in 8-bit mono, after 46 bytes
  // of headers.
  ASSERT_EQ(wav.size(), 46u + 4410);
  // The RIFF size leaves out its own first 8 bytes: 46 - 8 = 38 plus the samples. The format chunk
  // is 18 bytes long, not 16, which moves the data size to offset 42.
  EXPECT_EQ(le::U32(wav.data() + 4), 4410u + 38);
  EXPECT_EQ(le::U32(wav.data() + 16), 18u);
  EXPECT_EQ(le::U32(wav.data() + 42), 4410u);
  audio::WaveImage image;
  ASSERT_TRUE(audio::ReadWaveImage(wav.data(), wav.size(), &image));
  EXPECT_EQ(image.format, (audio::PcmFormat{11025, 1, 8}));
  EXPECT_EQ(audio::DurationMs(image), 400u);
  // A tone, not silence.
  EXPECT_NE(*std::max_element(wav.begin() + 46, wav.end()), *std::min_element(wav.begin() + 46, wav.end()));
}

TEST(WriteMapSet, WritesBookmarksAndVoiceNotesWhenDescribed) {
  mapset::TempFolder plain("fwr-marks-");
  const std::u16string plainFolder = plain.Folder();
  ASSERT_EQ(mapset::WriteMapSet(mapset::SampleTown(), plainFolder.c_str()), 0);
  // The sample town describes neither bookmarks nor sounds, so the writer must leave out the file
  // and the folder.
  EXPECT_FALSE(Exists(plain.Native() + "/mark.cdf"));
  EXPECT_FALSE(Exists(plain.Native() + "/soundz"));

  mapset::TempFolder marked("fwr-marks-");
  mapset::MapSetDesc desc = mapset::SampleTown();
  desc.markForm = mapset::kMarkZk10;
  desc.bookmarks = {{{10, 20}, 1, "A", 100, "", 0}};
  // The bookmark above names no sound, yet both files must appear: the sounds are written from
  // their own list, not from the bookmarks.
  desc.sounds = {{"ksnd0001.wav", 100}, {"ksnd0002.wav", 200}};
  const std::u16string markedFolder = marked.Folder();
  ASSERT_EQ(mapset::WriteMapSet(desc, markedFolder.c_str()), 0);
  EXPECT_EQ(ReadAll(marked.Native() + "/mark.cdf"), mapset::MarkFileBytes(desc.bookmarks, mapset::kMarkZk10));
  EXPECT_EQ(ReadAll(marked.Native() + "/soundz/ksnd0002.wav"), mapset::WaveFileBytes(desc.sounds[1]));
  EXPECT_TRUE(Exists(marked.Native() + "/soundz/ksnd0001.wav"));
}

}  // namespace
