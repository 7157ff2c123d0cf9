/*
 * Collects lines in memory and, when a file is set, copies them there too. The functions share one
 * state and take its lock, so threads may log at the same time.
 */
#include "platform/display/log.h"

#include <cstdio>
#include <mutex>

namespace display {

namespace {

struct LogState {
  std::mutex lock;
  std::vector<std::string> lines;
  std::FILE* file = nullptr;
};

LogState& L() {
  // Not deleted, so code that logs during program exit still finds a valid lock.
  static LogState* s = new LogState;
  return *s;
}

}  // namespace

void Log(const std::string& line) {
  LogState& s = L();
  std::lock_guard<std::mutex> guard(s.lock);
  // One line per entry: line breaks inside become "\n".
  std::string clean;
  // A text of "a", CR, LF, "b" is stored as a\nb on one line.
  for (char c : line) {
    if (c == '\n') {
      clean += "\\n";
    } else if (c != '\r') {
      clean.push_back(c);
    }
  }
  s.lines.push_back(clean);
  if (s.file != nullptr) {
    std::fputs(clean.c_str(), s.file);
    std::fputc('\n', s.file);
    // Flushed per line so that a crash does not lose the last entries.
    std::fflush(s.file);
  }
}

std::vector<std::string> LogLines() {
  LogState& s = L();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.lines;
}

void ClearLog() {
  LogState& s = L();
  std::lock_guard<std::mutex> guard(s.lock);
  // Clears the memory copy; the file keeps its lines.
  s.lines.clear();
}

int SetLogFile(const std::string& path) {
  LogState& s = L();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return 0;
  s.file = std::fopen(path.c_str(), "w");
  return s.file != nullptr ? 0 : -1;
}

}  // namespace display
