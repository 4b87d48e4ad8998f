// The bot manager's step with 64 bots in play, half per side, at the bot manager's default share of
// the AI frame (1/30 s × 0.2 × 0.95): the time a step takes, its ratio to that budget, and the heap
// calls a step makes once the manager's queues and arrays have grown. The bots themselves do no
// work here, so the figures are the scheduler's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "AI/BotManager.h"
#include "AI/IAITimer.h"
#include "AIBot/BotMain.h"
#include "AIKnowledge/AIPlayer.h"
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

// A bot in play whose plan, decisions, searches and senses take no time.
class QuietBot final : public BotMain {
public:
    QuietBot(unsigned int equipment, int side)
        : BotMain(nullptr, 0, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, side, nullptr, nullptr),
          mEquipment(equipment) {}
    bool isDead() override { return false; }
    unsigned int getCurrentEquipment() const override { return mEquipment; }
    bool planExecution(const double&) override { return true; }
    bool hasPlan() override { return false; }
    bool hasDefaultPlan() const override { return false; }
    void updatePlayerAction(bool) override {}
    int decisionMaking(const double&) override { return 1; }
    bool updatePathfinding(const double&, bool& notFinished, bool*) override {
        notFinished = false;
        return false;
    }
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
    {
        BotManager manager;
        for (int i = 0; i < kBots; ++i) {
            const int side = 1 + i % 2;
            records.push_back(std::make_unique<Information>(nullptr, side, 0u, 0.0f, 0.0f));
            bots.push_back(std::make_unique<QuietBot>(table.registerInformation(records.back().get()), side));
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
        manager.reset();
    }
    informationManager = before;
}
BENCHMARK(BM_BotManagerStep);

}  // namespace

BENCHMARK_MAIN();
