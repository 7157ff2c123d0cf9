// Layer styles and the small device-context helpers of the renderer: fill
// patterns, block copy, thick-pen rectangles and polylines, bitmap loading.
#pragma once

#include "platform/gdi/afxgdi.h"

// Fill patterns: 8 x 8 bitmap resources used as repeating brushes.
inline constexpr int kFillPatternWater = 157;  // FillStyle -3 "Вода"
inline constexpr int kFillPatternBrick = 158;  // FillStyle -5 "Кирпичи"
inline constexpr int kFillPatternTrees = 159;  // FillStyle -4 "Деревья"
inline constexpr int kFillPatternSand = 160;   // FillStyle -6 "Песок"
// The pattern resource of a FillStyle, 0 for a solid fill.
int FillPatternResource(int fillStyle);

// Width of the system border (SM_CXBORDER).
inline constexpr int kBorderWidth = 1;

// Loads bitmap resource id into the object (deleting what it held); whether
// attached.
BOOL LoadBitmapResource(CBitmap* bitmap, UINT id);
// Copies (right - left + 1) x (bottom - top + 1) pixels of src at (sx, sy) to
// (left, top) of dst; 0, or -1 when either DC is null.
int BlitDC(CDC* src, CDC* dst, int sx, int sy, int left, int top, int right, int bottom);

// Rectangle shrunk by penWidth / 2 on every side, so that a thick outline
// stays inside the box.
BOOL RectangleInset(CDC* dc, int left, int top, int right, int bottom, int penWidth);
// RectangleInset with the border pen and width.
BOOL RectangleBorderPen(CDC* dc, const RECT& box);
// RectangleInset with the width of the DC's current pen.
BOOL RectangleCurrentPen(CDC* dc, const RECT& box);

// The width of the DC's current pen (1 when it cannot be read).
int CurrentPenWidth(CDC* dc);

// A polyline drawn segment by segment with its thick pen shifted to one side:
// flags 0x20 / 0x10 shift segments that are not flatter than steep by
// -((width - 1) / 2) / width / 2 in x, flags 0x80 / 0x40 flatter segments by
// the same in y (the later bit wins). Without these bits the polyline is
// drawn as given. 1 drawn (also for fewer than 2 points), 0 when a segment
// failed.
int PolylineAligned(CDC* dc, const POINT* points, int count, int flags, int penWidth);
int PolylineBorderPen(CDC* dc, const POINT* points, int count, int flags);
int PolylineCurrentPen(CDC* dc, const POINT* points, int count, int flags);

// A BMP file (system path) read into a device-independent section made with
// the window's DC; none when the file cannot be read whole, its headers are
// damaged or the pixels do not lie inside the file. The pixel offset counts
// from the start of the file; an image size of 0 is computed from the
// header.
HBITMAP LoadBmpFile(const WCHAR* path, HWND window);
