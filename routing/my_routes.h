// The user's own drawn routes with the ruler line and their display style,
// kept in "gmar.cdf" of the map folder:
//   "gm11", u32 record size 332, i32 current index, i32 measure mode,
//   u32 R, R point records (the ruler), u32 G, G groups, the 44-byte style;
//   a group: u32 n, char[256] name, u8 shown, 7 reserved bytes, n records.
// A file that cannot be read whole is refused (message 41240); what was
// read before stays, and the first save to that file moves it aside as
// "gmar.cdf.bad" before writing the new one.
#pragma once

#include <cstdint>

#include "core/stream.h"
#include "platform/text/wintypes.h"
#include "routing/my_routes_base.h"

class MappedFileCache;

class MyRoutesStore : public MyRoutesStoreBase {
 public:
  static constexpr std::int32_t kRecordSize = 332;

  MyRoutesStore();
  ~MyRoutesStore() override;

  // No groups, no sound cache, no current group, measure mode off, no
  // path, an empty ruler, the default style.
  void Reset();

  // Keeps the cache and the path, then reads the file; a missing file is
  // written at once (empty). 0, or -1 after message 41240.
  int Load(const WCHAR* path, MappedFileCache* sounds) override;
  // Writes the store (the ruler emptied first while the measure mode is
  // off) through the safe writer; the old file stays on failure. 0, or -1
  // after message 41204.
  int Save(const WCHAR* path) override;

  // The current group, or a new one named "N<n>" appended and made
  // current; none when memory runs out.
  RouteGroup* GetOrAddGroup();
  // The first group from *start whose name matches the 8-bit pattern
  // (MatchText8; anywhere 0: the name begins with it); *start is set past
  // it. None when nothing is left.
  RouteGroup* FindGroupByName(const char* pattern, int* start, int anywhere) const;
  // "N" and the first n of 1..10001 that no group's name begins with;
  // "N1" when all are taken.
  void MakeFreeGroupName(RouteGroup* group) const;
  // The same among the points of one group, n of 1..128.
  static void MakeFreeName(const RouteGroup* group, PointRecord* record);
  // Keeps a non-empty name that no point of the group begins with, else
  // MakeFreeName. 0.
  static int EnsurePointName(const RouteGroup* group, PointRecord* record);

  MappedFileCache* Sounds() const { return sounds_; }
  const WCHAR* Path() const { return path_; }
  // True while the kept path's file was refused and not yet moved aside.
  bool Rejected() const { return rejected_; }

 private:
  // Reads the file's body into the store; false at the first failure.
  bool ReadFile(FileHandle* file);
  // Moves the refused file aside; 0 or -1.
  int KeepRejectedFile();

  MappedFileCache* sounds_ = nullptr;
  WCHAR path_[260] = {};
  bool rejected_ = false;
};
