// The dialog templates of search and bookmarks: 202 the coordinate search.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
// Placed at the top-left of the main window; the dialogs move themselves 3
// pixels to the right when they open.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;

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
    {ResKind::Dialog, 202, &kCoordSearchDialog, sizeof kCoordSearchDialog},
};

}  // namespace

ResourcePart SearchDialogs() { return PartOf(kDialogs); }
