// mapset [--demo] FOLDER: writes the sample town, or with --demo the demo
// town and its road graph, as a complete map set into FOLDER (created when
// missing).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/path.h"
#include "res/app_resources.h"
#include "tools/mapset/demo_town.h"
#include "tools/mapset/mapset_writer.h"

int main(int argc, char** argv) {
  bool demo = false;
  const char* folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--demo") == 0 && !demo) {
      demo = true;
    } else if (folder == nullptr && argv[i][0] != '-') {
      folder = argv[i];
    } else {
      folder = nullptr;
      break;
    }
  }
  if (folder == nullptr) {
    std::fprintf(stderr, "usage: %s [--demo] FOLDER\n", argc > 0 ? argv[0] : "mapset");
    return 2;
  }
  RegisterAppResources();
  std::u16string target = SystemPathFromNative(folder);
  if (target.empty() || (target.back() != u'\\' && target.back() != u'/')) target += u'\\';
  const int result = demo ? mapset::WriteDemoTown(target.c_str()) : mapset::WriteMapSet(mapset::SampleTown(), target.c_str());
  if (result != 0) {
    std::fprintf(stderr, "mapset: cannot write the map set into %s\n", folder);
    return 1;
  }
  std::printf("%s written to %s\n", demo ? "demo town" : "map set", folder);
  return 0;
}
