// Sentences per second of the NMEA parser over the ten receivers' logs of
// its tests, concatenated up to growing sizes, beside the floor any parser
// pays: one pass over the same bytes that finds each sentence and checks its
// checksum. Bytes per second of both and their ratio are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gps/nmea_parser.h"

namespace {

const char* const kLogs[] = {
    "GPSmap-76S.log",  "bt451.log",   "bu353-glonass.log", "ch-4711.log",     "firefly-II.log",
    "garmin17n.log",   "garmin48.log", "gp-320fw-2019-04-07-coldboot.log", "haicom-305N.log", "magellan315.log",
};

constexpr int kSizes[] = {64, 1024, 8192};

// The receivers' bytes of every log (without the "#" note lines), once.
const std::string& OneRound() {
  static const std::string bytes = [] {
    std::string out;
    for (const char* name : kLogs) {
      std::ifstream in(std::string(FWR_NMEA_LOGS) + "/" + name, std::ios::binary);
      const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::size_t at = 0;
      while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        end = end == std::string::npos ? log.size() : end + 1;
        if (log[at] != '#') out.append(log, at, end - at);
        at = end;
      }
    }
    return out;
  }();
  return bytes;
}

// The logs repeated up to at least kilobytes KB.
const std::string& Input(int kilobytes) {
  static std::map<int, std::string> inputs;
  std::string& s = inputs[kilobytes];
  while (s.size() < static_cast<std::size_t>(kilobytes) * 1024) s += OneRound();
  return s;
}

// The floor: each "$" to line feed, its exclusive-or against the two hex
// digits after "*".
int CheckedSentences(const std::string& bytes) {
  int good = 0;
  bool inLine = false;
  bool inSum = false;
  unsigned sum = 0;
  unsigned given = 0;
  int digits = 0;
  for (unsigned char c : bytes) {
    if (c == '$') {
      inLine = true;
      inSum = false;
      sum = 0;
      given = 0;
      digits = 0;
    } else if (!inLine) {
      continue;
    } else if (c == '\n' || c == '\r') {
      if (inSum && digits == 2 && given == sum) ++good;
      inLine = false;
    } else if (inSum) {
      const int v = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1);
      if (v < 0 || ++digits > 2) {
        inLine = false;
      } else {
        given = given * 16 + static_cast<unsigned>(v);
      }
    } else if (c == '*') {
      inSum = true;
    } else {
      sum ^= c;
    }
  }
  return good;
}

void Parse(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  NmeaCounts counts;
  for (auto _ : state) {
    NmeaParser parser;
    for (unsigned char c : bytes) parser.FeedByte(c);
    counts = parser.GetCounts();
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(counts.ChecksumOk), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["parsed/s"] =
      benchmark::Counter(static_cast<double>(counts.Accepted), benchmark::Counter::kIsIterationInvariantRate);
}

void Floor(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  int good = 0;
  for (auto _ : state) {
    good = CheckedSentences(bytes);
    benchmark::DoNotOptimize(good);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["sentences/s"] =
      benchmark::Counter(static_cast<double>(good), benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps the bytes per second of every run, to print both and the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Each run's rate, or the median of its repetitions when there are some.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) rates_[r.run_name.str()] = it->second.value;
    }
  }
  void PrintRatios() const {
    std::printf("\nbytes per second of the parse and of the floor, and their ratio (goal: at least 0.25)\n");
    for (int kb : kSizes) {
      auto parse = rates_.find("Parse/" + std::to_string(kb));
      auto floor = rates_.find("Floor/" + std::to_string(kb));
      if (parse == rates_.end() || floor == rates_.end() || floor->second <= 0) continue;
      std::printf("  %5d KB  parse %7.1f MB/s  floor %7.1f MB/s  ratio parse/floor=%.3f\n", kb, parse->second / 1e6,
                  floor->second / 1e6, parse->second / floor->second);
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int kb : kSizes) {
    benchmark::RegisterBenchmark("Parse", Parse)->Arg(kb)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Floor", Floor)->Arg(kb)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
