// GDI value types. Structures that appear inside files keep their byte layouts.
#pragma once

#include "platform/text/wintypes.h"

using COLORREF = DWORD;  // 0x00BBGGRR

// GDI object handles: distinct pointer types, all convertible to HGDIOBJ.
using HGDIOBJ = void*;
using HDC = struct HDC__*;
using HBITMAP = struct HBITMAP__*;
using HPEN = struct HPEN__*;
using HBRUSH = struct HBRUSH__*;
using HFONT = struct HFONT__*;
using HICON = struct HICON__*;
using HCURSOR = HICON;

// Red sits in the low byte: RGB(0x12, 0x34, 0x56) gives 0x00563412. Surface and image pixels hold
// red in bits 16 to 23 instead, so red and blue change places between the two forms.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

#define LF_FACESIZE 32

#pragma pack(push, 1)
// Five LONGs take 20 bytes, the eight BYTE fields 8 and the face name 64, which makes the 92
// checked below. Adding, resizing or reordering fields breaks fonts read from files.
struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
#pragma pack(pop)
// This also holds WCHAR to two bytes; with four-byte characters the size would be 156.
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW is 92 bytes in files");

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
