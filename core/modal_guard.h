// One program-wide count of open modal dialogs, message boxes and long
// operations; while it is above 0 the map view's periodic work is skipped.
// Only the user-interface thread touches it.
#pragma once

#include <cstdint>

class ModalGuard {
 public:
  // Adds one; returns the count's address.
  static std::int32_t* Enter() {
    ++count_;
    return &count_;
  }
  // Subtracts one.
  static void Leave() { --count_; }
  // True while the count is above 0.
  static bool IsOpen() { return count_ > 0; }
  static std::int32_t Count() { return count_; }
  // Back to 0.
  static void Reset() { count_ = 0; }

 private:
  static inline std::int32_t count_ = 0;
};
