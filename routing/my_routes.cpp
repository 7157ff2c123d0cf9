/*
 * Loads, keeps and saves the user's routes, the ruler line and the drawing style as one binary
 * file. Load remembers the path and the sound cache, then ReadFile fills the groups and ruler in
 * the order in which Save writes them, so the two must change together. A file that fails to read
 * raises a flag, and a later Save to the same path moves that file aside before writing. The
 * naming methods at the end find unused short names for new groups and points by searching the
 * names already held.
 */
#include "routing/my_routes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "platform/os/files.h"
#include "platform/text/wstr.h"
#include "res/strings_app.h"
#include "res/strings_search.h"
#include "search/mapped_file_cache.h"

namespace {

constexpr char kMagic[4] = {'g', 'm', '1', '1'};
constexpr WCHAR kRejectedSuffix[] = u".bad";
constexpr int kGroupRoom = 1024;
constexpr int kPointStep = 64;
constexpr int kMinPoints = 16;
constexpr int kFreeGroupNames = 10001;
constexpr int kFreePointNames = 128;

// Reads the file front to back, knowing how much is left.
class Reader {
 public:
  // The whole file size counts as left at the start, so a Reader has to be made before anything is
  // read from the file.
  explicit Reader(FileHandle* file) : file_(file), left_(file->GetSize()) {}
  // Exactly n bytes; false for a short read.
  bool Read(void* out, std::int32_t n) {
    // A short read still lowers left_ by the bytes that came, while an error result leaves it
    // alone.
    const std::int32_t got = file_->Read(out, n);
    if (got > 0) left_ -= got;
    return got == n;
  }
  // Whether count items of each bytes can still be in the file: counts are
  // never trusted beyond it.
  bool Fits(std::uint32_t count, std::int32_t each) const { return static_cast<std::int64_t>(count) * each <= left_; }

 private:
  FileHandle* file_;
  std::int64_t left_;
};

// Writes exactly n bytes; false for a short write.
bool WriteAll(SafeFileWriter* out, const void* data, std::int32_t n) { return out->Write(data, n) == n; }

// The record as read: its texts end within their fields and the run-time
// fields start afresh, the voice note opened through the cache.
void SettleLoaded(PointRecord* r, MappedFileCache* cache) {
  // The last byte of each text is overwritten because the file may hold a field filled to its end,
  // and the strlen below needs a terminator.
  r->name[sizeof r->name - 1] = 0;
  r->sound[sizeof r->sound - 1] = 0;
  r->inside = 0;
  // Handles stored in the file belong to an earlier run. Zero stays for a record without a sound
  // name or when no cache was given.
  r->soundHandle = 0;
  if (r->sound[0] == 0 || cache == nullptr) return;
  WCHAR name[kStreamPathSize];
  ToWide(r->sound, static_cast<int>(std::strlen(r->sound)), name, kStreamPathSize);
  r->soundHandle = cache->HandleOf(cache->Get(name));
}

bool WriteRecords(SafeFileWriter* out, const PointRecordArray& points) {
  // The count goes first because ReadFile checks it against the bytes left before it reserves
  // room. Records are written as they lie in memory, run-time fields included; SettleLoaded resets
  // those on reading.
  const std::uint32_t n = static_cast<std::uint32_t>(points.Count());
  if (!WriteAll(out, &n, 4)) return false;
  for (const PointRecord& record : points) {
    if (!WriteAll(out, &record, MyRoutesStore::kRecordSize)) return false;
  }
  return true;
}

// The first free "N<n>" for which taken(name) is false, "N1" when none is.
template <class Taken>
void FreeName(char* out, std::size_t size, int limit, Taken taken) {
  char name[16];
  // The numbers are tried upwards from 1, so gaps are filled: with N1 and N3 taken the result is
  // N2. The longest candidate, "N10001", fits the 16 bytes easily.
  for (int n = 1; n <= limit; ++n) {
    std::snprintf(name, sizeof name, "N%d", n);
    if (!taken(name)) {
      CopyText8(out, name, static_cast<int>(size));
      return;
    }
  }
  CopyText8(out, "N1", static_cast<int>(size));
}

}  // namespace

MyRoutesStore::MyRoutesStore() { Reset(); }

// The group list deletes its groups, last to first.
MyRoutesStore::~MyRoutesStore() { Ruler.Points.Free(); }

void MyRoutesStore::Reset() {
  Groups.Allocate(0, kGroupRoom, 1);
  sounds_ = nullptr;
  Current = -1;
  RulerMode = 0;
  path_[0] = 0;
  rejected_ = false;
  Ruler.Points.Free();
  Ruler.Init();
  Style.SetDefaults();
}

int MyRoutesStore::Load(const WCHAR* path, MappedFileCache* sounds) {
  sounds_ = sounds;
  rejected_ = false;
  // Room is made before the file is touched, so that running out of memory is told apart from a
  // damaged file, although both end in the same message.
  const bool room = Groups.Allocate(kGroupRoom, kGroupRoom, 1) == 0 && Ruler.Points.Reserve(64, kPointStep) == 0;
  path_[0] = 0;
  // The path is kept before the first return, because Save(nullptr) and the refusal check in Save
  // both rely on it, also after a failed load.
  if (path != nullptr) lstrcpynW(path_, path, 260);
  path_[259] = 0;
  if (!room) {
    // Nothing was read, so an existing file is marked as refused; otherwise the next save would
    // replace the user's routes with an empty store.
    rejected_ = FileExists(path_) != 0;
    ShowError(txt::kCannotLoadBookmarks);
    return -1;
  }
  if (FileExists(path_) == 0) {
    // The result is not passed on: Load returns 0 even when the new file could not be written, and
    // Save has then shown its own message.
    Save(nullptr);
    return 0;
  }
  FileHandle file;
  if (file.OpenRead(path_) != 0 || !ReadFile(&file)) {
    rejected_ = true;
    ShowError(txt::kCannotLoadBookmarks);
    return -1;
  }
  return 0;
}

bool MyRoutesStore::ReadFile(FileHandle* file) {
  Reader in(file);
  char magic[4];
  std::uint32_t size = 0;
  if (!in.Read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return false;
  if (!in.Read(&size, 4) || size != static_cast<std::uint32_t>(kRecordSize)) return false;
  // The index waits in a local until the groups are read, since it can be checked against their
  // number only then.
  std::int32_t current = -1;
  if (!in.Read(&current, 4) || !in.Read(&RulerMode, 4)) return false;
  std::uint32_t r = 0;
  // The count is tested before it sizes an allocation. With 1000 bytes left, 3 records (996 bytes)
  // pass and 4 (1328 bytes) are refused.
  if (!in.Read(&r, 4) || !in.Fits(r, kRecordSize)) return false;
  if (Ruler.Points.Reserve(std::max<int>(static_cast<int>(r), kMinPoints), kPointStep) != 0) return false;
  for (std::uint32_t i = 0; i < r; ++i) {
    PointRecord record;
    PointRecord::Init(&record);
    if (!in.Read(&record, kRecordSize)) return false;
    SettleLoaded(&record, sounds_);
    if (Ruler.Points.Add(record) != 0) return false;
  }
  std::uint32_t g = 0;
  // 268 bytes is the smallest group, one without points: 4 for the count, 256 for the name, 1 for
  // the flag and 7 reserved.
  if (!in.Read(&g, 4) || !in.Fits(g, 268)) return false;
  for (std::uint32_t k = 0; k < g; ++k) {
    auto* group = new (std::nothrow) RouteGroup;
    if (group == nullptr) return false;
    // The group joins the list before it is filled, so the later failure returns need no delete. A
    // group read in part therefore stays in the list when the file is refused.
    if (Groups.Add(group) != 0) {
      delete group;
      return false;
    }
    std::uint32_t n = 0;
    if (!in.Read(&n, 4) || !in.Fits(n, kRecordSize)) return false;
    if (group->Points.Reserve(std::max<int>(static_cast<int>(n), kMinPoints), kPointStep) != 0) return false;
    if (!in.Read(group->Name, sizeof group->Name) || !in.Read(&group->Shown, 1) ||
        !in.Read(group->Reserved, sizeof group->Reserved)) {
      return false;
    }
    group->Name[sizeof group->Name - 1] = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      PointRecord record;
      PointRecord::Init(&record);
      if (!in.Read(&record, kRecordSize)) return false;
      SettleLoaded(&record, sounds_);
      if (group->Points.Add(record) != 0) return false;
    }
  }
  // A short style keeps the defaults for the bytes that did not come.
  in.Read(&Style, static_cast<std::int32_t>(sizeof Style));
  // An index past the end becomes the last group: 5 with 3 groups gives 2, and 0 with no groups
  // gives -1. Negative values pass unchanged, and GetCurrent yields no group for them.
  Current = current >= static_cast<std::int32_t>(g) ? static_cast<std::int32_t>(g) - 1 : current;
  return true;
}

int MyRoutesStore::KeepRejectedFile() {
  WCHAR aside[kStreamPathSize + 4];
  // The path is cut to leave room for its terminator, so the four characters of the suffix fit in
  // the four extra places of the buffer.
  lstrcpynW(aside, path_, kStreamPathSize);
  wcscat(aside, kRejectedSuffix);
  if (FileExists(path_) != 0) {
    ClearFileAttributes(path_);
    // An earlier file of that name is replaced, so one refused file is kept at a time. On failure
    // rejected_ stays set and the next save to this path tries again.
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

int MyRoutesStore::Save(const WCHAR* path) {
  const WCHAR* target = path != nullptr ? path : path_;
  if (target[0] == 0) {
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  // The move must come before the writer opens the target. Saving to a different path skips it and
  // leaves the flag set, as the refused file is not touched.
  if (rejected_ && CompareNoCaseW(target, path_) == 0 && KeepRejectedFile() != 0) {
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  while (RulerMode == 0 && Ruler.Points.Count() > 0) Ruler.Points.RemoveAt(Ruler.Points.Count() - 1);
  SafeFileWriter out;
  bool ok = out.OpenCreate(target) == 0;
  const std::uint32_t size = kRecordSize;
  // The chain stops at the first short write, and ok carries the failure past the later steps to
  // the single exit below.
  ok = ok && WriteAll(&out, kMagic, 4) && WriteAll(&out, &size, 4) && WriteAll(&out, &Current, 4) &&
       WriteAll(&out, &RulerMode, 4) && WriteRecords(&out, Ruler.Points);
  const std::uint32_t g = static_cast<std::uint32_t>(Groups.Count());
  ok = ok && WriteAll(&out, &g, 4);
  for (int k = 0; ok && k < Groups.Count(); ++k) {
    const RouteGroup* group = Groups.At(k);
    const std::uint32_t n = static_cast<std::uint32_t>(group->Points.Count());
    ok = WriteAll(&out, &n, 4) && WriteAll(&out, group->Name, sizeof group->Name) &&
         WriteAll(&out, &group->Shown, 1) && WriteAll(&out, group->Reserved, sizeof group->Reserved);
    for (int i = 0; ok && i < group->Points.Count(); ++i) ok = WriteAll(&out, group->Points.At(i), kRecordSize);
  }
  ok = ok && WriteAll(&out, &Style, static_cast<std::int32_t>(sizeof Style));
  // Close is reached only when each write succeeded, and its own failure is handled like a short
  // write.
  if (!ok || out.Close() != 0) {
    out.Discard();
    ShowError(txt::kCannotSaveBookmarks);
    return -1;
  }
  return 0;
}

RouteGroup* MyRoutesStore::GetOrAddGroup() {
  if (RouteGroup* current = GetCurrent()) return current;
  auto* group = new (std::nothrow) RouteGroup;
  if (group == nullptr) return nullptr;
  // Until Groups.Add succeeds the group belongs to this method, which is why both failure paths
  // delete it.
  if (group->Points.Reserve(32, kPointStep) != 0) {
    delete group;
    return nullptr;
  }
  // The name is chosen while the group is still outside the list, so the search compares it with
  // the other groups only.
  MakeFreeGroupName(group);
  if (Groups.Add(group) != 0) {
    delete group;
    return nullptr;
  }
  Current = Groups.Count() - 1;
  return group;
}

RouteGroup* MyRoutesStore::FindGroupByName(const char* pattern, int* start, int anywhere) const {
  // *start works as a cursor: a match at index 2 sets it to 3, and calling again with the same
  // variable finds the next one. It is left unchanged when nothing matches, and a negative value
  // counts as 0.
  int i = start != nullptr && *start > 0 ? *start : 0;
  for (; i < Groups.Count(); ++i) {
    RouteGroup* group = Groups.At(i);
    if (group != nullptr && MatchText8(group->Name, pattern, anywhere) == 0) {
      if (start != nullptr) *start = i + 1;
      return group;
    }
  }
  return nullptr;
}

void MyRoutesStore::MakeFreeGroupName(RouteGroup* group) const {
  if (group == nullptr) return;
  FreeName(group->Name, sizeof group->Name, kFreeGroupNames, [this](const char* name) {
    // Each candidate needs a search from the front, hence the fresh start. As the match is by
    // beginning, a group "N12" also blocks "N1", and the result is then "N2".
    int start = 0;
    return FindGroupByName(name, &start, 0) != nullptr;
  });
}

void MyRoutesStore::MakeFreeName(const RouteGroup* group, PointRecord* record) {
  if (group == nullptr || record == nullptr) return;
  FreeName(record->name, sizeof record->name, kFreePointNames, [group](const char* name) {
    int start = 0;
    return group->Points.FindByName(name, &start, 0) != nullptr;
  });
}

int MyRoutesStore::EnsurePointName(const RouteGroup* group, PointRecord* record) {
  if (group == nullptr || record == nullptr) return 0;
  // One byte more than the field, so the copy is terminated even when the record's name fills its
  // field completely.
  char name[sizeof record->name + 1];
  std::memcpy(name, record->name, sizeof record->name);
  name[sizeof record->name] = 0;
  int start = 0;
  // The record must not be in the group yet, or it would find its own name and be renamed. With
  // "Homestead" in the group, a new "Home" counts as taken and gets an "N" name.
  if (name[0] != 0 && group->Points.FindByName(name, &start, 0) == nullptr) return 0;
  MakeFreeName(group, record);
  return 0;
}
