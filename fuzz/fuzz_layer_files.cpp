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
  // Every read starts from the input, as a rewrite replaces the files.
  auto write = [&] {
    fuzz::WriteFile("layers.cdf", data, size);
    fuzz::WriteFile("layer/mlay.cdf", data, size);
  };
  std::u16string path = fuzz::SystemPath("layers.cdf");
  std::u16string folder = fuzz::SystemFolder();
  NameReader refused;
  // With the default configuration records of versions 4 and 5 are admitted
  // only when their map bank is the default one; without a configuration
  // every record with a plain folder is admitted, so older lists reach the
  // rewrite.
  write();
  // As a map set is opened: its folders are listed once. Each write below
  // replaces files the scope already knows under the same names.
  FolderListingScope listings;
  MapConfig config;
  LayerList list;
  LoadLayerList(&list, path.c_str(), folder.c_str(), u"mlay.cdf", &config, nullptr, &refused);
  write();
  LayerList open;
  LoadLayerList(&open, path.c_str(), folder.c_str(), u"mlay.cdf", nullptr, nullptr, &refused);
  write();
  LayerList unchecked;
  int version = -1;
  ReadLayerList(&unchecked, path.c_str(), nullptr, nullptr, nullptr, &version);
  return 0;
}
