// The mapping between a device control block and the terminal settings,
// shared by the serial port and its tests. Not for use outside platform/os.
#pragma once

#include <termios.h>

#include "platform/os/serial.h"

// Applies the line settings of dcb to t; false (t unchanged) for values the
// line cannot take: a baud rate of 0, data bits outside 4..8, parity above 4,
// stop bits above 2. A rate without a termios speed constant gets the speed
// kTerminalOtherRate (serial_rate.h): the rate itself is then set on the
// device with SetTerminalRate. Parity errors are never checked on input
// (no INPCK), whatever fParity says: a byte with a parity error is passed on
// as it was received.
bool DcbToTermios(const DCB& dcb, struct termios* t);

// True when rate has a termios speed constant.
bool IsFixedRate(DWORD rate);

// The control block that describes t; BaudRate 0 when the speed is not a
// termios constant (ask the device with GetTerminalRate). fParity is 0.
DCB DcbFromTermios(const struct termios& t);
