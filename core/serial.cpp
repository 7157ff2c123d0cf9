/*
 * Opens serial ports by number, either to set one up and hand its handle to the caller or to find
 * out which numbers open. Both ways go through OpenPortDevice and so try the same device names.
 * Once the port is open, OpenComPort closes it again on each path that returns
 * INVALID_HANDLE_VALUE; refused line settings are only logged.
 */
#include "core/serial.h"

#include <cstdio>

#include "platform/os/error.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"
#include "platform/os/serial.h"
#include "platform/text/wformat.h"

namespace {

// "COM<n>:", or failing that "COM<n>", for reading and writing, not shared.
HANDLE OpenPortDevice(int n) {
  // Room for the longest int: "COM", eleven characters, the colon and the terminator make 16.
  WCHAR name[16];
  swprintf(name, 16, u"COM%d:", n);
  HANDLE h = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) return h;
  swprintf(name, 16, u"COM%d", n);
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

void ComPortSettings::SetDefaults() {
  switchedOn = 1;
  baudRate = 4800;
  parity = 0;
  dataBits = 8;
  stopBits = 0;
  autoSetup = 0;
  hotStart = 1;
  setTimeouts = 0;
  initialise = 1;
  portNumber = 1;
}

HANDLE OpenComPort(const ComPortSettings* settings) {
  ComPortSettings s;
  if (settings != nullptr) {
    s = *settings;
  } else {
    s.SetDefaults();
  }
  HANDLE port = OpenPortDevice(s.portNumber);
  if (port == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  // The caller gets the same answer here as for a port that did not open.
  if (s.initialise == 0) {
    CloseHandle(port);
    return INVALID_HANDLE_VALUE;
  }
  DCB dcb;
  // Read first, so that fields not set below keep the port's own values.
  if (!GetCommState(port, &dcb)) {
    CloseHandle(port);
    return INVALID_HANDLE_VALUE;
  }
  dcb.BaudRate = static_cast<DWORD>(s.baudRate);
  // The reserved high bits stay as the port had them.
  dcb.fBinary = 1;
  dcb.fParity = 1;
  dcb.fTXContinueOnXoff = 1;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = 0;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = 0;
  // The ranges are tested before the cast to BYTE, which would turn a parity of 256 into a valid
  // 0.
  dcb.Parity = static_cast<BYTE>(s.parity >= 0 && s.parity <= 4 ? s.parity : NOPARITY);
  dcb.ByteSize = static_cast<BYTE>(s.dataBits < 4 ? 4 : (s.dataBits > 8 ? 8 : s.dataBits));
  dcb.StopBits = static_cast<BYTE>(s.stopBits >= 0 && s.stopBits <= 2 ? s.stopBits : ONESTOPBIT);
  // A port that refuses the line settings keeps its own and is used as it is.
  if (!SetCommState(port, &dcb)) {
    std::fprintf(stderr, "fellwayrover: COM%d refused the line settings (error %lu); it keeps its own\n",
                 s.portNumber, static_cast<unsigned long>(GetLastError()));
  }
  if (s.setTimeouts != 0) {
    COMMTIMEOUTS t;
    GetCommTimeouts(port, &t);
    // The three read values work together; with another interval or a non-zero total, reads would
    // wait.
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = 0;
    t.ReadTotalTimeoutConstant = 0;
    t.WriteTotalTimeoutMultiplier = MAXDWORD;
    t.WriteTotalTimeoutConstant = 50;
    SetCommTimeouts(port, &t);
  }
  return port;
}

void ProbeComPorts(int flags[10]) {
  for (int n = 0; n < 10; ++n) flags[n] = 0;
  for (int n = 0; n < 10; ++n) {
    // The open is unshared, so a port already in use shows as 0.
    HANDLE port = OpenPortDevice(n);
    if (port != INVALID_HANDLE_VALUE) {
      flags[n] = 1;
      CloseHandle(port);
    }
  }
}
