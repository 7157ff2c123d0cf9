// The texts of GPS and voice guidance (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The guide's message when no voice prompt list could be built.
#define FWR_GPS_TEXTS(X) X(kCannotOpenSounds, 41215, "Невозможно открыть звуковые файлы.")

// Built-in texts that differ from their table entry: none.
#define FWR_GPS_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_GPS_TEXTS)
FWR_DECLARE_TEXTS(FWR_GPS_VARIANTS)
