/*
 * Keeps one replaceable font chooser and runs it on a copy of the caller's font, which is
 * overwritten only when the chooser answers 0.
 */
#include "ui/dialogs/font_chooser.h"

namespace {
FontChooser& Chooser() {
  static FontChooser chooser = nullptr;
  return chooser;
}
}  // namespace

FontChooser SetFontChooser(FontChooser chooser) {
  FontChooser previous = Chooser();
  Chooser() = chooser;
  return previous;
}

bool HasFontChooser() { return Chooser() != nullptr; }

int ChooseLayerFont(LOGFONTW* font, CWnd* parent) {
  if (font == nullptr || Chooser() == nullptr) return -1;
  LOGFONTW copy = *font;
  if (Chooser()(&copy, parent) != 0) return -1;
  *font = copy;
  return 0;
}
