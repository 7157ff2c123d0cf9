#include "tools/mapset/demo_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace mapset {

namespace {

constexpr double kCentreX = 3200.0;
constexpr double kCentreY = 2900.0;
constexpr double kCentreLat = 56.0;  // degrees
constexpr double kCentreLon = 38.0;
constexpr int kZone = 7;

constexpr double kCruise = 13.9;   // m/s, 50 km/h
constexpr double kTurn = 5.0;      // m/s through the corners
constexpr double kBraking = 1.5;   // m/s2
constexpr double kKnot = 1852.0 / 3600.0;  // m/s
constexpr int kStartSecond = 10 * 3600;

constexpr double kDeg = 180.0 / std::numbers::pi;

// "$" body "*" checksum CR LF.
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (unsigned char c : body) sum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// Degrees as (d)ddmm.mmmmm, the minutes rounded to five decimals first.
std::string Angle(double degrees, int degreeDigits) {
  long total = std::lround(std::fabs(degrees) * 60.0 * 100000.0);  // 1e-5 minutes
  const long d = total / (60L * 100000L);
  const double minutes = static_cast<double>(total - d * 60L * 100000L) / 100000.0;
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld%08.5f", degreeDigits, d, minutes);
  return text;
}

struct Sample {
  double x, y;
  double speed;   // m/s
  double course;  // degrees clockwise from north
};

// The car's place every second along the corners: cruising, braking for
// every corner and speeding up after it.
std::vector<Sample> Drive(const std::vector<IntPoint>& corners) {
  std::vector<double> at = {0.0};  // distance of each corner from the start
  for (std::size_t i = 1; i < corners.size(); ++i) {
    at.push_back(at.back() + std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y));
  }
  const double total = at.back();
  auto speedAt = [&](double s) {
    double v = kCruise;
    for (double c : at) v = std::min(v, std::sqrt(kTurn * kTurn + 2.0 * kBraking * std::fabs(c - s)));
    return v;
  };
  std::vector<Sample> out;
  double s = 0.0;
  for (;;) {
    std::size_t leg = 1;
    while (leg + 1 < at.size() && at[leg] <= s) ++leg;
    const IntPoint a = corners[leg - 1];
    const IntPoint b = corners[leg];
    const double length = at[leg] - at[leg - 1];
    const double f = length > 0 ? (s - at[leg - 1]) / length : 0.0;
    Sample p;
    p.x = a.x + (b.x - a.x) * f;
    p.y = a.y + (b.y - a.y) * f;
    p.speed = speedAt(s);
    p.course = std::fmod(std::atan2(b.x - a.x, b.y - a.y) * kDeg + 360.0, 360.0);
    out.push_back(p);
    if (s >= total) break;
    for (int step = 0; step < 10; ++step) s += speedAt(s) * 0.1;
    s = std::min(s, total);
  }
  return out;
}

}  // namespace

ProjectionParams DemoProjection() {
  ProjectionParams p;
  p.GaussZoneNumber = kZone;
  p.MapProjection = 1;
  p.BesselAngle = 0.0;
  p.GaussOffsetX = 0.0;
  p.GaussOffsetY = 0.0;
  p.UTMLongitude0 = 39.0;
  double e = 0.0, n = 0.0;
  ProjectForward(p, kCentreLat / kDeg, kCentreLon / kDeg, 0.0, &e, &n, nullptr);
  p.GaussOffsetX = e - kCentreX;
  p.GaussOffsetY = n - kCentreY;
  return p;
}

std::string DemoSettingsText(const ProjectionParams& p) {
  char text[512];
  std::snprintf(text, sizeof text,
                "GaussOffsetX = %f\r\nGaussOffsetY = %f\r\nBesselAngle = %f\r\nGaussZoneNumber = %d\r\n"
                "MapProjection = %d\r\nUTMLongitude0 = %f\r\n",
                p.GaussOffsetX, p.GaussOffsetY, p.BesselAngle, static_cast<int>(p.GaussZoneNumber),
                static_cast<int>(p.MapProjection), p.UTMLongitude0);
  return text;
}

std::vector<IntPoint> DemoDriveCorners() {
  // The town's route from the school east along Садовая, but turning north
  // onto Мостовая at once (the detour: the route goes on east to
  // Вокзальная), over the old bridge, Заречная east, north and east again
  // to the finish on Луговая: the way the route is planned again from
  // Мостовая.
  return {{2150, 1200}, {2500, 1200}, {2500, 3900}, {3200, 3900}, {3200, 4600}, {4600, 4600}};
}

std::string DemoDriveLog(const ProjectionParams& projection) { return DriveLog(projection, DemoDriveCorners()); }

std::string DriveLog(const ProjectionParams& projection, const std::vector<IntPoint>& corners) {
  std::string log;
  if (corners.size() < 2) return log;
  const std::vector<Sample> samples = Drive(corners);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& p = samples[i];
    double b = 0.0, l = 0.0, h = 0.0;
    ProjectInverse(projection, p.x, p.y, 0.0, &b, &l, &h);
    const int t = (kStartSecond + static_cast<int>(i)) % 86400;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", t / 3600, t / 60 % 60, t % 60);
    const std::string lat = Angle(b * kDeg, 2) + (b < 0 ? ",S" : ",N");
    const std::string lon = Angle(l * kDeg, 3) + (l < 0 ? ",W" : ",E");
    char body[160];
    // The height the projection gives the point, as altitude and geoid
    // separation, so that the fix projects back onto the street.
    std::snprintf(body, sizeof body, "GPGGA,%s,%s,%s,1,08,0.9,%.1f,M,14.0,M,,", time, lat.c_str(), lon.c_str(),
                  h - 14.0);
    log += Sentence(body);
    std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,%s,%.1f,%.1f,150624,,,A", time, lat.c_str(), lon.c_str(),
                  p.speed / kKnot, p.course);
    log += Sentence(body);
    log += Sentence("GPGSV,2,1,08,03,41,050,46,07,60,317,49,08,34,315,45,11,35,148,45");
    log += Sentence("GPGSV,2,2,08,13,38,213,45,16,27,068,43,19,72,076,50,23,09,182,00");
  }
  return log;
}

}  // namespace mapset
