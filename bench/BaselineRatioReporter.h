#pragma once
// Console output of a benchmark run with, after each benchmark, its time divided by the time of
// the latest benchmark whose name holds "Baseline" (registered just before it).
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"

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

// Sends the channel output of the code under measure nowhere while it lives: a benchmark's output
// is its figures, not the debug and log lines of every object it makes.
class QuietChannels {
public:
    QuietChannels() : mPrevious(&vosk::zarn::channelStream()) { vosk::zarn::setChannelStream(&mDiscard); }
    ~QuietChannels() { vosk::zarn::setChannelStream(mPrevious); }
    QuietChannels(const QuietChannels&) = delete;
    QuietChannels& operator=(const QuietChannels&) = delete;

private:
    std::ostream* mPrevious;
    std::ostream mDiscard{nullptr};
};

// Runs the registered benchmarks with the ratio reporter, channel output discarded. With a check,
// unknown arguments are refused and both sides of each pair must first give the same answers, or
// nothing is timed.
inline int runBenchmarksWithRatios(int argc, char** argv, bool (*answersAgree)() = nullptr) {
    QuietChannels quiet;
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
