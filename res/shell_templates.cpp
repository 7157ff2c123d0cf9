// Menu 128 and accelerators 128 as templates of the class library.
#include <iterator>

#include "platform/fw/templates.h"
#include "platform/wm/winuser.h"
#include "res/command_ids.h"
#include "res/shell_resources.h"

namespace {

using namespace cmd;

// Describes the main frame's menu bar and its single shortcut as constant data and hands both out
// as resource items. The menu is one flat list in which nesting is expressed only by flags, so the
// order of the rows is its structure. Each list is wrapped in a descriptor with its length, and
// the resource table points at the descriptors. GetShellTemplates is the only way to this data
// from outside. A popup row opens a level whose items follow it directly; its id is 0 because it
// sends no command.
constexpr UINT P = MF_POPUP;
// Marks the last row of a level; the next row belongs to the level above. After kStartGps with E,
// "Финиш" is again an item of "Путь". If E is lost or misplaced when rows are added or moved, the
// following rows land in the wrong menu. The E on kHelp ends the bar itself.
constexpr UINT E = MF_END;
// MF_STRING is zero, so S only makes plain rows readable and S | E equals E.
constexpr UINT S = MF_STRING;
// Separator rows have id 0 and a null text, so code that walks the list must not read their text
// unchecked.
constexpr UINT SEP = MF_SEPARATOR;

// The menu bar of the main frame. The first drop-down is the one the main
// menu action opens.
constexpr MENUTEMPLATEITEM kMainMenuItems[] = {
    {P, 0, "Меню"},
    {S, kOpenMapSet, "Открыть карту..."},
    {S, kViewDialog, "Вид..."},
    {S, kMinimise, "Свернуть"},
    {SEP, 0, nullptr},
    {S, kAppAbout, "О программе..."},
    {S | E, kAppExit, "Выход"},

    {P, 0, "Поиск"},
    {S, kAddressSearch, "Адресный поиск..."},
    {S, kDatabaseSearch, "Поиск в базе..."},
    {S, kBookmarkSearch, "Поиск по закладке..."},
    {S, kCoordSearch, "Поиск по координатам..."},
    {S, kGeneralSearch, "Общий поиск..."},
    {SEP, 0, nullptr},
    {S | E, kClearMarks, "Снять выделение"},

    {P, 0, "Масштаб"},
    {S, kZoomIn, "Увеличить масштаб"},
    {S, kZoomOut, "Уменьшить масштаб"},
    {SEP, 0, nullptr},
    {S, kFirstZoomStep + 0, "0.05"},
    {S, kFirstZoomStep + 1, "0.1"},
    {S, kFirstZoomStep + 2, "0.25"},
    {S, kFirstZoomStep + 3, "0.5"},
    {S, kFirstZoomStep + 4, "1"},
    {S, kFirstZoomStep + 5, "2"},
    {S, kFirstZoomStep + 6, "4"},
    {S, kFirstZoomStep + 7, "8"},
    {S, kFirstZoomStep + 8, "16"},
    {S, kFirstZoomStep + 9, "32"},
    {S, kFirstZoomStep + 10, "64"},
    {S, kFirstZoomStep + 11, "128"},
    {S | E, kFirstZoomStep + 12, "256"},

    {P, 0, "Путь"},
    {P, 0, "Старт"},
    {S, kStartAddress, "Адрес..."},
    {S, kStartObject, "Объект..."},
    {S, kStartBookmark, "Закладка..."},
    {S, kStartCoords, "Координаты..."},
    {S, kStartAtTap, "Карта"},
    {S | E, kStartGps, "GPS"},
    {P, 0, "Финиш"},
    {S, kFinishAddress, "Адрес..."},
    {S, kFinishObject, "Объект..."},
    {S, kFinishBookmark, "Закладка..."},
    {S, kFinishCoords, "Координаты..."},
    {S, kFinishAtTap, "Карта"},
    {S | E, kFinishGps, "GPS"},
    {S, kNewRoute, "Новый маршрут..."},
    {S, kCurrentRoute, "Текущий маршрут..."},
    {S, kChooseRoute, "Выбор..."},
    {S, kRecordRoute, "Запись..."},
    {S, kReverseRoute, "Обратно"},
    {S, kDeleteRoute, "Отмена"},
    {SEP, 0, nullptr},
    {P, 0, "Просмотр"},
    {S, kShowWholeRoute, "Показать весь"},
    {S | E, kRouteStreets, "Улицы"},
    {P, 0, "Критерий"},
    {S, kCostDistance, "Расстояние"},
    {S, kCostDayTime, "Время (днем)"},
    {S | E, kCostNightTime, "Время(ночью)"},
    {P, 0, "Вид транспорта"},
    {S, kVehicleCar, "Обычный"},
    {S, kVehicleTruck, "Грузовой а/т"},
    {S | E, kVehicleSpecial, "Спецтранспорт"},
    {S, kAvoidJams, "Пробки"},
    {P, 0, "Радио пробки"},
    {S, kJamDisplay, "Отображение..."},
    {S | E, kTrafficPort, "Настройка порта..."},
    {SEP, 0, nullptr},
    {S, kEditEdge, "Редактирование"},
    {S | E, kRouteNetDisplay, "Отображение..."},

    {P, 0, "Мои Маршруты"},
    {S, kMyRoutes, "Редактирование..."},
    {S | E, kMyRoutesDisplay, "Настройка..."},

    {P, 0, "Настройка"},
    {P, 0, "Карта"},
    {S, kLayers, "Слои..."},
    {S, kMarkedObjects, "Выделенные объекты..."},
    {S, kBookmarkStyle, "Закладки..."},
    {S, kAddLayer, "Добавить слой..."},
    {S | E, kDeleteLayer, "Удалить слой..."},
    {P, 0, "GPS"},
    {S, kGpsOnOff, "GPS"},
    {S, kGpsCorrection, "Корректировка"},
    {S, kGpsInfo, "Информация GPS..."},
    {S, kGpsSetup, "Настройка GPS..."},
    {S, kGpsMarker, "Знак GPS..."},
    {S, kGuidanceSettings, "Сопровождение..."},
    {S | E, kAutoScale, "Авт. масштаб..."},
    {SEP, 0, nullptr},
    {S, kPanelZoom, "Панель текущего масштаба..."},
    {S, kPanelScaleBar, "Панель линейки масштаба..."},
    {S, kPanelTurn, "Панель поворота..."},
    {S, kPanelGpsGauge, "Панель шкалы GPS..."},
    {S, kPanelHelp, "Панель справки..."},
    {S, kPanelBookmark, "Панель закладки ..."},
    {SEP, 0, nullptr},
    {S, kBackgroundColour, "Цвет фона карты..."},
    {S, kHardKeys, "Аппаратные кнопки... "},
    {S, kLangFonts, "Языковой набор и шрифты..."},
    {S | E, kCreateShortcuts, "Создать ярлыки"},

    {S | E, kHelp, "Помощь"},
};
// The length counts rows of all levels, popups and separators included, not just the seven entries
// of the bar.
constexpr MENUTEMPLATE kMainMenu{kMainMenuItems, std::size(kMainMenuItems)};

// Only the centring key: new and open would replace the map set without a
// way to pick one.
constexpr ACCEL kMainAccelEntries[] = {
    {FVIRTKEY | FCONTROL, 'C', static_cast<WORD>(kCentreMap)},
};
// With FVIRTKEY the key is a virtual-key code, which for letters is the capital, hence 'C' for
// Ctrl+C.
constexpr AcceleratorTable kMainAccel{kMainAccelEntries, std::size(kMainAccelEntries)};

// Both items may use 128 because the kind tells them apart. The sizes are those of the
// descriptors, not of the rows behind them.
constexpr ResourceItem kTemplates[] = {
    {ResKind::Menu, 128, &kMainMenu, sizeof kMainMenu},
    {ResKind::Accel, 128, &kMainAccel, sizeof kMainAccel},
};

}  // namespace

// Returns the table itself, not a copy; it has static storage, so the pointer stays valid and must
// not be freed.
const ResourceItem* GetShellTemplates(std::size_t* count) {
  // A caller that needs no count may pass null; otherwise it receives 2 here.
  if (count != nullptr) *count = std::size(kTemplates);
  return kTemplates;
}
