// Frames of the traffic receiver as a device sends them, for the tests.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "core/codepage.h"
#include "platform/os/clock.h"
#include "platform/text/utf.h"

namespace upitest {

// The frame with its start byte, data, end byte 4 and checksum digits.
inline std::string LongFrame(char start, const std::string& data) {
  std::string f(1, start);
  f += data;
  f += '\x04';
  unsigned sum = 0;
  for (unsigned char c : f) sum += c;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFFu);
  return f + hex;
}

// A status frame: start byte 5 and its ten bytes.
inline std::string StatusFrame(const std::string& tenBytes) { return "\x05" + tenBytes; }

// A message frame of jam data: 540 hexadecimal characters.
inline std::string JamFrame(const std::string& hex) { return LongFrame(2, "20AD00" + hex); }

// 540 hexadecimal characters, all "0" but those given at their places.
inline std::string JamHex(std::initializer_list<std::pair<int, char>> set) {
  std::string hex(540, '0');
  for (const auto& [at, c] : set) hex[static_cast<std::size_t>(at)] = c;
  return hex;
}

// Text as the receiver reads it: control characters as blanks, a byte 6
// taking the next byte as it is, the letters of the table in code page 1251
// (cp1251 holds the 33 letters the table's letters stand for).
inline std::string AsRead(const std::string& sent, const std::string& cp1251) {
  static const std::string latin = "AaBbdEefghiKjMHOkPCTlmXnopqtsruvw";
  std::string out;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sent[i]);
    if (c == 6) {
      if (++i < sent.size()) out += sent[i];
      continue;
    }
    const std::size_t at = latin.find(static_cast<char>(c));
    out += c < 32 ? ' ' : (at != std::string::npos && c != 0 ? cp1251[at] : static_cast<char>(c));
  }
  return out;
}

// A text message "#..." with its decimal sum after "=": the sum is of the
// text as read.
inline std::string Message(const std::string& sent, const std::string& cp1251) {
  unsigned sum = 0;
  for (unsigned char c : AsRead(sent, cp1251)) sum += c;
  return sent + "=" + std::to_string(sum & 0xFFu);
}

// A message frame carrying the message.
inline std::string MessageFrame(const std::string& message) { return LongFrame(2, "20BD12" + message); }

// Text in code page 1251 from UTF-8.
inline std::string Cp1251(const std::string& utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  char out[256];
  const int n = FromWide(wide.c_str(), static_cast<int>(wide.size()), out, sizeof out);
  return std::string(out, static_cast<std::size_t>(n));
}

// The 33 letters the table's letters stand for, in code page 1251.
inline const std::string& Cp1251Letters() {
  static const std::string letters = Cp1251("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ");
  return letters;
}

inline SYSTEMTIME Local(int y, int mo, int d, int h, int mi, int s = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  t.wSecond = static_cast<WORD>(s);
  return t;
}

inline constexpr SYSTEMTIME kSomeTime{2024, 3, 0, 10, 12, 0, 0, 0};

}  // namespace upitest
