/*
 * Loads and saves bookmark lists as an 8-byte header followed by fixed-size records copied
 * directly from and to memory. ReadMarkFile checks the header and the file length before it adds
 * anything, then passes each kept record through SettleLoaded, which resets the run-time fields
 * and links the voice note to a cache entry. WriteMarkFile strips the same run-time state from
 * what it saves.
 */
#include "search/mark_file.h"

#include <cstring>

#include "core/codepage.h"
#include "core/stream.h"
#include "search/mapped_file_cache.h"

namespace {

constexpr char kMagic11[4] = {'z', 'k', '1', '1'};
constexpr char kMagic10[4] = {'z', 'k', '1', '0'};
constexpr std::int32_t kSize11 = static_cast<std::int32_t>(sizeof(PointRecord));
constexpr std::int32_t kSize10 = 64;
constexpr std::int32_t kHeaderSize = 8;

// The fields of a record from a file, made safe for memory: texts end
// within their fields and the run-time fields start afresh.
void SettleLoaded(PointRecord* r, MappedFileCache* cache) {
  r->name[sizeof r->name - 1] = 0;
  r->sound[sizeof r->sound - 1] = 0;
  r->inside = 0;
  r->role = 0;
  // A stored handle would index the cache of an earlier run, so it is rebuilt from the file name;
  // it stays 0 when Get finds no file.
  r->soundHandle = 0;
  if (r->sound[0] == 0 || cache == nullptr) return;
  WCHAR name[kStreamPathSize];
  ToWide(r->sound, static_cast<int>(std::strlen(r->sound)), name, kStreamPathSize);
  r->soundHandle = cache->HandleOf(cache->Get(name));
}

}  // namespace

int ReadMarkFile(const WCHAR* path, PointRecordArray* list, MappedFileCache* cache) {
  if (list == nullptr) return -1;
  FileHandle file;
  if (file.OpenRead(path) != 0) return -1;
  const std::int32_t length = file.GetSize();
  char magic[4];
  std::int32_t size = 0;
  if (length < kHeaderSize || file.Read(magic, 4) != 4 || file.Read(&size, 4) != 4) return -1;
  const bool zk11 = std::memcmp(magic, kMagic11, 4) == 0;
  const bool zk10 = std::memcmp(magic, kMagic10, 4) == 0;
  // Magic and size must match as a pair, which also guarantees that the divisor below is not zero.
  if (!(zk11 && size == kSize11) && !(zk10 && size == kSize10)) return -1;
  if ((length - kHeaderSize) % size != 0) return -1;
  // A "zk11" file of 672 bytes holds (672 - 8) / 332 = 2 records.
  const std::int32_t count = (length - kHeaderSize) / size;
  for (std::int32_t i = 0; i < count; ++i) {
    PointRecord record;
    // A "zk10" record overwrites only the first 64 bytes, so the remaining fields keep the values
    // set here.
    PointRecord::Init(&record);
    if (file.Read(&record, size) != size) return -1;
    if (zk10 && record.sign == 0) continue;
    SettleLoaded(&record, cache);
    list->Add(record);
  }
  return 0;
}

int WriteMarkFile(const WCHAR* path, const PointRecordArray& list) {
  SafeFileWriter writer;
  if (writer.Open(path, 1) != 0) return -1;
  const std::int32_t size = kSize11;
  bool ok = writer.Write(kMagic11, 4) == 4 && writer.Write(&size, 4) == 4;
  for (int i = 0; ok && i < list.Count(); ++i) {
    PointRecord copy;
    // The fields are cleared in a copy, so the list in use keeps its inside flags and sound
    // handles.
    std::memcpy(&copy, list.At(i), sizeof copy);
    if (copy.role == 1 || copy.role == 2) continue;
    copy.inside = 0;
    copy.soundHandle = 0;
    ok = writer.Write(&copy, size) == size;
  }
  if (!ok) {
    writer.Discard();
    return -1;
  }
  return writer.Close();
}
