// A console reporter that keeps the real time of every repetition of each
// benchmark, so that ratios between benchmarks of one run can be taken from
// medians rather than from the last repetition.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration) {
        times_[r.run_name.str()].push_back(r.GetAdjustedRealTime());
      } else if (r.aggregate_name == "median") {
        medians_[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
  }

  // The median real time of each benchmark by its name, in the unit it
  // reports in: of the repetitions seen, or the median the library gave
  // when only aggregates were reported.
  std::map<std::string, double> Medians() const {
    std::map<std::string, double> out = medians_;
    for (auto [name, v] : times_) {
      if (out.count(name) != 0 || v.empty()) continue;
      std::sort(v.begin(), v.end());
      const std::size_t n = v.size();
      out[name] = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    return out;
  }

 private:
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace bench
