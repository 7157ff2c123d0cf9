/*
 * Forwards each request to the function installed in the CommonDialogs slot, or answers failure.
 */
#include "dialogkit/common_dialogs.h"

#include "core/service_slot.h"

int ChooseColour(COLORREF* colour, CWnd* parent) {
  auto run = GetService<CommonDialogs>().chooseColour;
  if (run == nullptr || colour == nullptr) return -1;
  return run(colour, parent);
}

int ChooseFont(LOGFONTW* font, CWnd* parent) {
  auto run = GetService<CommonDialogs>().chooseFont;
  if (run == nullptr || font == nullptr) return -1;
  return run(font, parent);
}

bool RunInputDialog(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) {
  auto run = GetService<CommonDialogs>().input;
  // The size includes the terminator, so 1 is the least that holds even an empty string.
  if (run == nullptr || text == nullptr || size < 1) return false;
  return run(caption, prompt, text, size);
}
