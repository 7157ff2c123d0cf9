// The view's periodic tick: how it finds the receiver's tick operations
// (GpsTickAccess, gps/gps_receiver_base.h) and the serial framing scan it
// steps through when no fix comes.
#pragma once

#include "core/serial.h"
#include "gps/gps_receiver_base.h"

class MapEngine;

// The tick operations of the engine's receiver through the provider slot;
// none without an engine or a provider, and the tick then treats the
// receiver as switched off.
GpsTickAccess* GetGpsTickAccess(MapEngine* engine);

// The next serial framing of the scan: parity 0..4 for each stop-bit value
// 0..2 for each of 7 and 8 data bits.
void StepSerialFraming(ComPortSettings* settings);
