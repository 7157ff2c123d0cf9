// Finding the entries of a folder by a name pattern.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/files_internal.h"
#include "platform/os/handle_table.h"
#include "platform/os/handles.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"

using files_detail::AttributesOf;
using files_detail::Fail;

namespace {

// Case-insensitive match of a name against a pattern of "*" and "?".
bool MatchPattern(const char16_t* p, const char16_t* n) {
  // star points just past the latest "*" in the pattern, and resume is the place in the name up to
  // which that "*" has matched so far. Both stay null until a "*" is met.
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*n) {
    // Tested before the literal comparison, so a "*" in the pattern is a wildcard even if the name
    // holds that character too. It matches nothing at first and grows when a later mismatch asks
    // for it.
    if (*p == u'*') {
      star = ++p;
      resume = n;
    } else if (*p == u'?' || (*p && towlower(*p) == towlower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // On a mismatch the latest "*" takes in one more character and the rest of the pattern
      // starts over. With "*ab" and "aab", "b" fails against the second "a", resume moves to 1,
      // and "ab" then matches.
      p = star;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  // The name is used up, so the pattern must be as well. "a?" does not match "a", since "?" needs
  // a character.
  return *p == 0;
}

bool NameMatches(const std::u16string& pattern, const std::u16string& name) {
  if (MatchPattern(pattern.c_str(), name.c_str())) return true;
  // "x.*" also matches a name without extension, as "*.*" matches all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 &&
      name.find(u'.') == std::u16string::npos) {
    // "readme" fails against "readme.*" for lack of a dot, but "readme." matches, with the "*"
    // standing for nothing.
    std::u16string dotted = name + u".";
    return MatchPattern(pattern.c_str(), dotted.c_str());
  }
  return false;
}

FILETIME ToFileTime(const struct timespec& ts) {
  constexpr std::int64_t kEpochDiff = 11644473600LL;  // 1601-01-01 to 1970-01-01, seconds
  // One interval is 100 ns, so seconds are multiplied by 10,000,000 and nanoseconds divided by
  // 100, dropping the remainder. The start of 1970 becomes 116444736000000000.
  std::int64_t t = (static_cast<std::int64_t>(ts.tv_sec) + kEpochDiff) * 10000000LL + ts.tv_nsec / 100;
  // A time before 1601 becomes 0; left negative, it would turn into a huge unsigned value below.
  if (t < 0) t = 0;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32);
  return ft;
}

struct FindEntry {
  std::u16string name;
  struct stat st;
};

// The state behind a find handle: the complete list of matches, gathered once by FindFirstFileW,
// and the index of the entry to hand out next. Names, sizes and times are those of that moment, so
// later changes in the folder do not show.
class FindObject : public KernelObject {
 public:
  std::vector<FindEntry> entries;
  std::size_t next = 0;
};

void FillFindData(const FindEntry& e, WIN32_FIND_DATAW* data) {
  // Clearing the structure first leaves the size fields at 0 for folders, which skip the size
  // block below, and leaves nothing of an earlier name behind the terminator.
  std::memset(data, 0, sizeof *data);
  data->dwFileAttributes = AttributesOf(e.st);
  data->ftCreationTime = ToFileTime(e.st.st_ctim);
  data->ftLastAccessTime = ToFileTime(e.st.st_atim);
  data->ftLastWriteTime = ToFileTime(e.st.st_mtim);
  if (!S_ISDIR(e.st.st_mode)) {
    std::uint64_t size = static_cast<std::uint64_t>(e.st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  }
  data->dwOID = static_cast<DWORD>(e.st.st_ino);
  std::size_t n = std::min<std::size_t>(e.name.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, e.name.data(), n * sizeof(WCHAR));
  data->cFileName[n] = 0;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (pattern == nullptr || pattern[0] == 0 || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string full(pattern);
  std::u16string::size_type sep = full.find_last_of(u"\\/");
  // The folder part keeps its separator, so a pattern directly under the root yields the root and
  // not an empty string, which would mean the current folder.
  std::u16string folder = sep == std::u16string::npos ? std::u16string() : full.substr(0, sep + 1);
  std::u16string namePattern = sep == std::u16string::npos ? full : full.substr(sep + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string dir = folder.empty() ? std::string(".") : NativePath(folder.c_str());
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    // A folder that cannot be found is a missing path. ERROR_FILE_NOT_FOUND is kept for a folder
    // that opens but holds no match.
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  if (dir.back() != '/') dir += '/';
  auto find = std::make_shared<FindObject>();
  // The name's original bytes travel beside each entry as the sort key, because comparing UTF-16
  // units can order characters beyond the basic plane differently from comparing UTF-8 bytes.
  std::vector<std::pair<std::string, FindEntry>> found;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    std::u16string wide = Utf8ToUtf16(entry);
    // A name too long for cFileName is left out instead of being cut to one that names no existing
    // file.
    if (wide.size() >= MAX_PATH || !NameMatches(namePattern, wide)) continue;
    FindEntry fe;
    fe.name = wide;
    std::string path = dir + entry;
    // stat describes what a link points to. For a broken link it fails and lstat describes the
    // link itself, so the link is still listed; an entry deleted since readdir fails both and is
    // skipped.
    if (::stat(path.c_str(), &fe.st) != 0 && ::lstat(path.c_str(), &fe.st) != 0) continue;
    found.emplace_back(entry, std::move(fe));
  }
  ::closedir(d);
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& f : found) find->entries.push_back(std::move(f.second));
  FillFindData(find->entries[0], data);
  // Entry 0 has just been given to the caller, so FindNextFileW continues with entry 1.
  find->next = 1;
  HANDLE h = InsertHandle(find);
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL FindNextFileW(HANDLE handle, WIN32_FIND_DATAW* data) {
  std::shared_ptr<FindObject> find = LookupHandleAs<FindObject>(handle);
  if (!find) return Fail(ERROR_INVALID_HANDLE);
  if (data == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  // next is not advanced here, so repeated calls after the last entry keep giving
  // ERROR_NO_MORE_FILES.
  if (find->next >= find->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  FillFindData(find->entries[find->next++], data);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // The type check keeps this function from closing a handle of another kind, such as an open
  // file.
  if (!LookupHandleAs<FindObject>(handle)) return Fail(ERROR_INVALID_HANDLE);
  return CloseHandle(handle);
}
