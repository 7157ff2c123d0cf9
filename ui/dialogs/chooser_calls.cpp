/*
 * Routes font and colour choices to an installed function pointer, or to the common dialog when
 * none is installed. The route is picked anew on each call, so installing or removing a chooser
 * takes effect at once.
 */
#include "ui/dialogs/chooser_calls.h"

#include "core/service_slot.h"
#include "dialogkit/common_dialogs.h"

namespace {
// A local static is initialised on first use, so a chooser can be installed even during static
// initialisation.
FontChooser& Font() {
  static FontChooser chooser = nullptr;
  return chooser;
}
ColourChooser& Colour() {
  static ColourChooser chooser = nullptr;
  return chooser;
}
}  // namespace

FontChooser SetFontChooser(FontChooser chooser) {
  FontChooser previous = Font();
  Font() = chooser;
  return previous;
}

ColourChooser SetColourChooser(ColourChooser chooser) {
  ColourChooser previous = Colour();
  Colour() = chooser;
  return previous;
}

bool HasFontChooser() { return Font() != nullptr || GetService<CommonDialogs>().chooseFont != nullptr; }
bool HasColourChooser() { return Colour() != nullptr || GetService<CommonDialogs>().chooseColour != nullptr; }

int ChooseLayerFont(LOGFONTW* font, CWnd* parent) {
  if (font == nullptr || !HasFontChooser()) return -1;
  LOGFONTW copy = *font;
  // The chooser works on the copy, so whatever it changed before answering non-zero is dropped.
  if ((Font() != nullptr ? Font()(&copy, parent) : ChooseFont(&copy, parent)) != 0) return -1;
  *font = copy;
  return 0;
}

int ChooseLayerColour(COLORREF* colour, CWnd* parent) {
  if (colour == nullptr || !HasColourChooser()) return -1;
  COLORREF copy = *colour;
  if ((Colour() != nullptr ? Colour()(&copy, parent) : ChooseColour(&copy, parent)) != 0) return -1;
  *colour = copy;
  return 0;
}
