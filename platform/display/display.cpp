/*
 * Opens one display for the process, as chosen by the environment, and closes it again. Open asks
 * RequestedKind, builds and installs the SDL or the headless backend, and records the kind last;
 * Close detaches the backend, destroys it and clears the kind. They share a single record whose
 * kind is None until an open has succeeded, and Current reads it. While a display is open, a
 * further Open changes nothing and returns 0.
 */
#include "platform/display/display.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/audio/sound_host.h"
#include "platform/display/headless.h"
#include "platform/display/log.h"
#include "platform/display/script.h"
#include "platform/display/sdl_backend.h"
#include "platform/wm/wm_platform.h"

namespace display {

namespace {

struct Opened {
  Kind kind = Kind::None;
  std::unique_ptr<wm::DisplayBackend> sdl;
  std::unique_ptr<HeadlessBackend> headless;
};

Opened& O() {
  static Opened* o = new Opened;
  return *o;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != 0;
}

}  // namespace

Kind RequestedKind() {
  const char* v = std::getenv("FWR_DISPLAY");
  // With FWR_DISPLAY unset or empty, a desktop session's own variables select SDL.
  if (v == nullptr || v[0] == 0) return (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) ? Kind::Sdl : Kind::None;
  std::string s = v;
  if (s == "sdl") return Kind::Sdl;
  if (s == "headless") return Kind::Headless;
  // Any other value gives None even on a desktop, so that Open reports a misspelling instead of
  // falling back.
  return Kind::None;
}

int Open() {
  Opened& o = O();
  if (o.kind != Kind::None) return 0;
  // Past a file-size limit a write fails with an error the program reports,
  // instead of the signal ending the program before it saved its settings.
  ::signal(SIGXFSZ, SIG_IGN);
  Kind kind = RequestedKind();
  const char* logPath = std::getenv("FWR_LOG");
  if (logPath != nullptr && logPath[0] != 0 && SetLogFile(logPath) != 0) {
    std::fprintf(stderr, "fellwayrover: cannot write the log %s\n", logPath);
    return -1;
  }
  if (kind == Kind::None) {
    if (Set("FWR_DISPLAY")) {
      std::fprintf(stderr, "fellwayrover: FWR_DISPLAY must be \"sdl\" or \"headless\"\n");
    } else {
      std::fprintf(stderr, "fellwayrover: no display: set FWR_DISPLAY=headless, or start it on a desktop\n");
    }
    return -1;
  }
  if (kind == Kind::Sdl) {
    std::string error;
    o.sdl = CreateSdlBackend(&error);
    if (!o.sdl) {
      std::fprintf(stderr, "fellwayrover: cannot open the SDL display: %s\n", error.c_str());
      return -1;
    }
    wm::SetDisplayBackend(o.sdl.get());
    wm::InstallMessageBox();
    // Sounds reach the audio device when there is one, and the log.
    static const audio::SoundHost sounds = {&Log, false};
    // The host is static, so its address stays good after Open returns.
    audio::SetSoundHost(&sounds);
  } else {
    auto h = std::make_unique<HeadlessBackend>();
    const char* script = std::getenv("FWR_SCRIPT");
    if (script != nullptr && script[0] != 0) {
      std::ifstream in(script, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "fellwayrover: cannot read the script %s\n", script);
        return -1;
      }
      std::ostringstream text;
      text << in.rdbuf();
      std::vector<Event> events;
      std::string error;
      if (!ParseScript(text.str(), &events, &error)) {
        std::fprintf(stderr, "fellwayrover: %s: %s\n", script, error.c_str());
        return -1;
      }
      h->Enqueue(events);
    }
    // Installed only after the script has been read and parsed, so a bad script leaves no backend
    // in place.
    h->Install();
    o.headless = std::move(h);
  }
  // The failures above return before this, with the kind still None, so Open can be tried again.
  o.kind = kind;
  wm::CreateTaskBar();
  return 0;
}

void Close() {
  Opened& o = O();
  if (o.kind == Kind::Sdl) {
    audio::SetSoundHost(nullptr);
    audio::CloseSoundDevices();
    // Detached first, so that the window code does not keep a pointer to a destroyed backend.
    wm::SetDisplayBackend(nullptr);
    o.sdl.reset();
  } else if (o.kind == Kind::Headless) {
    o.headless->Uninstall();
    o.headless.reset();
  }
  o.kind = Kind::None;
  SetLogFile("");
}

Kind Current() { return O().kind; }

}  // namespace display
