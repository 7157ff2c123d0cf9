// Kernel objects of the file layer, shared by the files, mapping and serial
// parts of platform/os. Not for use outside platform/os.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/os/handle_table.h"
#include "platform/text/wintypes.h"

// Anything ReadFile and WriteFile work on.
class StreamObject : public KernelObject {
 public:
  virtual BOOL Read(void* buffer, DWORD n, DWORD* done) = 0;
  virtual BOOL Write(const void* buffer, DWORD n, DWORD* done) = 0;
};

// An open file. Registered for the sharing checks while it lives.
class FileObject : public StreamObject {
 public:
  FileObject(int fd, DWORD access, DWORD share, dev_t dev, ino_t ino, std::string native);
  ~FileObject() override;
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  BOOL Read(void* buffer, DWORD n, DWORD* done) override;
  BOOL Write(const void* buffer, DWORD n, DWORD* done) override;

  int fd() const { return fd_; }
  DWORD access() const { return access_; }
  DWORD share() const { return share_; }
  dev_t dev() const { return dev_; }
  ino_t ino() const { return ino_; }
  const std::string& native() const { return native_; }

 private:
  int fd_;
  DWORD access_;
  DWORD share_;
  dev_t dev_;
  ino_t ino_;
  std::string native_;
};

// Opens a file for CreateFileW and CreateFileForMappingW; null with the last
// error set on failure.
std::shared_ptr<FileObject> OpenFileObject(LPCWSTR name, DWORD access, DWORD share, DWORD disposition);

// True while a view of the file (device, inode) is mapped.
bool IsFileMapped(dev_t dev, ino_t ino);

// "COM<n>:" or "COM<n>" (case ignored): true with n set.
bool ParseComPortName(LPCWSTR name, int* n);

// Opens serial port n for CreateFileW.
HANDLE OpenComPortHandle(int n, DWORD access, DWORD share);
