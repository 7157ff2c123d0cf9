// The user actions by code 0..59: name string, its built-in text, the large
// (32 x 32) and small (16 x 16) icon resources (0: none) and whether the
// action may be put on a button or key.
#pragma once

#include "platform/text/wintypes.h"

namespace res {

struct ActionInfo {
  UINT NameId;
  const WCHAR* Fallback;
  int LargeIcon;
  int SmallIcon;
  bool Bindable;
};

inline constexpr int kActionCount = 60;

extern const ActionInfo kActionTable[kActionCount];

}  // namespace res
