// The system's own path form and the POSIX paths behind it.
//
// System paths use "\" as separator ("/" is accepted too); a leading "\" is
// the root of the file system, a path without one is relative to the current
// directory, and folders may end with "\". Map sets are prepared on systems
// whose file names ignore case, so every component that does not exist as
// written is looked up case-insensitively in its folder; when none matches,
// the component is kept as written (a file about to be created).
#pragma once

#include <string>

#include "platform/text/wintypes.h"

// The POSIX path (UTF-8) for a system path; an empty string for none.
std::string NativePath(LPCWSTR systemPath);

// The same for a POSIX-style UTF-8 path whose components may differ in case
// from what is on disk ("/" separators).
std::string ResolveNativePath(const std::string& path);

// The system form of a POSIX path: "/" becomes "\", UTF-8 becomes UTF-16.
std::u16string SystemPathFromNative(const std::string& nativePath);

// Compares two UTF-16 names ignoring case (Latin, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters); 0 when equal.
int CompareNameNoCase(const std::u16string& a, const std::u16string& b);
