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
    std::string Baseline;  // empty: compare with BudgetMs instead
    double Goal = 0;       // the ratio to stay under; 0 for none
    double BudgetMs = 0;   // a fixed time, such as one frame at 60 Hz
};

class TPairReporter : public benchmark::ConsoleReporter {
public:
    explicit TPairReporter(std::vector<TBenchPair> pairs) : Pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Whether a benchmark stopped with an error (SkipWithError).
    bool AnyError() const { return AnyError_; }

private:
    void PrintRatio(const TBenchPair& pair, double measuredNs, double baselineNs, const std::string& baselineName);

    std::vector<TBenchPair> Pairs_;
    std::map<std::string, double> Medians_;  // real time in ns, by benchmark name
    bool AnyError_ = false;
    bool Header_ = false;
};

// Runs the benchmarks chosen on the command line with a TPairReporter. Returns main's
// result: 1 for an unknown argument or a benchmark that stopped with an error.
int RunWithPairs(int argc, char** argv, std::vector<TBenchPair> pairs);

}  // namespace bmf::bench
