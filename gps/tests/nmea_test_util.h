// Sentences for the GPS tests: a body with its checksum, and feeding text
// through a parser.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gps/nmea_parser.h"

namespace gpstest {

// "$" body "*" the two-digit exclusive-or of the body, CR LF.
inline std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// Every byte through the parser; the results of the bytes that gave one.
inline std::vector<int> Feed(NmeaParser* parser, const std::string& text) {
  std::vector<int> results;
  for (unsigned char c : text) {
    const int r = parser->FeedByte(c);
    if (c == '\n') results.push_back(r);
  }
  return results;
}

// The result of the last line of the text.
inline int FeedLast(NmeaParser* parser, const std::string& text) {
  std::vector<int> results = Feed(parser, text);
  return results.empty() ? -1 : results.back();
}

}  // namespace gpstest
