// Fixtures of the GPS tests: a temporary map folder with files in it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "gps/gps_port_settings.h"
#include "tools/mapset/temp_folder.h"

namespace gpstest {

class TempFolder {
 public:
  TempFolder() : folder_("fwr-gps-") {}

  std::string Native(const std::string& name) const { return folder_.Native() + "/" + name; }
  // The system path of the folder, ending with "\".
  std::u16string Folder() const { return folder_.Folder(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Native(name), std::ios::binary);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The settings' map folder becomes this folder.
  void SetMapFolder(GpsPortSettings* s) const {
    const std::u16string f = Folder();
    ASSERT_LT(f.size(), static_cast<std::size_t>(GpsPortSettings::kFolderSize));
    for (std::size_t i = 0; i <= f.size(); ++i) s->MapFolder[i] = i < f.size() ? f[i] : 0;
  }

 private:
  mapset::TempFolder folder_;
};

}  // namespace gpstest
