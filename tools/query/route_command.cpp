// fwr-query route MAPSET X1 Y1 X2 Y2 [--cost N] [--vehicle K] [--jams]: maps
// the map set's "cdf.grf" into the route net, places the start and the
// finish at the two map-unit points (each tied to its node) and plans the
// route by the cost mode (default 0, distance) for the vehicle kind
// (default 0, car); --jams skips the edges marked jammed and lets traffic
// levels slow them. Prints "length_m=<m> cost=<c> nodes=<n>" and then the
// street of each run of the route in order, one a line (empty for a street
// without a name), or "no route" with status 1.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/codepage.h"
#include "mapdata/map_config.h"
#include "platform/os/path.h"
#include "platform/text/utf.h"
#include "routing/route_net.h"
#include "routing/route_search.h"
#include "tools/query/commands.h"

namespace {

bool ParseInt(const char* text, std::int32_t* out) {
  if (text == nullptr || *text == 0) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: fwr-query route MAPSET X1 Y1 X2 Y2 [--cost N] [--vehicle K] [--jams]\n");
  return 2;
}

std::string Utf8Of(const char* text8) {
  if (text8 == nullptr) return "";
  const int n = static_cast<int>(strnlen(text8, 40));
  std::u16string wide(static_cast<std::size_t>(n) + 1, u'\0');
  ToWide(text8, n, wide.data(), n + 1);
  wide.resize(static_cast<std::size_t>(n));
  return Utf16ToUtf8(wide);
}

}  // namespace

int RouteCommand(int argc, char** argv) {
  if (argc < 5) return Usage();
  std::int32_t point[4];
  for (int i = 0; i < 4; ++i) {
    if (!ParseInt(argv[1 + i], &point[i])) return Usage();
  }
  std::int32_t cost = 0;
  std::int32_t vehicle = 0;
  bool jams = false;
  for (int i = 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cost") == 0 && i + 1 < argc && ParseInt(argv[i + 1], &cost)) {
      ++i;
    } else if (std::strcmp(argv[i], "--vehicle") == 0 && i + 1 < argc && ParseInt(argv[i + 1], &vehicle)) {
      ++i;
    } else if (std::strcmp(argv[i], "--jams") == 0) {
      jams = true;
    } else {
      return Usage();
    }
  }

  std::u16string folder = SystemPathFromNative(argv[0]);
  if (folder.empty()) return Usage();
  if (folder.back() != u'\\') folder += u'\\';
  MapConfig config;
  if (config.Load((folder + u"config.cdf").c_str()) != 0) {
    std::fprintf(stderr, "fwr-query: no map set in %s\n", argv[0]);
    return 1;
  }
  RouteNet net;
  net.SetEngine(nullptr, static_cast<double>(config.ScaleFactor));
  if (net.LoadGraph((folder + u"cdf.grf").c_str()) != 0) {
    std::fprintf(stderr, "fwr-query: no usable road graph in %s\n", argv[0]);
    return 1;
  }
  net.CostMode = cost;
  net.VehicleKind = vehicle;
  net.SetAvoidJamFlag(jams ? 1 : 0);
  net.SetUseJams(jams ? 1 : 0);
  net.InsertStartPoint(point[0], point[1], nullptr, nullptr);
  net.AppendFinishPoint(point[2], point[3], nullptr, nullptr);
  if (net.CalcRoute(nullptr) != 0 || net.GetRouteState() != 2) {
    std::printf("no route\n");
    return 1;
  }
  const auto metres = static_cast<long long>(std::trunc(net.GetRouteLength()));
  const long long total = PathCost(net.Graph(), net.Attributes(), net.Options(), *net.GetRouteResult());
  std::printf("length_m=%lld cost=%lld nodes=%d\n", metres, total, net.GetResultNodeCount());
  const int runs = net.CountRouteStreets();
  for (int k = 0; k < runs; ++k) {
    const StreetName* street = net.GetRouteStreetName(k);
    std::printf("%s\n", street != nullptr ? Utf8Of(street->name).c_str() : "");
  }
  return 0;
}
