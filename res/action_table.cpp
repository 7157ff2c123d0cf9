/*
 * Maps a user action code to what is needed to show it: a string id for its name, a UTF-16 text
 * held in the program, and two icon ids. It is all constant data, so there is no set-up call; a
 * reader indexes the array by code and gets one row. The include does more than supply the types:
 * a const array at namespace scope has internal linkage in C++ by default, and the header's extern
 * declaration is what lets other source files link to it. The texts are literals with static
 * lifetime, so a reader must not free them.
 */
#include "res/action_table.h"

#include "res/string_ids.h"

namespace res {

// The row's position is the action code and no field repeats it, so inserting or moving a row
// gives other codes the wrong name and icons. Code 27 yields the text for cancelling a route,
// large icon 388 and small icon 407. More rows than kActionCount will not compile, but fewer will,
// leaving a zero-filled tail with a null Fallback. Icons may be shared: rows 8 and 49 both use 392
// and 420. Name ids do not follow the code order, as the string table puts action 32 at 41467,
// between actions 9 and 10.
const ActionInfo kActionTable[kActionCount] = {
    {sid::kActNone, u"<Нет>", 0, 0},  // 0
    {sid::kActZoomIn, u"Увеличить масштаб", 404, 417},  // 1
    {sid::kActZoomOut, u"Уменьшить масштаб", 403, 416},  // 2
    {sid::kActPanUp, u"Сдвинуть карту вверх", 0, 0},  // 3
    {sid::kActPanDown, u"Сдвинуть карту вниз", 0, 0},  // 4
    {sid::kActPanLeft, u"Сдвинуть карту влево", 0, 0},  // 5
    {sid::kActPanRight, u"Сдвинуть карту вправо", 0, 0},  // 6
    {sid::kActFullScreen, u"Перейти в полный/обычный экран", 0, 0},  // 7
    {sid::kActFollowCentre, u"Вкл. сопровождение GPS \"В центре\"", 392, 420},  // 8
    {sid::kActFollowBottom, u"Вкл. сопровождение GPS \"Снизу\"", 0, 0},  // 9
    {sid::kActFollowPointer, u"Вкл. сопровождение GPS \"Указатель\"", 0, 0},  // 10
    {sid::kActFollowOff, u"Вкл. сопровождение GPS \"Отключено\"", 0, 0},  // 11
    {sid::kActGeneralSearch, u"Диалог \"Общий поиск\"", 393, 418},  // 12
    {sid::kActAddressSearch, u"Диалог \"Поиск по адресу\"", 0, 0},  // 13
    {sid::kActDatabaseSearch, u"Диалог \"Поиск по базе\"", 0, 0},  // 14
    {sid::kActBookmarkSearch, u"Диалог \"Поиск по закладке\"", 0, 0},  // 15
    {sid::kActHardKeySetup, u"Диалог \"Настройка аппаратных кнопок\"", 0, 0},  // 16
    {sid::kActFinishAtBookmark, u"Поставить финиш по закладке", 399, 415},  // 17
    {sid::kActStartAtBookmark, u"Поставить старт по закладке", 398, 414},  // 18
    {sid::kActFinishAtGps, u"Поставить финиш по GPS", 0, 0},  // 19
    {sid::kActStartAtGps, u"Поставить старт по GPS", 0, 0},  // 20
    {sid::kActCoordinateSearch, u"Диалог \"Поиск по координатам\"", 0, 0},  // 21
    {sid::kActRouteStreets, u"Диалог \"Улицы маршрута\"", 0, 0},  // 22
    {sid::kActTrafficPortSetup, u"Диалог \"Настройка порта радио-пробок\"", 0, 0},  // 23
    {sid::kActTrafficViewSetup, u"Диалог \"Настройка отображения радио-пробок\"", 0, 0},  // 24
    {sid::kActGuidanceSetup, u"Диалог \"Настройка сопровождения\"", 394, 419},  // 25
    {sid::kActGpsSetup, u"Диалог \"Настройки GPS\"", 0, 0},  // 26
    {sid::kActCancelRoute, u"Отменить маршрут", 388, 407},  // 27
    {sid::kActToggleTurnPanel, u"Показать/Скрыть панель поворота", 386, 409},  // 28
    {sid::kActToggleScaleBarPanel, u"Показать/Скрыть панель линейки масштаба", 387, 408},  // 29
    {sid::kActMainMenu, u"Вызвать основное меню", 391, 411},  // 30
    {sid::kActChooseFinish, u"Выбрать вариант финиша", 390, 406},  // 31
    {sid::kActToggleFollowBottom, u"Вкл./выкл. сопровождение GPS \"Снизу\"", 389, 410},  // 32
    {sid::kActToggleGpsGaugePanel, u"Показать/Скрыть панель шкалы GPS", 0, 0},  // 33
    {sid::kActToggleZoomPanel, u"Показать/Скрыть панель текущего масштаба", 0, 0},  // 34
    {sid::kActToggleHelpPanel, u"Показать/Скрыть панель справки", 0, 0},  // 35
    {sid::kActToggleSoftButtons, u"Показать/Скрыть программные кнопки", 0, 0},  // 36
    {sid::kActToggleAllPanels, u"Показать/Скрыть все панели", 0, 0},  // 37
    {sid::kActChooseStart, u"Выбрать вариант старта", 412, 413},  // 38
    {sid::kActExit, u"Выйти из программы", 400, 423},  // 39
    {sid::kActHelp, u"Вызов справочной системы", 401, 424},  // 40
    {sid::kActSetBookmark, u"Поставить закладку", 395, 425},  // 41
    {sid::kActStartOnMap, u"Поставить старт по карте", 396, 422},  // 42
    {sid::kActFinishOnMap, u"Поставить финишь по карте", 397, 421},  // 43
    {sid::kActMinimize, u"Свернуть программу", 402, 426},  // 44
    {sid::kActInterfaceViewDialog, u"Диалог \"Вид интерфейса\"", 433, 434},  // 45
    {sid::kActSwitchInterfaceView, u"Переключить вид интерфейса", 0, 0},  // 46
    {sid::kActEditRoadGraph, u"Редактирование маршрутной сети", 429, 428},  // 47
    {sid::kActCutMapFragment, u"Вырезать фрагмент карты", 430, 431},  // 48
    {sid::kActToggleFollowCentre, u"Вкл./выкл. сопровождение GPS \"В центре\"", 392, 420},  // 49
    {sid::kActToggleFollowLow, u"Вкл./выкл. сопровождение GPS \"Внизу\"", 389, 410},  // 50
    {sid::kActToggleFollowPointer, u"Вкл./выкл. сопровождение GPS \"Указатель\"", 0, 0},  // 51
    {sid::kActSwitchFollowMode, u"Переключить режим сопровождения", 0, 0},  // 52
    {sid::kActSaveRoute, u"Сохранить маршрут", 0, 0},  // 53
    {sid::kActToggleAutoZoom, u"Вкл./выкл. режим автоматического масштабирования", 0, 0},  // 54
    {sid::kActToggleMyRoutes, u"Вкл./выкл. режим \"Мои Маршруты/Линейка\"", 518, 519},  // 55
    {sid::kActShowWholeRoute, u"Показать весь маршрут", 0, 0},  // 56
    {sid::kActBookmarkHere, u"Поставить закладку по текущему GPS или по центру карты", 0, 0},  // 57
    {sid::kActReopenGps, u"Переоткрыть порт GPS", 537, 538},  // 58
    {sid::kActShowPanelsForSetup, u"Показать все панели для настройки", 0, 0},  // 59
};

}  // namespace res
