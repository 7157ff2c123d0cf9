/*
 * Implements the 16-bit string, case-mapping and number functions on plain loops over UTF-16
 * units. The case-insensitive comparisons and the in-place case changes go through towlower and
 * towupper, which rest on two range tables, LowerOf and UpperOf. The integer parsers share one
 * magnitude scanner and apply sign and 32-bit limits themselves, while wcstod narrows the text and
 * hands it to the 8-bit parser. The lstr functions add null handling or a normalised result where
 * they don't simply forward. Nothing here keeps state between calls.
 */
#include "platform/text/wstr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text/cnum.h"
#include "platform/text/number_scan.h"

std::size_t wcslen(const char16_t* s) {
  const char16_t* p = s;
  while (*p != 0) ++p;
  return static_cast<std::size_t>(p - s);
}

// The bound is tested before the unit is read, so s[max] is never touched and s needs no
// terminator within max units.
std::size_t wcsnlen(const char16_t* s, std::size_t max) {
  std::size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

char16_t* wcscpy(char16_t* dst, const char16_t* src) {
  char16_t* d = dst;
  // The terminator is copied before it ends the loop, so dst needs room for wcslen(src) + 1 units.
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

char16_t* wcsncpy(char16_t* dst, const char16_t* src, std::size_t n) {
  std::size_t i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

char16_t* wcscat(char16_t* dst, const char16_t* src) {
  wcscpy(dst + wcslen(dst), src);
  return dst;
}

// May write n + 1 units past the old end, because the terminator is not counted in n.
char16_t* wcsncat(char16_t* dst, const char16_t* src, std::size_t n) {
  char16_t* d = dst + wcslen(dst);
  std::size_t i = 0;
  for (; i < n && src[i] != 0; ++i) d[i] = src[i];
  d[i] = 0;
  return dst;
}

// Orders by UTF-16 unit value. The units are widened to int before subtracting, so the difference
// cannot wrap.
int wcscmp(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int wcsncmp(const char16_t* a, const char16_t* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i] || a[i] == 0) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return 0;
}

// Folding to lower case decides where the characters between Z and a sort: "_" (0x5F) against "A"
// gives 0x5F - 0x61 = -2, so "_" comes first. Testing only ca for 0 is enough, since at that point
// both are equal.
int _wcsicmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    int ca = towlower(*a);
    int cb = towlower(*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    int ca = towlower(a[i]);
    int cb = towlower(b[i]);
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    // The match is tested before the end, which is what lets a search for 0 return the terminator.
    if (*s == c) return s;
    if (*s == 0) return nullptr;
  }
}

char16_t* wcschr(char16_t* s, char16_t c) {
  // The cast to const selects the other overload; without it this function would call itself
  // without end.
  return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return found;
  }
}

char16_t* wcsrchr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find) {
  // An empty find matches at the start, even when s is empty too; the loop below would return null
  // for an empty s.
  if (*find == 0) return s;
  for (; *s != 0; ++s) {
    std::size_t i = 0;
    while (find[i] != 0 && s[i] == find[i]) ++i;
    // The inner scan cannot run past the end of s, because the terminator of s differs from a
    // non-zero unit of find.
    if (find[i] == 0) return s;
  }
  return nullptr;
}

char16_t* wcsstr(char16_t* s, const char16_t* find) {
  return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), find));
}

namespace {

// Lower case of an upper-case letter, or 0 when c is none.
char16_t LowerOf(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
  if (c < 0xC0) return 0;
  // U+00D7 is the multiplication sign in the middle of the letters. U+00DF lies past this range
  // and stays unchanged, having no single-unit partner here.
  if (c <= 0xDE) return c == 0xD7 ? 0 : static_cast<char16_t>(c + 0x20);
  if (c >= 0x100 && c <= 0x17F) {
    // Letters outside the pairing. Without this line U+0130, U+0149 and U+017F would pass the
    // parity test below and map to the next code point.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return 0;
    if (c == 0x178) return 0xFF;
    // Pairs start at even code points below U+0138 and from U+014A to
    // U+0177, at odd ones from U+0139 to U+0148 and from U+0179.
    bool evenUpper = (c < 0x138) || (c >= 0x14A && c <= 0x177);
    // For example U+0139 is odd and below U+014A, so it is upper case and gives U+013A; U+014A is
    // even and gives U+014B.
    bool isUpper = evenUpper ? (c % 2 == 0) : (c % 2 == 1);
    return isUpper ? static_cast<char16_t>(c + 1) : 0;
  }
  // U+03A2 is a hole in the Greek capitals, opposite the final sigma U+03C2, which UpperOf leaves
  // alone for the same reason.
  if (c >= 0x391 && c <= 0x3A9) return c == 0x3A2 ? 0 : static_cast<char16_t>(c + 0x20);
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
    return c % 2 == 0 ? static_cast<char16_t>(c + 1) : 0;
  }
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 1 ? static_cast<char16_t>(c + 1) : 0;
  return 0;
}

// Upper case of a lower-case letter, or 0 when c is none.
char16_t UpperOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c < 0xE0) return 0;
  if (c <= 0xFE) return c == 0xF7 ? 0 : static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x178) return 0;
    char16_t up = static_cast<char16_t>(c - 1);
    // Asking LowerOf keeps both directions in step: a unit has an upper case here only if its
    // predecessor maps back to exactly this unit. U+0131 therefore stays unchanged.
    return LowerOf(up) == c ? up : 0;
  }
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0 : static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c == 0x4CF) return 0x4C0;
  if (c >= 0x460 && c <= 0x52F) {
    char16_t up = static_cast<char16_t>(c - 1);
    // The comparison with c matters at U+04C1: its predecessor U+04C0 does have a lower case, but
    // that is U+04CF.
    return LowerOf(up) == c ? up : 0;
  }
  return 0;
}

}  // namespace

char16_t towupper(char16_t c) {
  char16_t up = UpperOf(c);
  return up != 0 ? up : c;
}

char16_t towlower(char16_t c) {
  char16_t low = LowerOf(c);
  return low != 0 ? low : c;
}

bool iswspace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0; }

bool iswdigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t* _wcsupr(char16_t* s) {
  // The mapping never turns a non-zero unit into 0, so the text keeps its length.
  for (char16_t* p = s; *p != 0; ++p) *p = towupper(*p);
  return s;
}

char16_t* _wcslwr(char16_t* s) {
  for (char16_t* p = s; *p != 0; ++p) *p = towlower(*p);
  return s;
}

int lstrlenW(LPCWSTR s) { return s == nullptr ? 0 : static_cast<int>(wcslen(s)); }

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) { return wcscpy(dst, src); }

// max counts the terminator: with max 4, "abcdef" becomes "abc". A null src leaves an empty text,
// and a null dst or a max below 1 writes nothing.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int max) {
  if (dst == nullptr || max <= 0) return dst;
  int i = 0;
  if (src != nullptr) {
    for (; i < max - 1 && src[i] != 0; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
  return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) { return wcscat(dst, src); }

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  // Null sorts before every text, even the empty one, and two nulls are equal.
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  int r = wcscmp(a, b);
  return (r > 0) - (r < 0);
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  int r = _wcsicmp(a, b);
  return (r > 0) - (r < 0);
}

namespace {

// Parses an unsigned magnitude as strtoul does; *negative gets the sign;
// overflow saturates the magnitude at limit + 1.
unsigned long long ParseMagnitude(const char16_t* s, char16_t** end, int base, bool* negative,
                                  unsigned long long limit) {
  const char16_t* stop = nullptr;
  const unsigned long long m =
      text_detail::ParseMagnitude(s, &stop, base, negative, limit, [](char16_t c) { return iswspace(c); });
  // The scanner works on const text; the cast only restores the C signature, whose end pointer is
  // not const.
  if (end != nullptr) *end = const_cast<char16_t*>(stop);
  return m;
}

}  // namespace

LONG wcstol(const char16_t* s, char16_t** end, int base) {
  bool negative = false;
  unsigned long long limit = 0xFFFFFFFFull;
  unsigned long long m = ParseMagnitude(s, end, base, &negative, limit);
  // A magnitude of 0x80000000 is taken here too, as its negation is exactly INT32_MIN; smaller
  // ones fit in LONG before the minus is applied.
  if (negative) return m >= 0x80000000ull ? INT32_MIN : -static_cast<LONG>(m);
  return m > 0x7FFFFFFFull ? INT32_MAX : static_cast<LONG>(m);
}

ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  bool negative = false;
  unsigned long long m = ParseMagnitude(s, end, base, &negative, 0xFFFFFFFFull);
  // Checked before narrowing, since the overflow mark 0x100000000 would be cut to 0. An overflow
  // gives the maximum whatever the sign.
  if (m > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  ULONG v = static_cast<ULONG>(m);
  // A minus wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
  return negative ? static_cast<ULONG>(0u - v) : v;
}

double wcstod(const char16_t* s, char16_t** end) {
  // Set first, so that when no number is found the end is the original start, before any white
  // space.
  if (end != nullptr) *end = const_cast<char16_t*>(s);
  const char16_t* p = s;
  while (iswspace(*p)) ++p;
  // Numbers are ASCII: copy the longest ASCII run and parse it as 8-bit.
  std::string narrow;
  for (const char16_t* q = p; *q > 0 && *q < 0x80 && narrow.size() < 512; ++q) narrow.push_back(static_cast<char>(*q));
  const char* narrowEnd = nullptr;
  double v = ParseDouble8(narrow.c_str(), &narrowEnd);
  std::size_t used = static_cast<std::size_t>(narrowEnd - narrow.c_str());
  // Each unit became one byte, so the byte offset is also the unit offset from p. With two leading
  // blanks and 4 characters used, end is s + 6.
  if (used > 0 && end != nullptr) *end = const_cast<char16_t*>(p + used);
  return v;
}

int _wtoi(const char16_t* s) { return s == nullptr ? 0 : static_cast<int>(wcstol(s, nullptr, 10)); }

LONG _wtol(const char16_t* s) { return s == nullptr ? 0 : wcstol(s, nullptr, 10); }

double _wtof(const char16_t* s) { return s == nullptr ? 0.0 : wcstod(s, nullptr); }
