// The bot manager's step with 64 bots in play, half per side, at the bot manager's default share of
// the AI frame (1/30 s × 0.2 × 0.95): the time a step takes, its ratio to that budget, and the heap
// calls a step makes once the manager's queues and arrays have grown. Each bot follows a route of
// its own to a point 60 away, searched before the steps: each step its plan execution checks the
// route and picks the point to steer at, as a walking soldier's plan does; the rest of its work
// takes no time. The soldiers themselves stand still.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "AI/AIPathfinding.h"
#include "AI/BotManager.h"
#include "AI/IAITimer.h"
#include "AIBot/BotMain.h"
#include "AIKnowledge/AIPlayer.h"
#include "AIKnowledge/AITemplates.h"
#include "AIKnowledge/Information.h"

namespace {

using namespace vosk::qv::ai;

struct SteadyClock final : IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// A bot in play that follows its route; its decisions and senses take no time.
class QuietBot final : public BotMain {
public:
    QuietBot(unsigned int equipment, int side)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr, nullptr),
          mEquipment(equipment) {}
    bool isDead() override { return false; }
    unsigned int getCurrentEquipment() const override { return mEquipment; }
    bool planExecution(const double&) override {
        updatePath();
        bool end = false;
        MapPos point;
        return getNewIntermediatePathPos(end, point);
    }
    bool hasPlan() override { return false; }
    bool hasDefaultPlan() const override { return false; }
    void updatePlayerAction(bool) override {}
    int decisionMaking(const double&) override { return 1; }
    void sense(const double&) override {}
    void updateMemory(const double&) override {}
    AIPlayer* getPlayer() override { return &mSeat; }

private:
    AIPlayer mSeat;
    unsigned int mEquipment;
};

constexpr int kBots = 64;
constexpr double kBudget = 1.0 / 30.0 * 0.2 * 0.95;

void BM_BotManagerStep(benchmark::State& state) {
    SteadyClock clock;
    InformationManager table;
    InformationManager* before = informationManager;
    informationManager = &table;
    std::vector<std::unique_ptr<Information>> records;
    std::vector<std::unique_ptr<QuietBot>> bots;
    MapPos::setSizeInBits(9, 32, 9);
    MapPos::setScale(1.0f, 1.0f, 1.0f);
    AIPathfinding pathfinding;
    pathfinding.setNAStarResources(4);
    auto mobile = std::make_shared<AITemplateMobile>();
    mobile->vehicleNumber = 0;
    auto physical = std::make_shared<AITemplatePhysical>();
    {
        BotManager manager;
        for (int i = 0; i < kBots; ++i) {
            const int side = 1 + i % 2;
            records.push_back(std::make_unique<Information>(nullptr, side, 1u << ITSoldier, 0.0f, 0.0f));
            records.back()->addPlugIn(new IPIMobile(records.back().get(), mobile));
            records.back()->addPlugIn(new IPIPhysical(records.back().get(), physical));
            const unsigned int handle = table.registerInformation(records.back().get());
            bots.push_back(std::make_unique<QuietBot>(handle, side));
            bots.back()->setCurrentEquipment(handle);
            bots.back()->initPathfinding(vosk::zarn::Pos3(60.0f, 0.0f, float(i)), PCPrimary, 3.0f);
            // The manager's path-finding stage serves bots whose player controls a vehicle object;
            // these have none, so their routes are searched here.
            bool unfinished = false;
            for (int search = 0; search < 3; ++search) bots.back()->updatePathfinding(1.0, unfinished, nullptr);
            bots.back()->setLodLevel(BotLodLevel(i % 3));
            manager.adoptBot(bots.back().get(), true);
        }
        for (int warm = 0; warm < 30; ++warm) manager.action(kBudget);
        uint64_t allocations = 0;
        double seconds = 0.0;
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            manager.action(kBudget);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            allocations += gAllocations.load() - before;
        }
        const double steps = double(state.iterations());
        state.counters["budget_us"] = kBudget * 1e6;
        state.counters["ratio_to_budget"] = seconds / steps / kBudget;
        state.counters["heap_calls_per_step"] = double(allocations) / steps;
        int complete = 0;
        for (const auto& bot : bots) complete += bot->getPath(0).mState == BotMain::Path::PSComplete ? 1 : 0;
        state.counters["routes_complete"] = complete;
        manager.reset();
    }
    informationManager = before;
}
BENCHMARK(BM_BotManagerStep);

}  // namespace

BENCHMARK_MAIN();
