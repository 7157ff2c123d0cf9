// What the lower subsystems use of the application shell: the application's
// start-up flags and the main frame's fonts.
//
// The shell answers through a ShellServices object that the application
// installs when it starts; until then (and in tests) the defaults answer as
// "no application object, no main frame".
#pragma once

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
