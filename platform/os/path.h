// The system's own path form and the POSIX paths behind it.
//
// System paths use "\" as separator ("/" is accepted too); a leading "\" is
// the root of the file system, a path without one is relative to the current
// directory, and folders may end with "\". Map sets are prepared on systems
// whose file names ignore case, so every component that does not exist as
// written is looked up case-insensitively in its folder; when none matches,
// the component is kept as written (a file about to be created).
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/wintypes.h"

// The POSIX path (UTF-8) for a system path; an empty string for none.
std::string NativePath(LPCWSTR systemPath);

// The same for a POSIX-style UTF-8 path whose components may differ in case
// from what is on disk ("/" separators).
std::string ResolveNativePath(const std::string& path);

// While one lives, the folder listings that the case-insensitive lookups
// read are kept and read again from memory, and so are the paths resolved:
// opening a map set resolves the same folders many times. A name there as
// written needs no listing. The changes the program makes to a folder (files
// made, removed or renamed through platform/os) are noted in its kept
// listing and drop the resolved paths they may alter, at once; what others
// change meanwhile is not seen until the last scope ends. Scopes nest.
// Later scopes take from earlier ones:
// - a watched listing (see UseFolderWatches), with what the watch reported,
//   for a few seconds after it was read;
// - a listing of a folder that had not changed for a few seconds before it
//   was read, when the folder's modification time shows no change since;
// - a resolved path for a few seconds after what it rests on was looked up
//   or read, unless a watch reported a change that may alter it;
// - the names a listing matched ignoring case, for a few seconds after it
//   was read, while the entry still exists and the name as written still
//   does not.
// So what others change is seen by a later scope at most a few seconds
// after it happened; lookups outside scopes always read the folders.
class FolderListingScope {
 public:
  FolderListingScope();
  ~FolderListingScope();
  FolderListingScope(const FolderListingScope&) = delete;
  FolderListingScope& operator=(const FolderListingScope&) = delete;
};

// Kept listings are watched where the kernel allows: what anyone changes in
// a watched folder is brought into its listing when the next outermost scope
// begins, and the listing is taken without reading the folder again for a
// few seconds after it was read. Tests switch the watches off (and back on)
// to check the rules that hold without them.
void UseFolderWatches(bool on);

// Brings the kept listing of the folder holding nativePath (a POSIX path as
// NativePath gives it) up to date for that entry, which the program has
// just made, removed or renamed (or tried to): as it is on disk, or as the
// caller knows the change left it (exists).
void NoteFolderEntry(const std::string& nativePath);
void NoteFolderEntry(const std::string& nativePath, bool exists);

// What resolving paths has cost, counted only while switched on (for the
// benchmarks): the resolutions, the folders listed for them and the time
// the threads spent in them and in keeping what they take (beginning and
// ending scopes, noting the program's changes), less what reading the clock added
// (at least their CPU time: also any time they were preempted meanwhile);
// countingNanoseconds is all that reading the clock cost the threads.
struct PathResolutionCost {
  std::uint64_t calls = 0;
  std::uint64_t listings = 0;
  std::uint64_t nanoseconds = 0;
  std::uint64_t countingNanoseconds = 0;
};
void CountPathResolution(bool on);
// The cost counted since the last call, which starts the count again.
PathResolutionCost TakePathResolutionCost();

// The system form of a POSIX path: "/" becomes "\", UTF-8 becomes UTF-16.
std::u16string SystemPathFromNative(const std::string& nativePath);

// Compares two UTF-16 names ignoring case (Latin, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters); 0 when equal.
int CompareNameNoCase(const std::u16string& a, const std::u16string& b);
