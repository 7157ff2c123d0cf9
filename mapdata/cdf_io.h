// Field-by-field reading and writing of the map-set binary files: a reader
// that counts the bytes of every field read, a writer target that is either
// a stream or a safe-save writer, and the 8-bit text fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/stream.h"
#include "platform/text/wintypes.h"

// Where the writers of this folder send their bytes: a stream, a safe-save
// writer, or a block in memory that a file is built in before it is
// written at once.
class ByteWriter {
 public:
  ByteWriter(StreamBase* stream) : stream_(stream) {}      // NOLINT: implicit on purpose
  ByteWriter(SafeFileWriter* writer) : writer_(writer) {}  // NOLINT
  ByteWriter(std::vector<BYTE>* bytes) : bytes_(bytes) {}  // NOLINT
  // The count written, or -1 (also without a target).
  std::int32_t Write(const void* source, std::int32_t n) const;
  // Writes the value's bytes (little-endian host); the count written.
  template <class T>
  std::int32_t Put(const T& value) const {
    static_assert(std::is_trivially_copyable_v<T>);
    return Write(&value, static_cast<std::int32_t>(sizeof(T)));
  }
  // n zero bytes; the count written.
  std::int32_t Zeros(std::int32_t n) const;

 private:
  StreamBase* stream_ = nullptr;
  SafeFileWriter* writer_ = nullptr;
  std::vector<BYTE>* bytes_ = nullptr;
};

// Reads one field at a time and sums the counts. A field is changed only
// when all of its bytes were read, so a short file leaves the fields after
// the failed read as they were.
class FieldReader {
 public:
  explicit FieldReader(StreamBase* stream) : stream_(stream) {}
  // Reads n bytes into a scratch block and copies them to the destination
  // when all n arrived; the count read (0 on a failed read).
  std::int32_t Bytes(void* destination, std::int32_t n);
  template <class T>
  std::int32_t Get(T* field) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Bytes(field, static_cast<std::int32_t>(sizeof(T)));
  }
  // An 8-bit text field of n bytes into a wide array of n characters (at
  // most n - 1 characters up to the first zero byte, terminated); left as it
  // was when the field was not read whole.
  std::int32_t Text(WCHAR* field, std::int32_t n);
  // Skips n bytes (read and dropped); the count read.
  std::int32_t Skip(std::int32_t n);
  // Sum of the counts of all reads so far.
  std::int32_t Total() const { return total_; }

 private:
  StreamBase* stream_;
  std::int32_t total_ = 0;
};

// Writes a wide text as an 8-bit text field of exactly n bytes: at most
// n - 1 characters, then zero bytes. The count written.
std::int32_t WriteTextField(ByteWriter out, const WCHAR* text, std::int32_t n);

// Copies a wide text into a field of n characters (at most n - 1, always
// terminated, the rest zero).
void SetWideField(WCHAR* field, std::int32_t n, const WCHAR* text);
