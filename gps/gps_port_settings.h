// Checks of the GPS receiver's port settings (the record is in
// gps/gps_receiver_base.h).
#pragma once

#include <cstdint>

#include "gps/gps_receiver_base.h"

// The 15 baud rates the receiver accepts.
bool IsGpsBaudRate(std::int32_t rate);
// A port number outside 0..9 becomes 1; a baud rate not among the 15
// becomes 4800.
void ValidatePortSettings(GpsPortSettings* settings);
