// The colour choice, the font choice and the one-line input as every dialog
// reaches them. The dialogs themselves belong to the interface
// (ui/dialogs/); the application installs them in the CommonDialogs service
// slot, and a slot left empty behaves as a dialog that could not be made.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class CWnd;

struct CommonDialogs {
  int (*chooseColour)(COLORREF* colour, CWnd* parent) = nullptr;
  int (*chooseFont)(LOGFONTW* font, CWnd* parent) = nullptr;
  bool (*input)(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) = nullptr;
};

// The colour dialog over parent on *colour: 0 after OK with the colour
// written back, -1 after Cancel or when the dialog cannot be made (the
// colour unchanged).
int ChooseColour(COLORREF* colour, CWnd* parent);
// The font dialog on the 92-byte description: 0 after OK with it written
// back, -1 otherwise (unchanged).
int ChooseFont(LOGFONTW* font, CWnd* parent);
// The one-line input with its caption and prompt on text, a buffer of size
// characters: true after OK, the text then zero-terminated within size;
// false otherwise (the buffer unchanged).
bool RunInputDialog(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size);
