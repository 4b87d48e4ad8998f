#pragma once
// Console output of a benchmark run that also keeps, per benchmark name, its fastest repetition in
// seconds: benchmarks registered several times in turn with their baseline are compared by their
// fastest runs, so that a busy machine's slow moments weigh less.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FastestRunReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            double& fastest = mFastest[run.benchmark_name()];
            if (fastest == 0 || seconds < fastest) fastest = seconds;
        }
    }
    // 0 for a name that did not run.
    double fastest(const std::string& name) const {
        const auto found = mFastest.find(name);
        return found != mFastest.end() ? found->second : 0.0;
    }

private:
    std::map<std::string, double> mFastest;
};
