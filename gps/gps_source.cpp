/*
 * Feeds the GPS receiver its bytes, either from a serial port or from a recorded log.
 * OpenGpsSource picks the source by the replay setting and returns it only when its Open
 * succeeded. For the port, a reader thread puts bytes into the ring and ReadByte takes them out,
 * the two sides sharing the indices, the port handle and the stop flag. The log source has no
 * thread and reads its file inside the caller's call.
 */
#include "gps/gps_source.h"

#include <new>

#include "core/serial.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/thread.h"
#include "platform/text/wstr.h"

namespace {

constexpr DWORD kIdleSleepMs = 50;

}  // namespace

// The port source.

GpsPortSource::GpsPortSource() : ring_(new (std::nothrow) BYTE[kRingSize]) {}

GpsPortSource::~GpsPortSource() { Close(); }

int GpsPortSource::Open(const GpsPortSettings& settings) {
  Close();
  if (ring_ == nullptr) return -1;
  HANDLE port = OpenComPort(&settings.Port);
  if (port == INVALID_HANDLE_VALUE) return -1;
  port_ = port;
  write_.store(0);
  read_.store(0);
  readerPort_.store(port);
  stop_.store(false);
  // The indices, the handle and the stop flag are set before the thread starts; with stop_ still
  // true ReaderLoop would return at once.
  thread_ = CreateThread(nullptr, 0, &GpsPortSource::ReaderMain, this, 0, nullptr);
  // The port stays open on this failure; OpenGpsSource then calls Close, which releases it.
  if (thread_ == nullptr) {
    readerPort_.store(INVALID_HANDLE_VALUE);
    stop_.store(true);
    return -1;
  }
  return 0;
}

int GpsPortSource::Close() {
  readerPort_.store(INVALID_HANDLE_VALUE);
  stop_.store(true);
  // Closing the handle ends a read the reader thread waits in; the port's
  // descriptor lives until that read has returned, so the thread never
  // reads from a descriptor reused by another open.
  if (port_ != INVALID_HANDLE_VALUE) {
    CloseHandle(port_);
    port_ = INVALID_HANDLE_VALUE;
  }
  if (thread_ != nullptr) {
    // The wait comes before the indices are zeroed, since a reader still running could store
    // write_ afterwards.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  write_.store(0);
  read_.store(0);
  return 0;
}

int GpsPortSource::Read(BYTE* buffer, int n) {
  if (port_ == INVALID_HANDLE_VALUE || buffer == nullptr || n < 0) return -1;
  DWORD done = 0;
  if (!ReadFile(port_, buffer, static_cast<DWORD>(n), &done, nullptr)) return -1;
  return static_cast<int>(done);
}

int GpsPortSource::ReadByte(BYTE* out) {
  if (port_ == INVALID_HANDLE_VALUE || out == nullptr) return -1;
  const std::int32_t r = read_.load(std::memory_order_relaxed);
  // Equal indices mean an empty ring. The acquire pairs with the release in ReaderLoop, so the
  // byte in the slot is visible once its index is.
  if (r == write_.load(std::memory_order_acquire)) return -1;
  *out = ring_[r];
  read_.store(r + 1 == kRingSize ? 0 : r + 1, std::memory_order_release);
  return 1;
}

DWORD GpsPortSource::ReaderMain(LPVOID self) {
  static_cast<GpsPortSource*>(self)->ReaderLoop();
  return 0;
}

void GpsPortSource::ReaderLoop() {
  while (!stop_.load(std::memory_order_acquire)) {
    HANDLE port = readerPort_.load(std::memory_order_acquire);
    BYTE b = 0;
    DWORD done = 0;
    if (port != INVALID_HANDLE_VALUE && ReadFile(port, &b, 1, &done, nullptr) && done == 1) {
      const std::int32_t w = write_.load(std::memory_order_relaxed);
      const std::int32_t next = w + 1 == kRingSize ? 0 : w + 1;
      // Full: the newest byte is dropped.
      if (next != read_.load(std::memory_order_acquire)) {
        ring_[w] = b;
        write_.store(next, std::memory_order_release);
      }
      continue;
    }
    // A second look at the flag spares Close from waiting out the 50 ms sleep.
    if (!stop_.load(std::memory_order_acquire)) Sleep(kIdleSleepMs);
  }
}

// The log source.

GpsLogSource::~GpsLogSource() { Close(); }

int GpsLogSource::Open(const GpsPortSettings& settings) {
  Close();
  WCHAR path[MAX_PATH];
  const std::size_t folder = wcsnlen(settings.MapFolder, GpsPortSettings::kFolderSize);
  const std::size_t name = wcsnlen(settings.ReplayFile, GpsPortSettings::kFileNameSize);
  // One place is kept for the closing zero, so with MAX_PATH 260 at most 259 characters fit. No
  // separator is added between folder and name.
  if (name == 0 || folder + name >= MAX_PATH) return -1;
  for (std::size_t i = 0; i < folder; ++i) path[i] = settings.MapFolder[i];
  for (std::size_t i = 0; i < name; ++i) path[folder + i] = settings.ReplayFile[i];
  path[folder + name] = 0;
  file_ = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    Close();
    return -1;
  }
  return 0;
}

int GpsLogSource::Close() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  position_ = 0;
  count_ = 0;
  return 0;
}

int GpsLogSource::Rewind() {
  if (file_ == INVALID_HANDLE_VALUE) return -1;
  if (SetFilePointer(file_, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
  // Bytes read ahead belong to the old position and would otherwise come before the first byte of
  // the log.
  position_ = 0;
  count_ = 0;
  return 0;
}

int GpsLogSource::Read(BYTE* buffer, int n) {
  if (file_ == INVALID_HANDLE_VALUE || buffer == nullptr || n < 0) return -1;
  int taken = 0;
  while (taken < n && position_ < count_) buffer[taken++] = buffer_[position_++];
  if (taken == n) return taken;
  DWORD done = 0;
  // With 10 bytes left ahead and n 100, the file is asked for 90; if that fails, the 10 are still
  // returned.
  if (!ReadFile(file_, buffer + taken, static_cast<DWORD>(n - taken), &done, nullptr)) return taken > 0 ? taken : -1;
  return taken + static_cast<int>(done);
}

int GpsLogSource::ReadByte(BYTE* out) {
  if (file_ == INVALID_HANDLE_VALUE || out == nullptr) return -1;
  if (position_ >= count_) {
    position_ = 0;
    count_ = 0;
    DWORD done = 0;
    // A failed read counts as no bytes, so the caller sees it as the end of the log.
    if (!ReadFile(file_, buffer_, kReadAhead, &done, nullptr)) done = 0;
    count_ = static_cast<std::int32_t>(done > static_cast<DWORD>(kReadAhead) ? kReadAhead : done);
    if (count_ == 0) return 0;
  }
  *out = buffer_[position_++];
  return 1;
}

std::unique_ptr<GpsSource> OpenGpsSource(const GpsPortSettings& settings) {
  std::unique_ptr<GpsSource> source;
  if (settings.ReplayOn != 0) {
    source.reset(new (std::nothrow) GpsLogSource);
  } else {
    source.reset(new (std::nothrow) GpsPortSource);
  }
  if (source == nullptr) return nullptr;
  if (source->Open(settings) != 0) {
    source->Close();
    return nullptr;
  }
  return source;
}
