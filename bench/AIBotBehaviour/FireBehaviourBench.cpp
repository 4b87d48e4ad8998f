// The fire behaviour's full rating of 64 soldier bots a step, each with three spotted enemy
// soldiers and two weapons of its own (real records, plug-ins and AI weapons over real firearms),
// beside a plain loop in the same run that computes the same urgencies from flat arrays of the same
// inputs and keeps the current target by the same fifth. Goal: at most 2 times the plain loop per
// bot and step, and no heap allocation per decision once every enemy has its feedback record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

#include "../AllocationCount.h"
#include "../BaselineRatioReporter.h"
#include "SoldierRatingWorld.h"
#include "AI/Module/AISettings.h"
#include "AIBot/Main/BotMain.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/BBFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/ResponseCurves.h"
#include "Armoury.h"
#include "Engine/Math/Random.h"

namespace {

using namespace vosk::qv::ai;
using vosk::zarn::Pos3;
using Clock = std::chrono::steady_clock;

using namespace soldier_rating;

constexpr int kBots = 64;

class Shooter final : public BotMain {
public:
    explicit Shooter(unsigned id)
        : BotMain(nullptr, id, nullptr, 1.0f, 1.0f, 0, 0.5f, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr) {}
    ~Shooter() override {
        for (SpottedObject* s : spotted) delete s;
    }
    std::list<SpottedObject*>& getSpottedEnemyObjects() override { return spotted; }
    std::list<SpottedObject*> spotted;
};

void fireRating(benchmark::State& state) {
    korrin_test::Armoury armoury;
    QuietChannels quiet;
    InformationManager table;
    informationManager = &table;
    {
        AISettings settings;
        settings.setMaxNBots(kBots);
        GameClock clock;
        SoldierWorld world;
        auto object = [&](int side, const Pos3& at, int battle, const std::vector<Weapon*>& weapons) {
            return world.soldier(side, at, battle, weapons);
        };
        auto* generator = new BBPFireInfantery(4);
        BBFireInfantery fire(4, 0, generator, {}, nullptr, nullptr);
        std::vector<std::unique_ptr<Shooter>> bots;
        std::vector<FlatShooter> flat(kBots);
        const korrin_test::Arm rifle{10, 0.0f, 150.0f, 30}, pistol{4, 0.0f, 40.0f, 12};
        for (int b = 0; b < kBots; ++b) {
            bots.push_back(std::make_unique<Shooter>(unsigned(b)));
            Shooter& bot = *bots.back();
            const Pos3 at(float(b * 300), 0.0f, 0.0f);
            bot.setCurrentEquipment(object(1, at, 6, armoury.list({&rifle, &pistol})));
            FlatShooter& f = flat[size_t(b)];
            f = FlatShooter{bot.getCurrentEquipment(), {30, 12}, {10, 4}, {0, 0}, {150, 40}, 1.0f, {}};
            for (int e = 0; e < kEnemies; ++e) {
                const float d = 20.0f + 15.0f * float(e) + float(b % 7);
                const unsigned int h = object(2, Pos3(at.x + d, 0.0f, 0.0f), 2 + e, armoury.list({&rifle, &pistol}));
                bot.spotted.push_back(new Bot::SpottedObject(h));
                bot.spotted.back()->worldPosition = vosk::zarn::Vec3(at.x + d, 0.0f, 0.0f);
                f.enemies[e] = FlatEnemy{h, d, 1.0f, float(2 + e), 6.0f, 1.0f};
            }
        }
        // Warm-up: every enemy gets its feedback record.
        for (auto& bot : bots) fire.calculateUrgency(bot.get(), true, 1.0f);
        vosk::zarn::Random random;
        CustomCurve curve(&CustomCurve::modifiedSoftStepFunc, 0.0f, 1.0f, 0.03f);
        for (FlatShooter& f : flat) plainFireUrgency(f, random, curve);

        PairFigures figures;
        for (auto _ : state) {
            const uint64_t before = gAllocations.load();
            const auto t0 = Clock::now();
            float sum = 0.0f;
            for (auto& bot : bots) sum += fire.calculateUrgency(bot.get(), true, 1.0f);
            const auto t1 = Clock::now();
            const uint64_t heap = gAllocations.load() - before;
            float plain = 0.0f;
            for (FlatShooter& f : flat) plain += plainFireUrgency(f, random, curve);
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(plain);
            figures.step(t0, t1, t2, heap, std::fabs(sum - plain) <= 1e-3f * std::max(1.0f, std::fabs(plain)));
        }
        figures.report(state, kBots, "same_urgencies");
        bots.clear();
    }
    informationManager = nullptr;
}
BENCHMARK(fireRating)->Name("BM_FireRating64SoldierBots");

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv); }
