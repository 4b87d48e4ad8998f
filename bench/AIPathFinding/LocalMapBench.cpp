// Local map generation on the path-finding test terrain: a whole generation (landscape and
// flooding, levels 0 to 3) of a 1024 and a 2048 grid; and the flooding pass beside a plain
// breadth-first flood over a byte array of the same level in the same run (goal: at most 2 times
// the plain flood), each pair run several times in turn and compared by the fastest runs, with
// the flood's peak queue (goal: at most one entry per pixel).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/AIPathFinding/TestTerrain.h"
#include "../BaselineRatioReporter.h"  // QuietChannels
#include "../BenchSmoke.h"
#include "../FastestRunReporter.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/Main/LocalMap.h"

using vosk::qv::ai::Brush;
using vosk::qv::ai::CellMap;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::MapPos;
using vosk::zarn::Vec2;

namespace {

constexpr int kSizeLogs[2] = {10, 11};

int sideLogOf(int full) { return benchSize(full, 8); }

// The grid of the side, the terrain over it, a spawn point on the plain and one on the hill's
// top (each reaches a region of its own).
struct Ground {
    explicit Ground(int log) : sideLog(log), side(1 << log), terrain(float(side)) {
        spawns.emplace_back(float(side) * 0.6f, float(side) * 0.2f);
        spawns.emplace_back(terrain.hillX(), terrain.hillZ());
    }
    void useGrid() const {
        MapPos::setSizeInBits(sideLog, 32, sideLog);
        MapPos::setScale(1, 1, 1);
    }
    int sideLog, side;
    korrin_test::PathTestTerrain terrain;
    std::list<Vec2> spawns;
};

Brush squareBrush(unsigned side) {
    Brush brush(side, side);
    for (unsigned v = 0; v < side; ++v)
        for (unsigned u = 0; u < side; ++u) brush.set(u, v);
    return brush;
}

std::unique_ptr<LocalMap> generate(const Ground& ground, unsigned passes) {
    ground.useGrid();
    auto map = std::make_unique<LocalMap>("Tank", const_cast<korrin_test::PathTestTerrain*>(&ground.terrain), false,
                                          1.0f, 30.0f, 0, 3, ground.sideLog, ground.sideLog);
    float clip[2] = {0.4f, 1.5f};
    map->update(MapPos(), MapPos(), squareBrush(3), ground.spawns, clip, 2, 0, passes, false);
    return map;
}

// The same flood over bytes: 1 blocked, a visited byte a pixel, each pixel queued once.
struct PlainFlood {
    int side;
    std::vector<uint8_t> blocked, visited;
    std::vector<uint32_t> queue;
    size_t peak = 0;

    void run(const std::list<Vec2>& spawns) {
        const uint32_t w = uint32_t(side);
        visited.assign(blocked.size(), 0);
        auto reach = [&](uint32_t i) {
            if (visited[i] || blocked[i]) return;
            visited[i] = 1;
            queue.push_back(i);
        };
        for (const Vec2& s : spawns) {
            queue.clear();
            reach(uint32_t(s.x) + uint32_t(s.y) * w);
            for (size_t front = 0; front < queue.size(); ++front) {
                peak = std::max(peak, queue.size() - front);
                const uint32_t i = queue[front], x = i % w, z = i / w;
                if (x > 0) reach(i - 1);
                if (x + 1 < w) reach(i + 1);
                if (z > 0) reach(i - w);
                if (z + 1 < w) reach(i + w);
            }
        }
        for (size_t i = 0; i < blocked.size(); ++i)
            if (!visited[i]) blocked[i] = 1;
    }
};

// Per grid: the terrain, a map with the landscape only (flooded again and again: each flood
// visits the same pixels) and the plain copy of its level 0.
struct FloodCase {
    explicit FloodCase(int log) : ground(log), map(generate(ground, 0x01)) {
        plain.side = ground.side;
        const CellMap* level0 = map->getLevelMap(0);
        for (int z = 0; z < ground.side; ++z)
            for (int x = 0; x < ground.side; ++x) plain.blocked.push_back(uint8_t(level0->getPixel(x, z)));
    }
    Ground ground;
    std::unique_ptr<LocalMap> map;
    PlainFlood plain;
};

FloodCase& floodCase(int log) {
    static std::map<int, std::unique_ptr<FloodCase>> cases;
    std::unique_ptr<FloodCase>& c = cases[log];
    if (!c) c = std::make_unique<FloodCase>(log);
    c->ground.useGrid();
    return *c;
}

void BM_GenerateLocalMap(benchmark::State& state) {
    const Ground ground(sideLogOf(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(generate(ground, 0x03));
    state.SetItemsProcessed(int64_t(state.iterations()) * ground.side * ground.side);
}

void BM_Baseline_PlainFlood(benchmark::State& state) {
    FloodCase& c = floodCase(sideLogOf(int(state.range(0))));
    for (auto _ : state) c.plain.run(c.ground.spawns);
    state.SetItemsProcessed(int64_t(state.iterations()) * c.ground.side * c.ground.side);
}

void BM_LocalMapFlood(benchmark::State& state) {
    FloodCase& c = floodCase(sideLogOf(int(state.range(0))));
    for (auto _ : state) c.map->floodLevelZeroMap(c.ground.spawns);
    state.SetItemsProcessed(int64_t(state.iterations()) * c.ground.side * c.ground.side);
}

const int kRounds = benchSize(7, 1);

void registerBenchmarks() {
    for (int log : kSizeLogs)
        benchmark::RegisterBenchmark(("BM_GenerateLocalMap/" + std::to_string(1 << log)).c_str(), BM_GenerateLocalMap)
            ->Arg(log)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(benchSize(3, 1));
    for (int round = 0; round < kRounds; ++round)
        for (int log : kSizeLogs) {
            benchmark::RegisterBenchmark(("BM_Baseline_PlainFlood/" + std::to_string(log)).c_str(),
                                         BM_Baseline_PlainFlood)
                ->Arg(log)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_LocalMapFlood/" + std::to_string(log)).c_str(), BM_LocalMapFlood)
                ->Arg(log)
                ->Unit(benchmark::kMillisecond);
        }
}

// Both floods block the same pixels.
bool floodsAgree() {
    for (int full : kSizeLogs) {
        FloodCase& c = floodCase(sideLogOf(full));
        c.map->floodLevelZeroMap(c.ground.spawns);
        c.plain.run(c.ground.spawns);
        const CellMap* level0 = c.map->getLevelMap(0);
        for (int z = 0; z < c.ground.side; ++z)
            for (int x = 0; x < c.ground.side; ++x)
                if (level0->getPixel(x, z) != c.plain.blocked[size_t(x) + size_t(z) * size_t(c.ground.side)]) {
                    std::fprintf(stderr, "the floods differ at %d/%d\n", x, z);
                    return false;
                }
    }
    return true;
}

void printRatios(const FastestRunReporter& reporter) {
    for (int full : kSizeLogs) {
        const std::string log = std::to_string(full);
        const double baseline = reporter.fastest("BM_Baseline_PlainFlood/" + log + "/" + log);
        const double flood = reporter.fastest("BM_LocalMapFlood/" + log + "/" + log);
        FloodCase& c = floodCase(sideLogOf(full));
        const double pixels = double(c.ground.side) * c.ground.side;
        if (baseline > 0)
            std::printf(
                "flooding a %d grid: %.2f ms against %.2f ms for a plain flood over bytes, ratio %.2f (goal "
                "at most 2); peak queue %zu entries for %.0f pixels, %.3f an entry a pixel (goal at most 1)\n",
                c.ground.side, flood * 1e3, baseline * 1e3, flood / baseline, c.map->getFloodPeakQueue(), pixels,
                double(c.map->getFloodPeakQueue()) / pixels);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv) || !floodsAgree()) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    return 0;
}
