// Doubles shared by the guidance tests: a player that notes what it was
// given, by the name of the mapped file it came from, and a map folder with
// voice prompts and a settings pair.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "gps/sound_player_base.h"
#include "platform/os/mapping.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace guide_test {

class NotingPlayer : public SoundPlayerBase {
 public:
  int Check() override { return 0; }
  int Play(const void* image, std::int32_t length) override {
    const std::string path = MappedFileAt(image);
    played.push_back(path.substr(path.find_last_of('/') + 1));
    lengths.push_back(length);
    return 1;
  }
  std::vector<std::string> played;
  std::vector<std::int32_t> lengths;
};

// A map folder with the prompts of VoicePromptSet (less those named in
// leaveOut) in "sound", and its settings pair over "set.txt" and
// "setglb.txt" of the folder (neither written yet).
class PromptFolder {
 public:
  explicit PromptFolder(const std::vector<std::string>& leaveOut = {}) {
    mapset::MapSetDesc desc;
    for (const mapset::SoundDesc& s : mapset::VoicePromptSet()) {
      if (std::find(leaveOut.begin(), leaveOut.end(), s.file) == leaveOut.end()) desc.voicePrompts.push_back(s);
    }
    EXPECT_EQ(mapset::WriteVoicePrompts(desc, Folder().c_str()), 0);
    OpenSettings();
  }
  void OpenSettings() {
    OpenSettingsFile(&settings, 0, (Folder() + u"set.txt").c_str());
    OpenSettingsFile(&settings, 1, (Folder() + u"setglb.txt").c_str());
  }
  std::u16string Folder() const { return dir_.Folder(); }
  std::string Native() const { return dir_.Native(); }

  SettingsPair settings;

 private:
  mapset::TempFolder dir_{"fwr-guide-"};
};

}  // namespace guide_test
