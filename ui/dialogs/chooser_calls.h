// The one place the layer and language dialogs reach the colour and the
// font choice through: the common dialogs (dialogkit/common_dialogs.h), or
// a chooser installed in their place (SetColourChooser, SetFontChooser).
// With neither there is no choice: Has... is false and the dialogs disable
// the buttons that would open it.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"

class CWnd;

// Each answers 0 after OK with the value written back, anything else
// otherwise.
using FontChooser = int (*)(LOGFONTW* font, CWnd* parent);
using ColourChooser = int (*)(COLORREF* colour, CWnd* parent);

// Install a chooser in place of the common dialog (none: the common
// dialog); the previous one.
FontChooser SetFontChooser(FontChooser chooser);
ColourChooser SetColourChooser(ColourChooser chooser);
bool HasFontChooser();
bool HasColourChooser();
// The font dialog over parent on the 92-byte description: 0 after OK with
// it written back, -1 otherwise (the description unchanged).
int ChooseLayerFont(LOGFONTW* font, CWnd* parent);
// The colour dialog over parent: 0 after OK with the colour written back,
// -1 otherwise (unchanged).
int ChooseLayerColour(COLORREF* colour, CWnd* parent);
