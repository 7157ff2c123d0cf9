// Route search on two graphs of about a million edges each: a grid of
// streets searched by distance, and a town-shaped graph (a jittered mesh of
// local streets with gaps, diagonals and one-ways, crossed by fast arterial
// roads) searched by day-time. Boost Graph's Dijkstra runs the same queries
// on the same weights in the same run, stopped at the finish as ours is;
// every answer is checked against it. At the end one line per graph gives
// our time over Boost's ("ratio route/boost=<r>"; below 1: ours is faster).
//
// FWR_BENCH_QUERIES=<n> sets the number of queries per graph (default 24).
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/town_graph.h"
#include "routing/graph_files.h"
#include "routing/route_result.h"
#include "routing/route_search.h"
#include "tools/mapset/route_files_writer.h"

namespace {

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, std::int64_t>>;

struct Query {
  std::int32_t start;
  std::int32_t finish;
};

// One graph in both forms with its queries.
struct Case {
  std::string name;
  std::vector<BYTE> bytes;
  RoadGraph graph;
  std::vector<RouteEdgeAttr> attrs;
  SearchOptions options;
  std::unique_ptr<BoostGraph> boost;
  std::vector<Query> queries;
  // Filled by CheckAnswers in the order of queries, and read by BM_Route under the same index.
  std::vector<std::int64_t> expected;  // cost per query, -1: none
};

// 500 x 500 crossings 100 units apart, lengths 90 to 110, a few gaps.
mapset::RoadGraphDesc GridGraph(std::mt19937* rng) {
  constexpr int kSide = 500;
  mapset::RoadGraphDesc d;
  d.names.push_back({"street", 0, 0});
  for (int y = 0; y < kSide; ++y) {
    // Row by row, so the crossing at x, y gets index y * kSide + x, which the road loop below
    // relies on.
    for (int x = 0; x < kSide; ++x) d.nodes.push_back({x * 100, y * 100});
  }
  std::uniform_int_distribution<int> length(90, 110);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int n = y * kSide + x;
      // The bounds test comes first, so the last column draws no random number. A road is kept
      // when the draw is 2 or more, 98 times in 100; of 499000 possible roads about 489000 remain.
      if (x + 1 < kSide && percent(*rng) >= 2) bench::AddRoad(&d, n, n + 1, static_cast<std::uint16_t>(length(*rng)), 40, 0, 0);
      if (y + 1 < kSide && percent(*rng) >= 2) {
        bench::AddRoad(&d, n, n + kSide, static_cast<std::uint16_t>(length(*rng)), 40, 0, 0);
      }
    }
  }
  return d;
}

// Turns a description into device bytes, reads them back as the graph our search uses, and builds
// the Boost graph from that same result, so both sides work on equal data. Returns null when the
// device check rejects the bytes.
std::unique_ptr<Case> MakeCase(const std::string& name, const mapset::RoadGraphDesc& desc, int costMode,
                               std::mt19937* rng, int queries) {
  auto c = std::make_unique<Case>();
  c->name = name;
  c->bytes = mapset::DeviceGraphBytes(desc);
  if (CheckDeviceGraph(c->bytes.data(), c->bytes.size(), &c->graph) != 0) return nullptr;
  c->options.costMode = costMode;
  c->attrs.resize(static_cast<std::size_t>(c->graph.edgeCount));
  c->boost = std::make_unique<BoostGraph>(static_cast<std::size_t>(c->graph.nodeCount));
  for (std::int32_t e = 0; e < c->graph.edgeCount; ++e) {
    const RouteEdge& edge = c->graph.edges[e];
    // Attributes are indexed by edge number, so they are filled in even for edges the options
    // forbid.
    RouteEdgeAttr& a = c->attrs[static_cast<std::size_t>(e)];
    for (int k = 0; k < 7; ++k) a.costs[k] = edge.costs[k];
    a.flags = edge.flags;
    a.changed = 0;
    a.trafficSlot = edge.trafficSlot;
    a.trafficLevel = 0;
    // Boost knows nothing of the edge flags, so forbidden edges are left out of its graph;
    // otherwise it could find routes that our search may not take.
    if (!EdgeAllowed(a.flags, c->options)) continue;
    // The weight comes from EdgeCost with the same options as the search, which makes the two
    // totals directly comparable.
    boost::add_edge(static_cast<std::size_t>(edge.fromNode), static_cast<std::size_t>(edge.toNode),
                    static_cast<std::int64_t>(EdgeCost(a.costs, 0, c->options)), *c->boost);
  }
  std::uniform_int_distribution<std::int32_t> node(0, c->graph.nodeCount - 1);
  // Start and finish may turn out equal; CheckAnswers expects no route for such a pair.
  for (int q = 0; q < queries; ++q) c->queries.push_back({node(*rng), node(*rng)});
  return c;
}

// Shared by main, which fills it, and RatioReporter, which reads it. The cases are held by
// pointer, so their addresses stay valid for the registered benchmarks even if the vector grows.
std::vector<std::unique_ptr<Case>>& Cases() {
  static std::vector<std::unique_ptr<Case>> cases;
  return cases;
}

// Carries no data: it only unwinds out of Boost's search, which offers no other way to stop early.
struct FinishReached {};

// Stops Boost's search when the finish is taken from its queue.
class StopAt : public boost::default_dijkstra_visitor {
 public:
  explicit StopAt(std::size_t finish) : finish_(finish) {}
  void examine_vertex(std::size_t v, const BoostGraph&) const {
    // With weights that are not negative, a vertex taken from the queue already has its final
    // distance, so nothing after this point could change the answer.
    if (v == finish_) throw FinishReached{};
  }

 private:
  std::size_t finish_;
};

// One iteration answers the whole set of queries, so the reported time is per set and not per
// query. CheckAnswers must have filled expected before this runs.
void BM_Route(benchmark::State& state, Case* c) {
  RouteResult result;
  for (auto _ : state) {
    for (std::size_t q = 0; q < c->queries.size(); ++q) {
      const int r = FindPath(c->graph, c->attrs.data(), c->options, c->queries[q].start, c->queries[q].finish, &result);
      benchmark::DoNotOptimize(r);
      // Only whether a route exists is compared here; costs were compared in CheckAnswers, outside
      // the timing.
      if ((r == 0) != (c->expected[q] >= 0)) state.SkipWithError("the search and Boost disagree");
    }
  }
  state.counters["queries"] = static_cast<double>(c->queries.size());
}

void BM_Boost(benchmark::State& state, Case* c) {
  const auto n = static_cast<std::size_t>(c->graph.nodeCount);
  // Allocated once, outside the timed loop. Boost still resets both maps for the whole graph at
  // the start of each search, and that is part of its time.
  std::vector<std::int64_t> distance(n);
  std::vector<std::size_t> predecessor(n);
  for (auto _ : state) {
    for (const Query& q : c->queries) {
      try {
        boost::dijkstra_shortest_paths(
            *c->boost, static_cast<std::size_t>(q.start),
            boost::distance_map(boost::make_iterator_property_map(distance.begin(), get(boost::vertex_index, *c->boost)))
                .predecessor_map(
                    boost::make_iterator_property_map(predecessor.begin(), get(boost::vertex_index, *c->boost)))
                .visitor(StopAt(static_cast<std::size_t>(q.finish))));
      } catch (const FinishReached&) {
      }
      benchmark::DoNotOptimize(distance[static_cast<std::size_t>(q.finish)]);
    }
  }
  state.counters["queries"] = static_cast<double>(c->queries.size());
}

// The expected answers: Boost's distances without stopping, against which
// our paths' costs are checked once.
bool CheckAnswers(Case* c) {
  const auto n = static_cast<std::size_t>(c->graph.nodeCount);
  std::vector<std::int64_t> distance(n);
  RouteResult result;
  for (const Query& q : c->queries) {
    boost::dijkstra_shortest_paths(
        *c->boost, static_cast<std::size_t>(q.start),
        boost::distance_map(boost::make_iterator_property_map(distance.begin(), get(boost::vertex_index, *c->boost))));
    const std::int64_t d = distance[static_cast<std::size_t>(q.finish)];
    // Boost leaves an unreached vertex at the largest 64-bit value, which the limit test turns
    // into "no route". A start equal to the finish counts as no route as well, although its
    // distance is 0.
    const bool reachable = q.start != q.finish && d < kCostLimit;
    c->expected.push_back(reachable ? d : -1);
    const int r = FindPath(c->graph, c->attrs.data(), c->options, q.start, q.finish, &result);
    if ((r == 0) != reachable) return false;
    if (r != 0) continue;
    // The cost is added up again from the returned path. Comparing costs rather than paths accepts
    // a different route of equal length.
    const std::int64_t cost = PathCost(c->graph, c->attrs.data(), c->options, result);
    if (cost != d) return false;
  }
  return true;
}

// Prints the usual console output and also remembers the times, so that the ratios can be worked
// out once both sides have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Averages and other aggregates are left out, as are failed runs. The key is the plain
      // registered name, such as "route/grid", without the minimum time suffix; with repetitions
      // the last one stays.
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    for (const auto& c : Cases()) {
      auto ours = times_.find("route/" + c->name);
      auto theirs = times_.find("boost/" + c->name);
      // A side may be missing, for instance when a command-line filter excluded it; that graph
      // then gets no ratio.
      if (ours == times_.end() || theirs == times_.end() || theirs->second <= 0) continue;
      // Both times are in milliseconds, so the unit cancels out: 30 against 60 prints 0.50.
      std::printf("%s (%d nodes, %d edges): ratio route/boost=%.2f\n", c->name.c_str(), c->graph.nodeCount,
                  c->graph.edgeCount, ours->second / theirs->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* env = std::getenv("FWR_BENCH_QUERIES");
  // atoi gives 0 for text that is not a number, so such a value, zero and negative numbers fall
  // back to 24.
  const int queries = env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 24;
  std::mt19937 rng(2026);
  // The grid, its queries, the town and its queries draw from one generator in this order. A
  // different number of queries therefore also changes the state from which the town is built.
  std::unique_ptr<Case> grid = MakeCase("grid", GridGraph(&rng), 0, &rng, queries);
  std::unique_ptr<Case> town = MakeCase("town", bench::TownGraph(&rng), 1, &rng, queries);
  if (grid == nullptr || town == nullptr) {
    std::fprintf(stderr, "a benchmark graph failed the device graph check\n");
    return 1;
  }
  Cases().push_back(std::move(grid));
  Cases().push_back(std::move(town));
  for (const auto& c : Cases()) {
    // Answers are checked before anything is timed, so a wrong search ends the program instead of
    // yielding a ratio.
    if (!CheckAnswers(c.get())) {
      std::fprintf(stderr, "%s: the search disagrees with Boost Graph\n", c->name.c_str());
      return 1;
    }
    // The prefixes "route/" and "boost/" must match those PrintRatios looks up, and both
    // benchmarks need the same time unit.
    benchmark::RegisterBenchmark(("route/" + c->name).c_str(), BM_Route, c.get())
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(("boost/" + c->name).c_str(), BM_Boost, c.get())
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
