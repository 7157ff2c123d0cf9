// "layers.cdf" (and, through its records' folders, "mlay.cdf") from fuzzed
// bytes written to files: read, converted and rewritten, as a map set is
// opened. The target that goes through files; fuzz_layer_list reads the
// same bytes from memory.
#include <sys/stat.h>

#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"

namespace {

struct NameReader : RefusedLayerSink {
  void Refused(const LayerRecord& record) override {
    volatile WCHAR sink = 0;
    for (const WCHAR* c = record.Name; *c != 0; ++c) sink = static_cast<WCHAR>(sink ^ *c);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first record's folder holds a record file made of the same bytes.
  static const bool made = [] {
    ::mkdir((fuzz::Scratch() + "/layer").c_str(), 0755);
    return true;
  }();
  (void)made;
  fuzz::WriteFile("layers.cdf", data, size);
  fuzz::WriteFile("layer/mlay.cdf", data, size);
  const std::u16string path = fuzz::SystemPath("layers.cdf");
  const std::u16string folder = fuzz::SystemFolder();
  NameReader refused;
  // As a map set is opened: its folders are listed once.
  FolderListingScope listings;
  // Each input is read one of three ways, by its length, so that every way
  // runs at the rate of one: with the default configuration (records of
  // versions 4 and 5 admitted only when their map bank is the default one),
  // without one (every record with a plain folder admitted, so that older
  // lists reach the rewrite), or the list alone, without its record files.
  switch (size % 3) {
    case 0: {
      MapConfig config;
      LayerList list;
      LoadLayerList(&list, path.c_str(), folder.c_str(), u"mlay.cdf", &config, nullptr, &refused);
      break;
    }
    case 1: {
      LayerList open;
      LoadLayerList(&open, path.c_str(), folder.c_str(), u"mlay.cdf", nullptr, nullptr, &refused);
      break;
    }
    default: {
      LayerList unchecked;
      int version = -1;
      ReadLayerList(&unchecked, path.c_str(), nullptr, nullptr, nullptr, &version);
      break;
    }
  }
  return 0;
}
