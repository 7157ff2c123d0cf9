// Line rates in bits per second through the kernel's termios2 interface,
// which takes any rate, where termios takes only its fixed speed constants.
// Kept apart from <termios.h>: the kernel header declares a structure of the
// same name. Not for use outside platform/os.
#pragma once

#include <cstdint>

// The speed code that marks a rate given in bits per second; termios reports
// it as the speed of a line set through SetTerminalRate.
extern const std::uint32_t kTerminalOtherRate;

// Sets the input and output rate of the terminal fd to rate (above 0), the
// other settings unchanged; false with errno set when the device refuses.
bool SetTerminalRate(int fd, std::uint32_t rate);

// The output rate of the terminal fd in bits per second; false with errno set.
bool GetTerminalRate(int fd, std::uint32_t* rate);
