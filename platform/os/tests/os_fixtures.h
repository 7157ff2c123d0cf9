// Helpers of the platform/os tests: a temporary folder and its files, and the
// program's folder kept as it was.
#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/module.h"
#include "platform/os/path.h"

namespace ostest {

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/fwr-os-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    char* made = ::mkdtemp(buf.data());
    path_ = made ? made : "";
  }
  ~TempDir() {
    if (!path_.empty()) RemoveTree(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // POSIX path of a name inside ("" for the folder itself).
  std::string Native(const std::string& rel = "") const { return rel.empty() ? path_ : path_ + "/" + rel; }
  // The same in the system's form, with "\" separators.
  std::u16string Sys(const std::string& rel = "") const { return SystemPathFromNative(Native(rel)); }

  void Write(const std::string& rel, const std::string& bytes) const {
    std::ofstream out(Native(rel), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(Native(rel), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& rel) const {
    struct stat st;
    return ::lstat(Native(rel).c_str(), &st) == 0;
  }
  void MakeDir(const std::string& rel) const { ::mkdir(Native(rel).c_str(), 0777); }
  // Names in the folder, sorted.
  std::vector<std::string> List(const std::string& rel = "") const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(Native(rel).c_str())) {
      while (struct dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t Mode(const std::string& rel) const {
    struct stat st;
    return ::stat(Native(rel).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

 private:
  static void RemoveTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      ::chmod(path.c_str(), 0777);
      if (DIR* d = ::opendir(path.c_str())) {
        while (struct dirent* e = ::readdir(d)) {
          std::string n = e->d_name;
          if (n != "." && n != "..") RemoveTree(path + "/" + n);
        }
        ::closedir(d);
      }
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }

  std::string path_;
};

// FWR_HOME as it was when made, put back (and the program's path found
// again) when the object goes, whatever the test set meanwhile; the second
// form points it at a folder for the life of the object.
class ProgramHome {
 public:
  ProgramHome() {
    const char* home = std::getenv("FWR_HOME");
    had_ = home != nullptr;
    if (had_) old_ = home;
  }
  explicit ProgramHome(const std::string& folder) : ProgramHome() {
    ::setenv("FWR_HOME", folder.c_str(), 1);
    ResetProgramPath();
  }
  ~ProgramHome() {
    if (had_) {
      ::setenv("FWR_HOME", old_.c_str(), 1);
    } else {
      ::unsetenv("FWR_HOME");
    }
    ResetProgramPath();
  }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// A storage that is full: while the object lives, every write that would
// make a file of this process larger than limit bytes fails (EFBIG) instead
// of raising SIGXFSZ.
class FullDisk {
 public:
  explicit FullDisk(rlim_t limit = 0) {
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

}  // namespace ostest
