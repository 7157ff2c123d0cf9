// The installation's registry values: the program's own product key under
// HKEY_LOCAL_MACHINE, values of other keys read by path, and the panel
// values under HKEY_CURRENT_USER. Failures are not reported to the user.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

// The product key below HKEY_LOCAL_MACHINE and the panel key below
// HKEY_CURRENT_USER.
inline constexpr WCHAR kProductKey[] = u"\\SOFTWARE\\Dravolt\\Kestrom";
inline constexpr WCHAR kPanelKey[] = u"ControlPanel\\Kestrom";

// Sets the default value of the product key's sub-key to text as REG_SZ:
// length characters, the terminator included (-1, or more than the text
// holds: the text's own length and its terminator). 0, or -1 when a key
// cannot be had or the value written.
int RegSetProductString(const WCHAR* subKey, const WCHAR* text, int length);

// Reads a string value of a key under HKEY_LOCAL_MACHINE into buffer (size
// characters). 0 on success; 1 when the key or value is missing, is not a
// string or does not fit. The buffer is always terminated within its size
// (empty on failure).
int RegReadValue(const WCHAR* keyPath, const WCHAR* valueName, WCHAR* buffer, int size);

// Panel values (REG_BINARY). Results are the system's codes (0 success).
LONG RegReadPanelValue(void* buffer, DWORD size, const WCHAR* name);
LONG RegWritePanelValue(const void* data, DWORD size, const WCHAR* name);
// A 4-byte value; on failure out becomes the default.
LONG RegReadPanelInt(const WCHAR* name, std::int32_t* out, std::int32_t defaultValue);
LONG RegWritePanelInt(const WCHAR* name, std::int32_t value);
// An 8-byte value of two words; on failure out becomes the default.
LONG RegReadPanel8(const WCHAR* name, std::int32_t out[2], const std::int32_t defaultValue[2]);
LONG RegWritePanel8(const WCHAR* name, std::int32_t first, std::int32_t second);
// out emptied, then at most size characters read; on failure the default (at
// most size - 1 characters). out is always terminated at size - 1.
LONG RegReadPanelString(const WCHAR* name, WCHAR* out, int size, const WCHAR* defaultValue);
// length characters (-1, or more than the text holds: the text's length and
// its terminator) as REG_BINARY.
LONG RegWritePanelString(const WCHAR* name, const WCHAR* text, int length);
