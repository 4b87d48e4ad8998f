// The global allocator's size classes against the system heap, in the same run.
// Prints, for each pattern, the pools' time per iteration divided by malloc's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/GlobalAllocator.h"
#include "../../BenchSmoke.h"

using namespace vosk::zarn;

namespace {

constexpr int kBlocks = 1024;
// Turns of each pattern (one in the smoke stage), each measured for at least kMinSeconds.
const int kTurns = benchSize(9, 1);
const double kMinSeconds = benchSize(0.2, 0.001);

struct SystemHeap {
    static void* take(size_t size) { return std::malloc(size); }
    static void give(void* p) { std::free(p); }
};

struct Pools {
    static void* take(size_t size) { return globalNew(size); }
    static void give(void* p) { globalDelete(p); }
};

// Sizes spread over a range by a fixed pseudo-random walk, the same for both allocators.
std::vector<size_t> sizes(size_t lo, size_t hi) {
    std::vector<size_t> out(kBlocks);
    uint32_t x = 12345;
    for (size_t& s : out) {
        x = x * 1103515245u + 12345u;
        s = lo + (x >> 8) % (hi - lo + 1);
    }
    return out;
}

enum class Order { Lifo, Fifo };

template <class A>
void run(benchmark::State& state, size_t lo, size_t hi, Order order) {
    std::vector<size_t> wanted = sizes(lo, hi);
    std::vector<void*> blocks(kBlocks);
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            blocks[i] = A::take(wanted[i]);
            *static_cast<char*>(blocks[i]) = 1;
        }
        benchmark::DoNotOptimize(blocks.data());
        if (order == Order::Lifo) {
            for (int i = kBlocks - 1; i >= 0; --i) A::give(blocks[i]);
        } else {
            for (int i = 0; i < kBlocks; ++i) A::give(blocks[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

struct Pattern {
    const char* name;
    size_t lo, hi;
    Order order;
};

const Pattern kPatterns[] = {
    {"small_1_256_lifo", 1, 256, Order::Lifo},
    {"small_1_256_fifo", 1, 256, Order::Fifo},
    {"tiny_1_32_lifo", 1, 32, Order::Lifo},
    {"large_257_16384_lifo", 257, 16384, Order::Lifo},
    {"large_257_16384_fifo", 257, 16384, Order::Fifo},
};

// Keeps each benchmark's fastest turn beside the console output: other work on a shared machine
// only ever adds time, so the fastest turn is the steadiest figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            auto [it, fresh] = times.emplace(r.run_name.function_name, r.GetAdjustedRealTime());
            if (!fresh) it->second = std::min(it->second, r.GetAdjustedRealTime());
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The heap keeps what is freed instead of handing the top back to the system after every
    // round: otherwise the large patterns time the kernel's page faults (the same for both, and
    // varying with the machine's load) rather than the allocators.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    initMemoryChunks();
    // The two allocators take turns, so that both meet the same load of the machine.
    for (const Pattern& p : kPatterns) {
        for (int i = 0; i < kTurns; ++i) {
            benchmark::RegisterBenchmark((std::string(p.name) + "/malloc").c_str(), [p](benchmark::State& s) {
                run<SystemHeap>(s, p.lo, p.hi, p.order);
            })->MinTime(kMinSeconds);
            benchmark::RegisterBenchmark((std::string(p.name) + "/pools").c_str(), [p](benchmark::State& s) {
                run<Pools>(s, p.lo, p.hi, p.order);
            })->MinTime(kMinSeconds);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\npools time / malloc time, fastest of %d turns each (below 1: the pools are faster)\n", kTurns);
    for (const Pattern& p : kPatterns) {
        auto m = reporter.times.find(std::string(p.name) + "/malloc");
        auto q = reporter.times.find(std::string(p.name) + "/pools");
        if (m == reporter.times.end() || q == reporter.times.end() || m->second <= 0) continue;
        std::printf("%-24s %6.2f\n", p.name, q->second / m->second);
    }
    return 0;
}
