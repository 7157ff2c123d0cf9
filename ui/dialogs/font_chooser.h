// The one place the layer and language dialogs reach the font choice
// through. Until a font dialog is installed (SetFontChooser), there is no
// choice: HasFontChooser is false and the dialogs disable their "Шрифт"
// buttons.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"

class CWnd;

using FontChooser = int (*)(LOGFONTW* font, CWnd* parent);

// Installs the chooser (none: no choice); the previous one.
FontChooser SetFontChooser(FontChooser chooser);
bool HasFontChooser();
// The font dialog over parent on the 92-byte description: 0 after OK with
// it written back, -1 otherwise (the description unchanged).
int ChooseLayerFont(LOGFONTW* font, CWnd* parent);
