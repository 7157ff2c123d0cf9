// The 128-byte text header of the map-set binary files: a fixed text in
// Windows Cyrillic naming the file's kind and format version, followed by
// "_" up to byte 128, without terminator.
#pragma once

#include <cstdint>

#include "mapdata/cdf_io.h"

class StreamBase;

inline constexpr int kCdfHeaderSize = 128;
inline constexpr int kCdfHeaderVersions = 7;
// The version layer lists are written in.
inline constexpr int kLayerListVersion = 6;

// The binary form that also counts as version 0: w0 == marker and
// (w1 XOR marker) == w2 + w3 (mod 2^32), words little-endian. ("CDF1")
inline constexpr std::uint32_t kCdfBinaryMarker = 0x31464443u;

class CdfHeader {
 public:
  // Reads the 128 header bytes one at a time; the version 0..6, or -1 when
  // none matches or a byte cannot be read. The stream is left after the
  // bytes read.
  static int Identify(StreamBase* stream);
  // The version of 128 header bytes in memory, or -1.
  static int IdentifyBytes(const BYTE header[kCdfHeaderSize]);
  // Writes the 128 bytes of the version: 0, or -1 when fewer were written.
  // A version outside 0..6 writes nothing and returns 0.
  static int Write(ByteWriter out, int version);
  // The 128 header bytes of a version 0..6 into out; false for another.
  static bool Fill(int version, BYTE out[kCdfHeaderSize]);
  // The version's text (Windows Cyrillic, without underscores) and its
  // length; none outside 0..6.
  static const BYTE* Text(int version, int* length);
};
