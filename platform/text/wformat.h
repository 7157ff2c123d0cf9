// Bounded printf-style formatting with the platform's rules, for wide and
// 8-bit text, always in the C locale.
//
// Conversions: %d %i %u %x %X %o, %c %C, %s %S, %f %F %e %E %g %G, %p, %%;
// flags - + space # 0; width and precision (also "*"); length modifiers
// hh h l ll L, I64, z, j, t.
//
// The platform's rules, which differ from the C library on Linux:
// - In wide formats %s takes a wide string (const WCHAR*) and %S an 8-bit
//   string; in 8-bit formats %s takes an 8-bit string and %S a wide one.
//   %hs always means 8-bit, %ls and %ws always wide. %c and %C likewise.
//   A null string prints "(null)".
// - The "l" modifier of the integer conversions means the system's 32-bit
//   LONG/DWORD (pass LONG, DWORD, int or unsigned); 64-bit values need "ll"
//   or "I64".
// - %p prints the pointer in upper-case hexadecimal with all its digits.
// - %n is not supported: its pointer argument is taken and never written.
// - An unknown conversion is copied to the output as written.
//
// 8-bit strings in wide output (and wide strings in 8-bit output) are
// converted through the text codec set with SetFormatTextCodec; the default
// one maps bytes to U+0000-U+00FF and back by the low 8 bits.
//
// Results: the number of characters written, without the terminator. When
// the output does not fit, the buffer holds the cut text (terminated at
// size - 1) and the result is -1. With size 0 nothing is written and the
// result is -1. The output is always terminated when size > 0.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/text/wintypes.h"

int swprintf(WCHAR* buf, std::size_t size, const WCHAR* fmt, ...);
int vswprintf(WCHAR* buf, std::size_t size, const WCHAR* fmt, std::va_list ap);

// 8-bit counterparts with the same rules.
int FormatText8(char* buf, std::size_t size, const char* fmt, ...);
int VFormatText8(char* buf, std::size_t size, const char* fmt, std::va_list ap);

// The codec used for 8-bit text inside wide output and wide text inside
// 8-bit output: converts one unit. Null restores the default.
struct FormatTextCodec {
  WCHAR (*toWide)(unsigned char c);
  unsigned char (*fromWide)(WCHAR c);
};
void SetFormatTextCodec(const FormatTextCodec* codec);
