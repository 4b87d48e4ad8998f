// One bot's sweeps over 40 candidates in a small world (flat ground, the real object grid, enemies
// 5 to 45 units ahead in its view cone, some behind walls), beside a plain loop of the same lines
// of sight through the environment in the same run: the sweeps' own work (the frustum queries, the
// sort, the sphere tests, the sense points and the sightings) over the lines they need. A cycle is
// the sweeps of the three distance bands; every candidate lies in the near one. Goal: a ratio of
// at most 1.25.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "SensingWorld.h"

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
