// The NMEA 0183 parser of the GPS receiver: assembles the bytes into
// sentence lines ("$" to line feed, at most 254 bytes), checks each line's
// checksum and parses GGA, GSA, GSV, GLL and RMC of any satellite talker
// ("GP", "GN", "GL", "GA", "GB", "BD") into its NmeaDataRecord.
//
// Numbers are read as plain decimal text in any locale: an empty field reads
// 0, any other must be a finite number or the sentence is refused. Counts
// (satellites, message numbers) are clamped to their ranges. Fields after
// the "*" of a line belong to its checksum, never to its data.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

struct NmeaSatellite {
  std::int32_t Prn;
  std::int32_t Elevation;
  std::int32_t Azimuth;
  std::int32_t Snr;  // -1: not given
};

struct NmeaDataRecord {
  static constexpr int kTableSize = 12;

  NmeaSatellite Table[kTableSize];
  std::int32_t ListInView;  // satellites in view of the list being received
  double Latitude;          // radians, north positive
  double Longitude;         // radians, east positive
  double Altitude;          // metres above the ellipsoid (altitude plus geoid separation)
  double Speed;             // km/h
  double Course;            // degrees clockwise from north, as sent
  std::int32_t Time;        // seconds since midnight
  std::int32_t SatellitesUsed;
  std::int32_t SatellitesInView;      // of the last complete list
  std::int32_t SatellitesWithSignal;  // of the last complete list
  BYTE SpeedGiven;
  BYTE CourseGiven;
  std::int32_t FixQuality;  // of the last GGA, 0..9

  // Table entries 0 with signal -1, every other field 0.
  void Reset();
};

// The two settings the receiver writes in place.
struct NmeaQuality {
  std::int32_t QualityTest = 1;    // refuse positions the receiver calls invalid
  std::int32_t MinSatellites = 0;  // 0: no minimum
};

// What became of the lines that were parsed.
struct NmeaCounts {
  std::uint32_t Lines = 0;        // complete lines looked at
  std::uint32_t ChecksumOk = 0;   // lines whose checksum matched, of any sentence
  std::uint32_t Accepted = 0;     // sentences of the five with a result above 0
  std::uint32_t BadChecksum = 0;  // lines of the five with a missing or wrong checksum
  std::uint32_t Malformed = 0;    // sentences of the five with a missing or unreadable field
};

// Results of FeedByte.
inline constexpr int kNmeaNothing = 0;
inline constexpr int kNmeaPosition = 1;      // GGA, GLL or RMC accepted
inline constexpr int kNmeaParsed = 2;        // GSA, an incomplete GSV list, a refused GGA with satellites
inline constexpr int kNmeaSatellites = 3;    // a complete GSV list

class NmeaParser {
 public:
  static constexpr int kLineSize = 256;
  static constexpr int kMaxLine = 254;  // bytes of a line, "$" and line feed included

  NmeaParser();

  // Takes one byte: "$" starts a line; a line feed completes it, parses it
  // and empties the line; other bytes are kept while a line is open and it
  // has room, and a line that outgrows kMaxLine is dropped up to the next
  // "$". The result of a completed line (kNmea...), else kNmeaNothing.
  int FeedByte(BYTE b);

  NmeaDataRecord* GetData() { return &data_; }
  NmeaQuality* GetQuality() { return &quality_; }
  const NmeaCounts& GetCounts() const { return counts_; }

  // The result of one whole line ("$" to the last byte before the line
  // feed, or with it), as FeedByte gives it; for tests and tools.
  int ParseLine(const char* line, int length);

 private:
  int Parse();

  NmeaDataRecord data_;
  NmeaQuality quality_;
  NmeaCounts counts_;
  char line_[kLineSize];
  std::int32_t length_ = 0;
};
