// The texts of the interface (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The action names are table entries of res/strings_ui.cpp, reached with
// their built-in texts through res/action_table.cpp.
#define FWR_UI_TEXTS(X)
#define FWR_UI_VARIANTS(X)

// The font dialog's sample.
#define FWR_UI_COMMON_DIALOG_TEXTS(X) X(kFontSample, 41248, "Пример текста")
// The font dialog's character sets: the built-in names, shown when the
// table lacks their Russian texts (table entries of res/strings_ui.cpp).
#define FWR_UI_COMMON_DIALOG_VARIANTS(X)         \
  X(kCharsetDefault, 41568, "Default")           \
  X(kCharsetArabic, 41569, "Arabic")             \
  X(kCharsetEastEurope, 41570, "Easteurope")     \
  X(kCharsetHebrew, 41571, "Hebrew")             \
  X(kCharsetGreek, 41572, "Greek")               \
  X(kCharsetRussian, 41573, "Russian")           \
  X(kCharsetTurkish, 41574, "Turkish")           \
  X(kCharsetThai, 41575, "Thai")                 \
  X(kCharsetVietnamese, 41576, "Vietnamese")

FWR_DECLARE_TEXTS(FWR_UI_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_VARIANTS)
FWR_DECLARE_TEXTS(FWR_UI_COMMON_DIALOG_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_COMMON_DIALOG_VARIANTS)
