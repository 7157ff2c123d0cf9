#include "ui/dialogs/chooser_calls.h"

namespace {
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

bool HasFontChooser() { return Font() != nullptr; }
bool HasColourChooser() { return Colour() != nullptr; }

int ChooseLayerFont(LOGFONTW* font, CWnd* parent) {
  if (font == nullptr || Font() == nullptr) return -1;
  LOGFONTW copy = *font;
  if (Font()(&copy, parent) != 0) return -1;
  *font = copy;
  return 0;
}

int ChooseLayerColour(COLORREF* colour, CWnd* parent) {
  if (colour == nullptr || Colour() == nullptr) return -1;
  COLORREF copy = *colour;
  if (Colour()(&copy, parent) != 0) return -1;
  *colour = copy;
  return 0;
}
