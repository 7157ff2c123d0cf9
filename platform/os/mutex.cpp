/*
 * Turns a mutex name into an flock on a file, so the kernel decides between processes.
 * CreateMutexW gets a checked folder, encodes the name into a file name, opens that file and tries
 * the lock without waiting; the descriptor then lives in a MutexObject behind the handle. Only the
 * lock tells whether a name is taken, as the file itself stays after closing.
 */
#include "platform/os/mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/os/error.h"
#include "platform/os/handle_table.h"
#include "platform/text/utf.h"

namespace {

class MutexObject : public KernelObject {
 public:
  explicit MutexObject(int fd) : fd_(fd) {}
  ~MutexObject() override { CloseFd(); }
  void OnClose() override { CloseFd(); }

 private:
  // Runs from both OnClose and the destructor; setting fd_ to -1 keeps the second run from closing
  // a descriptor number reused meanwhile.
  void CloseFd() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
    fd_ = -1;
  }
  // -1 for an unnamed mutex, which has no lock file.
  int fd_;
};

bool UsableFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return false;
    // EEXIST means another process made the folder first; the second lstat then checks what is
    // really there.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::lstat(path.c_str(), &st) != 0) return false;
  }
  if (!S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != ::geteuid()) return false;
  return true;
}

}  // namespace

std::string RuntimeFolderNative() {
  const char* own = std::getenv("FWR_RUNTIME_DIR");
  std::string path;
  if (own != nullptr && own[0] == '/') {
    path = own;
  } else {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/') {
      path = std::string(xdg) + "/fellwayrover";
    } else {
      path = "/tmp/fellwayrover-" + std::to_string(static_cast<unsigned long>(::geteuid()));
    }
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!UsableFolder(path)) return std::string();
  return path;
}

std::string MutexFileName(LPCWSTR name) {
  std::string utf8 = Utf16ToUtf8(name != nullptr ? name : u"");
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  // Unsigned, so c >> 4 stays within 0 to 15 for bytes from 0x80 up: "é" gives "%C3%A9.lock". "%"
  // is itself escaped, which keeps different names apart.
  for (unsigned char c : utf8) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    // A name of dots alone would be a folder entry of its own.
    if (plain && c == '.' && out.empty()) plain = false;
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out + ".lock";
}

HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name) {
  (void)attributes;
  (void)initialOwner;
  if (name == nullptr || name[0] == 0) {
    HANDLE h = InsertHandle(std::make_shared<MutexObject>(-1));
    if (h == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return h;
  }
  std::string folder = RuntimeFolderNative();
  if (folder.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  std::string path = folder + "/" + MutexFileName(name);
  // O_CLOEXEC matters because a descriptor inherited by a started program would keep the lock held
  // after this process closes its own.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  bool exists = false;
  // flock belongs to the opening, not the process, so a second open here conflicts too.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      exists = true;
      break;
    }
    // Saved first, since close may change errno.
    int err = errno;
    ::close(fd);
    SetLastError(ErrorFromErrno(err));
    return nullptr;
  }
  HANDLE h = InsertHandle(std::make_shared<MutexObject>(fd));
  if (h == nullptr) {
    ::close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SetLastError(exists ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}
