// Font descriptions and the font settings file "fonts.cdf" of a map set.
//
// A FontSpec has the LOGFONTW layout with the height in tenths of a point;
// in files it takes 50 bytes: five int16 (height, width, escapement,
// orientation, weight; written truncated, read sign-extended), the eight
// byte fields and a 32-byte 8-bit face name.
//
// "fonts.cdf": "fng", a zero byte, int16 version 2, 12 reserved bytes, then
// three times a FontSpec and a uint32 word (180 bytes).
#pragma once

#include <cstdint>

#include "core/frame_fonts.h"
#include "mapdata/cdf_io.h"

class StreamBase;

inline constexpr int kFontSpecFileSize = 50;
inline constexpr int kFontsFileSize = 180;
inline constexpr std::int16_t kFontsFileVersion = 2;

// The 50-byte file form; both return the sum of the byte counts. Reading
// changes a field only when all of its bytes were read.
std::int32_t ReadFontSpec(FontSpec* spec, StreamBase* stream);
std::int32_t WriteFontSpec(const FontSpec* spec, ByteWriter out);

// Frame fonts: height 80, weight 400, face "MS Sans Serif", other fields 0
// except the character set and output precision, which are kept.
void SetFrameFontDefaults(FontSpec* spec);
// Label fonts: the same with height 100 and face "NTHelvetica/Cyrillic".
void SetLabelFontDefaults(FontSpec* spec);

// Fills the three specs and words of the holder: from the file when it is a
// valid "fonts.cdf", else frame-font defaults and zero words. Always 0.
int LoadFontsFile(const WCHAR* path, FrameFonts* fonts);
// Writes the holder through the safe-save writer. 0, or -1 when the file
// cannot be created or a write fails (the old file is then kept).
int SaveFontsFile(const WCHAR* path, const FrameFonts* fonts);

// (Re)creates the three fonts of the holder from its specs on the screen:
// height h x LOGPIXELSY / 720 (truncated, at least 1); the specs keep their
// heights. 0, or -1 without a holder.
int CreateFrameFonts(FrameFonts* fonts);
