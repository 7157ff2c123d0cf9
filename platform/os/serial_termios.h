// The mapping between a device control block and the terminal settings,
// shared by the serial port and its tests. Not for use outside platform/os.
#pragma once

#include <termios.h>

#include "platform/os/serial.h"

// Applies the line settings of dcb to t; false (t unchanged) for values the
// line cannot take: a baud rate without a termios speed, data bits outside
// 4..8, parity above 4, stop bits above 2.
bool DcbToTermios(const DCB& dcb, struct termios* t);

// The control block that describes t.
DCB DcbFromTermios(const struct termios& t);
