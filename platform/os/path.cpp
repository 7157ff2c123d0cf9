#include "platform/os/path.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_calls{0};
std::atomic<std::uint64_t> g_sections{0};  // the keeping's own work outside resolutions
std::atomic<std::uint64_t> g_listings{0};
std::atomic<std::uint64_t> g_nanoseconds{0};
std::atomic<std::uint64_t> g_clockNanoseconds{0};  // one reading of the clock

// The monotonic clock: a reading costs tens of nanoseconds, where the
// thread's CPU clock costs a system call, more than a resolution from memory
// (and disturbs what it times). Resolving rarely waits: its time is its CPU
// time, or more when the thread is preempted meanwhile.
std::uint64_t ClockNanoseconds() {
  struct timespec t = {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// Counts a resolution, or other work of keeping what resolutions take
// (beginning and ending scopes, noting the program's changes), and the time
// of its life, when counting.
class CostCount {
 public:
  explicit CostCount(bool resolution = true)
      : start_(g_counting.load(std::memory_order_relaxed) ? ClockNanoseconds() : 0), resolution_(resolution) {}
  ~CostCount() {
    if (start_ == 0) return;
    (resolution_ ? g_calls : g_sections).fetch_add(1, std::memory_order_relaxed);
    g_nanoseconds.fetch_add(ClockNanoseconds() - start_, std::memory_order_relaxed);
  }
  CostCount(const CostCount&) = delete;
  CostCount& operator=(const CostCount&) = delete;

 private:
  std::uint64_t start_;
  bool resolution_;
};

bool ExistsAsWritten(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The name as the comparison ignoring case sees it.
std::u16string FoldedName(const std::string& name) {
  std::u16string key = Utf8ToUtf16(name);
  for (char16_t& c : key) c = towlower(c);
  return key;
}

// Whether entry, folded as it is read, equals the folded key. Most entries
// differ in their first letters, so few are decoded whole.
bool SameFolded(const std::string& entry, const std::u16string& key) {
  std::size_t i = 0, k = 0;
  while (i < entry.size() && static_cast<unsigned char>(entry[i]) < 0x80) {
    if (k >= key.size() || towlower(static_cast<char16_t>(entry[i])) != key[k]) return false;
    ++i;
    ++k;
  }
  if (i == entry.size()) return k == key.size();
  const std::u16string rest = Utf8ToUtf16(entry.substr(i));
  if (key.size() - k != rest.size()) return false;
  for (char16_t c : rest) {
    if (towlower(c) != key[k++]) return false;
  }
  return true;
}

// One folder's entries, and the names looked up in it with their answers.
struct Listing {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::string> matched;
  // The folder as it was read: a later scope takes the listing again when
  // the folder is still the same one, unchanged since.
  dev_t dev = 0;
  ino_t ino = 0;
  struct timespec modified = {};
  std::uint64_t readAt = 0;  // on the monotonic clock (ClockNanoseconds)
  bool lasting = false;  // unchanged for a while before it was read, and not by this program since
  unsigned checked = 0;  // the scope generation that last found it unchanged
  int watch = -1;  // the folder's watch, which brings what others change into the listing
  bool Has(const std::string& entry) const {
    for (const std::string& n : names) {
      if (n == entry) return true;
    }
    return false;
  }
  // The byte-wise smallest entry equal to name ignoring case, so that the
  // choice never depends on the order of the folder; empty for none.
  std::string Match(const std::string& name) const {
    const std::u16string key = FoldedName(name);
    const std::string* best = nullptr;
    for (const std::string& n : names) {
      if (SameFolded(n, key) && (best == nullptr || n < *best)) best = &n;
    }
    return best != nullptr ? *best : std::string();
  }
  // Match, remembered.
  const std::string& KeptMatch(const std::string& name) {
    auto it = matched.find(name);
    if (it == matched.end()) it = matched.emplace(name, Match(name)).first;
    return it->second;
  }
  void Add(const std::string& entry) {
    matched.clear();
    if (!Has(entry)) names.push_back(entry);
  }
  void Remove(const std::string& entry) {
    matched.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] != entry) continue;
      names[i] = std::move(names.back());
      names.pop_back();
      return;
    }
  }
};

// A folder's modification time moves when an entry is made, removed or
// renamed in it, but in steps of the file system's clock (up to 2 s on some
// file systems): a listing is kept across scopes only when the folder had
// not changed for longer than that before it was read, so that a change
// after the reading always shows in the time.
constexpr time_t kSettledSeconds = 3;
constexpr std::size_t kMostKeptFolders = 256;
constexpr std::size_t kMostKeptResolutions = 4096;

// The entries a listing matched ignoring case outlive it, for a later scope
// to take without listing the folder again (a crowded home or /tmp changes
// all the time): each while it still exists and the name as written still
// does not, and only this long after the folder was read, so that what
// others change (a second spelling of the name) is seen again soon.
constexpr std::uint64_t kMatchKeptNanoseconds = 3'000'000'000ULL;

// A watched listing follows every change the kernel reports in its folder,
// and is taken by later scopes without reading the folder again for this
// long after it was read: a change the watch cannot see (made on another
// machine through a network file system) shows after it.
constexpr std::uint64_t kWatchedKeptNanoseconds = kMatchKeptNanoseconds;

constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool SameFolder(const Listing& l, const struct stat& st) {
  return l.dev == st.st_dev && l.ino == st.st_ino && l.modified.tv_sec == st.st_mtim.tv_sec &&
         l.modified.tv_nsec == st.st_mtim.tv_nsec;
}

bool ReadListing(const std::string& dir, Listing* out) {
  struct timespec now = {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (g_counting.load(std::memory_order_relaxed)) g_listings.fetch_add(1, std::memory_order_relaxed);
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  out->readAt = ClockNanoseconds();
  struct stat st;
  if (::fstat(::dirfd(d), &st) == 0) {
    out->dev = st.st_dev;
    out->ino = st.st_ino;
    out->modified = st.st_mtim;
    out->lasting = st.st_mtim.tv_sec + kSettledSeconds < now.tv_sec;
  }
  while (struct dirent* e = ::readdir(d)) {
    const char* entry = e->d_name;
    if (std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0) continue;
    out->names.emplace_back(entry);
  }
  ::closedir(d);
  return true;
}

// Listings kept while a scope lives, by absolute folder path ("/a/b/"),
// shared by the threads.
struct ListingCache {
  std::mutex lock;
  int scopes = 0;
  unsigned generation = 0;  // counts the outermost scopes
  std::unordered_map<std::string, Listing> folders;
  // Names a dropped listing matched ignoring case: by folder, then by the
  // name as written, the entry and when the folder was read.
  struct Match {
    std::string entry;
    std::uint64_t readAt;
  };
  std::unordered_map<std::string, std::unordered_map<std::string, Match>> matches;
  // Paths and folders resolved meanwhile: the first parts of a path as
  // written ("/A/B"), the path they stand for, and the time of the oldest
  // fact that went into it (a lookup, or the reading of a listing).
  struct Resolution {
    std::string native;
    std::uint64_t since;
    unsigned checked;  // the scope generation that last took it
  };
  std::unordered_map<std::string, Resolution> resolved;
  // The folder watches, made on first need (-2) or unavailable (-1), and
  // the folder of each watch.
  int notify = -2;
  bool watches = true;
  std::unordered_map<int, std::string> watched;
};

ListingCache& Listings() {
  static ListingCache* cache = new ListingCache;  // lives to the end of the process
  return *cache;
}

// A watch on dir for its kept listing, made before the folder is read so
// that no change is missed; -1 when there can be none (no watches, too
// many, or the folder already watched under another name).
int WatchFolder(ListingCache& c, const std::string& dir) {
  if (!c.watches) return -1;
  if (c.notify == -2) c.notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (c.notify < 0) return -1;
  const int watch = ::inotify_add_watch(c.notify, dir.c_str(), kWatchedEvents);
  if (watch < 0) return -1;
  auto it = c.watched.emplace(watch, dir).first;
  return it->second == dir ? watch : -1;
}

// Drops a kept listing and its watch.
void ForgetFolder(ListingCache& c, std::unordered_map<std::string, Listing>::iterator it) {
  if (it->second.watch >= 0) {
    ::inotify_rm_watch(c.notify, it->second.watch);
    c.watched.erase(it->second.watch);
  }
  c.folders.erase(it);
}

void ForgetAllFolders(ListingCache& c) {
  while (!c.folders.empty()) ForgetFolder(c, c.folders.begin());
}

// Drops the kept listings of folder ("/a/b/") and of the folders in it,
// which no longer stand where their names say.
void ForgetFoldersFrom(ListingCache& c, const std::string& folder) {
  for (auto it = c.folders.begin(); it != c.folders.end();) {
    if (it->first.compare(0, folder.size(), folder) == 0) {
      auto gone = it++;
      ForgetFolder(c, gone);
    } else {
      ++it;
    }
  }
}

// Drops the resolutions that a change of entry in dir ("/a/b/") may alter:
// those that looked up in dir a name equal to it ignoring case (their own
// part there is such a name, as found or as written). Paths through "." or
// ".." are never kept (they cannot be told apart).
void ForgetResolutionsOf(ListingCache& c, const std::string& dir, const std::string& entry) {
  std::u16string key;
  for (auto r = c.resolved.begin(); r != c.resolved.end();) {
    const std::string& n = r->second.native;
    bool through = false;
    if (n.size() > dir.size() && n.compare(0, dir.size(), dir) == 0) {
      if (key.empty()) key = FoldedName(entry);
      const std::size_t end = n.find('/', dir.size());
      through = SameFolded(n.substr(dir.size(), end == std::string::npos ? std::string::npos : end - dir.size()), key);
    }
    r = through ? c.resolved.erase(r) : std::next(r);
  }
}

// Drops the resolutions that pass through folder ("/a/b/").
void ForgetResolutionsUnder(ListingCache& c, const std::string& folder) {
  for (auto r = c.resolved.begin(); r != c.resolved.end();) {
    const bool through = r->second.native.compare(0, folder.size(), folder) == 0;
    r = through ? c.resolved.erase(r) : std::next(r);
  }
}

// Brings the watched listings up to date with the changes the kernel
// reported since the last call: entries made, removed and renamed by anyone,
// in the order they happened, so that a listing read at any time after its
// watch was made ends right. A folder that went, or lost its watch, is
// dropped; when the reports overflowed, every listing is.
void TakeFolderEvents(ListingCache& c) {
  if (c.notify < 0 || c.watched.empty()) return;
  alignas(struct inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(c.notify, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
      struct inotify_event e;
      std::memcpy(&e, buffer + at, sizeof e);
      const char* name = buffer + at + sizeof e;
      at += static_cast<ssize_t>(sizeof e + e.len);
      if (at > n) break;  // never split by the kernel; kept safe all the same
      if (e.mask & IN_Q_OVERFLOW) {
        ForgetAllFolders(c);
        c.matches.clear();
        c.resolved.clear();
        continue;
      }
      auto watch = c.watched.find(e.wd);
      if (watch == c.watched.end()) continue;
      auto it = c.folders.find(watch->second);
      if (e.mask & IN_IGNORED) {  // the watch is gone already
        c.watched.erase(watch);
        if (it != c.folders.end()) {
          it->second.watch = -1;
          c.folders.erase(it);
        }
        continue;
      }
      const std::string dir = watch->second;
      if (it == c.folders.end() || (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
        if (it != c.folders.end()) ForgetFolder(c, it);
        ForgetFoldersFrom(c, dir);
        ForgetResolutionsUnder(c, dir);
        continue;
      }
      const std::string entry(name, strnlen(name, e.len));
      if (entry.empty()) continue;
      c.matches.erase(dir);
      ForgetResolutionsOf(c, dir, entry);
      if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
        it->second.Add(entry);
      } else if (e.mask & (IN_DELETE | IN_MOVED_FROM)) {
        it->second.Remove(entry);
        ForgetFoldersFrom(c, dir + entry + '/');
      }
    }
  }
}

// The path or folder prefix (absolute, as written) resolved to while a
// scope lives, and since when it is known (*since lowered to that). One
// resolved in an earlier scope is taken for a few seconds after its facts
// were gathered (the program's own changes and those the watches report
// drop it at once); once taken it stands to the end of the scope.
bool KeptResolution(const std::string& prefix, std::string* native, std::uint64_t* since) {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.scopes == 0) return false;
  auto it = c.resolved.find(prefix);
  if (it == c.resolved.end()) return false;
  if (it->second.checked != c.generation) {
    if (ClockNanoseconds() - it->second.since >= kWatchedKeptNanoseconds) {
      c.resolved.erase(it);
      return false;
    }
    it->second.checked = c.generation;
  }
  *native = it->second.native;
  if (it->second.since < *since) *since = it->second.since;
  return true;
}

void KeepResolution(const std::string& prefix, const std::string& native, std::uint64_t since) {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.scopes > 0) c.resolved.insert_or_assign(prefix, ListingCache::Resolution{native, since, c.generation});
}

// The entry a dropped listing of dir matched for name, while it may be
// taken: it still exists and the listing is recent. The caller holds the
// lock and has found name missing as written.
bool EarlierMatch(ListingCache& c, const std::string& dir, const std::string& name, std::string* found,
                  std::uint64_t* since) {
  auto folder = c.matches.find(dir);
  if (folder == c.matches.end()) return false;
  auto it = folder->second.find(name);
  if (it == folder->second.end()) return false;
  if (ClockNanoseconds() - it->second.readAt < kMatchKeptNanoseconds &&
      ExistsAsWritten(dir + it->second.entry)) {
    *found = it->second.entry;
    if (it->second.readAt < *since) *since = it->second.readAt;
    return true;
  }
  folder->second.erase(it);
  if (folder->second.empty()) c.matches.erase(folder);
  return false;
}

// How a component of a path is spelled in its folder: as written (*exists),
// or else the entry equal to it ignoring case (*found, empty for none).
// From the kept listing of an absolute folder; when there is none, a name
// there as written or an entry matched before needs no listing, else the
// folder is read and its listing kept. Without a scope, for a relative
// folder, or when the folder cannot be read, false.
bool LookUpKept(const std::string& dir, const std::string& name, bool* exists, std::string* found,
                std::uint64_t* since) {
  if (dir.empty() || dir[0] != '/') return false;
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.scopes == 0) return false;
  auto it = c.folders.find(dir);
  if (it != c.folders.end() && it->second.checked != c.generation) {
    // Kept from an earlier scope: watched and recent, or still the same
    // folder, unchanged (and so right as of now)?
    struct stat st;
    const std::uint64_t now = ClockNanoseconds();
    if (it->second.watch >= 0 && now - it->second.readAt < kWatchedKeptNanoseconds) {
      it->second.checked = c.generation;
    } else if (it->second.lasting && ::stat(dir.c_str(), &st) == 0 && SameFolder(it->second, st)) {
      it->second.checked = c.generation;
      it->second.readAt = now;
    } else {
      ForgetFolder(c, it);
      it = c.folders.end();
    }
  }
  if (it == c.folders.end()) {
    found->clear();
    if ((*exists = ExistsAsWritten(dir + name))) return true;
    if (EarlierMatch(c, dir, name, found, since)) return true;
    Listing l;
    l.watch = WatchFolder(c, dir);
    if (!ReadListing(dir, &l)) {
      if (l.watch >= 0) {
        ::inotify_rm_watch(c.notify, l.watch);
        c.watched.erase(l.watch);
      }
      return false;
    }
    l.checked = c.generation;
    it = c.folders.emplace(dir, std::move(l)).first;
  }
  *exists = it->second.Has(name);
  *found = *exists ? std::string() : it->second.KeptMatch(name);
  if (it->second.readAt < *since) *since = it->second.readAt;
  if (!found->empty()) {
    auto& folder = c.matches[dir];
    if (folder.size() < kMostKeptFolders) folder.insert_or_assign(name, ListingCache::Match{*found, it->second.readAt});
  }
  return true;
}

// The same, reading the folder itself: lstat first, the listing only when
// the name is not there as written. *since is lowered to the time of the
// listing the answer came from.
void LookUp(const std::string& dir, const std::string& name, bool* exists, std::string* found,
            std::uint64_t* since) {
  if (LookUpKept(dir, name, exists, found, since)) return;
  found->clear();
  *exists = ExistsAsWritten(dir + name);
  if (*exists) return;
  Listing l;
  if (ReadListing(dir, &l)) *found = l.Match(name);
}

}  // namespace

FolderListingScope::FolderListingScope() {
  const CostCount cost(false);
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.scopes++ == 0) {
    ++c.generation;
    TakeFolderEvents(c);
  }
}

FolderListingScope::~FolderListingScope() {
  const CostCount cost(false);
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (--c.scopes == 0) {
    // The listings that may be taken again in the next scope stay; a few
    // hundred folders at most.
    for (auto it = c.folders.begin(); it != c.folders.end();) {
      if (it->second.lasting || it->second.watch >= 0) {
        ++it;
      } else {
        it = c.folders.erase(it);
      }
    }
    if (c.folders.size() > kMostKeptFolders) ForgetAllFolders(c);
    const std::uint64_t now = ClockNanoseconds();
    for (auto folder = c.matches.begin(); folder != c.matches.end();) {
      for (auto it = folder->second.begin(); it != folder->second.end();) {
        const bool old = now - it->second.readAt >= kMatchKeptNanoseconds;
        it = old ? folder->second.erase(it) : std::next(it);
      }
      folder = folder->second.empty() ? c.matches.erase(folder) : std::next(folder);
    }
    if (c.matches.size() > kMostKeptFolders) c.matches.clear();
    for (auto it = c.resolved.begin(); it != c.resolved.end();) {
      it = now - it->second.since >= kWatchedKeptNanoseconds ? c.resolved.erase(it) : std::next(it);
    }
    if (c.resolved.size() > kMostKeptResolutions) c.resolved.clear();
  }
}

void UseFolderWatches(bool on) {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (on == c.watches) return;
  c.watches = on;
  ForgetAllFolders(c);
  c.matches.clear();
  c.resolved.clear();
}

namespace {

// NoteFolderEntry, with what the caller knows of the entry: 1 there, 0 not,
// -1 look.
void NoteEntry(const std::string& nativePath, int state) {
  const CostCount cost(false);
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  // Only a plain absolute path names its folder and entry as the listings do.
  std::string path = nativePath;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t cut = path.find_last_of('/');
  const std::string entry = cut != std::string::npos ? path.substr(cut + 1) : std::string();
  const bool plain = !path.empty() && path[0] == '/' && path.find("/./") == std::string::npos &&
                     path.find("/../") == std::string::npos && path.find("//") == std::string::npos &&
                     cut != std::string::npos && !entry.empty() && entry != "." && entry != "..";
  if (!plain) {
    ForgetAllFolders(c);
    c.matches.clear();
    c.resolved.clear();
    return;
  }
  const std::string dir = path.substr(0, cut + 1);
  // A new entry may be a better spelling of a name matched in the folder,
  // and of a folder in it that a resolved path passes through.
  c.matches.erase(dir);
  ForgetResolutionsOf(c, dir, entry);
  // The entry's state matters only to the kept listings of its folder and
  // of the folders in it (a folder removed or renamed away takes them along).
  const std::string below = path + '/';
  auto it = c.folders.find(dir);
  bool listed = it != c.folders.end();
  for (auto f = c.folders.begin(); !listed && f != c.folders.end(); ++f) {
    listed = f->first.compare(0, below.size(), below) == 0;
  }
  if (!listed) return;
  const bool exists = state >= 0 ? state == 1 : ExistsAsWritten(path);
  if (!exists) ForgetFoldersFrom(c, below);
  if (it == c.folders.end()) return;
  it->second.lasting = false;  // its time moved: unless watched, read it again in the next scope
  if (exists) {
    it->second.Add(entry);
  } else {
    it->second.Remove(entry);
  }
}

}  // namespace

void NoteFolderEntry(const std::string& nativePath) { NoteEntry(nativePath, -1); }

void NoteFolderEntry(const std::string& nativePath, bool exists) { NoteEntry(nativePath, exists ? 1 : 0); }

int CompareNameNoCase(const std::u16string& a, const std::u16string& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    char16_t ca = towlower(a[i]);
    char16_t cb = towlower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void CountPathResolution(bool on) {
  if (on) {
    // The clock is read twice for each resolution, and one reading's worth
    // falls inside the time counted.
    constexpr int kReadings = 256;
    const std::uint64_t start = ClockNanoseconds();
    for (int i = 1; i < kReadings; ++i) ClockNanoseconds();
    g_clockNanoseconds.store((ClockNanoseconds() - start) / kReadings, std::memory_order_relaxed);
  }
  g_counting.store(on, std::memory_order_relaxed);
}

PathResolutionCost TakePathResolutionCost() {
  PathResolutionCost cost;
  cost.calls = g_calls.exchange(0, std::memory_order_relaxed);
  const std::uint64_t timed = cost.calls + g_sections.exchange(0, std::memory_order_relaxed);
  cost.listings = g_listings.exchange(0, std::memory_order_relaxed);
  const std::uint64_t counted = g_nanoseconds.exchange(0, std::memory_order_relaxed);
  const std::uint64_t reading = g_clockNanoseconds.load(std::memory_order_relaxed);
  cost.nanoseconds = counted > timed * reading ? counted - timed * reading : 0;
  cost.countingNanoseconds = 2 * timed * reading;
  return cost;
}

std::string ResolveNativePath(const std::string& path) {
  if (path.empty()) return std::string();
  const CostCount cost;
  const bool absolute = path[0] == '/';
  const bool folder = path.size() > 1 && path.back() == '/';
  // The path with single separators and without a trailing one, and the
  // length of its first k parts as written: ends[k].
  std::string whole;
  whole.reserve(path.size());
  if (absolute) whole += '/';
  std::vector<std::size_t> ends;
  ends.reserve(16);
  ends.push_back(whole.size());
  bool dotted = false;  // through "." or "..": never kept
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      if (ends.size() > 1) whole += '/';
      whole.append(path, start, end - start);
      ends.push_back(whole.size());
      dotted = dotted || (path[start] == '.' && (end - start == 1 || (end - start == 2 && path[start + 1] == '.')));
    }
    start = end + 1;
  }
  const bool keeps = absolute && !dotted;
  const std::size_t count = ends.size() - 1;  // parts
  auto prefix = [&](std::size_t k) { return whole.substr(0, ends[k]); };
  auto part = [&](std::size_t i) {
    const std::size_t from = i == 0 ? ends[0] : ends[i] + 1;
    return whole.substr(from, ends[i + 1] - from);
  };

  // A scope keeps the paths and folders resolved before: a map set's paths
  // share their folders, spelled in other cases than on disk, and many are
  // looked up more than once.
  std::string out;
  std::uint64_t since = ~std::uint64_t{0};
  if (keeps && count > 0 && KeptResolution(whole, &out, &since)) return folder ? out + '/' : out;
  since = ClockNanoseconds();
  std::size_t kept = count;
  bool known = false;
  if (keeps) {
    for (kept = count > 0 ? count - 1 : 0; kept > 0; --kept) {
      if ((known = KeptResolution(prefix(kept), &out, &since))) break;
    }
  }
  // The path as written, when it exists, is what every step below would
  // keep; so is the longest part of it that exists as written, usually the
  // folder of a file about to be made. Only the rest is looked up, in the
  // kept listings while a scope lives: listing the folders above it (the
  // root, a crowded home or /tmp) would cost more than the whole lookup.
  // A folder spelled otherwise on disk is not there as written (as the
  // scope saw it), nor is the path.
  const bool asWritten = known && out.size() == ends[kept] && whole.compare(0, ends[kept], out) == 0;
  if (count > 0 && (!known || asWritten) && ExistsAsWritten(whole)) {
    if (keeps) KeepResolution(whole, whole, since);
    return folder ? whole + '/' : whole;
  }
  if (!known) {
    kept = count > 0 ? count - 1 : 0;
    while (kept > 0 && !ExistsAsWritten(prefix(kept))) --kept;
    out = prefix(kept);
  }
  if (kept > 0) out += '/';
  bool parentMissing = false;
  for (std::size_t i = kept; i < count; ++i) {
    const std::string name = part(i);
    if (parentMissing) {
      out += name;
      if (i + 1 < count) out += '/';
      continue;
    }
    std::string candidate = out + name;
    if (name != "." && name != "..") {
      // The entry that equals it ignoring case, the byte-wise smallest when
      // several do, so the choice never depends on the order of the folder.
      bool exists = false;
      std::string found;
      LookUp(out, name, &exists, &found, &since);
      if (!exists && !found.empty()) {
        candidate = out + found;
      } else if (!exists) {
        parentMissing = true;
      }
    }
    out = std::move(candidate);
    // Kept: the folders found, and the path itself when its folder was.
    if (keeps && (!parentMissing || i + 1 == count)) KeepResolution(prefix(i + 1), out, since);
    if (i + 1 < count) out += '/';
  }
  if (folder && count > 0) out += '/';
  return out;
}

std::string NativePath(LPCWSTR systemPath) {
  if (systemPath == nullptr || systemPath[0] == 0) return std::string();
  std::string utf8 = Utf16ToUtf8(systemPath);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return ResolveNativePath(utf8);
}

std::u16string SystemPathFromNative(const std::string& nativePath) {
  std::u16string out = Utf8ToUtf16(nativePath);
  for (char16_t& c : out) {
    if (c == u'/') c = u'\\';
  }
  return out;
}
