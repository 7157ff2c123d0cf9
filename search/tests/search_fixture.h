// Helpers of the search tests: a temporary map folder with its "soundz",
// the message boxes shown, a sound player that records what it is asked to
// play, and 8-bit names from UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "gps/sound_player_base.h"
#include "platform/text/utf.h"
#include "search/bookmark_store_base.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace search_test {

// The texts of the boxes shown since the fixture began.
inline std::vector<std::string>& Boxes() { return map_fixture::MessageRecorder::Texts(); }

// What the players were asked to play.
struct Played {
  const void* image;
  std::int32_t length;
};
inline std::vector<Played>& Plays() {
  static std::vector<Played> plays;
  return plays;
}
class RecordingPlayer : public SoundPlayerBase {
 public:
  int Check() override { return 0; }
  int Play(const void* image, std::int32_t length) override {
    Plays().push_back({image, length});
    return 1;
  }
};
inline std::unique_ptr<SoundPlayerBase> MakeRecordingPlayer() { return std::make_unique<RecordingPlayer>(); }

// The 8-bit form of a UTF-8 text in the current language set.
inline std::string To8(const std::string& utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::string out(wide.size() + 1, '\0');
  FromWide(wide.c_str(), static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()));
  out.resize(wide.size());
  return out;
}

// A record at (x, y) with sign 1 and a name given in UTF-8.
inline PointRecord Point(std::int32_t x, std::int32_t y, const std::string& name = "", std::int32_t radius = 100) {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  r.sign = 1;
  CopyText8(r.name, To8(name).c_str(), static_cast<int>(sizeof r.name));
  r.radius = radius;
  return r;
}

// A fixture with a temporary map folder whose "soundz" exists, the boxes
// recorded and the plays forgotten.
class MapFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    SetLangSet(1);
    Plays().clear();
    ASSERT_FALSE(dir_.Native().empty());
    ::mkdir(Native("soundz").c_str(), 0777);
  }

  std::string Native(const std::string& rel) const { return dir_.Native(rel); }
  std::u16string Sys(const std::string& rel) const { return dir_.Path(rel); }
  std::u16string SoundFolder() const { return dir_.Folder() + u"soundz\\"; }

  void WriteBytes(const std::string& rel, const std::vector<BYTE>& bytes) const {
    map_fixture::WriteFile(Native(rel), bytes);
  }
  std::vector<BYTE> ReadBytes(const std::string& rel) const { return map_fixture::ReadFile(Native(rel)); }
  bool Exists(const std::string& rel) const {
    struct stat st;
    return ::lstat(Native(rel).c_str(), &st) == 0;
  }
  // A voice note of that many milliseconds in "soundz".
  void WriteNote(const std::string& name, int milliseconds = 400) const {
    mapset::SoundDesc sound;
    sound.file = name;
    sound.milliseconds = milliseconds;
    WriteBytes("soundz/" + name, mapset::WaveFileBytes(sound));
  }

  map_fixture::TempFolder dir_;
  map_fixture::MessageRecorder messages_;
};

}  // namespace search_test
