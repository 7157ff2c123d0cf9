// The texts of core services (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// Files and messages; kError is the caption of the error boxes.
#define FWR_CORE_TEXTS(X) \
  X(kCannotOpenForWrite, 41249, "Невозможно открыть файл '%s' для записи") \
  X(kCannotOpenFile, 41250, "Невозможно открыть файл %s") \
  X(kCannotWriteFile, 41251, "Нельзя записать файл") \
  X(kCannotSeek, 41252, "Нельзя  переместить позицию в файле") \
  X(kError, 41253, "Ошибка") \
  X(kSettingsNotSaved, 41900, "Настройки не сохранены: нельзя записать файл %s")

// Built-in texts that differ from their table entry: 41250 as shown when a
// file is patched in place ends with a blank.
#define FWR_CORE_VARIANTS(X) X(kCannotOpenFileAt, 41250, "Нельзя открыть файл %s ")

FWR_DECLARE_TEXTS(FWR_CORE_TEXTS)
FWR_DECLARE_TEXTS(FWR_CORE_VARIANTS)
