// One bot's sweeps over 40 candidates in a small world (flat ground, the real object grid, enemies
// 5 to 45 units ahead in its view cone, some behind walls), beside a plain loop of the same lines
// of sight through the environment in the same run: the sweeps' own work (the frustum queries, the
// sort, the sphere tests, the sense points and the sightings) over the lines they need. A cycle is
// the sweeps of the three distance bands; every candidate lies in the near one. Goal: a ratio of
// at most 1.25. First, the bot manager's step with the bots' eyes, as the bot step benchmark runs
// it with bots that do nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "AI/Module/BotManager.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "SensingWorld.h"
#include "SteadyAIClock.h"

namespace {

using namespace sensing_world;

constexpr int kCandidates = 40;

struct StillClock final : ai::IAITimer {
    float getGameTime() const override { return 0.0f; }
    float getTimeIncrease() const override { return 1.0f / 30.0f; }
    double getUpdateTime() const override { return 0.0; }
};

// The environment, keeping the lines of a sweep while told to.
class Environment final : public ai::QVEnvironment {
public:
    bool collideLineWithWorld(const Pos3& from, const Pos3& to, const std::vector<ai::IAIObject*>& ignore,
                              bool useSpheres, float radius, bool ignoreTransparent) override {
        if (recording) lines.push_back({from, to, ignore, useSpheres, radius, ignoreTransparent});
        return QVEnvironment::collideLineWithWorld(from, to, ignore, useSpheres, radius, ignoreTransparent);
    }
    struct Line {
        Pos3 from, to;
        std::vector<ai::IAIObject*> ignore;
        bool useSpheres;
        float radius;
        bool ignoreTransparent;
    };
    std::vector<Line> lines;
    bool recording = false;
};

// The bot manager of the one bot, which rides in its soldier.
class OneBot final : public ai::IBotManager {
public:
    unsigned int getBotCount() const override { return 1; }
    ai::Bot* getBot(ai::IAIObject* object) const override { return object == vehicle ? bot : nullptr; }
    ai::IAIObject* vehicle = nullptr;
    ai::Bot* bot = nullptr;
};

// A bot that keeps no memory, so that every sweep traces every candidate.
class Sweeper final : public ai::BotMain {
public:
    using BotMain::BotMain;
    void event_SpottedEnemyObject(unsigned int, const Vec3&, unsigned int, ai::Information*) override { ++spotted; }
    int spotted = 0;
};

struct SweepWorld {
    SweepWorld() {
        Seat& seat = world.seat(1, 0.0f, 0.0f, 0.0f, 1.0f);
        // Enemies spread over the near band's cone; every fourth behind a wall.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> distance(5.0f, 45.0f), angle(-1.0f, 1.0f), radius(0.3f, 0.6f);
        for (int i = 0; i < kCandidates; ++i) {
            const float d = distance(rng), a = angle(rng);
            const Pos3 at(d * std::sin(a), kGround + 1, d * std::cos(a));
            world.give(world.place(at, radius(rng)), 2, world.vehicleTemplate);
            if (i % 4 == 0) world.place(Pos3(at.x * 0.9f, kGround + 1.5f, at.z * 0.9f), 1.0f);
        }
        world.settle();
        bot = world.bot<Sweeper>(seat, 0);
        bots.vehicle = seat.soldier;
        bots.bot = bot.get();
    }
    ~SweepWorld() { bot.reset(); }
    // The sweeps of the three bands (every candidate lies in the near band): the bot remembers
    // nothing, so each cycle traces every candidate again.
    void sweep() {
        for (int band = 0; band < 3; ++band) bot->sense(1e9);
    }

    StillClock clock;
    Environment environment;
    OneBot bots;
    SensingWorld world;
    std::unique_ptr<Sweeper> bot;
};

SweepWorld& sweepWorld() {
    static SweepWorld w;
    return w;
}

// The bot manager's step of the AI frame: 64 bots, the default share of the frame.
constexpr int kBots = 64;
constexpr double kBudget = 1.0 / 30.0 * 0.2 * 0.95;

// ---- the step with the bots' eyes ----
// 64 soldier bots in the sensing world (flat ground, the real object grid), two lines of 32 facing
// each other 30 units apart, one side each, all at full detail: their plans, decisions and
// searches take no time, their senses are the real sweep. Beside the step, in the same run, a
// plain loop makes the same sense calls (two bots a step in turn, each with the step's sensing
// share); `ratio_to_plain_loop` is the step's time over the loop's.
class SeeingBot final : public ai::BotMain {
public:
    using BotMain::BotMain;
    bool isDead() override { return false; }
    bool planExecution(const double&) override { return true; }
    bool hasPlan() override { return false; }
    bool hasDefaultPlan() const override { return false; }
    void updatePlayerAction(bool) override {}
    int decisionMaking(const double&) override { return 1; }
    bool updatePathfinding(const double&, bool& notFinished, bool*) override {
        notFinished = false;
        return false;
    }
    void sense(const double& budget) override {
        ++senses;
        ai::BotMain::sense(budget);
    }
    void event_SpottedEnemyObject(unsigned int, const vosk::zarn::Vec3&, unsigned int, ai::Information*) override {
        ++sightings;
    }
    uint64_t senses = 0, sightings = 0;
};

void BM_BotManagerStepWithSensing(benchmark::State& state) {
    ai_bench::SteadyAIClock clock;
    ai::QVEnvironment environment;
    SensingWorld world;
    std::vector<std::unique_ptr<SeeingBot>> bots;
    for (int i = 0; i < kBots; ++i) {
        const int side = 1 + i % 2;
        const float x = float(i / 2) * 3.0f - 48.0f;
        Seat& seat = world.seat(side, x, side == 1 ? -15.0f : 15.0f, 0.0f, side == 1 ? 1.0f : -1.0f);
        bots.push_back(world.bot<SeeingBot>(seat, unsigned(i)));
    }
    world.settle();
    const double share = 0.6 * kBudget * 0.9 * (1.0 - 0.2 - 0.4) / 2.0 * 0.5;
    {
        ai::BotManager manager;
        for (auto& bot : bots) manager.adoptBot(bot.get(), true);
        for (int warm = 0; warm < 30; ++warm) manager.action(kBudget);
        uint64_t senses = 0, sightings = 0;
        for (auto& bot : bots) senses += bot->senses, sightings += bot->sightings;
        double seconds = 0.0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            manager.action(kBudget);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        const double steps = double(state.iterations());
        uint64_t sensesAfter = 0, sightingsAfter = 0;
        for (auto& bot : bots) sensesAfter += bot->senses, sightingsAfter += bot->sightings;
        // The same sense calls in a plain loop.
        const uint64_t calls = sensesAfter - senses;
        const auto t0 = std::chrono::steady_clock::now();
        for (uint64_t i = 0; i < calls; ++i) bots[size_t(i % kBots)]->sense(share);
        const double loop = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["ratio_to_budget"] = seconds / steps / kBudget;
        state.counters["senses_per_step"] = double(calls) / steps;
        state.counters["sightings_per_step"] = double(sightingsAfter - sightings) / steps;
        state.counters["ratio_to_plain_loop"] = loop > 0.0 ? seconds / loop : 0.0;
        manager.reset();
    }
    bots.clear();
}
BENCHMARK(BM_BotManagerStepWithSensing);

constexpr int kRecordedCycles = 64;

// The lines of recorded sweep cycles (their random sense points differ), one cycle an iteration
// in turn, cast one after another.
void BM_LinesOfSightBaseline(benchmark::State& state) {
    SweepWorld& w = sweepWorld();
    std::vector<std::vector<Environment::Line>> cycles;
    size_t lines = 0;
    for (int i = 0; i < kRecordedCycles; ++i) {
        w.environment.lines.clear();
        w.environment.recording = true;
        w.sweep();
        w.environment.recording = false;
        cycles.push_back(w.environment.lines);
        lines += cycles.back().size();
    }
    size_t next = 0;
    for (auto _ : state) {
        for (const Environment::Line& l : cycles[next])
            benchmark::DoNotOptimize(w.environment.QVEnvironment::collideLineWithWorld(
                l.from, l.to, l.ignore, l.useSpheres, l.radius, l.ignoreTransparent));
        next = (next + 1) % cycles.size();
    }
    state.counters["lines_per_cycle"] = double(lines) / kRecordedCycles;
}
BENCHMARK(BM_LinesOfSightBaseline);

// One cycle of the three bands' sweeps.
void BM_Sweep(benchmark::State& state) {
    SweepWorld& w = sweepWorld();
    w.bot->spotted = 0;
    for (auto _ : state) w.sweep();
    state.counters["sightings_per_cycle"] = double(w.bot->spotted) / double(state.iterations());
    state.counters["candidates"] = double(kCandidates);
    w.bot->spotted = 0;
}
BENCHMARK(BM_Sweep);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
