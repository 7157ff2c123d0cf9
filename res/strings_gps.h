// The texts of GPS and voice guidance (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// None yet.
#define FWR_GPS_TEXTS(X)
#define FWR_GPS_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_GPS_TEXTS)
FWR_DECLARE_TEXTS(FWR_GPS_VARIANTS)
