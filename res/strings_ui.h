// The texts of the interface (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// None named yet: the action names are table entries of res/strings_ui.cpp,
// reached with their built-in texts through res/action_table.cpp.
#define FWR_UI_TEXTS(X)
#define FWR_UI_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_UI_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_VARIANTS)
