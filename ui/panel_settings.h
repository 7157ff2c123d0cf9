// The settings keys of one panel and the conversion of its geometry between
// the 96-dpi pixels the files keep and the pixels of the screen.
//
// Every key is the prefix "Pan%03d_%03d" (Type, Index) and a suffix: the
// geometry "X1", "Y1", "DX", "DY", the six layouts "X1%d" .. "Show%d", then
// "Alpha", "Bound", "Cross", "IndZ", "Show", "Move", "Val", "Stat", the three
// colours and "Fill"; the bookmark pointer adds its target ("SelZ...", in
// "set.txt"), the turn panel its size mode and small size ("ModeView",
// "DXb", "DYb"). Everything but the SelZ keys is in "setglb.txt".
#pragma once

#include <cstdint>

class ScreenPanelBase;
struct SettingsPair;

// 96-dpi pixels to screen pixels at percent (of 96 dpi) and back, each
// rounded to the nearest pixel, halves away from zero, so that a value read
// and written again comes back unchanged (-1 stays -1). A percent below 1
// counts as 100.
std::int32_t ToScreenPixels(std::int32_t stored, std::int32_t percent);
std::int32_t ToStoredPixels(std::int32_t screen, std::int32_t percent);

// Reads (read non-zero) or writes the panel's keys. Reading takes each
// field's present value as its default and adds a missing key with it; the
// geometry read is converted to screen pixels, and the six layouts start
// from the just-read rectangle. A button's action is never read. -1 without
// a panel or settings, else 0.
int PanelSettings(ScreenPanelBase* panel, SettingsPair* settings, int read);
