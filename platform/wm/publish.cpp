// Top-level windows published to other processes of the user: one record
// file per window in the runtime folder, and a datagram socket per process
// through which another process asks for a window to be raised.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
#include <thread>

#include "platform/os/mutex.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_platform.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Announces this process's windows as record files and lets other processes find and raise them.
// Publish writes a record and starts the listener if none runs; StopPublishing, also run at exit,
// joins that thread and deletes the files. On the asking side, FindRemoteWindow turns another
// process's record into a proxy, and RaiseRemote sends the proxy's handle to the owner's socket,
// where Listen hands it to PostRaise. Shared state changes under lock, while Listen reads only
// stop and the two descriptors, without it.
struct Publisher {
  std::mutex lock;
  std::thread listener;
  std::atomic<bool> stop{false};
  int fd = -1;
  int wake = -1;  // written to end the listener at once
  std::string socketPath;
  std::set<std::string> records;  // paths written by this process
  bool atexitSet = false;
};

Publisher& Pub() {
  // Allocated once and never deleted, so the exit handler and the listener can still use it
  // whatever the order in which static objects are destroyed.
  static Publisher* p = new Publisher;
  return *p;
}

std::string HandleHex(HWND h) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
  return buf;
}

bool ProcessAlive(int pid) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) == 0) return true;
  // Signal 0 sends nothing and only checks the target. EPERM means that the process exists but may
  // not be signalled, which still counts as alive.
  return errno == EPERM;
}

// The process that an entry of the runtime folder ("<pid>.sock",
// "<pid>-<window>.win" and its ".tmp") belongs to; 0 for other names.
int EntryOwner(const std::string& name) {
  char* end = nullptr;
  long pid = std::strtol(name.c_str(), &end, 10);
  if (end == name.c_str() || pid <= 0 || pid > INT32_MAX) return 0;
  const std::string rest(end);
  if (rest == ".sock") return static_cast<int>(pid);
  if (rest.empty() || rest[0] != '-') return 0;
  // The first dot splits the rest: for "412-1f0.win.tmp" the number is 412, rest is "-1f0.win.tmp"
  // and kind is ".win.tmp", so 412 is returned.
  std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return 0;
  const std::string kind = rest.substr(dot);
  return kind == ".win" || kind == ".win.tmp" ? static_cast<int>(pid) : 0;
}

// Removes what runs that were killed left in the folder, so that it does not
// grow from run to run.
void RemoveStaleEntries(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  const int self = ::getpid();
  while (struct dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const int owner = EntryOwner(name);
    // Owner 0 marks a foreign name, which stays. Entries under this process's own id stay too;
    // StartListener replaces an old socket itself.
    if (owner != 0 && owner != self && !ProcessAlive(owner)) ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(d);
}

// Writes a neighbouring .tmp file and renames it into place, so a reader sees either the old
// record or the new one. If the write or rename fails, an earlier record at path stays as it was.
bool WriteRecord(const std::string& path, const Window* w) {
  std::string body = "class=" + Utf16ToUtf8(w->cls->name) + "\ntitle=" + Utf16ToUtf8(w->text) + "\n";
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Succeeds only if a class line was found; without a title line *title is left untouched. With the
// lines class=Foo and title=Bar the line ends are at 9 and 19, so pos goes 0, 10, 20 and stops at
// the size.
bool ReadRecord(const std::string& path, std::u16string* cls, std::u16string* title) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return false;
  std::string text(buf, static_cast<std::size_t>(n));
  bool haveClass = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (line.rfind("class=", 0) == 0) {
      *cls = Utf8ToUtf16(line.substr(6));
      haveClass = true;
    } else if (line.rfind("title=", 0) == 0) {
      *title = Utf8ToUtf16(line.substr(6));
    }
    pos = end + 1;
  }
  return haveClass;
}

bool SocketAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void Listen() {
  Publisher& p = Pub();
  // The poll has no timeout, so StopPublishing sets stop and then writes to wake. With no datagram
  // waiting, the POLLIN test fails and continue leads back to this check.
  while (!p.stop.load()) {
    pollfd pfd[2] = {{p.fd, POLLIN, 0}, {p.wake, POLLIN, 0}};
    int r = ::poll(pfd, 2, -1);
    if (r <= 0 || (pfd[0].revents & POLLIN) == 0) continue;
    char buf[64];
    ssize_t n = ::recv(p.fd, buf, sizeof buf - 1, 0);
    if (n <= 0) continue;
    buf[n] = 0;
    if (std::strncmp(buf, "raise ", 6) != 0) continue;
    char* end = nullptr;
    unsigned long long value = std::strtoull(buf + 6, &end, 16);
    if (end == buf + 6 || value == 0) continue;
    PostRaise(value);
  }
}

void AtExit() { StopPublishing(); }

// The caller holds lock. Failure is silent: the record can still be found, and as fd stays -1 the
// next Publish tries again.
void StartListener(const std::string& folder) {
  Publisher& p = Pub();
  if (p.fd >= 0) return;
  std::string path = folder + "/" + std::to_string(::getpid()) + ".sock";
  sockaddr_un addr;
  if (!SocketAddress(path, &addr)) return;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::unlink(path.c_str());
  // The unlink before this is needed because bind fails on an existing path, such as one left by a
  // killed run with the same process id.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return;
  }
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return;
  }
  p.fd = fd;
  p.wake = wake;
  p.socketPath = path;
  p.stop = false;
  // Started last, because Listen reads fd, wake and stop without the lock. stop is reset first
  // since an earlier StopPublishing leaves it true.
  p.listener = std::thread(Listen);
  if (!p.atexitSet) {
    p.atexitSet = true;
    std::atexit(AtExit);
  }
}

}  // namespace

void Publish(Window* w) {
  std::string folder = RuntimeFolderNative();
  if (folder.empty()) return;
  // EntryOwner, FindRemoteWindow and RemoteAlive all rely on this form of process id, dash and
  // hexadecimal handle, so they must change together with it.
  std::string path = folder + "/" + std::to_string(::getpid()) + "-" + HandleHex(w->handle) + ".win";
  Publisher& p = Pub();
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.fd < 0) RemoveStaleEntries(folder);
  if (!WriteRecord(path, w)) return;
  w->publishedPath = path;
  p.records.insert(path);
  StartListener(folder);
}

void Unpublish(Window* w) {
  if (w->publishedPath.empty()) return;
  Publisher& p = Pub();
  std::lock_guard<std::mutex> guard(p.lock);
  ::unlink(w->publishedPath.c_str());
  p.records.erase(w->publishedPath);
  w->publishedPath.clear();
}

void RepublishTitle(Window* w) {
  if (w->publishedPath.empty()) return;
  Publisher& p = Pub();
  std::lock_guard<std::mutex> guard(p.lock);
  WriteRecord(w->publishedPath, w);
}

void StopPublishing() {
  Publisher& p = Pub();
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.fd >= 0) {
    p.stop = true;
    const std::uint64_t one = 1;
    if (::write(p.wake, &one, sizeof one) < 0) {
      // The counter is full, so the listener wakes anyway.
    }
    // The descriptors are closed only after the join, since the listener may still be polling
    // them. lock is held meanwhile, so nothing that the listener calls may wait for it.
    if (p.listener.joinable()) p.listener.join();
    ::close(p.fd);
    ::close(p.wake);
    p.fd = -1;
    p.wake = -1;
    ::unlink(p.socketPath.c_str());
  }
  for (const std::string& r : p.records) ::unlink(r.c_str());
  p.records.clear();
}

// A null className or title matches anything; the class is compared without regard to case, the
// title exactly. The first match in directory order wins, and this process's own records are
// skipped.
HWND FindRemoteWindow(const std::u16string* className, const std::u16string* title) {
  std::string folder = RuntimeFolderNative();
  if (folder.empty()) return nullptr;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return nullptr;
  int self = ::getpid();
  HWND found = nullptr;
  while (struct dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".win") != 0) continue;
    std::size_t dash = name.find('-');
    if (dash == std::string::npos) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str(), &end, 10);
    // The number must run right up to the dash: in "412-1f0.win" the dash is at 3, which gives
    // process 412 and handle 0x1f0.
    if (end != name.c_str() + dash || pid <= 0 || pid == self) continue;
    unsigned long long handle = std::strtoull(name.c_str() + dash + 1, &end, 16);
    if (handle == 0 || std::string(end) != ".win") continue;
    std::string path = folder + "/" + name;
    if (!ProcessAlive(static_cast<int>(pid))) {
      ::unlink(path.c_str());  // left by a process that ended
      continue;
    }
    std::u16string cls, text;
    if (!ReadRecord(path, &cls, &text)) continue;
    if (className != nullptr && _wcsicmp(cls.c_str(), className->c_str()) != 0) continue;
    if (title != nullptr && text != *title) continue;
    found = NewRemoteProxy(static_cast<int>(pid), handle, cls);
    break;
  }
  ::closedir(d);
  return found;
}

// Both tests are needed: a process can outlive its window, whose record Unpublish removes, and a
// killed process leaves its record behind.
bool RemoteAlive(Window* proxy) {
  if (!ProcessAlive(proxy->remotePid)) return false;
  std::string folder = RuntimeFolderNative();
  if (folder.empty()) return false;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%llx.win", proxy->remotePid, static_cast<unsigned long long>(proxy->remoteHandle));
  struct stat st;
  return ::stat((folder + "/" + buf).c_str(), &st) == 0;
}

bool RaiseRemote(Window* proxy) {
  if (!RemoteAlive(proxy)) return false;
  std::string path = RuntimeFolderNative() + "/" + std::to_string(proxy->remotePid) + ".sock";
  sockaddr_un addr;
  if (!SocketAddress(path, &addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  char msg[40];
  int n = std::snprintf(msg, sizeof msg, "raise %llx", static_cast<unsigned long long>(proxy->remoteHandle));
  // A full send means that the datagram was queued for the other process, not that the window has
  // already been raised.
  bool ok = ::sendto(fd, msg, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == n;
  ::close(fd);
  if (ok) {
    // Handing over to a copy that already runs is silent on the device; here
    // it says so, or a scripted second start would seem to do nothing.
    char record[64];
    std::snprintf(record, sizeof record, "/%d-%llx.win", proxy->remotePid,
                  static_cast<unsigned long long>(proxy->remoteHandle));
    std::u16string cls, title;
    ReadRecord(RuntimeFolderNative() + record, &cls, &title);
    std::fprintf(stderr, "fellwayrover: another copy runs (process %d): it was brought to the front\n",
                 proxy->remotePid);
    if (DisplayBackend* backend = GetDisplayBackend()) backend->OtherProcessRaised(proxy->remotePid, title);
  }
  return ok;
}

}  // namespace wm::detail

namespace wm {

std::string RuntimeFolder() { return RuntimeFolderNative(); }

}  // namespace wm
