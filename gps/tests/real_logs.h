// The logs of real receivers in the test data (gps/tests/data/nmea), each
// with the decode another program made of it: every sentence it accepted,
// each followed by the position reports it gave.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace gpstest {

inline const char* const kRealLogs[] = {
    "GPSmap-76S.log",  "bt451.log",   "bu353-glonass.log", "ch-4711.log",     "firefly-II.log",
    "garmin17n.log",   "garmin48.log", "gp-320fw-2019-04-07-coldboot.log", "haicom-305N.log", "magellan315.log",
};

inline std::string RealLogPath(const std::string& name) { return std::string(FWR_TEST_DATA_DIR) + "/nmea/" + name; }

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The receiver's bytes of a log: its "#" lines are notes of the collection,
// not bytes of the receiver.
inline std::string ReceiverBytes(const std::string& log) {
  std::string out;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    if (log[at] != '#') out.append(log, at, end - at);
    at = end;
  }
  return out;
}

// One position report of the decode; a field it did not give is absent.
struct Report {
  bool hasPosition = false;
  double lat = 0, lon = 0;
  bool hasTime = false;
  int time = 0;  // seconds since midnight
  bool hasSpeed = false;
  double speed = 0;  // m/s
  bool hasTrack = false;
  double track = 0;  // degrees
};

// A sentence the decoder accepted and its first position report, if any.
struct DecodedSentence {
  std::string line;  // without CR LF
  bool hasReport = false;
  Report report;
};

inline bool JsonNumber(const std::string& json, const char* key, double* out) {
  const std::string k = std::string("\"") + key + "\":";
  std::size_t at = json.find(k);
  if (at == std::string::npos) return false;
  *out = std::strtod(json.c_str() + at + k.size(), nullptr);
  return true;
}

inline Report ParseReport(const std::string& json) {
  Report r;
  r.hasPosition = JsonNumber(json, "lat", &r.lat) && JsonNumber(json, "lon", &r.lon);
  r.hasSpeed = JsonNumber(json, "speed", &r.speed);
  r.hasTrack = JsonNumber(json, "track", &r.track);
  const std::string k = "\"time\":\"";
  std::size_t at = json.find(k);
  if (at != std::string::npos && at + k.size() + 19 <= json.size()) {
    const std::string t = json.substr(at + k.size() + 11, 8);  // hh:mm:ss of the ISO time
    r.hasTime = t.size() == 8 && t[2] == ':' && t[5] == ':';
    if (r.hasTime) r.time = std::atoi(t.c_str()) * 3600 + std::atoi(t.c_str() + 3) * 60 + std::atoi(t.c_str() + 6);
  }
  return r;
}

inline std::vector<DecodedSentence> ReadDecode(const std::string& path) {
  std::vector<DecodedSentence> out;
  std::istringstream in(ReadWhole(path));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("$", 0) == 0) {
      out.push_back(DecodedSentence{line, false, Report()});
    } else if (line.rfind("{\"class\":\"TPV\"", 0) == 0 && !out.empty() && !out.back().hasReport) {
      out.back().hasReport = true;
      out.back().report = ParseReport(line);
    }
  }
  return out;
}

}  // namespace gpstest
