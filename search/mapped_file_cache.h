// The voice notes of a map set's sound folder, each a WAV file mapped into
// memory once and kept, and the player that plays them. The bookmarks and
// the user's own routes share one cache.
//
// An entry is known by its full path (folder and file name), compared
// without regard to case. A record refers to its entry by a run-time handle:
// 1 + the entry's index, 0 for none; entries stay in place until Clear (or
// SetFolder, which clears first), after which old handles mean nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "core/stream.h"
#include "gps/sound_player_base.h"
#include "platform/text/wintypes.h"

class MappedFileCache {
 public:
  // Empty, no player, no folder; SetFolder makes the player with the
  // factory (none: the cache gets no player).
  explicit MappedFileCache(SoundPlayerFactory makePlayer = nullptr);
  MappedFileCache(const MappedFileCache&) = delete;
  MappedFileCache& operator=(const MappedFileCache&) = delete;
  ~MappedFileCache();

  // Clear, then a new player, the folder kept (system path ending with "\")
  // and room for 127 entries growing by 127. 0, or -1 (after Clear) when
  // there is no player, no memory or the folder does not fit.
  int SetFolder(const WCHAR* folder);
  // The entry of the file in the folder, opened and added when it is not
  // cached yet. None for a name that is not a plain file name (empty, with
  // "\" or "/", "." or ".."), for a path that does not fit, without a
  // folder, or when the file cannot be mapped or added.
  MappedFileStream* Get(const WCHAR* name);
  // As Get, but a cached entry is opened again from its file (which may
  // have been rewritten); none when that fails (the entry stays, closed).
  MappedFileStream* Reopen(const WCHAR* name);
  // Closes the cached entry of the name (its mapping is released, the entry
  // stays) and returns it; none when it is not cached.
  MappedFileStream* Close(const WCHAR* name);
  // The first entry of that full path, case ignored; none.
  MappedFileStream* Find(const WCHAR* path) const;
  // Starts the entry's sound through the player; the player's result, or -1
  // without a player, an entry or its mapping.
  int Play(MappedFileStream* stream);
  // Drops the player and every entry, empties the folder.
  void Clear();

  // The run-time handle of an entry (0 for none or one not cached) and the
  // entry of a handle (none for 0 or a handle of no entry).
  std::uint32_t HandleOf(const MappedFileStream* stream) const;
  MappedFileStream* FromHandle(std::uint32_t handle) const;

  const WCHAR* Folder() const { return folder_; }
  SoundPlayerBase* Player() const { return player_.get(); }
  int Count() const { return streams_.Count(); }

 private:
  // folder + name into out (kStreamPathSize); false when the name is not a
  // plain file name or the path does not fit.
  bool FullPath(const WCHAR* name, WCHAR* out) const;
  MappedFileStream* OpenNew(const WCHAR* path);

  SoundPlayerFactory makePlayer_;
  PtrArray<MappedFileStream> streams_;
  std::unique_ptr<SoundPlayerBase> player_;
  WCHAR folder_[kStreamPathSize] = {};
};
