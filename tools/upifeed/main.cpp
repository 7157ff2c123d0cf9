// upifeed: the demo's stand-in for a traffic receiver.
//
//   upifeed params FILE [SLOT=LEVEL ...]
//     writes FILE as a "jamparam.set" whose jam text has those levels (0 to
//     3; every other slot 0), stamped with the local time now.
//   upifeed port [--wait S] [--every S] [--rounds N] SET [SET ...]
//     makes a pseudo-terminal, prints the path of its device (the program
//     opens it as the receiver's port, FWR_COM<n>), waits --wait seconds
//     (default 2), then sends the jam frame of each SET in turn, one every
//     --every seconds (default 5), starting again after the last; stops
//     after --rounds frames (default: never). A SET is SLOT=LEVEL pairs
//     joined by commas, or "-" for no jams. The receiver's answers are
//     reported on stderr.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "routing/upi_protocol.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: upifeed params FILE [SLOT=LEVEL ...]\n"
               "       upifeed port [--wait S] [--every S] [--rounds N] SET [SET ...]\n");
  return 2;
}

// Puts "SLOT=LEVEL[,SLOT=LEVEL...]" into the levels; false when malformed.
bool ParseSet(const std::string& set, std::string* levels) {
  levels->assign(kUpiJamLength, '0');
  if (set == "-") return true;
  std::size_t at = 0;
  while (at < set.size()) {
    std::size_t end = set.find(',', at);
    if (end == std::string::npos) end = set.size();
    const std::string pair = set.substr(at, end - at);
    char* rest = nullptr;
    const long slot = std::strtol(pair.c_str(), &rest, 10);
    if (rest == pair.c_str() || *rest != '=' || slot < 0 || slot >= kUpiJamLength) return false;
    const char level = rest[1];
    if (level < '0' || level > '3' || rest[2] != 0) return false;
    (*levels)[static_cast<std::size_t>(slot)] = level;
    at = end + 1;
  }
  return true;
}

// The message frame of jam data for the levels, with its checksum.
std::string JamFrame(const std::string& levels) {
  BYTE hex[kUpiJamHexLength];
  UpiEncodeJam(levels.c_str(), hex);
  std::string frame = "\x02" "20AD00";
  frame.append(reinterpret_cast<const char*>(hex), kUpiJamHexLength);
  frame += '\x04';
  unsigned sum = 0;
  for (unsigned char c : frame) sum += c;
  static constexpr char kHex[] = "0123456789ABCDEF";
  frame += kHex[(sum >> 4) & 15];
  frame += kHex[sum & 15];
  return frame;
}

int WriteParams(const char* path, int argc, char** argv) {
  std::string pairs;
  for (int i = 0; i < argc; ++i) pairs += (i > 0 ? "," : "") + std::string(argv[i]);
  std::string levels;
  if (!ParseSet(pairs.empty() ? "-" : pairs, &levels)) return Usage();
  auto block = std::make_unique<UpiParamBlock>();
  std::memset(block.get(), 0, sizeof *block);
  std::memcpy(block->magic, "10pr", 4);
  GetLocalTime(&block->jamTime);
  std::memcpy(block->jamText, levels.data(), kUpiJamLength);
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr || std::fwrite(block.get(), sizeof *block, 1, f) != 1) {
    std::fprintf(stderr, "upifeed: cannot write %s\n", path);
    if (f != nullptr) std::fclose(f);
    return 1;
  }
  return std::fclose(f) == 0 ? 0 : 1;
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

// Reports the answers that came back within the time.
void ReportAnswers(int fd, std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    unsigned char b = 0;
    if (::read(fd, &b, 1) != 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (b == kUpiAccept) std::fprintf(stderr, "upifeed: frame accepted\n");
    if (b == kUpiRefuse) std::fprintf(stderr, "upifeed: frame refused\n");
  }
}

int Feed(int argc, char** argv) {
  double wait = 2.0;
  double every = 5.0;
  long rounds = -1;
  std::vector<std::string> frames;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--wait" || a == "--every" || a == "--rounds") && i + 1 < argc) {
      const double v = std::atof(argv[++i]);
      if (!(v >= 0.0 && v <= 100000.0)) return Usage();
      if (a == "--wait") wait = v;
      if (a == "--every") every = v;
      if (a == "--rounds") rounds = static_cast<long>(v);
      continue;
    }
    std::string levels;
    if (!ParseSet(a, &levels)) return Usage();
    frames.push_back(JamFrame(levels));
  }
  if (frames.empty() || every < 0.1) return Usage();

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::fprintf(stderr, "upifeed: no pseudo-terminal\n");
    return 1;
  }
  const std::string device = ::ptsname(master);
  // Held open so that the line stays up while the program opens and closes
  // it, and raw so that nothing written is echoed or changed.
  const int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  if (slave < 0 || ::tcgetattr(slave, &t) != 0) {
    std::fprintf(stderr, "upifeed: cannot open %s\n", device.c_str());
    return 1;
  }
  ::cfmakeraw(&t);
  ::tcsetattr(slave, TCSANOW, &t);
  std::printf("%s\n", device.c_str());
  std::fflush(stdout);

  auto next = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(wait));
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(every));
  for (long n = 0; rounds < 0 || n < rounds; ++n) {
    ReportAnswers(master, next);
    if (!WriteAll(master, frames[static_cast<std::size_t>(n) % frames.size()])) return 1;
    next += step;
  }
  // Let the last frame be read and answered before the line goes.
  ReportAnswers(master, std::chrono::steady_clock::now() + std::chrono::seconds(3));
  ::close(slave);
  ::close(master);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "params") == 0) return WriteParams(argv[2], argc - 3, argv + 3);
  if (argc >= 3 && std::strcmp(argv[1], "port") == 0) return Feed(argc - 2, argv + 2);
  return Usage();
}
