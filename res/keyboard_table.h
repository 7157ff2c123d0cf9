// The keys of the virtual keyboard (dialog 150): for each of its 58 buttons
// the control id and six captions, one per layout (0 "Рус", 1 "Lat", 2
// "Lit") and case (0, 1), column 2 * layout + case. A caption "&&" shows
// and types a single ampersand.
#pragma once

#include "platform/text/wintypes.h"

namespace res {

struct KeyboardKey {
  int Control;
  const WCHAR* Captions[6];
};

inline constexpr int kKeyboardKeyCount = 58;

extern const KeyboardKey kKeyboardKeys[kKeyboardKeyCount];

}  // namespace res
