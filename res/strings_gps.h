// The texts of GPS and voice guidance (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The receiver's messages when its replay file, its port (two blanks before
// "COM") or its record file cannot be opened, and its counters; the guide's
// message when no voice prompt list could be built; the GPS settings'
// refusals of a record name (a trailing blank) and their question before a
// record file is replaced; the two kinds of position mark; the objects
// dialog's refusal of a position text that does not fit.
#define FWR_GPS_TEXTS(X)                                                                          \
  X(kRecordNeedsLog, 41205, "Файл для записи должен иметь расширение '.log' ")                    \
  X(kSameLogNames, 41206, "Совпадают имена файлов для записи и воспроизведения.")                 \
  X(kCannotOpenSounds, 41215, "Невозможно открыть звуковые файлы.")                               \
  X(kCannotOpenReplay, 41236, "Невозможно открыть %s")                                            \
  X(kCannotOpenGpsPort, 41237, "Невозможно открыть GPS порт  COM%d")                              \
  X(kCannotOpenGpsLog, 41238, "Невозможно открыть log файл %s")                                   \
  X(kGpsCounters, 41254, "Принято байт %ld\nРазобрано комманд %ld\nКол спутников %ld")           \
  X(kReplaceRecordFile, 41289, "Файл для записи существует. Вы хотите перезаписать этот файл?")  \
  X(kMarkArrow, 41451, "Стрелка")                                                                 \
  X(kMarkCar, 41452, "Машинка")                                                                   \
  X(kRecordNameTooLong, 41947, "Имя файла для записи длиннее 251 символа")                        \
  X(kPositionTooLong, 41948, "Строка объекта с координатами длиннее 1023 байт; строка не изменена")

// Built-in texts that differ from their table entry: none.
#define FWR_GPS_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_GPS_TEXTS)
FWR_DECLARE_TEXTS(FWR_GPS_VARIANTS)
