// Built-in texts that code passes together with a string id; shown only when
// the string table lacks the id.
#pragma once

#include "platform/text/wintypes.h"

namespace fallback {

// Holds the Russian wording of error messages, position labels, map marks, tooltips and menu items
// as plain constants, without any logic. The number after a text is the string id it belongs with,
// so a caller has to pass the text and the id of the same line together. Texts with %s or %3d are
// format strings, and the arguments must match them in number, order and type. The tooltips form
// one array in which the index gives the id. The u literals can initialise these arrays only
// because WCHAR is char16_t here.
inline constexpr WCHAR kCannotOpenForWrite[] = u"Невозможно открыть файл '%s' для записи";  // 41249
inline constexpr WCHAR kCannotOpenFile[] = u"Невозможно открыть файл %s";                 // 41250
// Shares id 41250 with kCannotOpenFile, so one table entry stands in for both and the two wordings
// differ only as fallbacks. Both take a single %s and so fit the same entry.
inline constexpr WCHAR kCannotOpenFileAt[] = u"Нельзя открыть файл %s ";                  // 41250, patching a file
inline constexpr WCHAR kCannotWriteFile[] = u"Нельзя записать файл";                      // 41251
inline constexpr WCHAR kCannotSeek[] = u"Нельзя  переместить позицию в файле";            // 41252
inline constexpr WCHAR kError[] = u"Ошибка";                                              // 41253

inline constexpr WCHAR kMissingLayer[] = u"Отсутствует слой: %s";  // 41216
inline constexpr WCHAR kCannotOpenDatabase[] = u"Невозможно открыть базу данных";  // 41219
inline constexpr WCHAR kCannotOpenLayerLinks[] = u"Невозможно открыть файл связи слоев с базами данных";  // 41220
inline constexpr WCHAR kCannotOpenBookmarks[] = u"Невозможно открыть файл закладок";  // 41221
inline constexpr WCHAR kCannotOpenRouteNet[] = u"Невозможно открыть файл с маршрутной сетью";  // 41222
inline constexpr WCHAR kCannotUseNavigation[] = u"Невозможно использовать Навигацию";  // 41223
inline constexpr WCHAR kCannotUseGuidance[] = u"Невозможно использовать Сопровождение";  // 41224
inline constexpr WCHAR kCannotLoadMap[] = u"Невозможно загрузить карту";  // 41225
// The file name fills the first %s and the table name the second. Swapped arguments would still
// format, but the message would name the wrong things, so a table entry for 41226 must keep this
// order too.
inline constexpr WCHAR kMissingTable[] = u"Загрузка файла '%s'\nВ базе данных отсутствует таблица %s";  // 41226
inline constexpr WCHAR kCannotSaveDisplay[] = u"Невозможно сохранить настройки отображения";  // 41228
inline constexpr WCHAR kCannotLoadTable[] = u"Невозможно загрузить таблицу %s";  // 41229
inline constexpr WCHAR kTooManyTables[] = u"Превышен предел таблиц нельзя открыть таблицу %s";  // 41231
// The leading space belongs to the text, so it can directly follow another one.
inline constexpr WCHAR kNoData[] = u" - нет данных";  // 41548
inline constexpr WCHAR kLongitude[] = u"Долг.";  // 41549
inline constexpr WCHAR kLatitude[] = u"Шир.";  // 41550
inline constexpr WCHAR kDegrees[] = u"гр.";  // 41551
inline constexpr WCHAR kMinutes[] = u"мин.";  // 41552
inline constexpr WCHAR kSeconds[] = u"сек.";  // 41553
inline constexpr WCHAR kBookmarkCaption[] = u" Закладка";  // 41567
inline constexpr WCHAR kWaitingForGps[] = u"Ожидание данных от GPS приемника";  // 41269
inline constexpr WCHAR kCannotOpenGps[] = u"Невозможно открыть GPS приемник";  // 41577
inline constexpr WCHAR kNoSign[] = u"нет знака";  // 41300
inline constexpr WCHAR kCircleSign[] = u"круг";  // 41301
inline constexpr WCHAR kFlagSign[] = u"флаг";  // 41302
// The five scope texts have consecutive ids, 41272 to 41276, in the order of the constants.
inline constexpr WCHAR kScopeWholeMap[] = u"По всей карте без ограничений";  // 41272
inline constexpr WCHAR kScopeWindow[] = u"В видимой части окна карты";  // 41273
inline constexpr WCHAR kScopeCentre[] = u"В окрестности центра окна";  // 41274
inline constexpr WCHAR kScopeBookmark[] = u"В окрестноти закладки";  // 41275
inline constexpr WCHAR kScopeRoute[] = u"В окрестности маршрута";  // 41276
inline constexpr WCHAR kObjectNotFound[] = u"Объект не найден";  // 41232
inline constexpr WCHAR kReplayEnded[] = u"Закончено проигрывание GPS";  // 41261
inline constexpr WCHAR kGpsSwitchOnFailed[] = u"Ошибка включения GPS";  // 41262
inline constexpr WCHAR kGpsReceiverMode[] = u"Режим GPS приемника";  // 41263
inline constexpr WCHAR kCannotSaveRouteNet[] = u"Невозможно сохранить изменения маршрутной сети";  // 41235
inline constexpr WCHAR kFinishMark[] = u"Финиш";  // 41546
// Worded like kTapStart but under its own id, 41547 against 41537, so the string table can word
// the mark and the menu item differently. kFinishMark and kTapFinish are split the same way, 41546
// and 41538.
inline constexpr WCHAR kStartMark[] = u"Старт";  // 41547
// The name of a via point's mark, with its number (no string of its own).
inline constexpr char16_t kViaPointName[] = u"Точка маршр. %3d";
inline constexpr WCHAR kStartAtGps[] = u"Старт: GPS";  // 41517
inline constexpr WCHAR kFinishAtGps[] = u"Финиш: GPS";  // 41518

// The command-bar tooltips, 41523 to 41533 in order.
inline constexpr const WCHAR* kCommandBarTips[] = {
    u"Вызвать меню",
    u"Вырезать фрагмент",
    u"Редактирование ребра маршрутной сети",
    u"Поставить закладку",
    u"Увеличить масштаб",
    u"Уменьшить масштаб",
    u"Вызвать диалог 'Общий поиск'",
    u"Задание точки старта по карте",
    u"Задание точки финиша по карте",
    u"Проложить маршрут",
    u"Вызвать диалог 'Вид'",
};

// Items of the tap-and-hold menu.
inline constexpr WCHAR kTapObjectInfo[] = u"Справка...";  // 41534
// Id 41524 is also entry 1 of kCommandBarTips (41523 + 1), so one table string serves both the
// menu item and the tooltip. Keep the two fallbacks equal.
inline constexpr WCHAR kTapCutFragment[] = u"Вырезать фрагмент";  // 41524
inline constexpr WCHAR kTapGeneralSearch[] = u"Общий поиск...";  // 41535
// Entry 3 of kCommandBarTips has the same wording but id 41523 + 3 = 41526, so the two are
// separate strings in the table.
inline constexpr WCHAR kTapSetBookmark[] = u"Поставить закладку";  // 41536
inline constexpr WCHAR kTapStart[] = u"Старт";  // 41537
inline constexpr WCHAR kTapFinish[] = u"Финиш";  // 41538
inline constexpr WCHAR kTapEditEdge[] = u"Редактирование";  // 41539
inline constexpr WCHAR kTapGpsSetup[] = u"Настройка GPS...";  // 41540
inline constexpr WCHAR kTapGuidance[] = u"Сопровождение...";  // 41541
inline constexpr WCHAR kTapView[] = u"Вид...";  // 41542
inline constexpr WCHAR kTapHardKeys[] = u"Аппаратные кнопки...";  // 41543
inline constexpr WCHAR kTapMinimise[] = u"Свернуть";  // 41544
inline constexpr WCHAR kTapExit[] = u"Выход";  // 41545

// The spaces at both ends are part of this text and of the next one.
inline constexpr WCHAR kOffRoute[] = u" УХОД ";  // 41298
inline constexpr WCHAR kEndOfRoute[] = u" КОНЕЦ МАРШРУТА ";  // 41299
// Interface text without a string id.
inline constexpr WCHAR kAddressPrefix[] = u"Адрес: ";

}  // namespace fallback
