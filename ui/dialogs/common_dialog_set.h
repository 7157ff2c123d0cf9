// The interface's colour, font and one-line input dialogs installed as the
// CommonDialogs service (dialogkit/common_dialogs.h).
#pragma once

struct CommonDialogs;

// The table of the three dialogs.
CommonDialogs* InterfaceCommonDialogs();
