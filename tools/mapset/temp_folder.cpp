/*
 * Creates a uniquely named directory and deletes its whole tree on destruction; an empty native_
 * marks a failed creation.
 */
#include "tools/mapset/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "platform/os/path.h"

namespace mapset {

TempFolder::TempFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) != nullptr) native_ = pattern;
}

TempFolder::~TempFolder() {
  if (native_.empty()) return;
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(native_, ec);
}

std::u16string TempFolder::Folder() const {
  if (native_.empty()) return u"";
  return SystemPathFromNative(native_) + u"\\";
}

}  // namespace mapset
