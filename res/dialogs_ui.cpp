// The dialog templates of the interface: 143 the colour choice, 146 the font
// choice, 150 the virtual keyboard, 163 the one-line input.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/ctl_trackbar.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
// 150: the virtual keyboard, 58 buttons without captions (the dialog gives
// them theirs): four rows of 13 character keys 15 by 20 pixels, the space
// bar and the layout key below them, and a column of "<-", "Del", "Cap"
// and "OK" on the right. Placed by the dialog itself, below its field.
constexpr DWORD kKey = WS_VISIBLE | BS_PUSHBUTTON;
constexpr DialogItemTemplate kKeyboardItems[] = {
    {1041, "BUTTON", "", kKey, 0, 0, 0, 15, 20},
    {1042, "BUTTON", "", kKey, 0, 15, 0, 15, 20},
    {1043, "BUTTON", "", kKey, 0, 30, 0, 15, 20},
    {1044, "BUTTON", "", kKey, 0, 45, 0, 15, 20},
    {1045, "BUTTON", "", kKey, 0, 60, 0, 15, 20},
    {1046, "BUTTON", "", kKey, 0, 75, 0, 15, 20},
    {1047, "BUTTON", "", kKey, 0, 90, 0, 15, 20},
    {1048, "BUTTON", "", kKey, 0, 105, 0, 15, 20},
    {1049, "BUTTON", "", kKey, 0, 120, 0, 15, 20},
    {1050, "BUTTON", "", kKey, 0, 135, 0, 15, 20},
    {1051, "BUTTON", "", kKey, 0, 150, 0, 15, 20},
    {1052, "BUTTON", "", kKey, 0, 165, 0, 15, 20},
    {1053, "BUTTON", "", kKey, 0, 180, 0, 15, 20},
    {1054, "BUTTON", "", kKey, 0, 0, 20, 15, 20},
    {1055, "BUTTON", "", kKey, 0, 15, 20, 15, 20},
    {1056, "BUTTON", "", kKey, 0, 30, 20, 15, 20},
    {1057, "BUTTON", "", kKey, 0, 45, 20, 15, 20},
    {1058, "BUTTON", "", kKey, 0, 60, 20, 15, 20},
    {1059, "BUTTON", "", kKey, 0, 75, 20, 15, 20},
    {1060, "BUTTON", "", kKey, 0, 90, 20, 15, 20},
    {1061, "BUTTON", "", kKey, 0, 105, 20, 15, 20},
    {1062, "BUTTON", "", kKey, 0, 120, 20, 15, 20},
    {1063, "BUTTON", "", kKey, 0, 135, 20, 15, 20},
    {1064, "BUTTON", "", kKey, 0, 150, 20, 15, 20},
    {1065, "BUTTON", "", kKey, 0, 165, 20, 15, 20},
    {1066, "BUTTON", "", kKey, 0, 180, 20, 15, 20},
    {1067, "BUTTON", "", kKey, 0, 0, 40, 15, 20},
    {1068, "BUTTON", "", kKey, 0, 15, 40, 15, 20},
    {1069, "BUTTON", "", kKey, 0, 30, 40, 15, 20},
    {1070, "BUTTON", "", kKey, 0, 45, 40, 15, 20},
    {1071, "BUTTON", "", kKey, 0, 60, 40, 15, 20},
    {1072, "BUTTON", "", kKey, 0, 75, 40, 15, 20},
    {1073, "BUTTON", "", kKey, 0, 90, 40, 15, 20},
    {1074, "BUTTON", "", kKey, 0, 105, 40, 15, 20},
    {1075, "BUTTON", "", kKey, 0, 120, 40, 15, 20},
    {1076, "BUTTON", "", kKey, 0, 135, 40, 15, 20},
    {1077, "BUTTON", "", kKey, 0, 150, 40, 15, 20},
    {1078, "BUTTON", "", kKey, 0, 165, 40, 15, 20},
    {1079, "BUTTON", "", kKey, 0, 180, 40, 15, 20},
    {1080, "BUTTON", "", kKey, 0, 0, 60, 15, 20},
    {1081, "BUTTON", "", kKey, 0, 15, 60, 15, 20},
    {1082, "BUTTON", "", kKey, 0, 30, 60, 15, 20},
    {1083, "BUTTON", "", kKey, 0, 45, 60, 15, 20},
    {1084, "BUTTON", "", kKey, 0, 60, 60, 15, 20},
    {1085, "BUTTON", "", kKey, 0, 75, 60, 15, 20},
    {1086, "BUTTON", "", kKey, 0, 90, 60, 15, 20},
    {1087, "BUTTON", "", kKey, 0, 105, 60, 15, 20},
    {1088, "BUTTON", "", kKey, 0, 120, 60, 15, 20},
    {1089, "BUTTON", "", kKey, 0, 135, 60, 15, 20},
    {1090, "BUTTON", "", kKey, 0, 150, 60, 15, 20},
    {1091, "BUTTON", "", kKey, 0, 165, 60, 15, 20},
    {1092, "BUTTON", "", kKey, 0, 180, 60, 15, 20},
    {1093, "BUTTON", "", kKey, 0, 0, 80, 165, 20},
    {1101, "BUTTON", "", kKey, 0, 165, 80, 30, 20},
    {1102, "BUTTON", "", kKey, 0, 195, 0, 24, 20},
    {1100, "BUTTON", "", kKey, 0, 195, 20, 24, 20},
    {1104, "BUTTON", "", kKey, 0, 195, 40, 24, 20},
    {1103, "BUTTON", "", kKey, 0, 195, 60, 24, 40},
};
constexpr DialogTemplate kKeyboardDialog{"Виртуальная клавиатура", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0,
                                         219, 100, "MS Sans Serif", 8, kKeyboardItems, std::size(kKeyboardItems)};

// ---- The colour, font and one-line input dialogs
constexpr DWORD kCommonModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS;
constexpr DWORD kSwatch = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEditCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;

// 143: the colour choice. A slider and an edit per colour byte, the current
// colour's swatch, and the sixteen preset swatches in two rows.
constexpr DialogItemTemplate kColourItems[] = {
    {0xFFFF, "STATIC", "R:", kLabel, 0, 4, 8, 16, 16},
    {1010, "msctls_trackbar32", "", kSlider, 0, 22, 4, 160, 22},
    {1013, "EDIT", "", kField, 0, 186, 4, 42, 22},
    {0xFFFF, "STATIC", "G:", kLabel, 0, 4, 34, 16, 16},
    {1011, "msctls_trackbar32", "", kSlider, 0, 22, 30, 160, 22},
    {1014, "EDIT", "", kField, 0, 186, 30, 42, 22},
    {0xFFFF, "STATIC", "B:", kLabel, 0, 4, 60, 16, 16},
    {1012, "msctls_trackbar32", "", kSlider, 0, 22, 56, 160, 22},
    {1015, "EDIT", "", kField, 0, 186, 56, 42, 22},
    {1016, "BUTTON", "", kSwatch, 0, 4, 84, 224, 24},
    {1017, "BUTTON", "", kSwatch, 0, 4, 114, 26, 26},
    {1018, "BUTTON", "", kSwatch, 0, 32, 114, 26, 26},
    {1019, "BUTTON", "", kSwatch, 0, 60, 114, 26, 26},
    {1020, "BUTTON", "", kSwatch, 0, 88, 114, 26, 26},
    {1021, "BUTTON", "", kSwatch, 0, 116, 114, 26, 26},
    {1022, "BUTTON", "", kSwatch, 0, 144, 114, 26, 26},
    {1023, "BUTTON", "", kSwatch, 0, 172, 114, 26, 26},
    {1024, "BUTTON", "", kSwatch, 0, 200, 114, 26, 26},
    {1025, "BUTTON", "", kSwatch, 0, 4, 142, 26, 26},
    {1026, "BUTTON", "", kSwatch, 0, 32, 142, 26, 26},
    {1027, "BUTTON", "", kSwatch, 0, 60, 142, 26, 26},
    {1028, "BUTTON", "", kSwatch, 0, 88, 142, 26, 26},
    {1029, "BUTTON", "", kSwatch, 0, 116, 142, 26, 26},
    {1030, "BUTTON", "", kSwatch, 0, 144, 142, 26, 26},
    {1031, "BUTTON", "", kSwatch, 0, 172, 142, 26, 26},
    {1032, "BUTTON", "", kSwatch, 0, 200, 142, 26, 26},
    {1, "BUTTON", "OK", kDefault, 0, 82, 174, 68, 22},
};
constexpr DialogTemplate kColourDialog{"Выбор цвета", kCommonModal, 0, 0, 0, 232, 200, nullptr, 0, kColourItems,
                                       std::size(kColourItems)};

// 146: the font choice. The sample static only gives the sample's place.
constexpr DialogItemTemplate kFontItems[] = {
    {0xFFFF, "STATIC", "Шрифт:", kLabel, 0, 4, 4, 100, 16},
    {1028, "COMBOBOX", "", kEditCombo, 0, 4, 20, 224, 140},
    {0xFFFF, "STATIC", "Размер:", kLabel, 0, 4, 48, 70, 16},
    {1029, "COMBOBOX", "", kEditCombo, 0, 4, 64, 70, 140},
    {1034, "COMBOBOX", "", kEditCombo, 0, 80, 64, 148, 140},
    {0xFFFF, "BUTTON", "Стиль ", WS_VISIBLE | BS_GROUPBOX, 0, 4, 90, 224, 44},
    {1030, "BUTTON", "Жирный", kCheck, 0, 10, 108, 70, 20},
    {1031, "BUTTON", "Наклон.", kCheck, 0, 82, 108, 70, 20},
    {1032, "BUTTON", "Подчеркн.", kCheck, 0, 152, 108, 74, 20},
    {0xFFFF, "STATIC", "Образец:", kLabel, 0, 4, 140, 100, 16},
    {1033, "STATIC", "", SS_LEFT, 0, 5, 157, 222, 40},
    {1, "BUTTON", "OK", kDefault, 0, 82, 204, 68, 22},
};
constexpr DialogTemplate kFontDialog{"Настройка шрифта", kCommonModal, 0, 0, 0, 232, 230, nullptr, 0, kFontItems,
                                     std::size(kFontItems)};

// 163: the one-line input; its caption is the caller's.
constexpr DialogItemTemplate kInputItems[] = {
    {1141, "STATIC", "", kLabel, 0, 4, 4, 224, 16},
    {1140, "EDIT", "", kField, 0, 4, 22, 224, 22},
    {1, "BUTTON", "OK", kDefault, 0, 40, 50, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 50, 68, 22},
};
constexpr DialogTemplate kInputDialog{"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 232, 78,
                                      nullptr, 0, kInputItems, std::size(kInputItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 143, &kColourDialog, sizeof kColourDialog},
    {ResKind::Dialog, 146, &kFontDialog, sizeof kFontDialog},
    {ResKind::Dialog, 150, &kKeyboardDialog, sizeof kKeyboardDialog},
    {ResKind::Dialog, 163, &kInputDialog, sizeof kInputDialog},
};

}  // namespace

ResourcePart UiDialogs() { return PartOf(kDialogs); }
