// The interface font for the controls of a dialog.
#pragma once

class CWnd;

// Every child of the dialog, in z-order, but the unnumbered ones (id 65535)
// gets the main frame's dialog font, redrawn. Nothing while the language
// set is 1 (the dialogs keep their own fonts), or without a dialog window,
// the frame's fonts or a dialog font.
void SetChildFonts(CWnd* dialog);
