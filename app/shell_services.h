// What the lower subsystems use of the application shell: the modal guard,
// the application's start-up flags and the main frame's fonts.
//
// The shell answers through a ShellServices object that the application
// installs when it starts; until then (and in tests) the defaults answer as
// "no application object, no main frame".
#pragma once

#include <cstdint>
#include <cstring>

#include "core/modal_guard.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"

// A font description in the LOGFONTW layout whose height is in tenths of a
// point (converted to pixels only when the font is created).
using FrameFontSpec = LOGFONTW;

// Holds one font handle or none; deletes a held font before attaching a new
// one and when it is destroyed.
class FontHolder {
 public:
  FontHolder() = default;
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;
  ~FontHolder() { Delete(); }

  // Takes ownership of font (none allowed), deleting the one held before.
  void Attach(HFONT font) {
    if (font_ == font) return;
    Delete();
    font_ = font;
  }
  // Gives the font up without deleting it.
  HFONT Detach() {
    HFONT font = font_;
    font_ = nullptr;
    return font;
  }
  // Deletes the held font, if any.
  void Delete() {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = nullptr;
  }
  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

// The main frame's three interface fonts: 0 the dialog font, 1 the status-bar
// font, 2 the main window's font. Each has its description and a 32-bit word
// kept with it in "fonts.cdf". A new holder has no fonts and all
// descriptions and words zero.
class FrameFonts {
 public:
  static constexpr int kCount = 3;

  FrameFonts() {
    std::memset(specs, 0, sizeof specs);
    std::memset(words, 0, sizeof words);
  }
  FrameFonts(const FrameFonts&) = delete;
  FrameFonts& operator=(const FrameFonts&) = delete;
  virtual ~FrameFonts() = default;

  FontHolder fonts[kCount];
  FrameFontSpec specs[kCount];
  std::uint32_t words[kCount];
};

// The shell's answers to the lower subsystems. The application overrides
// them; the defaults answer as when there is no application object or main
// frame.
class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // Non-zero on a small screen, as recorded at start-up.
  virtual int IsSmallScreen() { return 0; }
  // The operating system's major version recorded at start-up.
  virtual int GetOsMajorVersion() { return 0; }
  // The main frame's fonts, or none without a main frame.
  virtual FrameFonts* GetFrameFonts() { return nullptr; }
  // Gives the main window font 2 and its status bar font 1; -1 without frame
  // or fonts, else 0.
  virtual int ApplyFrameFont() { return -1; }
};

namespace shell_detail {
inline ShellServices g_defaultServices;
inline ShellServices* g_services = &g_defaultServices;
}  // namespace shell_detail

// Installs the application's services (none: the defaults again); returns the
// previous ones. User-interface thread only.
inline ShellServices* SetShellServices(ShellServices* services) {
  ShellServices* previous = shell_detail::g_services;
  shell_detail::g_services = services != nullptr ? services : &shell_detail::g_defaultServices;
  return previous;
}

inline ShellServices& GetShellServices() { return *shell_detail::g_services; }

inline int IsSmallScreen() { return GetShellServices().IsSmallScreen(); }
inline int GetOsMajorVersion() { return GetShellServices().GetOsMajorVersion(); }
inline FrameFonts* GetFrameFonts() { return GetShellServices().GetFrameFonts(); }
inline int ApplyFrameFont() { return GetShellServices().ApplyFrameFont(); }
