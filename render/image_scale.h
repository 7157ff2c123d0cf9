// Stretching of bitmaps and icons designed for 96 pixels per inch to the
// screen's scale.
#pragma once

#include "platform/gdi/wingdi.h"

// The bitmap is a grid of columns x rows equal tiles; each tile is stretched
// to newWidth x newHeight (a size of 0 keeps the tile's proportions from the
// other). 1 when done or nothing needed doing (the handle is then replaced
// by the new bitmap and the old one deleted), 0 for a null handle, both
// sizes 0, no columns or rows, or a size that cannot be read or made.
int ScaleBitmapTiles(HBITMAP& bitmap, int newWidth, int newHeight, int columns, int rows);
// One tile stretched to width * percentX / 100 by height * percentY / 100.
int ScaleBitmapPercent(HBITMAP& bitmap, int percentX, int percentY);

// A copy of the icon stretched to width x height (mask and image alike),
// hot spot 0, 0; *out is null first. 1 when made, else 0.
int MakeScaledIcon(HICON icon, HICON* out, int width, int height);
// Replaces the icon by a stretched copy and destroys the old one; 1, or 0
// with the icon left as it was.
int ScaleIcon(HICON& icon, int width, int height);

// The resolution stored in a bitmap resource, as pixels per inch:
// (max(p, 3780) * 100 + 1968) / 3937 of its pixels per metre p, so at least
// 96. Both outputs are 0 first; 1, or 0 when the resource is missing or its
// header cannot be read.
int GetBitmapResourceDpi(HINSTANCE module, LPCWSTR name, int* dpiX, int* dpiY);
// The same conversion of one value.
int PelsPerMeterToDpi(long pelsPerMeter);
