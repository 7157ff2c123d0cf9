/*
 * Wraps Win32 calls for files, the cursor and the screen, turning file results into 0, 1 or -1,
 * and edits path strings in buffers owned by the caller. The path functions scan a terminated
 * string for its last separator or extension dot, cut or copy there, and add new text through one
 * bounded append. Larger operations rest on smaller ones: the program-file path goes through the
 * file-name replacement, the numbered name through the extension change. Only the numbered name
 * keeps data between calls, in a buffer per thread.
 */
#include "core/fileutil.h"

#include "core/service_slot.h"
#include "platform/gdi/wingdi.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/cursor.h"

namespace {

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// Index of the last separator, or -1.
long LastSeparator(const WCHAR* path) {
  long last = -1;
  for (long i = 0; path[i] != 0; ++i) {
    if (IsSeparator(path[i])) last = i;
  }
  return last;
}

// Index of the dot that starts the extension of the last path component, or
// -1: the last dot after the last separator, not the path's first character.
long ExtensionDot(const WCHAR* path) {
  long sep = LastSeparator(path);
  long dot = -1;
  for (long i = sep + 1; path[i] != 0; ++i) {
    if (path[i] == u'.') dot = i;
  }
  return dot > sep + 1 ? dot : -1;
}

// Appends text to the buffer's content within size characters.
void Append(WCHAR* buffer, const WCHAR* text, std::size_t size) {
  if (size == 0) return;
  std::size_t len = wcsnlen(buffer, size);
  // No terminator within size characters means the buffer is already full: it is terminated at its
  // last place and nothing is appended.
  if (len >= size) {
    buffer[size - 1] = 0;
    return;
  }
  // The test len + 1 < size keeps one place for the terminator: with size 8 and "ab" in the
  // buffer, "cdefghij" adds only "cdefg".
  std::size_t i = 0;
  while (text[i] != 0 && len + 1 < size) buffer[len++] = text[i++];
  buffer[len] = 0;
}

// Drops a single separator, because the path in front already ends in one; a second leading
// separator would stay.
const WCHAR* SkipLeadingSeparator(const WCHAR* name) { return IsSeparator(name[0]) ? name + 1 : name; }

}  // namespace

// ---------------------------------------------------------------------------
// File system

int FileExists(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return 0;
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int ClearFileAttributes(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  const DWORD clear = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
  // With neither bit set the file is left untouched, which saves a write.
  if ((attributes & clear) == 0) return 0;
  return SetFileAttributesW(path, attributes & ~clear) ? 0 : 1;
}

int ResetFileAttributes(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return -1;
  const DWORD clear =
      FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;
  // Unlike ClearFileAttributes, this writes the attributes back even when none of the four bits
  // was set.
  return SetFileAttributesW(path, attributes & ~clear) ? 0 : 1;
}

int DeleteFileForce(const WCHAR* path) {
  // Windows refuses to delete a read-only file, so the attribute has to go first. The result is
  // ignored; the deletion alone decides what the caller gets.
  ClearFileAttributes(path);
  return DeleteFileW(path) ? 0 : -1;
}

int MoveFileTo(const WCHAR* oldPath, const WCHAR* newPath) { return MoveFileW(oldPath, newPath) ? 0 : -1; }

int CreateDir(const WCHAR* path) { return CreateDirectoryW(path, nullptr) ? 0 : -1; }

bool IsPlainFileName(const WCHAR* name) {
  if (name == nullptr || name[0] == 0) return false;
  if (wcschr(name, u'\\') != nullptr || wcschr(name, u'/') != nullptr || wcschr(name, u':') != nullptr) return false;
  // Refuses two dots anywhere, so "a..b" fails as well as "..".
  if (wcsstr(name, u"..") != nullptr) return false;
  return !(name[0] == u'.' && name[1] == 0);
}

int RemoveDir(const WCHAR* path) { return RemoveDirectoryW(path) ? 0 : -1; }

int GetProgramFilePath(const WCHAR* name, WCHAR* out, int size) {
  if (out == nullptr || size < 1) return -1;
  out[0] = 0;
  WCHAR program[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
  // GetModuleFileNameW returns the buffer size when it had to cut the path, so a count of MAX_PATH
  // is a failure too.
  if (n == 0 || n >= MAX_PATH) return -1;
  // The result is built aside, so out stays empty if it proves too long for size.
  WCHAR joined[2 * MAX_PATH];
  lstrcpynW(joined, program, 2 * MAX_PATH);
  ReplaceFileName(joined, name != nullptr ? name : u"", 2 * MAX_PATH);
  if (wcslen(joined) + 1 > static_cast<std::size_t>(size)) return -1;
  wcscpy(out, joined);
  return 0;
}

int EmptyPath(WCHAR* out) {
  if (out != nullptr) out[0] = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Path strings

WCHAR* ReplaceFileName(WCHAR* path, const WCHAR* name, std::size_t size) {
  if (path == nullptr || size == 0) return path;
  if (name == nullptr) name = u"";
  long sep = LastSeparator(path);
  if (sep >= 0) {
    // The separator itself is kept: "C:\maps\a.dat" is cut to "C:\maps\", and "\b.dat" then gives
    // "C:\maps\b.dat".
    if (static_cast<std::size_t>(sep) + 1 < size) path[sep + 1] = 0;
    name = SkipLeadingSeparator(name);
  }
  Append(path, name, size);
  return path;
}

WCHAR* JoinPath(const WCHAR* path, const WCHAR* name, WCHAR* out, std::size_t size) {
  if (out == nullptr || size == 0) return out;
  if (name == nullptr) name = u"";
  // out is emptied before path is read, so the two must not be the same buffer.
  out[0] = 0;
  long sep = path != nullptr ? LastSeparator(path) : -1;
  if (sep < 0) {
    Append(out, name, size);
    return out;
  }
  std::size_t keep = static_cast<std::size_t>(sep) + 1;
  // Leaves room for the terminator; a folder part that fills out leaves no place for the name.
  if (keep > size - 1) keep = size - 1;
  for (std::size_t i = 0; i < keep; ++i) out[i] = path[i];
  out[keep] = 0;
  Append(out, SkipLeadingSeparator(name), size);
  return out;
}

void GetFileNamePart(const WCHAR* path, WCHAR* out, int maximum) {
  if (out == nullptr) return;
  out[0] = 0;
  if (path == nullptr || maximum < 0) return;
  long sep = LastSeparator(path);
  if (sep < 1) return;
  const WCHAR* name = path + sep + 1;
  int i = 0;
  while (name[i] != 0 && i < maximum) {
    out[i] = name[i];
    ++i;
  }
  out[i] = 0;
}

void GetExtension(const WCHAR* path, WCHAR* out) {
  if (out == nullptr) return;
  out[0] = 0;
  if (path == nullptr) return;
  long dot = ExtensionDot(path);
  if (dot < 0) return;
  lstrcpynW(out, path + dot, MAX_PATH);
}

WCHAR* SetExtension(WCHAR* path, const WCHAR* extension, std::size_t size) {
  if (path == nullptr || size == 0) return path;
  if (extension == nullptr) extension = u"";
  long dot = ExtensionDot(path);
  // Cuts just behind the dot, so the dot is reused: "map.dat" becomes "map." and ".bak" then gives
  // "map.bak". An empty extension leaves the trailing dot.
  if (dot >= 0 && static_cast<std::size_t>(dot) + 1 < size) {
    path[dot + 1] = 0;
  } else {
    Append(path, u".", size);
  }
  if (extension[0] == u'.') ++extension;
  // At most 260 characters counting the dot.
  WCHAR cut[MAX_PATH];
  lstrcpynW(cut, extension, MAX_PATH);
  Append(path, cut, size);
  return path;
}

const WCHAR* NextNumberedName(const WCHAR* path) {
  thread_local WCHAR buffer[MAX_PATH + 16];
  // The next call on the same thread overwrites the result, so callers copy what they want to
  // keep. An earlier result must not be passed in as path, since it is emptied here before it is
  // copied.
  buffer[0] = 0;
  if (path == nullptr) return buffer;
  lstrcpynW(buffer, path, MAX_PATH);
  int number = 1;
  long dot = ExtensionDot(buffer);
  // The extension counts as numbered only when everything after the "p" is a digit: "a.p07" gives
  // "a.p08", while "a.p7x" and "a.dat" give "a.p01".
  if (dot >= 0 && buffer[dot + 1] == u'p' && iswdigit(buffer[dot + 2])) {
    bool digits = true;
    for (long i = dot + 2; buffer[i] != 0; ++i) digits = digits && iswdigit(buffer[i]);
    if (digits) {
      int current = _wtoi(buffer + dot + 2);
      // The largest int is kept as it is, because adding one would overflow.
      number = current < 0x7FFFFFFF ? current + 1 : current;
    }
  }
  WCHAR extension[24];
  // The precision pads to at least two digits and does not cut longer numbers, so 99 is followed
  // by "p100".
  swprintf(extension, 24, u"p%2.2d", number);
  SetExtension(buffer, extension, MAX_PATH);
  return buffer;
}

// ---------------------------------------------------------------------------
// Cursor, timing and screen

HCURSOR SetWaitCursor() { return SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }

void RestoreCursor(HCURSOR cursor) { SetCursor(cursor); }

void YieldCpu() { Sleep(0); }

int GetScreenSize(int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  const ScreenDCSource& source = GetService<ScreenDCSource>();
  HDC dc = source.Get != nullptr ? source.Get() : GetDC(nullptr);
  if (dc == nullptr) return -1;
  if (width) *width = GetDeviceCaps(dc, HORZRES);
  if (height) *height = GetDeviceCaps(dc, VERTRES);
  // The context is released here whichever way it was obtained, so a Get in the slot must return
  // one that ReleaseDC accepts.
  ReleaseDC(nullptr, dc);
  return 0;
}

int IsLandscape() {
  int width = 0;
  int height = 0;
  if (GetScreenSize(&width, &height) != 0) return 0;
  // A square screen counts as not landscape.
  return width > height ? 1 : 0;
}
