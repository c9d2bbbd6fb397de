#include "pair_reporter.h"

#include <cstdio>

namespace bmf::bench {

void TPairReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const std::string& name = run.run_name.function_name;
        // A single run stands for itself until a median of repetitions replaces it.
        if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !Medians_.contains(name)) {
            Medians_[name] = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void TPairReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const TBenchPair& pair : Pairs_) {
        const auto measured = Medians_.find(pair.Measured);
        const auto baseline = Medians_.find(pair.Baseline);
        if (measured == Medians_.end() || baseline == Medians_.end() || baseline->second <= 0) continue;
        if (!header) std::printf("\nRatios of median real times:\n");
        header = true;
        const double ratio = measured->second / baseline->second;
        std::printf("  %-24s / %-28s %6.2f", pair.Measured.c_str(), pair.Baseline.c_str(), ratio);
        if (pair.Goal > 0) std::printf("  (goal <= %.1f: %s)", pair.Goal, ratio <= pair.Goal ? "met" : "missed");
        std::printf("\n");
    }
    std::fflush(stdout);
}

int RunWithPairs(int argc, char** argv, std::vector<TBenchPair> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TPairReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bmf::bench
