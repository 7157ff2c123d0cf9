// The dialog templates of GPS and voice guidance: 189 the GPS settings, 405
// the GPS information, 503 the position mark, 457 the user's objects, 182
// the guidance settings, 339 the voice prompts, 511 the re-planning
// distances.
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
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Labels have no WS_TABSTOP, so the Tab key passes over them.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// BS_AUTOCHECKBOX flips its own mark on a click. A handler should read the state and not toggle it
// again, or the two changes cancel out.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// An automatic radio button clears the others of its group. A group runs from one item with
// WS_GROUP up to the next, so the first button of a set adds that style itself, as 1243 and 1162
// do.
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// A group box is just a frame: the controls inside are its siblings, placed in dialog coordinates.
// Moving the frame therefore does not move them.
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
// The user can pick from the list but not type. The height in an item using this style includes
// the dropped list, so 160 does not mean a box 160 high, and it may reach over the items below.
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// An owner-drawn button paints nothing itself: the dialog gets WM_DRAWITEM and has to fill in the
// colour, and must repaint the button when the colour changes.
constexpr DWORD kSwatch = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// UDS_SETBUDDYINT writes the position into the paired edit box, but without UDS_AUTOBUDDY the pair
// has to be joined with UDM_SETBUDDY. UDS_NOTHOUSANDS keeps the text plain digits, so 1000 is not
// shown with a separator.
constexpr DWORD kUpDown = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// 189: the GPS settings.
constexpr DialogItemTemplate kGpsSetupItems[] = {
    {0xFFFF, "STATIC", "Порт:", kLabel, 0, 4, 8, 64, 16},
    {1170, "COMBOBOX", "", kDropList, 0, 70, 4, 158, 160},
    {0xFFFF, "STATIC", "Скорость:", kLabel, 0, 4, 34, 64, 16},
    {1171, "COMBOBOX", "", kDropList, 0, 70, 30, 158, 160},
    {1218, "BUTTON", "Включение GPS", kCheck, 0, 4, 58, 224, 20},
    {0xFFFF, "BUTTON", "Воспроизведение", kGroup, 0, 2, 82, 228, 70},
    {1173, "BUTTON", "вкл.", kCheck, 0, 8, 100, 60, 20},
    {1219, "BUTTON", "цикл", kCheck, 0, 72, 100, 60, 20},
    {1178, "COMBOBOX", "", kDropList, 0, 150, 98, 74, 100},
    {1176, "COMBOBOX", "", kDropList | CBS_AUTOHSCROLL, 0, 8, 124, 216, 160},
    {0xFFFF, "BUTTON", "Запись", kGroup, 0, 2, 156, 228, 70},
    {1175, "BUTTON", "вкл.", kCheck, 0, 8, 174, 60, 20},
    {1177, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 8, 198, 188, 160},
    {1000, "BUTTON", "...", kButton, 0, 200, 198, 24, 22},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 234, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 234, 68, 24},
};
// The playback file box 1176 is a pick-only list, while the recording box 1177 uses CBS_DROPDOWN,
// so a new name can be typed there. The items with 0xFFFF share that id and cannot be told apart
// by it; one that code must reach needs an id of its own.
constexpr DialogTemplate kGpsSetupDialog{"Настройка GPS", kModal, 0, 0, 0, 232, 262, nullptr, 0, kGpsSetupItems,
                                         std::size(kGpsSetupItems)};

// 405: what the status line shows of the GPS.
constexpr DialogItemTemplate kGpsInfoItems[] = {
    {0xFFFF, "BUTTON", "Вывод информации GPS", kGroup, 0, 2, 2, 228, 94},
    {1243, "BUTTON", "не выводить", kRadio | WS_GROUP, 0, 10, 22, 200, 20},
    {1244, "BUTTON", "справка ", kRadio, 0, 10, 46, 200, 20},
    {1245, "BUTTON", "состояние", kRadio, 0, 10, 70, 200, 20},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 4, 104, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 104, 68, 24},
};
// The radio ids 1243 to 1245 are consecutive and in display order, which lets CheckRadioButton
// take them as one range. WS_GROUP on OK closes the radio group.
constexpr DialogTemplate kGpsInfoDialog{"Информация GPS", kModal, 0, 0, 0, 232, 132, nullptr, 0, kGpsInfoItems,
                                        std::size(kGpsInfoItems)};

// 503: the position mark.
constexpr DialogItemTemplate kGpsMarkerItems[] = {
    {0xFFFF, "STATIC", "Тип знака", kLabel, 0, 4, 8, 100, 16},
    {1281, "COMBOBOX", "", kDropList, 0, 110, 4, 118, 100},
    {0xFFFF, "STATIC", "Цвет объекта", kLabel, 0, 4, 38, 100, 16},
    {1282, "BUTTON", "", kSwatch, 0, 110, 34, 40, 22},
    {0xFFFF, "STATIC", "Цвет контура", kLabel, 0, 4, 68, 100, 16},
    {1283, "BUTTON", "", kSwatch, 0, 110, 64, 40, 22},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 98, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 98, 68, 24},
};
// The swatches follow the combo box in id order: 1282 for the mark's fill, 1283 for its outline.
// Their colours are no part of the template and come from the dialog's drawing.
constexpr DialogTemplate kGpsMarkerDialog{"Выбор знака GPS", kModal, 0, 0, 0, 232, 126, nullptr, 0, kGpsMarkerItems,
                                          std::size(kGpsMarkerItems)};

// 457: the user's objects and their GPS positions.
constexpr DialogItemTemplate kObjectsGpsItems[] = {
    {1142, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                              LBS_NOINTEGRALHEIGHT, 0, 4, 4, 224, 200},
    {1000, "BUTTON", "GPS", kButton, 0, 4, 210, 60, 24},
    {1278, "BUTTON", "непривязанные", kCheck, 0, 70, 212, 120, 20},
    {1, "BUTTON", "Закрыть", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 240, 68, 24},
};
// The closing button has id 1, so it arrives as IDOK, while Esc and the title bar's close box send
// IDCANCEL. The list's horizontal scroll bar works only after LB_SETHORIZONTALEXTENT has set a
// width greater than the box.
constexpr DialogTemplate kObjectsGpsDialog{"Объекты ", kModal, 0, 0, 0, 232, 268, nullptr, 0, kObjectsGpsItems,
                                           std::size(kObjectsGpsItems)};

// 182: the guidance settings. The turn-panel switch and its button are
// hidden.
constexpr DialogItemTemplate kGuidanceItems[] = {
    {1160, "BUTTON", "Говорить о поворотах", kCheck, 0, 4, 4, 150, 20},
    {1000, "BUTTON", "Настройка...", kButton, 0, 156, 2, 72, 22},
    {1202, "BUTTON", "Говорить о закладках", kCheck, 0, 4, 30, 224, 20},
    {1161, "BUTTON", "Перепроклад. маршрут", kCheck, 0, 4, 56, 150, 20},
    {1002, "BUTTON", "Настройка...", kButton, 0, 156, 54, 72, 22},
    {0xFFFF, "BUTTON", "Вид", kGroup, 0, 2, 80, 228, 82},
    {1162, "BUTTON", "Отключено", kRadio | WS_GROUP, 0, 8, 98, 104, 20},
    {1163, "BUTTON", "В центре", kRadio, 0, 118, 98, 104, 20},
    {1164, "BUTTON", "Внизу", kRadio, 0, 8, 126, 104, 20},
    {1165, "BUTTON", "Указатель", kRadio, 0, 118, 126, 104, 20},
    {1227, "BUTTON", "Окно поворота", WS_TABSTOP | BS_AUTOCHECKBOX | WS_GROUP, 0, 4, 168, 150, 20},
    {1001, "BUTTON", "...", WS_TABSTOP | BS_PUSHBUTTON, 0, 156, 166, 24, 22},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 4, 194, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 194, 68, 24},
};
// The hidden items 1227 and 1001 lack WS_VISIBLE but are still created and can be reached by id.
// WS_GROUP on 1227 also ends the group of the radio buttons 1162 to 1165. The two settings buttons
// belong to the check boxes on their rows: 1000 to the turn prompts 1160, 1002 to re-planning
// 1161.
constexpr DialogTemplate kGuidanceDialog{"Настройка сопровождения", kModal, 0, 0, 0, 232, 222, nullptr, 0,
                                         kGuidanceItems, std::size(kGuidanceItems)};

// 511: the re-planning distances (metres) and the off-route count.
constexpr DialogItemTemplate kRerouteItems[] = {
    {0xFFFF, "STATIC", "Расстояние  ухода от маршрута (м.):", kLabel, 0, 4, 4, 224, 16},
    {1293, "EDIT", "", kEdit, 0, 4, 22, 90, 22},
    {1294, "msctls_updown32", "", kUpDown, 0, 94, 22, 16, 22},
    {0xFFFF, "STATIC", "Счетчик уходов от маршрута:", kLabel, 0, 4, 52, 224, 16},
    {1295, "EDIT", "", kEdit, 0, 4, 70, 90, 22},
    {1296, "msctls_updown32", "", kUpDown, 0, 94, 70, 16, 22},
    {0xFFFF, "STATIC", "Расстояние  перепрокладки маршрута (м.):", kLabel, 0, 4, 100, 224, 16},
    {1297, "EDIT", "", kEdit, 0, 4, 118, 90, 22},
    {1298, "msctls_updown32", "", kUpDown, 0, 94, 118, 16, 22},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 150, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 150, 68, 24},
};
// Each edit box is followed by its up-down control with the next id: 1293 and 1294, 1295 and 1296,
// 1297 and 1298. The control starts where its box ends, at 4 + 90 = 94. Ids count within one
// dialog only: 1295 is also the picture of the start-up dialog.
constexpr DialogTemplate kRerouteDialog{"Перепрокладка маршрута", kModal, 0, 0, 0, 232, 178, nullptr, 0,
                                        kRerouteItems, std::size(kRerouteItems)};

// 339: the voice prompts: the turn prompts by distance, the arrival,
// straight on and the speed warning with its level.
constexpr DialogItemTemplate kVoicePromptsItems[] = {
    {1203, "BUTTON", " за 50 м.", kCheck, 0, 4, 4, 110, 20},
    {1204, "BUTTON", " за 100 м.", kCheck, 0, 4, 28, 110, 20},
    {1205, "BUTTON", " за 200 м.", kCheck, 0, 4, 52, 110, 20},
    {1206, "BUTTON", " за 500 м.", kCheck, 0, 118, 4, 110, 20},
    {1207, "BUTTON", " за 1000 м.", kCheck, 0, 118, 28, 110, 20},
    {1208, "BUTTON", " за 2000 м.", kCheck, 0, 118, 52, 110, 20},
    {1209, "BUTTON", "финиш.", kCheck, 0, 4, 80, 110, 20},
    {1210, "BUTTON", "прямо", kCheck, 0, 118, 80, 110, 20},
    {1211, "BUTTON", "превышение скорости", kCheck, 0, 4, 106, 224, 20},
    {1212, "EDIT", "", kEdit, 0, 4, 130, 70, 22},
    {1213, "msctls_updown32", "", kUpDown, 0, 74, 130, 16, 22},
    {0xFFFF, "STATIC", " км./час", kLabel, 0, 94, 134, 100, 16},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 4, 162, 68, 24},
    {2, "BUTTON", "Отмена", kButton, 0, 80, 162, 68, 24},
};
// Ids 1203 to 1208 follow the distances from 50 to 2000 metres, so the order of the ids is the
// order of the distances. The Tab key follows the array, first down the left column and then down
// the right. The speed level in 1212 is in km/h and goes with the check box 1211.
constexpr DialogTemplate kVoicePromptsDialog{"Звуковые подсказки", kModal, 0, 0, 0, 232, 190, nullptr, 0,
                                             kVoicePromptsItems, std::size(kVoicePromptsItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 182, &kGuidanceDialog, sizeof kGuidanceDialog},
    {ResKind::Dialog, 189, &kGpsSetupDialog, sizeof kGpsSetupDialog},
    {ResKind::Dialog, 339, &kVoicePromptsDialog, sizeof kVoicePromptsDialog},
    {ResKind::Dialog, 405, &kGpsInfoDialog, sizeof kGpsInfoDialog},
    {ResKind::Dialog, 457, &kObjectsGpsDialog, sizeof kObjectsGpsDialog},
    {ResKind::Dialog, 503, &kGpsMarkerDialog, sizeof kGpsMarkerDialog},
    {ResKind::Dialog, 511, &kRerouteDialog, sizeof kRerouteDialog},
};

}  // namespace

// The rows are sorted by id although the templates above are not. Ids interleave with those of
// other parts: 182 here, 184 in AppDialogs, then 189 here again. Placing the parts one after
// another would therefore not give the id order that GetDialogTable promises.
ResourcePart GpsDialogs() { return PartOf(kDialogs); }
