// fwr-query route on a small map set: the lines it prints and its exit
// codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/os/path.h"
#include "tools/mapset/mapset_writer.h"
#include "tools/mapset/temp_folder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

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

mapset::GraphEdgeDesc Edge(int from, int to, std::uint16_t length, std::uint32_t street) {
  mapset::GraphEdgeDesc e;
  e.from = from;
  e.to = to;
  e.street = street;
  e.costs[0] = length;
  e.costs[1] = 10;
  e.costs[2] = 20;
  return e;
}

// The sample town with half a metre per unit and a road graph of three
// crossings: Лесная from A to B both ways, Садовая from B to C one way, and
// an edge of no street from C back to A that lorries may not take.
class QueryRoute : public testing::Test {
 protected:
  void SetUp() override {
    mapset::MapSetDesc d = mapset::SampleTown();
    d.config.ScaleFactor = 0.5f;
    d.graphFile = mapset::GraphFile::kDevice;
    d.roadGraph.nodes = {{100, 100}, {1100, 100}, {1100, 1100}};
    d.roadGraph.names = {{"Лесная", 0, 0}, {"Садовая", 0, 0}};
    d.roadGraph.edges = {Edge(0, 1, 1000, 0), Edge(1, 0, 1000, 0), Edge(1, 2, 1000, 1), Edge(2, 0, 5000, 9)};
    d.roadGraph.edges.back().flags = 1 | 4;
    ASSERT_EQ(mapset::WriteMapSet(d, (SystemPathFromNative(folder_.Native()) + u"\\").c_str()), 0);
  }
  std::string Route(const std::string& points) { return "route " + folder_.Native() + " " + points; }

  mapset::TempFolder folder_{"fwr-query-"};
};

TEST_F(QueryRoute, PrintsTheRouteAndItsStreets) {
  Outcome r = Query(Route("90 110 1100 1090"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "length_m=1000 cost=2000 nodes=3\nЛесная\nСадовая\n");
  r = Query(Route("90 110 1100 1090 --cost 1"));
  EXPECT_EQ(r.out, "length_m=1000 cost=200 nodes=3\nЛесная\nСадовая\n");
  r = Query(Route("1100 1100 100 100"));
  EXPECT_EQ(r.out, "length_m=707 cost=5000 nodes=2\n\n") << "the street of no name";
  // Both ends on one node: the route is that node.
  r = Query(Route("100 100 105 95"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "length_m=0 cost=0 nodes=1\n\n");
}

TEST_F(QueryRoute, NoRoute) {
  EXPECT_EQ(Query(Route("1100 1100 100 100 --vehicle 1")).out, "no route\n");
  EXPECT_EQ(Query(Route("1100 1100 100 100 --vehicle 1")).status, 1);
  EXPECT_EQ(Query(Route("100 100 1100 100 --vehicle 3")).status, 1);
}

TEST_F(QueryRoute, Failures) {
  EXPECT_EQ(Query("route /no/such/folder 1 2 3 4").status, 1);
  EXPECT_EQ(Query(Route("1 2 3")).status, 2);
  EXPECT_EQ(Query(Route("1 2 3 x")).status, 2);
  EXPECT_EQ(Query(Route("1 2 3 4 --cost")).status, 2);
  EXPECT_EQ(Query(Route("1 2 3 4 --what")).status, 2);
  EXPECT_EQ(Query("").status, 2);
}

}  // namespace
