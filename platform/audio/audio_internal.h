// Shared by the player and the recorder: the host's wishes and log.
#pragma once

#include <string>

namespace audio::detail {

// Whether a sound may try an SDL device: FWR_AUDIO, else the host's wish
// (no host: no device).
bool DeviceWanted();
// Writes the line to the host's log, if any.
void LogSound(const std::string& line);

}  // namespace audio::detail
