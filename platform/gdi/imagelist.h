// Image lists: a row of equal pictures (cx x cy), each a colour image with a
// one-bit mask when the list was made with ILC_MASK, drawn by index. Pictures
// are kept at 32 bits whatever colour depth the flags ask for. Handles are
// never reused, so a list destroyed twice (by its control and by its owner)
// fails the second time and harms nothing else.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wintypes.h"

using HIMAGELIST = struct HIMAGELIST__*;

// ImageList_Create flags.
#define ILC_MASK 0x0001u
#define ILC_COLOR 0x0000u
#define ILC_COLORDDB 0x00FEu
#define ILC_COLOR4 0x0004u
#define ILC_COLOR8 0x0008u
#define ILC_COLOR16 0x0010u
#define ILC_COLOR24 0x0018u
#define ILC_COLOR32 0x0020u

// Drawing styles.
#define ILD_NORMAL 0x0000u       // transparent pixels take the list's background colour (none: left alone)
#define ILD_TRANSPARENT 0x0001u  // transparent pixels are left alone
#define ILD_BLEND25 0x0002u      // the picture mixed a quarter with the blend colour
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x0004u  // mixed half with the blend colour
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x0010u   // the mask: black where opaque, white where transparent
#define ILD_IMAGE 0x0020u  // the colour image, every pixel

// Colours of ImageList_SetBkColor and ImageList_DrawEx.
#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#endif
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

// cx, cy 1 to 1024; initial and grow are room hints (negative: none). Null
// for a bad size.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
// Grows with blank (black, transparent) pictures or drops the last ones.
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Changes the picture size; every picture is removed.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);

// Adds the pictures of a strip: width / cx of them (one when the bitmap is
// narrower), read from the left; what lies beyond the bitmap is black and
// transparent. In the mask bitmap white (non-zero) is transparent; without a
// mask bitmap every pixel is opaque. Lists without ILC_MASK ignore masks.
// The bitmaps are left as they were. Answers the index of the first new
// picture, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, with the pixels of the key colour transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// A list of the pictures of a bitmap of the program's resources (only
// IMAGE_BITMAP): pictures cx wide (0: square) and as tall as the bitmap;
// pixels of the mask colour are transparent, CLR_NONE makes a list without
// a mask. Null when the bitmap is missing or too tall.
HIMAGELIST ImageList_LoadImageW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF mask, UINT type,
                                UINT flags);
inline HIMAGELIST ImageList_LoadBitmapW(HINSTANCE module, LPCWSTR name, int cx, int grow, COLORREF mask) {
  return ImageList_LoadImageW(module, name, cx, grow, mask, IMAGE_BITMAP, LR_DEFAULTCOLOR);
}
// Puts the icon, stretched to the list's size, at index, or adds it when
// index is -1. Answers the index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Puts the first picture of the bitmap (and mask) at index.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// Removes one picture (the later ones move down), or all when index is -1.
BOOL ImageList_Remove(HIMAGELIST list, int index);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }

// The background colour ILD_NORMAL fills transparent pixels with; CLR_NONE
// (the start) leaves them. Answers the previous one.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);

// Draws picture index with its top-left corner at (x, y).
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
// dx, dy: the part of the picture from its top-left corner (0: all of it; no
// stretching). background: CLR_NONE leaves transparent pixels, CLR_DEFAULT
// the list's background colour, else that colour (ILD_TRANSPARENT always
// leaves them). blend: the colour of ILD_BLEND25 / ILD_BLEND50; CLR_DEFAULT
// the highlight colour (RGB(0, 0, 128)), CLR_NONE what lies under the
// picture.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF blend, UINT style);
