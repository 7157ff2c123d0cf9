/*
 * Replaces port settings that are out of range instead of clamping them: port 12 becomes 1 and
 * rate 9601 becomes 4800, while port 0 is kept.
 */
#include "gps/gps_port_settings.h"

bool IsGpsBaudRate(std::int32_t rate) {
  static constexpr std::int32_t kRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                            19200, 38400, 56000, 57600, 115200, 128000, 256000};
  for (std::int32_t r : kRates) {
    if (r == rate) return true;
  }
  return false;
}

void ValidatePortSettings(GpsPortSettings* settings) {
  if (settings == nullptr) return;
  if (settings->Port.portNumber < 0 || settings->Port.portNumber > 9) settings->Port.portNumber = 1;
  if (!IsGpsBaudRate(settings->Port.baudRate)) settings->Port.baudRate = 4800;
}
