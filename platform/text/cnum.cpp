/*
 * Turns 8-bit text into numbers and integers back into text, with results that saturate where the
 * C functions would overflow. The two 32-bit parsers share one 64-bit scanner and differ only in
 * how they narrow its magnitude and sign; ParseInt8 has its own decimal loop. Doubles go through
 * strtod with a "C" locale object kept for the whole run.
 */
#include "platform/text/cnum.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "platform/text/number_scan.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtoul-like magnitude over 64 bits; saturates at limit + 1.
unsigned long long ParseMagnitude(const char* text, const char** end, int base, bool* negative,
                                  unsigned long long limit) {
  return text_detail::ParseMagnitude(text, end, base, negative, limit, IsBlank);
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

int ParseInt8(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  // atoi reads decimal only, whatever follows ("0x10" is 0).
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Once the value has passed 2147483648 it stops growing while the digits are still read, so
    // long input cannot overflow the 64 bits.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
  }
  if (negative) return value > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::int32_t ParseLong8(const char* text, const char** end, int base) {
  bool negative = false;
  unsigned long long m = ParseMagnitude(text, end, base, &negative, 0xFFFFFFFFull);
  // The magnitude 0x80000000 has no positive int32 to negate, so it is answered directly.
  if (negative) return m >= 0x80000000ull ? INT32_MIN : -static_cast<std::int32_t>(m);
  return m > 0x7FFFFFFFull ? INT32_MAX : static_cast<std::int32_t>(m);
}

std::uint32_t ParseULong8(const char* text, const char** end, int base) {
  bool negative = false;
  unsigned long long m = ParseMagnitude(text, end, base, &negative, 0xFFFFFFFFull);
  if (m > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  auto v = static_cast<std::uint32_t>(m);
  // A minus sign wraps modulo 2^32 as in strtoul: "-1" gives 0xFFFFFFFF.
  return negative ? 0u - v : v;
}

double ParseDouble8(const char* text, const char** end) {
  if (end != nullptr) *end = text;
  if (text == nullptr) return 0.0;
  locale_t c = CLocale();
  char* stop = nullptr;
  double v = c != static_cast<locale_t>(nullptr) ? strtod_l(text, &stop, c) : std::strtod(text, &stop);
  if (end != nullptr) *end = stop;
  return v;
}

double ParseDouble8(const char* text) { return ParseDouble8(text, nullptr); }

std::int32_t SaturateToInt32(double v) {
  if (std::isnan(v)) return 0;
  // Both bounds are tested before the cast, which is undefined for a double outside the int32
  // range.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

int IntToDecimal8(std::int64_t value, char* buf, std::size_t size) {
  if (buf == nullptr || size == 0) return -1;
  // The longest value, INT64_MIN, takes 20 characters.
  char tmp[24];
  auto r = std::to_chars(tmp, tmp + sizeof tmp, value);
  auto len = static_cast<std::size_t>(r.ptr - tmp);
  if (len > size - 1) {
    buf[0] = 0;
    return -1;
  }
  std::memcpy(buf, tmp, len);
  buf[len] = 0;
  return static_cast<int>(len);
}
