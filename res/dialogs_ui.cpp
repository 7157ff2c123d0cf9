// The dialog templates of the interface: 143 the colour choice, 146 the font
// choice, 150 the virtual keyboard, 163 the one-line input; 131 the layer
// list, 203 and 204 the layer add and delete, 206 the object information,
// 505 the language set and fonts, 154 a layer's style, 153 the highlighted
// objects' style; 344, 376, 373, 374, 375 and 437 the panels' settings, 343
// the hardware keys; 427 the interface view, 385 the soft buttons; 456 the
// automatic scale.
#include <array>
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_edit.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_listview.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/ctl_trackbar.h"
#include "platform/wm/ctl_updown.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
// 150: the virtual keyboard, 58 buttons without captions (the dialog gives
// them theirs): four rows of 13 character keys 15 by 20 pixels, the space
// bar and the layout key below them, and a column of "<-", "Del", "Cap"
// and "OK" on the right. Placed by the dialog itself, below its field.
constexpr DWORD kKey = WS_VISIBLE | BS_PUSHBUTTON;
// The character keys are numbered row by row: number = 1041 + 13 * row + column, at x = 15 *
// column and y = 20 * row. So 1067 is row 2, column 0, at 0, 40. Keep the numbers consecutive if
// keys are added. The space bar is 11 keys wide and the layout key 2. The right column breaks the
// sequence: from top to bottom it is 1102, 1100, 1104, 1103.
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
// The size is exactly that of the keys, 195 + 24 by 80 + 20, with no margin. This is the one
// template here without WS_SYSMENU, so its caption has no close button.
constexpr DialogTemplate kKeyboardDialog{"Виртуальная клавиатура", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0,
                                         219, 100, "MS Sans Serif", 8, kKeyboardItems, std::size(kKeyboardItems)};

// ---- The colour, font and one-line input dialogs
constexpr DWORD kCommonModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// These constants repeat names from the search templates, but each unnamed namespace has its own
// set, so a change here doesn't reach the other dialogs.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// ES_AUTOHSCROLL matters most for the narrow fields, such as the 42-wide ones of the colour bytes:
// without it their width would limit what can be typed.
constexpr DWORD kField = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// A trackbar starts with the range 0 to 100, so a dialog that uses it for a colour byte has to set
// 0 to 255 itself.
constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS;
// The button draws nothing by itself: the dialog fills in the colour when WM_DRAWITEM arrives, and
// has to repaint the button after the colour changes. A caption given to such an item isn't drawn
// by the control either.
constexpr DWORD kSwatch = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
// WS_TABSTOP makes the button reachable with Tab; the keyboard's kKey leaves it out.
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Marks the button that Enter presses; give it to one button in a template.
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// The box changes its mark by itself on a click, so the dialog reads the state and doesn't set it
// in reply.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// CBS_DROPDOWN, unlike kDropList's style, accepts typed text. The selected index can therefore be
// CB_ERR while the box holds a value, so the text has to be read as well.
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
// An edit's number is its slider's plus 3: green is 1011 and 1014. The presets are 1017 + 8 * row
// + column, at x = 4 + 28 * column and y = 114 + 28 * row; 1027 is row 1, column 2, at 60, 142.
// Code that works out a preset from its number depends on this run staying unbroken, and 1016, the
// current colour, stands just before it.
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
// The sample static 1033 has no WS_VISIBLE, so it never covers what is drawn in its rectangle of
// 222 by 40. Numbers 1028 to 1032 are preset swatches in the colour dialog and other controls
// here; a handler must know which dialog it serves.
constexpr DialogTemplate kFontDialog{"Настройка шрифта", kCommonModal, 0, 0, 0, 232, 230, nullptr, 0, kFontItems,
                                     std::size(kFontItems)};

// 163: the one-line input; its caption is the caller's.
constexpr DialogItemTemplate kInputItems[] = {
    {1141, "STATIC", "", kLabel, 0, 4, 4, 224, 16},
    {1140, "EDIT", "", kField, 0, 4, 22, 224, 22},
    {1, "BUTTON", "OK", kDefault, 0, 40, 50, 68, 22},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 50, 68, 22},
};
// The prompt 1141 is a static with a number of its own, unlike the labels marked 0xFFFF, so that
// its text can be set at run time. The style has no DS_CENTER, unlike the colour and font dialogs.
constexpr DialogTemplate kInputDialog{"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 232, 78,
                                      nullptr, 0, kInputItems, std::size(kInputItems)};

// The layer dialogs, the object information and the language set.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// There is no LBS_SORT here on purpose: rows stay where they are inserted, so an index can stand
// for a position in the order of layers. A template that wants sorting adds the flag itself, as
// 203 does.
constexpr DWORD kLayerList = WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY |
                             LBS_NOINTEGRALHEIGHT;
// Entries can be chosen but not typed, and without CBS_SORT they stay in the order of insertion,
// so an index can stand for a value.
constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// 131: the layers in their display order; "Добавить..." and "Удалить" are
// hidden.
constexpr DialogItemTemplate kLayerListItems[] = {
    {0xFFFF, "STATIC", "Порядок отображения:", kLabel, 0, 4, 4, 224, 16},
    {1026, "LISTBOX", "", kLayerList, 0, 4, 22, 152, 210},
    {1004, "BUTTON", "Выше", kPush, 0, 162, 22, 66, 24},
    {1006, "BUTTON", "Ниже", kPush, 0, 162, 50, 66, 24},
    {1003, "BUTTON", "Свойства...", kPush, 0, 162, 90, 66, 24},
    {1000, "BUTTON", "Добавить...", WS_TABSTOP | BS_PUSHBUTTON, 0, 162, 130, 66, 24},
    {1001, "BUTTON", "Удалить", WS_TABSTOP | BS_PUSHBUTTON, 0, 162, 158, 66, 24},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 162, 208, 66, 24},
};
// The row order is the data being edited, which is why the list must stay unsorted. The hidden
// buttons keep their places at y 130 and 158, in the gap between "Свойства..." and OK, so showing
// them needs no new layout.
constexpr DialogTemplate kLayerListDialog{"Список слоев", kModal, 0, 0, 0, 232, 240, nullptr, 0, kLayerListItems,
                                          std::size(kLayerListItems)};

// 203: the complete layer folders not connected, sorted.
constexpr DialogItemTemplate kLayerAddItems[] = {
    {0xFFFF, "STATIC", "Неподключенные слои:", kLabel, 0, 4, 4, 212, 16},
    {1187, "LISTBOX", "", kLayerList | LBS_SORT, 0, 4, 22, 212, 104},
    {1000, "BUTTON", "Удалить совсем", kPush, 0, 4, 132, 100, 24},
    {1, "BUTTON", "Добавить", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 132, 50, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 164, 132, 52, 24},
};
// Because this list is sorted, a selected index doesn't match the order in which folders were
// found; identify the folder by its text or item data. Item 1 adds and item 2 leaves, while
// "Удалить совсем" has the separate number 1000.
constexpr DialogTemplate kLayerAddDialog{"Добавить слой", kModal, 0, 0, 0, 220, 160, nullptr, 0, kLayerAddItems,
                                         std::size(kLayerAddItems)};

// 204: the connected layers in list order.
constexpr DialogItemTemplate kLayerDeleteItems[] = {
    {0xFFFF, "STATIC", "Подключенные слои:", kLabel, 0, 4, 4, 212, 16},
    {1188, "LISTBOX", "", kLayerList, 0, 4, 22, 212, 104},
    {1, "BUTTON", "Удалить", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 132, 50, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 164, 132, 52, 24},
};
// The list isn't sorted, so its index follows the list of connected layers. Deletion is the
// default button, so Enter confirms it. The size and the places of the list and of both buttons
// match dialog 203; change the two together to keep them alike.
constexpr DialogTemplate kLayerDeleteDialog{"Удалить слой", kModal, 0, 0, 0, 220, 160, nullptr, 0, kLayerDeleteItems,
                                            std::size(kLayerDeleteItems)};

// 206: one list over the whole dialog; closed with the caption's OK.
constexpr DialogItemTemplate kObjectInfoItems[] = {
    {1142, "LISTBOX", "", kLayerList, 0, 0, 0, 194, 170},
};
// The list's 194 by 170 is also the dialog's size, so both must change together. With no button
// items, nothing in the template itself produces IDOK or IDCANCEL. The list doesn't sort, so the
// lines of information keep the order in which they are added.
constexpr DialogTemplate kObjectInfoDialog{"Справка", kModal, 0, 0, 0, 194, 170, "System", 8, kObjectInfoItems,
                                           std::size(kObjectInfoItems)};

// 505: the language set and the font of an interface element.
constexpr DialogItemTemplate kLangFontsItems[] = {
    {0xFFFF, "STATIC", "Языковой набор", kLabel, 0, 4, 4, 232, 16},
    {1284, "COMBOBOX", "", kDropList, 0, 4, 22, 232, 120},
    {0xFFFF, "STATIC", "Элемент интерфейса", kLabel, 0, 4, 50, 232, 16},
    {1283, "COMBOBOX", "", kDropList, 0, 4, 68, 160, 120},
    {1000, "BUTTON", "Шрифт", kPush, 0, 170, 67, 66, 24},
    {1, "BUTTON", "Закрыть", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 170, 100, 66, 24},
};
// "Закрыть" is item 1, so closing arrives as IDOK, and there is no cancel item to tell a rejected
// change from an accepted one.
constexpr DialogTemplate kLangFontsDialog{"Настройка языка и шрифтов", kModal, 0, 0, 0, 240, 128, nullptr, 0,
                                          kLangFontsItems, std::size(kLangFontsItems)};

// 154: one layer's style. The thresholds' up-downs get their buddies from
// the dialog. The row label "Tекст" begins with a Latin T.
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
// Same bits as kField. ES_NUMBER isn't among them, so the field takes any characters, and code
// that reads it has to deal with text that isn't a number and with an empty field.
constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// UDS_SETBUDDYINT writes the position into the buddy, but UDS_AUTOBUDDY isn't set, so the pairing
// has to be made in code. With no alignment flag the arrows stay where the template puts them,
// directly right of the field: the thickness field ends at 178 + 36 = 214, where 1128 begins.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// The thresholds form three rows, 24 apart, with two field and up-down pairs in each. The numbers
// of the pairs run in opposite directions: the left fields 1026, 1028, 1029 go with 1134, 1133,
// 1132, and the right fields 1023, 1024, 1025 with 1129, 1130, 1131. Pair them one by one; no
// single offset fits.
constexpr DialogItemTemplate kLayerSetupItems[] = {
    {0xFFFF, "BUTTON", "Заливка", kGroup, 0, 4, 2, 112, 52},
    {1008, "BUTTON", "", kSwatch, 0, 10, 20, 24, 24},
    {1018, "COMBOBOX", "", kDropList, 0, 38, 21, 74, 120},
    {0xFFFF, "BUTTON", "Контур", kGroup, 0, 120, 2, 112, 76},
    {1009, "BUTTON", "", kSwatch, 0, 126, 20, 24, 24},
    {1020, "COMBOBOX", "", kDropList, 0, 154, 21, 74, 80},
    {0xFFFF, "STATIC", "Толщина:", kLabel, 0, 126, 51, 52, 16},
    {1019, "EDIT", "", kNumber, 0, 178, 48, 36, 22},
    {1128, "msctls_updown32", "", kSpin, 0, 214, 48, 14, 22},
    {0xFFFF, "BUTTON", "Текст", kGroup, 0, 4, 56, 112, 40},
    {1017, "BUTTON", "", kSwatch, 0, 10, 70, 24, 22},
    {1007, "BUTTON", "Шрифт", kPush, 0, 40, 70, 70, 22},
    {0xFFFF, "BUTTON", "Пороги вкл. и откл.", kGroup, 0, 4, 98, 228, 90},
    {0xFFFF, "STATIC", "T\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82", kLabel, 0, 10, 117, 56, 16},
    {1026, "EDIT", "", kNumber, 0, 70, 114, 50, 22},
    {1134, "msctls_updown32", "", kSpin, 0, 120, 114, 14, 22},
    {1023, "EDIT", "", kNumber, 0, 150, 114, 50, 22},
    {1129, "msctls_updown32", "", kSpin, 0, 200, 114, 14, 22},
    {0xFFFF, "STATIC", "Слой", kLabel, 0, 10, 141, 56, 16},
    {1028, "EDIT", "", kNumber, 0, 70, 138, 50, 22},
    {1133, "msctls_updown32", "", kSpin, 0, 120, 138, 14, 22},
    {1024, "EDIT", "", kNumber, 0, 150, 138, 50, 22},
    {1130, "msctls_updown32", "", kSpin, 0, 200, 138, 14, 22},
    {0xFFFF, "STATIC", "Знак", kLabel, 0, 10, 165, 56, 16},
    {1029, "EDIT", "", kNumber, 0, 70, 162, 50, 22},
    {1132, "msctls_updown32", "", kSpin, 0, 120, 162, 14, 22},
    {1025, "EDIT", "", kNumber, 0, 150, 162, 50, 22},
    {1131, "msctls_updown32", "", kSpin, 0, 200, 162, 14, 22},
    {1022, "COMBOBOX", "", kDropList | CBS_SORT, 0, 4, 194, 150, 120},
    {1003, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 0, 164, 192, 36, 36},
    {1027, "BUTTON", "Отбраж.", kCheck, 0, 4, 222, 76, 20},
    {1021, "BUTTON", "Прозрч.", kCheck, 0, 84, 222, 76, 20},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 164, 232, 68, 24},
};
// The combo box 1022 adds CBS_SORT, so its index isn't the order of insertion and an entry needs
// item data or its text to be identified. 1003 is owner-drawn and has no WS_TABSTOP, so Tab passes
// it by. There is no item 2 here, only OK.
constexpr DialogTemplate kLayerSetupDialog{"Настройка слоя", kModal, 0, 0, 0, 236, 260, nullptr, 0,
                                           kLayerSetupItems, std::size(kLayerSetupItems)};

// 153: the fill and outline of the highlighted objects.
constexpr DialogItemTemplate kLayerObjectsItems[] = {
    {0xFFFF, "BUTTON", "Заливка", kGroup, 0, 4, 2, 112, 52},
    {1010, "BUTTON", "", kSwatch, 0, 10, 20, 24, 24},
    {1022, "COMBOBOX", "", kDropList, 0, 38, 21, 74, 120},
    {0xFFFF, "BUTTON", "Контур", kGroup, 0, 120, 2, 112, 76},
    {1011, "BUTTON", "", kSwatch, 0, 126, 20, 24, 24},
    {1024, "COMBOBOX", "", kDropList, 0, 154, 21, 74, 80},
    {0xFFFF, "STATIC", "толщина:", kLabel, 0, 126, 51, 52, 16},
    {1023, "EDIT", "", kNumber, 0, 178, 48, 36, 22},
    {1132, "msctls_updown32", "", kSpin, 0, 214, 48, 14, 22},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 96, 86, 66, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 166, 86, 66, 24},
};
// The fill and outline blocks sit at the same coordinates as in dialog 154, but under other
// numbers: the swatches are 1010 and 1011 instead of 1008 and 1009. 1132 is the thickness up-down
// here and a threshold's up-down there, so code can't be shared between the two by number.
constexpr DialogTemplate kLayerObjectsDialog{"Отображение объектов", kModal, 0, 0, 0, 236, 116, nullptr, 0,
                                             kLayerObjectsItems, std::size(kLayerObjectsItems)};

// 456: the speed-to-scale table, four rows of a speed and a scale.
constexpr DialogItemTemplate kAutoScaleItems[] = {
    {1275, "BUTTON", "Использовать", kCheck, 0, 4, 4, 140, 20},
    {0xFFFF, "STATIC", "Скорость км/ч", kLabel, 0, 4, 28, 98, 16},
    {0xFFFF, "STATIC", "Масштаб", kLabel, 0, 104, 28, 50, 16},
    {1276, "EDIT", "", kNumber, 0, 4, 46, 64, 22},
    {1277, "EDIT", "", kNumber, 0, 104, 46, 48, 22},
    {1278, "EDIT", "", kNumber, 0, 4, 70, 64, 22},
    {1279, "EDIT", "", kNumber, 0, 104, 70, 48, 22},
    {1280, "EDIT", "", kNumber, 0, 4, 94, 64, 22},
    {1281, "EDIT", "", kNumber, 0, 104, 94, 48, 22},
    {1282, "EDIT", "", kNumber, 0, 4, 118, 64, 22},
    {1283, "EDIT", "", kNumber, 0, 104, 118, 48, 22},
    {1, "BUTTON", "OK", kDefault, 0, 156, 46, 60, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 156, 76, 60, 24},
};
// Speeds and scales alternate: the speed is 1276 + 2 * row, the scale is one more, and y is 46 +
// 24 * row. Row 2 is thus 1280 and 1281 at y 94. The fields have no up-downs, so nothing in the
// template limits their values.
constexpr DialogTemplate kAutoScaleDialog{"Автоматический масштаб", kModal, 0, 0, 0, 220, 144, nullptr, 0,
                                          kAutoScaleItems, std::size(kAutoScaleItems)};

// The panels' settings: one set of controls for every panel type, each
// template hiding what its type does not use; only the bookmark pointer's
// (437) has the bookmark's name and "Закладка".
struct PanelLook {
  // The label before swatch 1238. The item keeps the pointer and not a copy, so the text must last
  // as long as the template; the literals passed below do.
  const char* colour1;
  // The label before swatch 1239. Both swatches are shown for each panel type, so neither label
  // may be left out.
  const char* colour2;
  // False hides the transparency row: its label, the field 1231 and the up-down 1230.
  bool alpha;
  // False hides width and height together, six items in all; they can't be hidden separately.
  bool size;
  // False hides only the check box 1237.
  bool cross;
};

// Builds a panel's items at compile time: 17 common ones, two more for the pointer, then OK and
// Cancel, so 19 or 21. The choice is a template argument because it sets the array's length, which
// is part of the return type. Controls a panel doesn't use are hidden and not dropped, so each
// number exists in each variant and common code can look it up without checking the type.
template <bool kPointer>
constexpr auto PanelSetupItems(const PanelLook& look) {
  // Clears only the visible bit, leaving number, place and other styles alone: kCheck, 0x10010003,
  // becomes 0x00010003. DWORD{...} makes the complement a 32-bit unsigned value. A hidden control
  // can still be shown later, and Tab skips it until then.
  auto shown = [](DWORD style, bool on) { return on ? style : style & ~DWORD{WS_VISIBLE}; };
  // The list below fills the first 17 elements; the other two or four start out zeroed and are
  // filled further down. The rows keep their places when some are hidden, so a panel with fewer
  // options has gaps and not a shorter dialog.
  std::array<DialogItemTemplate, kPointer ? 21 : 19> items{{
      {1240, "BUTTON", "Показать:", kCheck, 0, 4, 4, 110, 20},
      {1242, "BUTTON", "Двигать:", kCheck, 0, 120, 4, 110, 20},
      {1236, "BUTTON", "Рамка:", kCheck, 0, 4, 28, 110, 20},
      {1237, "BUTTON", "Перекрестие:", shown(kCheck, look.cross), 0, 120, 28, 110, 20},
      {0xFFFF, "STATIC", "Прозрачность:", shown(kLabel, look.alpha), 0, 4, 57, 100, 16},
      {1231, "EDIT", "", shown(kNumber, look.alpha), 0, 108, 54, 50, 22},
      {1230, "msctls_updown32", "", shown(kSpin, look.alpha), 0, 158, 54, 14, 22},
      {0xFFFF, "STATIC", "Ширина: ", shown(kLabel, look.size), 0, 4, 85, 58, 16},
      {1235, "EDIT", "", shown(kNumber, look.size), 0, 62, 82, 44, 22},
      {1234, "msctls_updown32", "", shown(kSpin, look.size), 0, 106, 82, 14, 22},
      {0xFFFF, "STATIC", "Высота: ", shown(kLabel, look.size), 0, 124, 85, 56, 16},
      {1232, "EDIT", "", shown(kNumber, look.size), 0, 174, 82, 44, 22},
      {1233, "msctls_updown32", "", shown(kSpin, look.size), 0, 218, 82, 14, 22},
      {0xFFFF, "STATIC", look.colour1, kLabel, 0, 4, 115, 76, 16},
      {1238, "BUTTON", "Цвет", kSwatch, 0, 80, 110, 34, 24},
      {0xFFFF, "STATIC", look.colour2, kLabel, 0, 120, 115, 76, 16},
      {1239, "BUTTON", "Цвет", kSwatch, 0, 196, 110, 34, 24},
  }};
  // The index of the first element not filled above. It must equal the number of items in that
  // list: if one is added there, raise this value and both array sizes by one, or the new item is
  // overwritten by the next assignment.
  std::size_t n = 17;
  // Takes elements 17 and 18, which pushes OK and Cancel to 19 and 20. With kPointer false the
  // block isn't compiled in, and the buttons take 17 and 18 themselves.
  if constexpr (kPointer) {
    // The style is written out because kNumber would bring WS_TABSTOP, and a field that can't be
    // edited needs no stop. The name reaches it from code only.
    items[n++] = {1262, "EDIT", "", WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 0, 4, 142, 150, 22};
    items[n++] = {1000, "BUTTON", "Закладка", kPush, 0, 158, 141, 72, 24};
  }
  // The pointer's extra row starts at 142, where the buttons stand in the other panels, so here
  // they move down by 30.
  const int y = kPointer ? 172 : 142;
  // After this item and the next, n equals the array's size in both variants, so no zeroed element
  // is left at the end.
  items[n++] = {1, "BUTTON", "OK", kDefault, 0, 40, y, 68, 24};
  items[n++] = {2, "BUTTON", "Отмена", kPush, 0, 124, y, 68, 24};
  // Returned by value, so each caller below gets its own array in a constant. The dialogs then
  // point into those constants and not into this function's local.
  return items;
}

// The three flags are, in order, transparency, size and crosshair; being plain bools, they can be
// swapped without an error from the compiler. Here nothing is hidden.
constexpr auto kPanelTurnItems = PanelSetupItems<false>({"Стрелка:", "Текст:", true, true, true});
// The two swatches stand for the states of reception, unstable first, and not for parts of the
// drawing. Only the crosshair box is hidden.
constexpr auto kPanelGaugeItems = PanelSetupItems<false>({"Неуст.прием:", "Устойч. прием:", true, true, false});
// Has the same flags as the gauge and differs only in the labels.
constexpr auto kPanelSliderItems = PanelSetupItems<false>({"Шкала:", "Знаки:", true, true, false});
// Both size and crosshair are off, which hides seven items and leaves the row at y 82 empty.
constexpr auto kPanelScaleItems = PanelSetupItems<false>({"Шкала:", "Текст:", true, false, false});
// The one panel without transparency; with the crosshair also off, four items are hidden.
constexpr auto kPanelTextItems = PanelSetupItems<false>({"Фон:", "Текст:", false, true, false});
// The one use of the <true> variant, and so the only array with 21 elements.
constexpr auto kPanelPointerItems = PanelSetupItems<true>({"Стрелка:", "Текст:", true, true, true});

// Chooses the height from the item count: 21 means the pointer, whose buttons end at 172 + 24 =
// 196, so 200; otherwise they end at 142 + 24 = 166, so 170. If the number of items changes in
// PanelSetupItems, this 21 must follow, or the pointer's buttons are cut off.
constexpr DialogTemplate PanelSetupDialog(const char* caption, const DialogItemTemplate* items, std::size_t count) {
  return {caption, kModal, 0, 0, 0, 234, count == 21 ? 200 : 170, nullptr, 0, items, count};
}
// The pointer passed is into a namespace-scope array. It has to be: a constexpr template can hold
// the address only of an object with static storage, so a temporary array wouldn't compile here.
constexpr DialogTemplate kPanelTurnDialog = PanelSetupDialog("Поворот", kPanelTurnItems.data(), kPanelTurnItems.size());
// Takes its count from size(), as the others do, so the array and the count can't drift apart.
constexpr DialogTemplate kPanelGaugeDialog =
    PanelSetupDialog("Шкала GPS", kPanelGaugeItems.data(), kPanelGaugeItems.size());
constexpr DialogTemplate kPanelSliderDialog =
    PanelSetupDialog("Линейка масштаба ", kPanelSliderItems.data(), kPanelSliderItems.size());
constexpr DialogTemplate kPanelScaleDialog =
    PanelSetupDialog("Текущий масштаб", kPanelScaleItems.data(), kPanelScaleItems.size());
// The caption is the same as that of the object information, 206; the two are told apart by number
// only.
constexpr DialogTemplate kPanelTextDialog = PanelSetupDialog("Справка", kPanelTextItems.data(), kPanelTextItems.size());
// Passes 21 items, so this is the one panel dialog to get the height of 200.
constexpr DialogTemplate kPanelPointerDialog =
    PanelSetupDialog("Указатель на закладку", kPanelPointerItems.data(), kPanelPointerItems.size());

// 343: the keys with their pictures and actions, the action to bind and the
// keys' switch.
constexpr DialogItemTemplate kHardKeysItems[] = {
    {1216, "SysListView32", "",
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0,
     4, 4, 226, 164},
    {1228, "COMBOBOX", "", kDropList | CBS_SORT, 0, 4, 174, 226, 120},
    {1229, "BUTTON", "Использовать кнопки", kCheck, 0, 4, 202, 226, 20},
    {1, "BUTTON", "OK", kDefault, 0, 40, 230, 68, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 124, 230, 68, 24},
};
// LVS_SHAREIMAGELISTS leaves the image list alive when the list view is destroyed, so whoever
// created the pictures has to free them. LVS_SHOWSELALWAYS keeps the chosen key marked while the
// focus is in the combo box 1228, so the user sees which key an action goes to. That combo box is
// sorted, so its index isn't an action's number.
constexpr DialogTemplate kHardKeysDialog{"Настройка аппаратных кнопок", kModal, 0, 0, 0, 234, 258, nullptr, 0,
                                         kHardKeysItems, std::size(kHardKeysItems)};
// 427: the interface view, one screen mode at a time. The radio buttons and
// their group box are hidden. The label "Cправка" begins with a Latin C.
constexpr DialogItemTemplate kInterfaceItems[] = {
    {1246, "COMBOBOX", "", kDropList, 0, 4, 4, 224, 100},
    {1255, "BUTTON", "Полный экран", kCheck, 0, 4, 34, 104, 20},
    {1249, "BUTTON", "Полосы прокрутки", kCheck, 0, 110, 34, 118, 20},
    {1211, "BUTTON", "Кнопки", kCheck, 0, 4, 60, 104, 20},
    {1250, "BUTTON", "Тек.масштаб", kCheck, 0, 110, 60, 118, 20},
    {1251, "BUTTON", "Линейка масшт.", kCheck, 0, 4, 82, 104, 20},
    {1254, "BUTTON", "Шкала GPS", kCheck, 0, 110, 82, 118, 20},
    {1252, "BUTTON", "C\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0", kCheck, 0, 4, 104, 104, 20},
    {1253, "BUTTON", "Поворот", kCheck, 0, 110, 104, 118, 20},
    {1256, "BUTTON", "Закладки", kCheck, 0, 4, 126, 104, 20},
    {1000, "BUTTON", "Настройка кнопок...", kPush, 0, 4, 152, 140, 24},
    {0xFFFF, "BUTTON", "Экран", BS_GROUPBOX, 0, 4, 180, 224, 44},
    {1247, "BUTTON", "Обычный", WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 10, 198, 100, 20},
    {1248, "BUTTON", "Полный экран", WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 118, 198, 100, 20},
    {1, "BUTTON", "OK", kDefault, 0, 88, 184, 68, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 160, 184, 68, 24},
};
// The hidden group box and radio buttons share the area of OK and Cancel, and the box ends at 224,
// below the dialog's 214. Showing them therefore needs the buttons moved and the dialog made
// taller. WS_GROUP on 1247 starts the radio group that 1248 belongs to. The check boxes' numbers
// don't follow their layout, so address each by its own number.
constexpr DialogTemplate kInterfaceDialog{"Вид интерфейса", kModal, 0, 0, 0, 232, 214, nullptr, 0, kInterfaceItems,
                                          std::size(kInterfaceItems)};

// 385: the soft buttons in a one-column list with their small pictures; the
// check box "Использовать кнопки" is hidden.
constexpr DialogItemTemplate kSoftButtonsItems[] = {
    {1216, "SysListView32", "",
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, 0, 4,
     4, 224, 150},
    {0xFFFF, "STATIC", "Кнопка:", kLabel, 0, 4, 160, 100, 16},
    {1239, "BUTTON", "Отображать", kCheck, 0, 4, 178, 110, 20},
    {1241, "BUTTON", "Двигать", kCheck, 0, 118, 178, 110, 20},
    {1240, "BUTTON", "Использовать кнопки", WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 200, 150, 20},
    {1, "BUTTON", "OK", kDefault, 0, 88, 204, 68, 24},
    {2, "BUTTON", "Отмена", kPush, 0, 160, 204, 68, 24},
};
// The hidden 1240 covers x 4 to 154 from y 200 and would run under OK, which starts at 88, 204; it
// can't be shown without moving one of them. The list shares its image list as in 343, so the
// dialog's pictures outlive the control and have to be freed separately. 1239 to 1241 are check
// boxes here, but 1239 is a colour swatch in the panels' settings.
constexpr DialogTemplate kSoftButtonsDialog{"Программные кнопки", kModal, 0, 0, 0, 232, 234, nullptr, 0,
                                            kSoftButtonsItems, std::size(kSoftButtonsItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 143, &kColourDialog, sizeof kColourDialog},
    {ResKind::Dialog, 146, &kFontDialog, sizeof kFontDialog},
    {ResKind::Dialog, 150, &kKeyboardDialog, sizeof kKeyboardDialog},
    {ResKind::Dialog, 163, &kInputDialog, sizeof kInputDialog},
    {ResKind::Dialog, 131, &kLayerListDialog, sizeof kLayerListDialog},
    {ResKind::Dialog, 203, &kLayerAddDialog, sizeof kLayerAddDialog},
    {ResKind::Dialog, 204, &kLayerDeleteDialog, sizeof kLayerDeleteDialog},
    {ResKind::Dialog, 206, &kObjectInfoDialog, sizeof kObjectInfoDialog},
    {ResKind::Dialog, 505, &kLangFontsDialog, sizeof kLangFontsDialog},
    {ResKind::Dialog, 154, &kLayerSetupDialog, sizeof kLayerSetupDialog},
    {ResKind::Dialog, 153, &kLayerObjectsDialog, sizeof kLayerObjectsDialog},
    {ResKind::Dialog, 456, &kAutoScaleDialog, sizeof kAutoScaleDialog},
    {ResKind::Dialog, 344, &kPanelTurnDialog, sizeof kPanelTurnDialog},
    {ResKind::Dialog, 376, &kPanelGaugeDialog, sizeof kPanelGaugeDialog},
    {ResKind::Dialog, 373, &kPanelSliderDialog, sizeof kPanelSliderDialog},
    {ResKind::Dialog, 374, &kPanelScaleDialog, sizeof kPanelScaleDialog},
    {ResKind::Dialog, 375, &kPanelTextDialog, sizeof kPanelTextDialog},
    {ResKind::Dialog, 437, &kPanelPointerDialog, sizeof kPanelPointerDialog},
    {ResKind::Dialog, 343, &kHardKeysDialog, sizeof kHardKeysDialog},
    {ResKind::Dialog, 427, &kInterfaceDialog, sizeof kInterfaceDialog},
    {ResKind::Dialog, 385, &kSoftButtonsDialog, sizeof kSoftButtonsDialog},
};

}  // namespace

// Hands out this namespace's own kDialogs, separate from the table of the same name behind
// SearchDialogs. The entries aren't in ascending order, since 163 is followed by 131, so a search
// by number mustn't assume that they are. A new dialog needs an entry here as well as its
// template, under a number not used in either table.
ResourcePart UiDialogs() { return PartOf(kDialogs); }
