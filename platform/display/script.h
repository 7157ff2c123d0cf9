// Events of a headless run, from a script (FWR_SCRIPT) or from the test
// driver. A script has one event a line; blank lines and lines starting with
// "#" are skipped:
//   tap X Y            press and release at a screen point
//   press X Y          stylus down
//   move X Y           stylus moved (while down)
//   release X Y        stylus up
//   key NAME [down|up] a key: both, or one transition
//   command ID         WM_COMMAND to the main window (decimal or 0x hex)
//   wait MS            let MS milliseconds of the virtual clock pass
//   pause MS           the same at the pace of the real clock, for input that
//                      comes from outside (a serial device fed by a script)
//   shot FILE.png      write the device screen as a PNG file
//   sip up|down        show or hide the input panel, as the shell does
// Key names: APP1..APP6 (the application buttons), F1..F4 (the same as
// APP1..APP4, as on the desktop), LEFT, RIGHT, UP, DOWN, ENTER, ESC, TAB,
// BACK, SPACE, DELETE, HOME, END, PGUP, PGDN, a virtual key as 0xNN, or a
// single character (typed as WM_CHAR).
#pragma once

#include <string>
#include <vector>

#include "platform/text/wintypes.h"

namespace display {

struct Event {
  enum class Kind { Tap, Press, Move, Release, Key, Char, Command, Wait, Pause, Shot, Sip };
  Kind kind = Kind::Tap;
  int x = 0;
  int y = 0;
  UINT vk = 0;
  bool down = true;  // Key: send the press
  bool up = true;    // Key: send the release; Sip: show the panel (else hide it)
  WCHAR ch = 0;
  UINT id = 0;
  DWORD ms = 0;
  std::string path;
  int line = 0;
};

// Parses a script. On a bad line returns false and says which line and why
// in error; events parsed before it are kept.
bool ParseScript(const std::string& text, std::vector<Event>* events, std::string* error);

// The virtual key of a key name (case-insensitive), 0 when unknown.
UINT KeyFromName(const std::string& name);

}  // namespace display
