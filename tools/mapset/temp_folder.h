// A fresh folder under /tmp for the life of the object, removed with all it
// holds; for tests and benchmarks that write map sets.
#pragma once

#include <string>

namespace mapset {

class TempFolder {
 public:
  // Made as /tmp/<prefix>XXXXXX; Native() is empty when that fails.
  explicit TempFolder(const char* prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Native() const { return native_; }
  // The system path of the folder, ending with "\"; empty when the folder
  // could not be made.
  std::u16string Folder() const;

 private:
  std::string native_;
};

}  // namespace mapset
