// The dialog templates of routing and traffic: 161 the route's streets, 162
// a road-graph edge, 340 the traffic display, 342 the traffic receiver's
// port, 435 the route network's display, 436 the saved routes, 455 a route's
// points, 506 the user's own routes, 507 one of them, 508 their display.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/ctl_updown.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// Placed at the top-left of the main window (the dialog moves itself).
constexpr DWORD kPlaced = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Without LBS_SORT the rows keep the order in which they were added, which the street list and the
// point lists need. LBS_NOTIFY reports selections and double clicks to the dialog, and
// LBS_NOINTEGRALHEIGHT keeps the exact height even if the last row is cut.
constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT;
// LB_ADDSTRING places each row by its text, so a row number says nothing about the order of
// adding. Use the index the call returns, or item data, to find the record behind a row.
constexpr DWORD kSortedList = kList | LBS_SORT;
// ES_AUTOHSCROLL lets the text run on past the width of the box. The style does not limit input to
// digits, so number fields can hold other text when they are read.
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses this button from any control that does not handle the key itself. A dialog should
// have at most one.
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// As an owner-drawn button it shows only what the dialog paints on WM_DRAWITEM.
constexpr DWORD kSwatch = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
// Unlike the style of the same kind in the GPS dialogs, this one lacks UDS_NOTHOUSANDS: from 1000
// on, a separator appears in the buddy's text. An item that may reach such values adds the flag
// itself, as 1227 in the traffic display does.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr DWORD kDropList = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
// Shared by the labels and frames that code does not address. A lookup by this id cannot single
// out one of them, so a label whose text must change at run time needs its own id.
constexpr int kNoId = 0xFFFF;

// 161: the route's streets and turns (two blanks in the caption).
constexpr DialogItemTemplate kStreetsItems[] = {
    {1134, "LISTBOX", "", kList, 0, 4, 4, 200, 164},
    {1000, "BUTTON", "Показать на карте", kButton, 0, 4, 172, 200, 22},
};
// The list is unsorted, so the streets stay in the order in which they are added. There is no
// button with id 1 or 2: the dialog is left by Esc or the close box, both of which send IDCANCEL.
constexpr DialogTemplate kStreetsDialog{"Улицы  маршрута", kPlaced, 0, 0, 0, 208, 198, nullptr, 0, kStreetsItems,
                                        std::size(kStreetsItems)};

// 162: one edge in both directions. Flag bit 2 closes the edge to lorries,
// as the route search reads it: the lorry boxes say so.
constexpr DialogItemTemplate kEdgeItems[] = {
    {kNoId, "STATIC", "Прямо:", kLabel, 0, 4, 4, 100, 16},
    {1135, "BUTTON", "    проезд", kCheck, 0, 4, 20, 108, 20},
    {1136, "BUTTON", "    пробка", kCheck, 0, 116, 20, 112, 20},
    {kNoId, "STATIC", "Закрыто для:", kLabel, 0, 4, 44, 92, 16},
    {1189, "BUTTON", "груз.трансп.", kCheck, 0, 100, 42, 128, 20},
    {kNoId, "STATIC", "Обратно:", kLabel, 0, 4, 68, 100, 16},
    {1138, "BUTTON", "    проезд", kCheck, 0, 4, 84, 108, 20},
    {1139, "BUTTON", "    пробка", kCheck, 0, 116, 84, 112, 20},
    {kNoId, "STATIC", "Закрыто для:", kLabel, 0, 4, 108, 92, 16},
    {1190, "BUTTON", "груз.трансп.", kCheck, 0, 100, 106, 128, 20},
    {kNoId, "STATIC", "cкор.", kLabel, 0, 4, 134, 60, 16},
    {kNoId, "STATIC", "днем", kLabel, 0, 68, 134, 76, 16},
    {kNoId, "STATIC", "ночью", kLabel, 0, 148, 134, 80, 16},
    {kNoId, "STATIC", "Прямо:", kLabel, 0, 4, 154, 60, 16},
    {1191, "EDIT", "", kEdit, 0, 68, 152, 76, 22},
    {1193, "EDIT", "", kEdit, 0, 148, 152, 76, 22},
    {kNoId, "STATIC", "Обратно:", kLabel, 0, 4, 180, 60, 16},
    {1192, "EDIT", "", kEdit, 0, 68, 178, 76, 22},
    {1194, "EDIT", "", kEdit, 0, 148, 178, 76, 22},
    {1, "BUTTON", "Сохранить", kDefault, 0, 76, 208, 80, 22},
};
// The speed ids run down the columns while the items run along the rows: 1191 and 1192 are the day
// speeds forward and back, 1193 and 1194 the night speeds. Night speed forward is thus 1193, not
// 1192. Keep this in mind when matching boxes to fields. The only button saves; leaving without
// saving goes through Esc or the close box.
constexpr DialogTemplate kEdgeDialog{"Ребро", kModal, 0, 0, 0, 232, 236, nullptr, 0, kEdgeItems,
                                     std::size(kEdgeItems)};

// 340: how the traffic jams are shown and used.
constexpr DialogItemTemplate kJamItems[] = {
    {kNoId, "BUTTON", "Показывать", kGroup, 0, 4, 4, 224, 48},
    {1204, "BUTTON", "В центр", kCheck, 0, 12, 24, 100, 20},
    {1205, "BUTTON", "Из центра", kCheck, 0, 116, 24, 104, 20},
    {kNoId, "STATIC", "Затруднения:", kLabel, 0, 4, 62, 120, 16},
    {1223, "BUTTON", "", kSwatch, 0, 128, 58, 40, 22},
    {kNoId, "STATIC", "Пробки: ", kLabel, 0, 4, 88, 120, 16},
    {1224, "BUTTON", "", kSwatch, 0, 128, 84, 40, 22},
    {kNoId, "STATIC", "Толщина: ", kLabel, 0, 4, 114, 120, 16},
    {1225, "EDIT", "", kEdit, 0, 128, 110, 60, 22},
    {1226, "msctls_updown32", "", kSpin, 0, 188, 110, 16, 22},
    {1206, "BUTTON", "Учитывать", kCheck, 0, 4, 138, 200, 20},
    {kNoId, "STATIC", "Период действия:", kLabel, 0, 4, 166, 120, 16},
    {1228, "EDIT", "", kEdit, 0, 128, 162, 60, 22},
    {1227, "msctls_updown32", "", kSpin | UDS_NOTHOUSANDS, 0, 188, 162, 16, 22},
    {kNoId, "STATIC", "мин.", kLabel, 0, 196, 166, 32, 16},
    {1, "BUTTON", "OK", kDefault, 0, 40, 194, 72, 22},
    {2, "BUTTON", "Отмена", kButton, 0, 120, 194, 72, 22},
};
// The line width pairs edit 1225 with up-down 1226, but the period has them the other way round:
// 1228 is the edit and 1227 the up-down. Once joined to its buddy, UDS_ALIGNRIGHT moves the
// up-down inside the edit's right edge at 128 + 60 = 188, which leaves the minutes label at 196
// uncovered.
constexpr DialogTemplate kJamDialog{"Отображение", kModal, 0, 0, 0, 232, 222, nullptr, 0, kJamItems,
                                    std::size(kJamItems)};

// 342: the traffic receiver's port.
constexpr DialogItemTemplate kPortItems[] = {
    {1220, "BUTTON", "Включение УПИ", kCheck, 0, 4, 4, 224, 20},
    {kNoId, "STATIC", "Порт:", kLabel, 0, 4, 34, 80, 16},
    {1221, "COMBOBOX", "", kDropList, 0, 88, 30, 140, 140},
    {kNoId, "STATIC", "Скорость:", kLabel, 0, 4, 62, 80, 16},
    {1222, "COMBOBOX", "", kDropList, 0, 88, 58, 140, 140},
    {1, "BUTTON", "OK", kDefault, 0, 40, 92, 72, 22},
    {2, "BUTTON", "Отмена", kButton, 0, 120, 92, 72, 22},
};
// The combo boxes are given a height of 140 in a dialog only 120 high. That is the size of the
// opened list, which is a window of its own and is not clipped by the dialog.
constexpr DialogTemplate kPortDialog{"Настройка порта УПИ", kModal, 0, 0, 0, 232, 120, nullptr, 0, kPortItems,
                                     std::size(kPortItems)};

// 435: how the route network and the route are drawn (two labels with a
// Latin "c").
constexpr DialogItemTemplate kNetItems[] = {
    {kNoId, "STATIC", "Ребро:", kLabel, 0, 4, 8, 116, 16},
    {1256, "BUTTON", "", kSwatch, 0, 124, 4, 40, 22},
    {1257, "EDIT", "", kEdit, 0, 168, 4, 44, 22},
    {1258, "msctls_updown32", "", kSpin, 0, 212, 4, 16, 22},
    {kNoId, "STATIC", "Ребро c пробкой:", kLabel, 0, 4, 34, 116, 16},
    {1259, "BUTTON", "", kSwatch, 0, 124, 30, 40, 22},
    {1260, "EDIT", "", kEdit, 0, 168, 30, 44, 22},
    {1261, "msctls_updown32", "", kSpin, 0, 212, 30, 16, 22},
    {kNoId, "STATIC", "Выделенное ребро:", kLabel, 0, 4, 60, 116, 16},
    {1262, "BUTTON", "", kSwatch, 0, 124, 56, 40, 22},
    {1263, "EDIT", "", kEdit, 0, 168, 56, 44, 22},
    {1264, "msctls_updown32", "", kSpin, 0, 212, 56, 16, 22},
    {kNoId, "BUTTON", "Маршрут ", kGroup, 0, 4, 82, 224, 46},
    {1265, "BUTTON", "", kSwatch, 0, 124, 100, 40, 22},
    {1266, "EDIT", "", kEdit, 0, 168, 100, 44, 22},
    {1267, "msctls_updown32", "", kSpin, 0, 212, 100, 16, 22},
    {1271, "BUTTON", "Знак: ", kCheck, 0, 4, 134, 110, 20},
    {1274, "BUTTON", "Стрелка:", kCheck, 0, 118, 134, 110, 20},
    {kNoId, "BUTTON", "Текст", kGroup, 0, 4, 158, 224, 46},
    {1272, "BUTTON", "", kCheck, 0, 12, 178, 24, 20},
    {1017, "BUTTON", "", kSwatch, 0, 40, 176, 40, 22},
    {1273, "BUTTON", "Шрифт", kButton, 0, 88, 176, 72, 22},
    {1, "BUTTON", "OK", kDefault, 0, 40, 212, 72, 22},
    {2, "BUTTON", "Отмена", kButton, 0, 120, 212, 72, 22},
};
// The four upper rows use three ids each, for swatch, edit box and up-down, starting at 1256 + 3 *
// row: row 2, the selected edge, has 1262, 1263 and 1264. The text colour swatch 1017 lies outside
// this scheme, and so do the check boxes 1271, 1272 and 1274. A new row cannot simply continue the
// sequence past 1267 without checking for these.
constexpr DialogTemplate kNetDialog{"Маршрутная сеть", kModal, 0, 0, 0, 232, 240, nullptr, 0, kNetItems,
                                    std::size(kNetItems)};

// 436: the saved routes.
constexpr DialogItemTemplate kChooseItems[] = {
    {1259, "LISTBOX", "", kSortedList, 0, 4, 4, 224, 150},
    {1002, "BUTTON", "Проложить", kButton, 0, 4, 158, 72, 22},
    {1003, "BUTTON", "Редактир.", kButton, 0, 80, 158, 72, 22},
    {1, "BUTTON", "Ok", kDefault, 0, 156, 158, 72, 22},
    {1000, "BUTTON", "Удалить", kButton, 0, 4, 184, 72, 22},
    {1001, "BUTTON", "Переимен.", kButton, 0, 80, 184, 72, 22},
};
// The list sorts by name, so renaming a row in place does not move it: it has to be deleted and
// added again. The command ids have meaning in this dialog only. Here 1000 deletes and 1002 plans
// the route; in the dialog of a route's points 1000 moves a point up and 1002 deletes it.
constexpr DialogTemplate kChooseDialog{"Выбрать маршрут", kModal, 0, 0, 0, 232, 210, nullptr, 0, kChooseItems,
                                       std::size(kChooseItems)};

// 455: a route's points. The four add buttons are hidden: the "Добавить.."
// menu carries their actions.
constexpr DialogItemTemplate kPointsItems[] = {
    {1142, "LISTBOX", "", kList, 0, 4, 4, 156, 204},
    {1000, "BUTTON", "Вверх", kButton, 0, 164, 4, 64, 22},
    {1001, "BUTTON", "Вниз", kButton, 0, 164, 30, 64, 22},
    {1002, "BUTTON", "Удал.", kButton, 0, 164, 56, 64, 22},
    {1007, "BUTTON", "Имя", kButton, 0, 164, 82, 64, 22},
    {1008, "BUTTON", "Цикл", kButton, 0, 164, 108, 64, 22},
    {1279, "BUTTON", "Добавить..", kButton, 0, 164, 134, 64, 22},
    {1280, "BUTTON", "Проложить", kButton, 0, 164, 160, 64, 22},
    {1, "BUTTON", "OK", kDefault, 0, 164, 186, 64, 22},
    {1003, "BUTTON", "Адрес", WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 212, 52, 22},
    {1004, "BUTTON", "Объект", WS_TABSTOP | BS_PUSHBUTTON, 0, 60, 212, 52, 22},
    {1005, "BUTTON", "Закл.", WS_TABSTOP | BS_PUSHBUTTON, 0, 116, 212, 52, 22},
    {1006, "BUTTON", "Коорд.", WS_TABSTOP | BS_PUSHBUTTON, 0, 172, 212, 52, 22},
};
// The buttons 1003 to 1006 start at 212, which is also the dialog's height, so they lie below its
// lower edge as well as being hidden. To show them, add WS_VISIBLE and raise the height to at
// least 212 + 22 = 234. The list must stay unsorted, or moving a point up or down would have no
// lasting meaning.
constexpr DialogTemplate kPointsDialog{"Точки маршрута", kModal, 0, 0, 0, 232, 212, nullptr, 0, kPointsItems,
                                       std::size(kPointsItems)};

// 506: the user's own routes.
constexpr DialogItemTemplate kMyRoutesItems[] = {
    {1284, "LISTBOX", "", kSortedList, 0, 4, 4, 148, 156},
    {1, "BUTTON", "Показать", kDefault, 0, 156, 4, 72, 22},
    {3, "BUTTON", "Редактир.", kButton, 0, 156, 30, 72, 22},
    {4, "BUTTON", "Удалить", kButton, 0, 156, 56, 72, 22},
    {5, "BUTTON", "Актив./Деакт", kButton, 0, 156, 82, 72, 22},
    {2, "BUTTON", "Закрыть", kButton, 0, 156, 138, 72, 22},
    {1287, "EDIT", "", kEdit | ES_READONLY, 0, 4, 164, 224, 22},
    {1278, "BUTTON", "Отображать", kCheck, 0, 4, 190, 108, 20},
    {1279, "BUTTON", "Режим измерения", kCheck, 0, 112, 190, 116, 20},
};
// The ids 3 to 5 are this dialog's own commands, though Windows also names them IDABORT, IDRETRY
// and IDIGNORE for message boxes. The default button, id 1, shows the selected route, so Enter
// does that. The field 1287 is read-only: its text can be selected and copied but not typed over.
constexpr DialogTemplate kMyRoutesDialog{"Мои Маршруты", kModal, 0, 0, 0, 232, 214, nullptr, 0, kMyRoutesItems,
                                         std::size(kMyRoutesItems)};

// 507: one of the user's routes, its points in route order.
constexpr DialogItemTemplate kRouteEditItems[] = {
    {1286, "EDIT", "", kEdit, 0, 4, 4, 224, 22},
    {1285, "LISTBOX", "", kList, 0, 4, 30, 148, 178},
    {4, "BUTTON", "Удалить", kButton, 0, 156, 30, 72, 22},
    {5, "BUTTON", "Редактир.", kButton, 0, 156, 56, 72, 22},
    {6, "BUTTON", "Добавить", kButton, 0, 156, 82, 72, 22},
    {7, "BUTTON", "Выше", kButton, 0, 156, 108, 72, 22},
    {8, "BUTTON", "Ниже", kButton, 0, 156, 134, 72, 22},
    {1, "BUTTON", "OK", kDefault, 0, 156, 160, 72, 22},
    {2, "BUTTON", "Отмена", kButton, 0, 156, 186, 72, 22},
};
// Small ids are reused with other meanings than in the list of the user's routes: 5 edits a point
// here but switches a route on or off there, where 3 is the edit button. The handlers cannot be
// shared by id. The name field comes first in the array and so gets the focus when the dialog
// opens.
constexpr DialogTemplate kRouteEditDialog{"Редактирование маршрута", kPlaced, 0, 0, 0, 232, 212, nullptr, 0,
                                          kRouteEditItems, std::size(kRouteEditItems)};

// 508: how the user's routes and the ruler line are drawn. The show box
// is hidden.
constexpr DialogItemTemplate kRouteDisplayItems[] = {
    {kNoId, "STATIC", "Активн.:", kLabel, 0, 4, 8, 100, 16},
    {1290, "BUTTON", "", kSwatch, 0, 108, 4, 40, 22},
    {1288, "EDIT", "", kEdit, 0, 156, 4, 56, 22},
    {1289, "msctls_updown32", "", kSpin, 0, 212, 4, 16, 22},
    {kNoId, "STATIC", "Другие:", kLabel, 0, 4, 34, 100, 16},
    {1293, "BUTTON", "", kSwatch, 0, 108, 30, 40, 22},
    {1291, "EDIT", "", kEdit, 0, 156, 30, 56, 22},
    {1292, "msctls_updown32", "", kSpin, 0, 212, 30, 16, 22},
    {kNoId, "STATIC", "Линейка:", kLabel, 0, 4, 60, 100, 16},
    {1296, "BUTTON", "", kSwatch, 0, 108, 56, 40, 22},
    {1294, "EDIT", "", kEdit, 0, 156, 56, 56, 22},
    {1295, "msctls_updown32", "", kSpin, 0, 212, 56, 16, 22},
    {1278, "BUTTON", "Показать", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 84, 100, 20},
    {1, "BUTTON", "OK", kDefault, 0, 40, 110, 72, 22},
    {2, "BUTTON", "Отмена", kButton, 0, 120, 110, 72, 22},
};
// Each row again has three ids, but in another order than in the route network's dialog: edit box,
// up-down, then swatch. The row of the other routes is 1291, 1292 and 1293, and the swatches are
// 1290, 1293 and 1296. The array lists the swatch first, so the Tab key reaches it before the
// number.
constexpr DialogTemplate kRouteDisplayDialog{"Настройка отображения", kModal, 0, 0, 0, 232, 138, nullptr, 0,
                                             kRouteDisplayItems, std::size(kRouteDisplayItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 161, &kStreetsDialog, sizeof kStreetsDialog},
    {ResKind::Dialog, 162, &kEdgeDialog, sizeof kEdgeDialog},
    {ResKind::Dialog, 340, &kJamDialog, sizeof kJamDialog},
    {ResKind::Dialog, 342, &kPortDialog, sizeof kPortDialog},
    {ResKind::Dialog, 435, &kNetDialog, sizeof kNetDialog},
    {ResKind::Dialog, 436, &kChooseDialog, sizeof kChooseDialog},
    {ResKind::Dialog, 455, &kPointsDialog, sizeof kPointsDialog},
    {ResKind::Dialog, 506, &kMyRoutesDialog, sizeof kMyRoutesDialog},
    {ResKind::Dialog, 507, &kRouteEditDialog, sizeof kRouteEditDialog},
    {ResKind::Dialog, 508, &kRouteDisplayDialog, sizeof kRouteDisplayDialog},
};

}  // namespace

// PartOf takes the array itself, so its length comes with it and a row added above needs no count.
// The array and the templates it points to have static storage, which keeps the pointers valid for
// as long as the joined table is in use.
ResourcePart RoutingDialogs() { return PartOf(kDialogs); }
