// The user's bookmarks of one map set: the list of point records loaded
// from and saved to "mark.cdf" in the map folder, the voice notes of the
// sound folder "soundz" in a cache shared with the user's own routes, and
// the proximity alert.
//
// A bookmark file that cannot be loaded is not lost: the store remembers
// the refusal, and the first save to that file moves it aside as
// "mark.cdf.bad" (telling the user once) before the list is written.
#pragma once

#include <cstdint>

#include "core/stream.h"
#include "gps/sound_player_base.h"
#include "search/bookmark_store_base.h"
#include "search/mapped_file_cache.h"

class BookmarkStore : public BookmarkStoreBase {
 public:
  // An empty store: list step 5, alert on, not modified, no path; its
  // cache makes the player with the factory (none: voice notes stay
  // silent).
  explicit BookmarkStore(SoundPlayerFactory makePlayer = nullptr);
  BookmarkStore(const BookmarkStore&) = delete;
  BookmarkStore& operator=(const BookmarkStore&) = delete;

  // Keeps the path and replaces the list by the file's records (the list
  // is not marked modified), their voice notes opened from soundFolder
  // (ending with "\"). A missing file is written empty. 0, or -1 after
  // message 41240 when the file cannot be loaded.
  int Load(const WCHAR* path, const WCHAR* soundFolder) override;
  // Writes the bookmarks (not the route marks) to the path, none for the
  // kept one, and clears the modified flag. 0, or -1 after message 41204
  // with the old file and the modified flag kept.
  int Save(const WCHAR* path) override;
  PointRecord* Add(const PointRecord* record) override;
  int Replace(int index, const PointRecord* record) override;
  int CanAdd() override;
  void EnsureName(PointRecord* record) override;
  void MakeFreeName(PointRecord* record) override;
  int ContainsRecord(const PointRecord* record) override;
  int CheckProximity(std::int32_t x, std::int32_t y, double scale, PointRecordArray* points) override;
  MappedFileCache* GetSoundCache() override { return &cache_; }

  // The kept path, empty before the first Load.
  const WCHAR* Path() const { return path_; }
  // True while the kept path's file was refused and not yet moved aside.
  bool Rejected() const { return rejected_; }

 private:
  // Moves the refused file aside before it is replaced; 0 or -1.
  int KeepRejectedFile();

  MappedFileCache cache_;
  WCHAR path_[kStreamPathSize] = {};
  bool rejected_ = false;
};
