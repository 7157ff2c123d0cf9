// The traffic receiver on a pseudo-terminal: the port opened by the first
// poll and again after silence, the answers written back, the bytes of one
// poll, the settings keys and "jamparam.set".
#include "routing/upi_receiver.h"

#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "platform/os/message_box.h"
#include "platform/os/serial.h"
#include "platform/os/tests/pty_port.h"
#include "platform/text/utf.h"
#include "routing/tests/upi_test_util.h"
#include "tools/mapset/temp_folder.h"

namespace {

using ostest::PtyPort;
using upitest::JamFrame;
using upitest::JamHex;
using upitest::LongFrame;
using upitest::StatusFrame;

constexpr int kPort = 4;

// A function-local static, because the hook is a plain function and can't reach the test object.
// It outlives each test, so SetUp clears it.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

// Stands in for the real message box, so no test waits for a click. It answers 1, the value of
// IDOK.
int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  Boxes().push_back(Utf16ToUtf8(text));
  return 1;
}

// A tick counter the test moves.
DWORD g_tick = 0;
DWORD FakeTick() { return g_tick; }
const ClockHooks kFakeClock{&FakeTick, nullptr};

// Gives each test its own folder, two new settings files and settings that switch the receiver on
// at kPort. A test changes the settings first, calls Make afterwards and then drives the receiver
// through Poll.
class UpiReceiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Native().empty());
    Boxes().clear();
    previousHook_ = SetMessageBoxHook(&RecordBox);
    ASSERT_EQ(OpenSettingsFile(&settings, 0, (folder.Folder() + u"set.txt").c_str()), -1);  // new files
    ASSERT_EQ(OpenSettingsFile(&settings, 1, (folder.Folder() + u"setglb.txt").c_str()), -1);
    SetSettingInt(&settings, "NumberPortTarvimex", kPort, kSettingsByKey);
    SetSettingInt(&settings, "flOnPortTarvimex", 1, kSettingsByKey);
  }
  // The clock is put back here and not in the test that fakes it, so an ASSERT that leaves that
  // test early can't pass a frozen clock on to the next one.
  void TearDown() override {
    SetMessageBoxHook(previousHook_);
    SetClockHooks(nullptr);
  }

  std::unique_ptr<UpiReceiver> Make() { return UpiReceiver::Create(folder.Folder().c_str(), &settings); }

  std::string ParamFile() const { return folder.Native() + "/jamparam.set"; }
  void WriteParamFile(const std::string& bytes) const {
    std::ofstream(ParamFile(), std::ios::binary) << bytes;
  }
  std::string ReadParamFile() const {
    std::ifstream in(ParamFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // What the receiver wrote back, without waiting.
  static std::string Drain(const PtyPort& pty) {
    std::string out;
    pollfd p{pty.master(), POLLIN, 0};
    // A timeout of zero makes poll only look. A hung-up terminal can keep poll reporting while
    // read fails, and the break below stops the loop from spinning then.
    while (poll(&p, 1, 0) > 0) {
      char buf[64];
      const ssize_t r = read(pty.master(), buf, sizeof buf);
      if (r <= 0) break;
      out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
  }
  // Polls until n answers came back (or a while passed), then a little more
  // to see that no others follow.
  static std::string Answers(UpiReceiver* r, const PtyPort& pty, std::size_t n) {
    std::string got;
    // Up to 400 rounds with 5 ms sleeps give the answers about two seconds. With n = 0 the loop is
    // skipped and the receiver is polled just once, below, which is how a test checks that nothing
    // is answered.
    for (int i = 0; i < 400 && got.size() < n; ++i) {
      r->Poll(nullptr);
      got += Drain(pty);
      if (got.size() < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The pauses let bytes still under way arrive, first at the receiver and then back here, so
    // that one answer too many shows up.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    r->Poll(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return got + Drain(pty);
  }

  mapset::TempFolder folder{"fwr-upi-"};
  SettingsPair settings;

 private:
  MessageBoxHook previousHook_ = nullptr;
};

TEST_F(UpiReceiverTest, AnswersEveryFrameByteForByte) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  auto r = Make();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->IsOpen(), 0);
  EXPECT_EQ(r->Poll(nullptr), 0);  // the first poll opens the port
  EXPECT_EQ(r->IsOpen(), 1);
  std::string bad = LongFrame(3, "xyz");
  // The sum of this frame is 3 + 120 + 121 + 122 + 4 = 370, or 0x172, so its digits are 72. With
  // the last one changed they read 7F, and the frame is refused.
  bad.back() = 'F';
  SYSTEMTIME before;
  GetLocalTime(&before);
  pty.Send("noise\x04\x10" + LongFrame(1, "abc") + JamFrame(JamHex({{0, '1'}})) + "\x7F" + StatusFrame("F0ABCDEFG1") +
           bad + LongFrame(3, "xyz"));
  // One answer per frame, in the order sent: 0x10 for the first three, 0x12 for the bad one and
  // 0x10 for the same frame sent whole. The noise and the stray 0x7F get none.
  EXPECT_EQ(Answers(r.get(), pty, 5), "\x10\x10\x10\x12\x10");
  SYSTEMTIME after;
  GetLocalTime(&after);
  int length = 0;
  const char* text = r->GetJamText(&length);
  ASSERT_NE(text, nullptr);
  // The 540 digits are 54 groups of ten, and each group becomes 16 levels: 54 * 16 = 864, and the
  // length counts one more.
  EXPECT_EQ(length, 865);
  EXPECT_EQ(std::string(text, 16), "0000000000000020");
  SYSTEMTIME at{};
  ASSERT_EQ(r->GetJamTime(&at), 0);
  EXPECT_GE(UpiLocalFileTime(at), UpiLocalFileTime(before) - kUpiTicksPerSecond);
  EXPECT_LE(UpiLocalFileTime(at), UpiLocalFileTime(after) + kUpiTicksPerSecond);
  EXPECT_EQ(r->Params().level1, 100);
  EXPECT_EQ(r->Params().statusFlag, 1);
}

TEST_F(UpiReceiverTest, FramesSplitAcrossPollsAndTheCap) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  auto r = Make();
  ASSERT_EQ(r->Poll(nullptr), 0);
  // Digit 530 opens the last group of ten, number 53, so it has to land at 53 * 16 + 14 = 862.
  const std::string frame = JamFrame(JamHex({{530, '1'}}));
  pty.Send(frame.substr(0, 300));
  EXPECT_EQ(Answers(r.get(), pty, 0), "");
  // The frame has 550 bytes: 300 went before, 249 go now, and the last checksum digit is held
  // back. No answer may come without it, so the receiver has to keep a part frame from poll to
  // poll.
  pty.Send(frame.substr(300, frame.size() - 301));
  EXPECT_EQ(Answers(r.get(), pty, 0), "");
  pty.Send(frame.substr(frame.size() - 1));
  EXPECT_EQ(Answers(r.get(), pty, 1), "\x10");
  EXPECT_EQ(r->GetJamText(nullptr)[53 * 16 + 14], '2');
  // A frame that fills the buffer is refused there, and what follows it up
  // to the next start byte is ignored.
  pty.Send("\x02" "20AD" + std::string(3100, '7') + LongFrame(1, "ok"));
  EXPECT_EQ(Answers(r.get(), pty, 2), "\x12\x10");
  EXPECT_EQ(r->GetJamText(nullptr)[0], '0');
}

TEST_F(UpiReceiverTest, APollReadsAtMostAThousandBytes) {
  PtyPort pty(kPort);
  ASSERT_TRUE(pty.ok());
  auto r = Make();
  ASSERT_EQ(r->Poll(nullptr), 0);
  pty.Send(std::string(2500, 'x') + LongFrame(1, "a"));
  // All the bytes must be waiting before the first poll, or it could read fewer than 1000 and the
  // exact counts below would fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(r->Poll(nullptr), 0);
  EXPECT_EQ(r->BytesReceived(), 1000u);
  ASSERT_EQ(r->Poll(nullptr), 0);
  EXPECT_EQ(r->BytesReceived(), 2000u);
  EXPECT_EQ(Drain(pty), "");
  EXPECT_EQ(Answers(r.get(), pty, 1), "\x10");
  EXPECT_EQ(r->BytesReceived(), 2500u + LongFrame(1, "a").size());
}

TEST(UpiLine, TheControlBlockFromThePortSettings) {
  struct Case {
    const char* name;
    int parity, byteSize, stopBits;
    BYTE wantParity, wantSize, wantStops;
  };
  // Data bits are held to the nearest end of 4 to 8, so 2 gives 4 and 12 gives 8. Parity and stop
  // bits out of range fall back to 0 instead: parity 5 gives none, not space.
  const Case cases[] = {
      {"no parity, 8 bits, one stop bit", 0, 8, 0, NOPARITY, 8, ONESTOPBIT},
      {"odd, 7 bits, two stop bits", 1, 7, 2, ODDPARITY, 7, TWOSTOPBITS},
      {"mark and one and a half", 3, 6, 1, MARKPARITY, 6, ONE5STOPBITS},
      {"space", 4, 5, 0, SPACEPARITY, 5, ONESTOPBIT},
      {"out of range below", -1, 2, -1, NOPARITY, 4, ONESTOPBIT},
      {"out of range above", 5, 12, 3, NOPARITY, 8, ONESTOPBIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPortSettings s{};
    s.baudRate = 14400;
    s.parity = c.parity;
    s.dataBits = c.byteSize;
    s.stopBits = c.stopBits;
    DCB dcb;
    // With all bits set at the start, a flag that has to be 0 passes only if UpiLineSettings
    // clears it.
    std::memset(&dcb, 0xFF, sizeof dcb);
    UpiLineSettings(s, &dcb);
    EXPECT_EQ(dcb.BaudRate, 14400u);
    EXPECT_EQ(dcb.Parity, c.wantParity);
    EXPECT_EQ(dcb.ByteSize, c.wantSize);
    EXPECT_EQ(dcb.StopBits, c.wantStops);
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fParity, 1u);
    EXPECT_EQ(dcb.fTXContinueOnXoff, 1u);
    EXPECT_EQ(dcb.fOutxCtsFlow | dcb.fOutxDsrFlow | dcb.fDsrSensitivity | dcb.fOutX | dcb.fInX, 0u);
    EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
  }
}

// A pseudo-terminal keeps its own data bits and parity enable; the rate,
// the parity's kind and the stop bits reach it.
TEST_F(UpiReceiverTest, TheLineIsSetUpFromTheSettings) {
  struct Case {
    const char* name;
    int speed, parity, stopBits;
    std::uint32_t rate;
    bool odd, twoStops;
  };
  // A value of -1 means the key is not written, so the first case checks what the receiver uses
  // when the settings are silent.
  const Case cases[] = {
      {"the defaults", -1, -1, -1, 19200, false, false},
      {"odd parity, two stop bits", 9600, 1, 2, 9600, true, true},
      {"even parity", 4800, 2, 0, 4800, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPort pty(kPort);
    ASSERT_TRUE(pty.ok());
    // A pair of its own keeps the keys of one case out of the next. It is declared before the
    // receiver so that it outlives it, since closing writes settings back.
    SettingsPair pair;
    SetSettingInt(&pair, "NumberPortTarvimex", kPort, kSettingsByKey);
    SetSettingInt(&pair, "flOnPortTarvimex", 1, kSettingsByKey);
    if (c.speed >= 0) SetSettingInt(&pair, "SpeedPortTarvimex", c.speed, kSettingsByKey);
    if (c.parity >= 0) SetSettingInt(&pair, "ParityPortTarvimex", c.parity, kSettingsByKey);
    if (c.stopBits >= 0) SetSettingInt(&pair, "StopBitsPortTarvimex", c.stopBits, kSettingsByKey);
    auto r = UpiReceiver::Create(folder.Folder().c_str(), &pair);
    ASSERT_EQ(r->Poll(nullptr), 0);
    const termios t = pty.Attributes();
    EXPECT_EQ(pty.Rate(), c.rate);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    // Reads return at once: a poll with nothing to read ends.
    EXPECT_EQ(r->Poll(nullptr), 0);
    r->Close();
  }
}

TEST_F(UpiReceiverTest, AnOpenThatFailsSaysSoOnlyFromOpenPort) {
  // FWR_COM7 names the device behind COM7, and a path that doesn't exist makes the open fail.
  setenv("FWR_COM7", "/nonexistent/tty-upi", 1);
  SetSettingInt(&settings, "NumberPortTarvimex", 7, kSettingsByKey);
  auto r = Make();
  EXPECT_EQ(r->OpenPort(), -1);
  EXPECT_EQ(r->IsOpen(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Невозможно открыть УПИ порт COM7");
  // A new receiver, because the first has just tried and would wait before trying again.
  auto second = Make();
  EXPECT_EQ(second->Poll(nullptr), -1);
  EXPECT_EQ(Boxes().size(), 1u);
  unsetenv("FWR_COM7");
  // With the port there, OpenPort opens it and also returns -1.
  PtyPort pty(kPort);
  SetSettingInt(&settings, "NumberPortTarvimex", kPort, kSettingsByKey);
  auto third = Make();
  // The result is the same as for a failure, so only IsOpen tells whether the port was opened.
  EXPECT_EQ(third->OpenPort(), -1);
  EXPECT_EQ(third->IsOpen(), 1);
  EXPECT_EQ(third->ClosePort(), 0);
  EXPECT_EQ(third->IsOpen(), 0);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(UpiReceiverTest, ThePortOpensAgainAfterThreeMinutesOfSilence) {
  SetClockHooks(&kFakeClock);
  setenv("FWR_COM7", "/nonexistent/tty-upi", 1);
  SetSettingInt(&settings, "NumberPortTarvimex", 7, kSettingsByKey);
  g_tick = 0xFFFF0000u;
  auto r = Make();
  EXPECT_EQ(r->Poll(nullptr), -1);  // tried, silently
  EXPECT_EQ(r->IsOpen(), 0);
  {
    PtyPort pty(7);
    ASSERT_TRUE(pty.ok());
    // The counter wrapped: its own value counts as the time since the last
    // attempt.
    g_tick = 150000;
    // The true gap is 65536 + 150000 = 215536 ms, more than three minutes, yet the poll doesn't
    // try: after a wrap the bare counter is compared, and 150000 is below the limit of 180000.
    EXPECT_EQ(r->Poll(nullptr), -1);
    g_tick = 180000;
    EXPECT_EQ(r->Poll(nullptr), -1);
    g_tick = 180001;
    EXPECT_EQ(r->Poll(nullptr), 0);
    EXPECT_EQ(r->IsOpen(), 1);
    // Data keep the port as it is.
    g_tick = 300000;
    pty.Send(LongFrame(1, "x"));
    // The data restart the count at 300000. Counted from the opening at 180001, the port would be
    // tried again at 360002.
    EXPECT_EQ(Answers(r.get(), pty, 1), "\x10");
  }
  // COM7 leads nowhere again, so the next attempt to open it has to fail and can be seen.
  setenv("FWR_COM7", "/nonexistent/tty-upi", 1);
  g_tick = 480000;
  // Exactly 180000 ms after the data is not yet over the limit, so the port stays open though its
  // other end is gone.
  EXPECT_EQ(r->Poll(nullptr), 0);
  EXPECT_EQ(r->IsOpen(), 1);
  g_tick = 480001;
  EXPECT_EQ(r->Poll(nullptr), -1);
  EXPECT_EQ(r->IsOpen(), 0);
  EXPECT_TRUE(Boxes().empty());
  unsetenv("FWR_COM7");
}

TEST_F(UpiReceiverTest, SwitchedOffItNeitherOpensNorReads) {
  PtyPort pty(kPort);
  SetSettingInt(&settings, "flOnPortTarvimex", 0, kSettingsByKey);
  UpiReceiver idle;
  EXPECT_EQ(idle.Poll(nullptr), -1);  // before Init
  auto r = Make();
  EXPECT_EQ(r->IsEnabled(), 0);
  pty.Send(LongFrame(1, "x"));
  // A poll while switched off makes no attempt, so no waiting time starts, and the first poll
  // after SetEnabled opens the port at once.
  EXPECT_EQ(r->Poll(nullptr), -1);
  EXPECT_EQ(r->IsOpen(), 0);
  r->SetEnabled(1);
  EXPECT_EQ(r->IsEnabled(), 1);
  EXPECT_EQ(r->Poll(nullptr), 0);
  EXPECT_EQ(r->IsOpen(), 1);
  // Closed by the port dialog, the port stays closed until three minutes pass.
  EXPECT_EQ(r->ClosePort(), 0);
  EXPECT_EQ(r->Poll(nullptr), -1);
}

TEST_F(UpiReceiverTest, SettingsKeysAreReadAndWrittenInTheirFiles) {
  {
    SettingsPair pair;
    auto r = UpiReceiver::Create(folder.Folder().c_str(), &pair);
    const ComPortSettings* s = r->GetPortSettings();
    EXPECT_EQ(s->switchedOn, 0);
    EXPECT_EQ(s->portNumber, 1);
    EXPECT_EQ(s->baudRate, 19200);
    EXPECT_EQ(s->parity, 0);
    EXPECT_EQ(s->dataBits, 8);
    EXPECT_EQ(s->stopBits, 0);
  }
  // A number out of range becomes 0 and is not moved to the nearest port: 12 and -1 both give 0.
  // Only a missing key gives 1, as above.
  for (const auto& [stored, read] : {std::pair{12, 0}, std::pair{-1, 0}, std::pair{9, 9}, std::pair{0, 0}}) {
    SetSettingInt(&settings, "NumberPortTarvimex", stored, kSettingsByKey);
    EXPECT_EQ(Make()->GetPortSettings()->portNumber, read) << stored;
  }
  SetSettingInt(&settings, "NumberPortTarvimex", kPort, kSettingsByKey);
  auto r = Make();
  r->GetPortSettings()->baudRate = 57600;
  r->SetEnabled(0);
  r->Close();
  EXPECT_STREQ(settings.files[1].Find("SpeedPortTarvimex"), "57600");
  EXPECT_STREQ(settings.files[1].Find("NumberPortTarvimex"), "4");
  EXPECT_STREQ(settings.files[1].Find("StopBitsPortTarvimex"), "0");
  // The key alone picks the file: the port's values go to file 1 and the on/off flag to file 0,
  // and neither may turn up in the other.
  EXPECT_EQ(settings.files[0].Find("SpeedPortTarvimex"), nullptr);
  EXPECT_STREQ(settings.files[0].Find("flOnPortTarvimex"), "0");
  EXPECT_EQ(settings.files[1].Find("flOnPortTarvimex"), nullptr);
}

TEST_F(UpiReceiverTest, TheDataSurviveARestartInJamparam) {
  {
    PtyPort pty(kPort);
    auto r = Make();
    ASSERT_EQ(r->Poll(nullptr), 0);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char validity[32];
    std::snprintf(validity, sizeof validity, "%04d%02d%02d%02d%02d999", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute);
    // Message needs these letters for its sum, which is taken over the text after the table
    // letters have been replaced, not over the bytes sent.
    const std::string letters = upitest::Cp1251Letters();
    pty.Send(JamFrame(JamHex({{1, '8'}, {3, '8'}})) + StatusFrame("8Fstatus11") +
             upitest::MessageFrame(upitest::Message("#31NJ1ROAD WORKS: BRIDGE[]" + std::string(validity), letters)));
    ASSERT_EQ(Answers(r.get(), pty, 3), "\x10\x10\x10");
    ASSERT_EQ(r->Params().messageCount, 1);
    auto copy = std::make_unique<UpiParamBlock>(r->Params());
    r.reset();  // the destructor closes and stores
    const std::string file = ReadParamFile();
    ASSERT_EQ(file.size(), 26724u);
    EXPECT_EQ(file.substr(0, 4), "10pr");
    // The file is the block as it lies in memory, so a change to the layout of UpiParamBlock also
    // changes the file format. The magic in the first four bytes is checked on its own above.
    EXPECT_EQ(std::memcmp(file.data() + 4, reinterpret_cast<const char*>(copy.get()) + 4, file.size() - 4), 0);
  }
  // No port and no poll here: what is checked below comes from the file, read while the receiver
  // is made.
  auto again = Make();
  EXPECT_EQ(std::string(again->GetJamText(nullptr), 2), "30");
  EXPECT_EQ(again->Params().messageCount, 1);
  EXPECT_EQ(again->Params().messages[0].number, 1031);
  EXPECT_EQ(again->Params().level2, 100);
  EXPECT_EQ(std::u16string(again->Params().statusText, 7), u"status1");
}

TEST_F(UpiReceiverTest, AWrongParameterFileStartsEmpty) {
  auto r = Make();
  SYSTEMTIME t;
  EXPECT_EQ(r->GetJamText(nullptr), nullptr);
  EXPECT_EQ(r->GetJamTime(&t), -1);
  r.reset();
  std::string good = ReadParamFile();
  ASSERT_EQ(good.size(), 26724u);  // written at close, even without data
  // The time takes 16 bytes at offset 4, and the 864 levels follow at 20. The date is long past
  // and the block is still kept, so loading doesn't judge its age.
  good.replace(4, 16, std::string(reinterpret_cast<const char*>(&upitest::kSomeTime), 16));
  good.replace(20, 864, std::string(864, '3'));
  struct Case {
    const char* name;
    std::string bytes;
    bool kept;
  };
  // The last case puts 0x97, or 151, into the four-byte count at offset 920. Its string is given
  // the length 4 because the first zero byte would otherwise end it.
  const Case cases[] = {
      {"a whole block", good, true},
      {"one byte short", good.substr(0, good.size() - 1), false},
      {"one byte more", good + "x", false},
      {"another magic", "11pr" + good.substr(4), false},
      {"a record count beyond the table", good.substr(0, 920) + std::string("\x97\x00\x00\x00", 4) + good.substr(924),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, since the receiver of the case before stores its own block on
    // closing.
    WriteParamFile(c.bytes);
    auto read = Make();
    int length = -1;
    const char* text = read->GetJamText(&length);
    EXPECT_EQ(text != nullptr, c.kept);
    EXPECT_EQ(length, c.kept ? 865 : 0);
    EXPECT_EQ(read->GetJamTime(&t), c.kept ? 0 : -1);
    read.reset();
  }
}

}  // namespace
