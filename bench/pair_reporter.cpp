/*
 * Collects one real time per benchmark while runs are being reported, then prints the ratios once
 * everything has ended. ReportRuns fills the map of times, Finalize looks up both sides of each
 * pair in it and hands them to PrintRatio. RunWithPairs drives the whole run and turns an error
 * that the reporter noted into the exit status.
 */
#include "pair_reporter.h"

#include <cstdio>

namespace bmf::bench {

void TPairReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) {
            AnyError_ = true;
            continue;
        }
        // The function name leaves out suffixes such as "/real_time", so it matches the plain
        // names held in the pairs.
        const std::string& name = run.run_name.function_name;
        // A single run stands for itself until a median of repetitions replaces it.
        if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : !Medians_.contains(name)) {
            // The time comes in the run's own unit: 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2.5e6 ns.
            Medians_[name] = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void TPairReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const TBenchPair& pair : Pairs_) {
        const auto measured = Medians_.find(pair.Measured);
        // A benchmark that was filtered out or gave no time has no entry, so its pair prints
        // nothing.
        if (measured == Medians_.end()) continue;
        if (pair.Baseline.empty()) {
            char budget[32];
            std::snprintf(budget, sizeof budget, "%.1f ms", pair.BudgetMs);
            PrintRatio(pair, measured->second, pair.BudgetMs * 1e6, budget);
        } else if (const auto baseline = Medians_.find(pair.Baseline); baseline != Medians_.end()) {
            PrintRatio(pair, measured->second, baseline->second, pair.Baseline);
        }
    }
    std::fflush(stdout);
}

void TPairReporter::PrintRatio(const TBenchPair& pair, double measuredNs, double baselineNs,
                               const std::string& baselineName) {
    if (baselineNs <= 0) return;
    if (!Header_) std::printf("\nRatios of median real times:\n");
    Header_ = true;
    const double ratio = measuredNs / baselineNs;
    std::printf("  %-24s / %-28s %6.2f", pair.Measured.c_str(), baselineName.c_str(), ratio);
    if (pair.Goal > 0) std::printf("  (goal <= %g: %s)", pair.Goal, ratio <= pair.Goal ? "met" : "missed");
    std::printf("\n");
}

int RunWithPairs(int argc, char** argv, std::vector<TBenchPair> pairs) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is unknown.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TPairReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.AnyError() ? 1 : 0;
}

}  // namespace bmf::bench
