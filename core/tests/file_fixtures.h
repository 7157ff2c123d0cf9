// Helpers of the core file tests: a temporary folder in the system's path
// form, the program's folder pointed at it, and files that fail to write.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/tests/test_support.h"
#include "platform/os/module.h"
#include "platform/os/tests/os_fixtures.h"

namespace file_fixtures {

using ostest::TempDir;

// FWR_HOME set to a folder for the life of the object.
class ProgramHome {
 public:
  explicit ProgramHome(const std::string& folder) {
    const char* home = std::getenv("FWR_HOME");
    had_ = home != nullptr;
    if (had_) old_ = home;
    setenv("FWR_HOME", folder.c_str(), 1);
    ResetProgramPath();
  }
  ~ProgramHome() {
    if (had_) {
      setenv("FWR_HOME", old_.c_str(), 1);
    } else {
      unsetenv("FWR_HOME");
    }
    ResetProgramPath();
  }
  ProgramHome(const ProgramHome&) = delete;
  ProgramHome& operator=(const ProgramHome&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// A fixture with a temporary folder and the message boxes recorded.
class FileTest : public test_support::BoxTest {
 protected:
  // The system path of a name in the folder.
  std::u16string P(const std::string& rel = "") const { return dir_.Sys(rel); }

  // Makes writes to rel fail as on a full storage card: rel becomes a link
  // to /dev/full.
  void MakeFull(const std::string& rel) const { ASSERT_EQ(::symlink("/dev/full", dir_.Native(rel).c_str()), 0); }

  TempDir dir_;
};

}  // namespace file_fixtures
