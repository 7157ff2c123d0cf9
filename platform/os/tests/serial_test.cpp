#include "platform/os/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/serial_rate.h"
#include "platform/os/serial_termios.h"
#include "platform/os/tests/os_fixtures.h"
#include "platform/os/tests/pty_port.h"

namespace {

using ostest::PtyPort;

HANDLE OpenCom(const char16_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(SerialPort, OpensThroughTheEnvironmentExclusively) {
  PtyPort pty(7);
  ASSERT_TRUE(pty.ok());
  const char16_t* names[] = {u"COM7:", u"com7", u"Com7:"};
  for (const char16_t* name : names) {
    HANDLE port = OpenCom(name);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // A second open of the same device is refused.
    EXPECT_EQ(OpenCom(u"COM7:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(port));
  }
  // Raw line after the open.
  termios t = pty.Attributes();
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
}

// A program that opens the device plainly but keeps the usual lock file
// holds the port: the open is refused while that process lives; a lock file
// of an ended process is taken over, and the port's own lock file goes with
// the close.
TEST(SerialPort, HonoursAndTakesTheLockFile) {
  PtyPort pty(3);
  ASSERT_TRUE(pty.ok());
  ostest::TempDir locks;
  setenv("FWR_LOCK_DIR", locks.Native().c_str(), 1);
  std::string device = ptsname(pty.master());
  ASSERT_EQ(device.rfind("/dev/", 0), 0u);
  std::string name = "LCK.." + device.substr(5);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  char held[16];
  std::snprintf(held, sizeof held, "%10d\n", static_cast<int>(getppid()));
  locks.Write(name, held);
  HANDLE plainHolder = OpenCom(u"COM3:");
  EXPECT_EQ(plainHolder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(locks.Read(name), held);

  locks.Write(name, "  999999999\n");  // a process that ended
  HANDLE port = OpenCom(u"COM3:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::atoi(locks.Read(name).c_str()), static_cast<int>(getpid()));
  EXPECT_TRUE(CloseHandle(port));
  EXPECT_FALSE(locks.Exists(name));
  unsetenv("FWR_LOCK_DIR");
}

TEST(SerialPort, NamesAndMissingDevices) {
  unsetenv("FWR_COM0");
  EXPECT_EQ(OpenCom(u"COM0:"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  setenv("FWR_COM9", "/dev/no-such-serial-fwr", 1);
  EXPECT_EQ(OpenCom(u"COM9:"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A device that is no terminal is not a port.
  setenv("FWR_COM9", "/dev/null", 1);
  EXPECT_EQ(OpenCom(u"COM9:"), INVALID_HANDLE_VALUE);
  unsetenv("FWR_COM9");
  // Names that only look like ports are files (here, missing ones).
  EXPECT_EQ(OpenCom(u"COM"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenCom(u"COM1x"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenCom(u"COM1::"), INVALID_HANDLE_VALUE);
}

struct LineCase {
  DWORD baud;
  BYTE byteSize, parity, stopBits;
  speed_t speed;
  tcflag_t size;
  tcflag_t parityFlags;  // of PARENB | PARODD | CMSPAR
  bool twoStops;
};

const LineCase kLineCases[] = {
    {4800, 8, NOPARITY, ONESTOPBIT, B4800, CS8, 0, false},
    {9600, 7, ODDPARITY, TWOSTOPBITS, B9600, CS7, PARENB | PARODD, true},
    {19200, 6, EVENPARITY, ONESTOPBIT, B19200, CS6, PARENB, false},
    {38400, 5, MARKPARITY, ONE5STOPBITS, B38400, CS5, PARENB | PARODD | CMSPAR, true},
    {115200, 8, SPACEPARITY, ONESTOPBIT, B115200, CS8, PARENB | CMSPAR, false},
    {2400, 4, NOPARITY, ONESTOPBIT, B2400, CS5, 0, false},
};

DCB LineDcb(const LineCase& c) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = c.baud;
  dcb.ByteSize = c.byteSize;
  dcb.Parity = c.parity;
  dcb.StopBits = c.stopBits;
  dcb.fBinary = 1;
  dcb.fParity = 1;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  return dcb;
}

TEST(DcbToTermios, LineSettings) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.baud);
    termios t{};
    t.c_cflag = CS8 | PARENB | CSTOPB | CRTSCTS;
    t.c_iflag = IXON | ISTRIP;
    ASSERT_TRUE(DcbToTermios(LineDcb(c), &t));
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    // fParity is set, yet parity errors are not checked: termios would turn
    // such a byte into NUL.
    EXPECT_EQ(t.c_iflag & (INPCK | PARMRK | IGNPAR), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | ISTRIP), 0u);
    EXPECT_NE(t.c_cflag & (CLOCAL | CREAD), 0u);
    // Read back, the block describes the same line (4 data bits become 5).
    DCB back = DcbFromTermios(t);
    EXPECT_EQ(back.BaudRate, c.baud);
    EXPECT_EQ(back.ByteSize, c.byteSize == 4 ? 5 : c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.twoStops ? TWOSTOPBITS : ONESTOPBIT);
  }
}

TEST(DcbToTermios, FlowControlAndRefusals) {
  DCB dcb = LineDcb(kLineCases[0]);
  dcb.fOutX = 1;
  dcb.fInX = 1;
  dcb.fOutxCtsFlow = 1;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  termios t{};
  ASSERT_TRUE(DcbToTermios(dcb, &t));
  EXPECT_NE(t.c_iflag & IXON, 0u);
  EXPECT_NE(t.c_iflag & IXOFF, 0u);
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_cc[VSTART], 0x11);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);

  struct Bad {
    const char* what;
    DWORD baud;
    BYTE byteSize, parity, stopBits;
  };
  const Bad bad[] = {
      {"rate 0", 0, 8, 0, 0},         {"9 data bits", 4800, 9, 0, 0}, {"3 data bits", 4800, 3, 0, 0},
      {"parity 5", 4800, 8, 5, 0},    {"stop bits 3", 4800, 8, 0, 3},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    DCB d = dcb;
    d.BaudRate = b.baud;
    d.ByteSize = b.byteSize;
    d.Parity = b.parity;
    d.StopBits = b.stopBits;
    termios before = t;
    EXPECT_FALSE(DcbToTermios(d, &t));
    EXPECT_EQ(std::memcmp(&before, &t, sizeof t), 0);
  }
}

// Rates without a termios speed constant are marked as such in termios; the
// rate itself goes to the device separately.
TEST(DcbToTermios, RatesWithoutASpeedConstant) {
  struct Case {
    DWORD rate;
    bool fixed;
  };
  const Case cases[] = {{14400, false}, {250000, false}, {31250, false}, {12345, false}, {7, false},
                        {4800, true},   {115200, true},  {4000000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(IsFixedRate(c.rate), c.fixed);
    DCB dcb = LineDcb(kLineCases[1]);
    dcb.BaudRate = c.rate;
    termios t{};
    cfsetospeed(&t, B9600);
    cfsetispeed(&t, B9600);
    ASSERT_TRUE(DcbToTermios(dcb, &t));
    if (c.fixed) {
      EXPECT_EQ(DcbFromTermios(t).BaudRate, c.rate);
    } else {
      EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(kTerminalOtherRate));
      EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(kTerminalOtherRate));
      EXPECT_EQ(DcbFromTermios(t).BaudRate, 0u);  // only the device knows it
    }
    // The rest of the line is set as for any rate.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), static_cast<tcflag_t>(PARENB | PARODD));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
  }
}

// A pseudo-terminal keeps 8 data bits and no parity enable whatever is set,
// so the port is checked for the rest of the line settings.
TEST(SerialPort, ControlBlockReachesTheDevice) {
  PtyPort pty(6);
  ASSERT_TRUE(pty.ok());
  HANDLE port = OpenCom(u"COM6:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.baud);
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    DCB line = LineDcb(c);
    dcb.BaudRate = line.BaudRate;
    dcb.ByteSize = line.ByteSize;
    dcb.Parity = line.Parity;
    dcb.StopBits = line.StopBits;
    dcb.fParity = 1;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fOutxCtsFlow = 0;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    ASSERT_TRUE(SetCommState(port, &dcb));
    termios t = pty.Attributes();
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR), c.parityFlags & (PARODD | CMSPAR));
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ(t.c_iflag & (INPCK | PARMRK | IGNPAR), 0u);
    // The block reads back as it was set, 4 data bits and fParity included.
    DCB back;
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, c.baud);
    EXPECT_EQ(back.ByteSize, c.byteSize);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stopBits);
    EXPECT_EQ(back.fParity, 1u);
  }
  DCB good;
  ASSERT_TRUE(GetCommState(port, &good));
  // A block that changes only what the device keeps as its own (data bits,
  // parity enable) changes nothing there, and is no failure; nor is the same
  // block again.
  good.ByteSize = 7;
  good.Parity = EVENPARITY;
  EXPECT_TRUE(SetCommState(port, &good));
  EXPECT_TRUE(SetCommState(port, &good));
  ASSERT_TRUE(GetCommState(port, &good));
  EXPECT_EQ(good.ByteSize, 7);
  EXPECT_EQ(good.Parity, EVENPARITY);
  DCB bad = good;
  bad.BaudRate = 0;
  EXPECT_FALSE(SetCommState(port, &bad));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(GetCommState(port, &bad));
  EXPECT_EQ(bad.BaudRate, good.BaudRate);
  termios last = pty.Attributes();
  EXPECT_EQ(cfgetospeed(&last), kLineCases[5].speed);
  EXPECT_TRUE(CloseHandle(port));
  // Comm calls on a handle that is not a port.
  EXPECT_FALSE(GetCommState(port, &good));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Any rate reaches the device in bits per second, also after a rate without a
// speed constant, and the other line settings stay as set.
TEST(SerialPort, AnyRateReachesTheDevice) {
  PtyPort pty(8);
  ASSERT_TRUE(pty.ok());
  HANDLE port = OpenCom(u"COM8:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  struct Case {
    DWORD rate;
    speed_t speed;  // as termios reports it
  };
  const Case cases[] = {
      {14400, static_cast<speed_t>(kTerminalOtherRate)},  {250000, static_cast<speed_t>(kTerminalOtherRate)},
      {9600, B9600},                                      {250000, static_cast<speed_t>(kTerminalOtherRate)},
      {31250, static_cast<speed_t>(kTerminalOtherRate)},  {115200, B115200},
      {12345, static_cast<speed_t>(kTerminalOtherRate)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.BaudRate = c.rate;
    dcb.Parity = ODDPARITY;
    dcb.StopBits = TWOSTOPBITS;
    ASSERT_TRUE(SetCommState(port, &dcb));
    termios t = pty.Attributes();
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(pty.Rate(), c.rate);
    EXPECT_NE(t.c_cflag & PARODD, 0u);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    DCB back;
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, c.rate);
  }
  EXPECT_TRUE(CloseHandle(port));
}

// Opening reads the rate of a line that runs at a rate without a speed
// constant, and switches off a parity check somebody else left on.
TEST(SerialPort, OpenTakesTheLineAsItIs) {
  PtyPort pty(8);
  ASSERT_TRUE(pty.ok());
  termios t = pty.Attributes();
  t.c_iflag |= INPCK | PARMRK | IGNPAR;
  pty.SetAttributes(t);
  ASSERT_TRUE(SetTerminalRate(pty.master(), 250000));
  HANDLE port = OpenCom(u"COM8:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  DCB dcb;
  ASSERT_TRUE(GetCommState(port, &dcb));
  EXPECT_EQ(dcb.BaudRate, 250000u);
  EXPECT_EQ(dcb.fParity, 0u);
  EXPECT_EQ(pty.Attributes().c_iflag & (INPCK | PARMRK | IGNPAR), 0u);
  EXPECT_EQ(pty.Rate(), 250000u);
  EXPECT_TRUE(CloseHandle(port));
}

TEST(SerialPort, ReadsAndWrites) {
  PtyPort pty(5);
  ASSERT_TRUE(pty.ok());
  HANDLE port = OpenCom(u"COM5:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  COMMTIMEOUTS t;
  ASSERT_TRUE(GetCommTimeouts(port, &t));
  EXPECT_EQ(t.ReadIntervalTimeout, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 0u);
  // Return at once with what has arrived.
  t = {MAXDWORD, 0, 0, 0, 0};
  ASSERT_TRUE(SetCommTimeouts(port, &t));
  char buf[64];
  DWORD got = 99;
  EXPECT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(got, 0u);
  pty.Send("$GPGGA,1*00\r\n");
  std::string read;
  for (int i = 0; i < 200 && read.size() < 13; ++i) {
    ASSERT_TRUE(ReadFile(port, buf, sizeof buf, &got, nullptr));
    read.append(buf, got);
    if (got == 0) usleep(5000);
  }
  EXPECT_EQ(read, "$GPGGA,1*00\r\n");
  // With no time-outs a read waits for every byte asked for.
  t = {0, 0, 0, 0, 0};
  ASSERT_TRUE(SetCommTimeouts(port, &t));
  std::thread sender([&] {
    usleep(20000);
    pty.Send("abc");
    usleep(20000);
    pty.Send("de");
  });
  ASSERT_TRUE(ReadFile(port, buf, 5, &got, nullptr));
  sender.join();
  EXPECT_EQ(std::string(buf, got), "abcde");
  DWORD sent = 0;
  ASSERT_TRUE(WriteFile(port, "\xB5\x62\x06", 3, &sent, nullptr));
  EXPECT_EQ(sent, 3u);
  EXPECT_EQ(pty.Received(3), "\xB5\x62\x06");
  EXPECT_TRUE(PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR));
  EXPECT_TRUE(CloseHandle(port));
}

TEST(SerialPort, CloseEndsAWaitingRead) {
  PtyPort pty(4);
  ASSERT_TRUE(pty.ok());
  HANDLE port = OpenCom(u"COM4:");
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  // The time-outs stay as the port had them at the open (all 0): a read waits
  // for every byte asked for, so a reader thread only ends with the handle.
  BOOL result = TRUE;
  DWORD error = 0;
  std::atomic<bool> started{false};
  std::thread reader([&] {
    char buf[8];
    DWORD got = 0;
    started = true;
    result = ReadFile(port, buf, sizeof buf, &got, nullptr);
    error = GetLastError();
  });
  while (!started) usleep(1000);
  usleep(30000);
  EXPECT_TRUE(CloseHandle(port));
  reader.join();
  EXPECT_FALSE(result);
  // Either the read was waiting, or it started after the handle was gone.
  EXPECT_TRUE(error == ERROR_OPERATION_ABORTED || error == ERROR_INVALID_HANDLE) << error;
  // The device is free again.
  HANDLE again = OpenCom(u"COM4:");
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

}  // namespace
