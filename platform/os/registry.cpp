/*
 * Carries out the registry calls as short transactions on a text file. A call takes the registry's
 * lock, turns the handle into a key path, checks the handle's rights and parses the file into a
 * fresh Store; the create, set and delete calls then alter that copy and write the whole file
 * again before reporting success. Between calls just the table of open handles stays in memory,
 * and RegCloseKey works on that table alone. FormatValue and ParseValue are the two directions of
 * the line format and must be changed together.
 */
#include "platform/os/registry.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"

namespace {

constexpr char kFileName[] = "registry.txt";

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string path;  // root name, "\", sub-keys
  std::vector<Value> values;
};

struct Store {
  std::vector<Key> keys;
};

struct RootName {
  std::uintptr_t value;
  const char16_t* name;
};

// The values must match the HKEY_ macros in registry.h; the names are what block headings start
// with.
constexpr RootName kRoots[] = {
    {0x80000000u, u"HKEY_CLASSES_ROOT"},
    {0x80000001u, u"HKEY_CURRENT_USER"},
    {0x80000002u, u"HKEY_LOCAL_MACHINE"},
    {0x80000003u, u"HKEY_USERS"},
};

// Holds a path rather than a Key pointer, because loaded keys last no longer than one call.
struct OpenKey {
  std::u16string path;
  REGSAM access;
};

struct Registry {
  std::mutex lock;
  std::map<std::uintptr_t, OpenKey> open;
  // Moves up by 4 per handle and does not go back on closing, so a closed handle is refused
  // instead of naming some later key.
  std::uintptr_t next = 0x1000;
};

Registry& TheRegistry() {
  // Left allocated until the process ends, so calls made while static objects are being destroyed
  // still find the lock and the table.
  static Registry* r = new Registry;
  return *r;
}

bool SameName(const std::u16string& a, const std::u16string& b) { return CompareNameNoCase(a, b) == 0; }

// ---------------------------------------------------------------------------
// Text form

void AppendUtf8(std::string* out, char32_t c) {
  // The lead byte carries the top bits and the bytes after it six more apiece: U+00E9 gives 0xC0 |
  // 3 and 0x80 | 0x29, the bytes C3 A9.
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendEscapeU(std::string* out, char16_t c) {
  static const char kHex[] = "0123456789abcdef";
  out->append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(kHex[(c >> shift) & 0xF]);
}

// Quoted, escaped text that reads back to exactly the same units.
std::string Quote(const std::u16string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\\') {
      out.append("\\\\");
    } else if (c == u'"') {
      out.append("\\\"");
    } else if (c == u'\r') {
      // LoadStore reads line by line, so a raw line break here would cut the value in two.
      out.append("\\r");
    } else if (c == u'\n') {
      out.append("\\n");
    } else if (c == u'\t') {
      out.append("\\t");
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscapeU(&out, c);
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
      // as four bytes; ++i then steps over the second unit.
      char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendUtf8(&out, cp);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendEscapeU(&out, c);  // a lone surrogate
    } else {
      AppendUtf8(&out, c);
    }
  }
  out.push_back('"');
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at s[*pos] (the opening quote); false when malformed.
bool Unquote(const std::string& s, std::size_t* pos, std::u16string* out) {
  std::size_t i = *pos;
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  out->clear();
  // Bytes gather here until a whole run can be converted, since a character of several UTF-8 bytes
  // cannot be converted byte by byte.
  std::string run;
  auto flush = [&]() {
    if (!run.empty()) {
      *out += Utf8ToUtf16(run);
      run.clear();
    }
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      flush();
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      run.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) return false;
    char e = s[i + 1];
    i += 2;
    switch (e) {
      case '\\':
        run.push_back('\\');
        break;
      case '"':
        run.push_back('"');
        break;
      case 'r':
        run.push_back('\r');
        break;
      case 'n':
        run.push_back('\n');
        break;
      case 't':
        run.push_back('\t');
        break;
      case 'u': {
        if (i + 4 > s.size()) return false;
        int v = 0;
        for (int k = 0; k < 4; ++k) {
          int d = HexDigit(s[i + k]);
          if (d < 0) return false;
          v = v * 16 + d;
        }
        i += 4;
        // The run comes before the escape in the text, so it goes out first; the unit itself skips
        // the UTF-8 conversion, which is how a lone surrogate survives.
        flush();
        out->push_back(static_cast<char16_t>(v));
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

std::string HexList(const std::vector<BYTE>& data) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i) out.push_back(',');
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 0xF]);
  }
  return out;
}

// Spaces around a pair are allowed, but a comma must be followed by another pair: "01," fails
// because fewer than two characters are left after it. On failure data may hold the bytes read so
// far.
bool ParseHexList(const std::string& s, std::vector<BYTE>* data) {
  data->clear();
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return true;
  for (;;) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i + 2 > s.size()) return false;
    int hi = HexDigit(s[i]);
    int lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    data->push_back(static_cast<BYTE>(hi * 16 + lo));
    i += 2;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
  }
}

// The text of a REG_SZ value that is one terminated string, else false.
bool AsTerminatedText(const Value& v, std::u16string* text) {
  // The short text form is chosen just for data that ParseValue would rebuild byte for byte. 41 00
  // 00 00 is the text A; 41 00 has no terminator, and an odd size or a zero before the last unit
  // fails too, so FormatValue writes those as hex.
  if (v.data.size() < 2 || v.data.size() % 2 != 0) return false;
  std::size_t units = v.data.size() / 2;
  text->clear();
  for (std::size_t i = 0; i < units; ++i) {
    char16_t c = static_cast<char16_t>(v.data[2 * i] | (v.data[2 * i + 1] << 8));
    if (i + 1 == units) return c == 0;
    if (c == 0) return false;
    text->push_back(c);
  }
  return false;
}

std::string FormatValue(const Value& v) {
  // Quoting keeps a value that is really named @ apart from the default one.
  std::string line = v.name.empty() ? "@" : Quote(v.name);
  line.push_back('=');
  std::u16string text;
  if (v.type == REG_SZ && AsTerminatedText(v, &text)) {
    line += "sz:" + Quote(text);
  } else if (v.type == REG_SZ) {
    line += "sz-hex:" + HexList(v.data);
  } else if (v.type == REG_BINARY) {
    line += "hex:" + HexList(v.data);
  } else {
    line += "hex(" + std::to_string(v.type) + "):" + HexList(v.data);
  }
  return line;
}

// Expects a line that is not empty and has no blanks at either end, as LoadStore prepares it. On
// false v may be partly filled and is to be dropped.
bool ParseValue(const std::string& line, Value* v) {
  std::size_t pos = 0;
  if (line[0] == '@') {
    v->name.clear();
    pos = 1;
  } else if (!Unquote(line, &pos, &v->name)) {
    return false;
  }
  if (pos >= line.size() || line[pos] != '=') return false;
  std::string rest = line.substr(pos + 1);
  if (rest.compare(0, 3, "sz:") == 0) {
    std::size_t q = 3;
    std::u16string text;
    if (!Unquote(rest, &q, &text) || rest.find_first_not_of(' ', q) != std::string::npos) return false;
    v->type = REG_SZ;
    v->data.clear();
    // The reverse of AsTerminatedText: low byte first, then the terminator that the text form
    // leaves out.
    for (char16_t c : text) {
      v->data.push_back(static_cast<BYTE>(c & 0xFF));
      v->data.push_back(static_cast<BYTE>(c >> 8));
    }
    v->data.push_back(0);
    v->data.push_back(0);
    return true;
  }
  if (rest.compare(0, 7, "sz-hex:") == 0) {
    v->type = REG_SZ;
    return ParseHexList(rest.substr(7), &v->data);
  }
  if (rest.compare(0, 4, "hex:") == 0) {
    v->type = REG_BINARY;
    return ParseHexList(rest.substr(4), &v->data);
  }
  if (rest.compare(0, 4, "hex(") == 0) {
    std::size_t close = rest.find("):", 4);
    // The digits run from index 4 to close, so 14 allows ten of them, enough for 4294967295; no
    // digits at all is refused.
    if (close == std::string::npos || close == 4 || close > 14) return false;
    unsigned long type = 0;
    for (std::size_t i = 4; i < close; ++i) {
      if (rest[i] < '0' || rest[i] > '9') return false;
      type = type * 10 + static_cast<unsigned long>(rest[i] - '0');
    }
    if (type > 0xFFFFFFFFul) return false;
    v->type = static_cast<DWORD>(type);
    return ParseHexList(rest.substr(close + 2), &v->data);
  }
  return false;
}

bool IsRootName(const std::u16string& root) {
  for (const RootName& r : kRoots) {
    if (SameName(root, r.name)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The file

std::string StorePath() {
  // Without a program folder the path is empty: LoadStore then yields no keys and SaveStore fails.
  // The file name is joined on without a separator, so the folder must end with one.
  std::string folder = ProgramFolderNative();
  if (folder.empty()) return std::string();
  return ResolveNativePath(folder + kFileName);
}

// Finds keys with a block of their own; KeyExists also accepts implied ones. The pointer goes
// stale once a key is added to the store.
Key* FindKey(Store& store, const std::u16string& path) {
  for (Key& k : store.keys) {
    if (SameName(k.path, path)) return &k;
  }
  return nullptr;
}

Value* FindValue(Key& key, const std::u16string& name) {
  for (Value& v : key.values) {
    if (SameName(v.name, name)) return &v;
  }
  return nullptr;
}

// A key exists when it is listed, or a key below it is, or it is a root.
bool KeyExists(Store& store, const std::u16string& path) {
  if (path.find(u'\\') == std::u16string::npos) return IsRootName(path);
  // The added separator stops a key from being implied by a neighbour: HKEY_CURRENT_USER\A exists
  // through HKEY_CURRENT_USER\A\B, not through HKEY_CURRENT_USER\AB.
  std::u16string prefix = path + u"\\";
  for (const Key& k : store.keys) {
    if (SameName(k.path, path)) return true;
    if (k.path.size() > prefix.size() && SameName(k.path.substr(0, prefix.size()), prefix)) return true;
  }
  return false;
}

void LoadStore(Store* store) {
  store->keys.clear();
  std::string path = StorePath();
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    line.erase(0, start);
    if (line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      // Cleared first, so values under a heading that is refused are skipped rather than added to
      // the key before it.
      current = nullptr;
      // Searched from the end because a key name may itself hold a closing bracket; a position
      // below 2 means the brackets are empty.
      std::size_t close = line.rfind(']');
      if (close == std::string::npos || close < 2) continue;
      std::u16string keyPath = Utf8ToUtf16(line.substr(1, close - 1));
      std::size_t sep = keyPath.find(u'\\');
      if (!IsRootName(keyPath.substr(0, sep))) continue;
      current = FindKey(*store, keyPath);
      if (current == nullptr) {
        store->keys.push_back(Key{keyPath, {}});
        current = &store->keys.back();
      }
      continue;
    }
    if (current == nullptr) continue;
    Value v;
    if (!ParseValue(line, &v)) continue;
    // Of two lines with the same name the later one wins.
    if (Value* old = FindValue(*current, v.name)) {
      *old = std::move(v);
    } else {
      current->values.push_back(std::move(v));
    }
  }
}

// Builds the full text from the store, so comments and lines that LoadStore skipped are not
// carried over. Returns true once the rename has put the new file in place; before that the old
// file stands unchanged.
bool SaveStore(const Store& store) {
  std::string path = StorePath();
  if (path.empty()) return false;
  std::string text = "; registry of the program: one [key] block per key, then its values\n";
  for (const Key& k : store.keys) {
    text += "\n[" + Utf16ToUtf8(k.path) + "]\n";
    for (const Value& v : k.values) text += FormatValue(v) + "\n";
  }
  std::string temp = path + "_";
  // A file or link left at the temporary name goes first; the new one is
  // made where nothing stands, so no link is ever written through.
  ::unlink(temp.c_str());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(w);
  }
  // The bytes must reach the disk before the name does, or a power cut could leave registry.txt
  // pointing at an incomplete file.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  const bool renamed = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!renamed) ::unlink(temp.c_str());
  NoteFolderEntry(path);
  return renamed;
}

// ---------------------------------------------------------------------------
// Key paths

// Splits a sub-key path into names, dropping empty ones; false when a name
// holds a control character (it could not be kept in the file).
bool SplitSubKey(LPCWSTR subKey, std::vector<std::u16string>* names) {
  // Null and an empty text both give no names, meaning the key itself; \A\\B gives A and B.
  names->clear();
  if (subKey == nullptr) return true;
  std::u16string current;
  for (const WCHAR* p = subKey; *p; ++p) {
    if (*p == u'\\') {
      if (!current.empty()) names->push_back(current);
      current.clear();
    } else if (*p < 0x20) {
      return false;
    } else {
      current.push_back(*p);
    }
  }
  if (!current.empty()) names->push_back(current);
  return true;
}

// The full path of an open key or root; false for a key that is not open.
bool KeyPath(Registry& r, HKEY key, std::u16string* path, REGSAM* access) {
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(key);
  for (const RootName& root : kRoots) {
    if (root.value == v) {
      *path = root.name;
      *access = KEY_ALL_ACCESS;
      return true;
    }
  }
  auto it = r.open.find(v);
  if (it == r.open.end()) return false;
  *path = it->second.path;
  *access = it->second.access;
  return true;
}

HKEY NewHandle(Registry& r, const std::u16string& path, REGSAM access) {
  std::uintptr_t v = r.next;
  r.next += 4;
  r.open[v] = OpenKey{path, access};
  return reinterpret_cast<HKEY>(v);
}

// What a call on an open key works with, read under the registry's lock:
// the key's path, the rights of its handle, the store as saved and, for the
// calls that take a sub-key, its names.
struct KeyCall {
  std::u16string path;
  REGSAM access = 0;
  Store store;
  std::vector<std::u16string> names;
};

// ERROR_INVALID_HANDLE for a key that is not open, ERROR_ACCESS_DENIED when
// its handle lacks a right in needed (the store is not read then).
LONG LoadKey(Registry& r, HKEY key, REGSAM needed, KeyCall* call) {
  if (!KeyPath(r, key, &call->path, &call->access)) return ERROR_INVALID_HANDLE;
  // All of needed must be present: KEY_READ (0x20019) has no 0x2 bit, so a handle opened with it
  // cannot set values. With needed 0 the check passes for an open key.
  if ((call->access & needed) != needed) return ERROR_ACCESS_DENIED;
  LoadStore(&call->store);
  return ERROR_SUCCESS;
}

// LoadKey, then the names of subKey below the key; badName when a name
// cannot be kept in the file.
LONG LoadSubKey(Registry& r, HKEY key, LPCWSTR subKey, LONG badName, KeyCall* call) {
  if (LONG e = LoadKey(r, key, 0, call); e != ERROR_SUCCESS) return e;
  return SplitSubKey(subKey, &call->names) ? ERROR_SUCCESS : badName;
}

}  // namespace

// Walks down the names and lists the missing levels one by one in the loaded copy, then saves once
// if something was added. The new handle gets the rights asked for here, not those of the parent.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, SECURITY_ATTRIBUTES*, HKEY* result,
                     DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  KeyCall call;
  if (LONG e = LoadSubKey(r, key, subKey, ERROR_INVALID_PARAMETER, &call); e != ERROR_SUCCESS) return e;
  std::u16string& path = call.path;
  bool created = false;
  for (const std::u16string& name : call.names) {
    path += u"\\" + name;
    if (Key* k = FindKey(call.store, path)) {
      path = k->path;  // keep the spelling it was created with
    } else if (!KeyExists(call.store, path)) {
      created = true;
      call.store.keys.push_back(Key{path, {}});
    }
  }
  if (created) {
    // The right matters when something would be added; opening an existing key through this call
    // works without it. The refused additions were made in the local copy alone.
    if (!(call.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    if (!SaveStore(call.store)) return ERROR_CANTWRITE;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(r, path, access);
  return ERROR_SUCCESS;
}

// Adopts stored spellings on the way down and tests existence once at the end, which is enough
// because a key implies its parents. A name with a control character is reported as not found,
// since such a key could not have been created.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  KeyCall call;
  if (LONG e = LoadSubKey(r, key, subKey, ERROR_FILE_NOT_FOUND, &call); e != ERROR_SUCCESS) return e;
  std::u16string& path = call.path;
  for (const std::u16string& name : call.names) {
    path += u"\\" + name;
    if (Key* k = FindKey(call.store, path)) path = k->path;
  }
  if (!KeyExists(call.store, path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(r, path, access);
  return ERROR_SUCCESS;
}

// Roots are accepted and stay usable. Closing an open handle twice gives ERROR_INVALID_HANDLE the
// second time, as its entry is gone.
LONG RegCloseKey(HKEY key) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(key);
  for (const RootName& root : kRoots) {
    if (root.value == v) return ERROR_SUCCESS;
  }
  return r.open.erase(v) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size > 0) return ERROR_INVALID_PARAMETER;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  KeyCall call;
  if (LONG e = LoadKey(r, key, KEY_SET_VALUE, &call); e != ERROR_SUCCESS) return e;
  Key* k = FindKey(call.store, call.path);
  // Happens for a root without a block, for a key implied by a deeper one, and for one whose block
  // has left the file since it was opened.
  if (k == nullptr) {
    call.store.keys.push_back(Key{call.path, {}});
    k = &call.store.keys.back();
  }
  Value v;
  v.name = name ? std::u16string(name) : std::u16string();
  v.type = type;
  if (size > 0) v.data.assign(data, data + size);
  if (Value* old = FindValue(*k, v.name)) {
    // Keeps the spelling the value was first stored with.
    v.name = old->name;
    *old = std::move(v);
  } else {
    k->values.push_back(std::move(v));
  }
  return SaveStore(call.store) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// With data and size both null the call just tells whether the value exists, and its type. The
// type is filled in for ERROR_MORE_DATA too.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  KeyCall call;
  if (LONG e = LoadKey(r, key, KEY_QUERY_VALUE, &call); e != ERROR_SUCCESS) return e;
  Key* k = FindKey(call.store, call.path);
  Value* v = k ? FindValue(*k, name ? std::u16string(name) : std::u16string()) : nullptr;
  if (v == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  DWORD needed = static_cast<DWORD>(v->data.size());
  if (data == nullptr) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  // An empty vector may have a null data pointer, which memcpy must not be given.
  if (needed > 0) std::memcpy(data, v->data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// The key keeps its block when its last value goes; a name that is not there leaves the file
// unwritten.
LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  KeyCall call;
  if (LONG e = LoadKey(r, key, KEY_SET_VALUE, &call); e != ERROR_SUCCESS) return e;
  Key* k = FindKey(call.store, call.path);
  if (k == nullptr) return ERROR_FILE_NOT_FOUND;
  std::u16string wanted = name ? std::u16string(name) : std::u16string();
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (SameName(it->name, wanted)) {
      k->values.erase(it);
      return SaveStore(call.store) ? ERROR_SUCCESS : ERROR_CANTWRITE;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}
