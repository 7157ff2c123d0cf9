// Byte streams over files and memory-mapped files, and the safe-save writer.
//
// Positions and sizes are signed 32-bit byte counts; results are 0 for
// success and -1 for failure unless an operation says otherwise. File names
// are wide paths of the system's form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/wintypes.h"
#include "res/text_entry.h"

// Room of the streams' path buffers, the terminator included.
inline constexpr int kStreamPathSize = 260;

// Abstract byte stream. The order of the virtual operations is fixed;
// derived classes add theirs after them. The base versions of the opening,
// closing, seeking, reading and writing operations fail with -1 and DataAt
// gives none. Rewind, SeekEnd, WriteString, ReadLine and ReadDataLine work
// through the others and are never replaced.
class StreamBase {
 public:
  StreamBase() = default;
  StreamBase(const StreamBase&) = delete;
  StreamBase& operator=(const StreamBase&) = delete;
  virtual ~StreamBase();

  virtual int OpenRead(const WCHAR* path);
  virtual int Create(const WCHAR* path);
  virtual int OpenAlways(const WCHAR* path);
  virtual int OpenWrite(const WCHAR* path);
  virtual int Close();
  // Pointer to the byte at the offset, or none.
  virtual const BYTE* DataAt(std::int32_t offset);
  // GetSize unless replaced.
  virtual std::int32_t GetLength();
  virtual std::int32_t GetSize();
  // Absolute offset from the start; the new offset or -1.
  virtual std::int32_t Seek(std::int32_t offset);
  // Seek(0).
  virtual std::int32_t Rewind() final;
  // Seek(GetSize()).
  virtual std::int32_t SeekEnd() final;
  // The count written or -1.
  virtual std::int32_t Write(const void* source, std::int32_t n);
  // The count read or -1.
  virtual std::int32_t Read(void* destination, std::int32_t n);
  // 0 when a byte was read, -1 otherwise.
  virtual int ReadByte(BYTE* p);
  // Writes the bytes of a terminated 8-bit text: 0 for "" (nothing written),
  // the length when all were written, else -1.
  virtual std::int32_t WriteString(const char* text) final;
  // Reads one line of 8-bit text into buffer (size bytes): a line feed ends
  // the line and is not stored, carriage returns are dropped, at most
  // size - 1 bytes are kept and the text is terminated. Returns the line's
  // full length (which may exceed size - 1 when the line was cut), 0 for an
  // empty line (CR LF or a lone LF), -1 at the end of the stream when no byte
  // was left.
  virtual std::int32_t ReadLine(char* buffer, std::int32_t size) final;
  // The next line that carries data, skipping empty lines, lines of blanks
  // and lines whose first non-blank bytes are "//"; ReadLine's result, or 0
  // at the end of the stream.
  virtual std::int32_t ReadDataLine(char* buffer, std::int32_t size) final;
};

// A sequential file over a platform file handle. Its opening operations show
// a message box when they fail.
class FileHandle : public StreamBase {
 public:
  FileHandle();
  ~FileHandle() override;

  // For reading, shared for reading; the file must exist (message txt::kCannotOpenFile).
  int OpenRead(const WCHAR* path) override;
  // For writing, content replaced, shared for reading (message txt::kCannotOpenForWrite).
  int Create(const WCHAR* path) override;
  // As Create, but an existing file keeps its content.
  int OpenAlways(const WCHAR* path) override;
  // For writing an existing file, content kept (message txt::kCannotOpenForWrite).
  int OpenWrite(const WCHAR* path) override;
  // For writing a file that must not exist yet; a symbolic link at the path
  // counts as existing and is never followed (message 41249).
  int CreateNew(const WCHAR* path);
  // Always 0.
  int Close() override;
  // 0 while closed.
  std::int32_t GetSize() override;
  // -1 while closed.
  std::int32_t Seek(std::int32_t offset) override;
  // 0 while closed, -1 when the system call fails.
  std::int32_t Write(const void* source, std::int32_t n) override;
  std::int32_t Read(void* destination, std::int32_t n) override;
  int ReadByte(BYTE* p) override;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // The last path opened (at most 259 characters).
  const WCHAR* Path() const { return path_; }
  HANDLE Handle() const { return handle_; }

 private:
  // Closes what is open and records the path about to be opened.
  void Reopen(const WCHAR* path);
  // Opens path into the handle; a failure shows message messageId with the
  // recorded path.
  int OpenHandle(const WCHAR* path, DWORD access, DWORD disposition, const TextEntry& message);
  // Opens for writing, shared for reading, the read-only attribute cleared
  // first.
  int OpenForWrite(const WCHAR* path, DWORD disposition);

  // Bytes read ahead for ReadByte (a line at a time would otherwise be a
  // system call a byte); the file's own position is past them.
  void DropReadAhead();

  WCHAR path_[kStreamPathSize];
  HANDLE handle_;
  BYTE ahead_[4096];
  std::int32_t aheadNext_ = 0;
  std::int32_t aheadEnd_ = 0;
};

// A read-only stream over a whole file mapped into memory. Opening and
// closing leave the position as it was.
class MappedFileStream : public StreamBase {
 public:
  MappedFileStream();
  ~MappedFileStream() override;

  // Open under its stream name.
  int OpenRead(const WCHAR* path) override;
  int Close() override;
  const BYTE* DataAt(std::int32_t offset) override;
  std::int32_t GetLength() override;
  std::int32_t GetSize() override;
  // -1 for an offset below 0 or above the size (the size itself is allowed).
  std::int32_t Seek(std::int32_t offset) override;
  // The view is read-only: always -1.
  std::int32_t Write(const void* source, std::int32_t n) override;
  // Copies up to n bytes from the position and advances by the count
  // copied; returns that count (0 at the end), -1 for n < 0.
  std::int32_t Read(void* destination, std::int32_t n) override;
  int ReadByte(BYTE* p) override;

  // Always -1.
  virtual int Reserved();
  // Writes n bytes at the offset of the file through a separate handle (the
  // view shows them, it is not written itself); n, or -1 after a message.
  virtual std::int32_t WriteAt(std::int32_t offset, const void* source, std::int32_t n);

  // Maps the whole file (shared for reading and writing); -1 with the stream
  // closed and no message when any step fails, an empty file included.
  int Open(const WCHAR* path);
  // The same over size bytes the caller keeps alive until Close, as if a
  // file of them had been mapped (no path: WriteAt fails); -1, closed, for
  // no bytes.
  int OpenBytes(const BYTE* data, std::int32_t size);

  bool IsOpen() const { return view_ != nullptr; }
  const WCHAR* Path() const { return path_; }
  std::int32_t Position() const { return position_; }
  const BYTE* View() const { return view_; }

 private:
  WCHAR path_[kStreamPathSize];
  std::int32_t position_;
  HANDLE file_;
  HANDLE mapping_;
  const BYTE* view_;
  std::int32_t size_;
  bool borrowed_ = false;  // the view is the caller's bytes
};

// Writes a file under a temporary name (the target's with "_" appended) and
// replaces the target with it in one atomic rename when closed. A writer
// that saw a failed write, or that is discarded, leaves the target as it was
// and removes the temporary file.
class SafeFileWriter {
 public:
  SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  // Closes (committing a file written without failure), then frees.
  virtual ~SafeFileWriter();

  virtual int OpenCreate(const WCHAR* target);
  // Opens an existing temporary file for writing, content kept.
  virtual int OpenExisting(const WCHAR* target);
  // The inner stream's operations; 0 (GetSize) or -1 without a stream. A
  // Write or WriteString that does not write everything marks the writer
  // failed.
  virtual std::int32_t GetSize();
  virtual std::int32_t Seek(std::int32_t offset);
  virtual std::int32_t Write(const void* source, std::int32_t n);
  virtual std::int32_t Read(void* destination, std::int32_t n);
  virtual int ReadByte(BYTE* p);
  virtual std::int32_t WriteString(const char* text);

  // Closes any open file, then opens the temporary file: created (content
  // replaced) when mode is non-zero, an existing one otherwise. -1 for a
  // target longer than 258 characters (its temporary name would not fit).
  int Open(const WCHAR* target, int mode);
  // Commits: the temporary file replaces the target. 0, or -1 when a write
  // had failed or the replace failed (target kept, temporary file removed).
  // 0 when nothing was open.
  int Close();
  // Drops the temporary file and keeps the target; 0, or -1 when the
  // temporary file could not be removed.
  int Discard();
  // Discards what is open and deletes the inner stream.
  void FreeStream();

  bool IsOpen() const;
  bool Failed() const { return failed_; }
  // The target path, empty while nothing is open.
  const WCHAR* Target() const { return target_ != nullptr ? target_ : u""; }

 private:
  int EnsureBuffers();
  void TemporaryName(WCHAR* out) const;

  WCHAR* target_;
  FileHandle* stream_;
  bool failed_;
};

// A whole file held in one allocated block, read and written whole.
class FileImage {
 public:
  FileImage();
  explicit FileImage(std::int32_t size);
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;
  virtual ~FileImage();

  // Releases any old block and allocates a zeroed one of size bytes; the
  // block or none.
  BYTE* Allocate(std::int32_t size);
  void Release();
  // The whole file into a new block; an empty file fails.
  int Load(const WCHAR* path);
  // Copies n bytes into the block at the offset, then writes them to the
  // file of the recorded path; n or -1.
  std::int32_t WriteAt(std::int32_t offset, const void* source, std::int32_t n);

  BYTE* Block() const { return block_; }
  std::int32_t Size() const { return size_; }
  const WCHAR* Path() const { return path_; }

 private:
  WCHAR path_[kStreamPathSize];
  BYTE* block_;
  std::int32_t size_;
};

// A window of a large file kept in memory.
class WindowedFileReader {
 public:
  WindowedFileReader();
  WindowedFileReader(const WindowedFileReader&) = delete;
  WindowedFileReader& operator=(const WindowedFileReader&) = delete;
  ~WindowedFileReader();

  int Open(const WCHAR* path, std::int32_t margin, std::int32_t maximumWindow);
  // Loads the window that holds the position (kept inside the file).
  int LoadWindow(std::int32_t position);
  void Close();

  const BYTE* Window() const { return image_.Block(); }
  std::int32_t Margin() const { return margin_; }
  std::int32_t WindowStart() const { return windowStart_; }
  std::int32_t ValidUntil() const { return validUntil_; }
  std::int32_t WindowSize() const { return windowSize_; }
  std::int32_t FileSize() const { return fileSize_; }

 private:
  FileHandle file_;
  FileImage image_;
  std::int32_t margin_;
  std::int32_t windowStart_;
  std::int32_t validUntil_;
  std::int32_t windowSize_;
  std::int32_t fileSize_;
};
