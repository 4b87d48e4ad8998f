#pragma once
// Console output of a benchmark run with, after each benchmark, its time divided by the time of
// the latest benchmark whose name holds "Baseline" (registered just before it).
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <vector>

class BaselineRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // In seconds, so that benchmarks reported in different units compare.
            double perIteration = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name().find("Baseline") != std::string::npos)
                mBaseline = perIteration;
            else if (mBaseline > 0)
                GetOutputStream() << "  ratio to baseline: " << perIteration / mBaseline << "\n";
        }
    }

private:
    double mBaseline = 0;
};

// Runs the registered benchmarks with the ratio reporter. With a check, unknown arguments are
// refused and both sides of each pair must first give the same answers, or nothing is timed.
inline int runBenchmarksWithRatios(int argc, char** argv, bool (*answersAgree)() = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (answersAgree) {
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        if (!answersAgree()) return 1;
    }
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
