// The display's log of what was shown: window titles, message boxes, popup
// menus, screenshots (and sounds, from the audio layer). Written to FWR_LOG
// when it is set, one UTF-8 line each, and kept in memory for tests.
#pragma once

#include <string>
#include <vector>

namespace display {

void Log(const std::string& line);
std::vector<std::string> LogLines();
void ClearLog();
// Starts writing the log to a file (truncated); an empty path stops it.
// Returns 0, or -1 when the file cannot be opened.
int SetLogFile(const std::string& path);

}  // namespace display
