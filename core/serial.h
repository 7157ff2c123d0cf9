// Opening the serial ports of the GPS and traffic receivers.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

// Ten 32-bit words describing a serial port, as their owners keep them in
// their settings.
struct ComPortSettings {
  std::int32_t switchedOn;   // kept for the owner
  std::int32_t baudRate;     // passed to the port unchanged
  std::int32_t parity;       // 0 none, 1 odd, 2 even, 3 mark, 4 space; others none
  std::int32_t dataBits;     // applied clamped to 4..8
  std::int32_t stopBits;     // 0 one, 1 one and a half, 2 two; others one
  std::int32_t autoSetup;    // kept for the owner
  std::int32_t hotStart;     // kept for the owner
  std::int32_t setTimeouts;  // non-zero: reads return at once with what has arrived
  std::int32_t initialise;   // 0: the port is only tried and closed again
  std::int32_t portNumber;   // n of COMn

  // COM1, 4800 baud, 8 data bits, no parity, one stop bit.
  void SetDefaults();
};
static_assert(sizeof(ComPortSettings) == 40, "ten 32-bit words");

// Opens and sets up the port of the record (the defaults without one); the
// open port's handle, which the caller closes, or INVALID_HANDLE_VALUE (no
// port left open).
HANDLE OpenComPort(const ComPortSettings* settings);

// Sets flags[n] to 1 for every port n in 0..9 that opens, else 0; no port
// stays open.
void ProbeComPorts(int flags[10]);
