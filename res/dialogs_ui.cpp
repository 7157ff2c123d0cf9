// The dialog templates of the interface: 150 the virtual keyboard.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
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

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 150, &kKeyboardDialog, sizeof kKeyboardDialog},
};

}  // namespace

ResourcePart UiDialogs() { return PartOf(kDialogs); }
