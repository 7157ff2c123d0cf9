// Number parsing and formatting of 8-bit text in the C locale, whatever the
// locale of the process.
#pragma once

#include <cstddef>
#include <cstdint>

// atoi: leading blanks (space, tab, CR, LF, VT, FF), an optional sign, then
// decimal digits; stops at the first other byte; 0 when there is no digit.
// Saturates at INT_MIN / INT_MAX instead of overflowing. Null gives 0.
int ParseInt8(const char* text);

// strtol over 32 bits with base 2..36 or 0 (0x / 0 prefixes), saturating;
// *end (when given) points after the last digit used, or to text when none.
std::int32_t ParseLong8(const char* text, const char** end, int base);
std::uint32_t ParseULong8(const char* text, const char** end, int base);

// strtod in the C locale ("." decimal point; inf, nan, hexadecimal forms as
// strtod); 0.0 and *end == text when nothing could be read. Values beyond
// the double range give +-HUGE_VAL, as strtod does.
double ParseDouble8(const char* text, const char** end);
double ParseDouble8(const char* text);

// Saturating conversion of a double to int32: NaN gives 0, values beyond the
// range give INT32_MIN or INT32_MAX, others are truncated toward zero.
std::int32_t SaturateToInt32(double v);

// The shortest decimal text of the integer (C locale) into buf; returns the
// length, or -1 (buf empty when size > 0) when it does not fit in size - 1.
int IntToDecimal8(std::int64_t value, char* buf, std::size_t size);
