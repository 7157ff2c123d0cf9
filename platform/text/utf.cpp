/*
 * Converts between UTF-16 and UTF-8 one code point at a time. The two decoders take a position by
 * reference and move it forward by at least one unit, which is what ends the conversion loops, and
 * they turn malformed input into U+FFFD. The string forms grow their result, while the buffer
 * forms stop before the first character that does not fit and then terminate.
 */
#include "platform/text/utf.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point from UTF-8 at s[i..n); advances i by the bytes used
// (at least 1). Invalid input gives U+FFFD.
char32_t DecodeUtf8(const unsigned char* s, std::size_t n, std::size_t& i) {
  unsigned char b = s[i];
  if (b < 0x80) {
    ++i;
    return b;
  }
  // extra is the number of continuation bytes, cp starts with the payload bits of the lead byte,
  // and min is the smallest value that needs this length.
  int extra;
  char32_t cp;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
    cp = b & 0x1F;
    min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    cp = b & 0x0F;
    min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    cp = b & 0x07;
    min = 0x10000;
  } else {
    ++i;  // continuation byte, C0, C1 or F5..FF
    return kReplacement;
  }
  std::size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    // The length is tested before s[j] is read. The byte that breaks the sequence is not consumed:
    // E2 82 'x' gives U+FFFD and then 'x'.
    if (j >= n || (s[j] & 0xC0) != 0x80) {
      i = j;  // the bytes so far form one bad sequence; resume at s[j]
      return kReplacement;
    }
    cp = (cp << 6) | (s[j] & 0x3F);
  }
  i = j;
  // Tested only after the whole sequence is consumed, so it yields one U+FFFD. E0 80 AF decodes to
  // 0x2F, below the minimum 0x800, and is refused as overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

// Decodes one code point from UTF-16 at s[i..n); advances i.
char32_t DecodeUtf16(const char16_t* s, std::size_t n, std::size_t& i) {
  char16_t u = s[i++];
  if (u < 0xD800 || u > 0xDFFF) return u;
  // i already points at the next unit. If that is no low surrogate it stays unread, and the next
  // call decodes it by itself.
  if (u <= 0xDBFF && i < n && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    // D83D DE97 gives 0x10000 + (0x3D << 10) + 0x297 = 0x1F697.
    char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(s[i]) - 0xDC00);
    ++i;
    return cp;
  }
  return kReplacement;
}

// Must use the same limits as EncodeUtf8, because callers take the byte count from here.
int Utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Writes one to four bytes without a terminator; the caller provides the room. U+0416 becomes 0xC0
// | 0x10 and 0x80 | 0x16, that is D0 96.
void EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
  } else if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = DecodeUtf16(text.data(), text.size(), i);
    char buf[4];
    EncodeUtf8(cp, buf);
    out.append(buf, static_cast<std::size_t>(Utf8Length(cp)));
  }
  return out;
}

std::string Utf16ToUtf8(const WCHAR* text) {
  if (text == nullptr) return std::string();
  return Utf16ToUtf8(std::u16string_view(text));
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for the whole result, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = DecodeUtf8(s, text.size(), i);
    if (cp >= 0x10000) {
      // Splits the value into two halves of ten bits: 0x1F697 leaves 0xF697, which gives D83D and
      // DE97.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::size_t Utf8ToUtf16(const char* src, std::size_t srcLen, WCHAR* dst, std::size_t size) {
  if (dst == nullptr || size == 0) return 0;
  std::size_t written = 0;
  if (src != nullptr) {
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    std::size_t i = 0;
    while (i < srcLen) {
      char32_t cp = DecodeUtf8(s, srcLen, i);
      std::size_t units = cp >= 0x10000 ? 2 : 1;
      // One place is kept for the terminator. Stopping here, instead of trying shorter characters
      // further on, keeps the output a true prefix of the text.
      if (written + units > size - 1) break;
      if (units == 2) {
        cp -= 0x10000;
        dst[written++] = static_cast<char16_t>(0xD800 + (cp >> 10));
        dst[written++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      } else {
        dst[written++] = static_cast<char16_t>(cp);
      }
    }
  }
  // Also reached for a null source, which leaves an empty string.
  dst[written] = 0;
  return written;
}

std::size_t Utf16ToUtf8(const WCHAR* src, std::size_t srcLen, char* dst, std::size_t size) {
  if (dst == nullptr || size == 0) return 0;
  std::size_t written = 0;
  if (src != nullptr) {
    std::size_t i = 0;
    while (i < srcLen) {
      char32_t cp = DecodeUtf16(src, srcLen, i);
      std::size_t len = static_cast<std::size_t>(Utf8Length(cp));
      // Checked before encoding, because EncodeUtf8 knows no limit.
      if (written + len > size - 1) break;
      EncodeUtf8(cp, dst + written);
      written += len;
    }
  }
  dst[written] = 0;
  return written;
}
