// Strategic maps on the path-finding test terrain: building the whole map (areas, area map, links
// and the closing check) of a 1024 and a 2048 grid generated with levels 0 to 3, and 1,000
// strategic searches between random areas of the 1024 map. Times are printed; there is no goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../tests/AIPathFinding/TestTerrain.h"
#include "../BaselineRatioReporter.h"  // QuietChannels
#include "../BenchSmoke.h"
#include "../FastestRunReporter.h"
#include "AI/IAITimer.h"
#include "AIPathFinding/Main/AStar.h"
#include "AIPathFinding/Main/AStarStrategicSearch.h"
#include "AIPathFinding/Main/Brush.h"
#include "AIPathFinding/Main/LocalMap.h"
#include "AIPathFinding/Main/StrategicMap.h"
#include "AIPathFinding/Main/Vehicle.h"

using vosk::qv::ai::AStar;
using vosk::qv::ai::AStarStrategicSearch;
using vosk::qv::ai::Brush;
using vosk::qv::ai::LocalMap;
using vosk::qv::ai::MapPos;
using vosk::qv::ai::StrategicMap;
using vosk::qv::ai::Vehicle;

namespace {

// Logs of the grid side: 1 << 10 is 1024 and 1 << 11 is 2048. They go into the benchmark names and
// arguments at full size even in the smoke stage, where sideLogOf maps both to 9, a 512 grid.
constexpr int kSizeLogs[2] = {10, 11};
const int kSearches = benchSize(1000, 50);

// The smoke stage takes the smallest grid whose local map has all four levels.
int sideLogOf(int full) { return benchSize(full, 9); }

// Game time stands still at zero; the update time alone runs, in seconds from a monotonic clock,
// so a change of the system time cannot make it jump.
class SteadyTimer final : public vosk::qv::ai::IAITimer {
public:
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 0.0f; }
    double getUpdateTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

// Built on the first call and kept until the program ends; main makes that call before any case
// exists and drops the pointer.
SteadyTimer* steadyTimer() {
    static SteadyTimer t;
    return &t;
}

// The local map of a grid on the test terrain, flooded from a spawn point on the plain and one
// on the hill, its vehicle (search levels 0 to 3) and the vehicle's strategic map.
struct StrategicCase {
    // The initialisers rely on the declaration order of the members: side must be set before
    // terrain is built from it.
    explicit StrategicCase(int log) : sideLog(log), side(1 << log), terrain(float(side)) {
        // The grid settings of MapPos are static, so they must fit this side before the maps below
        // are built.
        useGrid();
        local = std::make_unique<LocalMap>("Tank", &terrain, false, 1.0f, 30.0f, 0, 3, log, log);
        std::list<vosk::zarn::Vec2> spawns = {{float(side) * 0.6f, float(side) * 0.2f},
                                              {terrain.hillX(), terrain.hillZ()}};
        Brush brush(3, 3);
        for (unsigned v = 0; v < 3; ++v)
            for (unsigned u = 0; u < 3; ++u) brush.set(u, v);
        float clip[2] = {0.4f, 1.5f};
        // Pass mask 0x03 runs both the landscape and the flooding; 0x01 would leave the landscape
        // alone.
        local->update(MapPos(), MapPos(), brush, spawns, clip, 2, 0, 0x03, false);
        vehicle = std::make_unique<Vehicle>(local.get(), 0, 0, nullptr);
        map = std::make_unique<StrategicMap>("Tank", vehicle.get(), log, log);
        vehicle->setStrategicMap(map.get());
    }
    void useGrid() const {
        MapPos::setSizeInBits(sideLog, 32, sideLog);
        MapPos::setScale(1, 1, 1);
    }
    void update() { map->update(MapPos(0, 0, 0), MapPos(0, 0, 0)); }

    // Local map, vehicle and strategic map are linked by raw pointers into this object.
    // Destruction runs in reverse order of declaration, so each goes before what it was built on;
    // keep this order.
    int sideLog, side;
    korrin_test::PathTestTerrain terrain;
    std::unique_ptr<LocalMap> local;
    std::unique_ptr<Vehicle> vehicle;
    std::unique_ptr<StrategicMap> map;
};

StrategicCase& strategicCase(int log) {
    static std::map<int, std::unique_ptr<StrategicCase>> cases;
    std::unique_ptr<StrategicCase>& c = cases[log];
    if (!c) c = std::make_unique<StrategicCase>(log);
    // Repeated on every call, not just after building: a case of another side may have changed the
    // shared MapPos settings since.
    c->useGrid();
    return *c;
}

// The case is fetched before the timed loop, so generating the local map is not measured. Every
// iteration updates the same strategic map again.
void BM_StrategicMapUpdate(benchmark::State& state) {
    StrategicCase& c = strategicCase(sideLogOf(int(state.range(0))));
    for (auto _ : state) c.update();
    state.SetItemsProcessed(int64_t(state.iterations()) * c.map->getCellCount());
}

// Start and goal areas drawn from every area in use, the same pairs on every run.
struct SearchPairs {
    std::vector<std::pair<MapPos, MapPos>> pairs;
    // Successful searches of the latest iteration, not a sum over the run.
    int found = 0;
};

// The pairs are kept from the first call that finds areas; later calls ignore their argument, so
// every caller must pass the same case.
SearchPairs& searchPairs(StrategicCase& c) {
    static SearchPairs s;
    if (!s.pairs.empty()) return s;
    // The search benchmark can be run by itself through a filter, so the areas must be built here
    // first.
    c.update();
    std::vector<MapPos> areas;
    for (int z = 0; z < c.side; z += StrategicMap::kCellSize)
        for (int x = 0; x < c.side; x += StrategicMap::kCellSize)
            for (int a = 0; a < StrategicMap::kMaxAreas; ++a)
                if (c.map->isUsed(MapPos(x, 0, z), a))
                    areas.emplace_back(c.map->getPositionX(MapPos(x, 0, z), a), a,
                                       c.map->getPositionZ(MapPos(x, 0, z), a));
    std::mt19937 random(225);
    // With no areas, size() - 1 would wrap to a huge number; the range 0 to 0 stays valid and the
    // loop below draws nothing.
    std::uniform_int_distribution<size_t> pick(0, areas.empty() ? 0 : areas.size() - 1);
    // Both ends are drawn independently, so a pair may start and end in the same area.
    for (int i = 0; i < kSearches && !areas.empty(); ++i)
        s.pairs.emplace_back(areas[pick(random)], areas[pick(random)]);
    return s;
}

void BM_StrategicSearches(benchmark::State& state) {
    StrategicCase& c = strategicCase(sideLogOf(kSizeLogs[0]));
    SearchPairs& s = searchPairs(c);
    AStarStrategicSearch kind;
    AStar engine;
    for (auto _ : state) {
        s.found = 0;
        for (const auto& [start, goal] : s.pairs) {
            // The search object and the engine are reused for all pairs, so each pair is set up
            // anew before its search.
            kind.init(c.vehicle.get(), start, goal, 0.0f, MapPos(0, 0, 0), MapPos(0, 0, 0));
            s.found += engine.search(&kind) ? 1 : 0;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.pairs.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QuietChannels quiet;
    steadyTimer();
    for (int log : kSizeLogs) {
        if (benchSmoke() && log != kSizeLogs[0]) continue;  // both would be the smallest grid
        benchmark::RegisterBenchmark(("BM_StrategicMapUpdate/" + std::to_string(1 << log)).c_str(),
                                     BM_StrategicMapUpdate)
            ->Arg(log)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(benchSize(3, 1));
    }
    benchmark::RegisterBenchmark("BM_StrategicSearches", BM_StrategicSearches)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int log : kSizeLogs) {
        if (benchSmoke() && log != kSizeLogs[0]) continue;
        const int side = 1 << sideLogOf(log);
        // The key must equal the full name the library reports, with argument and iteration count:
        // BM_StrategicMapUpdate/1024/10/iterations:3, or iterations:1 in the smoke stage.
        const double seconds = reporter.fastest("BM_StrategicMapUpdate/" + std::to_string(1 << log) + "/" +
                                                std::to_string(log) + "/iterations:" + std::to_string(benchSize(3, 1)));
        std::printf("strategic map of a %d grid (%d cells): update %.1f ms\n", side,
                    strategicCase(sideLogOf(log)).map->getCellCount(), seconds * 1e3);
    }
    const SearchPairs& s = searchPairs(strategicCase(sideLogOf(kSizeLogs[0])));
    const double searches = reporter.fastest("BM_StrategicSearches");
    // One iteration runs all pairs, so its time is divided by their number: 0.05 s for 1000 pairs
    // gives 50 us a search. The check also prevents a division by zero.
    if (!s.pairs.empty())
        std::printf("%zu strategic searches between random areas of the %d grid: %.2f ms, %.1f us a search, %d found\n",
                    s.pairs.size(), 1 << sideLogOf(kSizeLogs[0]), searches * 1e3,
                    searches * 1e6 / double(s.pairs.size()), s.found);
    return 0;
}
