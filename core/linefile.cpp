/*
 * Keeps a small text file in memory as fixed-size line blocks and writes it back whole. Load takes
 * the first line as the header, then reads each further line straight into a block that NewLine
 * has already appended, and takes the block out again when the read fails or the line is blank.
 * Save writes to the path recorded by Load.
 */
#include "core/linefile.h"

#include <cstdlib>

#include "core/fileutil.h"
#include "core/stream.h"
#include "platform/text/wstr.h"

namespace {

bool HoldsText(const char* line) {
  // Read as unsigned, so bytes from 128 up count as text; as signed chars they would be negative
  // and fail the test.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p != 0; ++p) {
    if (*p > 32) return true;
  }
  return false;
}

}  // namespace

LineFile::LineFile() {
  path_[0] = 0;
  header_[0] = 0;
  owns_ = 1;
}

LineFile::~LineFile() = default;

int LineFile::Load(const WCHAR* path) {
  if (path == nullptr) {
    path_[0] = 0;
  } else {
    lstrcpynW(path_, path, 260);
  }
  if (Allocate(64, 128, 1) != 0) return -1;
  if (!FileExists(path)) return -1;
  FileHandle file;
  if (file.OpenRead(path) != 0) return -1;
  if (file.ReadLine(header_, kLineFileLineSize) < 0) {
    file.Close();
    return 0;
  }
  for (;;) {
    char* line = NewLine();
    if (line == nullptr) break;
    if (file.ReadLine(line, kLineFileLineSize) < 0) {
      // The block joined the list before the read, so without this the end of the file would leave
      // one empty line behind.
      RemoveLine(line);
      break;
    }
    if (!HoldsText(line)) RemoveLine(line);
  }
  file.Close();
  return 0;
}

int LineFile::Save() {
  if (path_[0] == 0) return -1;
  SafeFileWriter writer;
  if (writer.OpenCreate(path_) != 0) {
    writer.Discard();
    return -1;
  }
  bool ok = writer.WriteString(header_) >= 0 && writer.WriteString("\r\n") >= 0;
  for (int i = 0; ok && i < Count(); ++i) {
    ok = writer.WriteString(At(i)) >= 0 && writer.WriteString("\r\n") >= 0;
  }
  if (!ok) {
    writer.Discard();
    return -1;
  }
  return writer.Close();
}

char* LineFile::NewLine() {
  char* line = static_cast<char*>(std::calloc(kLineFileLineSize, 1));
  if (line == nullptr) return nullptr;
  owns_ = 1;  // the lines are always the list's own
  if (Add(line) != 0) {
    std::free(line);
    return nullptr;
  }
  return line;
}

void LineFile::RemoveLine(char* line) {
  if (line == nullptr) return;
  Remove(line);
}
