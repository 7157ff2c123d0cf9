// The integer scanning that the 8-bit and the wide number parsers share.
#pragma once

namespace text_detail {

// The value of a digit in the bases up to 36 (either case); 99 for any other
// character.
template <class Char>
int DigitValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The magnitude of a number as strtoul reads it, over 64 bits: the blanks
// isBlank(c) skips, an optional sign (*negative), a "0x" prefix for base 16
// or 0, octal for base 0 with a leading "0". Saturates at limit + 1. *end
// (when given) points after the last digit used, or to text when there is
// none; a null text or a base other than 0 and 2..36 gives 0.
template <class Char, class IsBlank>
unsigned long long ParseMagnitude(const Char* text, const Char** end, int base, bool* negative,
                                  unsigned long long limit, IsBlank isBlank) {
  *negative = false;
  if (end != nullptr) *end = text;
  if (text == nullptr || (base != 0 && (base < 2 || base > 36))) return 0;
  const Char* p = text;
  while (isBlank(*p)) ++p;
  if (*p == '+' || *p == '-') {
    *negative = *p == '-';
    ++p;
  }
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == '0' ? 8 : 10;
  }
  const Char* digits = p;
  unsigned long long value = 0;
  bool overflow = false;
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    if (value > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) {
      overflow = true;
    } else {
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
  }
  if (p == digits) return 0;
  if (end != nullptr) *end = p;
  return overflow ? limit + 1 : value;
}

}  // namespace text_detail
