// fwr-query nmea on small logs: the lines it prints and its exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/mapset/temp_folder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

// The arguments pass through a shell unquoted, so quoting and splitting follow shell rules;
// standard error is dropped. Status stays -1 when the pipe cannot be opened or the program does
// not exit normally, so no expected exit code matches it by accident.
Outcome Query(const std::string& arguments) {
  Outcome r;
  std::FILE* p = ::popen((std::string(FWR_QUERY) + " " + arguments + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(QueryNmea, PrintsTheFixesAndTheCounts) {
  mapset::TempFolder folder("fwr-query-");
  const std::string log = folder.Native() + "/drive.log";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // log before the command reads it.
  std::ofstream(log, std::ios::binary)
      << "$GPGGA,133827,5544.7248,N,03743.3559,E,1,03,0.85,99.5,M,14.4,M,,*44\r\n"
         "$GPRMC,133828,A,5544.7248,S,03743.3559,W,010.0,226.0,160305,004.2,E,D*12\r\n"
         "$GPGGA,133829,5544.7248,N,03743.3559,E,1,03,0.85,99.5,M,14.4,M,,*44\r\n"  // bad checksum
         "$GPGLL,5213.1439,N,02100.6511,E*61\r\n"                                // no time
         "$GPVTG,226,T,222,M,000.0,N,0000.0,K,D*12\r\n";
  const Outcome r = Query("nmea " + log);
  EXPECT_EQ(r.status, 0);
  // 5544.7248 is 55 degrees plus 44.7248 / 60, or 55.7454133, and S and W turn the signs negative.
  // 10.0 knots times 1.852 gives 18.52 km/h. The second line still shows sats=3 and quality=1 from
  // the first sentence.
  EXPECT_EQ(r.out,
            "time=133827.00 lat=55.7454133 lon=37.7225983 speed_kmh=0.00 course=0.0 sats=3 quality=1\n"
            "time=133828.00 lat=-55.7454133 lon=-37.7225983 speed_kmh=18.52 course=226.0 sats=3 quality=1\n"
            "sentences=2 rejected=2\n");
}

TEST(QueryNmea, Failures) {
  EXPECT_EQ(Query("nmea /no/such/log").status, 1);
  // A directory may open for reading and fail only at the first read; both paths end in status 1.
  EXPECT_EQ(Query("nmea /").status, 1);
  EXPECT_EQ(Query("nmea").status, 2);
  EXPECT_EQ(Query("").status, 2);
  EXPECT_EQ(Query("nosuch").status, 2);
}

}  // namespace
