// Shows the wait cursor for a long operation and puts the previous cursor
// back when the holder is destroyed or restored.
#pragma once

#include <cstdint>

#include "core/fileutil.h"

class WaitCursor {
 public:
  // Shows the wait cursor at once.
  WaitCursor() : saved_(SetWaitCursor()), active_(1) {}
  // Keeps a cursor that SetWaitCursor returned.
  explicit WaitCursor(HCURSOR saved) : saved_(saved), active_(1) {}
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  virtual ~WaitCursor() { Restore(); }

  // Puts the saved cursor back once; a second call does nothing.
  void Restore() {
    if (active_ == 0) return;
    RestoreCursor(saved_);
    active_ = 0;
  }
  bool IsActive() const { return active_ != 0; }

 private:
  HCURSOR saved_;
  std::int32_t active_;
};
