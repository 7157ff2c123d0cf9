// "mark.cdf" from fuzzed bytes: read with its voice notes opened through the
// sound cache, every record's texts used as the list does, then written
// back and read again.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "search/mapped_file_cache.h"
#include "search/mark_file.h"

namespace {

class CountingPlayer : public SoundPlayerBase {
 public:
  int Check() override { return 0; }
  int Play(const void* image, std::int32_t length) override {
    volatile std::uint8_t sink = 0;
    if (length > 0) sink = static_cast<const std::uint8_t*>(image)[length - 1];
    (void)sink;
    return 1;
  }
};

std::unique_ptr<SoundPlayerBase> MakePlayer() { return std::make_unique<CountingPlayer>(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A voice note that names in the input may reach.
  static const bool made = [] {
    ::mkdir((fuzz::Scratch() + "/soundz").c_str(), 0755);
    const unsigned char note[] = "RIFF....WAVEfmt ";
    fuzz::WriteFile("soundz/a", note, sizeof note);
    return true;
  }();
  (void)made;
  fuzz::WriteFile("mark.cdf", data, size);
  MappedFileCache cache(&MakePlayer);
  cache.SetFolder((fuzz::SystemFolder() + u"soundz\\").c_str());
  PointRecordArray list;
  if (ReadMarkFile(fuzz::SystemPath("mark.cdf").c_str(), &list, &cache) != 0) return 0;
  volatile std::size_t sink = 0;
  for (const PointRecord& r : list) {
    sink = sink + std::strlen(r.name) + std::strlen(r.sound);
    cache.Play(cache.FromHandle(r.soundHandle));
  }
  (void)sink;
  if (WriteMarkFile(fuzz::SystemPath("again.cdf").c_str(), list) != 0) return 0;
  PointRecordArray again;
  ReadMarkFile(fuzz::SystemPath("again.cdf").c_str(), &again, nullptr);
  return 0;
}
