// "mark.cdf" in both of its forms and the WAV files of "soundz".
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "platform/text/utf.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

namespace {

// Low byte first whatever the host's byte order; Put32 builds on it, so 332 (0x14C) goes out as 4C
// 01 00 00.
void Put16(std::vector<BYTE>* out, std::uint32_t v) {
  out->push_back(static_cast<BYTE>(v & 0xFF));
  out->push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void Put32(std::vector<BYTE>* out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}
// Takes exactly four characters and writes no terminating zero, so the tag must have at least
// four.
void PutText(std::vector<BYTE>* out, const char* text) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(text[i]));
}

}  // namespace

PointRecord BookmarkRecord(const BookmarkDesc& bookmark) {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = bookmark.at.x;
  r.y = bookmark.at.y;
  r.sign = bookmark.sign;
  const std::u16string wide = Utf8ToUtf16(bookmark.name);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), r.name, static_cast<int>(sizeof r.name));
  r.radius = bookmark.radius;
  // Stops one byte short of the field, so its last byte keeps the value Init gave it even when the
  // name is too long.
  const std::size_t n = std::min(bookmark.sound.size(), sizeof r.sound - 1);
  std::memcpy(r.sound, bookmark.sound.data(), n);
  r.role = bookmark.role;
  return r;
}

std::vector<BYTE> MarkFileBytes(const std::vector<BookmarkDesc>& bookmarks, int form) {
  if (form != kMarkZk11 && form != kMarkZk10) return {};
  // Serves both as the size in the header and as the number of bytes copied from the front of each
  // record, so the two cannot disagree. The 64-byte form therefore depends on the field order of
  // PointRecord.
  const std::uint32_t size = form == kMarkZk11 ? sizeof(PointRecord) : 64;
  std::vector<BYTE> out;
  PutText(&out, form == kMarkZk11 ? "zk11" : "zk10");
  Put32(&out, size);
  for (const BookmarkDesc& b : bookmarks) {
    const PointRecord r = BookmarkRecord(b);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&r);
    out.insert(out.end(), bytes, bytes + size);
  }
  return out;
}

std::vector<BYTE> WaveFileBytes(const SoundDesc& sound) {
  const std::uint32_t rate = static_cast<std::uint32_t>(sound.rate);
  // Rounds down to whole samples: 11025 a second for 400 ms gives 4410.
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(sound.milliseconds) / 1000;
  std::vector<BYTE> out;
  PutText(&out, "RIFF");
  // Counts what follows this field: 4 for "WAVE", 8 + 18 for the format chunk, 8 for the data
  // chunk's head, then one byte a sample.
  Put32(&out, samples + 38);
  PutText(&out, "WAVE");
  PutText(&out, "fmt ");
  Put32(&out, 18);
  Put16(&out, 1);  // PCM
  Put16(&out, 1);  // mono
  Put32(&out, rate);
  Put32(&out, rate);  // bytes a second
  Put16(&out, 1);     // block align
  Put16(&out, 8);     // bits
  Put16(&out, 0);     // extra size
  PutText(&out, "data");
  Put32(&out, samples);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double phase = 2.0 * std::numbers::pi * sound.frequency * static_cast<double>(i) / rate;
    // 8-bit PCM is unsigned with silence at 128; a swing of 80 stays within 48 to 208, so the cast
    // cannot wrap.
    out.push_back(static_cast<BYTE>(128 + std::lround(80.0 * std::sin(phase))));
  }
  return out;
}

int WriteBookmarkFiles(const MapSetDesc& desc, const WCHAR* folder) {
  const std::u16string dir(folder);
  if (desc.markForm != kMarkNone) {
    const std::vector<BYTE> bytes = MarkFileBytes(desc.bookmarks, desc.markForm);
    // An empty list of bookmarks still yields the 8 header bytes, so empty here means an unknown
    // form.
    if (bytes.empty() || WriteFileBytes((dir + u"mark.cdf").c_str(), bytes) != 0) return -1;
  }
  if (desc.sounds.empty()) return 0;
  const std::u16string sounds = dir + u"soundz";
  if (!FileExists(sounds.c_str()) && CreateDir(sounds.c_str()) != 0) return -1;
  for (const SoundDesc& sound : desc.sounds) {
    if (WriteFileBytes((sounds + u"\\" + Utf8ToUtf16(sound.file)).c_str(), WaveFileBytes(sound)) != 0) return -1;
  }
  return 0;
}

}  // namespace mapset
