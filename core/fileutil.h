// File-system, path, cursor and screen utilities shared by the whole program.
//
// Paths are wide strings with "\" as separator; every path operation also
// accepts "/". The in-place path operations take the size of the caller's
// buffer in characters (MAX_PATH, the size of the program's path buffers,
// unless given) and cut their result to fit.
#pragma once

#include <cstddef>

#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

// File system. Results are 0 for success and -1 for failure unless told.

// 1 when the path names an existing file or folder, else 0.
int FileExists(const WCHAR* path);
// -1 when the path does not exist; when the read-only or the archive
// attribute is set, removes both and gives 1 when that fails; 0 otherwise.
int ClearFileAttributes(const WCHAR* path);
// -1 when the path does not exist; removes the read-only, hidden, archive and
// temporary attributes; 1 when that fails, else 0.
int ResetFileAttributes(const WCHAR* path);
// ClearFileAttributes, then deletes the file.
int DeleteFileForce(const WCHAR* path);
// Renames or moves a file; fails when the new path exists.
int MoveFileTo(const WCHAR* oldPath, const WCHAR* newPath);
int CreateDir(const WCHAR* path);
// True when name is a plain name inside a folder: not empty, no separator or
// drive, not "." and no "..". A name from a map set's own files that is not
// plain could point reads and writes outside the map folder.
bool IsPlainFileName(const WCHAR* name);
// Removes an empty folder.
int RemoveDir(const WCHAR* path);
// The full path of the program's executable with its file name replaced by
// name, into out of size characters; -1 (out empty) when the executable's
// path cannot be had or the result does not fit.
int GetProgramFilePath(const WCHAR* name, WCHAR* out, int size);
// Makes out an empty string; 0.
int EmptyPath(WCHAR* out);

// Path strings.

// Cuts the path after its last separator and appends name (without its own
// leading separator); a path without separator gets the name appended to its
// whole text. Returns path.
WCHAR* ReplaceFileName(WCHAR* path, const WCHAR* name, std::size_t size = MAX_PATH);
// out = the path up to and including its last separator, then name (its
// leading separator dropped); a path without separator gives the name alone.
// Returns out.
WCHAR* JoinPath(const WCHAR* path, const WCHAR* name, WCHAR* out, std::size_t size = MAX_PATH);
// out = at most maximum characters after the last separator (out holds
// maximum + 1); empty when the path has no separator after its first
// character.
void GetFileNamePart(const WCHAR* path, WCHAR* out, int maximum);
// out = the last path component's text from its last "." to the end, dot
// included, at most MAX_PATH - 1 characters (out holds MAX_PATH); empty when
// that component has no dot (a dot in the path's first character does not
// count).
void GetExtension(const WCHAR* path, WCHAR* out);
// When the last path component has a dot, cuts the path after the last one,
// else appends a "."; then appends extension without its own leading dot, at
// most 260 characters counting the dot.
WCHAR* SetExtension(WCHAR* path, const WCHAR* extension, std::size_t size = MAX_PATH);
// A copy of the path in a buffer shared by the calling thread's calls, whose
// extension is "p" and a number of two or more digits: one more than that of
// an extension "p" and digits, 1 otherwise.
const WCHAR* NextNumberedName(const WCHAR* path);

// Cursor, timing and screen.

// Shows the wait cursor; returns the cursor shown before.
HCURSOR SetWaitCursor();
void RestoreCursor(HCURSOR cursor);
// Gives up the rest of the thread's time slice.
void YieldCpu();
// Both 0 first; the screen's size in pixels; -1 when no device context can
// be had, else 0.
int GetScreenSize(int* width, int* height);
// Non-zero when the screen is wider than high; 0 when the size cannot be read.
int IsLandscape();
// The service slot (core/service_slot.h) of where GetScreenSize gets the
// screen's device context, released with ReleaseDC; none (the default) is
// GetDC(nullptr).
struct ScreenDCSource {
  HDC (*Get)() = nullptr;
};
