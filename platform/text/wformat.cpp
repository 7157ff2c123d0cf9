/*
 * Formats printf-style text into a bounded buffer of 8-bit or UTF-16 units. The public functions
 * lead to the template Format, which parses each conversion into a FormatItem, takes its argument
 * from the va_list and hands it to an emitter for integers, floating-point values or strings. The
 * emitters write through Output, which drops what does not fit and records that, so the text stays
 * terminated and the result becomes -1. Arguments must be read in format order and with the right
 * type, or later ones shift. The codec pointer is the only state shared between calls.
 */
#include "platform/text/wformat.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {

WCHAR DefaultToWide(unsigned char c) { return c; }
// Keeps the low 8 bits, so characters above U+00FF lose information.
unsigned char DefaultFromWide(WCHAR c) { return static_cast<unsigned char>(c & 0xFF); }

constexpr FormatTextCodec kDefaultCodec = {DefaultToWide, DefaultFromWide};
// Holds a pointer and not a copy, so an installed codec must stay alive while formatting can use
// it. It is never null, which lets EmitString call through it unchecked.
std::atomic<const FormatTextCodec*> g_codec{&kDefaultCodec};

// Bounded sink for one call. Put keeps the last place free for the terminator that Format writes,
// so size 5 stores four characters. Once full, pos no longer moves and later characters are
// dropped too, which makes the stored text a prefix of the full result.
template <class C>
struct Output {
  C* buf;
  std::size_t size;
  std::size_t pos = 0;
  bool overflow = false;

  void Put(C c) {
    if (pos + 1 < size) {
      buf[pos++] = c;
    } else {
      overflow = true;
    }
  }
  void PutAscii(const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Put(static_cast<C>(static_cast<unsigned char>(s[i])));
  }
  void Pad(C c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
};

// The parsed parts of one conversion. Width 0 means no padding, and a negative precision means
// none was given, which differs from an explicit 0.
struct FormatItem {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // none
  enum Length { kNone, kChar, kShort, kLong, kLongLong, kSize, kLongDouble, kWide } length = kNone;
};

// Writes a number given as ASCII pieces: sign, prefix ("0x"), body, with
// width, '-' and zero padding (zero padding goes between prefix and body).
template <class C>
void EmitNumber(Output<C>& out, const FormatItem& item, const char* sign, const char* prefix, const char* body,
                std::size_t bodyLen, bool allowZeroPad) {
  std::size_t signLen = std::strlen(sign);
  std::size_t prefixLen = std::strlen(prefix);
  long long total = static_cast<long long>(signLen + prefixLen + bodyLen);
  int pad = item.width > total ? static_cast<int>(item.width - total) : 0;
  // '-' wins over '0'. Callers clear allowZeroPad where zeros would be wrong, as for infinity or
  // an integer with a precision.
  bool zeroPad = item.zero && !item.left && allowZeroPad;
  // At most one of the three padding calls runs. Spaces go before the sign, zeros after it:
  // "%08.3f" of -1.5 gives "-001.500".
  if (!item.left && !zeroPad) out.Pad(static_cast<C>(' '), pad);
  out.PutAscii(sign, signLen);
  out.PutAscii(prefix, prefixLen);
  if (zeroPad) out.Pad(static_cast<C>('0'), pad);
  out.PutAscii(body, bodyLen);
  if (item.left) out.Pad(static_cast<C>(' '), pad);
}

// Builds the digits from a magnitude and a separate sign, so that one path serves signed and
// unsigned conversions. FormatItem supplies the precision and flags, and EmitNumber does the
// padding.
template <class C>
void EmitInteger(Output<C>& out, const FormatItem& item, char conv, unsigned long long magnitude, bool negative,
                 bool isSigned) {
  int base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
  char digits[80];
  std::size_t n = 0;
  // Zero with an explicit precision of 0 produces no digits at all.
  if (!(magnitude == 0 && item.precision == 0)) {
    auto r = std::to_chars(digits, digits + 64, magnitude, base);
    n = static_cast<std::size_t>(r.ptr - digits);
    if (conv == 'X') {
      for (std::size_t i = 0; i < n; ++i) {
        if (digits[i] >= 'a' && digits[i] <= 'f') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
      }
    }
  }
  // Precision: at least that many digits.
  char body[600];
  std::size_t want = item.precision > static_cast<int>(n) ? static_cast<std::size_t>(item.precision) : n;
  // Keeps the leading zeros and digits together inside the 600 bytes of body.
  if (want > 512) want = 512;
  std::size_t lead = want > n ? want - n : 0;
  // '#' makes an octal number begin with 0, unless the precision already added zeros or the digits
  // start with one. With n == 0 the test must not reach digits[0], which is unset then; "%#.0o" of
  // 0 thus prints "0".
  if (conv == 'o' && item.alt && (n == 0 || digits[0] != '0') && lead == 0) lead = 1;
  std::memset(body, '0', lead);
  std::memcpy(body + lead, digits, n);
  const char* sign = "";
  if (isSigned) sign = negative ? "-" : item.plus ? "+" : item.space ? " " : "";
  const char* prefix = "";
  // Zero gets no prefix, even with '#'.
  if (item.alt && magnitude != 0 && conv == 'x') prefix = "0x";
  if (item.alt && magnitude != 0 && conv == 'X') prefix = "0X";
  // A given precision turns off zero padding: "%08.3d" of 5 is padded with spaces to "     005".
  EmitNumber(out, item, sign, prefix, body, lead + n, item.precision < 0);
}

// Fixed or scientific text of a finite non-negative value.
std::size_t FormatFloatBody(char* buf, std::size_t cap, double v, char conv, int precision, bool alt) {
  char* end = buf;
  bool upper = conv == 'E' || conv == 'G' || conv == 'F' || conv == 'A';
  // Setting bit 0x20 turns an ASCII capital into its small letter, so 'G' and 'g' share a branch.
  // The text is made in lower case and raised at the end.
  char lower = static_cast<char>(conv | 0x20);
  if (lower == 'f') {
    // to_chars does not consult the process locale, so the decimal point is '.' whatever setlocale
    // chose.
    end = std::to_chars(buf, buf + cap, v, std::chars_format::fixed, precision).ptr;
    if (alt && precision == 0) *end++ = '.';
  } else if (lower == 'e') {
    end = std::to_chars(buf, buf + cap, v, std::chars_format::scientific, precision).ptr;
    if (alt && precision == 0) {
      char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
      // Moves the exponent one place right to make room for the point: "2e+00" becomes "2.e+00".
      std::memmove(e + 1, e, static_cast<std::size_t>(end - e));
      *e = '.';
      ++end;
    }
  } else if (lower == 'g') {
    // For 'g' the precision counts significant digits, and 0 is treated as 1.
    int p = precision == 0 ? 1 : precision;
    // The exponent that %e with p - 1 digits would show.
    char tmp[400];
    char* te = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, p - 1).ptr;
    const char* ep = static_cast<const char*>(std::memchr(tmp, 'e', static_cast<std::size_t>(te - tmp)));
    int x = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(ep + (ep[1] == '+' ? 2 : 1), te, x);
    // The exponent is taken after rounding, so a carry counts. With p = 6, 123456 has exponent 5
    // and stays fixed with no decimals, while 1234567 has exponent 6 and becomes 1.23457e+06.
    if (p > x && x >= -4) {
      end = std::to_chars(buf, buf + cap, v, std::chars_format::fixed, p - 1 - x).ptr;
    } else {
      std::memcpy(buf, tmp, static_cast<std::size_t>(te - tmp));
      end = buf + (te - tmp);
    }
    if (!alt) {
      // Drop trailing zeros of the fraction, and the point when nothing is left.
      char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
      char* mantEnd = e != nullptr ? e : end;
      // Without a point the zeros belong to the integer part and must stay: 100 may not shrink to
      // 1. With one, the loop that strips zeros stops at the point at the latest.
      if (std::memchr(buf, '.', static_cast<std::size_t>(mantEnd - buf)) != nullptr) {
        char* q = mantEnd;
        while (q[-1] == '0') --q;
        if (q[-1] == '.') --q;
        std::size_t tail = static_cast<std::size_t>(end - mantEnd);
        // Closes the gap before the exponent: "1.50000e-05" becomes "1.5e-05". The ranges can
        // overlap, hence memmove.
        std::memmove(q, mantEnd, tail);
        end = q + tail;
      }
    } else if (std::memchr(buf, '.', static_cast<std::size_t>(end - buf)) == nullptr) {
      char* e = static_cast<char*>(std::memchr(buf, 'e', static_cast<std::size_t>(end - buf)));
      // The point goes before the exponent, or at the end when there is none.
      char* at = e != nullptr ? e : end;
      std::memmove(at + 1, at, static_cast<std::size_t>(end - at));
      *at = '.';
      ++end;
    }
  } else {  // 'a'
    // to_chars writes hexadecimal digits without a prefix, so it is put in first.
    std::memcpy(buf, "0x", 2);
    end = precision >= 0 ? std::to_chars(buf + 2, buf + cap, v, std::chars_format::hex, precision).ptr
                         : std::to_chars(buf + 2, buf + cap, v, std::chars_format::hex).ptr;
  }
  // Runs over the whole text, which also raises the exponent letter and the "0x" prefix.
  if (upper) {
    for (char* q = buf; q < end; ++q) {
      if (*q >= 'a' && *q <= 'z') *q = static_cast<char>(*q - 'a' + 'A');
    }
  }
  return static_cast<std::size_t>(end - buf);
}

// Separates the sign, handles NaN and infinity itself, and leaves finite magnitudes to
// FormatFloatBody.
template <class C>
void EmitFloat(Output<C>& out, const FormatItem& item, char conv, double v) {
  // signbit sees the minus of -0.0, which a comparison with 0 would miss.
  bool negative = std::signbit(v);
  double mag = std::fabs(v);
  const char* sign = negative ? "-" : item.plus ? "+" : item.space ? " " : "";
  bool upper = conv == 'E' || conv == 'G' || conv == 'F' || conv == 'A';
  if (std::isnan(v) || std::isinf(v)) {
    const char* text = std::isnan(v) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    // The sign bit of a NaN is ignored; only the flags can add a sign.
    if (std::isnan(v)) sign = item.plus ? "+" : item.space ? " " : "";
    EmitNumber(out, item, sign, "", text, 3, false);
    return;
  }
  // Six decimals are the default. For 'a' the -1 is passed on and selects the shortest exact form.
  int precision = item.precision < 0 ? ((conv | 0x20) == 'a' ? -1 : 6) : item.precision;
  // The limit also protects the 400-byte scratch text in the 'g' branch.
  if (precision > 350) precision = 350;
  // Fixed notation of 1e308 with 350 decimals needs about 660 characters.
  char body[800];
  // The two bytes held back leave room for a point added after to_chars has filled its range.
  std::size_t n = FormatFloatBody(body, sizeof body - 2, mag, conv, precision, item.alt);
  EmitNumber(out, item, sign, "", body, n, true);
}

// Writes a string of either character type, with convert set when its type differs from the
// output's. Width and precision count source units, and the codec maps one unit to one, so the
// padding worked out beforehand stays right.
template <class C, class S>
void EmitString(Output<C>& out, const FormatItem& item, const S* s, bool convert) {
  static const char kNull[] = "(null)";
  std::size_t n = 0;
  int limit = item.precision;
  if (s == nullptr) {
    // The length of "(null)". A precision cuts this text as well.
    n = 6;
    if (limit >= 0 && static_cast<std::size_t>(limit) < n) n = static_cast<std::size_t>(limit);
  } else {
    while ((limit < 0 || n < static_cast<std::size_t>(limit)) && s[n] != 0) ++n;
  }
  // n is settled before output starts, because right-justified text needs its padding first.
  int pad = item.width > static_cast<long long>(n) ? static_cast<int>(item.width - static_cast<long long>(n)) : 0;
  if (!item.left) out.Pad(static_cast<C>(' '), pad);
  // Loaded once, so a whole string goes through the same codec even if another is installed
  // meanwhile.
  const FormatTextCodec* codec = g_codec.load(std::memory_order_acquire);
  for (std::size_t i = 0; i < n; ++i) {
    if (s == nullptr) {
      out.Put(static_cast<C>(kNull[i]));
    } else if (!convert) {
      out.Put(static_cast<C>(s[i]));
    } else if constexpr (sizeof(C) == 2) {
      out.Put(codec->toWide(static_cast<unsigned char>(s[i])));
    } else {
      out.Put(static_cast<C>(codec->fromWide(static_cast<WCHAR>(s[i]))));
    }
  }
  if (item.left) out.Pad(static_cast<C>(' '), pad);
}

// The single parser behind the wide and narrow functions. It reads flags, width, precision, length
// and conversion in that order and returns the number of units written, or -1 when the text was
// cut or there is no buffer. The va_list comes by pointer, so each argument taken here advances
// the one list.
template <class C>
int Format(C* buf, std::size_t size, const C* fmt, std::va_list* ap) {
  if (buf == nullptr || size == 0) return -1;
  Output<C> out{buf, size};
  if (fmt == nullptr) {
    buf[0] = 0;
    return 0;
  }
  constexpr bool kWideOut = sizeof(C) == 2;
  const C* p = fmt;
  while (*p != 0) {
    if (*p != static_cast<C>('%')) {
      out.Put(*p++);
      continue;
    }
    // Remembered so that a cut or unknown conversion can be copied back as written.
    const C* start = p++;
    FormatItem item;
    for (;; ++p) {
      if (*p == '-') item.left = true;
      else if (*p == '+') item.plus = true;
      else if (*p == ' ') item.space = true;
      else if (*p == '#') item.alt = true;
      else if (*p == '0') item.zero = true;
      else break;
    }
    if (*p == '*') {
      int w = va_arg(*ap, int);
      if (w < 0) {
        item.left = true;
        // Negating the smallest int would overflow, so it becomes the largest instead.
        w = w == INT32_MIN ? INT32_MAX : -w;
      }
      item.width = w;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') {
        // Stops adding digits at 100000 but keeps consuming them, so a very long number neither
        // overflows int nor spills into the output. The value can still pass the limit by one step
        // and is clipped below.
        if (item.width < 100000) item.width = item.width * 10 + (*p - '0');
        ++p;
      }
    }
    if (item.width > 100000) item.width = 100000;
    if (*p == '.') {
      ++p;
      item.precision = 0;
      if (*p == '*') {
        int pr = va_arg(*ap, int);
        // A negative precision from an argument counts as none given.
        item.precision = pr < 0 ? -1 : pr;
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') {
          if (item.precision < 100000) item.precision = item.precision * 10 + (*p - '0');
          ++p;
        }
      }
    }
    if (item.precision > 100000) item.precision = 100000;
    // Length modifiers.
    if (*p == 'h') {
      item.length = FormatItem::kShort;
      ++p;
      if (*p == 'h') {
        item.length = FormatItem::kChar;
        ++p;
      }
    } else if (*p == 'l') {
      item.length = FormatItem::kLong;
      ++p;
      if (*p == 'l') {
        item.length = FormatItem::kLongLong;
        ++p;
      }
    } else if (*p == 'L') {
      item.length = FormatItem::kLongDouble;
      ++p;
    } else if (*p == 'w') {
      item.length = FormatItem::kWide;
      ++p;
    } else if (*p == 'j') {
      item.length = FormatItem::kLongLong;
      ++p;
    } else if (*p == 'z' || *p == 't') {
      item.length = FormatItem::kSize;
      ++p;
    } else if (*p == 'I') {
      // The characters are tested in order, so a format ending right after the 'I' is not read
      // beyond its terminator.
      if (p[1] == '6' && p[2] == '4') {
        item.length = FormatItem::kLongLong;
        p += 3;
      } else if (p[1] == '3' && p[2] == '2') {
        item.length = FormatItem::kLong;
        p += 3;
      } else {
        item.length = FormatItem::kSize;
        ++p;
      }
    }
    C conv = *p;
    if (conv == 0) {
      // A cut conversion: copy it as written.
      for (const C* q = start; q < p; ++q) out.Put(*q);
      break;
    }
    // Steps past the conversion letter, so that the copy in the default branch includes it.
    ++p;
    switch (conv) {
      case '%':
        out.Put(static_cast<C>('%'));
        break;
      case 'd':
      case 'i': {
        long long v;
        // Only the 64-bit and pointer-sized lengths read more than an int. A single 'l' falls
        // through to int, since LONG has 32 bits here.
        if (item.length == FormatItem::kLongLong || item.length == FormatItem::kLongDouble) v = va_arg(*ap, long long);
        else if (item.length == FormatItem::kSize) v = static_cast<long long>(va_arg(*ap, std::ptrdiff_t));
        else v = va_arg(*ap, int);
        // Short and char arguments arrive promoted to int and are cut back here: 65535 with "%hd"
        // prints -1.
        if (item.length == FormatItem::kShort) v = static_cast<short>(v);
        if (item.length == FormatItem::kChar) v = static_cast<signed char>(v);
        // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest long
        // long, whose negation would overflow.
        unsigned long long m = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        EmitInteger(out, item, 'd', m, v < 0, true);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        unsigned long long v;
        if (item.length == FormatItem::kLongLong || item.length == FormatItem::kLongDouble) v = va_arg(*ap, unsigned long long);
        else if (item.length == FormatItem::kSize) v = va_arg(*ap, std::size_t);
        else v = va_arg(*ap, unsigned int);
        if (item.length == FormatItem::kShort) v = static_cast<unsigned short>(v);
        if (item.length == FormatItem::kChar) v = static_cast<unsigned char>(v);
        EmitInteger(out, item, static_cast<char>(conv), v, false, false);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        // A long double must be read with its own type to keep the list in step; it is then
        // narrowed to double.
        double v = item.length == FormatItem::kLongDouble ? static_cast<double>(va_arg(*ap, long double))
                                                    : va_arg(*ap, double);
        EmitFloat(out, item, static_cast<char>(conv), v);
        break;
      }
      case 'c':
      case 'C': {
        // Character arguments of both widths arrive promoted to int.
        int v = va_arg(*ap, int);
        // Which kind of character: the output's own for %c, the other for %C,
        // unless a length says so.
        bool wide = (conv == 'c') == kWideOut;
        if (item.length == FormatItem::kShort) wide = false;
        if (item.length == FormatItem::kLong || item.length == FormatItem::kWide) wide = true;
        if (wide) {
          // Wrapped as a one-character string, so that width, '-' and the codec work as for "%s".
          WCHAR ch[2] = {static_cast<WCHAR>(v), 0};
          EmitString(out, item, ch, !kWideOut);
        } else {
          char ch[2] = {static_cast<char>(v), 0};
          EmitString(out, item, ch, kWideOut);
        }
        break;
      }
      case 's':
      case 'S': {
        // Comparing the two conditions gives the default width: in wide output %s is wide and %S
        // narrow, in 8-bit output the reverse. A length modifier then overrides it.
        bool wide = (conv == 's') == kWideOut;
        if (item.length == FormatItem::kShort) wide = false;
        if (item.length == FormatItem::kLong || item.length == FormatItem::kWide) wide = true;
        if (wide) {
          EmitString(out, item, va_arg(*ap, const WCHAR*), !kWideOut);
        } else {
          EmitString(out, item, va_arg(*ap, const char*), kWideOut);
        }
        break;
      }
      case 'p': {
        auto v = reinterpret_cast<std::uintptr_t>(va_arg(*ap, void*));
        // Only the width and '-' carry over. The precision fills up to two digits per byte, so
        // with 8-byte pointers a null prints as sixteen zeros.
        FormatItem ps;
        ps.left = item.left;
        ps.width = item.width;
        ps.precision = static_cast<int>(sizeof(void*) * 2);
        EmitInteger(out, ps, 'X', v, false, false);
        break;
      }
      case 'n':
        (void)va_arg(*ap, void*);  // never written through
        break;
      default:
        // No argument is taken for an unknown conversion, so the next known one reads it.
        for (const C* q = start; q < p; ++q) out.Put(*q);
        break;
    }
  }
  std::size_t end = out.pos < size ? out.pos : size - 1;
  buf[end] = 0;
  // A cut text stays in the buffer, terminated, although the result is -1.
  return out.overflow ? -1 : static_cast<int>(out.pos);
}

}  // namespace

int vswprintf(WCHAR* buf, std::size_t size, const WCHAR* fmt, std::va_list ap) {
  std::va_list args;
  // Format needs a pointer to a va_list. Where that type is an array, the parameter has decayed
  // and its address has the wrong type, so a local copy is used. The caller's list is also left
  // where it was.
  va_copy(args, ap);
  int r = Format<WCHAR>(buf, size, fmt, &args);
  va_end(args);
  return r;
}

int swprintf(WCHAR* buf, std::size_t size, const WCHAR* fmt, ...) {
  std::va_list ap;
  va_start(ap, fmt);
  int r = vswprintf(buf, size, fmt, ap);
  va_end(ap);
  return r;
}

int VFormatText8(char* buf, std::size_t size, const char* fmt, std::va_list ap) {
  std::va_list args;
  va_copy(args, ap);
  int r = Format<char>(buf, size, fmt, &args);
  va_end(args);
  return r;
}

int FormatText8(char* buf, std::size_t size, const char* fmt, ...) {
  std::va_list ap;
  va_start(ap, fmt);
  int r = VFormatText8(buf, size, fmt, ap);
  va_end(ap);
  return r;
}

void SetFormatTextCodec(const FormatTextCodec* codec) {
  // Null restores the default codec. The release store pairs with the acquire load in EmitString,
  // so a codec filled in before this call is seen complete by other threads.
  g_codec.store(codec != nullptr ? codec : &kDefaultCodec, std::memory_order_release);
}
