#include "platform/os/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace {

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

bool ReadListing(const std::string& dir, Listing* out) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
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
  std::unordered_map<std::string, Listing> folders;
};

ListingCache& Listings() {
  static ListingCache* cache = new ListingCache;  // lives to the end of the process
  return *cache;
}

bool KeepingListings() {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.scopes > 0;
}

// How a component of a path is spelled in its folder: as written (*exists),
// or else the entry equal to it ignoring case (*found, empty for none).
// From the kept listing of an absolute folder, read when missing; without a
// scope, for a relative folder, or when the folder cannot be read, false.
bool LookUpKept(const std::string& dir, const std::string& name, bool* exists, std::string* found) {
  if (dir.empty() || dir[0] != '/') return false;
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.scopes == 0) return false;
  auto it = c.folders.find(dir);
  if (it == c.folders.end()) {
    Listing l;
    if (!ReadListing(dir, &l)) return false;
    it = c.folders.emplace(dir, std::move(l)).first;
  }
  *exists = it->second.Has(name);
  *found = *exists ? std::string() : it->second.KeptMatch(name);
  return true;
}

// The same, reading the folder itself: lstat first, the listing only when
// the name is not there as written.
void LookUp(const std::string& dir, const std::string& name, bool* exists, std::string* found) {
  if (LookUpKept(dir, name, exists, found)) return;
  found->clear();
  *exists = ExistsAsWritten(dir + name);
  if (*exists) return;
  Listing l;
  if (ReadListing(dir, &l)) *found = l.Match(name);
}

}  // namespace

FolderListingScope::FolderListingScope() {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  ++c.scopes;
}

FolderListingScope::~FolderListingScope() {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (--c.scopes == 0) {
    c.folders.clear();
  }
}

void NoteFolderEntry(const std::string& nativePath) {
  ListingCache& c = Listings();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.folders.empty()) return;
  // Only a plain absolute path names its folder and entry as the listings do.
  std::string path = nativePath;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t cut = path.find_last_of('/');
  const bool plain = !path.empty() && path[0] == '/' && path.find("/./") == std::string::npos &&
                     path.find("/../") == std::string::npos && path.find("//") == std::string::npos &&
                     cut != std::string::npos && cut + 1 < path.size();
  if (!plain) {
    c.folders.clear();
    return;
  }
  auto it = c.folders.find(path.substr(0, cut + 1));
  if (it == c.folders.end()) return;
  const std::string entry = path.substr(cut + 1);
  if (entry == "." || entry == "..") {
    c.folders.clear();
    return;
  }
  if (ExistsAsWritten(path)) {
    it->second.Add(entry);
  } else {
    it->second.Remove(entry);
  }
}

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

std::string ResolveNativePath(const std::string& path) {
  if (path.empty()) return std::string();
  const bool absolute = path[0] == '/';
  const bool folder = path.size() > 1 && path.back() == '/';
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }

  // The path as written, when it exists, is what every step below would
  // keep. While listings are kept, the steps read them instead.
  std::string written = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    written += parts[i];
    if (i + 1 < parts.size()) written += '/';
  }
  if (!(absolute && KeepingListings()) && !parts.empty() && ExistsAsWritten(written)) {
    return folder ? written + '/' : written;
  }

  std::string out = absolute ? "/" : "";
  bool parentMissing = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = out + part;
    if (!parentMissing && part != "." && part != "..") {
      // The entry that equals it ignoring case, the byte-wise smallest when
      // several do, so the choice never depends on the order of the folder.
      bool exists = false;
      std::string found;
      LookUp(out, part, &exists, &found);
      if (!exists && !found.empty()) {
        candidate = out + found;
      } else if (!exists) {
        parentMissing = true;
      }
    }
    out = candidate;
    if (i + 1 < parts.size()) out += '/';
  }
  if (folder && !parts.empty()) out += '/';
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
