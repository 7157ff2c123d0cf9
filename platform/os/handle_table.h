// The kernel objects behind HANDLE values.
//
// A handle is an index into one process-wide table with a generation count,
// so a closed or made-up handle is recognised and refused. Objects are held
// by shared pointers: an operation running on one thread keeps its object
// alive while another thread closes the handle.
#pragma once

#include <memory>

#include "platform/text/wintypes.h"

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called once when the last handle to the object is closed, before the
  // table lets go of it (wakes operations still waiting on it).
  virtual void OnClose() {}
};

// Enters an object; returns its new handle, or null when the table is full.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object of a handle, or null for a handle that is not open.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// Takes the object out of the table; null when the handle is not open.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);
