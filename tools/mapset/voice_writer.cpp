// The voice prompts of the "sound" folder, as tones.
#include <string>

#include "core/fileutil.h"
#include "platform/text/utf.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

std::vector<SoundDesc> VoicePromptSet() {
  std::vector<SoundDesc> out = {
      {"end.wav", 900, 11025, 523},
      {"pryamo.wav", 500, 11025, 587},
      {"speed.wav", 400, 11025, 1320},
      {"noway.wav", 700, 11025, 220},
  };
  const char* const suffixes[] = {"le", "l", "ll", "re", "r", "rr"};
  const int distances[] = {50, 100, 200, 500, 1000, 2000};
  for (int c = 0; c < 6; ++c) {
    for (int d = 0; d < 6; ++d) {
      // Left turns rise, right turns fall with the distance; lengths differ
      // by the distance so that a log tells them apart.
      const int frequency = c < 3 ? 660 + 40 * (c * 6 + d) : 1500 - 40 * ((c - 3) * 6 + d);
      out.push_back({std::to_string(distances[d]) + suffixes[c] + ".wav", 300 + 20 * d, 11025, frequency});
    }
  }
  return out;
}

int WriteVoicePrompts(const MapSetDesc& desc, const WCHAR* folder) {
  if (desc.voicePrompts.empty()) return 0;
  const std::u16string sound = std::u16string(folder) + u"sound";
  if (!FileExists(sound.c_str()) && CreateDir(sound.c_str()) != 0) return -1;
  for (const SoundDesc& prompt : desc.voicePrompts) {
    if (WriteFileBytes((sound + u"\\" + Utf8ToUtf16(prompt.file)).c_str(), WaveFileBytes(prompt)) != 0) return -1;
  }
  return 0;
}

}  // namespace mapset
