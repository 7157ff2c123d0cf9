// Helpers of the core file tests: a temporary folder in the system's path
// form, the program's folder pointed at it, and files that fail to write.
#pragma once

#include <unistd.h>

#include <string>

#include "core/tests/test_support.h"
#include "platform/os/tests/os_fixtures.h"

namespace file_fixtures {

using ostest::FullDisk;
using ostest::ProgramHome;
using ostest::TempDir;

// A fixture with a temporary folder and the message boxes recorded.
class FileTest : public test_support::BoxTest {
 protected:
  // The system path of a name in the folder.
  std::u16string P(const std::string& rel = "") const { return dir_.Sys(rel); }

  // Makes writes to rel fail as on a full storage card: rel becomes a link
  // to /dev/full.
  void MakeFull(const std::string& rel) const { ASSERT_EQ(::symlink("/dev/full", dir_.Native(rel).c_str()), 0); }
  // Makes a file at rel impossible to create: a folder that cannot be
  // removed stands there.
  void Block(const std::string& rel) const {
    dir_.MakeDir(rel);
    dir_.Write(rel + "/inside", "kept");
  }

  TempDir dir_;
};

}  // namespace file_fixtures
