// The user actions (codes 0..59) as buttons and keys show them: name and
// icons. Which may be bound is IsBindableAction (ui/button_panel_base.h).
#pragma once

#include "core/resstring.h"

// Loads the action's name into text and returns it; " " outside 0..59.
const WCHAR* GetActionName(ResString& text, int code);
// The icon resource id of the action's 32- or 16-pixel icon; 0 when it has
// none or the code is outside 0..59.
int GetActionIconLarge(int code);
int GetActionIconSmall(int code);
