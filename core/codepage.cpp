/*
 * Translates text between one-byte and wide characters, and upper-cases, compares and edits 8-bit
 * strings. Conversions and case changes read one global, g_langSet, through EffectiveSet at the
 * time of the call, so changing it also changes how bytes already in memory are read. ToWide,
 * FromWide and the formatting codec pass each character through ByteToWide or WideToByte. The
 * caseless 8-bit comparisons fold both sides with UpperCharForCompare, while CompareText8 and the
 * copy, trim and skip helpers work on raw bytes whatever the set.
 */
#include "core/codepage.h"

#include <algorithm>
#include <cstring>

#include "platform/text/wformat.h"
#include "platform/text/wstr.h"

namespace {

int g_langSet = 1;

// Windows-1257, bytes 80-FF. The bytes the code page leaves undefined stand
// for themselves, except A1 and A5, which have private-use characters.
constexpr char16_t kBaltic[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x00A8, 0x02C7, 0x00B8,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F,  // 98
    0x00A0, 0xF8FC, 0x00A2, 0x00A3, 0x00A4, 0xF8FD, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
};

struct Reverse {
  char16_t wide;
  BYTE byte;
};

// The Baltic entries whose character differs from the byte, by character.
struct BalticReverse {
  Reverse entries[128];
  int count = 0;

  BalticReverse() {
    for (int i = 0; i < 128; ++i) {
      // Bytes that stand for themselves are left out because the low-8-bits fallback in WideToByte
      // already gives them back.
      if (kBaltic[i] != 0x80 + i) entries[count++] = {kBaltic[i], static_cast<BYTE>(0x80 + i)};
    }
    // Find's binary search needs ascending characters, and the byte order of kBaltic doesn't give
    // that.
    std::sort(entries, entries + count, [](const Reverse& a, const Reverse& b) { return a.wide < b.wide; });
  }

  // The byte whose entry is c, or -1.
  int Find(char16_t c) const {
    const Reverse* end = entries + count;
    const Reverse* it = std::lower_bound(entries, end, c, [](const Reverse& r, char16_t w) { return r.wide < w; });
    return it != end && it->wide == c ? it->byte : -1;
  }
};

const BalticReverse& GetBalticReverse() {
  static const BalticReverse table;
  return table;
}

int EffectiveSet() { return g_langSet == 2 || g_langSet == 3 ? g_langSet : 1; }

WCHAR CodecToWide(unsigned char c) { return ByteToWide(c); }
unsigned char CodecFromWide(WCHAR c) { return WideToByte(c); }

// Both functions look up the language set when called, so this one table serves every set and need
// not be rebuilt when the set changes.
constexpr FormatTextCodec kCodec = {CodecToWide, CodecFromWide};

// 8-bit text inside formatted wide text follows the language set too.
struct CodecInstaller {
  CodecInstaller() { SetFormatTextCodec(&kCodec); }
} g_codecInstaller;

}  // namespace

int GetLangSet() { return g_langSet; }

void SetLangSet(int n) {
  g_langSet = n;
  SetFormatTextCodec(&kCodec);
}

WCHAR ByteToWide(BYTE b) {
  if (b < 0x80) return b;
  switch (EffectiveSet()) {
    case 2:
      // Three separate runs move by a fixed offset: C0-D3 to 05B0-05C3, D4-D8 to 05F0-05F4 and
      // E0-FA to 05D0-05EA. E1, for example, gives 05D0 + 1 = 05D1. WideToByte must mirror these
      // bounds, or a round trip would change bytes.
      if (b >= 0xC0 && b <= 0xD3) return static_cast<WCHAR>(0x05B0 + (b - 0xC0));
      if (b >= 0xD4 && b <= 0xD8) return static_cast<WCHAR>(0x05F0 + (b - 0xD4));
      if (b >= 0xE0 && b <= 0xFA) return static_cast<WCHAR>(0x05D0 + (b - 0xE0));
      return b;
    case 3:
      return kBaltic[b - 0x80];
    default:
      if (b == 0xA8) return 0x0401;
      if (b == 0xB8) return 0x0451;
      if (b >= 0xC0) return static_cast<WCHAR>(0x0410 + (b - 0xC0));
      return b;
  }
}

BYTE WideToByte(WCHAR c) {
  if (c < 0x80) return static_cast<BYTE>(c);
  switch (EffectiveSet()) {
    case 2:
      if (c >= 0x05B0 && c <= 0x05C3) return static_cast<BYTE>(0xC0 + (c - 0x05B0));
      if (c >= 0x05F0 && c <= 0x05F4) return static_cast<BYTE>(0xD4 + (c - 0x05F0));
      if (c >= 0x05D0 && c <= 0x05EA) return static_cast<BYTE>(0xE0 + (c - 0x05D0));
      break;
    case 3: {
      // The table must be asked before the fallback: 00D8 belongs to byte A8, whereas its low 8
      // bits, D8, are the byte of 0172.
      int b = GetBalticReverse().Find(c);
      if (b >= 0) return static_cast<BYTE>(b);
      break;
    }
    default:
      if (c == 0x0401) return 0xA8;
      if (c == 0x0451) return 0xB8;
      if (c >= 0x0410 && c <= 0x044F) return static_cast<BYTE>(0xC0 + (c - 0x0410));
      break;
  }
  // Loses information for characters the set lacks: under set 1, 05D0 becomes D0, which reads back
  // as 0420.
  return static_cast<BYTE>(c & 0xFF);
}

int ToWide(const char* src, int count, WCHAR* dst, int size) {
  if (src == nullptr || dst == nullptr) return 0;
  // One unit is kept back for the terminator. A negative count makes n negative, and that value is
  // returned as it is, so callers can get less than 0.
  int n = std::min(count, size - 1);
  if (n < 1) {
    if (size >= 1) dst[0] = 0;
    return n;
  }
  for (int i = 0; i < n; ++i) dst[i] = ByteToWide(static_cast<BYTE>(src[i]));
  dst[n] = 0;
  return n;
}

int FromWide(const WCHAR* src, int count, char* dst, int size) {
  if (src == nullptr || dst == nullptr) return 0;
  int n = std::min(count, size - 1);
  if (n < 1) {
    if (size >= 1) dst[0] = 0;
    return n;
  }
  for (int i = 0; i < n; ++i) dst[i] = static_cast<char>(WideToByte(src[i]));
  dst[n] = 0;
  return n;
}

BYTE UpperChar(BYTE c) {
  switch (EffectiveSet()) {
    case 2:
      // No byte changes under this set, Latin letters included, so the folding comparisons tell
      // 'a' from 'A' here.
      return c;
    case 3:
      if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
      // These three bytes have their capitals 10 hex lower, not 20: B8 (00F8) goes to A8 (00D8).
      if (c == 0xB8 || c == 0xBA || c == 0xBF) return static_cast<BYTE>(c - 0x10);
      // F7 is the division sign and FF the dot above, neither of them a letter, so both keep their
      // value.
      if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
      return c;
    default:
      if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
      if (c >= 0xE0) return static_cast<BYTE>(c - 0x20);
      if (c == 0xB8) return 0xA8;
      return c;
  }
}

void UpperText8(char* text) {
  if (text == nullptr) return;
  for (char* p = text; *p != 0; ++p) *p = static_cast<char>(UpperChar(static_cast<BYTE>(*p)));
}

BYTE UpperCharForCompare(BYTE c) {
  // E5 upper-cases to C5 as well, so the four bytes A8, B8, C5 and E5 compare equal under set 1.
  if (EffectiveSet() == 1 && (c == 0xA8 || c == 0xB8)) return 0xC5;
  return UpperChar(c);
}

namespace {

BYTE Fold(char c) { return UpperCharForCompare(static_cast<BYTE>(c)); }

}  // namespace

int PrefixNoCase8(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return -1;
  for (int i = 0;; ++i) {
    // A difference at the pattern's end means all of it matched. If the text ends first, its NUL
    // differs from the pattern's byte and the loop stops there, before reading past either string.
    if (Fold(text[i]) != Fold(pattern[i])) return pattern[i] == 0 ? 0 : -1;
    if (pattern[i] == 0) return 0;
  }
}

int EqualNoCase8(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return -1;
  for (int i = 0;; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return -1;
    if (a[i] == 0) return 0;
  }
}

int MatchText8(const char* text, const char* pattern, int mode) {
  if (text == nullptr || pattern == nullptr) return -1;
  if (pattern[0] == 0) return 0;
  if (text[0] == 0) return -1;
  if (mode == 0) return PrefixNoCase8(text, pattern);
  for (const char* p = text; *p != 0; ++p) {
    if (PrefixNoCase8(p, pattern) == 0) return 0;
  }
  return -1;
}

int CompareText8(const char* a, const char* b) {
  // Comes before the identity test, so two missing texts also give 2, not 0.
  if (a == nullptr || b == nullptr) return 2;
  if (a == b) return 0;
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  // Signed bytes put 80-FF below ASCII: E0 counts as -32, so comparing it with 'a' (97) gives
  // -129.
  return static_cast<signed char>(*a) - static_cast<signed char>(*b);
}

int CompareNoCaseW(const WCHAR* a, const WCHAR* b) {
  if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
  return _wcsicmp(a, b);
}

char* SkipSpaces8(char* text) {
  if (text == nullptr) return nullptr;
  while (*text == ' ') ++text;
  return text;
}

const char* SkipSpaces8(const char* text) { return SkipSpaces8(const_cast<char*>(text)); }

char* SkipWord8(char* text) {
  if (text == nullptr) return nullptr;
  while (*text != 0 && *text != ' ') ++text;
  return text;
}

const char* SkipWord8(const char* text) { return SkipWord8(const_cast<char*>(text)); }

// Starting on a blank, SkipWord8 stays put, so the result is the first word after it; on the last
// word it is the terminator.
char* NextWord8(char* text) { return SkipSpaces8(SkipWord8(text)); }

const char* NextWord8(const char* text) { return NextWord8(const_cast<char*>(text)); }

void TrimSpacesRight8(char* text, int length) {
  if (text == nullptr) return;
  int n = length == -1 ? static_cast<int>(std::strlen(text)) : length;
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

void TrimRight8(char* text) {
  if (text == nullptr) return;
  std::size_t n = std::strlen(text);
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\r' || text[n - 1] == '\n')) text[--n] = 0;
}

void BlankControlChars8(char* text) {
  if (text == nullptr) return;
  for (char* p = text; *p != 0; ++p) {
    if (*p == '\r' || *p == '\n' || *p == '\t') *p = ' ';
  }
}

void CopyText8(char* dst, const char* src, int size) {
  if (dst == nullptr || src == nullptr || dst == src || size < 1) return;
  int i = 0;
  for (; i < size - 1 && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}

char* IntToText8(int value, char* buf, int size, int radix) {
  if (buf == nullptr || size < 1) return buf;
  char digits[40];
  int n = 0;
  if (radix >= 2 && radix <= 36) {
    bool negative = radix == 10 && value < 0;
    // Negating in unsigned arithmetic also handles the lowest int: 0 - 80000000 hex wraps to
    // 80000000 hex, or 2147483648.
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      unsigned d = magnitude % static_cast<unsigned>(radix);
      digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
      magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    if (negative) digits[n++] = '-';
  }
  // Digits were produced lowest first, so they are copied backwards. Too small a buffer loses the
  // low end: 12345 with size 4 gives "123". A radix outside 2..36 leaves n at 0 and the text
  // empty.
  int out = 0;
  while (n > 0 && out < size - 1) buf[out++] = digits[--n];
  buf[out] = 0;
  return buf;
}

void AppendWide(WCHAR* buffer, int size, const WCHAR* text) {
  if (buffer == nullptr || text == nullptr || size < 1) return;
  // The bounded count keeps a buffer with no terminator inside size from being read past its end;
  // used then equals size and nothing is appended.
  std::size_t used = wcsnlen(buffer, static_cast<std::size_t>(size));
  if (used >= static_cast<std::size_t>(size)) return;
  std::size_t room = static_cast<std::size_t>(size) - 1 - used;
  std::size_t i = 0;
  for (; i < room && text[i] != 0; ++i) buffer[used + i] = text[i];
  buffer[used + i] = 0;
}

WCHAR* IntToWideText(DWORD value, WCHAR* buffer, int size, int /*radix*/) {
  if (buffer == nullptr || size < 1) return buffer;
  swprintf(buffer, static_cast<std::size_t>(size), u"%08.8lX", value);
  return buffer;
}
