// The GDI calls of the system's drawing code: device contexts, pens, brushes,
// fonts, bitmaps, icons, shapes, block transfers and text, over a software
// raster engine with one surface format (32-bit 0x00RRGGBB pixels).
//
// Coordinates are int32 device pixels (no mapping modes). Drawing is clipped
// to the selected bitmap (and, for window DCs, to the window). Everything is
// used from one thread.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

// ---------------------------------------------------------------------------
// Constants

// Device capabilities (GetDeviceCaps).
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define DT_RASDISPLAY 1

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType, GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Pen styles. The values are stored in layer records.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

// Brush styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3

// Binary raster operations (SetROP2): code - 1 is the truth table of
// (pen, destination) with bit 3 = P&D, bit 2 = P&~D, bit 1 = ~P&D, bit 0 = ~P&~D.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt, StretchBlt, PatBlt): bits 16-23 are the
// truth table of (pattern, source, destination), bit index P*4 + S*2 + D.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Text alignment: only the default, the top-left of the first cell.
#define TA_TOP 0
#define TA_LEFT 0

// ExtTextOutW options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Bitmaps.
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0

// Images (LoadImageW, DrawIconEx).
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_DEFAULTSIZE 0x0040
#define LR_CREATEDIBSECTION 0x2000
#define LR_SHARED 0x8000
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// Font enumeration.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define LF_FULLFACESIZE 64

#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#endif

#ifndef CALLBACK
#define CALLBACK
#endif

// ---------------------------------------------------------------------------
// Structures

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y unused
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  UINT_PTR lbHatch;  // BS_PATTERN: the HBITMAP
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // pixel memory of a DIB section, else null
};

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows stored top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BMP file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BMP info header is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "colour table entries are 4 bytes");

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];  // the colour table follows the header
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct NEWTEXTMETRICW {
  TEXTMETRICW tm;  // first, so a NEWTEXTMETRICW* is a TEXTMETRICW*
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};

struct ENUMLOGFONTW {
  LOGFONTW elfLogFont;  // first, so an ENUMLOGFONTW* is a LOGFONTW*
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
};

struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;   // 1-bit: 1 = transparent
  HBITMAP hbmColor;  // colour image
};

// Called once per family with an ENUMLOGFONTW and a NEWTEXTMETRICW; a zero
// result stops the enumeration.
using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, LPARAM lParam);

// ---------------------------------------------------------------------------
// Device contexts

// The screen's DC (hwnd null) or a window's. Drawing reaches the surface the
// display registered (gdi_surface.h); without one, it is measured but not drawn.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// A memory DC with GDI's default state and a 1x1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);

// Selects a pen, brush, font or bitmap; returns the object it replaced, or
// null on failure (a bitmap already selected elsewhere, a bitmap into a DC
// that is not a memory DC, an unknown handle).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
HGDIOBJ GetStockObject(int index);
// Deletes a pen, brush, font or bitmap. Stock objects are kept (TRUE). An
// object still selected into a DC answers FALSE but is marked: it can no
// longer be selected, and it is freed when the last DC holding it lets go
// of it (deselects it or is deleted).
BOOL DeleteObject(HGDIOBJ obj);
DWORD GetObjectType(HGDIOBJ obj);
// The process's count of GDI objects (GR_GDIOBJECTS: pens, brushes, fonts,
// bitmaps, icons, DCs and the stock objects made so far) in use; 0 for
// another kind. The process is ignored: there is only this one.
#define GR_GDIOBJECTS 0
#define GR_USEROBJECTS 1
DWORD GetGuiResources(HANDLE process, DWORD flags);
// Copies a BITMAP (or DIBSECTION), LOGPEN, LOGBRUSH or LOGFONTW; with a null
// buffer returns the size needed; 0 on failure.
int GetObjectW(HGDIOBJ obj, int size, LPVOID buffer);
#define GetObject GetObjectW

int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT GetTextAlign(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetBrushOrgEx(HDC hdc, POINT* origin);
BOOL GetCurrentPositionEx(HDC hdc, POINT* position);

// ---------------------------------------------------------------------------
// Objects

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
// The brush keeps its own copy of the bitmap's pixels.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
#define CreateFontIndirect CreateFontIndirectW

// planes must be 1; bitsPerPixel 1 (monochrome), 24 or 32; bits (rows padded
// to 16 bits, as bitmaps are) may be null for a blank bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// A bitmap in the DC's format: 32-bit for the screen and for a memory DC
// that holds a colour bitmap; monochrome for a memory DC that holds a
// monochrome bitmap (such as its initial one).
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// 1, 4, 8, 24 or 32 bits per pixel, uncompressed; *bits receives the pixel
// rows (bottom-up for a positive height, top-down for a negative one).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Copies rows of a bitmap to or from a 24- or 32-bit DIB layout.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Bitmaps and icons of the program's resources (PNG or BMP images; 4- and
// 8-bit palettes are converted to the surface format). The module is ignored.
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
// IMAGE_BITMAP or IMAGE_ICON; cx, cy 0 keep the image's size; with
// LR_LOADFROMFILE, name is a file path in the system's form.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadBitmap LoadBitmapW
#define LoadIcon LoadIconW
#define LoadImage LoadImageW

HICON CreateIconIndirect(const ICONINFO* info);
// Copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// cx, cy 0 draw at the icon's size, otherwise stretched. DI_NORMAL copies the
// opaque pixels; DI_MASK alone copies the mask (white = transparent);
// DI_IMAGE alone copies the whole colour image.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flicker, UINT flags);

// ---------------------------------------------------------------------------
// Shapes. Pen strokes and brush interiors obey SetROP2. Pens 0 or 1 wide draw
// one-pixel lines that leave out their last point; wider pens stroke an area
// centred on the path with round caps and joins. Rectangle, Ellipse and
// RoundRect exclude the right and bottom edge of their box (with a null pen
// the filled shape is one pixel smaller still), accept swapped corners and
// draw nothing for an empty box. Polygons fill the pixels whose centres lie
// inside (ALTERNATE or WINDING), then draw their outline.

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
// Not affected by SetROP2. Returns the colour set, or CLR_INVALID outside.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
// Fills left <= x < right, top <= y < bottom with the brush (no ROP2).
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// ---------------------------------------------------------------------------
// Block transfers. Pixels of the source outside its bitmap leave the
// destination unchanged. Monochrome sources draw 0 in the text colour and 1
// in the background colour; colour sources into monochrome bitmaps give 1
// where they match the source DC's background colour.

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// Nearest-neighbour; negative sizes are not mirrored (nothing is drawn).
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// ---------------------------------------------------------------------------
// Text. The reference point is the top-left of the first cell; text turns
// about it by the font's escapement. Measuring and drawing use the same
// whole-pixel advances.

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);
// fit (may be null): how many characters fit in maxExtent; partial (may be
// null, count entries): extent of the first i + 1 characters.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, int* fit, int* partial, SIZE* size);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam);
#define ExtTextOut ExtTextOutW
#define TextOut TextOutW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define EnumFontFamilies EnumFontFamiliesW
