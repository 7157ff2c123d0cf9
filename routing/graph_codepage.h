// The byte-for-byte conversion of road-graph names between code page 866
// (exchange file) and code page 1251 (device file). Characters of both code
// pages map as the code pages define them; the others become look-alikes
// (box drawing becomes "-", "¦", "+", "¬", "L", "T", "=" or "г").
#pragma once

#include "platform/text/wintypes.h"

BYTE Cp866To1251(BYTE c);
BYTE Cp1251To866(BYTE c);

// Converts a field of n bytes: bytes up to the first zero are converted, the
// rest of the destination becomes zero, and its last byte is always 0, so
// at most n - 1 characters come through. Nothing for n < 1.
void ConvertField866To1251(const char* source, char* destination, int n);
void ConvertField1251To866(const char* source, char* destination, int n);
