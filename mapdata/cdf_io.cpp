/*
 * Moves fixed-size fields between memory and a byte source or target. On the reading side Get,
 * Text and Skip all pass through Bytes, the one place where total_ grows. On the writing side Put,
 * Zeros and WriteTextField end in ByteWriter::Write, which picks the target that was set.
 */
#include "mapdata/cdf_io.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/codepage.h"
#include "platform/text/wstr.h"

std::int32_t ByteWriter::Write(const void* source, std::int32_t n) const {
  if (stream_ != nullptr) return stream_->Write(source, n);
  if (writer_ != nullptr) return writer_->Write(source, n);
  if (bytes_ == nullptr || n < 0) return -1;
  try {
    const BYTE* p = static_cast<const BYTE*>(source);
    bytes_->insert(bytes_->end(), p, p + n);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return n;
}

std::int32_t ByteWriter::Zeros(std::int32_t n) const {
  static const BYTE zeros[256] = {};
  std::int32_t total = 0;
  while (n > 0) {
    // n = 600 goes out as 256, 256 and 88 bytes; a short or failed write ends the loop, and the
    // result counts what was written until then.
    std::int32_t part = std::min<std::int32_t>(n, sizeof zeros);
    std::int32_t written = Write(zeros, part);
    if (written <= 0) break;
    total += written;
    if (written < part) break;
    n -= part;
  }
  return total;
}

std::int32_t FieldReader::Bytes(void* destination, std::int32_t n) {
  if (n <= 0 || stream_ == nullptr) return 0;
  BYTE local[128];
  std::vector<BYTE> large;
  BYTE* scratch = local;
  if (n > static_cast<std::int32_t>(sizeof local)) {
    large.resize(static_cast<std::size_t>(n));
    scratch = large.data();
  }
  std::int32_t got = stream_->Read(scratch, n);
  if (got < 0) got = 0;
  if (got > n) got = n;
  // A partial read still counts here, although the destination stays unchanged.
  total_ += got;
  if (got == n && destination != nullptr) std::memcpy(destination, scratch, static_cast<std::size_t>(n));
  return got;
}

std::int32_t FieldReader::Text(WCHAR* field, std::int32_t n) {
  if (n <= 0) return 0;
  // Text fields are short: on the stack, without a heap block per field.
  char local[256];
  std::vector<char> large;
  char* bytes = local;
  if (n > static_cast<std::int32_t>(sizeof local)) {
    large.resize(static_cast<std::size_t>(n));
    bytes = large.data();
  }
  std::fill(bytes, bytes + n, 0);
  std::int32_t got = Bytes(bytes, n);
  // A null field still consumes its n bytes from the stream.
  if (got != n || field == nullptr) return got;
  int length = 0;
  while (length < n - 1 && bytes[length] != 0) ++length;
  // Clearing the whole field keeps old characters from surviving behind a shorter text.
  std::fill(field, field + n, 0);
  ToWide(bytes, length, field, n);
  return got;
}

std::int32_t FieldReader::Skip(std::int32_t n) { return Bytes(nullptr, n); }

std::int32_t WriteTextField(ByteWriter out, const WCHAR* text, std::int32_t n) {
  if (n <= 0) return 0;
  std::vector<char> bytes(static_cast<std::size_t>(n), 0);
  if (text != nullptr) {
    int length = static_cast<int>(wcsnlen(text, static_cast<std::size_t>(n - 1)));
    FromWide(text, length, bytes.data(), n);
  }
  return out.Write(bytes.data(), n);
}

void SetWideField(WCHAR* field, std::int32_t n, const WCHAR* text) {
  if (field == nullptr || n <= 0) return;
  // Clearing comes before the null check, so a null text empties the field; text must therefore
  // not point into field.
  std::fill(field, field + n, 0);
  if (text == nullptr) return;
  std::size_t length = wcsnlen(text, static_cast<std::size_t>(n - 1));
  std::copy(text, text + length, field);
}
