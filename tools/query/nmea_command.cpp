// fwr-query nmea LOG: feeds the log's bytes through the NMEA parser of the
// GPS receiver and prints one line per fix it takes (a position sentence
// accepted away from 0, 0, 0, as the receiver counts fixes), then the
// counts of sentences accepted and rejected (bad checksum or malformed).
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "gps/nmea_parser.h"
#include "tools/query/commands.h"

int NmeaCommand(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: fwr-query nmea LOG\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[0], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "fwr-query: cannot read %s\n", argv[0]);
    return 1;
  }
  NmeaParser parser;
  const NmeaDataRecord* d = parser.GetData();
  constexpr double kDeg = 180.0 / std::numbers::pi;
  std::vector<unsigned char> block(65536);
  std::size_t n;
  while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (parser.FeedByte(block[i]) != kNmeaPosition) continue;
      if (d->Latitude == 0.0 && d->Longitude == 0.0 && d->Altitude == 0.0) continue;
      // The parser keeps whole seconds.
      std::printf("time=%02d%02d%02d.00 lat=%.7f lon=%.7f speed_kmh=%.2f course=%.1f sats=%d quality=%d\n",
                  d->Time / 3600, d->Time / 60 % 60, d->Time % 60, d->Latitude * kDeg, d->Longitude * kDeg, d->Speed,
                  d->Course, d->SatellitesUsed, d->FixQuality);
    }
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    std::fprintf(stderr, "fwr-query: cannot read %s\n", argv[0]);
    return 1;
  }
  const NmeaCounts& c = parser.GetCounts();
  std::printf("sentences=%u rejected=%u\n", c.Accepted, c.BadChecksum + c.Malformed);
  return 0;
}
