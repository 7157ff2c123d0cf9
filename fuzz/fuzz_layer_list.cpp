// "layers.cdf" (and, through its records' folders, "mlay.cdf") from fuzzed
// bytes: read, converted and rewritten.
#include <sys/stat.h>

#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first record's folder holds a record file made of the same bytes.
  static const bool made = [] {
    ::mkdir((fuzz::Scratch() + "/layer").c_str(), 0755);
    return true;
  }();
  (void)made;
  fuzz::WriteFile("layers.cdf", data, size);
  fuzz::WriteFile("layer/mlay.cdf", data, size);
  MapConfig config;
  LayerList list;
  std::u16string path = fuzz::SystemPath("layers.cdf");
  std::u16string folder = fuzz::SystemFolder();
  LoadLayerList(&list, path.c_str(), folder.c_str(), u"mlay.cdf", &config);
  LayerList unchecked;
  int version = -1;
  ReadLayerList(&unchecked, path.c_str(), nullptr, nullptr, nullptr, &version);
  return 0;
}
