#include "routing/upi_protocol.h"

#include <cstring>

namespace {

// Letters of the messages and the code page 1251 letters they stand for:
// А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ь Ы Ъ Э Ю Я.
constexpr char kLatinLetters[] = "AaBbdEefghiKjMHOkPCTlmXnopqtsruvw";
constexpr BYTE kCyrillicLetters[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xA8, 0xC6, 0xC7, 0xC8, 0xC9,
                                     0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                                     0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDC, 0xDB, 0xDA, 0xDD, 0xDE, 0xDF};
static_assert(sizeof kLatinLetters - 1 == sizeof kCyrillicLetters, "one letter for each");

BYTE Transliterate(BYTE c) {
  for (std::size_t i = 0; i + 1 < sizeof kLatinLetters; ++i) {
    if (static_cast<BYTE>(kLatinLetters[i]) == c) return kCyrillicLetters[i];
  }
  return c;
}

bool IsDigit(BYTE c) { return c >= '0' && c <= '9'; }

// The decimal number of exactly n digits at text[at]; -1 when a character is
// missing or no digit.
int Digits(const BYTE* text, int size, int at, int n) {
  if (at < 0 || n > size - at) return -1;
  int value = 0;
  for (int i = 0; i < n; ++i) {
    if (!IsDigit(text[at + i])) return -1;
    value = value * 10 + (text[at + i] - '0');
  }
  return value;
}

int Find(const BYTE* text, int from, int size, BYTE c) {
  for (int i = from; i < size; ++i) {
    if (text[i] == c) return i;
  }
  return -1;
}

// The text and validity of a message of subkind J or S at body[at]: at least
// four characters up to and including a ":", more up to a "[", then after the
// next "]" the start as YYYYMMDDhhmm and the duration in minutes (3 digits).
bool ParseTextAndValidity(const BYTE* body, int size, int at, UpiParsedMessage* m) {
  const int colon = Find(body, at + 3, size, ':');
  if (colon < 0) return false;
  const int open = Find(body, colon + 1, size, '[');
  if (open < 0) return false;
  const int close = Find(body, open + 1, size, ']');
  if (close < 0) return false;
  const int v = close + 1;
  const int year = Digits(body, size, v, 4);
  const int month = Digits(body, size, v + 4, 2);
  const int day = Digits(body, size, v + 6, 2);
  const int hour = Digits(body, size, v + 8, 2);
  const int minute = Digits(body, size, v + 10, 2);
  const int duration = Digits(body, size, v + 12, 3);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || duration < 0) return false;
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  const std::int64_t start = UpiLocalFileTime(t);
  if (start == 0) return false;
  // The text is cut to its field.
  const int length = open - at < kUpiMessageTextSize - 1 ? open - at : kUpiMessageTextSize - 1;
  std::memset(m->text, 0, sizeof m->text);
  std::memcpy(m->text, body + at, static_cast<std::size_t>(length));
  m->start = start;
  m->end = start + static_cast<std::int64_t>(duration) * 60 * kUpiTicksPerSecond;
  return true;
}

int FindMessage(const UpiParamBlock& block, std::int32_t number) {
  for (int i = 0; i < block.messageCount; ++i) {
    if (block.messages[i].number == number) return i;
  }
  return -1;
}

void RemoveMessage(UpiParamBlock* block, int index) {
  for (int i = index; i + 1 < block->messageCount; ++i) block->messages[i] = block->messages[i + 1];
  --block->messageCount;
  std::memset(&block->messages[block->messageCount], 0, sizeof(UpiMessageRecord));
}

void FillRecord(UpiMessageRecord* r, const UpiParsedMessage& m) {
  r->kind = 74;
  r->start = UpiFileTime(m.start);
  r->end = UpiFileTime(m.end);
  std::memcpy(r->text, m.text, sizeof r->text);
  r->text[kUpiMessageTextSize - 1] = 0;
  r->kindLetter = static_cast<BYTE>(m.kind);
  r->code = static_cast<BYTE>(m.code);
}

bool IsZeroTime(const SYSTEMTIME& t) {
  static constexpr SYSTEMTIME kZero{};
  return std::memcmp(&t, &kZero, sizeof t) == 0;
}

void DecodeStatus(BYTE* frame, UpiParamBlock* block) {
  for (int i = 0; i < kUpiStatusLength; ++i) frame[i] &= 0x7F;
  block->level1 = UpiHexValue(frame[1]) * 100 / 15;
  block->level2 = UpiHexValue(frame[2]) * 100 / 15;
  // Seven-bit bytes are the same characters in every code page.
  for (int i = 0; i < 7; ++i) block->statusText[i] = static_cast<WCHAR>(frame[3 + i]);
  block->statusFlag = frame[10] != 0 ? 1 : 0;
}

}  // namespace

int UpiHexValue(BYTE c) {
  c &= 0x7F;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

void UpiFrameReader::Start(BYTE b, State state) {
  buffer_[0] = b;
  length_ = 1;
  endPosition_ = 0;
  endSeen_ = 0;
  state_ = state;
}

UpiFrameReader::Result UpiFrameReader::Feed(BYTE b) {
  if (b == 1 || b == 2 || b == 3) {
    Start(b, kLong);
    return kNothing;
  }
  if (b == 5) {
    Start(b, kStatus);
    return kNothing;
  }
  if (state_ == kIdle) return kNothing;
  // Both frame states go idle before the buffer is full: a status frame at 11
  // bytes, a long frame at the latest when it fills the buffer.
  buffer_[length_++] = b;
  if (state_ == kStatus) {
    if (length_ < kUpiStatusLength) return kNothing;
    state_ = kIdle;
    return kAccepted;
  }
  if (endSeen_ == 0) {
    if (b == 4) {
      endPosition_ = static_cast<std::uint16_t>(length_ - 2);
      endSeen_ = 1;
    }
  } else if (length_ == endPosition_ + 4) {
    state_ = kIdle;
    return UpiCheckFrame(buffer_, length_, endPosition_) ? kAccepted : kRefused;
  }
  // A frame that fills the buffer without its end keeps its first 3,000
  // bytes and fails.
  if (length_ >= kUpiFrameSize) {
    state_ = kIdle;
    return kRefused;
  }
  return kNothing;
}

bool UpiCheckFrame(const BYTE* frame, int length, int endPosition) {
  if (length < 1 || length > kUpiFrameSize - 1 || endPosition < 1 || endPosition + 4 > length) return false;
  unsigned sum = 0;
  for (int i = 0; i <= endPosition + 1; ++i) sum += frame[i];
  const unsigned expected = 16u * UpiHexValue(frame[endPosition + 2]) + UpiHexValue(frame[endPosition + 3]);
  return (sum & 0xFFu) == expected;
}

void UpiDecodeJam(const BYTE* hex, char text[kUpiJamLength + 1]) {
  // bit(4 i + m) is bit m of character i.
  auto bit = [hex](int n) { return (UpiHexValue(hex[n >> 2]) >> (n & 3)) & 1; };
  for (int b = 0; b < kUpiJamLength / 16; ++b) {
    for (int p = 0; p < 8; ++p) {
      const int k = 40 * b + 7 - p;
      text[16 * b + 2 * p] = static_cast<char>('0' + 2 * bit(k) + bit(k + 8));
      text[16 * b + 2 * p + 1] = static_cast<char>('0' + 2 * bit(k + 20) + bit(k + 28));
    }
  }
  text[kUpiJamLength] = 0;
}

void UpiEncodeJam(const char levels[kUpiJamLength], BYTE hex[kUpiJamHexLength]) {
  int values[kUpiJamHexLength] = {};
  auto set = [&values](int n, int on) { values[n >> 2] |= on << (n & 3); };
  for (int b = 0; b < kUpiJamLength / 16; ++b) {
    for (int p = 0; p < 8; ++p) {
      const int k = 40 * b + 7 - p;
      const char c1 = levels[16 * b + 2 * p];
      const char c2 = levels[16 * b + 2 * p + 1];
      const int l1 = c1 >= '0' && c1 <= '3' ? c1 - '0' : 0;
      const int l2 = c2 >= '0' && c2 <= '3' ? c2 - '0' : 0;
      set(k, l1 >> 1);
      set(k + 8, l1 & 1);
      set(k + 20, l2 >> 1);
      set(k + 28, l2 & 1);
    }
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < kUpiJamHexLength; ++i) hex[i] = static_cast<BYTE>(kHex[values[i]]);
}

int UpiParseMessage(const BYTE* data, int size, UpiParsedMessage* work) {
  int hash = -1;
  for (int i = 0; i < size; ++i) {
    if (data[i] == '#' || data[i] == '=') {
      hash = i;
      break;
    }
  }
  if (hash < 0 || data[hash] != '#') return -1;
  // The message from "#" on as it reads; escaped bytes are marked so that an
  // escaped "=" is text.
  BYTE body[kUpiFrameSize];
  bool literal[kUpiFrameSize];
  int n = 0;
  for (int i = hash; i < size; ++i) {
    const BYTE c = data[i];
    if (c == 6) {
      if (++i >= size) break;
      body[n] = data[i];
      literal[n++] = true;
      continue;
    }
    body[n] = c < 32 ? static_cast<BYTE>(' ') : Transliterate(c);
    literal[n++] = false;
  }
  int equals = -1;
  for (int i = 0; i < n; ++i) {
    if (body[i] == '=' && !literal[i]) {
      equals = i;
      break;
    }
  }
  if (equals < 0) return -1;
  int digits = 0;
  unsigned given = 0;
  while (digits < 3 && equals + 1 + digits < n && IsDigit(body[equals + 1 + digits])) {
    given = given * 10 + (body[equals + 1 + digits] - '0');
    ++digits;
  }
  unsigned sum = 0;
  for (int i = 0; i < equals; ++i) sum += body[i];
  if (digits == 0 || (sum & 0xFFu) != given) return -1;

  // The fields, within the summed part after "#".
  UpiParsedMessage m = *work;
  int at = 1;
  int numberDigits = 0;
  std::int32_t number = 0;
  while (at < equals && IsDigit(body[at])) {
    if (++numberDigits > 9) return -1;
    number = number * 10 + (body[at++] - '0');
  }
  if (numberDigits == 0 || at + 3 > equals) return -1;
  const char kind = static_cast<char>(body[at]);
  const char subkind = static_cast<char>(body[at + 1]);
  const char code = static_cast<char>(body[at + 2]);
  at += 3;
  if (kind != 'N' && kind != 'U' && kind != 'R') return -1;
  if (subkind != 'J' && subkind != 'R' && subkind != 'S') return -1;
  if (subkind != 'R') number += 1000;
  if (subkind != 'R' && !ParseTextAndValidity(body, equals, at, &m)) return -1;
  m.number = number;
  m.kind = kind;
  m.subkind = subkind;
  m.code = code;
  *work = m;
  return 0;
}

void UpiApplyMessage(const UpiParsedMessage& m, UpiParamBlock* block, std::int64_t now) {
  if (m.subkind != 'J' && m.subkind != 'R') return;
  const int found = FindMessage(*block, m.number);
  if (m.kind == 'R') {
    if (found >= 0) RemoveMessage(block, found);
    return;
  }
  if (found >= 0) {
    UpiMessageRecord* r = &block->messages[found];
    FillRecord(r, m);
    r->state = 1;
    return;
  }
  if (now > m.end + kUpiTicksPerSecond || block->messageCount >= kUpiMaxMessages) return;
  UpiMessageRecord* r = &block->messages[block->messageCount++];
  std::memset(r, 0, sizeof *r);
  r->number = m.number;
  FillRecord(r, m);
  r->state = 0;
  r->received = UpiFileTime(now);
}

void UpiExpireMessages(UpiParamBlock* block, std::int64_t now) {
  for (int i = block->messageCount - 1; i >= 0; --i) {
    if (now > UpiFileTimeValue(block->messages[i].end) + kUpiTicksPerSecond) RemoveMessage(block, i);
  }
}

void UpiDecodeFrame(BYTE* frame, int length, int endPosition, UpiParamBlock* block, UpiParsedMessage* work,
                    const SYSTEMTIME& now) {
  if (frame[0] == 5) {
    if (length >= kUpiStatusLength) DecodeStatus(frame, block);
    return;
  }
  if (endPosition < 1 || endPosition + 4 > length) return;
  for (int i = 1; i <= endPosition; ++i) frame[i] &= 0x7F;
  if (frame[0] != 2) return;
  // Data: "20", "A" or "B", then the record from index 4 to the end position.
  if (endPosition >= 6 && frame[1] == '2' && frame[2] == '0' && (frame[3] == 'A' || frame[3] == 'B')) {
    if (frame[4] == 'D' && frame[7] != '#') {
      if (endPosition >= 6 + kUpiJamHexLength) {
        UpiDecodeJam(frame + 7, block->jamText);
        block->jamTime = now;
      }
    } else if (UpiParseMessage(frame + 4, endPosition - 3, work) == 0) {
      // Records that are over make room first.
      UpiExpireMessages(block, UpiLocalFileTime(now));
      UpiApplyMessage(*work, block, UpiLocalFileTime(now));
    }
  }
  UpiExpireMessages(block, UpiLocalFileTime(now));
}

int UpiReadParams(const BYTE* data, std::size_t size, UpiParamBlock* block) {
  std::memset(block, 0, sizeof *block);
  if (data == nullptr || size != sizeof(UpiParamBlock) || std::memcmp(data, "10pr", 4) != 0) return -1;
  UpiParamBlock read;
  std::memcpy(&read, data, sizeof read);
  // A count beyond the table or a time that is no date would lead the table's
  // loops and the age of the data astray.
  if (read.messageCount < 0 || read.messageCount > kUpiMaxMessages) return -1;
  if (!IsZeroTime(read.jamTime) && UpiLocalFileTime(read.jamTime) == 0) return -1;
  read.jamText[kUpiJamLength] = 0;
  for (UpiMessageRecord& r : read.messages) r.text[kUpiMessageTextSize - 1] = 0;
  *block = read;
  return 0;
}

std::int64_t UpiFileTimeValue(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME UpiFileTime(std::int64_t value) {
  const auto v = static_cast<std::uint64_t>(value);
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

std::int64_t UpiLocalFileTime(const SYSTEMTIME& time) {
  FILETIME f{};
  if (!SystemTimeToFileTime(&time, &f)) return 0;
  return UpiFileTimeValue(f);
}
