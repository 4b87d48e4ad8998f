// Choosing the point a bot steers at over a buffered route: getNewIntermediatePathPos beside a
// plain loop of the very line traces it makes, in the same run. Over a 20-point route whose points
// but the first lie behind a wall every candidate is traced (the ratio to the loop is the cost of
// the choice around its traces; goal at most 1.3); over a 50-point route with a look-ahead of 100
// the count of traces a call stops at 32.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AI/Module/AIPathfinding.h"
#include "AIBot/Main/BotMain.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos2;

// The world's path finding with a wall along z = 20 that leaves only the column x = 0 open.
class WalledPathfinding final : public AIPathfinding {
public:
    using AIPathfinding::isValidPosition;
    using AIPathfinding::trace;
    bool isValidPosition(int vehicle, int x, int z, unsigned level) const override {
        return (z != 20 || x == 0) && AIPathfinding::isValidPosition(vehicle, x, z, level);
    }
    bool trace(int vehicle, const Pos2& from, const Pos2& to, unsigned level, Pos2* lastValid) const override {
        ++traces;
        return IAIPathfinding::trace(vehicle, from, to, level, lastValid);
    }
    mutable long long traces = 0;
};

struct Walk {
    explicit Walk(int points, unsigned smoothing) {
        MapPos::setSizeInBits(10, 32, 10);
        MapPos::setScale(1.0f, 1.0f, 1.0f);
        informationManager = &table;
        service.setSmoothing(0, smoothing);
        record = std::make_unique<InformationKnown>(nullptr, 1u << ITSoldier, 0.0, /*degeneration: never ages*/ 1.0e30f,
                                                    0.0f, 0.0f, 1);
        auto mobile = std::make_shared<AITemplateMobile>();
        mobile->vehicleNumber = 0;
        record->addPlugIn(new IPIMobileReal(record.get(), mobile));
        record->addPlugIn(new IPIPhysicalReal(record.get(), std::make_shared<AITemplatePhysical>()));
        bot = std::make_unique<BotMain>(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1,
                                        nullptr, nullptr);
        bot->setCurrentEquipment(table.registerInformation(record.get()));
        BotMain::Path& path = bot->getPath(0);
        path.mState = BotMain::Path::PSComplete;
        for (int i = 0; i < points; ++i) path.mLocal.emplace_back(3 * i, 0, 30);
        path.mGoalXZ = Pos2(float(3 * (points - 1)), 30.0f);
    }
    ~Walk() {
        bot.reset();
        informationManager = nullptr;
    }
    WalledPathfinding service;
    InformationManager table;
    std::unique_ptr<Information> record;
    std::unique_ptr<BotMain> bot;
};

void BM_SteeringPointOverTwentyPoints(benchmark::State& state) {
    Walk walk(20, 20);
    bool end = false;
    MapPos point;
    double chosen = 0.0, looped = 0.0;
    long long traces = 0;
    for (auto _ : state) {
        // The bot holds a search, so that the blocked bot is not counted stuck.
        walk.bot->setAStarHandle(0);
        walk.service.traces = 0;
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(walk.bot->getNewIntermediatePathPos(end, point));
        auto t1 = std::chrono::steady_clock::now();
        traces += walk.service.traces;
        const BotMain::Path& path = walk.bot->getPath(0);
        for (int i = int(walk.service.traces) - 1; i >= 0; --i) {
            const MapPos& p = path.mLocal[size_t(i)];
            benchmark::DoNotOptimize(
                walk.service.trace(0, Pos2(0.0f, 0.0f), Pos2(float(p.getX()), float(p.getZ())), 0u, nullptr));
        }
        auto t2 = std::chrono::steady_clock::now();
        chosen += std::chrono::duration<double>(t1 - t0).count();
        looped += std::chrono::duration<double>(t2 - t1).count();
        walk.bot->setAStarHandle(-1);
    }
    state.counters["traces_per_call"] = double(traces) / double(state.iterations());
    state.counters["ratio_to_trace_loop"] = looped > 0.0 ? chosen / looped : 0.0;
}
BENCHMARK(BM_SteeringPointOverTwentyPoints);

void BM_SteeringPointWorstCase(benchmark::State& state) {
    Walk walk(50, 100);
    bool end = false;
    MapPos point;
    long long traces = 0;
    for (auto _ : state) {
        walk.bot->setAStarHandle(0);
        walk.service.traces = 0;
        benchmark::DoNotOptimize(walk.bot->getNewIntermediatePathPos(end, point));
        traces += walk.service.traces;
        walk.bot->setAStarHandle(-1);
    }
    state.counters["traces_per_call"] = double(traces) / double(state.iterations());
}
BENCHMARK(BM_SteeringPointWorstCase);

}  // namespace

BENCHMARK_MAIN();
