// A text file of one header line and any number of data lines, kept in
// memory as a list of fixed-size 8-bit lines and written back whole.
//
// Lines end with CR LF when written; a lone LF ends a line when read and CR
// bytes are dropped. A data line holding no byte other than blanks and
// control characters (1 to 32) is dropped on reading.
#pragma once

#include "core/arrays.h"
#include "platform/text/wintypes.h"

inline constexpr int kLineFileLineSize = 1024;

// The data lines are owned blocks of kLineFileLineSize bytes, zero-filled
// when made, holding terminated text of at most 1023 bytes. Users reach them
// through the list and change them (and the header) in place.
class LineFile : public PtrArray<char> {
 public:
  LineFile();
  ~LineFile() override;

  // Records the path and reads the file; a missing or unreadable file leaves
  // the list empty. 0 when the file was read, -1 otherwise.
  int Load(const WCHAR* path);
  // Writes the header and every line to the recorded path, also when the
  // list is empty (the file then holds only the header). 0, or -1 with the
  // old file kept when anything fails.
  int Save();
  // A new zero-filled line appended at the end, or none.
  char* NewLine();
  // Removes the line from the list and frees it; a line not in the list
  // changes nothing.
  void RemoveLine(char* line);

  char* Header() { return header_; }
  const char* Header() const { return header_; }
  const WCHAR* Path() const { return path_; }

 private:
  WCHAR path_[260];
  char header_[kLineFileLineSize];
};
