/*
 * Checks the opening and probing of serial ports without hardware. Environment variables tie port
 * numbers to device paths, and a test points one at the slave side of a pseudo-terminal before it
 * opens that port. The outcome is then seen from two sides: the control block and timeouts read
 * through the open handle, and the terminal settings read from the master. A port that is still
 * open refuses a second open, so handles are closed before the same port is used again.
 */
#include "core/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/serial.h"

namespace {

// Every port COM0..COM9 points at a missing device, except the ones a test
// maps onto the slave of a pseudo-terminal.
class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument overwrites a value inherited from the environment, so a mapping on the
    // machine cannot bring a real device into the tests.
    for (int n = 0; n < 10; ++n) setenv(Var(n).c_str(), "/dev/no-such-port-fwr", 1);
  }
  void TearDown() override {
    // The environment belongs to the process and outlives the fixture, so the mappings are removed
    // for the tests that follow.
    for (int n = 0; n < 10; ++n) unsetenv(Var(n).c_str());
    for (int fd : masters_) close(fd);
  }

  static std::string Var(int n) { return "FWR_COM" + std::to_string(n); }

  // Maps COM<n> onto a new pseudo-terminal; the master's descriptor.
  int MapPort(int n) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    // grantpt and unlockpt must come before the slave is opened; a locked slave refuses to open.
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    // ptsname returns a buffer that a later call may overwrite. setenv copies the text, so several
    // ports can be mapped in one test.
    setenv(Var(n).c_str(), ptsname(master), 1);
    masters_.push_back(master);
    return master;
  }

  // The two sides of a pseudo-terminal share one set of line settings on Linux, so the master
  // shows what the port code applied to the slave.
  static termios Line(int master) {
    termios t{};
    tcgetattr(master, &t);
    return t;
  }

  // The masters stay open until TearDown, because closing one hangs up its slave under an open
  // port.
  std::vector<int> masters_;
};

TEST_F(ComPortTest, DefaultsAreComOneAt4800Baud) {
  ComPortSettings s;
  s.SetDefaults();
  EXPECT_EQ(s.switchedOn, 1);
  EXPECT_EQ(s.baudRate, 4800);
  EXPECT_EQ(s.parity, 0);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.stopBits, 0);
  EXPECT_EQ(s.autoSetup, 0);
  EXPECT_EQ(s.hotStart, 1);
  EXPECT_EQ(s.setTimeouts, 0);
  EXPECT_EQ(s.initialise, 1);
  EXPECT_EQ(s.portNumber, 1);
  int master = MapPort(1);
  // Null settings stand for the defaults: COM1 is the sole port mapped here, and the line must
  // come out at 4800.
  HANDLE port = OpenComPort(nullptr);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  termios t = Line(master);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
  EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR | CRTSCTS), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), 0u);
  CloseHandle(port);
}

TEST_F(ComPortTest, LineSettingsAreClampedAndApplied) {
  struct Case {
    int baud, parity, dataBits, stopBits;
    DWORD baudApplied;
    BYTE parityApplied, dataApplied, stopApplied;
  };
  // Out-of-range values are treated in two ways. Data bits move to the nearest limit, 2 to 4 and 9
  // to 8. Parity 7 or -1 becomes no parity, and stop bits 5 or -1 become one stop bit.
  const Case cases[] = {
      {9600, 3, 2, 2, 9600, MARKPARITY, 4, TWOSTOPBITS},
      {19200, 7, 9, 5, 19200, NOPARITY, 8, ONESTOPBIT},
      {38400, 4, 7, 1, 38400, SPACEPARITY, 7, ONE5STOPBITS},
      {4800, -1, 5, -1, 4800, NOPARITY, 5, ONESTOPBIT},
  };
  int master = MapPort(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baud);
    ComPortSettings s;
    s.SetDefaults();
    s.portNumber = 3;
    s.baudRate = c.baud;
    s.parity = c.parity;
    s.dataBits = c.dataBits;
    s.stopBits = c.stopBits;
    HANDLE port = OpenComPort(&s);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.BaudRate, c.baudApplied);
    EXPECT_EQ(dcb.Parity, c.parityApplied);
    EXPECT_EQ(dcb.ByteSize, c.dataApplied);
    EXPECT_EQ(dcb.StopBits, c.stopApplied);
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fParity, 1u);
    EXPECT_EQ(dcb.fTXContinueOnXoff, 1u);
    // These are flag fields, so OR-ing them checks in one comparison that they are all off.
    EXPECT_EQ(dcb.fOutxCtsFlow | dcb.fOutxDsrFlow | dcb.fDsrSensitivity | dcb.fOutX | dcb.fInX | dcb.fErrorChar |
                  dcb.fNull | dcb.fAbortOnError,
              0u);
    EXPECT_EQ(dcb.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
    EXPECT_EQ(dcb.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
    // A pseudo-terminal keeps 8 data bits and no parity enable whatever it
    // is asked, so those two are checked through the control block above.
    termios t = Line(master);
    // termios speeds are codes that need not equal the baud number, so the rate is translated
    // before the comparison.
    speed_t speed = c.baud == 9600 ? B9600 : c.baud == 19200 ? B19200 : c.baud == 38400 ? B38400 : B4800;
    EXPECT_EQ(cfgetospeed(&t), speed);
    // termios knows one or two stop bits, so one and a half shows up as two.
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopApplied != ONESTOPBIT);
    // CMSPAR turns parity into mark or space, and those are the two highest parity values, hence
    // the >=.
    EXPECT_EQ((t.c_cflag & CMSPAR) != 0, c.parityApplied >= MARKPARITY);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // The next case opens COM3 again, which would fail while this handle is open.
    CloseHandle(port);
  }
}

// Line settings the port refuses: it stays open with its own, and one line
// on stderr says so.
TEST_F(ComPortTest, RefusedLineSettingsAreLogged) {
  int master = MapPort(5);
  ComPortSettings s;
  s.SetDefaults();
  s.portNumber = 5;
  // The first opening puts 9600 on the line. It differs from the default of 4800, so finding it
  // after the refusal shows that the old rate was kept, not a default applied.
  s.baudRate = 9600;
  testing::internal::CaptureStderr();
  HANDLE port = OpenComPort(&s);
  // Settings that are accepted must log nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  CloseHandle(port);
  s.baudRate = 0;  // no rate: the control block is refused
  testing::internal::CaptureStderr();
  port = OpenComPort(&s);
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  termios t = Line(master);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
  DCB dcb;
  ASSERT_TRUE(GetCommState(port, &dcb));
  EXPECT_EQ(dcb.BaudRate, 9600u);
  // Counting line ends checks that the refusal is reported exactly once.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("COM5"), std::string::npos) << log;
  CloseHandle(port);
}

TEST_F(ComPortTest, TimeoutsOnlyWhenAsked) {
  MapPort(2);
  ComPortSettings s;
  s.SetDefaults();
  s.portNumber = 2;
  HANDLE port = OpenComPort(&s);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  COMMTIMEOUTS t;
  ASSERT_TRUE(GetCommTimeouts(port, &t));
  // Without setTimeouts the port shows zero timeouts.
  EXPECT_EQ(t.ReadIntervalTimeout, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 0u);
  CloseHandle(port);
  s.setTimeouts = 1;
  port = OpenComPort(&s);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(GetCommTimeouts(port, &t));
  // The largest interval together with two zero totals is the Windows convention for a read that
  // returns at once with whatever has arrived.
  EXPECT_EQ(t.ReadIntervalTimeout, MAXDWORD);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, MAXDWORD);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 50u);
  // A read returns at once with nothing.
  char buf[8];
  // Starts at 1, so the 0 below must have been written by the read.
  DWORD got = 1;
  EXPECT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(got, 0u);
  CloseHandle(port);
}

TEST_F(ComPortTest, FailuresLeaveNoPortOpen) {
  ComPortSettings s;
  s.SetDefaults();
  s.portNumber = 4;
  EXPECT_EQ(OpenComPort(&s), INVALID_HANDLE_VALUE);  // no device
  MapPort(4);
  s.initialise = 0;
  // The device exists now, yet with initialise at 0 the caller gets no handle.
  EXPECT_EQ(OpenComPort(&s), INVALID_HANDLE_VALUE);
  // Only tried: the port is free again.
  s.initialise = 1;
  // This open succeeds only because the attempt before it left the port closed.
  HANDLE port = OpenComPort(&s);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  // Opened already: a second open fails.
  EXPECT_EQ(OpenComPort(&s), INVALID_HANDLE_VALUE);
  CloseHandle(port);
}

TEST_F(ComPortTest, ProbeFindsThePortsThatOpen) {
  MapPort(0);
  MapPort(3);
  int flags[10];
  // 7 is neither result, so a flag the probe skipped would show up in the comparison.
  for (int& f : flags) f = 7;
  ProbeComPorts(flags);
  const int expected[10] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int n = 0; n < 10; ++n) EXPECT_EQ(flags[n], expected[n]) << n;
  // None stays open.
  ComPortSettings s;
  s.SetDefaults();
  s.portNumber = 3;
  // COM3 was found by the probe, so opening it here shows that the probe let go of it.
  HANDLE port = OpenComPort(&s);
  EXPECT_NE(port, INVALID_HANDLE_VALUE);
  CloseHandle(port);
}

}  // namespace
