// The traffic receiver's byte protocol and its parameter block.
//
// Frames arrive as bytes: a long frame is a start byte 1, 2 or 3, data, the
// end byte 4 and two hexadecimal checksum characters; a status frame is the
// start byte 5 and ten bytes. UpiFrameReader assembles them and says how to
// answer (0x10 accepted, 0x12 refused); UpiDecodeFrame turns an accepted
// frame into the jam text, the status report or a text message of the
// parameter block, the 26,724 bytes kept in "jamparam.set". Times in the
// block are local times; the record times are FILETIME values of them.
//
// Every scan of a frame stays within its data (indexes 1 to the end
// position); every copy stays within its field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/text/wintypes.h"

inline constexpr int kUpiFrameSize = 3000;     // bytes of the frame buffer
inline constexpr int kUpiStatusLength = 11;    // a status frame, start byte included
inline constexpr int kUpiJamLength = 864;      // traffic slots of the jam text
inline constexpr int kUpiJamHexLength = 540;   // hexadecimal characters of a jam record
inline constexpr int kUpiMessageTextSize = 130;
inline constexpr int kUpiMaxMessages = 150;
inline constexpr BYTE kUpiAccept = 0x10;
inline constexpr BYTE kUpiRefuse = 0x12;
inline constexpr std::int64_t kUpiTicksPerSecond = 10000000;  // FILETIME units

#pragma pack(push, 1)
// One text message of the receiver.
struct UpiMessageRecord {
  std::int32_t number;
  std::uint16_t kind;  // 74, the letter J
  std::uint16_t zero;
  FILETIME start;      // validity, local time
  FILETIME end;
  BYTE expired;        // always 0: expired records are removed
  char text[kUpiMessageTextSize];  // code page 1251, terminated
  BYTE kindLetter;     // N or U, as the message came
  BYTE code;           // the message's code character
  BYTE padding[3];
  std::int32_t state;  // 0 new, 1 updated
  FILETIME received;   // local time
};

// The content of "jamparam.set".
struct UpiParamBlock {
  char magic[4];                       // "10pr"
  SYSTEMTIME jamTime;                  // local time of the jam text; all 0 before the first
  char jamText[kUpiJamLength + 1];     // "0".."3" per traffic slot, terminated
  BYTE zero885;
  WCHAR statusText[7];                 // of the last status frame, not terminated
  BYTE zero900[6];
  BYTE statusFlag;                     // of the last status frame, 1 or 0
  BYTE zero907[5];
  std::int32_t level1;                 // of the last status frame, 0..100
  std::int32_t level2;
  std::int32_t messageCount;           // records in use, 0..150
  UpiMessageRecord messages[kUpiMaxMessages];
};
#pragma pack(pop)
static_assert(sizeof(UpiMessageRecord) == 172, "a message record is 172 bytes");
static_assert(offsetof(UpiMessageRecord, text) == 25);
static_assert(offsetof(UpiMessageRecord, kindLetter) == 155);
static_assert(offsetof(UpiMessageRecord, state) == 160);
static_assert(offsetof(UpiMessageRecord, received) == 164);
static_assert(sizeof(UpiParamBlock) == 26724, "\"jamparam.set\" is 26,724 bytes");
static_assert(offsetof(UpiParamBlock, jamText) == 20);
static_assert(offsetof(UpiParamBlock, statusText) == 886);
static_assert(offsetof(UpiParamBlock, statusFlag) == 906);
static_assert(offsetof(UpiParamBlock, level1) == 912);
static_assert(offsetof(UpiParamBlock, messageCount) == 920);
static_assert(offsetof(UpiParamBlock, messages) == 924);

// The value of a hexadecimal character, bit 7 ignored: "0".."9" 0 to 9,
// "A".."F" 10 to 15, anything else (lower case too) 0.
int UpiHexValue(BYTE c);

// Assembles frames from the bytes of the port. A start byte (1, 2, 3 or 5)
// begins a new frame in any state; other bytes are ignored while idle. A long
// frame ends when its end byte 4 and the two checksum characters have come;
// one that fills the 3,000 bytes of the buffer first is refused there.
class UpiFrameReader {
 public:
  enum State { kIdle, kStatus, kLong };
  enum Result { kNothing, kAccepted, kRefused };

  // Takes one byte. kAccepted: answer 0x10 and decode the frame (Frame,
  // Length, EndPosition) before the next byte; kRefused: answer 0x12. Either
  // way the reader is idle again.
  Result Feed(BYTE b);

  State GetState() const { return state_; }
  BYTE* Frame() { return buffer_; }
  int Length() const { return length_; }
  // Index of the last data byte of a long frame.
  int EndPosition() const { return endPosition_; }

 private:
  void Start(BYTE b, State state);

  BYTE buffer_[kUpiFrameSize] = {};
  std::uint16_t length_ = 0;
  std::uint16_t endPosition_ = 0;
  std::uint32_t endSeen_ = 0;
  State state_ = kIdle;
};

// True when the long frame of that length, whose last data byte is at
// endPosition, is whole and its checksum (the sum of the bytes from the start
// byte through the end byte, modulo 256) matches the two characters after
// the end byte.
bool UpiCheckFrame(const BYTE* frame, int length, int endPosition);

// The jam text of 540 hexadecimal characters: 864 characters "0" to "3" and
// a terminating 0 into text.
void UpiDecodeJam(const BYTE* hex, char text[kUpiJamLength + 1]);

// The other way, as a receiver sends it: the 540 hexadecimal characters of
// 864 levels "0" to "3" (anything else counts as 0), upper case, the unused
// characters "0".
void UpiEncodeJam(const char levels[kUpiJamLength], BYTE hex[kUpiJamHexLength]);

// The message parser's work record: the last message parsed. A message of
// subkind R carries no text or validity and keeps those of the one before.
struct UpiParsedMessage {
  std::int32_t number = 0;  // 1000 added for subkinds J and S
  char kind = 0;            // N, U or R
  char subkind = 0;         // J, R or S
  char code = 0;
  char text[kUpiMessageTextSize] = {};
  std::int64_t start = 0;   // FILETIME value, local time
  std::int64_t end = 0;
};

// Parses the text message in data (the bytes of a message frame's record):
// from its first "#" (which must come before any "="), with control
// characters as blanks, a byte 6 taking the next byte as it is, and the
// transliterated letters in code page 1251; checked against the decimal sum
// after "=". 0 with the message in work, -1 (work unchanged) when it is
// malformed, fails its sum, has a kind or subkind it does not know or a
// validity that is no date.
int UpiParseMessage(const BYTE* data, int size, UpiParsedMessage* work);

// Puts a parsed message into the table: N or U of subkind J or R updates the
// record with its number or appends one (while its validity lasts and there
// is room), R of subkind J or R removes it. now: local FILETIME value.
void UpiApplyMessage(const UpiParsedMessage& message, UpiParamBlock* block, std::int64_t now);
// Removes the records whose validity ended more than a second before now.
void UpiExpireMessages(UpiParamBlock* block, std::int64_t now);

// Decodes an accepted frame (bit 7 of its data is cleared in place) into the
// block: a jam record of a message frame becomes the jam text stamped with
// now; a text message goes through the work record into the table; every
// message frame then expires the table (and a message expires it before it
// takes a place). A status frame gives the levels, text and flag. A jam
// record shorter than its 540 characters is ignored.
void UpiDecodeFrame(BYTE* frame, int length, int endPosition, UpiParamBlock* block, UpiParsedMessage* work,
                    const SYSTEMTIME& now);

// The block from the bytes of "jamparam.set": 0 when they are exactly one
// block starting with "10pr", with a record count of 0 to 150 and a jam time
// that is a date (or all 0); the texts are then terminated within their
// fields. Otherwise the block is zeroed and -1 returned.
int UpiReadParams(const BYTE* data, std::size_t size, UpiParamBlock* block);

// FILETIME values.
std::int64_t UpiFileTimeValue(const FILETIME& time);
FILETIME UpiFileTime(std::int64_t value);
// The local time as a FILETIME value; 0 when it is no date.
std::int64_t UpiLocalFileTime(const SYSTEMTIME& time);
