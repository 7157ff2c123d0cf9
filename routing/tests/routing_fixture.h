// Helpers of the routing tests: a temporary folder with whole-file reads and
// writes and the system form of its paths, the message boxes recorded, and
// a storage that fills up.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/path.h"
#include "testkit/map_fixture.h"

namespace routing_fixture {

// The folder of one test: names inside are relative POSIX paths.
class Folder {
 public:
  std::string Native(const std::string& rel = "") const { return temp_.Native(rel); }
  std::u16string Sys(const std::string& rel = "") const { return SystemPathFromNative(Native(rel)); }
  void Write(const std::string& rel, const std::string& bytes) const {
    std::ofstream out(Native(rel), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Native(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& rel) const {
    struct stat st;
    return ::lstat(Native(rel).c_str(), &st) == 0;
  }
  void MakeDir(const std::string& rel) const { std::filesystem::create_directories(Native(rel)); }

 private:
  map_fixture::TempFolder temp_;
};

inline std::vector<std::string>& Messages() { return map_fixture::MessageRecorder::Texts(); }

// A test with its folder and the message boxes recorded.
class FileTest : public testing::Test {
 protected:
  std::u16string P(const std::string& rel = "") const { return dir_.Sys(rel); }
  // A file at rel cannot be created: a folder that cannot be removed
  // stands there.
  void Block(const std::string& rel) const {
    dir_.MakeDir(rel);
    dir_.Write(rel + "/inside", "kept");
  }

  Folder dir_;
  map_fixture::MessageRecorder messages_;
};

// While it lives, every write that would make a file of this process larger
// than limit bytes fails.
class FullDisk {
 public:
  explicit FullDisk(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit now = old_;
    now.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct rlimit old_ {};
  void (*oldSignal_)(int) = SIG_DFL;
};

}  // namespace routing_fixture
