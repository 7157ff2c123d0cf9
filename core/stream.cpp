/*
 * Gives the program its byte streams: a base that refuses what a stream does not support, a plain
 * file handle, a read-only mapped file, a writer that replaces its target only when finished, a
 * file image in memory and a reader that holds one window of a larger file. The text functions of
 * the base are built on ReadByte and Write, so a stream gains them by supplying those two. The
 * writer, the image and the window reader do their file work through the plain handle. Opening one
 * of the streams first closes what it held. Data sent to the writer goes to a neighbour file, and
 * its Close decides whether that file takes the target's place or is deleted.
 */
#include "core/stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/fileutil.h"
#include "core/messages.h"
#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/mapping.h"
#include "platform/text/wstr.h"
#include "res/strings_core.h"

namespace {

// Longest target whose temporary name ("_" appended) still fits a path.
constexpr std::size_t kMaxTargetLength = kStreamPathSize - 2;

// dst must have room for kStreamPathSize characters. A null source gives the empty path, and a
// longer one is cut to kStreamPathSize - 1 characters and a terminator.
void CopyPath(WCHAR* dst, const WCHAR* src) {
  if (src == nullptr) {
    dst[0] = 0;
    return;
  }
  lstrcpynW(dst, src, kStreamPathSize);
}

// Writes n bytes at offset into the file at path, its other bytes kept; each
// failure shows its message. n, or -1.
std::int32_t WriteFileAt(const WCHAR* path, std::int32_t offset, const void* source, std::int32_t n) {
  // The handle is local, so its destructor closes the file on the early returns. OpenAlways makes
  // a missing file and leaves the content of an existing one.
  FileHandle file;
  if (file.OpenAlways(path) != 0) {
    ShowError(txt::kCannotOpenFileAt, path);
    return -1;
  }
  // A negative offset would pass for the seek's own failure value.
  if (offset < 0 || file.Seek(offset) != offset) {
    ShowError(txt::kCannotSeek);
    return -1;
  }
  // A short write counts as a failure, though the bytes that did get out stay in the file.
  if (n < 0 || file.Write(source, n) != n) {
    ShowError(txt::kCannotWriteFile);
    return -1;
  }
  file.Close();
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// StreamBase

StreamBase::~StreamBase() = default;

int StreamBase::OpenRead(const WCHAR*) { return -1; }
int StreamBase::Create(const WCHAR*) { return -1; }
int StreamBase::OpenAlways(const WCHAR*) { return -1; }
int StreamBase::OpenWrite(const WCHAR*) { return -1; }
int StreamBase::Close() { return -1; }
const BYTE* StreamBase::DataAt(std::int32_t) { return nullptr; }
// MappedFileStream turns this round and lets GetSize call GetLength. A class doing so must
// override both, or the two would call each other without end.
std::int32_t StreamBase::GetLength() { return GetSize(); }
std::int32_t StreamBase::GetSize() { return -1; }
std::int32_t StreamBase::Seek(std::int32_t) { return -1; }
std::int32_t StreamBase::Rewind() { return Seek(0); }
// Moves behind the last byte, so on success the result equals the size.
std::int32_t StreamBase::SeekEnd() { return Seek(GetSize()); }
std::int32_t StreamBase::Write(const void*, std::int32_t) { return -1; }
std::int32_t StreamBase::Read(void*, std::int32_t) { return -1; }
int StreamBase::ReadByte(BYTE*) { return -1; }

// The terminating zero is not written. Empty text succeeds with 0 without reaching Write; a short
// write gives -1 even though part of the text may be out.
std::int32_t StreamBase::WriteString(const char* text) {
  if (text == nullptr) return -1;
  std::size_t n = std::strlen(text);
  if (n == 0) return 0;
  if (n > 0x7FFFFFFF) return -1;
  std::int32_t len = static_cast<std::int32_t>(n);
  return Write(text, len) == len ? len : -1;
}

// Returns the length of the whole line, even when the buffer holds less: with size 4 the line
// "abcdef" leaves "abc" in the buffer and returns 6. A result of size or more therefore tells that
// the line was cut. A null buffer just skips the line.
std::int32_t StreamBase::ReadLine(char* buffer, std::int32_t size) {
  std::int32_t length = 0;
  // Tells an empty line (0) from the end of the stream (-1). A last line without LF has consumed
  // bytes too and is still returned.
  bool consumed = false;
  BYTE c;
  while (ReadByte(&c) == 0) {
    consumed = true;
    if (c == '\n') break;
    // CR is dropped wherever it stands in the line, not just before LF, and is not counted.
    if (c == '\r') continue;
    if (buffer != nullptr && length < size) buffer[length] = static_cast<char>(c);
    if (length < 0x7FFFFFFF) ++length;
  }
  // In a full buffer the terminator replaces the last byte stored.
  if (buffer != nullptr && size > 0) buffer[length < size ? length : size - 1] = 0;
  return consumed ? length : -1;
}

// Skips empty lines, lines of spaces and "//" lines. A returned line has at least one byte, so 0
// can only mean the end of the stream or an unusable buffer. Leading spaces stay in the buffer and
// count: "  a=1" returns 5. As with ReadLine, the result may exceed what the buffer holds.
std::int32_t StreamBase::ReadDataLine(char* buffer, std::int32_t size) {
  if (buffer == nullptr || size < 1) return 0;
  for (;;) {
    std::int32_t n = ReadLine(buffer, size);
    if (n < 0) return 0;
    const char* p = buffer;
    while (*p == ' ') ++p;
    // Only spaces were passed over, so a line holding just a tab counts as data.
    if (*p == 0 || *p == '\r' || *p == '\n') continue;
    if (p[0] == '/' && p[1] == '/') continue;
    return n;
  }
}

// ---------------------------------------------------------------------------
// FileHandle

FileHandle::FileHandle() : handle_(INVALID_HANDLE_VALUE) { path_[0] = 0; }

FileHandle::~FileHandle() { Close(); }

// The path is stored before the open is tried, because the error messages show path_.
void FileHandle::Reopen(const WCHAR* path) {
  Close();
  CopyPath(path_, path);
}

// Opens with the caller's full path; path_, which may be cut, serves the message only. Others may
// read the file while it is open but not write, rename or delete it.
int FileHandle::OpenHandle(const WCHAR* path, DWORD access, DWORD disposition, const TextEntry& message) {
  handle_ = CreateFileW(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    ShowError(message, path_);
    return -1;
  }
  return 0;
}

// Attributes are cleared before opening because a read-only file refuses write access.
int FileHandle::OpenForWrite(const WCHAR* path, DWORD disposition) {
  Reopen(path);
  // Only a file that must exist fails on its attributes; the others may be
  // about to be made.
  if (ClearFileAttributes(path) != 0 && disposition == OPEN_EXISTING) {
    ShowError(txt::kCannotOpenForWrite, path_);
    return -1;
  }
  return OpenHandle(path, GENERIC_WRITE, disposition, txt::kCannotOpenForWrite);
}

int FileHandle::OpenRead(const WCHAR* path) {
  Reopen(path);
  return OpenHandle(path, GENERIC_READ, OPEN_EXISTING, txt::kCannotOpenFile);
}

// The three write modes differ in the disposition: Create empties an existing file, OpenAlways
// keeps its content or makes a new file, and OpenWrite needs the file to exist. In the last two,
// writing starts at offset 0 over the old bytes.
int FileHandle::Create(const WCHAR* path) { return OpenForWrite(path, CREATE_ALWAYS); }

int FileHandle::OpenAlways(const WCHAR* path) { return OpenForWrite(path, OPEN_ALWAYS); }

int FileHandle::OpenWrite(const WCHAR* path) { return OpenForWrite(path, OPEN_EXISTING); }

// Fails when anything already stands at the path. Unlike the other write modes it leaves
// attributes alone, since no existing file may be touched.
int FileHandle::CreateNew(const WCHAR* path) {
  Reopen(path);
  return OpenHandle(path, GENERIC_WRITE, CREATE_NEW, txt::kCannotOpenForWrite);
}

int FileHandle::Close() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  // Marked closed before DropReadAhead, which then only empties the buffer and does not move the
  // position of a closed handle.
  handle_ = INVALID_HANDLE_VALUE;
  DropReadAhead();
  return 0;
}

// ReadByte reads more from the file than it hands out, so the system's position runs ahead of the
// caller's. With 100 bytes read ahead and 30 handed out, 70 are unread and the position goes back
// by 70.
void FileHandle::DropReadAhead() {
  const std::int32_t unread = aheadEnd_ - aheadNext_;
  aheadNext_ = aheadEnd_ = 0;
  // The file's position goes back to the first byte not handed out.
  if (unread > 0 && IsOpen()) SetFilePointer(handle_, -unread, nullptr, FILE_CURRENT);
}

std::int32_t FileHandle::GetSize() {
  if (!IsOpen()) return 0;
  DWORD high = 0;
  DWORD low = GetFileSize(handle_, &high);
  // INVALID_FILE_SIZE can also be the low half of a real size, so only the error code proves a
  // failure.
  if (low == INVALID_FILE_SIZE && GetLastError() != 0) return -1;
  if (high != 0 || low > 0x7FFFFFFFu) return -1;  // beyond the 32-bit positions
  return static_cast<std::int32_t>(low);
}

std::int32_t FileHandle::Seek(std::int32_t offset) {
  if (!IsOpen()) return -1;
  // The read-ahead is dropped without moving back, since the new position is absolute. A failed
  // SetFilePointer returns 0xFFFFFFFF, which becomes -1 here.
  aheadNext_ = aheadEnd_ = 0;
  return static_cast<std::int32_t>(SetFilePointer(handle_, offset, nullptr, FILE_BEGIN));
}

std::int32_t FileHandle::Write(const void* source, std::int32_t n) {
  if (!IsOpen()) return 0;
  if (n < 0) return -1;
  // Without this the bytes would land behind the read-ahead instead of behind the last byte handed
  // out.
  DropReadAhead();
  DWORD written = 0;
  if (!WriteFile(handle_, source, static_cast<DWORD>(n), &written, nullptr)) return -1;
  return static_cast<std::int32_t>(written);
}

std::int32_t FileHandle::Read(void* destination, std::int32_t n) {
  if (!IsOpen()) return 0;
  if (n < 0) return -1;
  // What was read ahead first, then the file.
  const std::int32_t kept = std::min(n, aheadEnd_ - aheadNext_);
  if (kept > 0) {
    std::memcpy(destination, ahead_ + aheadNext_, static_cast<std::size_t>(kept));
    aheadNext_ += kept;
  }
  // Also ends a request for 0 bytes. Past this point the read-ahead is used up and the file's own
  // position is the right one to read from.
  if (kept == n) return n;
  DWORD read = 0;
  if (!ReadFile(handle_, static_cast<BYTE*>(destination) + kept, static_cast<DWORD>(n - kept), &read, nullptr)) {
    // Bytes already copied from the read-ahead are reported rather than lost behind the error.
    return kept > 0 ? kept : -1;
  }
  return kept + static_cast<std::int32_t>(read);
}

int FileHandle::ReadByte(BYTE* p) {
  if (!IsOpen()) return -1;
  // Refills the whole buffer with one system call, so reading byte by byte stays cheap. The end of
  // the file and a read error both give -1.
  if (aheadNext_ >= aheadEnd_) {
    DWORD read = 0;
    aheadNext_ = aheadEnd_ = 0;
    if (!ReadFile(handle_, ahead_, sizeof ahead_, &read, nullptr) || read == 0) return -1;
    aheadEnd_ = static_cast<std::int32_t>(read);
  }
  *p = ahead_[aheadNext_++];
  return 0;
}

// ---------------------------------------------------------------------------
// MappedFileStream

MappedFileStream::MappedFileStream()
    : position_(0), file_(INVALID_HANDLE_VALUE), mapping_(nullptr), view_(nullptr), size_(0) {
  path_[0] = 0;
}

MappedFileStream::~MappedFileStream() { Close(); }

int MappedFileStream::OpenRead(const WCHAR* path) { return Open(path); }

// Shows no message, unlike FileHandle; callers must act on the -1. Each failure goes through
// Close, which copes with a half-opened state.
int MappedFileStream::Open(const WCHAR* path) {
  Close();
  CopyPath(path_, path);
  // Write sharing lets WriteAt open the same file for writing while it is mapped.
  file_ = CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    Close();
    return -1;
  }
  DWORD high = 0;
  DWORD size = GetFileSize(file_, &high);
  // An empty file is refused here because Windows cannot map one; sizes beyond the 32-bit
  // positions are refused too.
  if ((size == INVALID_FILE_SIZE && GetLastError() != 0) || high != 0 || size > 0x7FFFFFFFu || size == 0) {
    Close();
    return -1;
  }
  mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping_ == nullptr) {
    Close();
    return -1;
  }
  view_ = static_cast<const BYTE*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (view_ == nullptr) {
    Close();
    return -1;
  }
  size_ = static_cast<std::int32_t>(size);
  return 0;
}

// Reads from memory that stays the caller's: it must outlive the use of this stream, and Close
// does not free it. The path is emptied, as no file stands behind the bytes.
int MappedFileStream::OpenBytes(const BYTE* data, std::int32_t size) {
  Close();
  path_[0] = 0;
  if (data == nullptr || size <= 0) return -1;
  view_ = data;
  size_ = size;
  borrowed_ = true;
  return 0;
}

int MappedFileStream::Close() {
  // borrowed_ must be looked at before it is reset, as only a view made by Open may be unmapped.
  if (view_ != nullptr && !borrowed_) UnmapViewOfFile(view_);
  borrowed_ = false;
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  view_ = nullptr;
  mapping_ = nullptr;
  file_ = INVALID_HANDLE_VALUE;
  size_ = 0;
  return 0;
}

// The pointer holds until Close. Only the start is checked: size_ - offset bytes may be read from
// it, and the caller must keep to that.
const BYTE* MappedFileStream::DataAt(std::int32_t offset) {
  if (view_ == nullptr || offset < 0 || offset >= size_) return nullptr;
  return view_ + offset;
}

std::int32_t MappedFileStream::GetLength() { return size_; }

std::int32_t MappedFileStream::GetSize() { return GetLength(); }

std::int32_t MappedFileStream::Seek(std::int32_t offset) {
  // offset may equal the size, which is the end position SeekEnd asks for; Read then gives 0 and
  // ReadByte -1.
  if (offset < 0 || offset > GetSize()) return -1;
  position_ = offset;
  return position_;
}

std::int32_t MappedFileStream::Write(const void*, std::int32_t) { return -1; }

std::int32_t MappedFileStream::Read(void* destination, std::int32_t n) {
  if (n < 0) return -1;
  if (view_ == nullptr || position_ < 0 || position_ >= size_ || n == 0) return 0;
  // Cut to what is left: with size 10 and position 7, a request for 5 copies 3 bytes and ends at
  // 10.
  std::int32_t available = size_ - position_;
  std::int32_t count = n < available ? n : available;
  std::memcpy(destination, view_ + position_, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

int MappedFileStream::ReadByte(BYTE* p) {
  if (view_ == nullptr || position_ < 0 || position_ >= size_) return -1;
  *p = view_[position_++];
  return 0;
}

int MappedFileStream::Reserved() { return -1; }

// The view is read-only, so the write goes through a separate handle on path_. The read position
// does not change.
std::int32_t MappedFileStream::WriteAt(std::int32_t offset, const void* source, std::int32_t n) {
  if (borrowed_) return -1;
  return WriteFileAt(path_, offset, source, n);
}

// ---------------------------------------------------------------------------
// SafeFileWriter

SafeFileWriter::SafeFileWriter() : target_(nullptr), stream_(nullptr), failed_(false) {}

SafeFileWriter::~SafeFileWriter() {
  Close();
  delete stream_;
  std::free(target_);
}

// Both buffers are made at first use and kept for later files. When either is missing the stream
// is freed, so a later call starts again.
int SafeFileWriter::EnsureBuffers() {
  if (stream_ == nullptr) stream_ = new (std::nothrow) FileHandle;
  if (target_ == nullptr) target_ = static_cast<WCHAR*>(std::calloc(kStreamPathSize + 1, sizeof(WCHAR)));
  if (stream_ == nullptr || target_ == nullptr) {
    delete stream_;
    stream_ = nullptr;
    return -1;
  }
  return 0;
}

// Open has limited the target to kMaxTargetLength, so nothing is cut and "_" still fits: "set.txt"
// gives "set.txt_".
void SafeFileWriter::TemporaryName(WCHAR* out) const {
  lstrcpynW(out, target_, kStreamPathSize);
  wcscat(out, u"_");
}

bool SafeFileWriter::IsOpen() const {
  return stream_ != nullptr && stream_->IsOpen() && target_ != nullptr && target_[0] != 0;
}

// A file still open is finished by Close first, so it replaces its own target; call Discard before
// to give it up. A non-zero mode starts a new temporary file, 0 opens one that must exist and
// writes from its start. The new target is not touched until Close.
int SafeFileWriter::Open(const WCHAR* target, int mode) {
  Close();
  if (target == nullptr || target[0] == 0 || wcslen(target) > kMaxTargetLength) return -1;
  if (EnsureBuffers() != 0) return -1;
  failed_ = false;
  WCHAR temp[kStreamPathSize + 1];
  lstrcpynW(temp, target, kStreamPathSize);
  wcscat(temp, u"_");
  int result;
  if (mode != 0) {
    // Whatever stands at the temporary name (a file left by a killed run, or
    // a planted link) goes first, the link itself and never what it points
    // to; the new file is then made where nothing can stand. Mostly nothing
    // is there: one plain delete finds that out, and only a refused one
    // (a read-only file) is tried again with its attributes cleared.
    if (!DeleteFileW(temp) && GetLastError() == ERROR_ACCESS_DENIED) DeleteFileForce(temp);
    result = stream_->CreateNew(temp);
  } else {
    result = stream_->OpenWrite(temp);
  }
  // Stored even when opening failed. IsOpen also asks for an open handle, so Close then moves
  // nothing.
  lstrcpynW(target_, target, kStreamPathSize);
  return result;
}

int SafeFileWriter::OpenCreate(const WCHAR* target) { return Open(target, 1); }

int SafeFileWriter::OpenExisting(const WCHAR* target) { return Open(target, 0); }

// Commits the file. Returns 0 also when nothing was open, so a failed Open must be noticed from
// its own result.
int SafeFileWriter::Close() {
  int result = 0;
  if (IsOpen()) {
    // The handle does not share deletion, so the temporary file can be moved or deleted only once
    // it is closed.
    stream_->Close();
    WCHAR temp[kStreamPathSize + 1];
    TemporaryName(temp);
    // One failed write spoils the whole file: the target keeps its old content.
    if (failed_) {
      DeleteFileForce(temp);
      result = -1;
    } else {
      // A read-only target is replaced all the same: a refused replace is
      // tried again with the target's attributes cleared. A missing
      // temporary file fails the replace.
      const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
      bool moved = MoveFileExW(temp, target_, flags);
      if (!moved && GetLastError() == ERROR_ACCESS_DENIED && ClearFileAttributes(target_) == 0) {
        moved = MoveFileExW(temp, target_, flags);
      }
      if (!moved) {
        // The new content is given up here.
        DeleteFileForce(temp);
        result = -1;
      }
    }
  }
  if (stream_ != nullptr) stream_->Close();
  if (target_ != nullptr) target_[0] = 0;
  failed_ = false;
  return result;
}

// Drops the temporary file and leaves the target as it was. -1 means that the file is still there.
int SafeFileWriter::Discard() {
  int result = 0;
  if (IsOpen()) {
    stream_->Close();
    WCHAR temp[kStreamPathSize + 1];
    TemporaryName(temp);
    if (FileExists(temp) && DeleteFileForce(temp) != 0) result = -1;
  }
  if (stream_ != nullptr) stream_->Close();
  if (target_ != nullptr) target_[0] = 0;
  failed_ = false;
  return result;
}

// Unlike the destructor, this gives up a pending file instead of committing it. The next Open
// makes a new stream.
void SafeFileWriter::FreeStream() {
  Discard();
  delete stream_;
  stream_ = nullptr;
}

std::int32_t SafeFileWriter::GetSize() { return stream_ != nullptr ? stream_->GetSize() : 0; }

std::int32_t SafeFileWriter::Seek(std::int32_t offset) { return stream_ != nullptr ? stream_->Seek(offset) : -1; }

std::int32_t SafeFileWriter::Write(const void* source, std::int32_t n) {
  if (stream_ == nullptr) return -1;
  std::int32_t written = stream_->Write(source, n);
  // The mark stays through later successful writes until Open, Close or Discard, so callers may
  // write on and check only Close.
  if (written != n) failed_ = true;
  return written;
}

std::int32_t SafeFileWriter::Read(void* destination, std::int32_t n) {
  return stream_ != nullptr ? stream_->Read(destination, n) : -1;
}

int SafeFileWriter::ReadByte(BYTE* p) { return stream_ != nullptr ? stream_->ReadByte(p) : -1; }

std::int32_t SafeFileWriter::WriteString(const char* text) {
  if (stream_ == nullptr) return -1;
  std::int32_t result = stream_->WriteString(text);
  if (result < 0) failed_ = true;
  return result;
}

// ---------------------------------------------------------------------------
// FileImage

FileImage::FileImage() : block_(nullptr), size_(0) { path_[0] = 0; }

// A constructor returns nothing, so a failed allocation shows only as a null Block().
FileImage::FileImage(std::int32_t size) : FileImage() { Allocate(size); }

FileImage::~FileImage() { Release(); }

// The old block and path are gone even when the new size is refused. The new block is zeroed.
BYTE* FileImage::Allocate(std::int32_t size) {
  Release();
  if (size <= 0) return nullptr;
  block_ = static_cast<BYTE*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (block_ != nullptr) size_ = size;
  return block_;
}

void FileImage::Release() {
  std::free(block_);
  block_ = nullptr;
  size_ = 0;
  path_[0] = 0;
}

// path must not point to this object's own path_, which Release empties first. An empty file
// counts as a failure.
int FileImage::Load(const WCHAR* path) {
  Release();
  FileHandle file;
  if (file.OpenRead(path) != 0) return -1;
  std::int32_t size = file.GetSize();
  if (size <= 0 || Allocate(size) == nullptr) {
    file.Close();
    return -1;
  }
  if (file.Read(block_, size) != size) {
    Release();
    file.Close();
    return -1;
  }
  // Set only now, because Allocate calls Release, which clears path_.
  CopyPath(path_, path);
  file.Close();
  return 0;
}

std::int32_t FileImage::WriteAt(std::int32_t offset, const void* source, std::int32_t n) {
  if (block_ == nullptr) return -1;
  // Compares n with size_ - offset, as offset + n could overflow. With size 100 and offset 90, n
  // may be at most 10; the block cannot grow.
  if (offset < 0 || n < 0 || offset > size_ || n > size_ - offset) return -1;
  // Memory changes before the file, so after a -1 from the file write the block already holds the
  // new bytes.
  std::memcpy(block_ + offset, source, static_cast<std::size_t>(n));
  return WriteFileAt(path_, offset, source, n);
}

// ---------------------------------------------------------------------------
// WindowedFileReader

WindowedFileReader::WindowedFileReader()
    : margin_(-1), windowStart_(-1), validUntil_(-1), windowSize_(-1), fileSize_(-1) {}

WindowedFileReader::~WindowedFileReader() { Close(); }

// A file that fits into maximumWindow is loaded whole and its handle closed; otherwise the file
// stays open for later windows. An empty file fails.
int WindowedFileReader::Open(const WCHAR* path, std::int32_t margin, std::int32_t maximumWindow) {
  Close();
  if (file_.OpenRead(path) != 0) {
    Close();
    return -1;
  }
  fileSize_ = file_.GetSize();
  if (fileSize_ <= 0 || maximumWindow <= 0) {
    Close();
    return -1;
  }
  windowSize_ = fileSize_ < maximumWindow ? fileSize_ : maximumWindow;
  const bool whole = windowSize_ == fileSize_;
  // Kept within 0 and the window size; a whole file needs no margin, since nothing follows it.
  margin_ = whole ? 0 : (margin < 0 ? 0 : (margin < windowSize_ ? margin : windowSize_));
  windowStart_ = 0;
  // validUntil_ is still -1 from Close, so LoadWindow really reads instead of taking window 0 as
  // present.
  if (image_.Allocate(windowSize_) == nullptr || LoadWindow(0) != 0) {
    Close();
    return -1;
  }
  if (whole) file_.Close();
  return 0;
}

// Puts the window at position, or further back so that it ends with the file. With a file of 1000,
// a window of 400 and a margin of 50, position 300 gives start 300 and validUntil_ 650; position
// 800 gives start 600 and validUntil_ 1000. The block is reused, so pointers into it see other
// bytes afterwards.
int WindowedFileReader::LoadWindow(std::int32_t position) {
  if (image_.Block() == nullptr || windowSize_ <= 0) return -1;
  if (position < 0) position = 0;
  std::int32_t start = position > fileSize_ - windowSize_ ? fileSize_ - windowSize_ : position;
  if (start == windowStart_ && validUntil_ >= 0 && !file_.IsOpen()) return 0;  // the whole file is in
  if (file_.Seek(start) != start) return -1;
  if (file_.Read(image_.Block(), windowSize_) != windowSize_) return -1;
  windowStart_ = start;
  // Before the last window the limit lies margin_ bytes early, so a position below validUntil_ has
  // more than margin_ bytes loaded from there on. At the end of the file the limit is the file
  // size.
  validUntil_ = start < fileSize_ - windowSize_ ? start + windowSize_ - margin_ : start + windowSize_;
  return 0;
}

void WindowedFileReader::Close() {
  file_.Close();
  image_.Release();
  margin_ = -1;
  windowStart_ = -1;
  // Besides marking the reader closed, -1 keeps the next Open from taking the old window as
  // loaded.
  validUntil_ = -1;
  windowSize_ = -1;
  fileSize_ = -1;
}
