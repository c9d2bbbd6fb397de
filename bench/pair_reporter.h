// A console reporter that also prints, after the run, each measured job's time as a ratio
// of its baseline's, from the medians when repetitions were asked for.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bmf::bench {

struct TBenchPair {
    std::string Measured;
    std::string Baseline;
    double Goal = 0;  // the ratio to stay under; 0 for none
};

class TPairReporter : public benchmark::ConsoleReporter {
public:
    explicit TPairReporter(std::vector<TBenchPair> pairs) : Pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<TBenchPair> Pairs_;
    std::map<std::string, double> Medians_;  // real time in ns, by benchmark name
};

// Runs the benchmarks chosen on the command line with a TPairReporter; returns main's result.
int RunWithPairs(int argc, char** argv, std::vector<TBenchPair> pairs);

}  // namespace bmf::bench
