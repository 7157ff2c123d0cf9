// The texts of search and bookmarks (see res/text_entry.h).
#pragma once

#include "platform/text/wintypes.h"
#include "res/text_entry.h"

// The bookmark file's load and save (each with a leading and a trailing
// blank), the bookmark commands, the searches' messages, the caption of the
// warnings, the kinds the general search puts after its hits, and the
// coordinate search's refusal.
#define FWR_SEARCH_TEXTS(X)                                               \
  X(kCannotSaveBookmarks, 41204, " Невозможно сохранить файл закладок ") \
  X(kNoObjectChosen, 41213, "Отсутствует выбранный объект.")              \
  X(kCannotAddBookmark, 41233, "Невозможно добавить закладку")            \
  X(kCannotLoadBookmarks, 41240, " Невозможно загрузить файл закладок ") \
  X(kBookmarkHitSuffix, 41277, " ( закладки )")                           \
  X(kAddressKind, 41278, "адрес")                                         \
  X(kAttention, 41279, "Внимание")                                         \
  X(kNoSearchText, 41280, "Отсутствует строка для поиска")                \
  X(kNoStreetChosen, 41281, "Отсутствует выбранная улица")                \
  X(kRefusedBookmarksKept, 41901, "Файл закладок, который не удалось загрузить, сохранен как %s") \
  X(kBadCoordinates, 41910,                                                                          \
    "Неверные координаты: широта не больше 90 градусов, долгота не больше 180, минуты меньше 60, "   \
    "секунды не больше 60, точка в пределах карты")

// The search and bookmark dialogs: their messages (41209 with a trailing
// blank), the criterion's bookmark name when none is chosen, and the sound
// list's first line (with a leading blank).
#define FWR_SEARCH_DIALOG_TEXTS(X)                                        \
  X(kNoBookmarkChosenForArea, 41209, "Вы не выбрали закладку ")           \
  X(kBookmarkNotAdded, 41212, "Невозможно добавить закладку")             \
  X(kNoTableChosen, 41214, "Отсутствует выбранная база")                  \
  X(kBookmarkNotChosen, 41282, "Не выбрана")                              \
  X(kNoSound, 41303, " нет звука")                                        \
  X(kBadSoundName, 41920, "Имя звука не может содержать \\, / или .. и должно быть короче 76 знаков")

// Built-in texts that differ from their table entry: none.
#define FWR_SEARCH_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_SEARCH_TEXTS)
FWR_DECLARE_TEXTS(FWR_SEARCH_VARIANTS)
FWR_DECLARE_TEXTS(FWR_SEARCH_DIALOG_TEXTS)
