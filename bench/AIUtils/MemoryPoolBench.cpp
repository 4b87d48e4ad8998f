// The AI's pool of equal-sized blocks against the C library's allocator: 64 records of 64 bytes
// made and released in a loop, glibc's malloc and free first, then the pool once its chunk exists.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../BaselineRatioReporter.h"
#include "AIUtils/MemoryPool.h"

namespace {

constexpr int kRecords = 64;
constexpr unsigned kSize = 64;

void BM_Baseline_Malloc(benchmark::State& state) {
    void* records[kRecords];
    for (auto _ : state) {
        for (void*& r : records) r = std::malloc(kSize);
        benchmark::DoNotOptimize(records);
        for (void* r : records) std::free(r);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_AIMemoryPool(benchmark::State& state) {
    vosk::qv::ai::MemoryPool pool(kSize, 64);
    void* records[kRecords];
    // Warm: the one chunk is taken before the timing starts.
    for (void*& r : records) r = pool.allocate(kSize);
    for (void* r : records) pool.release(r, kSize);
    for (auto _ : state) {
        for (void*& r : records) r = pool.allocate(kSize);
        benchmark::DoNotOptimize(records);
        for (void* r : records) pool.release(r, kSize);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["chunks"] = pool.getChunkCount();
}

}  // namespace

BENCHMARK(BM_Baseline_Malloc);
BENCHMARK(BM_AIMemoryPool);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
