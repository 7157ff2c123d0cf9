// The user actions by code 0..59: name string, its built-in text and the
// large (32 x 32) and small (16 x 16) icon resources (0: none).
#pragma once

#include "platform/text/wintypes.h"

namespace res {

struct ActionInfo {
  UINT NameId;
  const WCHAR* Fallback;
  int LargeIcon;
  int SmallIcon;
};

inline constexpr int kActionCount = 60;

extern const ActionInfo kActionTable[kActionCount];

}  // namespace res
