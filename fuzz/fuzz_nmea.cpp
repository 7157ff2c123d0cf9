// Fuzzed bytes as a receiver's stream through the NMEA sentence assembler
// and parser, with the quality test on and off; whatever comes in, the
// record holds positions on the globe and counts within their ranges.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gps/nmea_parser.h"

namespace {

void Check(const NmeaDataRecord& d) {
  const double pi = std::numbers::pi;
  if (!(std::fabs(d.Latitude) <= pi / 2) || !(std::fabs(d.Longitude) <= pi)) __builtin_trap();
  if (!std::isfinite(d.Altitude) || !std::isfinite(d.Speed) || !std::isfinite(d.Course)) __builtin_trap();
  if (d.Time < 0 || d.Time > 86400) __builtin_trap();
  if (d.SatellitesUsed < 0 || d.SatellitesWithSignal < 0 || d.SatellitesWithSignal > NmeaDataRecord::kTableSize ||
      d.SatellitesInView < 0 || d.ListInView < 0) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int test = 0; test < 2; ++test) {
    NmeaParser parser;
    parser.GetQuality()->QualityTest = test;
    parser.GetQuality()->MinSatellites = test * 4;
    for (std::size_t i = 0; i < size; ++i) {
      const int r = parser.FeedByte(data[i]);
      if (r < 0 || r > 3) __builtin_trap();
      if (r > 0) Check(*parser.GetData());
    }
    // The same bytes as one line.
    parser.ParseLine(reinterpret_cast<const char*>(data), static_cast<int>(size > 254 ? 254 : size));
    Check(*parser.GetData());
    const NmeaCounts& c = parser.GetCounts();
    if (c.ChecksumOk > c.Lines || c.Accepted + c.BadChecksum + c.Malformed > c.Lines) __builtin_trap();
  }
  return 0;
}
