// The dialog templates of search and bookmarks: 148 the address search, 181
// the general search, 202 the coordinate search.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
// Placed at the top-left of the main window; the dialogs move themselves 3
// pixels to the right when they open.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY |
                        LBS_NOINTEGRALHEIGHT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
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
constexpr DialogTemplate kCoordSearchDialog{"Поиск по координатам", kModal, 0, 0, 0, 232, 172, nullptr, 0,
                                            kCoordSearchItems, std::size(kCoordSearchItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 148, &kAddrSearchDialog, sizeof kAddrSearchDialog},
    {ResKind::Dialog, 181, &kGlobalSearchDialog, sizeof kGlobalSearchDialog},
    {ResKind::Dialog, 202, &kCoordSearchDialog, sizeof kCoordSearchDialog},
};

}  // namespace

ResourcePart SearchDialogs() { return PartOf(kDialogs); }
