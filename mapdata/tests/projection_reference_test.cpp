// The geodesy code against PROJ: the committed reference table, and PROJ's
// cct itself when it is installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mapdata/tests/proj_reference.h"

namespace {

using projref::Diff;
using projref::Row;

std::string TablePath() { return std::string(FWR_TEST_DATA_DIR) + "/proj/reference.csv"; }

// Bounds in metres per component: [0] easting or latitude, [1] northing or
// longitude, [2] height. They follow what each formula can reach against an
// exact computation.
struct Bound {
  double b[3];
};

// Gauss-Krüger rows carry the zone number, the others the central meridian.
double OffMeridianDeg(const Row& r) {
  const bool geodeticIn = r.kind.find("_fwd") != std::string::npos;
  const double lon = geodeticIn ? r.in[1] : r.out[1];
  const bool zoned = r.kind.rfind("gk_", 0) == 0;
  const double meridian = zoned ? 6.0 * r.a2 - 3.0 : r.a2;
  return std::fabs(projref::LonDiffDeg(lon, meridian));
}

Bound BoundFor(const Row& r) {
  const std::string& k = r.kind;
  const double h = std::fabs(r.in[2]);
  if (k == "gk_fwd") {
    // Gauss-Krüger chain: the meridian constants of the forward series cost
    // up to 6 cm of northing; the one-step latitude of the datum step loses
    // about 1 cm of height per km.
    return {{2e-3, 6e-2, 3e-3 + 1e-5 * h}};
  }
  if (k == "gk_inv") {
    // The inverse's fifth-order longitude term is short by 2 c^4 z^5 / 360.
    const double c = std::cos(r.out[0] * projref::kDeg);
    const double z = OffMeridianDeg(r) * projref::kDeg;
    const double fifth = projref::kEarthRadius * 2.0 * std::pow(c, 5) * std::pow(z, 5) / 360.0;
    return {{3e-3 + 1.2e-5 * h, 5e-3 + 1.2 * fifth, 3e-3 + 1e-5 * h}};
  }
  if (k == "shift_fwd" || k == "shift_inv") {
    // Series radius (3.5 mm at the pole) and the one-step latitude.
    return {{3e-3 + 1.3e-5 * h, 1e-3, 4.5e-3 + 1e-5 * h}};
  }
  if (k == "tm_fwd" || k == "tm_inv") {
    // Snyder's series: 1 mm within 3 degrees of the meridian, then it grows.
    const double off = OffMeridianDeg(r);
    const bool fwd = k == "tm_fwd";
    if (off <= 3.0001) return {{1e-3, 1e-3, 0}};
    if (off <= 5.0001) return fwd ? Bound{{4e-3, 2e-3, 0}} : Bound{{1e-3, 1.5e-2, 0}};
    if (off <= 8.0001) return fwd ? Bound{{0.1, 1e-2, 0}} : Bound{{2e-2, 0.4, 0}};
    return fwd ? Bound{{4.0, 0.4, 0}} : Bound{{1.5, 17.0, 0}};
  }
  if (k == "datum_to" || k == "datum_from") {
    // The state-standard iteration keeps the latitude one pass behind its
    // 0.0001" stop (up to 2.2 mm); the approximate back-rotation of the
    // common frame adds a third of a millimetre.
    return {{2.5e-3, 1e-3, 1e-3}};
  }
  if (k == "gost_fwd" || k == "gost_inv") return {{5e-4, 5e-4, 0}};
  if (k == "lcc_fwd" || k == "lcc_inv") return {{2e-4, 1e-4, 0}};
  return {{0, 0, 0}};
}

struct Worst {
  double d[3] = {0, 0, 0};
  int rows = 0;
};

void CheckRow(const Row& r, const Diff& d, const std::string& where) {
  ASSERT_TRUE(d.known) << where << " unknown kind " << r.kind;
  const Bound b = BoundFor(r);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::fabs(d.d[i]), b.b[i])
        << where << " " << r.kind << " a1=" << r.a1 << " a2=" << r.a2 << " in=" << r.in[0]
        << "," << r.in[1] << "," << r.in[2] << " component " << i;
  }
}

TEST(ProjReferenceTest, TableCoversEveryConversion) {
  const std::vector<Row> rows = projref::LoadTable(TablePath());
  std::map<std::string, int> counts;
  for (const Row& r : rows) ++counts[r.kind];
  const char* kinds[] = {"gk_fwd", "gk_inv",   "shift_fwd",  "shift_inv", "tm_fwd",  "tm_inv",
                         "datum_to", "datum_from", "gost_fwd", "gost_inv", "lcc_fwd", "lcc_inv"};
  for (const char* k : kinds) EXPECT_GE(counts[k], 50) << k;
  EXPECT_EQ(counts.size(), std::size(kinds));
}

TEST(ProjReferenceTest, EveryRowWithinItsBound) {
  const std::vector<Row> rows = projref::LoadTable(TablePath());
  ASSERT_GT(rows.size(), 1000u);
  std::map<std::string, Worst> worst;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const Diff d = projref::Evaluate(r);
    CheckRow(r, d, "row " + std::to_string(i + 2));
    Worst& w = worst[r.kind];
    ++w.rows;
    for (int c = 0; c < 3; ++c) w.d[c] = std::max(w.d[c], std::fabs(d.d[c]));
  }
  for (const auto& [kind, w] : worst) {
    RecordProperty(kind, std::to_string(w.d[0]) + " " + std::to_string(w.d[1]) + " " +
                             std::to_string(w.d[2]));
  }
}

// --- PROJ itself -------------------------------------------------------------

bool HaveCct() { return access("/usr/bin/cct", X_OK) == 0 || access("/usr/local/bin/cct", X_OK) == 0; }

const char* kDegIn = "+step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad";
const char* kDegOut = "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1";
const char* kShift =
    "+step +proj=cart +a=6378137 +es=0.006694381317 "
    "+step +proj=helmert +x=-25 +y=141 +z=78.5 +rx=0 +ry=0.35 +rz=0.736 +s=0 "
    "+convention=position_vector +step +inv +proj=cart +ellps=krass";
const char* kFamily =
    "+step +proj=cart +ellps=krass "
    "+step +proj=helmert +x=25 +y=-141 +z=-80 +rx=0 +ry=-0.35 +rz=-0.66 +s=0 "
    "+convention=coordinate_frame "
    "+step +inv +proj=helmert +x=1.08 +y=0.27 +z=0.9 +rx=0 +ry=0 +rz=0.166 +s=0.12 "
    "+convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84";

// The pipeline and direction that give the row's outputs from its inputs.
std::string Pipeline(const Row& r, bool& inverse) {
  const std::string& k = r.kind;
  inverse = k.find("_inv") != std::string::npos || k == "datum_from";
  char buf[512];
  if (k == "gk_fwd" || k == "gk_inv") {
    const int zone = static_cast<int>(r.a2);
    std::snprintf(buf, sizeof buf,
                  "%s %s +step +proj=tmerc +lat_0=0 +lon_0=%d +k=1 +x_0=%d +y_0=0 +ellps=krass",
                  kDegIn, kShift, 6 * zone - 3, zone * 1000000 + 500000);
    return buf;
  }
  if (k == "shift_fwd" || k == "shift_inv") return std::string(kDegIn) + " " + kShift + " " + kDegOut;
  if (k == "datum_to" || k == "datum_from") return std::string(kDegIn) + " " + kFamily + " " + kDegOut;
  if (k == "tm_fwd" || k == "tm_inv") {
    std::snprintf(buf, sizeof buf,
                  "%s +step +proj=tmerc +lat_0=0 +lon_0=%.6f +k=0.9998 +x_0=500000 +y_0=0 +ellps=WGS84",
                  kDegIn, r.a2);
    return buf;
  }
  if (k == "gost_fwd" || k == "gost_inv") {
    const int zone = static_cast<int>(r.a2);
    std::snprintf(buf, sizeof buf,
                  "%s +step +proj=tmerc +lat_0=0 +lon_0=%d +k=1 +x_0=%d +y_0=0 +ellps=krass "
                  "+step +proj=axisswap +order=2,1",
                  kDegIn, 6 * zone - 3, zone * 1000000 + 500000);
    return buf;
  }
  if (k == "lcc_fwd" || k == "lcc_inv") {
    const char* ell = r.a1 == "k" ? "+ellps=krass" : r.a1 == "w" ? "+ellps=WGS84" : "+a=6378206.4 +rf=294.98";
    std::snprintf(buf, sizeof buf,
                  "%s +step +proj=lcc +lat_1=%.6f +lat_2=%.6f +lat_0=%.6f +lon_0=%.6f +x_0=0 +y_0=0 %s",
                  kDegIn, r.a2, r.a3, r.a4, r.in[2], ell);
    return buf;
  }
  return {};
}

// Runs one row's inputs through cct; false when cct gives nothing usable.
bool RunCct(const Row& r, double out[3]) {
  bool inverse = false;
  const std::string pipe = Pipeline(r, inverse);
  if (pipe.empty()) return false;
  char path[] = "/tmp/fwr_cct_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool lccRow = r.kind.rfind("lcc_", 0) == 0;
  char line[128];
  // Lambert rows keep lambda0 in the third input; PROJ gets a zero height.
  const int n = std::snprintf(line, sizeof line, "%.10f %.10f %.10f 0\n", r.in[0], r.in[1],
                              lccRow ? 0.0 : r.in[2]);
  const bool written = write(fd, line, n) == n;
  close(fd);
  bool ok = false;
  if (written) {
    const std::string cmd =
        std::string("cct -d 10 ") + (inverse ? "-I " : "") + "+proj=pipeline " + pipe + " < " + path;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      ok = std::fscanf(p, "%lf %lf %lf", &out[0], &out[1], &out[2]) == 3;
      pclose(p);
    }
  }
  unlink(path);
  return ok;
}

TEST(ProjLiveTest, CctAgreesWithTableAndCode) {
  if (!HaveCct()) GTEST_SKIP() << "PROJ's cct is not installed";
  const std::vector<Row> rows = projref::LoadTable(TablePath());
  ASSERT_FALSE(rows.empty());
  // A few rows of each kind, spread over the table.
  std::map<std::string, int> seen;
  int checked = 0;
  for (size_t i = 0; i < rows.size(); i += 7) {
    const Row& table = rows[i];
    if (seen[table.kind]++ >= 6) continue;
    double out[3];
    ASSERT_TRUE(RunCct(table, out)) << table.kind << " row " << i + 2;
    Row live = table;
    for (int c = 0; c < 3; ++c) live.out[c] = out[c];
    const bool geodeticOut = table.kind == "gk_inv" || table.kind.rfind("shift", 0) == 0 ||
                             table.kind.rfind("datum", 0) == 0 || table.kind == "tm_inv" ||
                             table.kind == "gost_inv" || table.kind == "lcc_inv";
    const double tol = geodeticOut ? 1e-9 : 1e-6;  // degrees or metres
    for (int c = 0; c < 2; ++c) EXPECT_NEAR(out[c], table.out[c], tol) << table.kind << " row " << i + 2;
    CheckRow(live, projref::Evaluate(live), "live row " + std::to_string(i + 2));
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
