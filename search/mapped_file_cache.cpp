/*
 * Maps sound files into memory on demand and hands their bytes to the player. Get, Reopen and
 * Close build the full path with FullPath and look it up with Find; on a miss, Get and Reopen go
 * on to OpenNew, which appends an entry. No name resolves until SetFolder has succeeded. Closing
 * an entry keeps its slot, so index-based handles outlive a Close or a failed Reopen.
 */
#include "search/mapped_file_cache.h"

#include <new>

#include "core/codepage.h"
#include "platform/text/wstr.h"

MappedFileCache::MappedFileCache(SoundPlayerFactory makePlayer) : makePlayer_(makePlayer) {}

MappedFileCache::~MappedFileCache() { streams_.RemoveAll(); }

int MappedFileCache::SetFolder(const WCHAR* folder) {
  Clear();
  if (folder == nullptr || wcslen(folder) >= static_cast<std::size_t>(kStreamPathSize)) return -1;
  if (makePlayer_ != nullptr) player_ = makePlayer_();
  if (player_ == nullptr) return -1;
  // The player already exists at this point, so a failed allocation clears once more to drop it.
  if (streams_.Allocate(127, 127, 1) != 0) {
    Clear();
    return -1;
  }
  // The folder is stored last: while it is empty FullPath refuses names, so nothing is opened into
  // a half-prepared cache.
  wcscpy(folder_, folder);
  return 0;
}

bool MappedFileCache::FullPath(const WCHAR* name, WCHAR* out) const {
  // Names come from the user's files: anything but a plain name could map
  // a file outside the sound folder.
  if (name == nullptr || name[0] == 0 || folder_[0] == 0) return false;
  if (wcschr(name, u'\\') != nullptr || wcschr(name, u'/') != nullptr) return false;
  if (wcscmp(name, u".") == 0 || wcscmp(name, u"..") == 0) return false;
  const std::size_t length = wcslen(folder_) + wcslen(name);
  // The sum leaves out the terminator, hence >= rather than >: a folder of 20 characters and a
  // name of 8 need 29 elements.
  if (length >= static_cast<std::size_t>(kStreamPathSize)) return false;
  wcscpy(out, folder_);
  wcscat(out, name);
  return true;
}

MappedFileStream* MappedFileCache::OpenNew(const WCHAR* path) {
  auto* stream = new (std::nothrow) MappedFileStream;
  if (stream == nullptr) return nullptr;
  // Until Add succeeds the array does not hold the stream, so either failure has to close and
  // delete it here.
  if (stream->OpenRead(path) != 0 || streams_.Add(stream) != 0) {
    stream->Close();
    delete stream;
    return nullptr;
  }
  return stream;
}

MappedFileStream* MappedFileCache::Get(const WCHAR* name) {
  WCHAR path[kStreamPathSize];
  if (!FullPath(name, path)) return nullptr;
  if (MappedFileStream* cached = Find(path)) return cached;
  return OpenNew(path);
}

MappedFileStream* MappedFileCache::Reopen(const WCHAR* name) {
  WCHAR path[kStreamPathSize];
  if (!FullPath(name, path)) return nullptr;
  MappedFileStream* cached = Find(path);
  if (cached == nullptr) return OpenNew(path);
  // The same object is opened again instead of a new one, so pointers and handles already given
  // out still refer to this entry.
  cached->Close();
  return cached->OpenRead(path) == 0 ? cached : nullptr;
}

MappedFileStream* MappedFileCache::Close(const WCHAR* name) {
  WCHAR path[kStreamPathSize];
  if (!FullPath(name, path)) return nullptr;
  MappedFileStream* cached = Find(path);
  if (cached != nullptr) cached->Close();
  return cached;
}

MappedFileStream* MappedFileCache::Find(const WCHAR* path) const {
  if (path == nullptr) return nullptr;
  for (MappedFileStream* stream : streams_) {
    if (stream != nullptr && CompareNoCaseW(stream->Path(), path) == 0) return stream;
  }
  return nullptr;
}

int MappedFileCache::Play(MappedFileStream* stream) {
  if (player_ == nullptr || stream == nullptr) return -1;
  // A closed entry, or an empty file, gives the player nothing.
  const BYTE* image = stream->DataAt(0);
  if (image == nullptr || stream->GetLength() <= 0) return -1;
  return player_->Play(image, stream->GetLength());
}

void MappedFileCache::Clear() {
  // Play gives the player a raw pointer into a mapping, so the player is dropped before the
  // entries.
  player_.reset();
  streams_.RemoveAll();
  folder_[0] = 0;
}

std::uint32_t MappedFileCache::HandleOf(const MappedFileStream* stream) const {
  if (stream == nullptr) return 0;
  const int index = streams_.IndexOf(stream);
  return index < 0 ? 0 : static_cast<std::uint32_t>(index) + 1;
}

MappedFileStream* MappedFileCache::FromHandle(std::uint32_t handle) const {
  // Zero is refused before the subtraction, which would wrap around. With 3 entries, handles 1 to
  // 3 pass and reach indexes 0 to 2.
  if (handle == 0 || handle > static_cast<std::uint32_t>(streams_.Count())) return nullptr;
  return streams_.At(static_cast<int>(handle - 1));
}
