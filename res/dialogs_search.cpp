// The dialog templates of search and bookmarks: 148 the address search, 149
// the database search, 151 a table's records, 152 the table choice, 164 the
// bookmark list, 165 a bookmark's properties, 166 the search criterion, 181
// the general search, 202 the coordinate search.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_listview.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/ctl_updown.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
// Placed at the top-left of the main window; the dialogs move themselves 3
// pixels to the right when they open.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// LBS_SORT places each string alphabetically, so a row's index says nothing about the order of
// insertion; use the index returned on adding, or item data. LBS_NOTIFY sends selection changes
// and double clicks to the dialog. LBS_NOINTEGRALHEIGHT keeps the height as given instead of
// trimming it to whole rows, which the layouts below rely on for their 4-unit gaps.
constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT;
// Without ES_AUTOHSCROLL, typing would stop once the text filled the visible width.
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// SS_LEFT wraps at the control's width, so a caption too long for its 16-high label loses its tail
// on a second line.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// The BS_ kinds are values of one field and not separate flags. To get a default button or a check
// box, replace BS_PUSHBUTTON; don't OR the new kind onto this constant.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// 148: the address search. The button "Показать" and the keyboard button
// "..." are hidden.
constexpr DialogItemTemplate kAddrSearchItems[] = {
    {1037, "EDIT", "", kEdit, 0, 4, 22, 148, 22},
    {0xFFFF, "STATIC", "Строка для поиска улицы:", WS_VISIBLE | SS_LEFT, 0, 4, 4, 224, 16},
    {1036, "LISTBOX", "", kList, 0, 4, 72, 224, 104},
    {1039, "LISTBOX", "", kList, 0, 4, 180, 224, 60},
    {1110, "BUTTON", "Искать", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 178, 22, 50, 22},
    {1111, "BUTTON", "везде", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 48, 80, 20},
    {1, "BUTTON", "ОК", kButton, 0, 160, 48, 68, 22},
    {1040, "BUTTON", "Показать", WS_TABSTOP | BS_PUSHBUTTON, 0, 88, 48, 68, 22},
    {1122, "BUTTON", "...", WS_TABSTOP | BS_PUSHBUTTON, 0, 154, 22, 22, 22},
};
// The default button is the search, 1110, and not OK, so Enter in the field starts a search. The
// hidden 1122 has its own slot from 154 to 176, between the field's end at 152 and "Искать" at
// 178, so it can be shown without moving anything. The height is the lower list's end, 180 + 60,
// plus a margin of 4.
constexpr DialogTemplate kAddrSearchDialog{"Адресный поиск", kModal, 0, 0, 0, 232, 244, nullptr, 0, kAddrSearchItems,
                                           std::size(kAddrSearchItems)};

// 181: the general search.
constexpr DialogItemTemplate kGlobalSearchItems[] = {
    {1158, "EDIT", "", kEdit, 0, 4, 22, 172, 22},
    {0xFFFF, "STATIC", "Строка для поиска:", WS_VISIBLE | SS_LEFT, 0, 4, 4, 224, 16},
    {1157, "BUTTON", "везде", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 48, 80, 20},
    {1142, "LISTBOX", "", kList, 0, 4, 72, 224, 100},
    {1159, "LISTBOX", "", kList, 0, 4, 176, 224, 40},
    {1, "BUTTON", "Ок", kButton, 0, 4, 220, 52, 22},
    {1000, "BUTTON", "Искать", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 178, 22, 50, 22},
    {1001, "BUTTON", "Старт", kButton, 0, 60, 220, 52, 22},
    {1002, "BUTTON", "Финиш", kButton, 0, 116, 220, 52, 22},
    {1003, "BUTTON", "Закладка", kButton, 0, 172, 220, 56, 22},
};
// Enter belongs to the search here too, on 1000. Numbers such as 1000 to 1003 and 1142 come back
// in other templates for other controls; they need to be unique only within one dialog. The bottom
// row is 52 + 52 + 52 + 56 with three gaps of 4, which fills the 224 between the margins.
constexpr DialogTemplate kGlobalSearchDialog{"Общий поиск", kModal, 0, 0, 0, 232, 246, nullptr, 0,
                                             kGlobalSearchItems, std::size(kGlobalSearchItems)};

// 202: the coordinate search; a row of degrees, minutes and seconds for the
// latitude and one for the longitude.
constexpr DialogItemTemplate kCoordSearchItems[] = {
    {0xFFFF, "STATIC", "Широта:", kLabel, 0, 4, 4, 120, 16},
    {1183, "EDIT", "", kEdit, 0, 4, 40, 44, 22},
    {1185, "EDIT", "", kEdit, 0, 76, 40, 36, 22},
    {1186, "EDIT", "", kEdit, 0, 148, 40, 52, 22},
    {0xFFFF, "STATIC", "Долгота:", kLabel, 0, 4, 70, 120, 16},
    {1184, "EDIT", "", kEdit, 0, 4, 106, 44, 22},
    {1187, "EDIT", "", kEdit, 0, 76, 106, 36, 22},
    {1188, "EDIT", "", kEdit, 0, 148, 106, 52, 22},
    {0xFFFF, "STATIC", "град.", kLabel, 0, 4, 22, 60, 16},
    {0xFFFF, "STATIC", "мин.", kLabel, 0, 76, 22, 60, 16},
    {0xFFFF, "STATIC", "сек.", kLabel, 0, 148, 22, 60, 16},
    {0xFFFF, "STATIC", "град.", kLabel, 0, 4, 88, 60, 16},
    {0xFFFF, "STATIC", "мин.", kLabel, 0, 76, 88, 60, 16},
    {0xFFFF, "STATIC", "сек.", kLabel, 0, 148, 88, 60, 16},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 140, 68, 24},
    {1000, "BUTTON", "Карта", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 80, 140, 68, 24},
};
// The field numbers don't run in step: latitude is 1183, 1185, 1186 and longitude 1184, 1187,
// 1188, so neither row can be reached by a fixed offset from the other. Tab follows the array's
// order, which takes the whole latitude row first. The longitude block is the latitude block moved
// down by 66, for example 40 to 106 for the fields.
constexpr DialogTemplate kCoordSearchDialog{"Поиск по координатам", kModal, 0, 0, 0, 232, 172, nullptr, 0,
                                            kCoordSearchItems, std::size(kCoordSearchItems)};

// The database search, the table dialogs, the bookmark dialogs and the
// criterion open at the middle of the screen.
constexpr DWORD kCentredModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// Same bits as kEdit, but a constant of its own: a change here reaches only the centred dialogs.
constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Same bits as kButton, for the centred dialogs.
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The button Enter presses. Each of the six centred templates gives this style to exactly one
// button; keep it so, since a second one would make the key ambiguous.
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// BS_AUTOCHECKBOX flips its own mark on a click, so a dialog only reads the state and must not
// toggle it again.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// kList with WS_HSCROLL added. A list box doesn't measure its strings: the horizontal bar has no
// effect until the dialog sets the extent with LB_SETHORIZONTALEXTENT.
constexpr DWORD kHList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
                         LBS_NOINTEGRALHEIGHT;
// CBS_DROPDOWNLIST lets the user pick an entry but not type one. The height given to such a combo
// box includes its opened list, which is why items below use 120 for a control one line high.
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// 149: the database search.
constexpr DialogItemTemplate kBaseSearchItems[] = {
    {0xFFFF, "STATIC", "Базы:", kLabel, 0, 4, 2, 60, 16},
    {1151, "BUTTON", "", kCheck, 0, 70, 2, 20, 16},
    {1118, "LISTBOX", "", kHList, 0, 4, 18, 224, 52},
    {0xFFFF, "STATIC", "Строка для поиска:", kLabel, 0, 4, 72, 150, 16},
    {1121, "BUTTON", "везде", kCheck, 0, 164, 72, 64, 16},
    {1113, "EDIT", "", kField, 0, 4, 90, 150, 22},
    {1120, "BUTTON", "...", WS_TABSTOP | BS_PUSHBUTTON, 0, 130, 90, 24, 22},
    {1115, "BUTTON", "Искать", kDefault, 0, 160, 90, 68, 22},
    {0xFFFF, "STATIC", "Найденные объекты:", kLabel, 0, 4, 116, 150, 16},
    {1122, "STATIC", "", kLabel, 0, 160, 116, 68, 16},
    {1114, "LISTBOX", "", kHList, 0, 4, 134, 224, 70},
    {0xFFFF, "STATIC", "Адрес:", kLabel, 0, 4, 208, 50, 16},
    {1119, "STATIC", "", kLabel, 0, 56, 208, 172, 16},
    {1000, "BUTTON", "Условие...", kPush, 0, 4, 228, 80, 22},
    {1116, "BUTTON", "Карта", kPush, 0, 88, 228, 68, 22},
    {1, "BUTTON", "OK", kPush, 0, 160, 228, 68, 22},
};
// The hidden 1120 lies over the right end of the field 1113: both end at 154, so the field must
// give up 24 units if that button is ever shown. 1122 is a static text here, while in dialog 148
// the same number is a button.
constexpr DialogTemplate kBaseSearchDialog{"Поиск в базе", kCentredModal, 0, 0, 0, 232, 254, nullptr, 0, kBaseSearchItems,
                                           std::size(kBaseSearchItems)};

// 151: a table's records; the caption is the table's title.
constexpr DialogItemTemplate kTableRecordsItems[] = {
    {1123, "SysListView32", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, 0, 0, 0, 232, 214},
    {1, "BUTTON", "OK", kDefault, 0, 40, 220, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 220, 68, 22},
};
// LVS_REPORT shows rows only under columns, so columns have to be inserted before the records.
// LVS_SINGLESEL keeps the selection to one record at most.
constexpr DialogTemplate kTableRecordsDialog{"", kCentredModal, 0, 0, 0, 232, 246, nullptr, 0, kTableRecordsItems,
                                             std::size(kTableRecordsItems)};

// 152: the table choice.
constexpr DialogItemTemplate kBaseChooseItems[] = {
    {1124, "LISTBOX", "", kHList, 0, 4, 4, 224, 150},
    {1, "BUTTON", "Показать", kDefault, 0, 40, 160, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 160, 68, 22},
};
// Item 1 is IDOK whatever its caption says, so "Показать" arrives as an ordinary confirmation. The
// two buttons are centred: 40 + 68 + 16 + 68 + 40 = 232.
constexpr DialogTemplate kBaseChooseDialog{"Выбор базы для просмотра", kCentredModal, 0, 0, 0, 232, 186, nullptr, 0,
                                           kBaseChooseItems, std::size(kBaseChooseItems)};

// 164: the bookmark list.
constexpr DialogItemTemplate kBookmarksItems[] = {
    {1142, "LISTBOX", "", kHList, 0, 4, 4, 224, 150},
    {1, "BUTTON", "Выбрать", kDefault, 0, 4, 160, 72, 22},
    {1000, "BUTTON", "Добавить", kPush, 0, 80, 160, 72, 22},
    {1001, "BUTTON", "Редактир.", kPush, 0, 156, 160, 72, 22},
    {1002, "BUTTON", "Удалить", kPush, 0, 4, 186, 72, 22},
    {2, "BUTTON", "Закрыть", kPush, 0, 156, 186, 72, 22},
};
// "Выбрать" and "Закрыть" carry the standard numbers 1 and 2, while the three editing commands
// have numbers of their own. The columns start every 76 units, at 4, 80 and 156.
constexpr DialogTemplate kBookmarksDialog{"Закладки", kCentredModal, 0, 0, 0, 232, 212, nullptr, 0, kBookmarksItems,
                                          std::size(kBookmarksItems)};

// 165: a bookmark's properties.
constexpr DialogItemTemplate kBookmarkPropsItems[] = {
    {1143, "EDIT", "", kField, 0, 4, 4, 196, 22},
    {1144, "BUTTON", "...", kPush, 0, 204, 4, 24, 22},
    {0xFFFF, "STATIC", "Вид:", kLabel, 0, 4, 32, 40, 16},
    {1201, "COMBOBOX", "", kDropList, 0, 46, 30, 120, 120},
    {1003, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 0, 172, 28, 56, 26},
    {0xFFFF, "STATIC", "Окрес-ть:", kLabel, 0, 4, 62, 70, 16},
    {1195, "EDIT", "", kField, 0, 76, 60, 70, 22},
    {0xFFFF, "BUTTON", "Звук", WS_VISIBLE | BS_GROUPBOX, 0, 4, 86, 224, 108},
    {1193, "COMBOBOX", "", kDropList, 0, 10, 104, 212, 120},
    {1194, "COMBOBOX", "", kDropList, 0, 10, 132, 212, 120},
    {1000, "BUTTON", "Воспроизв. ", kPush, 0, 10, 162, 80, 22},
    {1001, "BUTTON", "Зап.", kPush, 0, 94, 162, 60, 22},
    {1002, "BUTTON", "Стоп", kPush, 0, 158, 162, 64, 22},
    {0xFFFF, "STATIC", "Новый:", kLabel, 0, 4, 202, 56, 16},
    {1196, "EDIT", "", kField, 0, 60, 200, 168, 22},
    {1, "BUTTON", "OK", kDefault, 0, 40, 228, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 228, 68, 22},
};
// The group box "Звук" only draws a frame. The combo boxes and buttons inside it are placed in the
// dialog's coordinates, so moving the frame means moving them too. 1003 is owner-drawn: its
// picture appears only if the dialog handles WM_DRAWITEM.
constexpr DialogTemplate kBookmarkPropsDialog{"Свойства закладки", kCentredModal, 0, 0, 0, 232, 254, nullptr, 0,
                                              kBookmarkPropsItems, std::size(kBookmarkPropsItems)};

// 166: the search criterion. The radius reaches 32765, so its up-down
// writes no thousands separator.
constexpr DialogItemTemplate kCriterionItems[] = {
    {0xFFFF, "STATIC", "Условие геометрического ограничения:", kLabel, 0, 4, 4, 224, 16},
    {1145, "COMBOBOX", "", kDropList, 0, 4, 22, 224, 120},
    {0xFFFF, "BUTTON", "Параметры:", WS_VISIBLE | BS_GROUPBOX, 0, 4, 50, 224, 82},
    {0xFFFF, "STATIC", "Окрестность:", kLabel, 0, 10, 70, 90, 16},
    {1146, "EDIT", "", kField, 0, 100, 68, 70, 22},
    {1148, "msctls_updown32", "", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     0, 170, 68, 16, 22},
    {0xFFFF, "STATIC", "(метры)", kLabel, 0, 176, 70, 50, 16},
    {1000, "BUTTON", "Закладка", kPush, 0, 10, 98, 72, 22},
    {1149, "EDIT", "", kField | ES_READONLY, 0, 86, 98, 136, 22},
    {1, "BUTTON", "OK", kDefault, 0, 40, 140, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 140, 68, 22},
};
// The up-down 1148 lacks UDS_AUTOBUDDY, so it writes nothing into 1146 until the dialog names that
// field as its buddy. UDS_ALIGNRIGHT then places it at the buddy's right edge and narrows the
// field. 1149 is read-only and changes only from code.
constexpr DialogTemplate kCriterionDialog{"Критерий отбора", kCentredModal, 0, 0, 0, 232, 166, nullptr, 0, kCriterionItems,
                                          std::size(kCriterionItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 148, &kAddrSearchDialog, sizeof kAddrSearchDialog},
    {ResKind::Dialog, 149, &kBaseSearchDialog, sizeof kBaseSearchDialog},
    {ResKind::Dialog, 151, &kTableRecordsDialog, sizeof kTableRecordsDialog},
    {ResKind::Dialog, 152, &kBaseChooseDialog, sizeof kBaseChooseDialog},
    {ResKind::Dialog, 164, &kBookmarksDialog, sizeof kBookmarksDialog},
    {ResKind::Dialog, 165, &kBookmarkPropsDialog, sizeof kBookmarkPropsDialog},
    {ResKind::Dialog, 166, &kCriterionDialog, sizeof kCriterionDialog},
    {ResKind::Dialog, 181, &kGlobalSearchDialog, sizeof kGlobalSearchDialog},
    {ResKind::Dialog, 202, &kCoordSearchDialog, sizeof kCoordSearchDialog},
};

}  // namespace

// The only way out of the unnamed namespace for these templates: one that isn't entered in
// kDialogs can't be found by its number. The size in each entry is that of the DialogTemplate
// alone, not of its item array. The tables are static, so the addresses in them hold for the whole
// run of the program.
ResourcePart SearchDialogs() { return PartOf(kDialogs); }
