// The texts of the interface (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

// The names of the cursor keys and Enter in the key bindings and the
// columns of the key-binding dialog. The action
// names are table entries of res/strings_ui.cpp, reached with their built-in texts
// through res/action_table.cpp.
#define FWR_UI_TEXTS(X) \
  X(kKeyLeft, 41554, "Курсор влево") \
  X(kKeyRight, 41555, "Курсор вправо") \
  X(kKeyUp, 41556, "Курсор вверх") \
  X(kKeyDown, 41557, "Курсор вниз") \
  X(kKeyEnter, 41558, "Enter") \
  X(kColumnKey, 41559, "Кнопка") \
  X(kColumnAction, 41560, "Функция")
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

// The layer dialogs, the language sets and the interface elements.
#define FWR_UI_LAYER_TEXTS(X)                                                                   \
  X(kUiElementDialog, 41453, "Диалог")                                                          \
  X(kUiElementHelp, 41454, "Справка")                                                           \
  X(kUiElementMainWindow, 41455, "Главное Окно")                                                \
  X(kLangSetRussian, 41513, "Русский")                                                          \
  X(kLangSetHebrew, 41514, "Иврит")                                                             \
  X(kLangSetBaltic, 41515, "Прибалтика")                                                        \
  X(kOutlineSolid, 41290, "Сплошной")                                                           \
  X(kOutlineDashed, 41291, "Пунктир")                                                           \
  X(kOutlineNone, 41962, "Нет")                                                                 \
  X(kFillNone, 41292, "Отменена")                                                               \
  X(kFillSolid, 41293, "Сплошная")                                                              \
  X(kFillWater, 41294, "Вода")                                                                  \
  X(kFillTrees, 41295, "Деревья")                                                               \
  X(kFillBricks, 41296, "Кирпичи")                                                              \
  X(kFillSand, 41297, "Песок")                                                                  \
  X(kAskDeleteLayerFiles, 41960, "Удалить файлы слоя '%s' совсем?")                           \
  X(kCannotDeleteLayerFiles, 41961, "Не удалось удалить файлы слоя '%s'")

// The automatic scale's checks.
#define FWR_UI_AUTOSCALE_TEXTS(X)                                                   \
  X(kSpeedsMustRise, 41450, "Значения скорости должны идти в возрастающем порядке") \
  X(kScaleMustBePositive, 41975, "Масштаб должен быть больше нуля")

// The interface view's screen modes (the soft-button list's column is kColumnKey).
#define FWR_UI_VIEW_TEXTS(X)                           \
  X(kScreenModeStandard, 41561, "Стандартный")         \
  X(kScreenModeButtons, 41562, "Полноэкранный с кнопками") \
  X(kScreenModeFull, 41563, "Полноэкранный без кнопок")

FWR_DECLARE_TEXTS(FWR_UI_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_VARIANTS)
FWR_DECLARE_TEXTS(FWR_UI_COMMON_DIALOG_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_COMMON_DIALOG_VARIANTS)
FWR_DECLARE_TEXTS(FWR_UI_LAYER_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_AUTOSCALE_TEXTS)
FWR_DECLARE_TEXTS(FWR_UI_VIEW_TEXTS)
