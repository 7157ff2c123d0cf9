/*
 * Keeps a list of point records in step with a file on disk and answers questions about names,
 * pointers and alerts for that list. Load fixes path_, which a later Save without a path writes
 * to, and sets rejected_ when a file is there but its records did not get into the list. Save
 * looks at rejected_ before it writes, so that such a list does not replace them. Add and Replace
 * raise Modified, and a successful Save lowers it.
 */
#include "search/bookmark_store.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "platform/os/files.h"
#include "platform/text/wstr.h"
#include "res/strings_search.h"
#include "search/mark_file.h"
#include "search/proximity_alert.h"

namespace {

constexpr WCHAR kRejectedSuffix[] = u".bad";
constexpr int kFreeNames = 128;

// The record's name as a terminated text, whatever its field holds.
void NameOf(const PointRecord& record, char (&out)[sizeof(PointRecord::name) + 1]) {
  std::memcpy(out, record.name, sizeof record.name);
  out[sizeof record.name] = 0;
}

}  // namespace

BookmarkStore::BookmarkStore(SoundPlayerFactory makePlayer) : cache_(makePlayer) {}

int BookmarkStore::Load(const WCHAR* path, const WCHAR* soundFolder) {
  rejected_ = false;
  if (path == nullptr || wcslen(path) >= static_cast<std::size_t>(kStreamPathSize)) {
    ShowError(txt::kCannotLoadBookmarks);
    return -1;
  }
  wcscpy(path_, path);
  // The cache holds the folder and the player from the start, so that the
  // voice notes of a first run play too.
  cache_.SetFolder(soundFolder);
  // Reserve empties the list even when it fails, so a file already at the path is marked refused:
  // a later save would otherwise write the empty list over it.
  if (points_.Reserve(127, 127) != 0) {
    rejected_ = FileExists(path_) != 0;
    ShowError(txt::kCannotLoadBookmarks);
    return -1;
  }
  if (FileExists(path_) == 0) {
    Save(nullptr);
    return 0;
  }
  if (ReadMarkFile(path_, &points_, &cache_) != 0) {
    rejected_ = true;
    ShowError(txt::kCannotLoadBookmarks);
    return -1;
  }
  return 0;
}

int BookmarkStore::KeepRejectedFile() {
  // An exact fit: a path of at most kStreamPathSize - 1 characters, the 4 of the suffix and the
  // terminator.
  WCHAR aside[kStreamPathSize + 4];
  wcscpy(aside, path_);
  wcscat(aside, kRejectedSuffix);
  if (FileExists(path_) != 0) {
    ClearFileAttributes(path_);
    if (!MoveFileExW(path_, aside, MOVEFILE_REPLACE_EXISTING)) return -1;
    ResString caption;
    caption.Load(txt::kAttention);
    ResString text;
    text.Load(txt::kRefusedBookmarksKept);
    ShowMessageFmt(caption.GetText(), text.GetText(), aside);
  }
  rejected_ = false;
  return 0;
}

int BookmarkStore::Save(const WCHAR* path) {
  const WCHAR* target = path != nullptr ? path : path_;
  if (target[0] == 0) {
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  // The names are compared without case, as Windows file names are. A save to a different path
  // leaves the refused file and the flag alone; a failed move ends the save before anything is
  // written.
  if (rejected_ && CompareNoCaseW(target, path_) == 0 && KeepRejectedFile() != 0) {
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  if (WriteMarkFile(target, points_) != 0) {
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  Modified = 0;
  return 0;
}

PointRecord* BookmarkStore::Add(const PointRecord* record) {
  if (record == nullptr) return nullptr;
  // The record may lie in the list itself, whose storage the growth moves.
  PointRecord copy;
  std::memcpy(&copy, record, sizeof copy);
  if (points_.Add(copy) != 0) return nullptr;
  Modified = 1;
  return points_.At(points_.Count() - 1);
}

int BookmarkStore::Replace(int index, const PointRecord* record) {
  PointRecord* slot = points_.At(index);
  if (record == nullptr || slot == nullptr) return -1;
  std::memmove(static_cast<void*>(slot), record, sizeof *slot);
  Modified = 1;
  return 0;
}

// Tries it out: a slot is appended and taken off again, with Modified untouched. The storage may
// have grown and moved by then, so record pointers taken earlier must not be used afterwards.
int BookmarkStore::CanAdd() {
  if (points_.Add(nullptr) != 0) return 0;
  points_.RemoveAt(points_.Count() - 1);
  return 1;
}

void BookmarkStore::MakeFreeName(PointRecord* record) {
  if (record == nullptr) return;
  char candidate[16];
  for (int n = 1; n <= kFreeNames; ++n) {
    std::snprintf(candidate, sizeof candidate, "N%d", n);
    int index = 0;
    // The search is by prefix, so a longer name blocks a shorter one: with only "N12" listed, "N1"
    // counts as taken and "N2" is given.
    if (points_.FindByName(candidate, &index, 0) == nullptr) {
      CopyText8(record->name, candidate, static_cast<int>(sizeof record->name));
      return;
    }
  }
  CopyText8(record->name, "N1", static_cast<int>(sizeof record->name));
}

void BookmarkStore::EnsureName(PointRecord* record) {
  if (record == nullptr) return;
  char name[sizeof(PointRecord::name) + 1];
  NameOf(*record, name);
  int index = 0;
  // A record already in the list finds its own name and is renamed, so this belongs before Add.
  if (name[0] != 0 && points_.FindByName(name, &index, 0) == nullptr) return;
  MakeFreeName(record);
}

int BookmarkStore::ContainsRecord(const PointRecord* record) {
  if (record == nullptr || points_.Count() == 0) return 0;
  // std::less_equal orders unrelated pointers too, which the plain operator does not promise.
  const std::less_equal<const PointRecord*> le;
  return le(points_.Data(), record) && le(record, points_.Data() + points_.Count() - 1) ? 1 : 0;
}

int BookmarkStore::CheckProximity(std::int32_t x, std::int32_t y, double scale, PointRecordArray* points) {
  if (AlertOn == 0) return 0;
  return RunProximityAlert(points != nullptr ? points : &points_, x, y, scale, &cache_);
}
