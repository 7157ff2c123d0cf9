// gpsfeed [--speed N] [--loop] LOG: makes a pseudo-terminal, prints the
// path of its device (the program opens it as its serial port, FWR_COM1),
// then writes the log's bytes into it at the log's pace: one second of the
// log (the lines up to the next change of the time in a GGA, RMC or GLL
// sentence) every 1 / N seconds; with --loop the log starts again at its
// end. Runs until the log ends, or for ever with --loop.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// The time field of a position sentence, or empty.
std::string TimeOf(const std::string& line) {
  if (line.size() < 8 || line[0] != '$') return std::string();
  const std::string type = line.substr(3, 3);
  int field = type == "GGA" || type == "RMC" ? 1 : (type == "GLL" ? 5 : -1);
  if (field < 0) return std::string();
  std::size_t at = 0;
  for (int k = 0; k < field; ++k) {
    at = line.find(',', at);
    if (at == std::string::npos) return std::string();
    ++at;
  }
  const std::size_t end = line.find_first_of(",*", at);
  return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The log's lines grouped by second.
std::vector<std::string> Seconds(const std::string& log) {
  std::vector<std::string> groups(1);
  std::string time;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(at, end - at);
    const std::string t = TimeOf(line);
    if (!t.empty() && t != time) {
      if (!time.empty()) groups.emplace_back();
      time = t;
    }
    groups.back() += line;
    at = end;
  }
  return groups;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    sent += static_cast<std::size_t>(w);
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: gpsfeed [--speed N] [--loop] LOG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double speed = 1.0;
  bool loop = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--loop") == 0) {
      loop = true;
    } else if (std::strcmp(argv[i], "--speed") == 0 && i + 1 < argc) {
      speed = std::atof(argv[++i]);
      if (!(speed > 0.0 && speed <= 1000.0)) return Usage();
    } else if (path == nullptr && argv[i][0] != '-') {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (path == nullptr) return Usage();
  std::ifstream in(path, std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "gpsfeed: cannot read %s\n", path);
    return 1;
  }
  const std::vector<std::string> seconds = Seconds(log);

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::fprintf(stderr, "gpsfeed: no pseudo-terminal\n");
    return 1;
  }
  const std::string device = ::ptsname(master);
  // Held open so that the line stays up while the program opens and closes
  // it, and set raw so that nothing written is echoed or changed.
  const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  if (slave < 0 || ::tcgetattr(slave, &t) != 0) {
    std::fprintf(stderr, "gpsfeed: cannot open %s\n", device.c_str());
    return 1;
  }
  ::cfmakeraw(&t);
  ::tcsetattr(slave, TCSANOW, &t);
  std::printf("%s\n", device.c_str());
  std::fflush(stdout);

  const auto step = std::chrono::duration<double>(1.0 / speed);
  auto next = std::chrono::steady_clock::now();
  do {
    for (const std::string& second : seconds) {
      std::this_thread::sleep_until(next);
      if (!WriteAll(master, second)) return 1;
      // A write held up by a reader that came late does not make the rest
      // of the drive rush.
      const auto now = std::chrono::steady_clock::now();
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
      if (next < now) next = now;
    }
  } while (loop);
  // Let the last bytes be read before the line goes.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::close(slave);
  ::close(master);
  return 0;
}
