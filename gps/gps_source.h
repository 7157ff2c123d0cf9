// The byte sources of the GPS receiver: the serial port, read by a reader
// thread into a ring, and the replay of a recorded log. The receiver makes
// one through OpenGpsSource and takes its bytes with ReadByte on the
// user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "gps/gps_port_settings.h"
#include "platform/text/wintypes.h"

// The interface; the base versions are harmless defaults.
class GpsSource {
 public:
  virtual ~GpsSource() = default;
  // 0, or -1.
  virtual int Open(const GpsPortSettings& /*settings*/) { return -1; }
  virtual int Close() { return -1; }
  virtual int IsOpen() { return 0; }
  // 1 for a log replay.
  virtual int IsReplay() { return 0; }
  // Back to the first byte of a log; 0, -1 while closed or for a port.
  virtual int Rewind() { return -1; }
  // Up to n bytes straight from the port or file: the count, or -1 while
  // closed or on a failed read.
  virtual int Read(BYTE* /*buffer*/, int /*n*/) { return 0; }
  // 1 with a byte; 0 at the end of a log; -1 when nothing is waiting or the
  // source is closed.
  virtual int ReadByte(BYTE* /*out*/) { return 0; }
};

// The serial port of the settings. A reader thread takes its bytes one at a
// time into a ring of 32768 bytes (one slot kept empty, so 32767 wait at
// most; when the ring is full the newest byte is dropped); ReadByte takes
// them out on the consumer's thread without a system call. The ring's two
// indices are each written by one side only and published with release
// order after the byte they cover.
class GpsPortSource : public GpsSource {
 public:
  static constexpr int kRingSize = 32768;

  GpsPortSource();
  ~GpsPortSource() override;
  GpsPortSource(const GpsPortSource&) = delete;
  GpsPortSource& operator=(const GpsPortSource&) = delete;

  // Closes first; opens the port (OpenComPort) and starts the reader
  // thread. -1 when the port cannot be opened or the thread not started.
  int Open(const GpsPortSettings& settings) override;
  // Stops the reader thread and waits for its end before it returns, so no
  // reader of this source is left; closes the port and empties the ring. 0.
  int Close() override;
  int IsOpen() override { return port_ != INVALID_HANDLE_VALUE ? 1 : 0; }
  int IsReplay() override { return 0; }
  int Rewind() override { return -1; }
  int Read(BYTE* buffer, int n) override;
  int ReadByte(BYTE* out) override;

 private:
  static DWORD ReaderMain(LPVOID self);
  void ReaderLoop();

  HANDLE port_ = INVALID_HANDLE_VALUE;
  HANDLE thread_ = nullptr;
  // What the reader thread sees: the port (INVALID_HANDLE_VALUE: none) and
  // the stop flag.
  std::atomic<HANDLE> readerPort_{INVALID_HANDLE_VALUE};
  std::atomic<bool> stop_{true};
  std::atomic<std::int32_t> write_{0};  // advanced by the reader thread only
  std::atomic<std::int32_t> read_{0};   // advanced by ReadByte only
  std::unique_ptr<BYTE[]> ring_;
};

// The log file of the settings (the map folder followed by the replay file
// name), read ahead 32 bytes at a time.
class GpsLogSource : public GpsSource {
 public:
  static constexpr int kReadAhead = 32;

  GpsLogSource() = default;
  ~GpsLogSource() override;
  GpsLogSource(const GpsLogSource&) = delete;
  GpsLogSource& operator=(const GpsLogSource&) = delete;

  // Closes first; opens the file for reading, not shared, existing only. 0
  // or -1.
  int Open(const GpsPortSettings& settings) override;
  int Close() override;
  int IsOpen() override { return file_ != INVALID_HANDLE_VALUE ? 1 : 0; }
  int IsReplay() override { return 1; }
  int Rewind() override;
  // The bytes read ahead first, then the file's.
  int Read(BYTE* buffer, int n) override;
  int ReadByte(BYTE* out) override;

 private:
  BYTE buffer_[kReadAhead] = {};
  std::int32_t position_ = 0;
  std::int32_t count_ = 0;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

// A log source when the settings' replay is on, else a port source, opened
// with the settings; none when it cannot be opened (nothing is left open).
// Nothing is shown to the user here.
std::unique_ptr<GpsSource> OpenGpsSource(const GpsPortSettings& settings);
