// What the lower subsystems use of the application shell: the application's
// start-up flags and the main frame's fonts.
//
// The shell answers through the ShellServices slot, which the application
// fills when it starts; until then (and in tests) the defaults answer as
// "no application object, no main frame".
#pragma once

#include "core/service_slot.h"

class FrameFonts;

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

// The installed shell's answers.
inline int IsSmallScreen() { return GetService<ShellServices>().IsSmallScreen(); }
inline int GetOsMajorVersion() { return GetService<ShellServices>().GetOsMajorVersion(); }
inline FrameFonts* GetFrameFonts() { return GetService<ShellServices>().GetFrameFonts(); }
inline int ApplyFrameFont() { return GetService<ShellServices>().ApplyFrameFont(); }
