// UTF-16 <-> UTF-8 conversion at the boundary to the host system (paths,
// terminal, environment). Never reads past the given input; invalid
// sequences (stray continuation bytes, overlong forms, surrogates encoded in
// UTF-8, code points above U+10FFFF, unpaired UTF-16 surrogates) each become
// U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/wintypes.h"

std::string Utf16ToUtf8(std::u16string_view text);
// A terminated wide text; null gives "".
std::string Utf16ToUtf8(const WCHAR* text);

std::u16string Utf8ToUtf16(std::string_view text);

// Into a caller's buffer: writes at most size - 1 characters (or bytes),
// never cutting a character in two, and terminates when size > 0. Returns the
// number written, without the terminator.
std::size_t Utf8ToUtf16(const char* src, std::size_t srcLen, WCHAR* dst, std::size_t size);
std::size_t Utf16ToUtf8(const WCHAR* src, std::size_t srcLen, char* dst, std::size_t size);
