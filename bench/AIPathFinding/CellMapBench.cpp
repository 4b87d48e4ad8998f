// Reading cell-map pixels at random valid positions beside a plain bit array of the same map in
// the same run (goal: at most 1.5 times the array), for a local map level of a 2048 and of a 4096
// grid; each pair is run several times in turn and the fastest runs are compared, so that a busy
// machine's slow moments weigh less. Beside them, without a goal, the floor of the layout: the
// same two loads (the cell's block, then the word) with the cell size and the map's width known
// at compile time. Then the heap a cell costs: a uniform cell sharing its special block
// (goal: one pointer) and a cell with its own block (goal: its 4 x words-per-cell bytes plus at
// most 16), for a local map level and for a two-bit area map.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"  // QuietChannels
#include "../BenchSmoke.h"
#include "../FastestRunReporter.h"
#include "AIPathFinding/Main/CellMap.h"

using vosk::qv::ai::CellMap;
using vosk::qv::ai::MapPos;

// The heap in use, counted as the C heap spends it: each block's usable size and its header.
static std::atomic<int64_t> gHeapBytes{0};

static int64_t heapCost(void* p) { return p != nullptr ? int64_t(malloc_usable_size(p) + sizeof(size_t)) : 0; }

[[gnu::noinline]] void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    gHeapBytes += heapCost(p);
    return p;
}
[[gnu::noinline]] void* operator new[](size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    gHeapBytes += heapCost(p);
    return p;
}
[[gnu::noinline]] void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    gHeapBytes -= heapCost(p);
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

const MapPos kWhole(0, 0, 0);

// A local map level of one bit a pixel over a square grid, a third of its pixels blocked, and the
// same pixels in a plain bit array (bit x + z * side).
struct Level {
    int sideLog;
    int side = 1 << sideLog;
    CellMap map{"Level", 0, 0, 6, sideLog, sideLog};
    std::vector<uint64_t> plain;
    std::vector<MapPos> positions;

    explicit Level(int log) : sideLog(log) {
        plain.assign(size_t(side) * size_t(side) / 64, 0);
        std::mt19937 random(7);
        map.unPack(kWhole, kWhole);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
                if (random() % 3 == 0 || (x < side / 2 && z < side / 2)) {
                    map.setPixel(MapPos(x, 0, z), 1);
                    const size_t bit = size_t(x) + size_t(z) * size_t(side);
                    plain[bit >> 6] |= uint64_t(1) << (bit & 63);
                }
        map.pack(kWhole, kWhole);  // the blocked quarter shares the all-set block
        for (int i = 0; i < 4096; ++i) positions.emplace_back(int(random() % side), 0, int(random() % side));
    }
    unsigned plainPixel(int x, int z) const {
        const size_t bit = size_t(x) + size_t(z) * size_t(side);
        return unsigned(plain[bit >> 6] >> (bit & 63)) & 1u;
    }
};

// The grid each pair of benchmarks runs on: its side log, or a small one in the smoke stage.
int sideLogOf(const benchmark::State& state) { return benchSize(int(state.range(0)), 7); }

const Level& level(int sideLog) {
    static std::map<int, std::unique_ptr<Level>> levels;
    std::unique_ptr<Level>& l = levels[sideLog];
    if (!l) l = std::make_unique<Level>(sideLog);
    MapPos::setSizeInBits(sideLog, 32, sideLog);
    return *l;
}

void BM_Baseline_PlainBitArray(benchmark::State& state) {
    const Level& l = level(sideLogOf(state));
    for (auto _ : state) {
        unsigned sum = 0;
        for (const MapPos& p : l.positions) sum += l.plainPixel(p.getX(), p.getZ());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(l.positions.size()));
}
void BM_CellMapGetPixel(benchmark::State& state) {
    const Level& l = level(sideLogOf(state));
    for (auto _ : state) {
        unsigned sum = 0;
        for (const MapPos& p : l.positions) sum += l.map.getPixel(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(l.positions.size()));
}
// The cell map's own blocks read with the shifts of a 64-step cell known at compile time: what
// the two dependent loads of the layout cost with no arithmetic to spare.
template <int kSideLog>
void twoLoadFloor(benchmark::State& state, const Level& l) {
    for (auto _ : state) {
        unsigned sum = 0;
        for (const MapPos& p : l.positions) {
            const uint32_t x = uint32_t(p.getX()), z = uint32_t(p.getZ());
            const uint32_t* cell = l.map.getCell(int((x >> 6) + ((z >> 6) << (kSideLog - 6))));
            const uint32_t bit = (x & 63u) + ((z & 63u) << 6);
            sum += (cell[bit >> 5] >> (bit & 31u)) & 1u;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(l.positions.size()));
}
void BM_TwoLoadFloor(benchmark::State& state) {
    const Level& l = level(sideLogOf(state));
    if (l.sideLog == 7)
        twoLoadFloor<7>(state, l);  // the smoke stage's grid
    else if (l.sideLog == 11)
        twoLoadFloor<11>(state, l);
    else
        twoLoadFloor<12>(state, l);
}
// Each pair is registered this many times, the baseline and the map in turn, so that a burst of
// other work on the machine slows both sides alike.
const int kRounds = benchSize(9, 1);

void registerPairs() {
    for (int round = 0; round < kRounds; ++round) {
        for (int sideLog : {11, 12}) {
            benchmark::RegisterBenchmark(("BM_Baseline_PlainBitArray/" + std::to_string(sideLog)).c_str(),
                                         BM_Baseline_PlainBitArray)
                ->Arg(sideLog);
            benchmark::RegisterBenchmark(("BM_CellMapGetPixel/" + std::to_string(sideLog)).c_str(), BM_CellMapGetPixel)
                ->Arg(sideLog);
            benchmark::RegisterBenchmark(("BM_TwoLoadFloor/" + std::to_string(sideLog)).c_str(), BM_TwoLoadFloor)
                ->Arg(sideLog);
        }
    }
}

bool answersAgree() {
    for (int sideLog : {benchSize(11, 7), benchSize(12, 7)}) {
        const Level& l = level(sideLog);
        for (const MapPos& p : l.positions)
            if (l.map.getPixel(p) != l.plainPixel(p.getX(), p.getZ())) {
                std::fprintf(stderr, "the cell map and the bit array differ at %d/%d\n", p.getX(), p.getZ());
                return false;
            }
    }
    return true;
}

// After the last run, the ratio of the fastest repetitions of each pair.
void printRatios(const FastestRunReporter& reporter) {
    for (const char* size : {"11", "12"}) {
        const double baseline = reporter.fastest(std::string("BM_Baseline_PlainBitArray/") + size + "/" + size);
        const double map = reporter.fastest(std::string("BM_CellMapGetPixel/") + size + "/" + size);
        const double floor = reporter.fastest(std::string("BM_TwoLoadFloor/") + size + "/" + size);
        if (baseline > 0)
            std::printf(
                "getPixel on a level of a 2^%d grid: %.2f ns a pixel against %.2f ns in a plain bit array, "
                "ratio %.2f (goal at most 1.5); the layout's two loads with compile-time shifts %.2f ns, "
                "ratio %.2f\n",
                benchSize(std::stoi(size), 7), map * 1e9 / 4096, baseline * 1e9 / 4096, map / baseline,
                floor * 1e9 / 4096, floor / baseline);
    }
}

// The heap a map of the given logs holds new (every cell uniform) and unpacked, per cell.
void printMemory(const char* what, int pixelLog, int bitsLog, int sizeLog) {
    const int64_t start = gHeapBytes;
    auto small = std::make_unique<CellMap>("Small", pixelLog, bitsLog, 6, sizeLog - 1, sizeLog - 1);
    const int64_t smallBytes = gHeapBytes - start;
    auto map = std::make_unique<CellMap>("Memory", pixelLog, bitsLog, 6, sizeLog, sizeLog);
    const int64_t newBytes = gHeapBytes - start - smallBytes;
    const int cells = map->getCellCount(), smallCells = small->getCellCount();
    map->unPack(kWhole, kWhole);
    const int64_t unpackedBytes = gHeapBytes - start - smallBytes;
    const double uniform = double(newBytes - smallBytes) / double(cells - smallCells);
    const double fixed = double(newBytes) - uniform * cells;
    const double ownBlock = double(unpackedBytes - newBytes) / cells + uniform;
    const int blockBytes = 4 * map->getWordsPerCell();
    std::printf(
        "%s, %d cells of %d words: a uniform cell %.2f bytes (goal 8, one pointer; the map's fixed part "
        "%.0f bytes), a cell of its own %.2f bytes = its %d bytes + %.2f (goal at most 16)\n",
        what, cells, map->getWordsPerCell(), uniform, fixed, ownBlock, blockBytes, ownBlock - blockBytes);
}

}  // namespace

int main(int argc, char** argv) {
    const int sizeLog = benchSize(12, 8);
    printMemory("Local map level (1 bit, pixel log 0)", 0, 0, sizeLog);
    printMemory("Area map (2 bits, pixel log 1)", 1, 1, sizeLog);
    QuietChannels quiet;
    registerPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !answersAgree()) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    return 0;
}
