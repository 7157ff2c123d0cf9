// "layers.cdf" and a layer's "mlay.cdf" from fuzzed bytes, read from
// memory: the list with and without the configuration's checks, and the
// bytes as one layer's record file.
#include <cstdint>

#include "core/stream.h"
#include "fuzz/fuzz_common.h"
#include "mapdata/layer_list.h"
#include "mapdata/layer_record.h"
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
  if (size > 0x7FFFFFFF) return 0;
  const std::int32_t n = static_cast<std::int32_t>(size);
  static const bool silent = [] {
    fuzz::Scratch();  // message boxes answered
    return true;
  }();
  (void)silent;
  NameReader refused;
  // With the default configuration records of versions 4 and 5 are admitted
  // only when their map bank is the default one; without a configuration
  // every record with a plain folder is admitted.
  MapConfig config;
  int version = -1;
  LayerList checked;
  ReadLayerList(&checked, data, n, nullptr, nullptr, &config, &version, &refused);
  LayerList open;
  ReadLayerList(&open, data, n, nullptr, nullptr, nullptr, &version, &refused);
  MappedFileStream record;
  if (record.OpenBytes(data, n) == 0) {
    LayerRecord own;
    LoadLayerRecord(&record, &own);
  }
  return 0;
}
