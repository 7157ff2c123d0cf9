#include "platform/os/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace {

bool ExistsAsWritten(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir whose name equals name ignoring case; the
// byte-wise smallest when several do, so the choice never depends on the
// order of the folder.
bool FindNoCase(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  const std::u16string want = Utf8ToUtf16(name);
  bool any = false;
  while (struct dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (CompareNameNoCase(Utf8ToUtf16(entry), want) != 0) continue;
    if (!any || entry < *found) *found = entry;
    any = true;
  }
  ::closedir(d);
  return any;
}

}  // namespace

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

  std::string out = absolute ? "/" : "";
  bool parentMissing = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = out + part;
    if (!parentMissing && part != "." && part != ".." && !ExistsAsWritten(candidate)) {
      std::string found;
      if (FindNoCase(out, part, &found)) {
        candidate = out + found;
      } else {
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
