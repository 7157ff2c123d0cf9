// mapset FOLDER: writes the sample town as a complete map set into FOLDER
// (created when missing).
#include <cstdio>
#include <string>

#include "platform/os/path.h"
#include "res/app_resources.h"
#include "tools/mapset/mapset_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "mapset");
    return 2;
  }
  RegisterAppResources();
  std::u16string target = SystemPathFromNative(argv[1]);
  if (target.empty() || (target.back() != u'\\' && target.back() != u'/')) target += u'\\';
  if (mapset::WriteMapSet(mapset::SampleTown(), target.c_str()) != 0) {
    std::fprintf(stderr, "mapset: cannot write the map set into %s\n", argv[1]);
    return 1;
  }
  std::printf("map set written to %s\n", argv[1]);
  return 0;
}
