/*
 * Maps files for reading in three steps: a file handle, a mapping object that fixes the size, and
 * a view made by mmap. The mapping object shares ownership of the file, and a finished view needs
 * neither handle, since mmap keeps its own hold on the file. Live views are kept by start address
 * under one mutex. That record tells the open and copy code whether a file may be truncated, and
 * finds the view behind an address.
 */
#include "platform/os/mapping.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/os/error.h"
#include "platform/os/file_objects.h"

namespace {

// The size is settled at creation and doesn't follow later growth of the file, so views are
// bounded by the old size.
class MappingObject : public KernelObject {
 public:
  MappingObject(std::shared_ptr<FileObject> file, std::uint64_t size) : file_(std::move(file)), size_(size) {}
  const std::shared_ptr<FileObject>& file() const { return file_; }
  std::uint64_t size() const { return size_; }

 private:
  std::shared_ptr<FileObject> file_;  // keeps the descriptor open after the file handle is closed
  std::uint64_t size_;
};

// Device and inode identify the file even after a rename, while the stored path stays as it was.
struct View {
  std::size_t length;
  dev_t dev;
  ino_t ino;
  std::string native;  // the file's path when it was mapped
};

struct Views {
  std::mutex lock;
  // Ordered by start address, which the searches for the view around an address depend on.
  std::map<const void*, View> views;
};

Views& TheViews() {
  static Views* views = new Views;
  return *views;
}

}  // namespace

// OpenFileObject calls this while holding the open-files lock. The order is therefore open files
// first, views second, and code under the views lock must not take the other one.
bool IsFileMapped(dev_t dev, ino_t ino) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> guard(v.lock);
  for (const auto& entry : v.views) {
    if (entry.second.dev == dev && entry.second.ino == ino) return true;
  }
  return false;
}

DWORD GetAllocationGranularity() {
  long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<DWORD>(page) : 4096u;
}

HANDLE CreateFileForMappingW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                             HANDLE) {
  if (access & GENERIC_WRITE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  std::shared_ptr<FileObject> file = OpenFileObject(name, access, share, disposition);
  if (!file) return INVALID_HANDLE_VALUE;
  HANDLE h = InsertHandle(file);
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return INVALID_HANDLE_VALUE;
  }
  // Clears the ERROR_ALREADY_EXISTS that OpenFileObject can leave on success.
  SetLastError(ERROR_SUCCESS);
  return h;
}

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumHigh, DWORD maximumLow,
                          LPCWSTR name) {
  if (name != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // The protection is compared in the low byte; higher bits are ignored.
  if ((protect & 0xFFu) != PAGE_READONLY) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  std::shared_ptr<FileObject> f = LookupHandleAs<FileObject>(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!(f->access() & GENERIC_READ)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat st;
  if (::fstat(f->fd(), &st) != 0) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t wanted = (static_cast<std::uint64_t>(maximumHigh) << 32) | maximumLow;
  // Zero asks for the whole file. If the value is still zero after this, the file is empty, and
  // mmap accepts no zero length.
  if (wanted == 0) wanted = fileSize;
  if (wanted == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  if (wanted > fileSize) {
    // A read-only mapping cannot grow the file.
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HANDLE h = InsertHandle(std::make_shared<MappingObject>(f, wanted));
  if (h == nullptr) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return h;
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes) {
  std::shared_ptr<MappingObject> m = LookupHandleAs<MappingObject>(mapping);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (access & (FILE_MAP_WRITE | FILE_MAP_COPY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
  // An offset equal to the size is refused too, which keeps the subtraction below above zero. With
  // 4096-byte pages and a size of 10000, offset 8192 leaves 1808 bytes and offset 5000 is refused.
  if (offset % GetAllocationGranularity() != 0 || offset >= m->size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::uint64_t available = m->size() - offset;
  std::uint64_t length = bytes == 0 ? available : bytes;
  if (length > available || length > SIZE_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* p = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, m->file()->fd(),
                   static_cast<off_t>(offset));
  if (p == MAP_FAILED) {
    SetLastErrorFromErrno();
    return nullptr;
  }
  Views& v = TheViews();
  // m is declared before this guard and so is released after it. If it holds the last reference,
  // the file's destructor takes the open-files lock, which would be the wrong order under this
  // one.
  std::lock_guard<std::mutex> guard(v.lock);
  v.views[p] = View{static_cast<std::size_t>(length), m->file()->dev(), m->file()->ino(), m->file()->native()};
  SetLastError(ERROR_SUCCESS);
  return p;
}

std::size_t MappedBytesAt(LPCVOID p) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> guard(v.lock);
  // upper_bound gives the first view starting after p, so the one before it is the sole candidate.
  // Example: for a view at 0x10000 of length 0x3000, p = 0x10010 gives 0x2FF0; p = 0x13000 lies
  // past the end and gives 0.
  auto it = v.views.upper_bound(p);
  if (it == v.views.begin()) return 0;
  --it;
  auto base = reinterpret_cast<std::uintptr_t>(it->first);
  auto at = reinterpret_cast<std::uintptr_t>(p);
  return at - base < it->second.length ? it->second.length - (at - base) : 0;
}

std::string MappedFileAt(LPCVOID p) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> guard(v.lock);
  auto it = v.views.upper_bound(p);
  // No view starts at or before p.
  if (it == v.views.begin()) return std::string();
  --it;
  auto base = reinterpret_cast<std::uintptr_t>(it->first);
  auto at = reinterpret_cast<std::uintptr_t>(p);
  return at - base < it->second.length ? it->second.native : std::string();
}

BOOL UnmapViewOfFile(LPCVOID base) {
  Views& v = TheViews();
  std::lock_guard<std::mutex> guard(v.lock);
  // Needs the exact start address; a pointer into the middle of a view is refused.
  auto it = v.views.find(base);
  if (it == v.views.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ::munmap(const_cast<void*>(base), it->second.length);
  // Unmapping and erasing share one hold of the lock. The system may hand the address out again at
  // once, but the new view is entered after the old entry is gone.
  v.views.erase(it);
  return TRUE;
}
