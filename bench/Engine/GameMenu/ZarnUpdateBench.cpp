// The server's menu frame: ZarnSystem::update(1/30) with no start node and four zeroed input
// records (the key repeat looks at all fifteen watched actions of each), against the framework's
// System::update(1/30) alone, in the same run. Prints the engine system's time divided by the
// framework's.
#include <benchmark/benchmark.h>

#include "Engine/GameMenu/ZarnSystem.h"
#include "menuframework/System.h"
#include "../../BaselineRatioReporter.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

void BM_Baseline_FrameworkSystemUpdate(benchmark::State& state) {
    vosk::mosk::System system(800, 600);
    system.init();
    for (auto _ : state) benchmark::DoNotOptimize(system.update(kFrame));
    system.exit();
}

void BM_ZarnSystemUpdate(benchmark::State& state) {
    vosk::zarn::menu::ZarnSystem system(800, 600);
    system.init();
    for (int input = 0; input < vosk::zarn::menu::ZarnSystem::kInputs; ++input) system.clearGameInput(input);
    for (auto _ : state) benchmark::DoNotOptimize(system.update(kFrame));
    system.exit();
}

}  // namespace

BENCHMARK(BM_Baseline_FrameworkSystemUpdate);
BENCHMARK(BM_ZarnSystemUpdate);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
