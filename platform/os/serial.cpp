/*
 * Offers serial devices through the platform's port calls. OpenComPortHandle turns a port number
 * into a device, claims it in three ways (a set in this process, a lock file, a lock on the
 * device), puts it in raw non-blocking mode and hands it to a SerialObject behind a handle. The
 * Comm calls find that object again through SerialOf and pass on to it. Because the descriptor
 * does not block, Read and Write do the waiting themselves with poll, which lets them follow the
 * COMMTIMEOUTS rules and lets OnClose wake them through an eventfd. DcbToTermios and
 * DcbFromTermios translate the line settings.
 */
#include "platform/os/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"
#include "platform/os/files.h"
#include "platform/os/serial_rate.h"
#include "platform/os/serial_termios.h"

namespace {

struct BaudEntry {
  DWORD rate;
  speed_t code;
};

// Rates outside this table, such as 128000, have no constant here and go through SetTerminalRate
// instead.
constexpr BaudEntry kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool SpeedForRate(DWORD rate, speed_t* code) {
  for (const BaudEntry& b : kBauds) {
    if (b.rate == rate) {
      *code = b.code;
      return true;
    }
  }
  return false;
}

// 0 marks a speed that is not in the table; OpenComPortHandle then asks the device for the number.
DWORD RateForSpeed(speed_t code) {
  for (const BaudEntry& b : kBauds) {
    if (b.code == code) return b.rate;
  }
  return 0;
}

std::int64_t NowMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

constexpr std::int64_t kForever = -1;

// Devices open in this process, by device number (or file identity).
struct OpenPorts {
  std::mutex lock;
  std::set<std::pair<std::uint64_t, std::uint64_t>> keys;
};

OpenPorts& TheOpenPorts() {
  static OpenPorts* p = new OpenPorts;
  return *p;
}

std::pair<std::uint64_t, std::uint64_t> DeviceKey(const struct stat& st) {
  // A character device is known by its device number, so two paths to one port give the same key.
  // For other files the inode plus 1 keeps the second number from being 0, which sets them apart
  // from devices.
  if (S_ISCHR(st.st_mode)) return {static_cast<std::uint64_t>(st.st_rdev), 0};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino) + 1};
}

// The lock file that programs which take no lock on the device itself honour:
// "LCK..<device>" in the lock folder (FWR_LOCK_DIR, else /run/lock, else
// /var/lock) holding the owner's process number. Held from the port's open to
// its close.
class PortLockFile {
 public:
  PortLockFile() = default;
  PortLockFile(const PortLockFile&) = delete;
  PortLockFile& operator=(const PortLockFile&) = delete;
  ~PortLockFile() { Release(); }

  // Takes the lock of the device; false when a live process holds it. A
  // system without a lock folder, or one where the file cannot be made,
  // takes no lock.
  bool Take(const std::string& device) {
    path_ = PathFor(device);
    if (path_.empty()) return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
      int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) {
        char text[16];
        // Ten columns and a line feed: process 1234 gives six spaces, 1234 and the feed, 11 bytes.
        int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
        bool ok = n > 0 && ::write(fd, text, static_cast<std::size_t>(n)) == n;
        ::close(fd);
        if (!ok) {
          ::unlink(path_.c_str());
          path_.clear();
          return true;
        }
        owned_ = true;
        return true;
      }
      if (errno != EEXIST) {
        path_.clear();
        return true;
      }
      const int owner = Owner(path_);
      // Signal 0 sends nothing and just tests whether the process exists; EPERM means it does,
      // under another user. Our own number counts as left over, because OpenComPortHandle has
      // already found the device not open in this process.
      if (owner > 0 && owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM)) {
        path_.clear();
        return false;
      }
      ::unlink(path_.c_str());  // left by a process that ended
    }
    path_.clear();
    return true;
  }

  void Release() {
    if (owned_) ::unlink(path_.c_str());
    owned_ = false;
    path_.clear();
  }

  // Gives the held lock to another holder.
  void MoveTo(PortLockFile* other) {
    // The giver ends up empty, so its destructor does not remove the file that now belongs to the
    // other.
    other->Release();
    other->path_ = path_;
    other->owned_ = owned_;
    path_.clear();
    owned_ = false;
  }

 private:
  // /dev/ttyS0 becomes LCK..ttyS0 and /dev/pts/3 becomes LCK..pts_3. Links are followed first, so
  // a port opened through a link is locked under its real name.
  static std::string PathFor(const std::string& device) {
    std::string folder;
    const char* env = std::getenv("FWR_LOCK_DIR");
    struct stat st;
    if (env != nullptr && env[0] != 0) {
      folder = env;
    } else if (::stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode)) {
      folder = "/run/lock";
    } else {
      folder = "/var/lock";
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
    char* real = ::realpath(device.c_str(), nullptr);
    std::string name = real != nullptr ? real : device;
    std::free(real);
    if (name.rfind("/dev/", 0) == 0) name.erase(0, 5);
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    return name.empty() ? std::string() : folder + "/LCK.." + name;
  }

  // The process number in a lock file (ASCII, as written above); 0 when it
  // cannot be read.
  static int Owner(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[32];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = 0;
    long pid = std::strtol(text, nullptr, 10);
    return pid > 0 && pid <= INT32_MAX ? static_cast<int>(pid) : 0;
  }

  std::string path_;
  bool owned_ = false;
};

// Shared between the handle and running calls: closing the handle wakes those calls, but the
// descriptors are closed in the destructor, once the last call has let go, so their numbers cannot
// be reused under a Read or Write that is still going.
class SerialObject : public StreamObject {
 public:
  // Takes over both descriptors, the key that is already in OpenPorts and the lock file. Zeroed
  // time-outs make Read wait for the full count and Write for the full block, without limit.
  SerialObject(int fd, int cancelFd, std::pair<std::uint64_t, std::uint64_t> key, const DCB& dcb, DWORD access,
               PortLockFile* lock)
      : fd_(fd), cancelFd_(cancelFd), key_(key), dcb_(dcb), access_(access) {
    std::memset(&timeouts_, 0, sizeof timeouts_);
    lock->MoveTo(&lockFile_);
  }

  // The key leaves the set last, so an open in this process that finds it gone also finds the
  // device and lock file released.
  ~SerialObject() override {
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    ::close(cancelFd_);
    lockFile_.Release();
    OpenPorts& ports = TheOpenPorts();
    std::lock_guard<std::mutex> guard(ports.lock);
    ports.keys.erase(key_);
  }

  SerialObject(const SerialObject&) = delete;
  SerialObject& operator=(const SerialObject&) = delete;

  void OnClose() override {
    // Set before the wake-up, so a thread that poll releases sees it. The eventfd is not read
    // anywhere here, so it stays readable and wakes later waits too.
    closed_ = true;
    std::uint64_t one = 1;
    ssize_t r = ::write(cancelFd_, &one, sizeof one);
    (void)r;
  }

  BOOL Read(void* buffer, DWORD n, DWORD* done) override;
  BOOL Write(const void* buffer, DWORD n, DWORD* done) override;

  // Answers from the kept block and not from the device, so settings termios cannot hold come back
  // as they were set: a ByteSize of 4 reads back as 4 while the line runs with 5.
  BOOL GetState(DCB* dcb) {
    std::lock_guard<std::mutex> guard(lock_);
    *dcb = dcb_;
    dcb->DCBlength = sizeof(DCB);
    return TRUE;
  }

  BOOL SetState(const DCB& dcb);

  void GetTimeouts(COMMTIMEOUTS* t) {
    std::lock_guard<std::mutex> guard(lock_);
    *t = timeouts_;
  }

  void SetTimeouts(const COMMTIMEOUTS& t) {
    std::lock_guard<std::mutex> guard(lock_);
    timeouts_ = t;
  }

  BOOL Purge(DWORD flags) {
    int queue = -1;
    if ((flags & (PURGE_RXCLEAR | PURGE_RXABORT)) && (flags & (PURGE_TXCLEAR | PURGE_TXABORT))) {
      queue = TCIOFLUSH;
    } else if (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) {
      queue = TCIFLUSH;
    } else if (flags & (PURGE_TXCLEAR | PURGE_TXABORT)) {
      queue = TCOFLUSH;
    }
    if (queue >= 0 && ::tcflush(fd_, queue) != 0) {
      SetLastErrorFromErrno();
      return FALSE;
    }
    return TRUE;
  }

 private:
  // Waits until the port is ready for events or the handle is closed; the
  // time-out in milliseconds, kForever for none. 1 ready, 0 timed out, -1
  // closed or failed (last error set).
  int Wait(short events, std::int64_t timeoutMs) {
    for (;;) {
      if (closed_) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return -1;
      }
      struct pollfd fds[2];
      fds[0].fd = fd_;
      fds[0].events = events;
      fds[0].revents = 0;
      fds[1].fd = cancelFd_;
      fds[1].events = POLLIN;
      fds[1].revents = 0;
      // poll takes an int; a wait cut short here does no harm because Read and Write work out the
      // remaining time again after it.
      int wait = timeoutMs < 0 ? -1 : (timeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(timeoutMs));
      int r = ::poll(fds, 2, wait);
      if (r < 0) {
        if (errno == EINTR) continue;
        SetLastErrorFromErrno();
        return -1;
      }
      if (fds[1].revents != 0 || closed_) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return -1;
      }
      if (r == 0) return 0;
      return 1;
    }
  }

  int fd_;
  int cancelFd_;
  std::pair<std::uint64_t, std::uint64_t> key_;
  // Guards dcb_ and timeouts_; not held while Read or Write waits, so settings can be changed
  // meanwhile.
  std::mutex lock_;
  DCB dcb_;
  COMMTIMEOUTS timeouts_;
  DWORD access_;
  std::atomic<bool> closed_{false};
  PortLockFile lockFile_;
};

// Milliseconds a deadline lies ahead (0 when passed), or kForever.
std::int64_t Remaining(std::int64_t deadline) {
  if (deadline == kForever) return kForever;
  std::int64_t left = deadline - NowMs();
  return left < 0 ? 0 : left;
}

// The multiplier counts per byte: 10 with a constant of 500 and 100 bytes gives 1500 ms. Two zeros
// mean no limit. The sum is formed in 64 bits, which even the largest three values cannot
// overflow.
std::int64_t TotalDeadline(DWORD multiplier, DWORD constant, DWORD n) {
  if (multiplier == 0 && constant == 0) return kForever;
  std::uint64_t total = static_cast<std::uint64_t>(multiplier) * n + constant;
  const std::uint64_t kCap = std::uint64_t{1} << 40;  // some 35 years
  if (total > kCap) total = kCap;
  return NowMs() + static_cast<std::int64_t>(total);
}

// Unless one of the two special cases below applies, reads until n bytes are there, the total time
// is up or the gap after the last byte grows too long. Running out of time is no error: the call
// returns TRUE with the bytes that came, possibly none. On failure *done still tells how many were
// taken from the port.
BOOL SerialObject::Read(void* buffer, DWORD n, DWORD* done) {
  *done = 0;
  if (!(access_ & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (n == 0) return TRUE;
  COMMTIMEOUTS t;
  GetTimeouts(&t);
  char* p = static_cast<char*>(buffer);
  DWORD got = 0;

  const bool atOnce =
      t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
  // Returns as soon as something arrives, or after the constant in milliseconds with nothing.
  const bool firstByte = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                         t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;
  std::int64_t deadline;
  std::int64_t interval = kForever;
  if (atOnce) {
    deadline = NowMs();
  } else if (firstByte) {
    deadline = NowMs() + t.ReadTotalTimeoutConstant;
  } else {
    deadline = TotalDeadline(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, n);
    if (t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD) interval = t.ReadIntervalTimeout;
  }
  std::int64_t lastByte = 0;
  for (;;) {
    if (closed_) {
      *done = got;
      SetLastError(ERROR_OPERATION_ABORTED);
      return FALSE;
    }
    // With VMIN and VTIME at 0 a result of 0 means nothing has arrived yet, so it goes on to the
    // wait below like EAGAIN.
    ssize_t r = ::read(fd_, p + got, n - got);
    if (r > 0) {
      got += static_cast<DWORD>(r);
      lastByte = NowMs();
      if (got == n || firstByte) break;
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      *done = got;
      SetLastErrorFromErrno();
      return FALSE;
    }
    std::int64_t wait = Remaining(deadline);
    // The gap is measured from the last byte, so silence before the first one falls under the
    // total limit alone. With an interval of 20 and 5 ms gone, 15 are left; if the total leaves 8,
    // the wait is 8.
    if (interval != kForever && got > 0) {
      std::int64_t gap = lastByte + interval - NowMs();
      if (gap < 0) gap = 0;
      if (wait == kForever || gap < wait) wait = gap;
    }
    if (wait == 0) break;
    int w = Wait(POLLIN, wait);
    if (w < 0) {
      *done = got;
      return FALSE;
    }
  }
  *done = got;
  return TRUE;
}

// One deadline, fixed at the start, covers the whole block; when it passes, the call still returns
// TRUE and *done is less than n. *done counts bytes handed to the driver, which may not be on the
// line yet.
BOOL SerialObject::Write(const void* buffer, DWORD n, DWORD* done) {
  *done = 0;
  if (!(access_ & GENERIC_WRITE)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  COMMTIMEOUTS t;
  GetTimeouts(&t);
  std::int64_t deadline = TotalDeadline(t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant, n);
  const char* p = static_cast<const char*>(buffer);
  DWORD sent = 0;
  while (sent < n) {
    if (closed_) {
      *done = sent;
      SetLastError(ERROR_OPERATION_ABORTED);
      return FALSE;
    }
    ssize_t w = ::write(fd_, p + sent, n - sent);
    if (w > 0) {
      sent += static_cast<DWORD>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      *done = sent;
      SetLastErrorFromErrno();
      return FALSE;
    }
    std::int64_t wait = Remaining(deadline);
    if (wait == 0) break;
    int r = Wait(POLLOUT, wait);
    if (r < 0) {
      *done = sent;
      return FALSE;
    }
  }
  *done = sent;
  return TRUE;
}

// tcsetattr fails with EINVAL when the device kept its own parity enable or
// character size and so nothing changed at all (a pseudo-terminal keeps 8
// data bits and no parity, so setting the same block twice would fail). True
// when the device holds everything else of t; errno is kept otherwise.
bool TookAllItCan(int fd, const struct termios& t) {
  int error = errno;
  struct termios now;
  bool took = error == EINVAL && ::tcgetattr(fd, &now) == 0 && now.c_iflag == t.c_iflag &&
              now.c_oflag == t.c_oflag && now.c_lflag == t.c_lflag &&
              (now.c_cflag & ~static_cast<tcflag_t>(PARENB | CSIZE)) ==
                  (t.c_cflag & ~static_cast<tcflag_t>(PARENB | CSIZE));
  errno = error;
  return took;
}

// Starts from the device's present settings and stores the new block in dcb_ at the end, so a
// refused change leaves GetState's answer as it was.
BOOL SerialObject::SetState(const DCB& dcb) {
  std::lock_guard<std::mutex> guard(lock_);
  struct termios before;
  if (::tcgetattr(fd_, &before) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  struct termios t = before;
  if (!DcbToTermios(dcb, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (::tcsetattr(fd_, TCSANOW, &t) != 0 && !TookAllItCan(fd_, t)) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  // A rate without a speed constant goes to the device by itself; when the
  // device refuses it, the line goes back to what it was.
  if (!IsFixedRate(dcb.BaudRate) && !SetTerminalRate(fd_, dcb.BaudRate)) {
    int error = errno;
    ::tcsetattr(fd_, TCSANOW, &before);
    SetLastError(error == EINVAL ? ERROR_INVALID_PARAMETER : ErrorFromErrno(error));
    return FALSE;
  }
  // Modem lines; devices without them (a pseudo-terminal) ignore this.
  int dtr = TIOCM_DTR;
  // These calls change just the lines in the mask. With handshake the driver moves RTS, so it is
  // not set by hand.
  int rts = TIOCM_RTS;
  ::ioctl(fd_, dcb.fDtrControl == DTR_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &dtr);
  if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) {
    ::ioctl(fd_, dcb.fRtsControl == RTS_CONTROL_DISABLE ? TIOCMBIC : TIOCMBIS, &rts);
  }
  dcb_ = dcb;
  dcb_.DCBlength = sizeof(DCB);
  return TRUE;
}

std::shared_ptr<SerialObject> SerialOf(HANDLE port) {
  // The shared pointer keeps the port alive until the call ends, even when another thread closes
  // the handle meanwhile.
  std::shared_ptr<SerialObject> s = LookupHandleAs<SerialObject>(port);
  if (!s) SetLastError(ERROR_INVALID_HANDLE);
  return s;
}

}  // namespace

bool IsFixedRate(DWORD rate) {
  speed_t speed;
  return SpeedForRate(rate, &speed);
}

// Changes the settings already in *out and leaves the rest of them as they are; on false *out is
// untouched.
bool DcbToTermios(const DCB& dcb, struct termios* out) {
  if (dcb.BaudRate == 0 || dcb.ByteSize < 4 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
      dcb.StopBits > TWOSTOPBITS) {
    return false;
  }
  speed_t speed;
  if (!SpeedForRate(dcb.BaudRate, &speed)) speed = static_cast<speed_t>(kTerminalOtherRate);
  struct termios t = *out;
  // The character size is a field of several bits, so the old value must go before a new one is
  // added.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CLOCAL | CREAD;
  switch (dcb.ByteSize) {
    case 4:  // termios has no 4-bit characters
    case 5:
      t.c_cflag |= CS5;
      break;
    case 6:
      t.c_cflag |= CS6;
      break;
    case 7:
      t.c_cflag |= CS7;
      break;
    default:
      t.c_cflag |= CS8;
      break;
  }
  switch (dcb.Parity) {
    case ODDPARITY:
      t.c_cflag |= PARENB | PARODD;
      break;
    case EVENPARITY:
      t.c_cflag |= PARENB;
      break;
    case MARKPARITY:
      // CMSPAR makes the parity bit constant; PARODD then chooses 1 and its absence 0.
      t.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case SPACEPARITY:
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  if (dcb.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  // termios has one flag for both directions, so asking for either turns on both.
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) t.c_cflag |= CRTSCTS;
  // No parity check on input: with it, termios would turn a byte with a
  // parity error into NUL, where the port passes it on as received.
  t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | PARMRK | ISTRIP | IXON | IXOFF | IXANY);
  // IXON lets received characters stop our output; IXOFF makes the port send them to stop the
  // other side.
  if (dcb.fOutX) t.c_iflag |= IXON;
  if (dcb.fInX) t.c_iflag |= IXOFF;
  if (dcb.XonChar != 0) t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  if (dcb.XoffChar != 0) t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  *out = t;
  return true;
}

// Fields termios has no counterpart for, such as the DTR control and the XON and XOFF limits, get
// fixed values. BaudRate is 0 when the speed is not in the table.
DCB DcbFromTermios(const struct termios& t) {
  DCB d;
  std::memset(&d, 0, sizeof d);
  d.DCBlength = sizeof(DCB);
  d.BaudRate = RateForSpeed(cfgetospeed(&t));
  d.fBinary = 1;
  d.fOutxCtsFlow = (t.c_cflag & CRTSCTS) ? 1 : 0;
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fRtsControl = (t.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  d.fOutX = (t.c_iflag & IXON) ? 1 : 0;
  d.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
  switch (t.c_cflag & CSIZE) {
    case CS5:
      d.ByteSize = 5;
      break;
    case CS6:
      d.ByteSize = 6;
      break;
    case CS7:
      d.ByteSize = 7;
      break;
    default:
      d.ByteSize = 8;
      break;
  }
  if (!(t.c_cflag & PARENB)) {
    d.Parity = NOPARITY;
  } else if (t.c_cflag & CMSPAR) {
    d.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  } else {
    d.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  }
  d.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
  d.XonChar = static_cast<char>(t.c_cc[VSTART]);
  d.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
  d.XonLim = 2048;
  d.XoffLim = 512;
  return d;
}

// Accepts COM and one to three digits up to 255, in either letter case, with an optional colon:
// com3 and COM12: pass, COM256 and COM0001 do not. *n is set on success alone.
bool ParseComPortName(LPCWSTR name, int* n) {
  if (name == nullptr) return false;
  auto upper = [](WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; };
  // Compared in order, so a shorter name fails at its terminator and nothing behind it is read.
  if (upper(name[0]) != u'C' || upper(name[1]) != u'O' || upper(name[2]) != u'M') return false;
  const WCHAR* p = name + 3;
  if (*p < u'0' || *p > u'9') return false;
  int value = 0;
  int digits = 0;
  while (*p >= u'0' && *p <= u'9') {
    value = value * 10 + (*p - u'0');
    if (++digits > 3) return false;
    ++p;
  }
  if (*p == u':') ++p;
  if (*p != 0 || value > 255) return false;
  *n = value;
  return true;
}

HANDLE OpenComPortHandle(int n, DWORD access, DWORD share) {
  (void)share;  // a port is always opened exclusively
  std::string device;
  // FWR_COM3 names the device for port 3; without such a variable COM1 is /dev/ttyS0, and port 0
  // exists through its variable alone.
  std::string var = "FWR_COM" + std::to_string(n);
  const char* env = std::getenv(var.c_str());
  if (env != nullptr && env[0] != 0) {
    device = env;
  } else if (n >= 1) {
    device = "/dev/ttyS" + std::to_string(n - 1);
  } else {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (!(access & (GENERIC_READ | GENERIC_WRITE))) access = GENERIC_READ | GENERIC_WRITE;

  struct stat st;
  if (::stat(device.c_str(), &st) != 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto key = DeviceKey(st);
  OpenPorts& ports = TheOpenPorts();
  // Held until the key is inserted, so two threads opening one port cannot both find it free.
  std::unique_lock<std::mutex> guard(ports.lock);
  if (ports.keys.count(key) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // A program that only honours the lock file would not see our device
  // lock; one that takes neither would see nothing.
  PortLockFile lockFile;
  if (!lockFile.Take(device)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  int mode = (access & GENERIC_READ) && (access & GENERIC_WRITE) ? O_RDWR
             : (access & GENERIC_WRITE)                          ? O_WRONLY
                                                                 : O_RDONLY;
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
  // becoming the process's controlling terminal.
  int fd = ::open(device.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ENOENT   ? ERROR_FILE_NOT_FOUND
                 : errno == EBUSY  ? ERROR_ACCESS_DENIED
                 : errno == EACCES ? ERROR_ACCESS_DENIED
                                   : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  struct termios t;
  if (::tcgetattr(fd, &t) != 0) {
    ::close(fd);
    SetLastError(ERROR_DEV_NOT_EXIST);
    return INVALID_HANDLE_VALUE;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  ::ioctl(fd, TIOCEXCL);
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IGNPAR | PARMRK);
  // read returns at once with what is there; the timing is left to SerialObject::Read.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  // Read back, as the device may not take everything asked for and the first DCB should show what
  // it has.
  if (::tcsetattr(fd, TCSANOW, &t) != 0 || ::tcgetattr(fd, &t) != 0) {
    SetLastErrorFromErrno();
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  int cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (cancelFd < 0) {
    SetLastErrorFromErrno();
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    return INVALID_HANDLE_VALUE;
  }
  DCB dcb = DcbFromTermios(t);
  if (dcb.BaudRate == 0) {
    std::uint32_t rate = 0;
    if (GetTerminalRate(fd, &rate)) dcb.BaudRate = rate;
  }
  ports.keys.insert(key);
  // Must come before the object can be destroyed: its destructor takes the same lock, and would
  // wait for this thread if InsertHandle failed and the port were dropped on return.
  guard.unlock();
  auto port = std::make_shared<SerialObject>(fd, cancelFd, key, dcb, access, &lockFile);
  HANDLE h = InsertHandle(port);
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL GetCommState(HANDLE port, DCB* dcb) {
  std::shared_ptr<SerialObject> s = SerialOf(port);
  if (!s) return FALSE;
  // The handle is checked first, so a bad handle with a null pointer reports ERROR_INVALID_HANDLE.
  if (dcb == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return s->GetState(dcb);
}

BOOL SetCommState(HANDLE port, const DCB* dcb) {
  std::shared_ptr<SerialObject> s = SerialOf(port);
  if (!s) return FALSE;
  if (dcb == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return s->SetState(*dcb);
}

BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts) {
  std::shared_ptr<SerialObject> s = SerialOf(port);
  if (!s) return FALSE;
  if (timeouts == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  s->GetTimeouts(timeouts);
  return TRUE;
}

BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts) {
  std::shared_ptr<SerialObject> s = SerialOf(port);
  if (!s) return FALSE;
  if (timeouts == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A Read or Write already running works on its own copy; the new values count from the next
  // call.
  s->SetTimeouts(*timeouts);
  return TRUE;
}

BOOL PurgeComm(HANDLE port, DWORD flags) {
  std::shared_ptr<SerialObject> s = SerialOf(port);
  if (!s) return FALSE;
  return s->Purge(flags);
}
