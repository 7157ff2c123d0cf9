// The texts of GPS and voice guidance (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The receiver's messages when its replay file, its port (two blanks before
// "COM") or its record file cannot be opened, and its counters; the guide's
// message when no voice prompt list could be built.
#define FWR_GPS_TEXTS(X)                                                                  \
  X(kCannotOpenReplay, 41236, "Невозможно открыть %s")                                    \
  X(kCannotOpenGpsPort, 41237, "Невозможно открыть GPS порт  COM%d")                      \
  X(kCannotOpenGpsLog, 41238, "Невозможно открыть log файл %s")                           \
  X(kGpsCounters, 41254, "Принято байт %ld\nРазобрано комманд %ld\nКол спутников %ld") \
  X(kCannotOpenSounds, 41215, "Невозможно открыть звуковые файлы.")

// Built-in texts that differ from their table entry: none.
#define FWR_GPS_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_GPS_TEXTS)
FWR_DECLARE_TEXTS(FWR_GPS_VARIANTS)
