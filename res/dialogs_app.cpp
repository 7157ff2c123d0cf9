// The dialog templates of the application shell: 100 the about box, 147 the
// popup hint, 184 the map set chooser, 541 the start-up picture.
#include <iterator>

#include "platform/fw/dialog.h"
#include "platform/fw/templates.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listbox.h"
#include "platform/wm/ctl_static.h"
#include "platform/wm/winuser.h"
#include "res/resource_parts.h"

namespace {

// clang-format off
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

// 100: the about box.
constexpr DialogItemTemplate kAboutItems[] = {
    {1217, "STATIC", "", WS_VISIBLE | SS_BITMAP, 0, 36, 4, 160, 60},
    {1150, "STATIC", "", WS_VISIBLE | SS_LEFT, 0, 8, 66, 216, 16},
    {1214, "STATIC", "", WS_VISIBLE | SS_LEFT, 0, 8, 84, 216, 16},
    {1216, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 0, 8, 110, 216,
     100},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 82, 216, 68, 22},
};
// The numbers after the two style words are position and size, here 232 by 244, then typeface and
// point size, then the items. The count comes from std::size, so an added item needs no second
// edit.
constexpr DialogTemplate kAboutDialog{"О программе ", kModal, 0, 0, 0, 232, 244, nullptr, 0, kAboutItems,
                                      std::size(kAboutItems)};

// 147: the popup hint, a bordered one-line text.
constexpr DialogItemTemplate kHintItems[] = {
    {1126, "STATIC", "", WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 0, 0, 216, 24},
};
// WS_EX_NOACTIVATE keeps the hint from taking the focus from the window being used, and
// WS_EX_TOPMOST keeps it above the others. The text fills the whole 216 by 24 area and does not
// wrap: what is too long is clipped.
constexpr DialogTemplate kHintDialog{nullptr, WS_POPUP | WS_BORDER, WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, 216, 24,
                                     "MS Sans Serif", 8, kHintItems, std::size(kHintItems)};

// 184: the map set chooser.
constexpr DialogItemTemplate kMapOpenItems[] = {
    {1169, "LISTBOX", "", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     0, 0, 0, 231, 92},
    {1, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 36, 96, 72, 22},
    {2, "BUTTON", "Отмена", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 123, 96, 72, 22},
};
// Ids 1 and 2 are the standard IDOK and IDCANCEL, which Enter and Esc also send. The buttons leave
// equal margins: 36 on the left and 231 - (123 + 72) = 36 on the right.
constexpr DialogTemplate kMapOpenDialog{"Открыть карту", kModal, 0, 0, 0, 231, 120, nullptr, 0, kMapOpenItems,
                                        std::size(kMapOpenItems)};

// 541: the start-up picture, no caption.
constexpr DialogItemTemplate kSplashItems[] = {
    {1295, "STATIC", "", WS_VISIBLE | SS_BITMAP, 0, 0, 0, 168, 115},
};
// With no button and no system menu, the template offers the user nothing to close it with.
constexpr DialogTemplate kSplashDialog{nullptr, WS_POPUP, 0, 0, 0, 168, 115, nullptr, 0, kSplashItems,
                                       std::size(kSplashItems)};

// clang-format on
constexpr ResourceItem kDialogs[] = {
    {ResKind::Dialog, 100, &kAboutDialog, sizeof kAboutDialog},
    {ResKind::Dialog, 147, &kHintDialog, sizeof kHintDialog},
    {ResKind::Dialog, 184, &kMapOpenDialog, sizeof kMapOpenDialog},
    {ResKind::Dialog, 541, &kSplashDialog, sizeof kSplashDialog},
};

}  // namespace

// The items stay in their own arrays, reached by pointer, so sizeof in the rows above measures the
// template header alone. A new dialog needs a row there, placed by ascending id.
ResourcePart AppDialogs() { return PartOf(kDialogs); }
