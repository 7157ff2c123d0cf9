// The traffic receiver's frames, jam text, status report, text messages and
// parameter block, byte by byte without a port.
#include "routing/upi_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "routing/tests/upi_test_util.h"

namespace {

using upitest::AsRead;
using upitest::JamFrame;
using upitest::JamHex;
using upitest::Local;
using upitest::LongFrame;
using upitest::MessageFrame;
using upitest::StatusFrame;

// Bit 7 is masked off first. A character that is no upper-case hex digit counts 0 and raises no
// error, so callers cannot tell it from '0'.
TEST(UpiHex, ValuesOfCharacters) {
  const struct {
    BYTE c;
    int value;
  } cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 0}, {'f', 0},
               {'G', 0}, {' ', 0}, {0x80 | 'C', 12}, {0x80 | '7', 7}};
  for (const auto& c : cases) EXPECT_EQ(UpiHexValue(c.c), c.value) << static_cast<int>(c.c);
}

// What a stream of bytes makes the reader answer, and the frames it took.
struct Outcome {
  std::string answers;  // 0x10 or 0x12 per finished frame
  std::vector<std::string> frames;
};

// Copies each accepted frame at once, because the reader reuses its buffer for the bytes that
// follow. A frame here runs from the start byte to the second checksum digit.
Outcome Feed(UpiFrameReader* reader, const std::string& bytes) {
  Outcome out;
  // As unsigned char, bytes above 7F stay positive when they are passed on.
  for (unsigned char b : bytes) {
    const UpiFrameReader::Result r = reader->Feed(b);
    if (r == UpiFrameReader::kAccepted) {
      out.answers += '\x10';
      out.frames.emplace_back(reinterpret_cast<const char*>(reader->Frame()),
                              static_cast<std::size_t>(reader->Length()));
    } else if (r == UpiFrameReader::kRefused) {
      out.answers += '\x12';
    }
  }
  return out;
}

const std::string& Letters() { return upitest::Cp1251Letters(); }
// Appends "=" and the sum to what is sent. Read gives the text the decoder should store for the
// same characters, so both sides use one letter table.
std::string Message(const std::string& sent) { return upitest::Message(sent, Letters()); }
std::string Read(const std::string& sent) { return AsRead(sent, Letters()); }

// Changes the last checksum digit to another valid digit, so the frame fails on its value and not
// on its form.
std::string Spoiled(std::string frame) {
  frame.back() = frame.back() == '0' ? '1' : '0';
  return frame;
}

TEST(UpiFrameReader, AnswersEveryKindOfFrame) {
  const std::string one = LongFrame(1, "abc");
  const std::string two = LongFrame(2, "20AXYZ");
  const std::string three = LongFrame(3, "\x90\xFFxyz");  // the sum takes the bytes as received
  const std::string status = StatusFrame("F0ABCDEFG1");
  std::string lowerCase = LongFrame(1, "z");  // checksum 7F
  // The bytes 01, 7A and 04 add up to 7F. With "7f" the second digit counts 0, so the reader
  // compares 70 and refuses.
  lowerCase.replace(lowerCase.size() - 2, 2, "7f");
  struct Case {
    const char* name;
    std::string bytes;
    std::string answers;
    std::vector<std::string> frames;
  };
  // Long frames start with 1, 2 or 3 and end with 4 and two checksum digits; a status frame starts
  // with 5. Literals such as "\x01" "abc" are split because the hex escape would otherwise swallow
  // the letters after it. In the case with no data the checksum 05 is right, so the missing data
  // alone cause the refusal.
  const Case cases[] = {
      {"start byte 1", one, "\x10", {one}},
      {"start byte 2", two, "\x10", {two}},
      {"start byte 3", three, "\x10", {three}},
      {"status frame", status, "\x10", {status}},
      {"wrong checksum", Spoiled(one), "\x12", {}},
      {"lower-case checksum digits count 0", lowerCase, "\x12", {}},
      {"garbage before, between and after", "xy\x10\x12" + one + "\x7F\x04\xFF" + status + "junk", "\x10\x10",
       {one, status}},
      {"a start byte inside a long frame starts again", "\x01" "abc" + two, "\x10", {two}},
      {"a start byte inside a status frame starts again", "\x05" "F0A" + one, "\x10", {one}},
      {"a start byte in place of the checksum starts again", "\x01" "ab\x04" "A" + three, "\x10", {three}},
      {"an end byte right after the start has no data", std::string("\x01\x04") + "05", "\x12", {}},
      {"frames back to back", one + two + status + three, std::string("\x10\x10\x10\x10"), {one, two, status, three}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpiFrameReader reader;
    const Outcome out = Feed(&reader, c.bytes);
    EXPECT_EQ(out.answers, c.answers);
    EXPECT_EQ(out.frames, c.frames);
    // Refused, restarted and finished frames must all leave the reader waiting for a start byte,
    // or the next frame would be misread.
    EXPECT_EQ(reader.GetState(), UpiFrameReader::kIdle);
  }
}

TEST(UpiFrameReader, ABytewiseSplitChangesNothing) {
  // The explicit length of 10 keeps the zero byte at the end of the status data, which a plain
  // literal would lose.
  const std::string stream = "noise" + LongFrame(2, "20A" + std::string(700, 'Q')) + StatusFrame(std::string("0F1234567\x00", 10));
  UpiFrameReader whole;
  const Outcome all = Feed(&whole, stream);
  UpiFrameReader split;
  Outcome parts;
  // The reader keeps its state from call to call; just the helper's Outcome is new each time and
  // has to be joined up.
  for (char c : stream) {
    const Outcome o = Feed(&split, std::string(1, c));
    parts.answers += o.answers;
    parts.frames.insert(parts.frames.end(), o.frames.begin(), o.frames.end());
  }
  EXPECT_EQ(all.answers, "\x10\x10");
  EXPECT_EQ(parts.answers, all.answers);
  EXPECT_EQ(parts.frames, all.frames);
}

TEST(UpiFrameReader, LongFramesAtTheBuffersEnd) {
  struct Case {
    const char* name;
    std::size_t dataBytes;  // the end byte lands at index dataBytes + 1
    bool ended;
    std::string answers;
  };
  // A frame is the data plus 4 bytes: start, end and two digits. So 2,995 data bytes make 2,999
  // and pass, and 2,996 make 3,000 and fail. With 2,997 the end byte sits at index 2,998, leaving
  // index 2,999 for one digit and none for the second.
  const Case cases[] = {
      {"the longest frame that passes: 2,999 bytes", 2995, true, "\x10"},
      {"a frame of 3,000 bytes fails", 2996, true, "\x12"},
      {"the end byte at 2,998 never gets its checksum in", 2997, true, "\x12"},
      {"the end byte at 2,999", 2998, true, "\x12"},
      {"no end byte before the buffer is full", 5000, false, "\x12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data(c.dataBytes, 'd');
    const std::string frame = c.ended ? LongFrame(3, data) : "\x03" + data;
    UpiFrameReader reader;
    // What comes after a refused frame is ignored until the next start byte.
    const Outcome out = Feed(&reader, frame + "tail" + LongFrame(1, "ok"));
    // An overlong frame must be answered exactly once, and the good frame after it must still be
    // accepted.
    EXPECT_EQ(out.answers, c.answers + "\x10");
    ASSERT_FALSE(out.frames.empty());
    EXPECT_EQ(out.frames.back(), LongFrame(1, "ok"));
    if (c.answers == "\x10") {
      EXPECT_EQ(out.frames.front(), frame);
    }
  }
}

TEST(UpiFrameCheck, RefusesFramesThatAreNotWhole) {
  // The end position is the index of the last data byte, one before the end byte. A whole frame
  // therefore needs a length of at least that position plus 4, here 3 + 4 = 7.
  const std::string f = LongFrame(1, "abc");  // end position 3
  const BYTE* b = reinterpret_cast<const BYTE*>(f.data());
  EXPECT_TRUE(UpiCheckFrame(b, 7, 3));
  EXPECT_FALSE(UpiCheckFrame(b, 6, 3));  // checksum not all there
  EXPECT_FALSE(UpiCheckFrame(b, 7, 0));  // no data
  EXPECT_FALSE(UpiCheckFrame(b, 0, 3));
  std::vector<BYTE> big(3000, 0);
  // Zero bytes add up to 0 and characters that are no digits count 0, so the checksum would agree;
  // what refuses this frame is its length of 3,000.
  EXPECT_FALSE(UpiCheckFrame(big.data(), 3000, 2996));
}

TEST(UpiJamText, BitsOfTheHexCharactersGoToTheirSlots) {
  struct Case {
    const char* name;
    std::string hex;
    std::vector<std::pair<int, char>> levels;  // all others "0"
  };
  // Ten hex characters make a block of 16 slots, and 54 blocks make 864. Bits are numbered 4 to a
  // character. For pair k, counted from the end of the block, slot 14 - 2k takes its high bit from
  // bit k and its low bit from bit 8 + k; slot 15 - 2k takes them from bits 20 + k and 28 + k. In
  // the last block, character 7 with '4' sets bit 30, so k = 2 and slot 11 becomes '1'.
  const Case cases[] = {
      {"nothing jammed", JamHex({}), {}},
      // "1" sets bit 0 of block 0: the last pair (k = 0).
      {"the first character 1", JamHex({{0, '1'}}), {{14, '2'}}},
      // Bits 7, 15, 27 and 35 of block 0 make its first pair "33".
      {"the first pair at level 3", JamHex({{1, '8'}, {3, '8'}, {6, '8'}, {8, '8'}}), {{0, '3'}, {1, '3'}}},
      {"the low bits of a pair alone give 1", JamHex({{3, '8'}, {8, '8'}}), {{0, '1'}, {1, '1'}}},
      // Characters 4 and 9 of each block are not used.
      {"unused characters", JamHex({{4, 'F'}, {9, 'F'}, {534, 'F'}, {539, 'F'}}), {}},
      {"the last block", JamHex({{530, '1'}, {537, '4'}}), {{53 * 16 + 14, '2'}, {53 * 16 + 11, '1'}}},
      {"lower-case characters count 0", JamHex({{0, 'f'}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char text[kUpiJamLength + 1];
    // Filling with 'x' shows that the decoder writes all 864 slots and the terminator itself.
    std::memset(text, 'x', sizeof text);
    UpiDecodeJam(reinterpret_cast<const BYTE*>(c.hex.data()), text);
    std::string expected(kUpiJamLength, '0');
    for (const auto& [at, level] : c.levels) expected[static_cast<std::size_t>(at)] = level;
    EXPECT_EQ(std::string(text, kUpiJamLength), expected);
    EXPECT_EQ(text[kUpiJamLength], 0);
  }
}

TEST(UpiJamText, EncodingAndDecodingAreInverse) {
  // Every level at every place in turn, and a pattern over the whole text.
  for (int at = 0; at < kUpiJamLength; ++at) {
    std::string levels(kUpiJamLength, '0');
    // The level follows from the place: slot 0 gets '1', slot 1 '2', slot 2 '3', then '1' again.
    levels[static_cast<std::size_t>(at)] = "123"[at % 3];
    BYTE hex[kUpiJamHexLength];
    UpiEncodeJam(levels.c_str(), hex);
    char text[kUpiJamLength + 1];
    UpiDecodeJam(hex, text);
    ASSERT_EQ(std::string(text), levels) << at;
  }
  std::string levels(kUpiJamLength, '0');
  // Runs through 0, 3, 2, 1 and repeats, so neighbouring slots always differ and a swap within a
  // pair would show.
  for (int i = 0; i < kUpiJamLength; ++i) levels[static_cast<std::size_t>(i)] = static_cast<char>('0' + (i * 7) % 4);
  BYTE hex[kUpiJamHexLength];
  UpiEncodeJam(levels.c_str(), hex);
  for (int b = 0; b < 54; ++b) {
    // The array starts uninitialised, so the encoder has to fill the two unused characters of a
    // block as well; left alone, they would put random bytes into the frame.
    EXPECT_EQ(hex[10 * b + 4], '0');
    EXPECT_EQ(hex[10 * b + 9], '0');
  }
  char text[kUpiJamLength + 1];
  UpiDecodeJam(hex, text);
  EXPECT_EQ(std::string(text), levels);
}

// A block and the decoding of frames into it at a fixed time.
class UpiDecodeTest : public ::testing::Test {
 protected:
  // Zeroing the raw block gives the empty state the tests rely on: no messages, an empty jam text
  // and cleared records behind the last one.
  UpiDecodeTest() : block(std::make_unique<UpiParamBlock>()) { std::memset(block.get(), 0, sizeof *block); }

  // Takes the frame through the reader and decodes it when it is accepted.
  bool Decode(const std::string& frame, const SYSTEMTIME& at) {
    // The reader is new for each frame. What carries over from one call to the next is the block
    // and the work record, which the messages of subkind R need.
    UpiFrameReader reader;
    bool accepted = false;
    for (unsigned char b : frame) {
      if (reader.Feed(b) == UpiFrameReader::kAccepted) {
        accepted = true;
        UpiDecodeFrame(reader.Frame(), reader.Length(), reader.EndPosition(), block.get(), &work, at);
      }
    }
    // True means that the reader took the frame. It says nothing about whether the decoder found
    // usable content, so tests check the block for that.
    return accepted;
  }
  bool Decode(const std::string& frame) { return Decode(frame, now); }

  std::string Text(int i) const { return block->messages[i].text; }

  std::unique_ptr<UpiParamBlock> block;
  UpiParsedMessage work;
  SYSTEMTIME now = Local(2024, 3, 10, 12, 0);
};

TEST_F(UpiDecodeTest, AJamRecordBecomesTheJamTextOfItsTime) {
  ASSERT_TRUE(Decode(JamFrame(JamHex({{0, '1'}}))));
  EXPECT_EQ(std::strlen(block->jamText), 864u);
  EXPECT_EQ(block->jamText[14], '2');
  EXPECT_EQ(block->jamText[15], '0');
  EXPECT_EQ(std::memcmp(&block->jamTime, &now, sizeof now), 0);
  // Bit 7 of the data is dropped before decoding; the sum is of the bytes sent.
  std::string hex = JamHex({});
  // Character 2 with '8' sets bit 11, the low bit of pair 3, so slot 8 becomes '1'. Slot 14 falls
  // back to '0' because a record replaces the whole text and adds nothing to the old one.
  hex[2] = static_cast<char>(0x80 | '8');
  ASSERT_TRUE(Decode(JamFrame(hex)));
  EXPECT_EQ(block->jamText[14], '0');
  EXPECT_EQ(block->jamText[8], '1');
}

TEST_F(UpiDecodeTest, AShortJamRecordLeavesTheJamTextAlone) {
  ASSERT_TRUE(Decode(JamFrame(JamHex({{0, '1'}}))));
  const SYSTEMTIME later = Local(2024, 3, 10, 12, 5);
  // Bytes left in the buffer by the frame before must not pass for data.
  ASSERT_TRUE(Decode(JamFrame(std::string(539, 'F')), later));
  ASSERT_TRUE(Decode(LongFrame(2, "20AD00"), later));
  ASSERT_TRUE(Decode(LongFrame(2, "20AD0"), later));
  EXPECT_EQ(block->jamText[14], '2');
  EXPECT_EQ(block->jamText[0], '0');
  EXPECT_EQ(block->jamTime.wMinute, 0);
}

TEST_F(UpiDecodeTest, OtherFramesCarryNoJamData) {
  const std::string hex = JamHex({{0, '1'}});
  // Each frame departs in one place from the accepted prefix: the start byte, the "20", the letter
  // after it, or the D. The reader takes them all, so the decoder has to tell them apart. The
  // frame after the loop shows that B is as good as A.
  for (const std::string& frame : {LongFrame(1, "20AD00" + hex), LongFrame(3, "20AD00" + hex),
                                   LongFrame(2, "21AD00" + hex), LongFrame(2, "20CD00" + hex),
                                   LongFrame(2, "20AE00" + hex)}) {
    ASSERT_TRUE(Decode(frame));
  }
  EXPECT_EQ(block->jamText[0], 0);
  ASSERT_TRUE(Decode(LongFrame(2, "20BD00" + hex)));
  EXPECT_EQ(block->jamText[14], '2');
}

TEST_F(UpiDecodeTest, AStatusFrameGivesLevelsTextAndFlag) {
  ASSERT_TRUE(Decode(StatusFrame("F0ABCDEFG1")));
  // The two levels are hex digits scaled to percent, so F, which is 15, gives 100.
  EXPECT_EQ(block->level1, 100);
  EXPECT_EQ(block->level2, 0);
  EXPECT_EQ(std::u16string(block->statusText, 7), u"ABCDEFG");
  EXPECT_EQ(block->statusFlag, 1);
  // Bit 7 is dropped; levels by integer division; a zero flag byte.
  ASSERT_TRUE(Decode(StatusFrame(std::string("7\xB8status \x00", 10))));
  // 7 * 100 / 15 is 46.67 and is cut to 46. B8 without bit 7 is '8', and 8 * 100 / 15 is cut to
  // 53.
  EXPECT_EQ(block->level1, 46);
  EXPECT_EQ(block->level2, 53);
  EXPECT_EQ(std::u16string(block->statusText, 7), u"status ");
  EXPECT_EQ(block->statusFlag, 0);
  EXPECT_EQ(block->jamText[0], 0);
}

// Messages valid from 10 March 2024 11:00 for 120 minutes; now is 12:00.
constexpr char kValidity[] = "202403101100120";

TEST_F(UpiDecodeTest, MessagesAreAddedUpdatedAndRemoved) {
  // A message is "#", a number, a kind letter (N new, U update, R remove), a subkind letter, a
  // code character, the text, a bracket pair, and the validity: twelve digits of start time and
  // three of minutes.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#12NJ1") + "WORKS ON BRIDGE: LANE 2[x]" + kValidity))));
  ASSERT_EQ(block->messageCount, 1);
  const UpiMessageRecord& r = block->messages[0];
  // Subkind J adds 1000 to the number sent, so 12 is stored as 1012.
  EXPECT_EQ(r.number, 1012);
  // The character code of the subkind letter J.
  EXPECT_EQ(r.kind, 74);
  EXPECT_EQ(Text(0), Read("WORKS ON BRIDGE: LANE 2"));
  EXPECT_EQ(r.state, 0);
  EXPECT_EQ(r.kindLetter, 'N');
  EXPECT_EQ(r.code, '1');
  EXPECT_EQ(UpiFileTimeValue(r.start), UpiLocalFileTime(Local(2024, 3, 10, 11, 0)));
  // The start of 11:00 plus 120 minutes.
  EXPECT_EQ(UpiFileTimeValue(r.end), UpiLocalFileTime(Local(2024, 3, 10, 13, 0)));
  EXPECT_EQ(UpiFileTimeValue(r.received), UpiLocalFileTime(now));

  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#7NJ2") + "ACCIDENT: SQUARE[]" + kValidity))));
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#3NJ2") + "QUEUE: RING ROAD[]" + kValidity))));
  ASSERT_EQ(block->messageCount, 3);
  // An update of the same number changes the record in place.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#7UJ2") + "ACCIDENT: CLEARED[]202403101130060"))));
  ASSERT_EQ(block->messageCount, 3);
  EXPECT_EQ(Text(1), Read("ACCIDENT: CLEARED"));
  EXPECT_EQ(block->messages[1].state, 1);
  EXPECT_EQ(UpiFileTimeValue(block->messages[1].end), UpiLocalFileTime(Local(2024, 3, 10, 12, 30)));
  // A new message with a number already there updates it too.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#3NJ2") + "QUEUE: GONE[]" + kValidity))));
  EXPECT_EQ(block->messageCount, 3);
  EXPECT_EQ(Text(2), Read("QUEUE: GONE"));
  // Removal moves the later records down.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#12RJ1") + "WORKS: OVER[]" + kValidity))));
  ASSERT_EQ(block->messageCount, 2);
  EXPECT_EQ(block->messages[0].number, 1007);
  EXPECT_EQ(block->messages[1].number, 1003);
  // The place freed at the end is zeroed, so no copy of the moved record stays behind.
  EXPECT_EQ(block->messages[2].number, 0);
}

TEST_F(UpiDecodeTest, SubkindRKeepsThePreviousTextAndS_IsNotStored) {
  // Subkind S is parsed into the work record but gets no place in the table. It supplies the text
  // and validity for the R message that follows.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#5NS1") + "ROAD CLOSED: MARKET[]" + kValidity))));
  EXPECT_EQ(block->messageCount, 0);
  // R carries no text or validity and takes those of the message before; its
  // number stays as sent.
  ASSERT_TRUE(Decode(MessageFrame(Message("#5NR1"))));
  ASSERT_EQ(block->messageCount, 1);
  // Subkind R adds no 1000, so number 5 of this subkind and number 5 of subkind J, stored as 1005,
  // can stand side by side.
  EXPECT_EQ(block->messages[0].number, 5);
  EXPECT_EQ(Text(0), Read("ROAD CLOSED: MARKET"));
  ASSERT_TRUE(Decode(MessageFrame(Message("#5RR1"))));
  EXPECT_EQ(block->messageCount, 0);
}

TEST_F(UpiDecodeTest, LettersControlsAndEscapesOfTheText) {
  // Every letter of the table, a control character, and escapes that keep a
  // letter and an "=" as they are.
  const std::string sent = std::string("#1NJ1") + "AaBbdEefghiKjMHOkPCTlmXnopqtsruvw" + "\t:\x06" "a\x06=[]" + kValidity;
  ASSERT_EQ(Letters().size(), 33u);
  ASSERT_TRUE(Decode(MessageFrame(Message(sent))));
  ASSERT_EQ(block->messageCount, 1);
  EXPECT_EQ(Text(0), Letters() + " :a=");
}

TEST_F(UpiDecodeTest, MalformedMessagesAreDropped) {
  const std::string good = std::string("#40NJ1") + "WORKS: HERE[]" + kValidity;
  struct Case {
    const char* name;
    std::string frame;
  };
  // Most cases are the good message with one thing spoiled, and where the body is spoiled Message
  // still adds a matching sum, so the fault under test causes the refusal. The one already over
  // starts at 09:00 and lasts 59 minutes, well before the 12:00 of the test.
  const Case cases[] = {
      {"wrong sum", MessageFrame(good + "=1")},
      {"no sum", MessageFrame(good + "=")},
      {"no equals sign", MessageFrame(good)},
      {"an equals sign before the hash", MessageFrame("x=" + Message(good))},
      {"no number", MessageFrame(Message(std::string("#NJ1") + "WORKS: HERE[]" + kValidity))},
      {"unknown kind", MessageFrame(Message(std::string("#40XJ1") + "WORKS: HERE[]" + kValidity))},
      {"unknown subkind", MessageFrame(Message(std::string("#40NQ1") + "WORKS: HERE[]" + kValidity))},
      {"colon within the first three characters", MessageFrame(Message(std::string("#40NJ1") + "AB:C[]" + kValidity))},
      {"no opening bracket", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE" + kValidity))},
      {"no closing bracket", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[" + kValidity))},
      {"a validity that is short", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]20240310110"))},
      {"a validity with a letter", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]2024031011x0120"))},
      {"the thirtieth of February", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]202402301100120"))},
      {"month 13", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]202413101100120"))},
      {"hour 24", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]202403102400120"))},
      {"the validity after the sum", MessageFrame(Message("#40NJ1WORKS: HERE[]") + kValidity)},
      {"already over", MessageFrame(Message(std::string("#40NJ1") + "WORKS: HERE[]202403100900059"))},
      {"a number of ten digits", MessageFrame(Message(std::string("#1234567890NJ1") + "WORKS: HERE[]" + kValidity))},
      {"fields cut off", MessageFrame(Message("#40N"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frames themselves are intact and the reader accepts them, so it is the message parser
    // that must refuse.
    ASSERT_TRUE(Decode(c.frame));
    EXPECT_EQ(block->messageCount, 0);
  }
  // Shows that the common base is valid and that the refused messages before it left nothing
  // behind to block it.
  ASSERT_TRUE(Decode(MessageFrame(Message(good))));
  EXPECT_EQ(block->messageCount, 1);
}

TEST_F(UpiDecodeTest, TextsAreCutToTheirField) {
  const std::string text = "LONG: " + std::string(400, 'Z');
  ASSERT_TRUE(Decode(MessageFrame(Message("#1NJ1" + text + "[]" + kValidity))));
  ASSERT_EQ(block->messageCount, 1);
  // Decoding comes before cutting: the stored text is the first 129 characters of the decoded one,
  // and the field adds a terminator.
  EXPECT_EQ(Text(0), Read(text).substr(0, 129));
  EXPECT_EQ(block->messages[0].kindLetter, 'N');  // the field after the text is intact
}

TEST_F(UpiDecodeTest, TheTableHoldsAHundredAndFiftyAndExpires) {
  // Ten messages more than the table holds. The last record is 1149, from the message with number
  // 149, so a full table turns newcomers away and does not push out older records.
  for (int i = 0; i < 160; ++i) {
    ASSERT_TRUE(Decode(MessageFrame(Message("#" + std::to_string(i) + "NJ1" + "JAM: HERE[]" + kValidity))));
  }
  ASSERT_EQ(block->messageCount, 150);
  EXPECT_EQ(block->messages[149].number, 1149);
  // Each message frame expires what ended more than a second ago, before a
  // new message takes a place: the end is 13:00:00, so 13:00:01 keeps them
  // and 13:00:02 does not.
  ASSERT_TRUE(Decode(LongFrame(2, "20Axyz"), Local(2024, 3, 10, 13, 0, 1)));
  EXPECT_EQ(block->messageCount, 150);
  // This message needs a free place in a full table and gets one because the expiry runs first.
  // Its own end is 13:30.
  ASSERT_TRUE(Decode(MessageFrame(Message(std::string("#900NJ1") + "NEW: ONE[]202403101300030")),
                     Local(2024, 3, 10, 13, 0, 2)));
  ASSERT_EQ(block->messageCount, 1);
  EXPECT_EQ(block->messages[0].number, 1900);
  EXPECT_EQ(block->messages[1].number, 0);
  // Other frames do not expire the table.
  ASSERT_TRUE(Decode(StatusFrame("0000000000"), Local(2024, 3, 11, 0, 0)));
  ASSERT_TRUE(Decode(LongFrame(1, "x"), Local(2024, 3, 11, 0, 0)));
  EXPECT_EQ(block->messageCount, 1);
}

// A whole block as "jamparam.set" holds it.
std::vector<BYTE> Bytes(const UpiParamBlock& b) {
  std::vector<BYTE> out(sizeof b);
  std::memcpy(out.data(), &b, sizeof b);
  return out;
}

TEST(UpiParams, AGoodFileIsTakenWithItsTextsTerminated) {
  auto good = std::make_unique<UpiParamBlock>();
  std::memset(good.get(), 0, sizeof *good);
  // The magic is four characters without a terminator.
  std::memcpy(good->magic, "10pr", 4);
  good->jamTime = Local(2024, 3, 10, 12, 0);
  // Fills the field to its last byte, so the terminator found after reading must have been set by
  // UpiReadParams. The text of the second message is treated the same way.
  std::memset(good->jamText, '2', sizeof good->jamText);
  good->messageCount = 2;
  good->messages[0].number = 77;
  std::memset(good->messages[1].text, 'T', sizeof good->messages[1].text);
  good->level1 = 40;
  auto read = std::make_unique<UpiParamBlock>();
  const std::vector<BYTE> bytes = Bytes(*good);
  ASSERT_EQ(UpiReadParams(bytes.data(), bytes.size(), read.get()), 0);
  EXPECT_EQ(read->messageCount, 2);
  EXPECT_EQ(read->messages[0].number, 77);
  EXPECT_EQ(read->level1, 40);
  EXPECT_EQ(std::strlen(read->jamText), 864u);
  EXPECT_EQ(std::strlen(read->messages[1].text), 129u);
  // A block that never had jam data has no time.
  good->jamTime = SYSTEMTIME{};
  good->jamText[0] = 0;
  const std::vector<BYTE> empty = Bytes(*good);
  EXPECT_EQ(UpiReadParams(empty.data(), empty.size(), read.get()), 0);
}

TEST(UpiParams, ADamagedFileGivesEmptyData) {
  auto good = std::make_unique<UpiParamBlock>();
  std::memset(good.get(), 0, sizeof *good);
  std::memcpy(good->magic, "10pr", 4);
  good->jamTime = Local(2024, 3, 10, 12, 0);
  // With jam text present the time has to be a real date; without this character the bad times
  // below would not be tested.
  good->jamText[0] = '1';
  good->messageCount = 1;
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> cases;
  std::vector<BYTE> b = Bytes(*good);
  // The size must match exactly, so one byte missing and one byte too many are both refused.
  cases.push_back({"one byte short", std::vector<BYTE>(b.begin(), b.end() - 1)});
  b.push_back(0);
  cases.push_back({"one byte long", b});
  cases.push_back({"empty", {}});
  b = Bytes(*good);
  b[3] = 'R';
  cases.push_back({"wrong magic", b});
  // The table holds 150 records, so 151 is the first count too high. A larger one would make later
  // loops run past the array.
  for (std::int32_t count : {151, -1, 0x7FFFFFFF}) {
    UpiParamBlock* c = good.get();
    c->messageCount = count;
    cases.push_back({"record count out of range", Bytes(*c)});
    // Puts the valid count back, so that the cases after the loop fail on their time alone.
    c->messageCount = 1;
  }
  for (const SYSTEMTIME& t : {Local(2024, 13, 1, 0, 0), Local(2024, 2, 30, 0, 0), Local(0, 1, 1, 0, 0),
                              Local(2024, 1, 1, 25, 0)}) {
    good->jamTime = t;
    cases.push_back({"jam time no date", Bytes(*good)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = std::make_unique<UpiParamBlock>();
    // Starts from a block full of 0x55, so the zeros checked below prove that a failed read
    // empties its output and leaves no old or half-read data.
    std::memset(read.get(), 0x55, sizeof *read);
    EXPECT_EQ(UpiReadParams(c.bytes.data(), c.bytes.size(), read.get()), -1);
    EXPECT_EQ(read->jamText[0], 0);
    EXPECT_EQ(read->messageCount, 0);
    EXPECT_EQ(read->magic[0], 0);
  }
}

}  // namespace
