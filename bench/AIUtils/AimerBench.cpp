// The aim computer's solve against a target it can reach (300 m, exit speed 100, the sample's
// gravity 9.81 down at 0.9, precision 0.5) as the baseline, and against one no shot of that weapon
// reaches (2,000 m): the search climbs in full steps to the elevation limit and gives up there, so
// the unreachable solve costs a few passes more, never the pass bound. The passes of each solve are
// counted beside the time (the passes that moved the elevation: the unreachable solve gives up on
// the pass after its last one).
#include <benchmark/benchmark.h>

#include "../BaselineRatioReporter.h"
#include "AIUtils/Aimer.h"

namespace {

using vosk::qv::ai::Aimer;
using vosk::zarn::Vec3;

// One solve of a fresh sample for the target at `distance` straight ahead at the muzzle's height.
bool solveAt(Aimer& aimer, float distance, float& now) {
    aimer.drag = 0.0f;
    aimer.inverseDrag = 0.0f;
    aimer.speed = 100.0f;
    aimer.gravity = -9.81f * 0.9f;
    now += 0.01f;
    aimer.addTargetSample(Vec3(0.0f, 0.0f, distance), Vec3(0.0f, 0.0f, 0.0f), now);
    Vec3 direction(0.0f, 0.0f, 0.0f), predicted(0.0f, 0.0f, 0.0f);
    float impact = 0.0f;
    return aimer.getFiringDirection(now, 0.5f, false, direction, predicted, &impact);
}

void solves(benchmark::State& state, float distance, bool reachable) {
    Aimer aimer;
    float now = 0.0f;
    if (solveAt(aimer, distance, now) != reachable) state.SkipWithError("the solve's answer is not the expected one");
    for (auto _ : state) {
        // The clock restarts now and then, so that the sample times stay exact in float.
        if (now > 1000.0f) aimer = Aimer(), now = 0.0f;
        benchmark::DoNotOptimize(solveAt(aimer, distance, now));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["passes"] = aimer.getLastPassCount();
}

void BM_Baseline_AimerTypicalTarget(benchmark::State& state) { solves(state, 300.0f, true); }
void BM_AimerUnreachableTarget(benchmark::State& state) { solves(state, 2000.0f, false); }

}  // namespace

BENCHMARK(BM_Baseline_AimerTypicalTarget);
BENCHMARK(BM_AimerUnreachableTarget);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
