/*
 * Keeps the installed host in one atomic pointer and uses it to decide whether a sound may reach a
 * device and where its log line goes.
 */
#include "platform/audio/sound_host.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio_internal.h"

namespace audio {

namespace {

std::atomic<const SoundHost*> g_host{nullptr};

}  // namespace

const SoundHost* SetSoundHost(const SoundHost* host) { return g_host.exchange(host); }

namespace detail {

bool DeviceWanted() {
  const char* v = std::getenv("FWR_AUDIO");
  if (v != nullptr && std::strcmp(v, "null") == 0) return false;
  if (v != nullptr && std::strcmp(v, "sdl") == 0) return true;
  // Any other value of FWR_AUDIO counts as unset and leaves the choice to the host.
  const SoundHost* host = g_host.load();
  return host != nullptr && !host->nullSink;
}

void LogSound(const std::string& line) {
  const SoundHost* host = g_host.load();
  if (host != nullptr && host->log != nullptr) host->log(line);
}

}  // namespace detail

}  // namespace audio
