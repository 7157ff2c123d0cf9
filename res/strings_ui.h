// The texts of the interface (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The names of the cursor keys and Enter in the key bindings, and the
// message of a route point that could not be added. The action names are
// table entries of res/strings_ui.cpp, reached with their built-in texts
// through res/action_table.cpp.
#define FWR_UI_TEXTS(X) \
  X(kKeyLeft, 41554, "Курсор влево") \
  X(kKeyRight, 41555, "Курсор вправо") \
  X(kKeyUp, 41556, "Курсор вверх") \
  X(kKeyDown, 41557, "Курсор вниз") \
  X(kKeyEnter, 41558, "Enter")
#define FWR_UI_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_UI_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_VARIANTS)
